// Printers: the installed printers and the current one, lines that flow onto new pages, documents
// and their names, and the PDF back end.
#include "forms/Forms.h"
#include "support/ErrorNumber.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using testing_support::errorOf;

namespace {

// Installs recording printers for one test and gives the previous provider back afterwards.
class Impresoras : public ::testing::Test {
protected:
    void Use(QStringList names, QString def = QString())
    {
        auto p = std::make_unique<forms::RecordingPrinterProvider>(std::move(names), std::move(def));
        log = p->Log();
        previous = forms::SetPrinterProvider(std::move(p));
        installed = true;
    }
    void TearDown() override
    {
        if (installed)
            forms::SetPrinterProvider(std::move(previous));
    }
    std::shared_ptr<forms::PrintLog> log;
    std::unique_ptr<forms::PrinterProvider> previous;
    bool installed = false;
};

QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(Impresoras, InstalledDefaultAndCurrentPrinter)
{
    Use({QStringLiteral("HP LaserJet"), QStringLiteral("Oficina")}, QStringLiteral("Oficina"));
    EXPECT_EQ(forms::InstalledPrinters(), (QStringList{"HP LaserJet", "Oficina"}));
    EXPECT_EQ(forms::DefaultPrinterName(), QStringLiteral("Oficina"));
    EXPECT_EQ(forms::CurrentPrinter().DeviceName(), QStringLiteral("Oficina"));
    EXPECT_TRUE(forms::SetCurrentPrinter(QStringLiteral("  hp laserjet ")));
    EXPECT_EQ(forms::CurrentPrinter().DeviceName(), QStringLiteral("HP LaserJet"));
    EXPECT_FALSE(forms::SetCurrentPrinter(QStringLiteral("Nada")));
    EXPECT_EQ(forms::CurrentPrinter().DeviceName(), QStringLiteral("HP LaserJet"));
}

TEST_F(Impresoras, NoPrinterInstalledIsAPrinterError)
{
    Use({});
    EXPECT_TRUE(forms::InstalledPrinters().isEmpty());
    EXPECT_EQ(forms::DefaultPrinterName(), QString());
    EXPECT_EQ(errorOf([] { forms::CurrentPrinter(); }), forms::errPrinter);
}

TEST_F(Impresoras, LinesFlowOntoNewPagesAndDocumentsTakeTheApplicationTitle)
{
    Use({QStringLiteral("Oficina")});
    forms::Printer& p = forms::CurrentPrinter();
    p.SetFontName(QStringLiteral("Courier New"));
    p.SetFontSize(10);
    double line = p.TextHeight(QStringLiteral("X"));
    ASSERT_GT(line, 0);
    int perPage = int(p.ScaleHeight() / line);
    QString title = forms::App::Title();
    forms::App::SetTitle(QStringLiteral("Listado de operadores"));
    p.Print(QStringLiteral("uno"));
    p.Print(QString());
    EXPECT_DOUBLE_EQ(p.CurrentY(), 2 * line); // an empty line still moves
    p.Print(QStringLiteral("tres"));
    for (int i = 3; i < perPage + 2; ++i)
        p.Print(QStringLiteral("línea %1").arg(i + 1));
    EXPECT_EQ(p.Page(), 2);
    p.EndDoc();
    forms::App::SetTitle(title);

    ASSERT_EQ(log->documents.size(), 1);
    const forms::PrintedDocument& d = log->documents[0];
    EXPECT_EQ(d.title, QStringLiteral("Listado de operadores"));
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.pages, 2);
    ASSERT_EQ(d.texts.size(), perPage + 1); // the empty line printed nothing
    EXPECT_EQ(d.texts[1].text, QStringLiteral("tres"));
    EXPECT_DOUBLE_EQ(d.texts[1].y, 2 * line);
    EXPECT_EQ(d.texts[perPage - 2].page, 1);
    EXPECT_EQ(d.texts[perPage - 1].page, 2); // the line that no longer fits
    EXPECT_DOUBLE_EQ(d.texts[perPage - 1].y, 0);
    EXPECT_EQ(d.texts[0].fontName, QStringLiteral("Courier New"));

    // Landscape pages hold fewer lines; nothing printed, nothing sent.
    p.SetOrientation(forms::vbPRORLandscape);
    EXPECT_LT(p.ScaleHeight(), p.ScaleWidth());
    EXPECT_EQ(errorOf([&] { p.SetOrientation(3); }), forms::errInvalidPropertyValue);
    p.EndDoc();
    EXPECT_EQ(log->documents.size(), 1);
}

TEST_F(Impresoras, ScaleModesMeasureInTheirUnits)
{
    Use({QStringLiteral("Oficina")});
    forms::Printer& p = forms::CurrentPrinter();
    double twips = p.TextWidth(QStringLiteral("ABCDEFGH"));
    p.SetScaleMode(forms::vbInches);
    EXPECT_DOUBLE_EQ(p.TextWidth(QStringLiteral("ABCDEFGH")), twips / 1440);
    p.SetCurrentX(1);
    p.SetScaleMode(forms::vbTwips);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 1440);
    EXPECT_EQ(errorOf([&] { p.SetScaleMode(0); }), forms::errInvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { p.SetFontSize(0); }), forms::errInvalidPropertyValue);
}

TEST(ImpresoraPdf, WritesTheDocumentAndAbandonsIt)
{
    testing_support::ScratchDir dir;
    QString path = dir.file(QStringLiteral("salida.pdf"));
    forms::PdfPrinter pdf(path);
    pdf.SetFontName(QStringLiteral("Arial"));
    pdf.SetFontSize(12);
    pdf.Print(QStringLiteral("Declaración recapitulativa"));
    pdf.NewPage();
    pdf.Print(QStringLiteral("Segunda página"));
    pdf.EndDoc();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(pdf.Documents(), 1);
    QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Declaración recapitulativa"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\fSegunda página")) || text.contains(QStringLiteral("Segunda página")));
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2); // two pages

    pdf.Print(QStringLiteral("abandonado"));
    pdf.KillDoc();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(pdf.Documents(), 1);
}
