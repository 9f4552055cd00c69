// Record formats and repeated tables: loading rules, positions, identification, reading and writing
// one field, decoding walks and building records.
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace vuru_pruebas;
using DKLIB_VURU::ClsFormato;
using testing_support::MessageRecorder;

// Builds small record formats in code and compares what they place, read, write, identify, decode,
// verify and construct with literal texts. A table takes the field rows chained after it until its
// expected count is used up, and later rows become plain fields, so the order of the chained calls
// decides the layout. listo() hands over a format with its positions worked out, and a later
// change to its fields is followed by booAgregar_LngIni_Campos or another listo(). Positions count
// from 1, and row 0 stands for a field outside a table. A message box is expected before the call
// that shows it, and VerifyAllShown then closes that step.
TEST(FormatoPosiciones, CamposYTablaEntreEllos)
{
    MessageRecorder cajas;
    auto f = Constructor("1").campo("A", "TXT", 2).campo("B", "TXT", 3).campo("C", "TXT", 1).listo();
    EXPECT_EQ(CampoDe(*f, "A")->lngPosicionInicial(0), 1);
    EXPECT_EQ(CampoDe(*f, "B")->lngPosicionInicial(0), 3);
    EXPECT_EQ(CampoDe(*f, "C")->lngPosicionInicial(0), 6);
    EXPECT_EQ(f->lnglongitud(), 6);
    EXPECT_FALSE(f->booTieneTabla());

    // A and B fill 1 to 5, then two rows of 1 + 3 characters fill 6 to 13, which puts C at 14. The
    // table counts as one element of the format, so the count is 4 and not 5.
    auto g = Constructor("2")
                 .campo("A", "TXT", 2)
                 .campo("B", "TXT", 3)
                 .tabla("t", "2", "2")
                 .campo("X", "TXT", 1)
                 .campo("Y", "NUM", 3)
                 .campo("C", "TXT", 1)
                 .listo();
    EXPECT_EQ(g->colCampos().Count(), 4);
    EXPECT_EQ(TablaDe(*g, "T")->lngLongitudFila(), 4);
    EXPECT_EQ(CampoDe(*g, "C")->lngPosicionInicial(0), 14);
    EXPECT_EQ(g->lnglongitud(), 14);
    EXPECT_TRUE(g->booTieneTabla());
    // The marks of a type count: NE+ of 5 takes 9.
    auto h = Constructor("3").campo("N", "NE+", 5).campo("D", "TXT", 1).listo();
    EXPECT_EQ(CampoDe(*h, "D")->lngPosicionInicial(0), 10);
    // The declared length stays 5 although the field takes 9 characters, so room in the record
    // must not be computed from lngLongitudCampo alone.
    EXPECT_EQ(h->lngLongitudCampo("", "N"), 5);
}

TEST(FormatoPosiciones, TablaDeCuatroFilasYTablaSinFilas)
{
    MessageRecorder cajas;
    auto f = Constructor("F")
                 .campo("P", "TXT", 20)
                 .tabla("T", "4", "2")
                 .campo("A", "TXT", 3)
                 .campo("B", "TXT", 5)
                 .campo("Z", "TXT", 1)
                 .listo();
    auto t = TablaDe(*f, "T");
    auto b = t->Item("B");
    EXPECT_EQ(t->Item("A")->lngPosicionInicial(1), 21);
    // A row is 3 + 5 = 8 characters and the table starts at 21, so B in row 4 starts at 21 + 3 * 8
    // + 3 = 48.
    EXPECT_EQ(b->lngPosicionInicial(4), 48);
    // The final position is one past the last character: B covers 48 to 52 and the call gives 53,
    // which is also where Z starts.
    EXPECT_EQ(b->lngPosicionFinal(4) - 1, 52);
    EXPECT_EQ(CampoDe(*f, "Z")->lngPosicionInicial(0), 53);
    EXPECT_EQ(f->lnglongitud(), 53);
    EXPECT_EQ(f->lngNumFilasTabla("T"), 4);
    EXPECT_EQ(f->lngLongitudCampo("T", "B"), 5);
    QString registro = QString(20, u'.') + "aaaBBBBBcccDDDDDeeeFFFFFgggHHHHHz";
    EXPECT_EQ(f->strExtraerCampo(registro, "B", "T", 4), QStringLiteral("HHHHH"));
    // Without a row number the table answers from the fourth row, which here is both its last row
    // and the one just read.
    EXPECT_EQ(t->strExtraerCampo(registro, "A"), QStringLiteral("ggg"));
    QString error;
    // Row 2 of A covers 29 to 31. The single character is padded to the full width, so the old
    // "ccc" leaves nothing behind and the fields after it do not move.
    EXPECT_TRUE(f->BooAsignarValor(registro, "x", "A", "T", 2, false, error));
    EXPECT_EQ(registro, QString(20, u'.') + "aaaBBBBBx  DDDDDeeeFFFFFgggHHHHHz");

    // No rows: no room, and every walk adds nothing.
    auto g =
        Constructor("G").campo("P", "TXT", 2).tabla("T", "0", "1").campo("A", "TXT", 3).campo("Z", "TXT", 1).listo();
    // P fills 1 and 2 and the table takes nothing, so Z follows at 3 even though A is declared
    // with 3 characters.
    EXPECT_EQ(CampoDe(*g, "Z")->lngPosicionInicial(0), 3);
    EXPECT_EQ(g->lnglongitud(), 3);
    vb::Collection col, pares, mao;
    EXPECT_TRUE(g->booObtenerValorCampoTabla("abc", col));
    EXPECT_EQ(Textos(col), (QStringList{"ab", "c"}));
    EXPECT_TRUE(g->booFTO_CamposValoresCOL("abc", pares));
    EXPECT_EQ(pares.Count(), 2);
    EXPECT_TRUE(g->booCargar_Maestro("abc", mao, "MAO"));
    // Reading a field of a table that has no rows gives an empty text, not an error.
    EXPECT_EQ(TablaDe(*g, "T")->strExtraerCampo("abc", "A"), QString());
    vb::Collection errores;
    EXPECT_TRUE(g->booVerificarRegistro("abc", errores));
    vb::Collection lineas;
    g->ObtenerInforme(lineas);
    EXPECT_EQ(lineas.Count(), 3 + 2 + 2);
}

TEST(FormatoPosiciones, TablaSinCamposDejaLaPosicionYResponde)
{
    MessageRecorder cajas;
    // Working out positions for a table without fields shows a box, so the expectation has to
    // stand before listo().
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Longitud Inicial Campo"));
    auto f = Constructor("F").campo("P", "TXT", 2).tabla("T", "3", "0").listo();
    cajas.VerifyAllShown();
    // The table expected nothing: the row after it went nowhere.
    cajas.Expect(QStringLiteral("La tabla 'T' ya tiene los campos que necesita."), vb::vbOK,
                 QStringLiteral("Gestor Ficheros"));
    // The starting 7 proves that the call writes the count itself: it must come back as 0 even
    // when the row is refused.
    int32_t esperados = 7;
    f->AgregarCampoTabla("T", *Fila(Def("A", "TXT", 1)), "F", "T", esperados);
    EXPECT_EQ(esperados, 0);
    cajas.VerifyAllShown();
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Longitud Inicial Campo"));
    // Asked directly, the table shows its box again but still returns true and leaves the position
    // at 3, so fields placed after it would start right behind P.
    int32_t pos = 3;
    EXPECT_TRUE(TablaDe(*f, "T")->booAgregar_LngIni_Campos(pos));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(f->lnglongitud(), 2);
}

TEST(FormatoCarga, ReglasDeLosCamposDeUnaTabla)
{
    MessageRecorder cajas;
    // LONGITUD 2 followed by three field rows: two for the table, the third a plain field.
    auto f = Constructor("F")
                 .tabla(" t ", "2,4", "2abc")
                 .campo("A", "TXT", 1)
                 .campo("B", "TXT", 1)
                 .campo("C", "TXT", 1)
                 .listo();
    auto t = TablaDe(*f, "T");
    EXPECT_EQ(t->strNombre(), QStringLiteral("T"));
    EXPECT_EQ(t->lngFilas(), 2);
    EXPECT_EQ(t->intCampos(), 2);
    // The expected count goes down as rows arrive. At 0 the table is full, which is why C lands in
    // the format's own collection.
    EXPECT_EQ(t->intCamposEsperados, 0);
    EXPECT_TRUE(f->colCampos().Contains("C"));
    EXPECT_FALSE(f->colCampos().Contains("A"));
    cajas.Expect(QStringLiteral("La tabla 'T' ya tiene los campos que necesita."), vb::vbOK,
                 QStringLiteral("Gestor Ficheros"));
    // Adding straight to the table meets the same limit as going through the format: D is refused
    // with a box and the table keeps its two fields.
    t->AgregarCampo(*Fila(Def("D", "TXT", 1)), "F", "T");
    EXPECT_EQ(t->intCampos(), 2);
    cajas.VerifyAllShown();

    // A duplicate field row and a faulty one still count as expected.
    auto numerosa = Fila(Def("Y", "TXT", 1));
    // 99999 does not fit the field's length, so loading this row ends in the overflow box and the
    // field is not stored.
    numerosa->SetItem(QStringLiteral("LONGITUD"), QStringLiteral("99999"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Campo"));
    // Four fields are expected. X leaves 3, and the duplicate x, equal to X but for its case,
    // shows a box and leaves 2. The format is taken unfinished because more rows follow.
    auto g = Constructor("G").tabla("T", "1", "4").campo("X", "TXT", 1).campo("x", "TXT", 1).formato;
    cajas.VerifyAllShown();
    int32_t esperados = -1;
    cajas.Expect(QStringLiteral("Desbordamiento"), vb::vbOK, QStringLiteral("Asignar Propiedades"));
    // The faulty row brings the count from 2 to 1, and Z then brings it to 0. Only X and Z are
    // stored, so a full count does not mean that as many fields exist.
    g->AgregarCampoTabla("T", *numerosa, "G", "T", esperados);
    EXPECT_EQ(esperados, 1);
    g->AgregarCampoTabla("T", *Fila(Def("Z", "TXT", 2)), "G", "T", esperados);
    EXPECT_EQ(esperados, 0);
    EXPECT_EQ(Textos(TablaDe(*g, "T")->colCampos()).size(), 2);
    EXPECT_TRUE(TablaDe(*g, "T")->colCampos().Contains("Z"));

    // Rows that are not a number give none; a count beyond 16 bits is taken as it is.
    EXPECT_EQ(TablaDe(*Constructor("H").tabla("T", "abc", "0").formato, "T")->lngFilas(), 0);
    EXPECT_EQ(TablaDe(*Constructor("H").tabla("T", "40000", "0").formato, "T")->lngFilas(), 40000);
}

TEST(FormatoIdentificar, CamposDefinitoriosRecortadosYEnMayusculas)
{
    MessageRecorder cajas;
    // Makes a field that helps to identify the record: define set to "S" and the value that the
    // record must hold there.
    auto definitorio = [](const QString& valor, int longitud) {
        Definicion d = Def("TIPO", "TXT", longitud);
        d.define = "S";
        d.valdef = valor;
        return d;
    };
    // With no defining field there is nothing to contradict, so this format accepts an empty
    // record as well as any text.
    auto sinDefinir = Constructor("L").campo("A", "TXT", 3).listo();
    // TIPO covers 2 to 4. For "x A " the piece " A " is trimmed to "A" and matches the value "a"
    // in capitals. "xa" matches too, although the record ends inside the field.
    auto minuscula = Constructor("M").campo("X", "TXT", 1).campo(definitorio("a", 3)).listo();
    auto dos = Constructor("D").campo(definitorio("AB", 2)).listo();
    auto blanco = Constructor("B").campo("X", "TXT", 4).campo(definitorio("", 2)).listo();
    // A table is never tested, nor its fields.
    Definicion enTabla = definitorio("Q", 1);
    // The table's field fills position 1 and Z is due at 2. "xZ" belongs although position 1 is
    // not Q, and "QY" does not, because only the plain field decides.
    auto conTabla = Constructor("T").tabla("T", "1", "1").campo(enTabla).campo(definitorio("Z", 1)).listo();
    struct Caso {
        std::shared_ptr<ClsFormato> formato;
        QString registro;
        bool pertenece;
    };
    const QList<Caso> casos = {
        {sinDefinir, "", true},  {sinDefinir, "cualquiera", true}, {minuscula, "x A ", true},
        {minuscula, "xa", true}, {minuscula, "x B ", false},       {dos, "A", false},
        {dos, "ab", true},       {blanco, "xxxx", true},           {blanco, "xxxx C", false},
        {minuscula, "", false},  {conTabla, "xZ", true},           {conTabla, "QY", false},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(k.formato->booIdentificarRegistro(k.registro), k.pertenece)
            << k.formato->strNombre().toStdString() << " '" << k.registro.toStdString() << "'";
}

// A format asked once keeps no stale idea of its defining fields: one added, inserted, removed or put
// in through the live collection counts from the next record on.
TEST(FormatoIdentificar, LosCamposDefinitoriosSeSiguenTrasCadaCambio)
{
    MessageRecorder cajas;
    auto definitorio = [](const char* nombre, const QString& valor) {
        Definicion d = Def(QString::fromLatin1(nombre), "TXT", 1);
        d.define = "S";
        d.valdef = valor;
        return d;
    };
    // The builder is kept in a variable because it goes on changing the same format that listo()
    // returned: a field added through c below is seen through f.
    Constructor c("F");
    c.campo(definitorio("A", "1")).campo("X", "TXT", 1);
    auto f = c.listo();
    EXPECT_TRUE(f->booIdentificarRegistro("1Z"));
    EXPECT_TRUE(f->booIdentificarRegistro("1Z2"));

    // B lands at position 3 and wants "2", so "1Z3", which the one defining field A would have
    // accepted, is now turned down.
    c.campo(definitorio("B", "2")).listo();
    EXPECT_TRUE(f->booIdentificarRegistro("1Z2"));
    EXPECT_FALSE(f->booIdentificarRegistro("1Z3"));

    ASSERT_TRUE(f->booBorrarCampo("B"));
    // Positions are worked out again after each change made outside the builder, since
    // identification reads the record at them.
    f->booAgregar_LngIni_Campos();
    EXPECT_TRUE(f->booIdentificarRegistro("1Z3"));

    // The last argument names the field to insert before. C takes position 1 and moves A to 2, so
    // "91Z" fits and "1Z" no longer does.
    ASSERT_TRUE(f->booAgregarCampo(*Fila(definitorio("C", "9")), "F", "T", "A"));
    f->booAgregar_LngIni_Campos();
    EXPECT_FALSE(f->booIdentificarRegistro("1Z"));
    EXPECT_TRUE(f->booIdentificarRegistro("91Z"));

    // This removal goes past the format's own methods, so identification cannot depend on being
    // told of a change by booBorrarCampo or booAgregarCampo.
    f->colCampos().Remove("C");
    f->booAgregar_LngIni_Campos();
    EXPECT_TRUE(f->booIdentificarRegistro("1Z"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(FormatoCampo, ExtraerYAsignarPorNombre)
{
    MessageRecorder cajas;
    auto f = Constructor("F").campo("A", "TXT", 2).campo("B", "NUM", 3).listo();
    // B needs positions 3 to 5 and the record ends at 4. The answer is empty, not the partial
    // "12".
    EXPECT_EQ(f->strExtraerCampo("ab12", "B", "", 0), QString());
    EXPECT_EQ(f->strExtraerCampo("ab123", "B", "", 0), QStringLiteral("123"));
    // Names are found whatever their case, a blank table name means no table, and characters
    // beyond the field are ignored.
    EXPECT_EQ(f->strExtraerCampo("ab1234", "b", " ", 0), QStringLiteral("123"));

    cajas.Expect(QStringLiteral("El Nombre del Campo X no existe en el Formato F"), vb::vbOK,
                 QStringLiteral("Identificar Campo"));
    EXPECT_EQ(f->strExtraerCampo("ab123", "X", "", 0), QString());
    QString registro = "ab123", error = "previo";
    cajas.Expect(QStringLiteral("El Nombre del Campo X no existe en el Formato F"), vb::vbOK,
                 QStringLiteral("Identificar Campo"));
    // An unknown field still returns true. The record stays as it was and the earlier error text
    // is cleared, so the box is the only sign that nothing was written.
    EXPECT_TRUE(f->BooAsignarValor(registro, "9", "X", "", 0, true, error));
    EXPECT_EQ(registro, QStringLiteral("ab123"));
    EXPECT_EQ(error, QString());
    // A table name that names a field counts as absent.
    cajas.Expect(QStringLiteral("El Nombre del Campo B no existe en el Formato F"), vb::vbOK,
                 QStringLiteral("Identificar Campo"));
    EXPECT_EQ(f->strExtraerCampo("ab123", "B", "A", 1), QString());
    cajas.VerifyAllShown();

    cajas.Expect(QStringLiteral("Nombre de Campo vacío"), vb::vbOK, QStringLiteral("Asignar Valor"));
    error = "previo";
    // An empty name, unlike an unknown one, returns false. The error text is cleared here too, so
    // callers must look at the result and not at the text.
    EXPECT_FALSE(f->BooAsignarValor(registro, "9", "", "", 0, true, error));
    EXPECT_EQ(error, QString());
    cajas.Expect(QStringLiteral("Nombre de Campo vacío"), vb::vbOK, QStringLiteral("Extraer Campo"));
    EXPECT_EQ(f->strExtraerCampo("ab123", "", "", 0), QString());
    cajas.VerifyAllShown();

    // A number is filled with zeros on the left to its width: "9" becomes "009".
    EXPECT_TRUE(f->BooAsignarValor(registro, "9", "B", "", 0, false, error));
    EXPECT_EQ(registro, QStringLiteral("ab009"));
    // A value that is not a number overwrites the field with zeros and still returns true; only
    // the error text tells the caller about it.
    EXPECT_TRUE(f->BooAsignarValor(registro, "x", "B", "", 0, false, error));
    EXPECT_EQ(registro, QStringLiteral("ab000"));
    EXPECT_EQ(error, QStringLiteral("Valor incorrecto 'x' para el campo numérico sin signo 'B'"));
}

TEST(FormatoDecodificar, LasFormasDeUnaTablaDeDosFilas)
{
    MessageRecorder cajas;
    Definicion a = Def("A", "TXT", 1);
    a.objeto = "O";
    a.propiedad = "PA";
    a.contador = "1";
    Definicion b = Def("B", "TXT", 2);
    b.objeto = "O";
    b.propiedad = "PB";
    b.contador = "2";
    Definicion c = Def("C", "TXT", 1);
    c.objeto = "CAB";
    c.propiedad = "C";
    c.contador = "3";
    auto f = Constructor("F").campo(c).tabla("T", "2", "2").campo(a).campo(b).listo();
    // The record splits into C = "c", row 1 with "1" and "bb", and row 2 with "2" and "dd".
    const QString registro = "c1bb2dd";

    vb::Collection col;
    // The entry put in beforehand tells the walks apart: this one empties the collection first,
    // while booFTO_CamposValoresCOL below adds behind what is there.
    col.Add(QStringLiteral("previo"));
    EXPECT_TRUE(f->booObtenerValorCampoTabla(registro, col));
    ASSERT_EQ(col.Count(), 3);
    EXPECT_EQ(col.ItemText(1), QStringLiteral("c"));
    EXPECT_EQ(Textos(*col.ItemCollection(2)), (QStringList{"1", "bb"}));
    EXPECT_EQ(Textos(*col.ItemCollection(3)), (QStringList{"2", "dd"}));

    vb::Collection pares;
    pares.Add(QStringLiteral("previo"));
    EXPECT_TRUE(f->booFTO_CamposValoresCOL(registro, pares));
    QStringList nombres;
    // Starts at 2 because the earlier entry is still first. Fields of a table carry their row
    // number in the name, so A of row 2 appears as A2, while C, outside the table, keeps its plain
    // name.
    for (int i = 2; i <= pares.Count(); ++i)
        nombres << pares.ItemCollection(i)->ItemText("CAMPO") + "=" + pares.ItemCollection(i)->ItemText("VALOR");
    EXPECT_EQ(nombres, (QStringList{"C=c", "A1=1", "B1=bb", "A2=2", "B2=dd"}));

    vb::Collection mao;
    // "MAO" groups values by object and property. C goes under the key CAB, and each table row is
    // an item of its own without a key, holding its object O, so rows are reached by position.
    EXPECT_TRUE(f->booCargar_Maestro(registro, mao, "MAO"));
    ASSERT_EQ(mao.Count(), 3);
    EXPECT_EQ(mao.KeyAt(1), QStringLiteral("CAB"));
    EXPECT_EQ(mao.KeyAt(2), QString());
    EXPECT_EQ(mao.ItemCollection(3)->ItemCollection("O")->ItemText("PB"), QStringLiteral("dd"));

    // These two kinds leave a single item at the top level for the same record, where "MAO" leaves
    // three.
    for (const char* tipo : {"MAC", "MAP"}) {
        vb::Collection m;
        EXPECT_TRUE(f->booCargar_Maestro(registro, m, tipo));
        EXPECT_EQ(m.Count(), 1) << tipo;
    }

    // A row without any value is left out: obligatory fields beyond the end of the record.
    Definicion ao = a, bo = b;
    ao.obligatorio = bo.obligatorio = "S";
    auto g = Constructor("G").tabla("T", "2", "2").campo(ao).campo(bo).listo();
    cajas.AllowAny();
    vb::Collection filas;
    // A row takes 3 characters, so "1bb" ends exactly after row 1. Row 2 makes the result false,
    // yet the row already read stays in the collection.
    EXPECT_FALSE(g->booObtenerValorCampoTabla("1bb", filas));
    ASSERT_EQ(filas.Count(), 1);
    EXPECT_EQ(Textos(*filas.ItemCollection(1)), (QStringList{"1", "bb"}));
}

TEST(FormatoConstruir, RegistrosDeLosContenedores)
{
    MessageRecorder cajas;
    Definicion a = Def("A", "NUM", 2);
    Definicion b = Def("B", "TXT", 2);
    Definicion z = Def("Z", "TXT", 3);
    z.contador = "7";
    z.objeto = "O";
    z.propiedad = "Z";
    z.valdef = "zz";
    auto f = Constructor("F").campo("P", "TXT", 1).tabla("T", "4", "2").campo(a).campo(b).campo(z).listo();
    EXPECT_EQ(f->lnglongitud(), 1 + 16 + 3);

    // Only two rows are supplied for a table of four. Each is a collection keyed by field name,
    // and the container holds them in row order.
    auto filas = vb::Collection::New();
    for (const auto& [va, vb_] : {std::pair<QString, QString>{"1", "x"}, {"2", "y"}}) {
        auto fila = vb::Collection::New();
        fila->Add(va, "A");
        fila->Add(vb_, "B");
        filas->Add(vb::ToVariant(fila));
    }
    // "COL": the field after the table reads position 3, the table its rows under its name.
    vb::Collection col;
    col.Add(QStringLiteral("p"));
    col.Add(vb::ToVariant(filas), QStringLiteral("T"));
    col.Add(QStringLiteral("abc"));
    // Each supplied row becomes four characters, such as "01x ". The two rows not supplied are
    // still written as "00  ", zeros for the number and blanks for the text, so Z keeps its place
    // at 18.
    EXPECT_EQ(f->strConstruirRegistro(col, "COL"), QStringLiteral("p01x 02y 00  00  abc"));

    vb::Collection mac;
    mac.Add(vb::ToVariant(filas), QStringLiteral("T"));
    // Z has the counter 7, and "MAC" looks for its value under K_7. P has no entry and is written
    // as a blank.
    mac.Add(QStringLiteral("k7"), QStringLiteral("K_7"));
    EXPECT_EQ(f->strConstruirRegistro(mac, "MAC"), QStringLiteral(" 01x 02y 00  00  k7 "));

    // "VAC" leaves the K_7 entry aside and writes the default value of Z in capitals, "zz" as "ZZ
    // ", while the table rows still come from the container.
    EXPECT_EQ(f->strConstruirRegistro(mac, "VAC"), QStringLiteral(" 01x 02y 00  00  ZZ "));

    // A missing table: its two boxes, and a record shorter than the format.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Fichero Datos"));
    cajas.Expect(QStringLiteral("No se encuentra la Tabla 'T' en el objeto 'T'."), vb::vbOK,
                 QStringLiteral("Valor Fichero"));
    auto o = vb::Collection::New();
    o->Add(QStringLiteral("q"), "Z");
    vb::Collection mao;
    mao.Add(vb::ToVariant(o), "O");
    const QString corto = f->strConstruirRegistro(mao, "MAO");
    // A blank for P and "q  " for Z make 4 characters instead of 20. The table adds nothing, so Z
    // stands at 2 instead of 18 and the text cannot be read back with this format.
    EXPECT_EQ(corto, QStringLiteral(" q  "));
    EXPECT_LT(corto.size(), f->lnglongitud());
}

TEST(FormatoCampoVacio, MarcadorYBorrado)
{
    MessageRecorder cajas;
    auto f = Constructor("F").campo("A", "TXT", 1).campo("B", "TXT", 1).listo();
    // The marker goes in before the named field, so it is second and B moves to third.
    f->AgregarCampoVacio("B");
    EXPECT_EQ(f->colCampos().KeyAt(2), QStringLiteral("CPO_KKK"));
    cajas.Expect(QStringLiteral("No puede insertar dos Campos vacíos a la vez"), vb::vbOK,
                 QStringLiteral("Agregar Vacío"));
    f->AgregarCampoVacio("A");
    cajas.VerifyAllShown();
    // The refused second marker changes nothing: A, the marker and B remain. The marker takes no
    // room in the record, so the length is still 2.
    EXPECT_EQ(f->colCampos().Count(), 3);
    EXPECT_EQ(f->lnglongitud(), 2);
    // An empty name means the marker. Once it is gone, the same call fails with a box and returns
    // false.
    EXPECT_TRUE(f->booBorrarCampo(""));
    EXPECT_EQ(f->colCampos().Count(), 2);
    cajas.Expect(QStringLiteral("No existe ' CPO_KKK' en la Colección de Formato"), vb::vbOK,
                 QStringLiteral("Error del Campo"));
    EXPECT_FALSE(f->booBorrarCampo(""));
    cajas.VerifyAllShown();

    auto g = Constructor("G").campo("A", "TXT", 1).listo();
    // In a format that never held a marker, the box shows a blank name instead of the marker's
    // key.
    cajas.Expect(QStringLiteral("No existe ' ' en la Colección de Formato"), vb::vbOK,
                 QStringLiteral("Error del Campo"));
    EXPECT_FALSE(g->booBorrarCampo(""));
    EXPECT_TRUE(g->booBorrarCampo("a"));
    EXPECT_FALSE(g->booTieneTabla());
}

TEST(FormatoVerificar, TodosLosElementosSeComprueban)
{
    MessageRecorder cajas;
    auto f =
        Constructor("F").campo("A", "NUM", 2).tabla("T", "2", "1").campo("N", "NUM+-", 2).campo("B", "NUM", 1).listo();
    vb::Collection errores;
    InformeGrabador informe;
    // The record splits into "x1", the rows "+1" and "-x", and "y". The failure in A does not stop
    // the walk, and the positions in the texts are those in the whole record: row 2 of N starts at
    // 5.
    EXPECT_FALSE(f->booVerificarRegistro("x1+1-xy", errores, &informe, true));
    EXPECT_EQ(Textos(errores), (QStringList{"Contenido Alfanumerico en un Campo numérico A 1",
                                            "Contenido Erroneo en un Campo numérico con signo N 5",
                                            "Contenido Alfanumerico en un Campo numérico B 7"}));
    ASSERT_EQ(informe.notas.size(), 3);
    EXPECT_EQ(informe.notas[1].fila, 2);
    vb::Collection sinNum;
    // With the number checks off, one of the three texts remains and the result is still false.
    EXPECT_FALSE(f->booVerificarRegistro("x1+1-xy", sinNum, nullptr, false));
    EXPECT_EQ(sinNum.Count(), 1);
}

// A format verifies each field as the field verifies itself: the same answer, texts and notes for
// every kind of check (a value due, prefix and suffix, digits, sign, decimals), numbers checked or not,
// a record that ends inside the field or before it, and a type that is not known (its box each time).
TEST(FormatoVerificar, CadaCampoComoSeVerificaElMismo)
{
    MessageRecorder cajas;
    cajas.AllowAny();
    struct Caso {
        const char* tipo;
        int longitud;
        const char* obligatorio;
        QString registro; // "x", then the field
    };
    // The marks around a number count in the record: NE+ of 3 is checked against seven characters,
    // as in "*@+123#", and the cases below it change the sign or drop the closing mark.
    const QList<Caso> casos = {
        {"TXT", 3, "N", "xab"},        {"TXT", 3, "S", "x"},          {"TXT", 3, "S", "xa"},
        {"NUM", 3, "N", "x123"},       {"NUM", 3, "N", "x1 3"},       {"NUM", 3, "N", "x"},
        {"NUM+-", 3, "N", "x+12"},     {"NUM+-", 3, "N", "x12 "},     {"NUMN", 3, "N", "xN12"},
        {"NUMN", 3, "N", "xA12"},      {"NE+", 3, "N", "x*@+123#"},   {"NE+", 3, "N", "x*@-123#"},
        {"NE+", 3, "N", "x*@+123"},    {"INE+", 2, "N", "x*\\+12#"}, {"DEC3", 5, "N", "x1.234"},
        {"DEC3", 5, "N", "x1,234"},    {"DEC3+-", 6, "N", "x+1.234"}, {"DEC3+-", 6, "N", "x 1.234"},
        {"CENT", 3, "N", "xabc"},      {"OTRO", 2, "N", "xab"},
    };
    // Gives the texts of the boxes shown from index n up to now, so each way of verifying can be
    // compared by its own boxes.
    const auto desde = [&](int n) {
        QStringList textos;
        for (int i = n; i < cajas.Count(); ++i)
            textos << cajas.Boxes()[i].text;
        return textos;
    };
    for (const Caso& k : casos) {
        for (const bool numeros : {true, false}) {
            Definicion d = Def("C", QString::fromLatin1(k.tipo), k.longitud);
            d.obligatorio = QString::fromLatin1(k.obligatorio);
            auto f = Constructor("F").campo("X", "TXT", 1).campo(d).listo();
            const std::shared_ptr<DKLIB_VURU::ClsCampo> x = f->BuscarCampo("X", ""), c = f->BuscarCampo("C", "");
            ASSERT_TRUE(x && c);
            const QString caso = QStringLiteral("%1 %2 '%3' %4").arg(k.tipo, k.obligatorio, k.registro).arg(numeros);

            vb::Collection delFormato, deLosCampos;
            InformeGrabador informeFormato, informeCampos;
            const int antes = cajas.Count();
            const bool formato = f->booVerificarRegistro(k.registro, delFormato, &informeFormato, numeros);
            // Taken before the fields are asked one by one, because desde reads to the end of the
            // list and would otherwise mix in their boxes.
            const QStringList cajasFormato = desde(antes);
            const int entre = cajas.Count();
            // Both fields write into the same collection, in the format's order, so the texts can
            // be compared as lists. Each result has its own variable so that a failure in X does
            // not skip the check of C.
            const bool bienX = x->booVerificarRegistro(k.registro, 0, deLosCampos, &informeCampos, numeros);
            const bool bienC = c->booVerificarRegistro(k.registro, 0, deLosCampos, &informeCampos, numeros);
            EXPECT_EQ(formato, bienX && bienC) << caso.toStdString();
            EXPECT_EQ(Textos(delFormato), Textos(deLosCampos)) << caso.toStdString();
            EXPECT_EQ(informeFormato.notas.size(), informeCampos.notas.size()) << caso.toStdString();
            EXPECT_EQ(cajasFormato, desde(entre)) << caso.toStdString();
        }
    }
}

// A defining value of letters beyond ASCII is compared in capitals as well.
TEST(FormatoIdentificar, UnValorDefinitorioConLetrasNoAscii)
{
    MessageRecorder cajas;
    Definicion d = Def("TIPO", "TXT", 3);
    d.define = "S";
    d.valdef = QStringLiteral("ñu");
    auto f = Constructor("N").campo(d).campo("X", "TXT", 1).listo();
    // Case is levelled but accents are not: "ñu" and "ÑU" are equal, while "NU" and "ÑÚ" are other
    // values. " Ñux" belongs because the field takes " Ñu" and the blank is trimmed.
    const QList<std::pair<QString, bool>> casos = {
        {QStringLiteral("ÑU x"), true}, {QStringLiteral("ñu x"), true},  {QStringLiteral(" Ñux"), true},
        {QStringLiteral("NU x"), false}, {QStringLiteral("ÑÚ x"), false}, {QStringLiteral("Ñ"), false},
    };
    for (const auto& [registro, pertenece] : casos)
        EXPECT_EQ(f->booIdentificarRegistro(registro), pertenece) << registro.toStdString();
    EXPECT_EQ(cajas.Count(), 0);
}
