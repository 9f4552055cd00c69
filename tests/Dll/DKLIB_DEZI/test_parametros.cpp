// The print parameters with their memory in TZK.INI, and the check of the PDF output with its log.
#include "DKLIB_DEZI/Formularios/B_IMPRESION_PDF.h"
#include "DKLIB_DEZI/PrintParameters.h"
#include "support/MessageRecorder.h"
#include "vb/Clock.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using DKLIB_DEZI::PrintParameters;
namespace pdf = DKLIB_DEZI_Formularios::B_IMPRESION_PDF;

namespace {

// The path lies in the folder that the win layer gives as the Windows folder, so it is common to
// these tests, unlike a scratch folder. The fixture therefore removes the file both before and
// after each test.
QString Tzk()
{
    return QDir(win::WindowsFolder()).filePath(QStringLiteral("TZK.INI"));
}

class Parametros : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(Tzk()); }
    void TearDown() override
    {
        QFile::remove(Tzk());
        vb::SetNow(QDateTime());
        // A probe that does nothing counts as a passing check, so a probe that raises, or one that
        // refers to a test's local counter, does not outlive its test.
        pdf::SetPdfProbe([] {});
    }
    testing_support::MessageRecorder rec;
};

} // namespace

TEST_F(Parametros, FifteenKeysWithTheirFirstValues)
{
    PrintParameters p;
    EXPECT_EQ(p.Count(), 15);
    const char* const esperados[][2] = {
        {"LOC", ""},   {"FEC", ""},  {"IMP", ""},     {"INT", "1"},    {"ADM", "1"},
        {"FIN", ""},   {"APL", "N"}, {"DEU", "N"},    {"SUS", " "},    {"COM", " "},
        {"PREV", " "}, {"HJS", " "}, {"FICPDF", " "}, {"OPCPDF", " "}, {"ABRIRPDF", " "},
    };
    for (const auto& e : esperados)
        EXPECT_EQ(p.strValorParametro(QString::fromLatin1(e[0])), QString::fromLatin1(e[1])) << e[0];
    // The call with two arguments writes and the one with a single argument reads; a key in small
    // letters reaches the same entry.
    p.strValorParametro(QStringLiteral("loc"), QStringLiteral("BILBAO"));
    EXPECT_EQ(p.strValorParametro(QStringLiteral("LOC")), "BILBAO");
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Parametros, UnknownKeysAreReportedAndNeverAdded)
{
    PrintParameters p;
    rec.Expect("Intentaba insertar una Clave K incorrecta", vb::vbOK, QStringLiteral("Let Parametro"));
    p.strValorParametro(QStringLiteral("K"), QStringLiteral("x"));
    EXPECT_EQ(p.Count(), 15);
    rec.Expect("No existe la clave: K", vb::vbOK, QStringLiteral("Get Parametros"));
    EXPECT_EQ(p.strValorParametro(QStringLiteral("K")), "");
    EXPECT_EQ(rec.Last().style, vb::vbExclamation);
}

TEST_F(Parametros, SixOptionsAreRememberedInTzkIni)
{
    PrintParameters p;
    // With no file yet, INT and ADM keep their 1, but OPCPDF changes from the blank it starts with
    // to an empty text.
    p.LeerOpcionesINI();
    EXPECT_EQ(p.strValorParametro("INT"), "1");
    EXPECT_EQ(p.strValorParametro("ADM"), "1");
    EXPECT_EQ(p.strValorParametro("OPCPDF"), "");
    // FEC and PREV are changed as well, although they are not among the six saved keys: a second
    // object that reads the file must still find FEC empty.
    for (const char* k : {"LOC", "INT", "ADM", "IMP", "OPCPDF", "ABRIRPDF", "FEC", "PREV"})
        p.strValorParametro(QString::fromLatin1(k), QStringLiteral("v") + QString::fromLatin1(k));
    p.GuardarOpcionesINI();
    const QString s = QStringLiteral("OPCIONES IMPRESION");
    EXPECT_EQ(win::ReadProfileKeys(Tzk(), s),
              (QStringList{"Localidad", "Interesado", "Administracion", "Impresora", "OpcionPDF", "AbrirPDF"}));
    EXPECT_EQ(win::ReadProfileString(Tzk(), s, "Administracion", "?"), "vADM");
    PrintParameters otro;
    otro.LeerOpcionesINI();
    EXPECT_EQ(otro.strValorParametro("IMP"), "vIMP");
    EXPECT_EQ(otro.strValorParametro("FEC"), "");
}

TEST_F(Parametros, AFailingPdfCheckIsTriedAgainAndLogged)
{
    const QString s = QStringLiteral("ImpresionPDF");
    int intentos = 0;
    // A check that passes at once calls the probe a single time and leaves no file behind.
    pdf::SetPdfProbe([&] { ++intentos; });
    EXPECT_TRUE(pdf::booComponentePDFDisponible());
    EXPECT_EQ(intentos, 1);
    EXPECT_FALSE(QFile::exists(Tzk()));

    // Fails once, then passes: available, nothing logged.
    intentos = 0;
    // The first call raises and the second returns, so the count of 2 shows that one failure is
    // not yet the answer.
    pdf::SetPdfProbe([&] {
        if (++intentos == 1)
            vb::Raise(53, QStringLiteral("primera"), QString());
    });
    EXPECT_TRUE(pdf::booComponentePDFDisponible());
    EXPECT_EQ(intentos, 2);
    EXPECT_FALSE(QFile::exists(Tzk()));

    // Two failed checks under different clocks share one section: the later date, time and text
    // replace the earlier ones, and there are still just three keys.
    vb::SetNow(QDateTime(QDate(2013, 2, 5), QTime(9, 8, 7)));
    pdf::SetPdfProbe([] { vb::Raise(53, QStringLiteral("Sin PDF A"), QString()); });
    EXPECT_FALSE(pdf::booComponentePDFDisponible());
    vb::SetNow(QDateTime(QDate(2014, 12, 31), QTime(23, 59, 1)));
    pdf::SetPdfProbe([] { vb::Raise(53, QStringLiteral("Sin PDF B"), QString()); });
    EXPECT_FALSE(pdf::booComponentePDFDisponible());
    EXPECT_EQ(win::ReadProfileKeys(Tzk(), s), (QStringList{"Fecha", "Hora", "Error"}));
    EXPECT_EQ(win::ReadProfileString(Tzk(), s, "Fecha", "?"), "2014/12/31");
    EXPECT_EQ(win::ReadProfileString(Tzk(), s, "Hora", "?"), "23:59:01");
    EXPECT_EQ(win::ReadProfileString(Tzk(), s, "Error", "?"), "Sin PDF B");
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Parametros, ThePrinterLayersPdfOutputPassesTheCheck)
{
    // An empty function, unlike the lambda that does nothing, leaves the check to the printer
    // layer's own PDF output.
    pdf::SetPdfProbe({});
    EXPECT_TRUE(pdf::booComponentePDFDisponible());
    EXPECT_FALSE(QFile::exists(Tzk()));
}

// Options that cannot be remembered (TZK.INI cannot be written: a folder stands at its path) show
// the INI routine's box, once.
TEST_F(Parametros, OptionsThatCannotBeRememberedShowABox)
{
    // A folder at the file's path makes writing fail whatever the user's rights are.
    ASSERT_TRUE(QDir().mkpath(Tzk()));
    PrintParameters p;
    p.strValorParametro(QStringLiteral("LOC"), QStringLiteral("BILBAO"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Leer INI"));
    p.GuardarOpcionesINI();
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_TRUE(QFileInfo(Tzk()).isDir());
    // The test removes the folder itself, because the QFile::remove in TearDown deletes files and
    // not folders.
    EXPECT_TRUE(QDir(Tzk()).removeRecursively());
}
