// Printers: the installed printers and the current one, lines that flow onto new pages, documents
// and their names, and the PDF back end.
#include "forms/Forms.h"
#include "support/ErrorNumber.h"
#include "support/Files.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using testing_support::errorOf;

namespace {

// Installs recording printers for one test and gives the previous provider back afterwards.
class Impresoras : public ::testing::Test {
protected:
    // Call it once per test and before the first use of a printer. A second call would overwrite
    // `previous` with the recording provider of the first, and the provider found at the start
    // could no longer be given back.
    void Use(QStringList names, QString def = QString())
    {
        auto p = std::make_unique<forms::RecordingPrinterProvider>(std::move(names), std::move(def));
        // The log is taken while `p` still holds the provider; the move on the next line leaves
        // `p` empty. The shared pointer lets the test read the documents after the provider has
        // changed hands.
        log = p->Log();
        previous = forms::SetPrinterProvider(std::move(p));
        installed = true;
    }
    void TearDown() override
    {
        // The flag, not the pointer, tells whether Use ran, so even a null previous provider is
        // put back.
        if (installed)
            forms::SetPrinterProvider(std::move(previous));
    }
    std::shared_ptr<forms::PrintLog> log;
    std::unique_ptr<forms::PrinterProvider> previous;
    bool installed = false;
};

// Runs pdftotext on the file, with "-" sending the text to standard output, and waits up to 30
// seconds. If the tool cannot start, the result is an empty string and the text checks of the
// caller fail.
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
    // The default is the second name of the list, so taking the first printer by mistake would
    // show.
    Use({QStringLiteral("HP LaserJet"), QStringLiteral("Oficina")}, QStringLiteral("Oficina"));
    EXPECT_EQ(forms::InstalledPrinters(), (QStringList{"HP LaserJet", "Oficina"}));
    EXPECT_EQ(forms::DefaultPrinterName(), QStringLiteral("Oficina"));
    EXPECT_EQ(forms::CurrentPrinter().DeviceName(), QStringLiteral("Oficina"));
    // The name is matched without its outer spaces and without regard to case, while DeviceName
    // keeps the installed spelling. An unknown name returns false and leaves the current printer
    // as it was.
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
    // With no printers the list and the default name are merely empty; the error comes when a
    // current printer is asked for.
    EXPECT_EQ(errorOf([] { forms::CurrentPrinter(); }), forms::errPrinter);
}

TEST_F(Impresoras, LinesFlowOntoNewPagesAndDocumentsTakeTheApplicationTitle)
{
    Use({QStringLiteral("Oficina")});
    forms::Printer& p = forms::CurrentPrinter();
    p.SetFontName(QStringLiteral("Courier New"));
    p.SetFontSize(10);
    // Measured after the font is set, since every position below is a multiple of this height.
    double line = p.TextHeight(QStringLiteral("X"));
    ASSERT_GT(line, 0);
    // The cast drops the part of a line that does not fit: a height of 15000 with lines of 226
    // would give 66, not 66.4.
    int perPage = int(p.ScaleHeight() / line);
    // The title belongs to the whole application, so it is saved here and put back after EndDoc
    // for the tests that follow.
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

    // The count is asserted, not just expected, because the next line indexes the list.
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
    // 3 is neither portrait nor landscape and is refused.
    EXPECT_EQ(errorOf([&] { p.SetOrientation(3); }), forms::errInvalidPropertyValue);
    // Nothing was printed since the last EndDoc, and turning the paper does not start a document,
    // so the log still holds one.
    p.EndDoc();
    EXPECT_EQ(log->documents.size(), 1);
}

TEST_F(Impresoras, ScaleModesMeasureInTheirUnits)
{
    Use({QStringLiteral("Oficina")});
    forms::Printer& p = forms::CurrentPrinter();
    double twips = p.TextWidth(QStringLiteral("ABCDEFGH"));
    p.SetScaleMode(forms::vbInches);
    // An inch is 1440 twips, so the same text measures 1440 times less in inches.
    EXPECT_DOUBLE_EQ(p.TextWidth(QStringLiteral("ABCDEFGH")), twips / 1440);
    p.SetCurrentX(1);
    p.SetScaleMode(forms::vbTwips);
    // A change of scale keeps the place on the paper and converts its number: 1 inch reads back as
    // 1440 twips.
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
    // The document must be ended before the file is looked for and counted.
    pdf.EndDoc();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(pdf.Documents(), 1);
    QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Declaración recapitulativa"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\fSegunda página")) || text.contains(QStringLiteral("Segunda página")));
    // pdftotext closes each page with a form feed, the last one too, so two pages give two.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2); // two pages

    // A document abandoned leaves the file as the last whole document wrote it.
    const QByteArray escrito = testing_support::ReadBytes(path);
    // Printing after EndDoc starts a second document on the same printer, which KillDoc then drops
    // without counting it.
    pdf.Print(QStringLiteral("abandonado"));
    pdf.KillDoc();
    EXPECT_EQ(testing_support::ReadBytes(path), escrito);
    EXPECT_EQ(pdf.Documents(), 1);
    // Hidden files are listed as well, so a temporary file left behind under a dotted name would
    // also fail the check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("salida.pdf")});
}

// Forms are drawn at places of the paper: the recorder keeps each text with its own font, and each
// line, box and picture, in twips from the paper's corner; the current position never moves.
TEST_F(Impresoras, DrawingAFormKeepsPlacesOnThePaperAndFontsPerText)
{
    Use({QStringLiteral("Oficina")});
    // The caller owns the printer returned. Its name is matched as loosely as in
    // SetCurrentPrinter, and an unknown name gives a null pointer.
    std::unique_ptr<forms::Printer> p = forms::OpenPrinter(QStringLiteral(" oficina "));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->DeviceName(), QStringLiteral("Oficina"));
    EXPECT_FALSE(forms::OpenPrinter(QStringLiteral("Nada")));
    // All the places and sizes below are given in millimetres, though the recorder keeps twips.
    p->SetScaleMode(forms::vbMillimeters);
    QImage picture(30, 20, QImage::Format_Mono);
    picture.fill(0);
    p->DrawText(10, 20, QStringLiteral("NIF"), forms::MakeFont(QStringLiteral("Liberation Mono"), 9, true));
    p->DrawText(10, 30, QStringLiteral("Nombre"), forms::MakeFont(QStringLiteral("Liberation Sans"), 12));
    p->DrawLine(0, 5, 210, 5, 0.5);
    p->DrawBox(5, 6, 100, 50);
    p->DrawPicture(picture, 25.4, 50.8, 2.54, 1.27);
    // Set while page 1 is open, the new orientation holds from NewPage on: page 1 is still
    // recorded as portrait.
    p->SetOrientation(forms::vbPRORLandscape);
    p->NewPage();
    p->DrawText(1, 1, QStringLiteral("Horizontal"), forms::MakeFont(QStringLiteral("Liberation Sans"), 8));
    EXPECT_DOUBLE_EQ(p->CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p->CurrentY(), 0);
    p->EndDoc();

    ASSERT_EQ(log->documents.size(), 1);
    const forms::PrintedDocument& d = log->documents[0];
    EXPECT_EQ(d.pages, 2);
    EXPECT_EQ(d.orientations, (QList<int>{forms::vbPRORPortrait, forms::vbPRORLandscape}));
    // Twips in a millimetre, about 56.69, so 10 mm is about 566.9 twips.
    const double mm = 1440 / 25.4;
    ASSERT_EQ(d.texts.size(), 3);
    EXPECT_TRUE(d.texts[0].drawn);
    EXPECT_NEAR(d.texts[0].x, 10 * mm, 1e-6);
    EXPECT_NEAR(d.texts[0].y, 20 * mm, 1e-6);
    EXPECT_EQ(d.texts[0].family, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(d.texts[0].fontSize, 9);
    EXPECT_TRUE(d.texts[0].bold);
    EXPECT_EQ(d.texts[1].family, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(d.texts[1].fontSize, 12);
    EXPECT_FALSE(d.texts[1].bold);
    EXPECT_EQ(d.texts[2].page, 2);
    EXPECT_EQ(d.texts[2].orientation, forms::vbPRORLandscape);

    ASSERT_EQ(d.shapes.size(), 3);
    EXPECT_EQ(d.shapes[0].kind, forms::PrintedShape::Line);
    // A line is recorded by its start and its extent: from (0, 5) to (210, 5) it is 210 mm wide
    // and 0 high.
    EXPECT_NEAR(d.shapes[0].width, 210 * mm, 1e-6);
    EXPECT_NEAR(d.shapes[0].height, 0, 1e-6);
    EXPECT_NEAR(d.shapes[0].thickness, 0.5 * mm, 1e-6);
    EXPECT_EQ(d.shapes[1].kind, forms::PrintedShape::Box);
    EXPECT_NEAR(d.shapes[1].x, 5 * mm, 1e-6);
    // The last two numbers of DrawBox are a width and a height. Taken as an opposite corner, 50
    // would have given a height of 44 mm.
    EXPECT_NEAR(d.shapes[1].height, 50 * mm, 1e-6);
    EXPECT_EQ(d.shapes[2].kind, forms::PrintedShape::Picture);
    // 25.4 mm is one inch, 1440 twips, and 50.8 mm is two, 2880.
    EXPECT_NEAR(d.shapes[2].x, 1440, 1e-6);
    EXPECT_NEAR(d.shapes[2].y, 2880, 1e-6);
    EXPECT_EQ(d.shapes[2].picture, picture);
}

// On a PDF the places are the paper's, whatever its margins: a text drawn 30 mm from the corner stands
// there, in its font, embedded; a picture keeps its pixels as a 1-bit image.
TEST(ImpresoraPdf, DrawsAtPlacesOfThePaper)
{
    testing_support::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("formulario.pdf"));
    forms::PdfPrinter pdf(path);
    pdf.SetScaleMode(forms::vbMillimeters);
    pdf.DrawText(30, 40, QStringLiteral("Casilla"), forms::MakeFont(QStringLiteral("Liberation Sans"), 10));
    QImage picture(300, 30, QImage::Format_Mono);
    // In a mono image, fill and setPixel take an index into this table: 0 is black and 1 is white.
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    picture.fill(1);
    // Columns 0, 6 and so on up to 294 turn black: 50 upright bars on white.
    for (int x = 0; x < 300; x += 6)
        for (int y = 0; y < 30; ++y)
            picture.setPixel(x, y, 0);
    // 300 pixels over 25.4 mm, and 30 over 2.54 mm, are both 300 pixels to the inch, the
    // resolution checked below.
    pdf.DrawPicture(picture, 25.4, 101.6, 25.4, 2.54);
    pdf.DrawBox(10, 10, 50, 20, 0.3);
    pdf.EndDoc();

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString bbox = QString::fromUtf8(p.readAllStandardOutput());
    // Captures the left and top of the word's box; `[^>]*` skips the other attributes up to the
    // end of the tag.
    const QRegularExpression word(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>Casilla<"));
    const QRegularExpressionMatch m = word.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
    // Points in a millimetre, about 2.83, so the text is expected near 85.0 across and 113.4 down.
    // A shift of a single millimetre would exceed both tolerances.
    const double pt = 72 / 25.4;
    EXPECT_NEAR(m.captured(1).toDouble(), 30 * pt, 1.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 40 * pt, 1.5);

    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // A heading and a row of dashes come first, so lines[2] is the first image.
    ASSERT_GE(lines.size(), 3);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    const QStringList cols = lines[2].simplified().split(QLatin1Char(' '));
    // simplified() folds the padding between columns into single spaces, so the split gives one
    // item per column. Counting from 0, 3 is the width, 7 the bits per component and 12 the
    // horizontal resolution.
    ASSERT_GE(cols.size(), 14) << lines[2].toStdString();
    EXPECT_EQ(cols[3], QStringLiteral("300"));
    EXPECT_EQ(cols[7], QStringLiteral("1"));
    EXPECT_EQ(cols[12], QStringLiteral("300"));

    p.start(QStringLiteral("pdffonts"), {path});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList fonts = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two heading lines and at least one font; without this check the loop could pass over
    // nothing.
    ASSERT_GE(fonts.size(), 3);
    for (const QString& f : fonts.mid(2))
        EXPECT_TRUE(f.contains(QStringLiteral(" yes "))) << f.toStdString(); // embedded
}
