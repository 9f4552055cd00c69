// Courier line printing: the lines read back from a PDF keep their characters and columns, the font
// falls back to "Courier" where the printer lacks "Courier New", and failures are passed over.
#include "Comun/Formularios/VUV_IMP.h"

#include "forms/Printer.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Installs recording printers for one test and gives the previous provider back afterwards.
struct Recorder {
    explicit Recorder(QStringList names, QStringList missingFonts = {})
    {
        auto p = std::make_unique<forms::RecordingPrinterProvider>(std::move(names));
        p->SetMissingFonts(missingFonts);
        log = p->Log();
        previous = forms::SetPrinterProvider(std::move(p));
    }
    ~Recorder() { forms::SetPrinterProvider(std::move(previous)); }
    std::shared_ptr<forms::PrintLog> log;
    std::unique_ptr<forms::PrinterProvider> previous;
};

} // namespace

TEST(ImprimirCadena, CourierLinesReadBackFromThePdfInTheirColumns)
{
    testing_support::ScratchDir dir;
    QString pdf = dir.file(QStringLiteral("lineas.pdf"));
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    struct Restore {
        ~Restore() { forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>()); }
    } restore;
    const QStringList lines = {
        QStringLiteral("CODIGO  NOMBRE             IMPORTE"),
        QString(),
        QStringLiteral("   12  ANA LÓPEZ Ñ       1.234,56"),
    };
    VUV_IMP::ImprimirCadena(true, lines[0], 10);
    VUV_IMP::ImprimirCadena(false, lines[1], 10);
    VUV_IMP::ImprimirCadena(false, lines[2], 10);
    forms::CurrentPrinter().EndDoc();

    // 10 points of Courier are 6 points a character; the quarter-inch margin is 3 characters.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("6"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList read = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QString l = read[i];
        EXPECT_TRUE(l.isEmpty() || l.startsWith(QStringLiteral("   "))) << l.toStdString();
        EXPECT_EQ(l.mid(3), lines[i]) << "line " << i + 1;
    }
}

TEST(ImprimirCadena, PrintsInCourierNewAtTheSizeAsItStands)
{
    Recorder r({QStringLiteral("Oficina")});
    QString largo = QStringLiteral("  %1  ").arg(QString(200, QLatin1Char('x')));
    VUV_IMP::ImprimirCadena(true, largo, 9);
    VUV_IMP::ImprimirCadena(false, QStringLiteral("fin"), 9);
    forms::Printer& p = forms::CurrentPrinter();
    EXPECT_EQ(p.ScaleMode(), forms::vbTwips);
    EXPECT_TRUE(p.FontTransparent());
    p.EndDoc();
    ASSERT_EQ(r.log->documents.size(), 1);
    const QList<forms::PrintedText>& t = r.log->documents[0].texts;
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].text, largo); // neither trimmed nor wrapped
    EXPECT_EQ(t[0].family, QStringLiteral("Courier new"));
    EXPECT_EQ(t[0].fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(t[0].fontSize, 9);
    EXPECT_TRUE(t[0].bold);
    EXPECT_TRUE(t[0].transparent);
    EXPECT_FALSE(t[1].bold);
    EXPECT_GT(t[1].y, t[0].y);
    EXPECT_EQ(t[1].x, 0);
}

TEST(ImprimirCadena, FallsBackToCourierWhereThePrinterLacksCourierNew)
{
    Recorder r({QStringLiteral("Matricial")}, {QStringLiteral("Courier New")});
    VUV_IMP::ImprimirCadena(true, QStringLiteral("línea"), 12);
    forms::CurrentPrinter().EndDoc();
    ASSERT_EQ(r.log->documents.size(), 1);
    const forms::PrintedText& t = r.log->documents[0].texts.at(0);
    EXPECT_EQ(t.family, QStringLiteral("Courier"));
    EXPECT_EQ(t.fontSize, 12);
    EXPECT_TRUE(t.bold);
}

TEST(ImprimirCadena, FailingStepsArePassedOver)
{
    {
        // A size the printer refuses keeps the size it had; the line is still printed.
        Recorder r({QStringLiteral("Oficina")});
        VUV_IMP::ImprimirCadena(false, QStringLiteral("uno"), 11);
        VUV_IMP::ImprimirCadena(false, QStringLiteral("dos"), 0);
        forms::CurrentPrinter().EndDoc();
        ASSERT_EQ(r.log->documents.at(0).texts.size(), 2);
        EXPECT_EQ(r.log->documents[0].texts[1].fontSize, 11);
    }
    {
        // Without printers nothing is printed and nothing is raised.
        Recorder r({});
        EXPECT_NO_THROW(VUV_IMP::ImprimirCadena(false, QStringLiteral("nada"), 10));
        EXPECT_TRUE(r.log->documents.isEmpty());
    }
}
