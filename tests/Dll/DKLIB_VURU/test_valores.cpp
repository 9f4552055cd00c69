// Fields and the value containers: values for a record being built, containers filled from a record,
// description lines and the verification of a field's text.
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace vuru_pruebas;
using DKLIB_VURU::ClsCampo;
using testing_support::MessageRecorder;

namespace {

// Checks single record fields in both directions: text cut from a record by start and length is
// verified or stored in collections, and values looked up in collections come back formatted to
// the field's width. Verification reports through its result, an error collection and an optional
// report recorder, while loading and look-up failures show message boxes. Tests that involve boxes
// queue the expected ones on a MessageRecorder before the call that shows them. Mao builds the
// nested form the object look-ups read: an outer collection keyed by object, holding an inner one
// keyed by property.
vb::CollectionPtr Mao(const QString& objeto, const QString& propiedad, const QVariant& valor)
{
    auto mao = vb::Collection::New();
    auto o = vb::Collection::New();
    o->Add(valor, propiedad);
    mao->Add(vb::ToVariant(o), objeto);
    return mao;
}

} // namespace

// The last argument of booVerificarRegistro decides whether a plain NUM field has its digits
// tested: the same record passes with false and fails with true.
TEST(CampoVerificar, ComprobacionNumericaDeNUM)
{
    MessageRecorder cajas;
    auto num = Campo(QStringLiteral("CANT"), QStringLiteral("NUM"), 5, 3);
    // Positions count from 1, so a field of length 5 starting at 3 takes "12a45" and skips "xx".
    const QString registro = QStringLiteral("xx12a45");
    {
        // This scope has its own collection and recorder, so the strict run below starts from
        // empty ones and its counts are exact.
        vb::Collection errores;
        InformeGrabador informe;
        EXPECT_TRUE(num->booVerificarRegistro(registro, 0, errores, &informe, false));
        EXPECT_EQ(errores.Count(), 0);
        EXPECT_TRUE(informe.notas.isEmpty());
    }
    vb::Collection errores;
    InformeGrabador informe;
    EXPECT_FALSE(num->booVerificarRegistro(registro, 0, errores, &informe, true));
    // The message ends with the field's name and its start position in the record, here CANT and
    // 3.
    EXPECT_EQ(Textos(errores), QStringList{QStringLiteral("Contenido Alfanumerico en un Campo numérico CANT 3")});
    ASSERT_EQ(informe.notas.size(), 1);
    EXPECT_EQ(informe.notas[0].tipo, 2);
    // The report gets the field's text rather than the whole record.
    EXPECT_EQ(informe.notas[0].valor, QStringLiteral("12a45"));
    EXPECT_EQ(informe.notas[0].es, QStringLiteral("Contenido incorrecto en campo numérico"));
    EXPECT_EQ(informe.notas[0].eu, QStringLiteral("@"));

    // The same core in an NE+ field is digit-tested whatever the flag.
    auto ne = Campo(QStringLiteral("NE"), QStringLiteral("NE+"), 5, 1);
    vb::Collection e2;
    // The stored text of an NE+ field is longer than its declared length: "*@+" goes before the
    // 5-character core and "#" after it, 9 characters in all. No report is passed, and the error
    // still reaches the collection.
    EXPECT_FALSE(ne->booVerificarRegistro(QStringLiteral("*@+12a45#"), 0, e2, nullptr, false));
    EXPECT_EQ(Textos(e2), QStringList{QStringLiteral("Contenido Alfanumerico en un Campo numérico NE 1")});
}

// A wrong prefix or suffix doesn't stop the check, so one pass over a field can give three errors,
// in the order prefix, suffix, core.
TEST(CampoVerificar, PrefijoYSufijoErroneosYElNucleoSeSigueComprobando)
{
    MessageRecorder cajas;
    auto ne = Campo(QStringLiteral("NE"), QStringLiteral("NE+"), 5, 2);
    vb::Collection errores;
    InformeGrabador informe;
    // From position 2 the text splits into "*@-", "00x12" and "$". The prefix has "-" where NE+
    // needs "+", the suffix isn't "#", and the core holds a letter.
    EXPECT_FALSE(ne->booVerificarRegistro(QStringLiteral("x*@-00x12$"), 0, errores, &informe));
    EXPECT_EQ(Textos(errores), (QStringList{QStringLiteral("El prefijo de campo no es correcto NE 2"),
                                            QStringLiteral("El sufijo de campo no es correcto NE 2"),
                                            QStringLiteral("Contenido Alfanumerico en un Campo numérico NE 2")}));
    ASSERT_EQ(informe.notas.size(), 3);
    EXPECT_EQ(informe.notas[0].tipo, 3);
    // Even a prefix error reports the core alone, without the marks around it.
    EXPECT_EQ(informe.notas[0].valor, QStringLiteral("00x12"));
    EXPECT_EQ(informe.notas[0].es, QStringLiteral("El prefijo del campo no es correcto"));
    EXPECT_EQ(informe.notas[1].tipo, 3);
    EXPECT_EQ(informe.notas[1].es, QStringLiteral("El sufijo del campo no es correcto"));
    EXPECT_EQ(informe.notas[2].tipo, 2);
    for (const Nota& n : informe.notas)
        EXPECT_EQ(n.eu, QStringLiteral("@"));
    // A fresh collection keeps the three earlier errors apart from the accepted record, which
    // differs in its sign, its closing mark and its core.
    vb::Collection bien;
    EXPECT_TRUE(ne->booVerificarRegistro(QStringLiteral("x*@+00012#"), 0, bien, nullptr));
}

// Each row gives a type, a length, the exact text and the expected phrase. The flag argument is
// left at its default, under which a CENT field with letters is accepted.
TEST(CampoVerificar, ContenidoSegunElTipo)
{
    MessageRecorder cajas;
    struct Caso {
        const char* tipo;
        int longitud;
        QString texto;
        const char* frase; // "" when accepted
    };
    // The signed phrase also serves NUMN, whose first character may be "N", a blank or a digit, as
    // the rows show, but not "X".
    const char* conSigno = "Contenido Erroneo en un Campo numérico con signo";
    // Both decimal types share this phrase. DEC3+- with length 9 is a sign, four digits, a point
    // and three decimals, as in "-0012.500"; DEC3 with length 8 has no place for the sign. A
    // missing point or one shifted to "00125.00" fails.
    const char* tresDec = "Contenido Erroneo en un Campo numérico con 3 decimales";
    // The length leaves out the marks but counts the sign when the type has "+-": the NNE+- row
    // has length 4 for "+012", while its text also carries "*&" and "#".
    const QList<Caso> casos = {
        {"CENT", 5, "12ab3", ""},
        {"TXT", 3, "%%%", ""},
        {"NUM+-", 4, "-012", ""},
        {"NUM+-", 4, "0123", conSigno},
        {"NUM+-", 4, "+1 2", conSigno},
        {"NUMN", 4, "N012", ""},
        {"NUMN", 4, " 012", ""},
        {"NUMN", 4, "0012", ""},
        {"NUMN", 4, "X012", conSigno},
        {"DEC3+-", 9, "-0012.500", ""},
        {"DEC3+-", 9, "00012.500", tresDec},
        {"DEC3+-", 9, "+00125000", tresDec},
        {"DEC3", 8, "0012.500", ""},
        {"DEC3", 8, "00125.00", tresDec},
        {"DEC3", 8, "+012.500", tresDec},
        {"NNE+-", 4, "*&+012#", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE((QString::fromUtf8(k.tipo) + " " + k.texto).toStdString());
        // No start is given, so the field begins at position 1, which is why the expected message
        // ends in "C 1".
        auto c = Campo(QStringLiteral("C"), QString::fromUtf8(k.tipo), k.longitud);
        vb::Collection errores;
        InformeGrabador informe;
        const bool correcto = c->booVerificarRegistro(k.texto, 0, errores, &informe);
        EXPECT_EQ(correcto, QString::fromUtf8(k.frase).isEmpty());
        if (!correcto) {
            EXPECT_EQ(Textos(errores), QStringList{QString::fromUtf8(k.frase) + QStringLiteral(" C 1")});
            ASSERT_EQ(informe.notas.size(), 1);
            EXPECT_EQ(informe.notas[0].tipo, 2);
        }
    }
}

// Obligatory means that the record reaches the field, not that it holds something other than
// blanks.
TEST(CampoVerificar, ObligatorioConBlancosPasaYVacioFalla)
{
    MessageRecorder cajas;
    Definicion d = Def(QStringLiteral("NIF"), QStringLiteral("TXT"), 3);
    d.obligatorio = QStringLiteral("S");
    auto c = Campo(d, 4);
    vb::Collection errores;
    InformeGrabador informe;
    // The field starts at 4 with length 3. "abc   " yields three blanks and passes; "abc" ends
    // just before the field, yields nothing and fails.
    EXPECT_TRUE(c->booVerificarRegistro(QStringLiteral("abc   "), 0, errores, &informe));
    EXPECT_FALSE(c->booVerificarRegistro(QStringLiteral("abc"), 0, errores, &informe));
    // Unlike the content errors, this message names the field without its position, and the report
    // uses type 1 instead of 2 or 3.
    EXPECT_EQ(Textos(errores), QStringList{QStringLiteral("El campo NIF es obligatorio. No tiene valor.")});
    ASSERT_EQ(informe.notas.size(), 1);
    EXPECT_EQ(informe.notas[0].tipo, 1);
    EXPECT_EQ(informe.notas[0].valor, QString());
    EXPECT_EQ(informe.notas[0].es, QStringLiteral("Falta dato obligatorio"));
    EXPECT_EQ(informe.notas[0].eu, QStringLiteral("@"));
}

// A field inside a table has one start position for each row, and the row argument of the
// verification chooses which one is read. The other tests pass row 0 for fields outside a table.
TEST(CampoVerificar, CampoDeTablaVerificaSuFila)
{
    MessageRecorder cajas;
    ClsCampo c;
    c.booAsignarPropiedades(*Fila(Def(QStringLiteral("N"), QStringLiteral("NUM"), 2)), QStringLiteral("F"),
                            QStringLiteral("T"));
    int32_t pos = 3;
    // The last argument is the distance between rows, not their number: starting at 3 with a step
    // of 4, row 1 reads position 3 and row 2 position 7.
    c.booAgregar_LngIni_Campos(true, pos, 4);
    const QString registro = QStringLiteral("xx12..3x..");
    vb::Collection errores;
    EXPECT_TRUE(c.booVerificarRegistro(registro, 1, errores));
    EXPECT_FALSE(c.booVerificarRegistro(registro, 2, errores));
    // The error carries the row's own position: row 2 finds "3x" at 7, so the message says "N 7"
    // and not "N 3".
    EXPECT_EQ(Textos(errores), QStringList{QStringLiteral("Contenido Alfanumerico en un Campo numérico N 7")});
}

// Name and value pairs from different rows can share one collection, because the row number is
// added to the field's name. Row 0 leaves the name bare.
TEST(CampoContenedores, NombreYValorConLaFila)
{
    MessageRecorder cajas;
    auto c = Campo(QStringLiteral("IMPORTE"), QStringLiteral("TXT"), 2);
    vb::Collection pares;
    EXPECT_TRUE(c->booFTO_CamposValoresCOL(QStringLiteral("ab"), 0, pares));
    ClsCampo t;
    t.booAsignarPropiedades(*Fila(Def(QStringLiteral("IMPORTE"), QStringLiteral("TXT"), 2)), QStringLiteral("F"),
                            QStringLiteral("T"));
    int32_t pos = 1;
    t.booAgregar_LngIni_Campos(true, pos, 2);
    // Row 12 starts at 1 + 11 * 2 = 23, so 22 filler characters put "zz" exactly there.
    QString registro = QString(22, u'.') + QStringLiteral("zz");
    EXPECT_TRUE(t.booFTO_CamposValoresCOL(registro, 12, pares));
    ASSERT_EQ(pares.Count(), 2);
    EXPECT_EQ(pares.ItemCollection(1)->ItemText(QStringLiteral("CAMPO")), QStringLiteral("IMPORTE"));
    EXPECT_EQ(pares.ItemCollection(1)->ItemText(QStringLiteral("VALOR")), QStringLiteral("ab"));
    EXPECT_EQ(pares.ItemCollection(2)->ItemText(QStringLiteral("CAMPO")), QStringLiteral("IMPORTE12"));
    EXPECT_EQ(pares.ItemCollection(2)->ItemText(QStringLiteral("VALOR")), QStringLiteral("zz"));
}

// Here a missing obligatory text shows a box and returns False, instead of adding to an error
// collection as the verification does. The box title tells which of the two loaders refused it.
TEST(CampoContenedores, ObligatorioSinTextoNoEntraEnLasListas)
{
    MessageRecorder cajas;
    Definicion d = Def(QStringLiteral("NIF"), QStringLiteral("TXT"), 3);
    d.obligatorio = QStringLiteral("S");
    auto c = Campo(d, 5);
    vb::Collection col, pares;
    cajas.Expect(QStringLiteral("El campo NIF es obligatorio. No tiene valor"), vb::vbOK,
                 QStringLiteral("Carga Maestro"));
    EXPECT_FALSE(c->booLlenarColeccion(QStringLiteral("abc"), 0, col));
    cajas.Expect(QStringLiteral("El campo NIF es obligatorio. No tiene valor"), vb::vbOK,
                 QStringLiteral("Carga Maestro Campos Valores"));
    EXPECT_FALSE(c->booFTO_CamposValoresCOL(QStringLiteral("abc"), 0, pares));
    // Neither refused call may leave a partial item behind.
    EXPECT_EQ(col.Count() + pares.Count(), 0);
    // The field starts at 5, so this record gives three blanks. They count as a value and are
    // stored untrimmed.
    EXPECT_TRUE(c->booLlenarColeccion(QStringLiteral("abcd   "), 0, col));
    EXPECT_EQ(Textos(col), QStringList{QStringLiteral("   ")});
}

// The last argument of booCargar_Maestro chooses the shape of the container: MAO nests by object
// and property, MAP adds a flat item with object, property and value, and MAC keys the value by
// counter. COL returns True but stores nothing.
TEST(CampoContenedores, CargarMaestroPorClase)
{
    MessageRecorder cajas;
    Definicion d = Def(QStringLiteral("NIF"), QStringLiteral("TXT"), 3);
    // Object and property are given in lower case on purpose: the MAP items below show that they
    // are stored in upper case.
    d.objeto = QStringLiteral("declarante");
    d.propiedad = QStringLiteral("nif");
    d.contador = QStringLiteral("28");
    auto c = Campo(d, 2);
    const QString registro = QStringLiteral("xABCx");

    vb::Collection mao, map, mac, col;
    EXPECT_TRUE(c->booCargar_Maestro(registro, 0, mao, QStringLiteral("MAO")));
    EXPECT_EQ(mao.ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF")), QStringLiteral("ABC"));
    EXPECT_TRUE(c->booCargar_Maestro(registro, 0, map, QStringLiteral("MAP")));
    ASSERT_EQ(map.Count(), 1);
    EXPECT_EQ(map.ItemCollection(1)->ItemText(QStringLiteral("OBJETO")), QStringLiteral("DECLARANTE"));
    EXPECT_EQ(map.ItemCollection(1)->ItemText(QStringLiteral("PROPIEDAD")), QStringLiteral("NIF"));
    EXPECT_EQ(map.ItemCollection(1)->ItemText(QStringLiteral("VALOR")), QStringLiteral("ABC"));
    EXPECT_TRUE(c->booCargar_Maestro(registro, 0, mac, QStringLiteral("MAC")));
    // The key is "K_" followed by the counter. The look-up by counter reads the same form, so the
    // two must change together.
    EXPECT_EQ(mac.ItemText(QStringLiteral("K_28")), QStringLiteral("ABC"));
    EXPECT_TRUE(c->booCargar_Maestro(registro, 0, col, QStringLiteral("COL")));
    EXPECT_TRUE(col.IsEmpty());

    // A second field under the same object and property, or counter: the box, False, nothing added.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Carga Maestro"));
    EXPECT_FALSE(c->booCargar_Maestro(QStringLiteral("xZZZx"), 0, mao, QStringLiteral("MAO")));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Carga Maestro"));
    EXPECT_FALSE(c->booCargar_Maestro(QStringLiteral("xZZZx"), 0, mac, QStringLiteral("MAC")));
    // The refused "ZZZ" neither joins nor replaces the first value.
    EXPECT_EQ(mao.ItemCollection(QStringLiteral("DECLARANTE"))->Count(), 1);
    EXPECT_EQ(mac.Count(), 1);
    EXPECT_EQ(mac.ItemText(QStringLiteral("K_28")), QStringLiteral("ABC"));

    // Without object or counter nothing is stored.
    auto sin = Campo(QStringLiteral("X"), QStringLiteral("TXT"), 1);
    vb::Collection vacia;
    // The three classes share one container, so a single emptiness check at the end covers them.
    for (const char* tipo : {"MAO", "MAP", "MAC"})
        EXPECT_TRUE(sin->booCargar_Maestro(registro, 0, vacia, QString::fromUtf8(tipo)));
    EXPECT_TRUE(vacia.IsEmpty());
}

// The look-up always has to return text of the field's full width, since a shorter one would shift
// the fields after it in the record. On failure it shows a box and falls back to a filler: zeros
// for NUM, blanks for TXT.
TEST(CampoContenedores, ValoresPorContador)
{
    MessageRecorder cajas;
    Definicion d = Def(QStringLiteral("EJ"), QStringLiteral("NUM"), 4);
    d.contador = QStringLiteral("25");
    d.objeto = QStringLiteral("DECLARANTE");
    auto c = Campo(d);
    vb::Collection mac;
    mac.Add(QStringLiteral("2012"), QStringLiteral("K_25"));
    EXPECT_EQ(c->strValorFichero_PorContador(mac), QStringLiteral("2012"));
    vb::Collection otro;
    // The collection isn't empty but lacks K_25, which is the case that shows the box.
    otro.Add(QStringLiteral("1"), QStringLiteral("K_26"));
    cajas.Expect(QStringLiteral("No se encuentra el contador '25' en el objeto 'DECLARANTE'."), vb::vbOK,
                 QStringLiteral("Valor Fichero"));
    EXPECT_EQ(c->strValorFichero_PorContador(otro), QStringLiteral("0000"));
    cajas.VerifyAllShown();

    // Counter 0: the formatted default, without looking.
    Definicion d0 = Def(QStringLiteral("Z"), QStringLiteral("TXT"), 3);
    d0.valdef = QStringLiteral("ab");
    // The default is formatted like any other text value: "ab" goes to upper case and is padded on
    // the right to length 3.
    EXPECT_EQ(Campo(d0)->strValorFichero_PorContador(otro), QStringLiteral("AB "));

    // An obligatory field with an empty value shows both boxes; a refused value its formatting box.
    Definicion dob = d;
    dob.tipo = QStringLiteral("TXT");
    dob.obligatorio = QStringLiteral("S");
    vb::Collection vacio;
    vacio.Add(QString(), QStringLiteral("K_25"));
    cajas.Expect(QStringLiteral("El campo EJ es obligatorio. No tiene valor"), vb::vbOK,
                 QStringLiteral("Carga Maestro"));
    cajas.Expect(QStringLiteral("No se encuentra el contador '25'"), vb::vbOK, QStringLiteral("Valor Fichero"));
    // The key exists here, but its value is empty; the result is four blanks because the copy's
    // type is TXT.
    EXPECT_EQ(Campo(dob)->strValorFichero_PorContador(vacio), QStringLiteral("    "));
    cajas.VerifyAllShown();
    vb::Collection malo;
    malo.Add(QStringLiteral("12x"), QStringLiteral("K_25"));
    cajas.Expect(QStringLiteral("Valor incorrecto '12x'"), vb::vbOK, QStringLiteral("Formatear Valor Fichero"));
    // A value with a letter is dropped whole: the result is "0000", not its digits "12".
    EXPECT_EQ(c->strValorFichero_PorContador(malo), QStringLiteral("0000"));
}

TEST(CampoContenedores, ValoresPorObjetoYPropiedad)
{
    MessageRecorder cajas;
    Definicion d = Def(QStringLiteral("BASE"), QStringLiteral("CENT"), 6);
    d.objeto = QStringLiteral("OPERADOR");
    d.propiedad = QStringLiteral("BASE_IMPONIBLE");
    auto c = Campo(d);
    // CENT writes hundredths without a point: 3.5 becomes 350 and fills six places as "000350".
    // The keys are in lower case, so the look-up must ignore case. The temporary from Mao lasts
    // until the end of the full expression, long enough for the call.
    EXPECT_EQ(c->strValorFichero_PorObjetoyPropiedad(*Mao("operador", "base_imponible", QStringLiteral("3.5"))),
              QStringLiteral("000350"));
    // Numbers given as numbers are written with "." as the decimal point.
    EXPECT_EQ(c->strValorFichero_PorObjetoyPropiedad(*Mao("OPERADOR", "BASE_IMPONIBLE", 12.25)),
              QStringLiteral("001225"));
    // The object exists but the property doesn't. Two boxes are expected for this one failure, and
    // the result is still six zeros.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Valor Fichero"));
    cajas.Expect(QStringLiteral("No se encuentra la propiedad 'BASE_IMPONIBLE' en el objeto 'OPERADOR'."), vb::vbOK,
                 QStringLiteral("Valor Fichero"));
    EXPECT_EQ(c->strValorFichero_PorObjetoyPropiedad(*Mao("OPERADOR", "OTRA", QStringLiteral("1"))),
              QStringLiteral("000000"));
    cajas.VerifyAllShown();
    // Without object and property: the default, without look-up.
    auto sin = Campo(QStringLiteral("S"), QStringLiteral("NUM"), 2);
    EXPECT_EQ(sin->strValorFichero_PorObjetoyPropiedad(vb::Collection()), QStringLiteral("00"));
}

TEST(CampoContenedores, ValoresPorPosicionYPorNombre)
{
    MessageRecorder cajas;
    auto c = Campo(QStringLiteral("A"), QStringLiteral("NUM"), 3);
    vb::Collection col;
    col.Add(QStringLiteral("7"));
    EXPECT_EQ(c->strValorFichero_Col(col, 1), QStringLiteral("007"));
    // A position past the end gives the filler, with no box expected, unlike a missing counter or
    // property.
    EXPECT_EQ(c->strValorFichero_Col(col, 2), QStringLiteral("000"));

    vb::Collection fila;
    fila.Add(QStringLiteral("9"), QStringLiteral("a"));
    // The key "a" answers the field "A", so names match whatever their case.
    EXPECT_EQ(c->strValorFichero_PorNombre(fila), QStringLiteral("009"));
    // An empty collection gives zeros with no box expected, while the filled one below that lacks
    // the name expects two.
    EXPECT_EQ(c->strValorFichero_PorNombre(vb::Collection()), QStringLiteral("000"));
    vb::Collection otra;
    otra.Add(QStringLiteral("9"), QStringLiteral("B"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Valor Fichero"));
    cajas.Expect(QStringLiteral("No se encuentra el Campo 'A' en el objeto ''."), vb::vbOK,
                 QStringLiteral("Valor Fichero"));
    EXPECT_EQ(c->strValorFichero_PorNombre(otra), QStringLiteral("000"));
}

// The summary is one line of fixed columns, 99 characters wide. Offsets here count from 0, unlike
// record positions.
TEST(CampoDescripcion, ResumenDePropiedades)
{
    Definicion d = Def(QStringLiteral("abc"), QStringLiteral("TXT"), 9);
    d.contador = QStringLiteral("3");
    d.descripcion = QStringLiteral("Descripción");
    d.objeto = QStringLiteral("OBJ");
    d.propiedad = QStringLiteral("PROP");
    const QString r = Campo(d)->strResumenPropiedades();
    ASSERT_EQ(r.size(), 99);
    EXPECT_EQ(r.mid(0, 3), QStringLiteral("3  "));
    // The name takes 18 columns and is put in upper case, while the description keeps its case.
    EXPECT_EQ(r.mid(3, 18), QStringLiteral("ABC") + QString(15, u' '));
    EXPECT_EQ(r.mid(21, 1), QStringLiteral("T"));
    EXPECT_EQ(r.mid(22, 1), QStringLiteral(" "));
    EXPECT_EQ(r.mid(23, 2), QStringLiteral("9 "));
    EXPECT_EQ(r.mid(25, 3), QStringLiteral("3  "));
    EXPECT_EQ(r.mid(28, 6), QString(6, u' '));
    // The description's column runs from offset 34 to 65, 32 characters; only its beginning is
    // compared.
    EXPECT_EQ(r.mid(34, 11), QStringLiteral("Descripción"));
    EXPECT_EQ(r.mid(66, 15), QStringLiteral("OBJ") + QString(12, u' '));
    EXPECT_EQ(r.mid(81, 18), QStringLiteral("PROP") + QString(14, u' '));
    // Long texts are cut to their columns.
    Definicion largo = Def(QString(30, u'N'), QStringLiteral("CENT+-"), 123);
    largo.contador = QStringLiteral("12345");
    largo.descripcion = QString(40, u'd');
    // The name of 30, the description of 40, the counter of 5 and the length of 3 digits each
    // exceed their column, yet the total must not grow, or the columns after them would shift.
    EXPECT_EQ(Campo(largo)->strResumenPropiedades().size(), 99);
}

TEST(CampoDescripcion, LineaDeInformeYDatosDelCampo)
{
    MessageRecorder cajas;
    Definicion d = Def(QStringLiteral("IMPORTE"), QStringLiteral("NE+"), 5);
    auto c = Campo(d, 123456);
    vb::Collection lineas;
    c->ObtenerInforme(0, lineas, 0);
    // Start and end have five columns each, so 123456 prints as "12345" and the end 123464 as
    // "12346": the last digit is cut, not rounded. The length is right-aligned and the name fills
    // 40 columns.
    const QString esperada = QString(5, u' ') + " " + "12345" + " " + "12346" + " " + "    5" + " " + QString(5, u' ') +
                             " " + "NE+  " + "0         " + "IMPORTE" + QString(33, u' ');
    EXPECT_EQ(Textos(lineas), QStringList{esperada});

    vb::Collection datos;
    EXPECT_EQ(c->ObtenerDatosCampo(4, 0, datos), QString());
    ASSERT_EQ(datos.Count(), 12);
    EXPECT_EQ(datos.Item(1).toInt(), 4);
    EXPECT_EQ(datos.Item(2).toInt(), 123456);
    // The end counts the marks: 123456 + 3 + 5 + 1 - 1 = 123464. Unlike the printed line, these
    // items keep the full numbers.
    EXPECT_EQ(datos.Item(3).toInt(), 123464);
    EXPECT_EQ(datos.Item(4).toInt(), 5);
    EXPECT_EQ(datos.ItemText(5), QStringLiteral("NE+"));
    EXPECT_EQ(datos.ItemText(7), QStringLiteral("IMPORTE"));
    EXPECT_FALSE(datos.Item(9).toBool());
    EXPECT_EQ(datos.Item(11).toInt(), 5);

    vb::Collection grid;
    Definicion g = Def(QStringLiteral("N"), QStringLiteral("NUM"), 3);
    g.define = QStringLiteral("S");
    g.valdef = QStringLiteral("1");
    Campo(g)->PropiedadesGrid(grid);
    // Eleven cells separated by tabs. The default value "1" comes before the define flag "S", and
    // unset cells still keep their tabs so that later ones stay in their column.
    EXPECT_EQ(Textos(grid), QStringList{QStringLiteral("-\tN\tNUM\t3\t1\tS\t\t \t\t\t")});
}

// Two fields of one object are listed in turn. The variable actual carries the current object
// between calls, so the heading is written for the first field and not repeated for the second.
TEST(CampoDescripcion, ListadoDeUnMaestroPorObjeto)
{
    MessageRecorder cajas;
    Definicion a = Def(QStringLiteral("A"), QStringLiteral("TXT"), 1);
    a.objeto = QStringLiteral("O");
    a.propiedad = QStringLiteral("P");
    // Copying the definition keeps the object the same; only the name and the property change.
    Definicion b = a;
    b.nombre = QStringLiteral("B");
    b.propiedad = QStringLiteral("Q");
    auto mao = vb::Collection::New();
    auto o = vb::Collection::New();
    o->Add(QStringLiteral("1"), QStringLiteral("P"));
    o->Add(QStringLiteral("2"), QStringLiteral("Q"));
    mao->Add(vb::ToVariant(o), QStringLiteral("O"));
    vb::Collection lineas;
    QString actual;
    EXPECT_TRUE(Campo(a)->booLstbox_Maestro(*mao, lineas, actual));
    EXPECT_TRUE(Campo(b)->booLstbox_Maestro(*mao, lineas, actual));
    EXPECT_EQ(Textos(lineas), (QStringList{" ", "    Objeto: O", " ", "    Propiedad  P 1", "    Propiedad  Q 2"}));
    EXPECT_EQ(actual, QStringLiteral("O"));
    // Listing takes each value out of the collection it reads, so a master can't be listed twice.
    // The emptied inner collection is seen through o because mao refers to the same one.
    EXPECT_EQ(o->Count(), 0);

    cajas.Expect(QStringLiteral("La colección esta incompleta ,faltan datos"), vb::vbOK,
                 QStringLiteral("Carga de Listbox"));
    vb::Collection vacio;
    // A master without the object shows the box but still returns True, so the result alone
    // doesn't tell a caller that data was missing.
    EXPECT_TRUE(Campo(a)->booLstbox_Maestro(vacio, lineas, actual));
}
