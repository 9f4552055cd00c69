// The message and text viewer: lines of the caller and of a file, both styles, printing on the
// printer chosen in the window, resizing.
#include "Comun/Formularios/F_MOSTRAR.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

using Comun_Formularios::F_MOSTRAR;
using testing_support::MessageRecorder;

namespace {

// Turns the viewer's collection into a list of texts that can be compared in one step.
QStringList Lineas(const vb::Collection& c)
{
    QStringList l;
    for (const QVariant& v : c)
        l << v.toString();
    return l;
}

// Reads what the list box really shows, which can differ from the viewer's collection once the
// window is open.
QStringList Entradas(const forms::ListBox& lista)
{
    QStringList l;
    for (int i = 0; i < lista.ListCount(); ++i)
        l << lista.List(i);
    return l;
}

// Two recording printers ("Oficina" the default) for one test; the previous ones come back after it.
class Visor : public ::testing::Test {
protected:
    void SetUp() override { Usar({QStringLiteral("Oficina"), QStringLiteral("Almacen")}); }
    // Installs a provider with the given printers, the first being the default, and points
    // registro at its log. A test may call it again to replace the printers SetUp chose.
    void Usar(QStringList nombres)
    {
        auto p = std::make_unique<forms::RecordingPrinterProvider>(std::move(nombres));
        // The log has to be fetched before the move below, which leaves p empty. The shared
        // pointer keeps it readable for the test.
        registro = p->Log();
        auto anterior = forms::SetPrinterProvider(std::move(p));
        // Only the first call keeps the provider it displaced. On a second call the displaced one
        // is the recording provider from SetUp, and storing it would lose the one TearDown has to
        // put back.
        if (!previo)
            previo = std::move(anterior);
    }
    void TearDown() override { forms::SetPrinterProvider(std::move(previo)); }
    // Writes the bytes to a new numbered file and returns its path, so several calls in one test
    // do not overwrite each other. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a
    // function that returns a value.
    QString Fichero(const QByteArray& contenido)
    {
        const QString ruta = dir.file(QStringLiteral("fichero%1.txt").arg(++ficheros));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }

    testing_support::ScratchDir dir;
    MessageRecorder cajas;
    std::shared_ptr<forms::PrintLog> registro;
    std::unique_ptr<forms::PrinterProvider> previo;
    int ficheros = 0;
};

} // namespace

TEST_F(Visor, FileLinesEndAtCrLfCrOrLfAndComeAfterTheCallersLines)
{
    struct Caso {
        QByteArray contenido;
        QStringList lineas;
    };
    // A line end closes a line and does not open another: "uno\ndos\n" gives two lines, a lone CR
    // LF gives one empty line and an empty file none. LF followed by CR counts as two ends, hence
    // the empty line between. In the last row the byte F1 is followed by a plain letter, which is
    // not valid UTF-8, so the text is read as Windows-1252.
    const Caso casos[] = {
        {"uno\ndos\n", {"uno", "dos"}},
        {"uno\rdos", {"uno", "dos"}},
        {"uno\r\ndos\r\n\r\ntres", {"uno", "dos", "", "tres"}},
        {"uno\n\rdos", {"uno", "", "dos"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\xc3\xb1o\n", {QStringLiteral("año")}},      // UTF-8
        {"a\xf1o \x80\r\n", {QStringLiteral("año €")}}, // Windows-1252
    };
    for (const Caso& c : casos) {
        F_MOSTRAR f;
        f.AddMensaje(QStringLiteral("primera"));
        f.strFichero = Fichero(c.contenido);
        // The file is loaded without showing the window; its lines are appended to the collection
        // that already holds the caller's.
        f.CargarFichero();
        EXPECT_EQ(Lineas(*f.colMensajes), QStringList{QStringLiteral("primera")} + c.lineas)
            << c.contenido.toStdString();
    }
}

TEST_F(Visor, TextStyleEndsEveryLineWithCrLfShownModally)
{
    F_MOSTRAR f;
    f.strTitulo = QStringLiteral("Errores de la presentación");
    f.AddMensaje(QStringLiteral("uno"));
    f.strFichero = Fichero("dos\nultima sin salto");
    QString texto, titulo;
    // Starts as true, so the check below fails if the timer's code never runs.
    bool lista = true;
    // A modal Show does not return until the window closes, so the window has to be examined from
    // inside its event loop. The timer is set before Show and fires once that loop runs; closing
    // the window there lets the test go on.
    QTimer::singleShot(0, &f, [&] {
        texto = f.txtMensajes().Text();
        titulo = f.Caption();
        lista = f.lstMensajes().Visible();
        f.Window()->close();
    });
    f.Show(forms::vbModal);
    // The file's last line has no line end of its own and still gets one, like the caller's line.
    EXPECT_EQ(texto, QStringLiteral("uno\r\ndos\r\nultima sin salto\r\n"));
    EXPECT_EQ(titulo, QStringLiteral("Errores de la presentación"));
    EXPECT_FALSE(lista);
    // Closing the window unloads the form, so no explicit Unload is needed here, unlike in the
    // tests that show it without vbModal.
    EXPECT_FALSE(f.IsLoaded());
}

// The text style wraps a line wider than the box at its width, between words: nothing is read by
// scrolling sideways, and the text itself keeps the line whole.
TEST_F(Visor, ALongLineWrapsAtTheBoxsWidthWithoutAHorizontalScrollBar)
{
    F_MOSTRAR f;
    QString larga = QStringLiteral("ERROR");
    for (int i = 0; i < 40; ++i)
        larga += QStringLiteral(" palabra%1").arg(i);
    larga += QStringLiteral(" FINAL");
    f.strFichero = Fichero(larga.toLatin1() + "\r\ncorta\r\n");
    f.Show();
    // Lets Qt handle the pending show and resize events, so that the text is laid out at the real
    // width before the lines are measured.
    QCoreApplication::processEvents();
    forms::MultiLineTextBox& caja = f.txtMensajes();
    EXPECT_EQ(caja.ScrollBars(), forms::vbVertical);
    EXPECT_EQ(caja.Text(), larga + QStringLiteral("\r\ncorta\r\n"));
    QPlainTextEdit* edit = caja.Edit();
    // A text block is one line of the text, and its layout holds the visual lines it was wrapped
    // into. The first block is the long line.
    const QTextBlock primera = edit->document()->firstBlock();
    ASSERT_TRUE(primera.layout());
    EXPECT_GT(primera.layout()->lineCount(), 1);
    for (int i = 0; i < primera.layout()->lineCount(); ++i) {
        const QTextLine l = primera.layout()->lineAt(i);
        EXPECT_LE(l.naturalTextWidth(), edit->viewport()->width()) << i;
        // Between words: every visual line but the first begins after a blank.
        if (i > 0) {
            // textStart is the position in the block where the visual line begins, so the
            // character before it must be the blank at which the text was broken.
            EXPECT_EQ(primera.text().at(l.textStart() - 1), QLatin1Char(' ')) << i;
        }
    }
    // A maximum of 0 means that there is nothing to scroll to sideways.
    EXPECT_EQ(edit->horizontalScrollBar()->maximum(), 0);
    f.Unload();
}

TEST_F(Visor, ListStyleHasOneEntryPerLineAndLaterChangesReachOnlyThePrintout)
{
    F_MOSTRAR f;
    f.AddMensaje(QStringLiteral("uno"));
    f.AddMensaje(QString());
    // A file that does not exist adds no line and shows no box, as the count at the end of the
    // test confirms.
    f.strFichero = dir.file(QStringLiteral("no_existe.txt"));
    f.EstiloLista();
    f.Show();
    EXPECT_EQ(Entradas(f.lstMensajes()), (QStringList{"uno", ""}));
    EXPECT_TRUE(f.lstMensajes().Visible());
    EXPECT_FALSE(f.txtMensajes().Visible());
    EXPECT_EQ(f.Caption(), QString());
    // Both changes come after Show. The list was filled when the window opened and keeps its two
    // entries and its style, while printing goes through the collection as it is now: "uno", the
    // empty line and "tarde".
    f.AddMensaje(QStringLiteral("tarde"));
    f.EstiloTexto();
    EXPECT_EQ(f.lstMensajes().ListCount(), 2);
    f.cmd().PerformClick();
    ASSERT_EQ(registro->documents.size(), 1);
    EXPECT_EQ(registro->Lines(), (QStringList{"uno", "tarde"})); // the empty line prints nothing but a line feed
    const auto& textos = registro->documents[0].texts;
    ASSERT_EQ(textos.size(), 2);
    // The empty line leaves no text in the log, only a gap. Neighbouring lines would be about one
    // text height apart; more than 1.5 shows that the paper advanced for it as well.
    EXPECT_GT(textos[1].y - textos[0].y, 1.5 * forms::CurrentPrinter().TextHeight(QStringLiteral("X")));
    f.Unload();
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Visor, PrintsOnThePrinterChosenWhichStaysCurrentAndPreselected)
{
    {
        F_MOSTRAR f;
        f.AddMensaje(QStringLiteral("Línea 1"));
        f.AddMensaje(QStringLiteral("Línea 2"));
        f.Show();
        EXPECT_EQ(f.cboImpresoras().ListCount(), 2);
        EXPECT_EQ(f.cboImpresoras().Text(), QStringLiteral("Oficina"));
        // Entry 1 is "Almacen", not the default printer, so the printout and the second viewer can
        // show that the choice was used.
        f.cboImpresoras().SetListIndex(1);
        f.cmd().PerformClick();
        f.Unload();
    }
    ASSERT_EQ(registro->documents.size(), 1);
    const forms::PrintedDocument& doc = registro->documents[0];
    EXPECT_EQ(doc.printer, QStringLiteral("Almacen"));
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.texts.size(), 2);
    EXPECT_EQ(doc.texts[1].text, QStringLiteral("Línea 2"));
    EXPECT_EQ(doc.texts[0].fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(doc.texts[0].fontSize, 8.25);
    EXPECT_GT(doc.texts[1].y, doc.texts[0].y);
    // The choice outlives the window: the viewer changes the program's current printer, and the
    // next viewer starts from that one.
    EXPECT_EQ(forms::CurrentPrinter().DeviceName(), QStringLiteral("Almacen"));

    F_MOSTRAR otra;
    otra.Show();
    EXPECT_EQ(otra.cboImpresoras().Text(), QStringLiteral("Almacen"));
    otra.cmd().PerformClick(); // no lines: nothing is printed
    // Still the one document of the first viewer: an empty collection does not even start a print
    // job.
    EXPECT_EQ(registro->documents.size(), 1);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    otra.Unload();
}

TEST_F(Visor, PrintedLinesReadBackFromAPdf)
{
    const QString pdf = dir.file(QStringLiteral("visor.pdf"));
    // The PDF printer becomes the current one without being in the provider's list, so the combo
    // box has no entry to select. Printing without a choice then goes to the current printer.
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    F_MOSTRAR f;
    f.strFichero = Fichero("Registro 1: NIF incorrecto\r\nRegistro 2: importe negativo\r\n");
    f.Show();
    EXPECT_EQ(f.cboImpresoras().ListIndex(), -1); // the PDF is not an installed printer
    f.cmd().PerformClick();
    f.Unload();
    QProcess p;
    // Needs the pdftotext tool on the machine. The final "-" sends the text to standard output,
    // and -layout keeps the lines as they are placed on the page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Empty lines and surrounding blanks depend on the page layout, so they are dropped before the
    // texts are compared.
    const QStringList lineas =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lineas.size(), 2);
    EXPECT_EQ(lineas[0].trimmed(), QStringLiteral("Registro 1: NIF incorrecto"));
    EXPECT_EQ(lineas[1].trimmed(), QStringLiteral("Registro 2: importe negativo"));
    forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>());
}

TEST_F(Visor, WithoutPrintersTheLinesCanStillBeRead)
{
    // Replaces the two printers from SetUp with none. The viewer then disables the combo box and
    // the button, but opens without a box and shows its text.
    Usar({});
    F_MOSTRAR f;
    f.AddMensaje(QStringLiteral("uno"));
    f.Show();
    EXPECT_FALSE(f.cboImpresoras().Enabled());
    EXPECT_FALSE(f.cmd().Enabled());
    EXPECT_EQ(f.txtMensajes().Text(), QStringLiteral("uno\r\n"));
    f.Unload();
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Visor, AWiderWindowWidensFrameTextAndListsAndMovesTheButton)
{
    F_MOSTRAR f;
    f.Show();
    const int ancho = f.Width(), alto = f.Height();
    // Only the size changes, by 1000 and 600; the position is passed back as it was. The layout is
    // not called from here: the viewer does it itself in response to the new size.
    f.Move(f.Left(), f.Top(), ancho + 1000, alto + 600);
    EXPECT_EQ(f.Fra().Width(), 7045);
    EXPECT_EQ(f.Fra().Height(), 5295);
    EXPECT_EQ(f.txtMensajes().Width(), 6685);
    EXPECT_EQ(f.txtMensajes().Height(), 4440);
    // The list box is hidden in the text style but is resized all the same, to the same measures
    // as the text box.
    EXPECT_EQ(f.lstMensajes().Width(), 6685);
    EXPECT_EQ(f.lstMensajes().Height(), 4440);
    EXPECT_EQ(f.cboImpresoras().Width(), 6145);
    EXPECT_EQ(f.cmd().Left(), 6370);
    EXPECT_EQ(f.cmd().Top(), 180);
    EXPECT_EQ(f.txtMensajes().Left(), 90);
    f.Unload();
}

TEST_F(Visor, TheImportViewerGivesTheDefaultPointerBackAtTheEndOfItsLoad)
{
    // The hourglass is set before each viewer is made, as a caller busy with an import would leave
    // it. Only the viewer built with true changes it back; the other leaves the pointer as it
    // found it.
    for (bool devolver : {false, true}) {
        forms::Screen::SetMousePointer(forms::vbHourglass);
        F_MOSTRAR f(devolver);
        f.Show();
        EXPECT_EQ(forms::Screen::MousePointer(), devolver ? forms::vbDefault : forms::vbHourglass);
        f.Unload();
    }
    // The pointer belongs to the whole program and not to the form, so the test leaves it at the
    // default for those that follow.
    forms::Screen::SetMousePointer(forms::vbDefault);
}
