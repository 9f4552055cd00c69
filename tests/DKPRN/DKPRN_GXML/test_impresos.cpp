// The print information: splitting records, reading a page's properties, and the REG groups of the
// "IMPRESOS" section.
#include "EntornoGxml.h"

#include "DKPRN_GXML/B_FUN_IMAGEN.h"

using DKPRN_GXML::clsGestor_XML;
using gxml_pruebas::EntornoGxml;
using gxml_pruebas::Lineas;
using gxml_pruebas::Valores;
namespace img = DKPRN_GXML::B_FUN_IMAGEN;

// The type comes back trimmed and in upper case, while the rest is kept exactly as written, so "
// doc : x" gives "DOC" and " x" with its blank. Only the first colon splits: the second one in
// "PAG:GRUPO='1':b" stays in the rest. An empty rest is accepted, but an empty type or a missing
// colon is a failure.
TEST(B_FUN_IMAGEN, ARecordSplitsAtItsFirstColon)
{
    struct Caso {
        const char* registro;
        bool ok;
        const char* tipo;
        const char* resto;
    };
    const Caso casos[] = {
        {" doc : x", true, "DOC", " x"},
        {"PAG:GRUPO='1':b", true, "PAG", "GRUPO='1':b"},
        {"cam:", true, "CAM", ""},
        {":x", false, "", ""},
        {"x", false, "", ""},
        {"", false, "", ""},
    };
    for (const Caso& c : casos) {
        // Both outputs start with a text that no case expects, so the failing cases prove that the
        // function empties them instead of leaving the caller's old values.
        QString tipo = QStringLiteral("antes");
        QString resto = QStringLiteral("antes");
        EXPECT_EQ(img::booDescomponerRegistroImpresion(QString::fromUtf8(c.registro), tipo, resto), c.ok) << c.registro;
        EXPECT_EQ(tipo, QString::fromUtf8(c.tipo)) << c.registro;
        EXPECT_EQ(resto, QString::fromUtf8(c.resto)) << c.registro;
    }
}

TEST(B_FUN_IMAGEN, PagePropertiesAreNamesAndQuotedValues)
{
    testing_support::MessageRecorder cajas;
    const vb::CollectionPtr p =
        img::colObtenerValoresRegistro(QStringLiteral(" grupo ='a b' NUM=\"7\"  X='' ;Y='1' sin_valor Z='2"));
    ASSERT_TRUE(p);
    // The four entries are GRUPO, NUM, X and ;Y. Blanks around a name are dropped, either kind of
    // quote delimits a value, and a word without a value adds no entry.
    EXPECT_EQ(p->Count(), 4);
    EXPECT_EQ(p->KeyAt(1), QStringLiteral("GRUPO"));
    // An entry is itself a collection, and both of these texts hold the name in upper case, not
    // the value.
    EXPECT_EQ(p->ItemCollection(QStringLiteral("GRUPO"))->ItemText(QStringLiteral("PROPIEDAD")),
              QStringLiteral("GRUPO"));
    EXPECT_EQ(p->ItemCollection(QStringLiteral("GRUPO"))->ItemText(QStringLiteral("DESCRIPCION_PROPIEDAD")),
              QStringLiteral("GRUPO"));
    // The lookup trims the name and ignores its case, whereas blanks inside the value survive.
    EXPECT_EQ(img::strPropiedadObjeto(*p, QStringLiteral(" Grupo ")), QStringLiteral("a b"));
    EXPECT_EQ(img::strPropiedadObjeto(*p, QStringLiteral("num")), QStringLiteral("7"));
    // An empty value is stored like any other. It reads the same as an absent property, so only
    // the box expected further down tells the two apart.
    EXPECT_EQ(img::strPropiedadObjeto(*p, QStringLiteral("X")), QString());
    // Any separator other than blanks stays part of the next name.
    EXPECT_EQ(p->KeyAt(4), QStringLiteral(";Y"));
    // A value without its closing quote is not stored.
    cajas.Expect(QStringLiteral("No se encontró la propiedad 'Z'."));
    EXPECT_EQ(img::strPropiedadObjeto(*p, QStringLiteral("Z")), QString());
    EXPECT_EQ(cajas.Last().style, int(vb::vbExclamation));
    EXPECT_EQ(cajas.Last().title, QStringLiteral("DKPRN_GXML"));
}

// Names are put in upper case before they are stored, so "grupo" collides with "GRUPO". The
// duplicate key error ends in a box, not in a failed call: the collection is still returned, with
// '1' in place.
TEST(B_FUN_IMAGEN, ANameGivenTwiceKeepsTheFirstValue)
{
    testing_support::MessageRecorder cajas;
    cajas.Expect(vb::RuntimeError::StandardDescription(vb::errDuplicateKey), vb::vbOK,
                 QStringLiteral("AgregarPropiedad"));
    const vb::CollectionPtr p = img::colObtenerValoresRegistro(QStringLiteral("GRUPO='1' grupo='2'"));
    ASSERT_TRUE(p);
    EXPECT_EQ(img::strPropiedadObjeto(*p, QStringLiteral("GRUPO")), QStringLiteral("1"));
}

namespace {

class Impresos : public EntornoGxml {
protected:
    // The IMPRESOS section written for the print-info file at the given position among `total`
    // declarations (the others carry no file).
    QString Seccion(const QStringList& registros, int posicion, int total, bool unoPorPagina, bool& ok,
                    QString* codigo = nullptr)
    {
        clsGestor_XML g;
        // This text matches no expected section, so a failed load shows up in the caller's
        // comparison.
        if (!Cargar(g, {{"RC", 1, "HASH"}}))
            return QStringLiteral("sin formato");
        // The qualification is needed: inside this class the plain name Impresos means the class
        // itself and hides the base's method.
        const QString fichero = EntornoGxml::Impresos(QStringLiteral("imp.txt"), registros);
        cajas.AllowAny(); // no R0, RI, RP
        // With position 3 of 3, declarations 1 and 2 get an empty file name and the third gets the
        // file.
        for (int i = 1; i <= total; ++i)
            g.AddDeclaracion(Valores({}), nullptr, Lineas({}), false, i == posicion ? fichero : QString(), 1);
        g.strTZKNET = dir.file("TZKNET.TXT");
        ok = g.booGenerarFichero(dir.file("N.349"), nullptr, unoPorPagina, total, "1", "0", "0");
        if (codigo)
            *codigo = g.strCodigoError;
        // The generation removes the print-info file whether it succeeds or fails; the failing
        // tests pass through here too.
        EXPECT_FALSE(QFile::exists(fichero));
        // The section is read from this text file and not from N.349, because it is also written
        // when the filing fails and N.349 does not exist.
        const QString envio = QString::fromLatin1(testing_support::ReadBytes(dir.file("TZKNET.TXT")));
        // The 10 is the length of the closing DATOS tag with its line break (8 + 2), so the slice
        // starts right at the IMPRESOS tag.
        const qsizetype desde = envio.indexOf(QStringLiteral("</DATOS>\r\n")) + 10;
        return envio.mid(desde, envio.size() - desde - QStringLiteral("\r\n</ENVIO>\r\n").size());
    }
};

// The second page differs from the first in the case of the property name and in the blanks around
// its group, yet both must count as group 1.
const QStringList kTresPaginas = {"DOC:D", "PAG:GRUPO='1' N='1'", "PAG:grupo=' 1 ' N='2'", "PAG:GRUPO='2' N='3'"};

} // namespace

// Group names count up from the file's position: with the file at 3, group '1' becomes REG 3 and
// group '2' becomes REG 4. Each REG repeats the document record first and restarts ORDEN at 1, and
// the records keep their original spelling and blanks.
TEST_F(Impresos, PagesAreGroupedByTheirGroupFromTheFilesPosition)
{
    bool ok = false;
    EXPECT_EQ(Seccion(kTresPaginas, 3, 3, false, ok),
              QStringLiteral("<IMPRESOS>\r\n"
                             "<REG NAME='3'>\r\n"
                             "<SUBREG ORDEN='1'>DOC:D</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:GRUPO='1' N='1'</SUBREG>\r\n"
                             "<SUBREG ORDEN='3'>PAG:grupo=' 1 ' N='2'</SUBREG>\r\n"
                             "</REG>\r\n"
                             "<REG NAME='4'>\r\n"
                             "<SUBREG ORDEN='1'>DOC:D</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:GRUPO='2' N='3'</SUBREG>\r\n"
                             "</REG>\r\n"
                             "</IMPRESOS>"));
    EXPECT_TRUE(ok);
}

// With one group per page the GRUPO values no longer join pages, and the position is ignored: the
// same file at position 3 gives REG 1, 2 and 3.
TEST_F(Impresos, OneGroupPerPageNumbersTheGroupsFromOne)
{
    bool ok = false;
    EXPECT_EQ(Seccion(kTresPaginas, 3, 3, true, ok),
              QStringLiteral("<IMPRESOS>\r\n"
                             "<REG NAME='1'>\r\n"
                             "<SUBREG ORDEN='1'>DOC:D</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:GRUPO='1' N='1'</SUBREG>\r\n"
                             "</REG>\r\n"
                             "<REG NAME='2'>\r\n"
                             "<SUBREG ORDEN='1'>DOC:D</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:grupo=' 1 ' N='2'</SUBREG>\r\n"
                             "</REG>\r\n"
                             "<REG NAME='3'>\r\n"
                             "<SUBREG ORDEN='1'>DOC:D</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:GRUPO='2' N='3'</SUBREG>\r\n"
                             "</REG>\r\n"
                             "</IMPRESOS>"));
    EXPECT_TRUE(ok);
}

// ORDEN runs 1, 2 before the REG and starts again inside it. CAM:c, coming after the page, stays
// in that page's REG as 3, and the DOC:d that follows the last page is not written.
TEST_F(Impresos, RecordsBeforeThePagesAndWithoutADocumentRunOn)
{
    bool ok = false;
    // Records before the first page go before any REG; a REG before any document record begins with
    // an empty SUBREG.
    EXPECT_EQ(Seccion({"CAM:a", "IMG:b", "PAG:GRUPO='x'", "CAM:c", "DOC:d"}, 1, 1, false, ok),
              QStringLiteral("<IMPRESOS>\r\n"
                             "<SUBREG ORDEN='1'>CAM:a</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>IMG:b</SUBREG>\r\n"
                             "<REG NAME='1'>\r\n"
                             "<SUBREG ORDEN='1'></SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:GRUPO='x'</SUBREG>\r\n"
                             "<SUBREG ORDEN='3'>CAM:c</SUBREG>\r\n"
                             "</REG>\r\n"
                             "</IMPRESOS>"));
    EXPECT_TRUE(ok);
}

TEST_F(Impresos, AFileOfOtherRecordsOnlyGivesE3AndStillWritesThem)
{
    // It starts as true so that the check for false can only pass if the generation really
    // reported the failure.
    bool ok = true;
    QString codigo;
    EXPECT_EQ(Seccion({"CAM:a", "IMG:b"}, 1, 1, true, ok, &codigo),
              QStringLiteral("<IMPRESOS>\r\n"
                             "<SUBREG ORDEN='1'>CAM:a</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>IMG:b</SUBREG>\r\n"
                             "</REG>\r\n"
                             "</IMPRESOS>"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(codigo, QStringLiteral("E3"));
    // A failed filing leaves no N.349, although the text file it would be made from has its whole
    // section.
    EXPECT_FALSE(QFile::exists(dir.file("N.349")));
}

// Records before the bad one are kept and the open REG is still closed, but the page of group '2'
// after it is never written. Unlike a file without pages, this failure sets no error code, so
// callers must look at the result and not only at the code.
TEST_F(Impresos, ARecordWithoutTypeStopsTheFile)
{
    bool ok = true;
    QString codigo;
    // The box has to be announced before Seccion(), since the whole generation runs inside that
    // call.
    cajas.Expect(QStringLiteral("Error al descomponer el registro 'sin tipo'."));
    EXPECT_EQ(Seccion({"DOC:d", "PAG:GRUPO='1'", "sin tipo", "PAG:GRUPO='2'"}, 1, 1, false, ok, &codigo),
              QStringLiteral("<IMPRESOS>\r\n"
                             "<REG NAME='1'>\r\n"
                             "<SUBREG ORDEN='1'>DOC:d</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:GRUPO='1'</SUBREG>\r\n"
                             "</REG>\r\n"
                             "</IMPRESOS>"));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(codigo.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("N.349")));
}

TEST_F(Impresos, APageWithoutGroupBelongsToTheEmptyGroup)
{
    bool ok = false;
    // One box for each of the two pages. A missing group only warns: both pages read an empty
    // group, so they share one REG and the filing succeeds.
    cajas.Expect(QStringLiteral("No se encontró la propiedad 'GRUPO'."))
        .Expect(QStringLiteral("No se encontró la propiedad 'GRUPO'."));
    EXPECT_EQ(Seccion({"DOC:d", "PAG:N='1'", "PAG:N='2'"}, 1, 1, false, ok),
              QStringLiteral("<IMPRESOS>\r\n"
                             "<REG NAME='1'>\r\n"
                             "<SUBREG ORDEN='1'>DOC:d</SUBREG>\r\n"
                             "<SUBREG ORDEN='2'>PAG:N='1'</SUBREG>\r\n"
                             "<SUBREG ORDEN='3'>PAG:N='2'</SUBREG>\r\n"
                             "</REG>\r\n"
                             "</IMPRESOS>"));
    EXPECT_TRUE(ok);
}

TEST_F(Impresos, AMissingFileIsShownAndFailsTheFiling)
{
    // Seccion() creates the file that it declares, so this test sets up the generation by hand
    // with a path that does not exist.
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, {{"RC", 1, "HASH"}}));
    cajas.AllowAny();
    const QString falta = dir.file("no_esta.txt");
    g.AddDeclaracion(Valores({}), nullptr, Lineas({}), false, falta, 1);
    g.strTZKNET = dir.file("TZKNET.TXT");
    // Boxes from the set-up are dropped here, so that the search below looks only at those of the
    // generation.
    cajas.Clear();
    EXPECT_FALSE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
    bool vista = false;
    // The generation may show other boxes as well, so the message is looked for among all of them
    // instead of being expected as the last.
    for (const auto& c : cajas.Boxes())
        vista = vista || c.text == QStringLiteral("Error al agregar la generación de información de los impresos al "
                                                  "fichero XML: No se encuentra '") +
                                       falta + QStringLiteral("'.");
    EXPECT_TRUE(vista);
    EXPECT_FALSE(QFile::exists(dir.file("N.349")));
    // The section is still opened and closed, only empty, and the envelope is completed after it.
    EXPECT_TRUE(testing_support::ReadBytes(g.strTZKNET).endsWith("<IMPRESOS>\r\n</IMPRESOS>\r\n</ENVIO>\r\n"));
}
