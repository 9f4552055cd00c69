// The body of the filing file: the two forms of an element, the values, the declarations and their
// data lines, the limits E1 and E3, and whole envelopes against the golden files.
#include "EntornoGxml.h"

using DKPRN_GXML::clsGestor_XML;
using gxml_pruebas::EntornoGxml;
using gxml_pruebas::Lineas;
using gxml_pruebas::Valores;
using testing_support::ReadBytes;
using testing_support::XmlElementRow;

namespace {

// The definitions of the golden envelopes: a presentation, a declaration and its data, the control.
const QList<XmlElementRow>& FormatoEnvio()
{
    // A row gives the group, the order, the name, the key of its value, the default, whether it is
    // treated (PRC) and whether it is printed (IMP). MODELO takes 349 from its default, while
    // VERSION, FCREAC, HCREAC and HASH name no key because the builder fills them in by name. The
    // default V of MARCA forces the empty form of the element. A change to any row changes the
    // envelopes, so the golden files must then be written again.
    static const QList<XmlElementRow> filas = {
        {"R0", 10, "MODELO", "0", "349"},
        {"R0", 11, "EJERCICIO", "25"},
        {"R0", 12, "NIF_PRESENTADOR", "28"},
        {"R0", 13, "VERSION"},
        {"RI", 20, "NIF", "28"},
        {"RI", 21, "NOMBRE", "3"},
        {"RI", 22, "PERIODO", "26"},
        {"RP", 30, "NUM_OPERADORES", "9", "", "N", "S"},
        {"RP", 31, "IMPORTE", "10", "", "S", "S"},
        {"RP", 32, "CONTACTO", "11"},
        {"RP", 33, "MARCA", "0", "V", "N", "S"},
        {"RC", 40, "FCREAC"},
        {"RC", 41, "HCREAC"},
        {"RC", 42, "HASH"},
    };
    return filas;
}

// The keys are the ones the RI and RP rows of FormatoEnvio ask for. Key 11 holds only blanks, so
// CONTACTO comes out as an empty element.
vb::CollectionPtr ValoresDeclarante(const QString& nif, const QString& nombre, int operadores, const QString& importe)
{
    return Valores({{28, nif},
                    {3, nombre},
                    {26, "1T"},
                    {9, QString::number(operadores)},
                    {10, importe},
                    {11, "  "},
                    {25, "2012"}});
}

// One record of the declarant comes first, then one for each operation. The declarant's total is
// the sum of its operations in cents: two operations of 150000 give 300000, which the callers pass
// to ValoresDeclarante as 3000,00. With zero operations the declarant's record stands alone.
QStringList LineasDeclarante(const QString& nif, const QString& nombre, qint64 declaracion, int operadores)
{
    QStringList lineas{
        testing_support::DeclarantRecord(2012, nif, nombre, declaracion, "1T", operadores, 150000 * operadores)};
    // Counting starts at 1 and the number is padded with zeros to eleven digits, so the first
    // operator is FR00000000001.
    for (int i = 1; i <= operadores; ++i)
        lineas << testing_support::OperationRecord(2012, nif, "FR",
                                                   QStringLiteral("FR%1").arg(i, 11, 10, QLatin1Char('0')),
                                                   QStringLiteral("SOCIETE %1").arg(i), QLatin1Char('E'), 150000);
    return lineas;
}

// Adds to the common environment the two steps these tests share: writing an envelope and reading
// it back, and comparing one with a stored file. The message boxes, the scratch folder and the
// loading of definitions come from EntornoGxml.
class Cuerpo : public EntornoGxml {
protected:
    // The golden file of the folder, compared byte for byte with `real`.
    void CompararConReferencia(const QString& nombre, const QByteArray& real)
    {
        const QString ruta = testing_support::Fixture(QStringLiteral("DKPRN/DKPRN_GXML/fixtures/") + nombre);
        // Setting this variable rewrites the golden file before it is read, so the comparison
        // below then passes whatever the envelope holds. Set it only to accept an intended change
        // of format.
        if (qEnvironmentVariableIsSet("DEKOR_GXML_ESCRIBIR_REFERENCIAS"))
            testing_support::WriteBytes(ruta, real);
        EXPECT_EQ(real, ReadBytes(ruta)) << nombre.toStdString();
    }

    // The whole envelope written (uncompressed) for the declarations added.
    QByteArray Envolver(clsGestor_XML& g, int32_t declaraciones, const vb::CollectionPtr& r0, bool& ok)
    {
        // The path of the plain copy must be set before the filing starts. The copy is read back
        // even when the filing fails, so a test can look at the envelope of a refused filing. The
        // versions 1, 2 and 3 end up as 010203.
        g.strTZKNET = dir.file("TZKNET.TXT");
        ok = g.booGenerarFichero(dir.file("N.349"), r0, true, declaraciones, "1", "2", "3");
        return ReadBytes(dir.file("TZKNET.TXT"));
    }
};

} // namespace

// RI elements are written under their own name, RP elements as CMP with the name in ID. Values are
// not escaped: the text <&'> goes into the file unchanged, and " a b " keeps its outer blanks.
TEST_F(Cuerpo, ElementFormsTakeTheirValuesAsTheyStand)
{
    clsGestor_XML g;
    // VACIO and FIJO have values in the collection, yet their defaults win: V gives the empty form
    // and " Fijo " is trimmed and written instead of "otro". The last field decides whether the
    // element is written at all: "n" drops NO_SALE, while a blank leaves LIBRE in.
    ASSERT_TRUE(Cargar(g, {{"RI", 1, "BLANCO", "1"},
                           {"RI", 2, "RARO", "2"},
                           {"RI", 3, "VACIO", "3", "V"},
                           {"RI", 4, "FIJO", "4", " Fijo "},
                           {"RI", 5, "NO_SALE", "5", "", "N", "N", "", "", "n"},
                           {"RI", 6, "ESPACIOS", "6"},
                           {"RP", 10, "BLANCO", "1", "", "N", "S"},
                           {"RP", 11, "TRATADO", "2", "", "S", "N"},
                           {"RP", 12, "LIBRE", "6", "", "N", "N", "", "", " "},
                           {"RC", 20, "HASH"}}));
    g.AddDeclaracion(Valores({{1, "   "}, {2, "<&'>"}, {3, "presente"}, {4, "otro"}, {5, "x"}, {6, " a b "}}), nullptr,
                     Lineas({}), false, QString(), 1);
    cajas.AllowAny(); // no "R0"
    bool ok = false;
    const QString texto = QString::fromLatin1(Envolver(g, 1, nullptr, ok));
    EXPECT_TRUE(texto.contains(QStringLiteral("<DECLAR NAME='1'>\r\n<RI>\r\n"
                                              "<BLANCO />\r\n"
                                              "<RARO><&'></RARO>\r\n"
                                              "<VACIO />\r\n"
                                              "<FIJO>Fijo</FIJO>\r\n"
                                              "<ESPACIOS> a b </ESPACIOS>\r\n"
                                              "</RI>\r\n<RP>\r\n"
                                              "<CMP ID='BLANCO' IMP='S' PRC='N' />\r\n"
                                              "<CMP ID='TRATADO' IMP='N' PRC='S'><&'></CMP>\r\n"
                                              "<CMP ID='LIBRE' IMP='N' PRC='N'> a b </CMP>\r\n"
                                              "</RP>\r\n</DECLAR>\r\n")))
        << qPrintable(texto);
}

TEST_F(Cuerpo, AValueNotFoundIsShownUnlessDeveloping)
{
    // FALTA asks for key 7, which the collection lacks. The element is written empty in both modes
    // and the filing succeeds; booDesarrollo changes only whether the box appears.
    for (bool desarrollo : {false, true}) {
        clsGestor_XML g;
        g.booDesarrollo = desarrollo;
        ASSERT_TRUE(
            Cargar(g, {{"RI", 1, "NIF", "28"}, {"RP", 2, "FALTA", "7"}, {"R0", 3, "VERSION"}, {"RC", 4, "HASH"}}));
        if (!desarrollo)
            cajas.Expect(QStringLiteral("Elemento no tratado:FALTA"), vb::vbOK, QStringLiteral("Generar Sección"));
        g.AddDeclaracion(Valores({{28, "A"}}), nullptr, Lineas({}), false, QString(), 1);
        cajas.VerifyAllShown();
        EXPECT_EQ(cajas.Count(), desarrollo ? 0 : 1);
        // With no box shown, value(0) returns a default-constructed box instead of failing, hence
        // the expected style 0.
        EXPECT_EQ(cajas.Boxes().value(0).style, desarrollo ? 0 : int(vb::vbExclamation));
        cajas.Clear();
        bool ok = false;
        const QString texto = QString::fromLatin1(Envolver(g, 1, nullptr, ok));
        EXPECT_TRUE(ok);
        EXPECT_TRUE(texto.contains(QStringLiteral("<RP>\r\n<CMP ID='FALTA' IMP='N' PRC='N' />\r\n</RP>")));
        // "VERSION" takes the version: 1, 2 and 3.
        EXPECT_TRUE(texto.contains(QStringLiteral("<R0>\r\n<VERSION>010203</VERSION>\r\n</R0>")));
    }
}

TEST_F(Cuerpo, RowsOfATableAreNumberedAfterTheName)
{
    // The format pads the row number and comienzo is the number of the first row. Format "000"
    // starting at 9 gives NAME009, NAME010 and NAME011; an empty format writes the number without
    // padding.
    struct Caso {
        const char* fto;
        int comienzo;
        const char* nombres[3];
    };
    const Caso casos[] = {
        {"00", 1, {"NAME01", "NAME02", "NAME03"}},
        {"", 1, {"NAME1", "NAME2", "NAME3"}},
        {"", 0, {"NAME0", "NAME1", "NAME2"}},
        {"000", 9, {"NAME009", "NAME010", "NAME011"}},
    };
    for (const Caso& c : casos) {
        clsGestor_XML g;
        ASSERT_TRUE(Cargar(g, {{"RP", 1, "NAME", "1", "", "N", "N", "T", c.fto}, {"RC", 2, "HASH"}}));
        // A table is a collection of rows, and each row is itself a collection of values by key.
        // The tables are then gathered under their names, which must match the table field of the
        // definition, here T.
        auto filas = vb::Collection::New();
        for (const char* v : {"a", "b", "c"})
            filas->Add(vb::ToVariant(Valores({{1, v}})));
        auto tablas = vb::Collection::New();
        tablas->Add(vb::ToVariant(filas), QStringLiteral("T"));
        cajas.AllowAny(); // no "RI" nor "R0"
        g.AddDeclaracion(Valores({}), tablas, Lineas({}), false, QString(), c.comienzo);
        bool ok = false;
        const QString texto = QString::fromLatin1(Envolver(g, 1, nullptr, ok));
        EXPECT_TRUE(texto.contains(QStringLiteral("<RP>\r\n<CMP ID='%1' IMP='N' PRC='N'>a</CMP>\r\n"
                                                  "<CMP ID='%2' IMP='N' PRC='N'>b</CMP>\r\n"
                                                  "<CMP ID='%3' IMP='N' PRC='N'>c</CMP>\r\n</RP>")
                                       .arg(c.nombres[0], c.nombres[1], c.nombres[2])))
            << c.fto << " " << c.comienzo << "\n"
            << qPrintable(texto);
    }
}

TEST_F(Cuerpo, AMissingTableIsShownAndItsRowsAreLeftOut)
{
    // The collection of tables is given but has no T. NAME then leaves no element, not even an
    // empty one, while C, which belongs to the record itself, is still written. The other boxes
    // allowed are for the groups RI and R0, which are not defined.
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, {{"RP", 1, "NAME", "1", "", "N", "N", "T"}, {"RP", 2, "C", "2"}, {"RC", 3, "HASH"}}));
    cajas.Expect(QStringLiteral("No se pudo recuperar la lista de datos de la tabla 'T'.")).AllowAny();
    g.AddDeclaracion(Valores({{2, "c"}}), vb::Collection::New(), Lineas({}), false, QString(), 1);
    bool ok = false;
    const QString texto = QString::fromLatin1(Envolver(g, 1, nullptr, ok));
    EXPECT_TRUE(texto.contains(QStringLiteral("<RP>\r\n<CMP ID='C' IMP='N' PRC='N'>c</CMP>\r\n</RP>")));
}

TEST_F(Cuerpo, TheValueCollectionsAreKeptByKind)
{
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, {{"RC", 1, "HASH"}}));
    cajas.Expect(QStringLiteral("No se ha agregado ningún MAC_RP al objeto"));
    EXPECT_FALSE(g.colObtenerMAC_RP(true, 0));
    EXPECT_EQ(cajas.Last().style, int(vb::vbOKOnly));
    // Only RC is defined, so adding declarations may show boxes for the groups that are missing;
    // they do not matter here.
    cajas.AllowAny();
    const auto presentador = Valores({{1, "P"}});
    const auto d1 = Valores({{1, "D1"}});
    const auto d2 = Valores({{1, "D2"}});
    g.AddDeclaracion(d1, nullptr, Lineas({}), false, QString(), 1);
    g.AddDeclaracion(presentador, nullptr, Lineas({}), true, QString(), 1);
    g.AddDeclaracion(d2, nullptr, Lineas({}), false, QString(), 1);
    cajas.Clear();
    // For the presenter the number is ignored, so 7 finds it just as well. The others are numbered
    // from 1 in the order they were added, leaving the presenter out: d2 came in the third call
    // but is number 2.
    EXPECT_EQ(g.colObtenerMAC_RP(true, 7), presentador);
    EXPECT_EQ(g.colObtenerMAC_RP(false, 1), d1);
    EXPECT_EQ(g.colObtenerMAC_RP(false, 2), d2);
    EXPECT_EQ(cajas.Count(), 0);
    // Valid numbers run from 1 to the count, so 0 and 3 both return nothing. The count in the
    // message is 2 because the presenter is not included.
    EXPECT_FALSE(g.colObtenerMAC_RP(false, 0));
    EXPECT_EQ(cajas.Last().text,
              QStringLiteral("No se encuentra el MAC_RC número 0. (Número de MAC_RP cargados= 2 )."));
    EXPECT_EQ(cajas.Last().style, int(vb::vbExclamation));
    EXPECT_FALSE(g.colObtenerMAC_RP(false, 3));
}

// The second declaration has no data lines but still gets its empty REG, so that each REG keeps
// the number of its DECLAR. ORDEN starts again at 1 inside each REG. Without print information the
// IMPRESOS block is written empty and the filing succeeds.
TEST_F(Cuerpo, DeclarationsAndTheirLinesFollowTheCalls)
{
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, FormatoEnvio()));
    g.AddDeclaracion(ValoresDeclarante("A", "UNO", 1, "1"), nullptr, Lineas({"L1", "L2"}), false, QString(), 1);
    g.AddDeclaracion(ValoresDeclarante("B", "DOS", 1, "2"), nullptr, Lineas({}), false, QString(), 1);
    g.AddDeclaracion(ValoresDeclarante("C", "TRES", 1, "3"), nullptr, Lineas({"L3"}), false, QString(), 1);
    bool ok = false;
    const QString texto = QString::fromLatin1(Envolver(g, 3, Valores({{25, "2012"}, {28, "P"}}), ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(texto.contains(QStringLiteral("</R0>\r\n<RD NUMERO='3'>\r\n<DECLAR NAME='1'>\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("</DECLAR>\r\n<DECLAR NAME='3'>\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("</DECLAR>\r\n</RD>\r\n<DATOS>\r\n"
                                              "<REG NAME='1'>\r\n<SUBREG ORDEN='1'>L1</SUBREG>\r\n"
                                              "<SUBREG ORDEN='2'>L2</SUBREG>\r\n</REG>\r\n"
                                              "<REG NAME='2'>\r\n</REG>\r\n"
                                              "<REG NAME='3'>\r\n<SUBREG ORDEN='1'>L3</SUBREG>\r\n</REG>\r\n"
                                              "</DATOS>\r\n<IMPRESOS>\r\n</IMPRESOS>\r\n</ENVIO>\r\n")))
        << qPrintable(texto);
}

TEST_F(Cuerpo, VersionsKeepTheirLastTwoDigits)
{
    struct Caso {
        const char* major;
        const char* minor;
        const char* revision;
        const char* version;
    };
    // Each part is read up to its first character that is not a digit, cut to its last two digits
    // and padded to two. So 123 gives 23, "7abc" gives 07, an empty text gives 00 and a leading
    // blank is skipped.
    const Caso casos[] = {
        {"2", "0", "15", "020015"},
        {"123", "0", "0", "230000"},
        {"1", "12", "0", "011200"},
        {"7abc", "", " 3", "070003"},
    };
    for (const Caso& c : casos) {
        clsGestor_XML g;
        ASSERT_TRUE(Cargar(g, {{"R0", 1, "VERSION"}, {"RC", 2, "HASH"}}));
        cajas.AllowAny();
        g.AddDeclaracion(Valores({}), nullptr, Lineas({}), false, QString(), 1);
        g.strTZKNET = dir.file("TZKNET.TXT");
        EXPECT_TRUE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, c.major, c.minor, c.revision));
        EXPECT_TRUE(ReadBytes(dir.file("TZKNET.TXT")).contains(QByteArray("<VERSION>") + c.version + "</VERSION>"))
            << c.version;
    }
}

TEST_F(Cuerpo, MoreDeclarationsThanTheMostAreRefusedBeforeAnythingIsWritten)
{
    // The limit is inclusive: 101 declarations pass and 102 give E1. The size limit is set high
    // enough not to stop the 101.
    for (int llamadas : {101, 102}) {
        clsGestor_XML g;
        g.lngMaxDeclaraciones = 101;
        g.lngMaxTamaño = 2000000;
        g.strTZKNET = dir.file("TZKNET.TXT");
        // The first round leaves this file behind, so it must go before the second round can show
        // that a refused filing writes none.
        QFile::remove(g.strTZKNET);
        ASSERT_TRUE(Cargar(g, FormatoEnvio()));
        // The first call adds the presenter, which counts towards the limit like any other: 102
        // calls are one presenter and 101 declarants.
        for (int i = 0; i < llamadas; ++i)
            g.AddDeclaracion(ValoresDeclarante("A", "X", 1, "1"), nullptr, Lineas({"L"}), i == 0, QString(), 1);
        const bool ok = g.booGenerarFichero(dir.file("N.349"), Valores({{25, "2012"}, {28, "P"}}), true, llamadas, "1",
                                            "0", "0", true);
        EXPECT_EQ(ok, llamadas == 101);
        EXPECT_EQ(g.strCodigoError, llamadas == 101 ? QString() : QStringLiteral("E1"));
        // Unlike the plain copy, N.349 from the first round is not removed by the test. Its
        // absence after the second shows that a refusal also deletes an earlier final file.
        EXPECT_EQ(QFile::exists(dir.file("N.349")), llamadas == 101);
        EXPECT_EQ(QFile::exists(g.strTZKNET), llamadas == 101);
        // After E1 nothing is left in the temporary folder, the work file neither.
        if (llamadas == 102) {
            // The builder still exists at this point, so the refusal itself has deleted the work
            // file, without waiting for the builder to go.
            EXPECT_EQ(Temporales(), QStringList());
        }
    }
}

TEST_F(Cuerpo, APrintInfoCountOtherThanTheDeclarationsGivesE3AndNoFile)
{
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, FormatoEnvio()));
    // The print information has a single page group, while three declarations are announced below.
    const QString impresos = Impresos("imp.txt", {"DOC:A", "PAG:GRUPO='1'"});
    g.AddDeclaracion(ValoresDeclarante("A", "X", 1, "1"), nullptr, Lineas({"L"}), true, impresos, 1);
    g.AddDeclaracion(ValoresDeclarante("B", "Y", 1, "1"), nullptr, Lineas({"M"}), false, QString(), 1);
    // An earlier filing is put at the final path so that the test can tell a deleted file from one
    // that was never written.
    testing_support::WriteBytes(dir.file("N.349"), "de una presentación anterior");
    bool ok = true;
    const QByteArray envio = Envolver(g, 3, Valores({{25, "2012"}, {28, "P"}}), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(g.strCodigoError, QStringLiteral("E3"));
    // The failed filing leaves no file at the user's path; its envelope, without the print
    // information, stays in TZKNET.TXT.
    EXPECT_FALSE(QFile::exists(dir.file("N.349")));
    // The body ends with the line break after DATOS and the closing part starts with another,
    // which leaves an empty line where the print block would have been.
    EXPECT_TRUE(envio.endsWith("</DATOS>\r\n\r\n</ENVIO>\r\n"));
    EXPECT_FALSE(envio.contains("IMPRESOS"));
}

TEST_F(Cuerpo, AnEnvelopeOfOneDeclarantMatchesItsGoldenFile)
{
    // The comparison is byte for byte and the envelope carries FCREAC, HCREAC and HASH, so it
    // holds only while the date, the time and the seal key of the tests stay fixed.
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, FormatoEnvio()));
    // Two pages share group 1 and one declaration is filed, so pages of the same group do not
    // upset the count that gives E3.
    const QString impresos =
        Impresos("imp1.txt", {"DOC:MODELO='349' PAGINAS='2'", "PAG:GRUPO='1' NUM='1'",
                              "CAM:X='100' Y='200' VALOR='MUÑOZ'", "PAG:GRUPO='1' NUM='2'", "IMG:FICHERO='logo.bmp'"});
    g.AddDeclaracion(ValoresDeclarante("12345678Z", QString::fromUtf8("MUÑOZ GARCIA ANA"), 2, "3000,00"), nullptr,
                     Lineas(LineasDeclarante("12345678Z", QString::fromUtf8("MUÑOZ GARCIA ANA"), 3490000000001, 2)),
                     false, impresos, 1);
    bool ok = false;
    const QByteArray envio = Envolver(g, 1, Valores({{25, "2012"}, {28, "12345678Z"}}), ok);
    EXPECT_TRUE(ok);
    // Nothing is compressed here, so the final file and the plain copy must be equal. The print
    // file is deleted once its content is in the envelope.
    EXPECT_EQ(ReadBytes(dir.file("N.349")), envio);
    EXPECT_FALSE(QFile::exists(impresos));
    CompararConReferencia(QStringLiteral("envio_un_declarante.txt"), envio);
}

TEST_F(Cuerpo, AnEnvelopeOfAPresenterAndTwoDeclarantsMatchesItsGoldenFile)
{
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, FormatoEnvio()));
    const QString impresos =
        Impresos("imp2.txt", {"DOC:MODELO='349'", "PAG:GRUPO='P' NUM='1'", "CAM:VALOR='B00000000'",
                              "PAG:GRUPO='D1' NUM='1'", "CAM:VALOR='12345678Z'", "PAG:GRUPO='D2' NUM='1'"});
    // The presenter's call brings the print information for the whole envelope, with the groups P,
    // D1 and D2; the calls for the declarants pass no path. The presenter has no data lines.
    g.AddDeclaracion(ValoresDeclarante("B00000000", "ASESORES SL", 0, ""), nullptr, Lineas({}), true, impresos, 1);
    g.AddDeclaracion(ValoresDeclarante("12345678Z", "PEREZ LUIS", 1, "1500,00"), nullptr,
                     Lineas(LineasDeclarante("12345678Z", "PEREZ LUIS", 3490000000002, 1)), false, QString(), 1);
    g.AddDeclaracion(ValoresDeclarante("87654321X", "ROJO EVA", 2, "3000,00"), nullptr,
                     Lineas(LineasDeclarante("87654321X", "ROJO EVA", 3490000000003, 2)), false, QString(), 1);
    bool ok = false;
    // The count includes the presenter: one presenter and two declarants make 3, which agrees with
    // the three print groups.
    const QByteArray envio = Envolver(g, 3, Valores({{25, "2012"}, {28, "B00000000"}}), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBytes(dir.file("N.349")), envio);
    CompararConReferencia(QStringLiteral("envio_presentador_dos_declarantes.txt"), envio);
}
