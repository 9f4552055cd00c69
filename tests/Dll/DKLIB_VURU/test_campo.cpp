// Fields: definition rows, data types, field texts of every kind, positions, cutting and writing,
// default values and viewer attributes.
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace vuru_pruebas;
using DKLIB_VURU::ClsCampo;
using testing_support::MessageRecorder;

namespace {

// One value to format and what must come out. What `longitud` covers depends on the type: in NUM+-
// the 5 characters include the sign (-0012), while in NE+ they are the digits alone, and the
// prefix, sign and suffix come on top (*@+00012#, 9 characters). `texto` also counts for a refused
// value, since the field then gives its zero form.
struct Ejemplo {
    const char* tipo;
    int longitud;
    QString valor;
    const char* texto;
    const char* error; // "" when accepted
};

// The worked examples; the refusal texts name the field "F1".
const QList<Ejemplo> kEjemplos = {
    {"TXT", 5, "ab", "ab   ", ""},
    {"TXT", 5, " abcdefg ", "abcde", ""},
    {"NUM", 5, "12", "00012", ""},
    {"NUM", 5, "000000012", "00012", ""},
    {"NUM", 5, "123456", "00000", "Valor incorrecto '123456' para el campo numérico sin signo 'F1'"},
    {"NUM", 5, "-12", "00000", "Valor incorrecto '-12' para el campo numérico sin signo 'F1'"},
    {"NUM", 5, "12.5", "00000", "Valor incorrecto '12.5' para el campo numérico sin signo 'F1'"},
    {"NUM", 5, "", "00000", ""},
    {"NUM", 5, " 12 ", "00012", ""},
    {"NUM", 5, QStringLiteral("12\t3"), "00123", ""},
    {"NUM", 5, QStringLiteral("1\r\n2"), "00012", ""},
    {"NUM+-", 5, "-12", "-0012", ""},
    {"NUM+-", 5, "12", "+0012", ""},
    {"NUM+-", 5, "", "+0000", ""},
    {"NUM+-", 5, "12345", "+0000", "Valor incorrecto '12345' para campo numérico con signo 'F1'"},
    {"NUMN", 5, "N12", "-0012", ""},
    {"NUMN", 5, "1a", "+0000", "Valor incorreco '1a' para campo tipo NUMN 'F1'"},
    {"NE+", 5, "12", "*@+00012#", ""},
    {"NE+-", 5, "-12", "*@-0012#", ""},
    {"NNE+", 5, "12", "*&+00012#", ""},
    {"NNE+-", 5, "12", "*&+0012#", ""},
    {"INE+", 5, "12", "*\\+00012#", ""},
    {"DEC3", 8, "12.5", "0012.500", ""},
    {"DEC3", 8, "12,5", "0000.000", "Valor incorrecto  '12,5' para campo con 3 decimales sin signo 'F1'"},
    {"DEC3+-", 9, "-12.5", "-0012.500", ""},
    {"DEC3+-", 9, "1.2345", "+0000.000", "Valor incorrecto '1.2345' para campo con 3 decimales y signo 'F1'"},
    {"CENT", 8, "12.5", "00001250", ""},
    {"CENT", 8, "1250", "00125000", ""},
    {"CENT", 8, ".5", "00000050", ""},
    {"CENT", 8, "+12.5", "00001250", ""},
    {"CENT", 8, "12.500", "00001250", ""},
    {"CENT", 8, "-12.5", "00000000", "Valor incorrecto '-12.5' para campo en centieuros sin signo 'F1'"},
    {"CENT", 8, "12.505", "00000000", "Valor incorrecto '12.505' para campo en centieuros sin signo 'F1'"},
    {"CENT", 8, " 12.5", "00000000", "Valor incorrecto ' 12.5' para campo en centieuros sin signo 'F1'"},
    {"CENT", 8, "1234567", "00000000", "Valor incorrecto '1234567' para campo en centieuros sin signo 'F1'"},
    {"CENT", 8, "1.2.3", "00000000", "Valor incorrecto '1.2.3' para campo en centieuros sin signo 'F1'"},
    {"CENT", 8, "1-2", "00000000", "Valor incorrecto '1-2' para campo en centieuros sin signo 'F1'"},
    {"CENT+-", 8, "-12.5", "-0001250", ""},
    {"CENT+-", 8, "", "+0000000", ""},
    {"CENT+-", 8, "%1x", "+0000000", "Valor incorrecto '%1x' para campo en centieuros con signo 'F1'"},
    {"CENT3", 8, "12.5", "00012500", ""},
    {"CENT3", 8, "1.2345", "00000000", "Valor incorrecto '1.2345' para campo en milieuros sin signo 'F1'"},
    {"CENT3+-", 9, "-12.5", "-00012500", ""},
};

} // namespace

// Every example runs twice, first without and then with the box, and must give the same text and
// error both times. The CENT rows show the scaling: 12.5 becomes 1250 and is filled to 00001250,
// while 1234567 would need the nine digits 123456700 and is refused at length 8. Extra decimals
// pass if they are zeros (12.500) and are refused otherwise (12.505).
TEST(CampoTexto, EjemplosDeCadaTipoConSuErrorYSuCajaSoloCuandoSePide)
{
    for (const Ejemplo& e : kEjemplos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(e.tipo).arg(e.longitud).arg(e.valor).toStdString());
        // The name is given in lower case while the expected errors say 'F1', so the upper-casing
        // of names is covered too.
        auto campo = Campo(QStringLiteral("f1"), QString::fromUtf8(e.tipo), e.longitud);
        const QString esperado = QString::fromUtf8(e.error);
        {
            // The block ends this recorder's life before the second one is created for the run
            // with boxes.
            MessageRecorder cajas;
            // Starts with a text to prove that an accepted value clears the error instead of
            // leaving the old one.
            QString error = QStringLiteral("previo");
            EXPECT_EQ(campo->strFormatearValorFichero(e.valor, false, error), QString::fromUtf8(e.texto));
            EXPECT_EQ(error, esperado);
            EXPECT_EQ(cajas.Count(), 0);
        }
        MessageRecorder cajas;
        if (!esperado.isEmpty())
            cajas.Expect(esperado, vb::vbOK, QStringLiteral("Formatear Valor Fichero"));
        QString error;
        EXPECT_EQ(campo->strFormatearValorFichero(e.valor, true, error), QString::fromUtf8(e.texto));
        EXPECT_EQ(error, esperado);
        cajas.VerifyAllShown();
        EXPECT_EQ(cajas.Count(), esperado.isEmpty() ? 0 : 1);
        if (!esperado.isEmpty()) {
            EXPECT_EQ(cajas.Last().text, esperado);
            // The vbOK given to Expect is a button answer, not a style, so the icon has to be
            // checked separately.
            EXPECT_EQ(cajas.Last().style, vb::vbExclamation);
        }
    }
}

// Two fields in a row, the first with a prefix and a suffix. Its real length is 9: three
// characters of *@+, five digits and the #. Starting at 3 it fills positions 3 to 11, and the next
// field starts at 12.
TEST(CampoTexto, LongitudRealYPosicionesConPrefijoYSufijo)
{
    MessageRecorder cajas;
    auto a = std::make_shared<ClsCampo>();
    auto b = std::make_shared<ClsCampo>();
    Definicion d;
    d.nombre = QStringLiteral("A");
    d.tipo = QStringLiteral("NE+");
    d.longitud = QStringLiteral("5");
    ASSERT_TRUE(a->booAsignarPropiedades(*Fila(d), QStringLiteral("F"), QStringLiteral("T")));
    // The definition is reused, so B keeps the length 5 set for A.
    d.nombre = QStringLiteral("B");
    d.tipo = QStringLiteral("TXT");
    ASSERT_TRUE(b->booAsignarPropiedades(*Fila(d), QStringLiteral("F"), QStringLiteral("T")));
    int32_t pos = 3;
    EXPECT_TRUE(a->booAgregar_LngIni_Campos(false, pos, 0));
    EXPECT_EQ(pos, 12);
    EXPECT_TRUE(b->booAgregar_LngIni_Campos(false, pos, 0));
    EXPECT_EQ(a->lngLongRealCampo(), 9);
    EXPECT_EQ(a->intLongCampo(), 5);
    EXPECT_EQ(a->lngPosicionInicial(0), 3);
    // The final position is the one just after the field, 3 + 9 = 12, and not its last character.
    EXPECT_EQ(a->lngPosicionFinal(0), 12);
    EXPECT_EQ(b->lngPosicionInicial(7), 12); // outside a table the row does not count
    const QString registro = QStringLiteral("xx*@+00012#abcde");
    EXPECT_EQ(a->strExtraerValor(registro, 0), QStringLiteral("*@+00012#"));
    EXPECT_EQ(b->strExtraerValor(registro, 0), QStringLiteral("abcde"));
    // The record has 13 characters and B starts at 12, so the two that exist are returned without
    // padding. A record that ends before the field gives an empty text, and neither case shows a
    // box.
    EXPECT_EQ(b->strExtraerValor(QStringLiteral("xx*@+00012#ab"), 0), QStringLiteral("ab"));
    EXPECT_EQ(b->strExtraerValor(QStringLiteral("xx"), 0), QString());
    EXPECT_EQ(cajas.Count(), 0);
}

// A table field keeps its start in row 1 and the row length. Row n starts at 40 + (n - 1) * 30, so
// row 3 starts at 100 and, with 4 characters, ends at 104. Rows count from 1.
TEST(CampoTexto, PosicionesEnUnaTabla)
{
    MessageRecorder cajas;
    auto c = std::make_shared<ClsCampo>();
    ASSERT_TRUE(c->booAsignarPropiedades(*Fila(Def(QStringLiteral("X"), QStringLiteral("TXT"), 4)), QStringLiteral("F"),
                                         QStringLiteral("T")));
    int32_t pos = 40;
    EXPECT_TRUE(c->booAgregar_LngIni_Campos(true, pos, 30));
    // The running position moves by the field's 4 characters and not by the row length, so that
    // the next field of the same row can follow.
    EXPECT_EQ(pos, 44);
    EXPECT_TRUE(c->booEnTabla());
    EXPECT_EQ(c->lngPosicionInicial(1), 40);
    EXPECT_EQ(c->lngPosicionInicial(3), 100);
    EXPECT_EQ(c->lngPosicionFinal(3), 104);

    cajas.Expect(QStringLiteral("Debe especificar el número de la fila del campo que desea recuperar."), vb::vbOK,
                 QStringLiteral("Posición Inicial"));
    EXPECT_EQ(c->lngPosicionInicial(0), 0);
    cajas.Expect(QStringLiteral("Debe especificar el número de la fila"), vb::vbOK, QStringLiteral("Posición Inicial"));
    // The final position depends on the initial one, as the title of the box shows. For a bad row
    // it gives 0, not 0 plus the length.
    EXPECT_EQ(c->lngPosicionFinal(-1), 0);
    cajas.VerifyAllShown();

    // A row whose position does not fit 32 bits is an overflow, shown and 0.
    cajas.Expect(QStringLiteral("Desbordamiento"), vb::vbOK, QStringLiteral("lngPosicionInicial"));
    // 40 + 1999999999 * 30 is about 60,000,000,000, far above the 32-bit limit of 2,147,483,647.
    EXPECT_EQ(c->lngPosicionInicial(2000000000), 0);
    cajas.VerifyAllShown();

    // Writing into row 0 of a table field: the position boxes, then the failure; the record stays.
    cajas.AllowAny();
    QString registro = QStringLiteral("abc"), error;
    EXPECT_FALSE(c->BooAsignarValor(registro, QStringLiteral("zz"), 0, false, error));
    EXPECT_EQ(registro, QStringLiteral("abc"));
    EXPECT_EQ(cajas.Last().title, QStringLiteral("Asignar Valor"));
}

// A table field needs a row length to place its later rows, so 0 is refused. The position has
// still moved by the real length of NE+ with 5 digits, 10 + 9 = 19: a caller that ignores the
// False goes on from there.
TEST(CampoTexto, FilaDeLongitudCeroAvanzaLaPosicionYFalla)
{
    MessageRecorder cajas;
    auto c = std::make_shared<ClsCampo>();
    c->booAsignarPropiedades(*Fila(Def(QStringLiteral("X"), QStringLiteral("NE+"), 5)), QStringLiteral("F"),
                             QStringLiteral("T"));
    cajas.Expect(QStringLiteral("La longitud de la fila no puede ser 0 en un campo de una tabla."), vb::vbOK,
                 QStringLiteral("Establecer posiciones iniciales"));
    int32_t pos = 10;
    EXPECT_FALSE(c->booAgregar_LngIni_Campos(true, pos, 0));
    EXPECT_EQ(pos, 19);
}

// The texts come with spaces around them and in mixed case to show what the assignment normalises.
// VAL_DEF is read back through strCampoCiego, and the S/N columns become booleans whatever their
// case.
TEST(CampoDefinicion, AtributosDeLaFilaRecortadosYEnMayusculas)
{
    MessageRecorder cajas;
    Definicion d;
    d.nombre = QStringLiteral(" importe ");
    d.tipo = QStringLiteral(" cent+- ");
    d.longitud = QStringLiteral(" 13 ");
    d.valdef = QStringLiteral(" filler ");
    d.contador = QStringLiteral("25");
    d.objeto = QStringLiteral(" operador ");
    d.propiedad = QStringLiteral("base_imponible");
    d.obligatorio = QStringLiteral(" s ");
    d.define = QStringLiteral("n");
    d.visor = QStringLiteral(" oculto, ");
    d.descripcion = QStringLiteral(" Base imponible ");
    auto c = Campo(d);
    EXPECT_EQ(c->strNombreCampo(), QStringLiteral("IMPORTE"));
    EXPECT_EQ(c->strTipoCampo(), QStringLiteral("CENT+-"));
    EXPECT_EQ(c->intLongCampo(), 13);
    EXPECT_EQ(c->strCampoCiego(), QStringLiteral("FILLER"));
    EXPECT_EQ(c->lngContador(), 25);
    EXPECT_EQ(c->strObjeto(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(c->strPropiedad(), QStringLiteral("BASE_IMPONIBLE"));
    EXPECT_TRUE(c->booObligatorio());
    EXPECT_FALSE(c->booDefineTipo());
    // The comma at the end must survive the trimming, because ObtenerAtributosTipoVisor takes an
    // attribute only when a comma follows it.
    EXPECT_EQ(c->strTipoVisor(), QStringLiteral("OCULTO,"));
    // The description is the exception: it keeps its spaces and its case.
    EXPECT_EQ(c->strCampoDescripcion(), QStringLiteral(" Base imponible "));
    EXPECT_EQ(c->strTipoObjeto(), QStringLiteral("CAMPO"));
}

TEST(CampoDefinicion, NumerosDeLongitudYContador)
{
    MessageRecorder cajas;
    // The program reads numbers with "," as decimal separator and "." grouping thousands.
    const QList<std::pair<QString, int>> casos = {
        {"5", 5}, {"2,5", 2}, {"3,5", 4}, {"2,51", 3}, {"-3", -3}, {"abc", 0}, {"", 0}, {"12abc", 0}, {" 7 ", 7},
    };
    // The same text serves as length and as counter, so both columns must follow the same rules.
    // Halves go to the even number (2,5 gives 2 and 3,5 gives 4), 2,51 goes up to 3, and a text
    // that is not wholly a number gives 0: 12abc is not read as 12.
    for (const auto& [texto, numero] : casos) {
        SCOPED_TRACE(texto.toStdString());
        Definicion d;
        d.nombre = QStringLiteral("N");
        d.longitud = texto;
        d.contador = texto;
        auto c = Campo(d);
        EXPECT_EQ(c->intLongCampo(), numero);
        EXPECT_EQ(c->lngContador(), numero);
    }
    // A length beyond 16 bits is an overflow: the box of the assignment and False.
    cajas.Expect(QStringLiteral("Desbordamiento"), vb::vbOK, QStringLiteral("Asignar Propiedades"));
    Definicion d;
    d.longitud = QStringLiteral("40000");
    // Called directly because the Campo helper drops the result that is checked here.
    ClsCampo c;
    EXPECT_FALSE(c.booAsignarPropiedades(*Fila(d), QStringLiteral("F"), QStringLiteral("T")));
}

TEST(CampoDefinicion, ColumnaQueFaltaMuestraSuCajaYLaAsignacionSigue)
{
    MessageRecorder cajas;
    auto fila = Fila(Def(QStringLiteral("A"), QStringLiteral("NUM"), 4));
    // Two columns are taken away to show that the first one missing does not stop the reading.
    // Each has its own box, naming the format and the table passed to the assignment, and leaves
    // its neutral value: 0 for the counter and False for the obligatory mark. The result is still
    // True.
    fila->Remove(QStringLiteral("CONTADOR"));
    fila->Remove(QStringLiteral("OBLIGATORIO"));
    cajas.Expect(QStringLiteral("No se pudo recuperar la propiedad 'CONTADOR' del formato '1' de la tabla "
                                "'MI_FORMATO_ENTRADA'."),
                 vb::vbOK, QStringLiteral("DKLIB_VURU"));
    cajas.Expect(QStringLiteral("No se pudo recuperar la propiedad 'OBLIGATORIO' del formato '1'"), vb::vbOK,
                 QStringLiteral("DKLIB_VURU"));
    ClsCampo c;
    EXPECT_TRUE(c.booAsignarPropiedades(*fila, QStringLiteral("1"), QStringLiteral("MI_FORMATO_ENTRADA")));
    EXPECT_EQ(c.intLongCampo(), 4);
    EXPECT_EQ(c.lngContador(), 0);
    EXPECT_FALSE(c.booObligatorio());
}

TEST(CampoDefinicion, LasCajasLlevanElTituloDelComponenteQueLoCreo)
{
    MessageRecorder cajas;
    cajas.Expect(QStringLiteral("Tipo de campo desconocido ' '"), vb::vbOK, QStringLiteral("DKPRN_VURU"));
    // No row is assigned, so the type is still blank: the box shows it as ' ' and the field falls
    // back to the text format. The component given here replaces DKLIB_VURU as the title.
    ClsCampo c(DKLIB_VURU::ComponenteDKPRN_VURU());
    EXPECT_EQ(c.strTipoFormateo(), QStringLiteral("FTO_TXT"));
    EXPECT_EQ(cajas.Last().style, vb::vbOKOnly);
}

TEST(CampoDefinicion, TipoDesconocidoMuestraSuCajaEnCadaUsoYSeTrataComoTexto)
{
    MessageRecorder cajas;
    cajas.AllowAny();
    auto c = Campo(QStringLiteral("X"), QStringLiteral("FECHA"), 4);
    EXPECT_EQ(c->lngLongRealCampo(), 4);
    QString error;
    EXPECT_EQ(c->strFormatearValorFichero(QStringLiteral(" ab "), true, error), QStringLiteral("ab  "));
    // A single box for all the calls so far: neither building the field nor asking its length adds
    // one, so the count belongs to the formatting.
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(cajas.Last().text, QStringLiteral("Tipo de campo desconocido 'FECHA'"));
    EXPECT_EQ(cajas.Last().title, QStringLiteral("DKLIB_VURU"));
    EXPECT_EQ(c->strValorFichero_ValDefect(), QStringLiteral("    ")); // default value and formatting
    EXPECT_EQ(cajas.Count(), 3);
}

TEST(CampoDefinicion, ListaDeTiposEnSuOrden)
{
    vb::Collection tipos;
    // This entry must be gone afterwards: the list is replaced, not extended.
    tipos.Add(QStringLiteral("previo"));
    ClsCampo().ObtenerListaTipos(tipos);
    EXPECT_EQ(Textos(tipos), (QStringList{"TXT", "NUM", "NUM+-", "DEC3+-", "DEC3", "INE+", "NE+", "NNE+", "NE+-",
                                          "NNE+-", "CENT+-", "CENT", "CENT3+-", "CENT3", "NUMN"}));
}

// An empty default and FILLER, in either case, give the same as an empty value of the type: zeros
// with their sign, point or prefix. Other defaults are formatted like normal values, so 349 in a
// NUM of 4 gives 0349. The x comes out as X because the assignment puts VAL_DEF in upper case.
TEST(CampoValor, ValoresPorDefectoSegunElTipo)
{
    MessageRecorder cajas;
    const QList<std::tuple<QString, int, QString, QString>> casos = {
        {"CENT", 8, "FILLER", "00000000"}, {"CENT", 8, "", "00000000"}, {"DEC3+-", 9, "filler", "+0000.000"},
        {"DEC3", 8, "", "0000.000"},       {"NUM+-", 4, "", "+000"},    {"NUMN", 4, "", "+000"},
        {"NE+", 3, "", "*@+000#"},         {"TXT", 3, "", "   "},       {"TXT", 3, "x", "X  "},
        {"NUM", 4, "349", "0349"},
    };
    for (const auto& [tipo, longitud, valdef, texto] : casos) {
        SCOPED_TRACE((tipo + " " + valdef).toStdString());
        Definicion d;
        d.nombre = QStringLiteral("D");
        d.tipo = tipo;
        d.longitud = QString::number(longitud);
        d.valdef = valdef;
        EXPECT_EQ(Campo(d)->strValorFichero_ValDefect(), texto);
    }
}

TEST(CampoValor, AsignarValorEnElRegistro)
{
    MessageRecorder cajas;
    // Three characters starting at position 4, so it covers positions 4 to 6 of the record.
    auto c = Campo(QStringLiteral("N"), QStringLiteral("NUM"), 3, 4);
    struct Caso {
        QString registro, valor, resultado, error;
    };
    // The value replaces the characters under the field and keeps what follows (gh). A record that
    // ends inside the field grows to hold it, as abcd becomes abc007. One that ends earlier is not
    // filled up to the start: ab becomes ab007, with the value right after the existing text.
    const QList<Caso> casos = {
        {"abcdefgh", "7", "abc007gh", ""},
        {"abcdef", "7", "abc007", ""},
        {"abcd", "7", "abc007", ""},
        {"ab", "7", "ab007", ""},
        {"abcdefgh", "x", "abc000gh", "Valor incorrecto 'x' para el campo numérico sin signo 'N'"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.registro.toStdString());
        QString registro = k.registro, error = QStringLiteral("previo");
        // True even for the refused x: the zeros are written in the record and the refusal is
        // reported through `error` alone, so a caller has to look at both.
        EXPECT_TRUE(c->BooAsignarValor(registro, k.valor, 0, false, error));
        EXPECT_EQ(registro, k.resultado);
        EXPECT_EQ(error, k.error);
    }
}

TEST(CampoVisor, AtributosEImportable)
{
    MessageRecorder cajas;
    // An attribute counts when a comma follows it: "oculto, filler" gives OCULTO alone, and FILLER
    // without a comma gives none and leaves the field importable. Blank pieces between commas are
    // skipped. OCULTO, FILLER and IMPORTACION_OCULTO each rule out the import, while NUMERO and
    // ANCHO do not.
    const QList<std::tuple<QString, QStringList, bool>> casos = {
        {"oculto, filler", {"OCULTO"}, false},
        {"FILLER", {}, true},
        {"FILLER,", {"FILLER"}, false},
        {" , importacion_oculto ,", {"IMPORTACION_OCULTO"}, false},
        {"NUMERO,  ANCHO ,", {"NUMERO", "ANCHO"}, true},
        {"", {}, true},
    };
    for (const auto& [visor, atributos, importable] : casos) {
        SCOPED_TRACE(visor.toStdString());
        Definicion d;
        d.nombre = QStringLiteral("V");
        d.visor = visor;
        auto c = Campo(d);
        vb::Collection col;
        c->ObtenerAtributosTipoVisor(col);
        EXPECT_EQ(Textos(col), atributos);
        // The attributes must also be found by their own text as key, which is why a repeated one
        // clashes further down.
        for (const QString& a : atributos)
            EXPECT_TRUE(col.Contains(a));
        EXPECT_EQ(c->booImportable(), importable);
    }
    // A repeated attribute: its box, and the walk goes on.
    Definicion d;
    d.nombre = QStringLiteral("V");
    d.visor = QStringLiteral("A,A,B,");
    auto c = Campo(d);
    // The box gives the field's name, the whole viewer text and, after the bar, the attribute that
    // was already there. It is expected after the field is built, since the text is split when the
    // attributes are asked for.
    cajas.Expect(QStringLiteral("\r\nV(A,A,B,|A)"), vb::vbOK, QStringLiteral("Obtener Atributos Tipo Visor"));
    vb::Collection col;
    c->ObtenerAtributosTipoVisor(col);
    EXPECT_EQ(Textos(col), (QStringList{"A", "B"}));
}
