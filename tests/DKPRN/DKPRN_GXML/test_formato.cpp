// The element definitions: loading the table by group, reading each column, and the sections a group
// is split into when it is written.
#include "EntornoGxml.h"

#include "DKPRN_GXML/clsCampo_XML.h"

using DKPRN_GXML::clsCampo_XML;
using DKPRN_GXML::clsGestor_XML;
using gxml_pruebas::EntornoGxml;
using gxml_pruebas::Lineas;
using gxml_pruebas::Valores;

namespace {

// Looks into the loaded definitions: a collection of groups by their code, each holding its
// clsCampo_XML objects in the order of the rows.
class Formato : public EntornoGxml {
protected:
    // The names of the definitions of a group, in order.
    static QStringList Nombres(const clsGestor_XML& g, const QString& grupo)
    {
        QStringList nombres;
        const vb::CollectionPtr c = g.colFormatoCargado()->ItemCollection(grupo);
        for (const QVariant& v : *c)
            nombres << vb::ToObjectAs<clsCampo_XML>(v)->strNombre;
        return nombres;
    }
    // The index is the position within the group, counted from 1, and not the ORDEN of the row: in
    // the first test, ORDEN 3 is item 1 of RI.
    static std::shared_ptr<clsCampo_XML> Campo(const clsGestor_XML& g, const QString& grupo, int i)
    {
        return vb::ToObjectAs<clsCampo_XML>(g.colFormatoCargado()->ItemCollection(grupo)->Item(i));
    }
};

} // namespace

TEST_F(Formato, GroupsAreTheRunsOfConsecutiveRows)
{
    // A new group starts when the code changes after trimming and upper-casing, so " ri "
    // continues the run of RI. The row with an empty code is dropped without failing the load, and
    // the names are stored in upper case.
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, {{"R0", 1, "a"}, {"R0", 2, "b"}, {"RI", 3, "c"}, {" ri ", 4, "d"}, {"", 5, "perdido"}}));
    const vb::CollectionPtr formato = g.colFormatoCargado();
    ASSERT_EQ(formato->Count(), 2);
    EXPECT_EQ(formato->KeyAt(1), QStringLiteral("R0"));
    EXPECT_EQ(formato->KeyAt(2), QStringLiteral("RI"));
    EXPECT_EQ(Nombres(g, QStringLiteral("R0")), (QStringList{"A", "B"}));
    // " ri " is stored and found as "RI", whatever the case asked.
    EXPECT_EQ(Nombres(g, QStringLiteral("ri")), (QStringList{"C", "D"}));
}

TEST_F(Formato, AGroupThatComesBackFailsTheLoad)
{
    // The second run of R0 would be added under a key that already exists, and that error ends the
    // load. The rows of a group must therefore be consecutive in the table's order.
    clsGestor_XML g;
    cajas.Expect(vb::RuntimeError::StandardDescription(vb::errDuplicateKey), vb::vbOK,
                 QStringLiteral("booCargarFormato"));
    EXPECT_FALSE(Cargar(g, {{"R0", 1, "a"}, {"RI", 2, "b"}, {"R0", 3, "c"}}));
}

TEST_F(Formato, AnEmptyTableLoadsNothing)
{
    // No rows is not an error: the load returns true and the collection exists with nothing in it.
    clsGestor_XML g;
    EXPECT_TRUE(Cargar(g, {}));
    EXPECT_EQ(g.colFormatoCargado()->Count(), 0);
}

TEST_F(Formato, AMissingTableIsShownAndFails)
{
    // The database has no tables at all. Other boxes may come first; the last one must be the
    // builder's own message.
    clsGestor_XML g;
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(testing_support::CreateScratchDatabase(dir, "VACIA.MDB", {}), false, true);
    cajas.AllowAny();
    EXPECT_FALSE(g.booCargarFormato(db, QStringLiteral("MI_FORMATO_XML")));
    EXPECT_EQ(cajas.Last().text, QStringLiteral("Error al cargar el formato XML."));
    EXPECT_EQ(cajas.Last().title, QStringLiteral("DKPRN_GXML"));
}

TEST_F(Formato, EachColumnIsReadAsItsMemberTakesIt)
{
    clsGestor_XML g;
    const QString tabla = QStringLiteral("T");
    QStringList sql = testing_support::XmlFormatSchema();
    // The first row pads its texts with blanks and uses lower case: names, object, property and
    // table are trimmed and upper-cased, but the default " Fijo " and the name format " 00 " are
    // only trimmed. The second row holds flags and a number that do not read as such, and the
    // third leaves every other column null.
    sql << "INSERT INTO [MI_FORMATO_XML] VALUES ('RP', 1, ' nif ', ' 28', ' Fijo ', ' declarante ', ' nif ', 's ', "
           "' S', ' fecha ', '9', ' t ', ' 00 ', 's', ' ')"
        << "INSERT INTO [MI_FORMATO_XML] VALUES ('RP', 2, 'X', 'abc', '', '', '', 'SI', 'n', '', '', '', '', 'SI', "
           "'n')"
        << "INSERT INTO [MI_FORMATO_XML] ([TIPO_REG], [ORDEN]) VALUES ('RP', 3)";
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(testing_support::CreateScratchDatabase(dir, "C.MDB", sql), false, true);
    ASSERT_TRUE(g.booCargarFormato(db, QStringLiteral("MI_FORMATO_XML")));

    const auto a = Campo(g, QStringLiteral("RP"), 1);
    EXPECT_EQ(a->strNombre, QStringLiteral("NIF"));
    EXPECT_EQ(a->lngContador, 28);
    EXPECT_EQ(a->strVDefecto, QStringLiteral("Fijo"));
    EXPECT_EQ(a->strObjeto, QStringLiteral("DECLARANTE"));
    EXPECT_EQ(a->strPropiedad, QStringLiteral("NIF"));
    EXPECT_TRUE(a->booTratable);
    EXPECT_TRUE(a->booImprimible);
    EXPECT_EQ(a->strFTO_XML, QStringLiteral("FECHA"));
    EXPECT_EQ(a->lngLongitud, 9);
    EXPECT_EQ(a->strTabla, tabla);
    EXPECT_TRUE(a->booCampoTabla());
    EXPECT_EQ(a->strFormatoNombre, QStringLiteral("00"));
    EXPECT_TRUE(a->booBiling);
    EXPECT_TRUE(a->booGenerable); // " "

    // A flag is true for S alone, after trimming and in either case, so "SI" counts as false. The
    // flag for writing the element works the other way round: "n" turns it off, while a blank or a
    // null leaves it on. A key that is not a number reads as 0.
    const auto b = Campo(g, QStringLiteral("RP"), 2);
    EXPECT_EQ(b->lngContador, 0); // "abc"
    EXPECT_FALSE(b->booTratable); // "SI"
    EXPECT_FALSE(b->booImprimible);
    EXPECT_FALSE(b->booBiling);    // "SI"
    EXPECT_FALSE(b->booGenerable); // "n"
    EXPECT_FALSE(b->booCampoTabla());

    // Null columns read as empty texts: generable, nothing else.
    const auto c = Campo(g, QStringLiteral("RP"), 3);
    EXPECT_TRUE(c->strNombre.isEmpty());
    EXPECT_TRUE(c->booGenerable);
    EXPECT_FALSE(c->booTratable);
    EXPECT_FALSE(c->booBiling);
}

TEST_F(Formato, AMissingColumnIsShownForEachRowAndTheRestIsRead)
{
    clsGestor_XML g;
    QStringList sql = testing_support::XmlFormatSchema();
    // The text must match the column in the first statement of the schema exactly; otherwise
    // nothing is removed and the expected boxes never come.
    sql[0].replace(QStringLiteral("[FTO] TEXT(20),"), QString());
    sql << "INSERT INTO [MI_FORMATO_XML] ([TIPO_REG], [ORDEN], [NOMBRE]) VALUES ('R0', 1, 'a'), ('R0', 2, 'b')";
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(testing_support::CreateScratchDatabase(dir, "SIN_FTO.MDB", sql), false, true);
    const QString error = vb::RuntimeError::StandardDescription(vb::errInvalidCall);
    // The error is caught for each row, so two rows give two boxes, and both definitions are kept
    // with the columns that could be read.
    cajas.Expect(error, vb::vbOK, QStringLiteral("Agregar Elemento Formato"))
        .Expect(error, vb::vbOK, QStringLiteral("Agregar Elemento Formato"));
    EXPECT_TRUE(g.booCargarFormato(db, QStringLiteral("MI_FORMATO_XML")));
    EXPECT_EQ(Nombres(g, QStringLiteral("R0")), (QStringList{"A", "B"}));
}

TEST_F(Formato, AMissingGroupKeyColumnFailsTheLoad)
{
    // Unlike a missing element column, a missing TIPO_REG stops the whole load, since the rows
    // cannot be split into groups without it.
    clsGestor_XML g;
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(
        testing_support::CreateScratchDatabase(
            dir, "SIN_TIPO.MDB",
            {"CREATE TABLE [F] ([ORDEN] LONG PRIMARY KEY, [NOMBRE] TEXT(10))", "INSERT INTO [F] VALUES (1, 'a')"}),
        false, true);
    cajas.Expect(vb::RuntimeError::StandardDescription(vb::errInvalidCall), vb::vbOK,
                 QStringLiteral("booCargarFormato"));
    cajas.AllowAny();
    EXPECT_FALSE(g.booCargarFormato(db, QStringLiteral("F")));
}

// Table A, the record itself, table B, table A again: three sections, A, the common one, B, each row
// of a table section numbered after the element's name.
TEST_F(Formato, SectionsComeInTheOrderTheirKeysFirstOccur)
{
    clsGestor_XML g;
    // TA and UA are not adjacent but share table A, so they form one section at the place of TA.
    // That section is written row by row: TA1 and UA1 from the first row, then TA2 and UA2 from
    // the second.
    ASSERT_TRUE(Cargar(g, {{"RI", 1, "I", "1"},
                           {"RP", 2, "TA", "1", "", "N", "N", "A"},
                           {"RP", 3, "C", "2"},
                           {"RP", 4, "TB", "1", "", "N", "N", "B"},
                           {"RP", 5, "UA", "2", "", "N", "N", "A"},
                           {"RC", 6, "HASH"}}));
    auto tablas = vb::Collection::New();
    auto a = vb::Collection::New();
    a->Add(vb::ToVariant(Valores({{1, "a1"}, {2, "b1"}})));
    a->Add(vb::ToVariant(Valores({{1, "a2"}, {2, "b2"}})));
    auto b = vb::Collection::New();
    b->Add(vb::ToVariant(Valores({{1, "x"}})));
    tablas->Add(vb::ToVariant(a), QStringLiteral("A"));
    // The table is stored as "b" and asked for as "B"; keys of the collection are found whatever
    // their case.
    tablas->Add(vb::ToVariant(b), QStringLiteral("b"));
    // Key 2 has two sources: C takes "c" from the declaration's own values, while UA takes "b1"
    // and "b2" from the rows of its table.
    g.AddDeclaracion(Valores({{1, "i"}, {2, "c"}}), tablas, Lineas({}), false, QString(), 1);
    g.strTZKNET = dir.file("TZKNET.TXT");
    // No group "R0": its look-up fails, the section is written empty.
    cajas.Expect(vb::RuntimeError::StandardDescription(vb::errInvalidCall), vb::vbOK,
                 QStringLiteral("Generar sección"));
    // The missing R0 group shows its box but does not fail the filing.
    EXPECT_TRUE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
    const QString texto = QString::fromLatin1(testing_support::ReadBytes(dir.file("TZKNET.TXT")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<R0>\r\n</R0>\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<RP>\r\n"
                                              "<CMP ID='TA1' IMP='N' PRC='N'>a1</CMP>\r\n"
                                              "<CMP ID='UA1' IMP='N' PRC='N'>b1</CMP>\r\n"
                                              "<CMP ID='TA2' IMP='N' PRC='N'>a2</CMP>\r\n"
                                              "<CMP ID='UA2' IMP='N' PRC='N'>b2</CMP>\r\n"
                                              "<CMP ID='C' IMP='N' PRC='N'>c</CMP>\r\n"
                                              "<CMP ID='TB1' IMP='N' PRC='N'>x</CMP>\r\n"
                                              "</RP>\r\n")))
        << qPrintable(texto);
}
