// The help window opened by the help manager: its table, captions by language, the first page and
// its bookmark, the history of followed links with Back, Forward and their menus, Refresh, web
// links, Print and Exit.
#include "AyudaFixture.h"
#include "DKLIB_GAYU/Formularios/clsGestorAyuda.h"
#include "forms/Printer.h"
#include "forms/ProgressBar.h"
#include "forms/StatusBar.h"
#include "forms/Toolbar.h"
#include "forms/WebBrowser.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/PictureButtons.h"

#include <QMainWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

using DKLIB_GAYU_Formularios::clsGestorAyuda;
using DKLIB_GAYU_Formularios::F_INTERNET;
using namespace ayuda_test;

namespace {

class VentanaAyuda : public Ayuda {
protected:
    // Opens the document in the help window, runs `accion` on it once its first page is shown, then
    // presses Exit if the window is still open; Ayuda must return empty once it has closed.
    void Abrir(const QString& nombre, const QString& idioma, const QString& marcador,
               const std::function<void(F_INTERNET&)>& accion, const QString& tipo = QStringLiteral("HTML"))
    {
        bool visto = false;
        {
            // The driver has to be in place before gestor.Ayuda, which blocks until the window
            // closes; the function given here runs meanwhile.
            testing_support::DialogDriver d;
            d.Then<F_INTERNET>(QStringLiteral("F_INTERNET"), std::function<void(F_INTERNET&)>([&](F_INTERNET& f) {
                                   visto = true;
                                   EsperarPrimeraPagina(f);
                                   accion(f);
                                   // An action may close the window by itself, as the close box
                                   // test does, and then there is no button left to press.
                                   if (f.IsLoaded())
                                       PulsarBoton(f, QStringLiteral("SALIR"));
                               }));
            clsGestorAyuda gestor;
            EXPECT_FALSE(gestor.Ayuda(carpeta, nombre, idioma, marcador, tipo).isValid());
        }
        // Fails if no help window came up, in which case the checks inside `accion` were skipped.
        EXPECT_TRUE(visto);
    }
};

// The button number counts from 1: 1 is Back and 2 is Forward, which the tests use to see whether
// either history list has entries.
bool Habilitado(F_INTERNET& f, int boton)
{
    return f.tlbBotonera().ButtonItem(boton)->Widget()->isEnabled();
}

// Whether the text is within the visible part of the page.
bool Visible(F_INTERNET& f, const QString& texto)
{
    QTextBrowser* b = f.Explorador().Browser();
    const QTextCursor c = b->document()->find(texto);
    if (c.isNull())
        return false;
    // Rectangle of the cursor at the end of the first match, in viewport coordinates. Both edges
    // must fit: in a view 400 high, a line from 390 to 408 counts as not visible.
    const QRect r = b->cursorRect(c);
    return r.top() >= 0 && r.bottom() <= b->viewport()->height();
}

} // namespace

TEST_F(VentanaAyuda, IsBuiltFromItsTableWithItsButtonsAndPanels)
{
    F_INTERNET f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_INTERNET::Controles));
    EXPECT_TRUE(testing_support::NoBlankButtons(f.Window())); // the toolbar's pictures
    forms::Toolbar& t = f.tlbBotonera();
    ASSERT_EQ(t.ButtonCount(), 14);
    // Buttons without a key hold their places in the row, so the numbers used elsewhere depend on
    // this order: 4 is Print, 6 is Refresh and 14 is Exit. The list starts at 0 and the buttons at
    // 1, hence i - 1.
    const QStringList claves = {"ATRAS", "ADELANTE", "", "IMPRIMIR", "", "ACTUALIZAR", "", "", "", "", "", "", "", "SALIR"};
    for (int i = 1; i <= 14; ++i)
        EXPECT_EQ(t.ButtonItem(i)->Key(), claves[i - 1]) << i;
    EXPECT_EQ(t.ButtonItem(1)->Style(), forms::tbrDropdown);
    EXPECT_EQ(t.ButtonItem(2)->Style(), forms::tbrDropdown);
    EXPECT_EQ(f.Caption(), QStringLiteral("Conexión a Internet +"));
    ASSERT_EQ(f.stbBarra().PanelCount(), 2);
    EXPECT_EQ(f.stbBarra().PanelItem(1)->Width(), 8500);
    EXPECT_FALSE(f.stbBarra().PanelItem(2)->Visible());
    EXPECT_FALSE(f.pgb().Visible());
}

TEST_F(VentanaAyuda, CaptionsByLanguageAndSpanishTooltips)
{
    const QStringList castellano = {"Atrás", "Adelante", "Imprimir", "Actualizar", "Salir"};
    const QStringList euskera = {"Aurrekoa", "Hurrengoa", "Inprimatu", "Oraingotu", "Irten"};
    const int botones[] = {1, 2, 4, 6, 14};
    // The language is compared with its case: "E" and "Eu" give Basque captions, while "e" and an
    // empty language fall back to Spanish. The tooltips stay Spanish in the five cases.
    for (const auto& [idioma, rotulos] :
         {std::pair{QStringLiteral("E"), euskera}, std::pair{QStringLiteral("Eu"), euskera},
          std::pair{QStringLiteral("e"), castellano}, std::pair{QStringLiteral("C"), castellano},
          std::pair{QString(), castellano}}) {
        F_INTERNET f;
        // Set before Load, so that the language is known when the captions are filled in.
        f.strIdioma = idioma;
        f.Load();
        for (int i = 0; i < 5; ++i) {
            const forms::Button* b = f.tlbBotonera().ButtonItem(botones[i]);
            EXPECT_EQ(b->Caption(), rotulos[i]) << idioma.toStdString();
            EXPECT_EQ(b->ToolTipText(), castellano[i]);
        }
        // With no page followed yet, both history buttons start disabled.
        EXPECT_FALSE(Habilitado(f, 1));
        EXPECT_FALSE(Habilitado(f, 2));
        f.Unload();
    }
}

TEST_F(VentanaAyuda, TheFirstPageShowsAtTheAddressAndTheWindowTakesItsTitle)
{
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        // An empty bookmark still leaves the "#" at the end of the first address, which is why Url
        // is asked for it here.
        EXPECT_EQ(f.Explorador().LocationURL(), Url("indice_C.HTML", "", true));
        EXPECT_EQ(f.Caption(), QStringLiteral("Índice de la ayuda"));
        EXPECT_TRUE(f.Window()->isVisible());
        EXPECT_FALSE(Habilitado(f, 1));
        EXPECT_FALSE(Habilitado(f, 2));
        EXPECT_TRUE(Textos(f, 1).isEmpty());
    });
    // "HTM" opens the window too.
    Escribir("guia_E.HTM", "<html><head><title>Gida</title></head><body>Kaixo</body></html>");
    // The language chooses the file, guia_E.HTM, and also reaches the window, whose Exit button
    // reads "Irten".
    Abrir("guia", "E", "", [&](F_INTERNET& f) {
        EXPECT_EQ(f.Explorador().LocationURL(), Url("guia_E.HTM", "", true));
        EXPECT_EQ(f.Caption(), QStringLiteral("Gida"));
        EXPECT_EQ(f.tlbBotonera().ButtonItem(14)->Caption(), QStringLiteral("Irten"));
    }, "HTM");
    // Neither of the two kinds went through the associated program.
    EXPECT_TRUE(documentos->isEmpty());
}

TEST_F(VentanaAyuda, TheFirstAddressShowsItsBookmarkAndAPageWithoutOneItsTop)
{
    Abrir("largo", "C", "apartado2", [&](F_INTERNET& f) {
        EXPECT_EQ(f.Explorador().LocationURL(), Url("largo_C.HTML", "apartado2"));
        // A scroll position above 0 alone would not show that the right place was reached, so the
        // bookmark's heading must be in view and the top heading out of it.
        EXPECT_GT(f.Explorador().ScrollTop(), 0);
        EXPECT_TRUE(Visible(f, "Apartado dos"));
        EXPECT_FALSE(Visible(f, "Arriba"));
    });
    Abrir("largo", "C", "", [&](F_INTERNET& f) {
        EXPECT_EQ(f.Explorador().ScrollTop(), 0);
        EXPECT_TRUE(Visible(f, "Arriba"));
    });
}

TEST_F(VentanaAyuda, AFollowedLinkIsRecordedAndBackAndForwardReplayIt)
{
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        // The link's own address ends in "#", and the window keeps it as written.
        PulsarEnlace(f, "Primera página");
        EXPECT_EQ(f.Explorador().LocationURL(), Url("pagina1.html", "", true));
        EXPECT_EQ(f.Caption(), QStringLiteral("Página 1"));
        EXPECT_TRUE(Habilitado(f, 1));
        EXPECT_FALSE(Habilitado(f, 2));
        // An entry describes the page that was left. The index was not reached through a link, so
        // it is listed by its title; pages reached through a link are listed by that link's text,
        // as the next step shows.
        EXPECT_EQ(Textos(f, 1), QStringList{"Índice de la ayuda"});
        EXPECT_EQ(Etiquetas(f, 1), QStringList{Url("indice_C.HTML", "", true)});

        PulsarEnlace(f, "Hacia la página 2");
        // The newest entry comes first.
        EXPECT_EQ(Textos(f, 1), (QStringList{"Primera página", "Índice de la ayuda"}));
        EXPECT_EQ(Etiquetas(f, 1)[0], Url("pagina1.html", "", true));

        // Back from page 2, then from "pagina1.html#": forward keeps that address with its "#".
        PulsarBoton(f, "ATRAS");
        // The entry's tag ended in "#", but Back goes to the address without it.
        EXPECT_EQ(f.Explorador().LocationURL(), Url("pagina1.html"));
        EXPECT_EQ(Textos(f, 2), QStringList{"Hacia la página 2"});
        EXPECT_TRUE(Habilitado(f, 2));
        PulsarBoton(f, "ATRAS");
        EXPECT_EQ(f.Explorador().LocationURL(), Url("indice_C.HTML"));
        EXPECT_FALSE(Habilitado(f, 1));
        // Two steps back leave both pages in the forward list, the nearest first. Page 1 was put
        // there with the "#" that its back entry carried, although the window showed it without.
        EXPECT_EQ(Etiquetas(f, 2), (QStringList{Url("pagina1.html", "", true), Url("pagina2.html")}));
        EXPECT_EQ(Textos(f, 2), (QStringList{"Primera página", "Hacia la página 2"}));

        // Forward from "indice_C.HTML#": back gets the address without its "#".
        PulsarBoton(f, "ADELANTE");
        EXPECT_EQ(f.Explorador().LocationURL(), Url("pagina1.html", "", true));
        EXPECT_EQ(Etiquetas(f, 1), QStringList{Url("indice_C.HTML")});
        EXPECT_EQ(Textos(f, 1), QStringList{"Índice de la ayuda"});
        EXPECT_TRUE(Habilitado(f, 1));
        PulsarBoton(f, "ADELANTE");
        // The last forward entry has been used up, so the button is disabled again, and both back
        // entries now lack the "#".
        EXPECT_EQ(f.Explorador().LocationURL(), Url("pagina2.html"));
        EXPECT_FALSE(Habilitado(f, 2));
        EXPECT_EQ(Etiquetas(f, 1), (QStringList{Url("pagina1.html"), Url("indice_C.HTML")}));
    });
}

TEST_F(VentanaAyuda, TenLinksKeepNineBackEntriesAndAChosenItemMovesTheRestForward)
{
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        PulsarEnlace(f, "Primera página");
        // Nine links after the first one make ten pages left behind: the index and pages 1 to 9.
        // The list holds nine, so the oldest is dropped.
        for (int i = 2; i <= 10; ++i)
            PulsarEnlace(f, QStringLiteral("Hacia la página %1").arg(i));
        EXPECT_EQ(f.Caption(), QStringLiteral("Página 10"));
        // Ten links followed: the index fell off the end.
        const QStringList atras = Textos(f, 1);
        ASSERT_EQ(atras.size(), 9);
        EXPECT_EQ(atras.first(), QStringLiteral("Hacia la página 9"));
        EXPECT_EQ(atras.last(), QStringLiteral("Primera página"));

        // Item 3 of the back menu: page 7.
        ElegirDelMenu(f, "ATRAS", 3);
        // The back list reads 9, 8, 7 and so on, so item 3 is page 7. The two entries skipped and
        // the page left, 10, become the forward list 8, 9, 10; of the nine back entries, the six
        // for pages 6 to 1 remain.
        EXPECT_EQ(f.Explorador().LocationURL(), Url("pagina7.html"));
        EXPECT_EQ(Textos(f, 1).size(), 6);
        EXPECT_EQ(Textos(f, 1).first(), QStringLiteral("Hacia la página 6"));
        EXPECT_EQ(Textos(f, 2),
                  (QStringList{"Hacia la página 8", "Hacia la página 9", "Hacia la página 10"}));
        EXPECT_EQ(Etiquetas(f, 2), (QStringList{Url("pagina8.html"), Url("pagina9.html"), Url("pagina10.html")}));
        EXPECT_TRUE(Habilitado(f, 2));

        // Item 2 of the forward menu: page 9; page 8 and page 7 go back.
        ElegirDelMenu(f, "ADELANTE", 2);
        // From the forward list 8, 9, 10, item 2 leaves only page 10 ahead. Page 7, the one left,
        // goes to the back list first and the skipped page 8 on top of it, so Back would lead to
        // page 8.
        EXPECT_EQ(f.Explorador().LocationURL(), Url("pagina9.html"));
        EXPECT_EQ(Textos(f, 2), QStringList{"Hacia la página 10"});
        EXPECT_EQ(Textos(f, 1).mid(0, 3),
                  (QStringList{"Hacia la página 8", "Hacia la página 7", "Hacia la página 6"}));
    });
}

TEST_F(VentanaAyuda, AnAddressContainedInTheHeadsIsNotAddedAgain)
{
    // The page links to itself without a bookmark, while it is opened with "#x": the first click
    // leaves "ancla_C.HTML#x" and the second leaves "ancla_C.HTML".
    Escribir("ancla_C.HTML", "<html><head><title>Anclas</title></head><body>"
                             "<p><a href=\"ancla_C.HTML\">Misma página</a></p></body></html>");
    Abrir("ancla", "C", "x", [&](F_INTERNET& f) {
        PulsarEnlace(f, "Misma página");
        ASSERT_EQ(Etiquetas(f, 1), QStringList{Url("ancla_C.HTML", "x")});
        // The page left ("ancla_C.HTML") is contained in the head's address: not added.
        PulsarEnlace(f, "Misma página");
        // The comparison looks for the address within the newest entry's address, not for
        // equality; with equality there would be two entries here.
        EXPECT_EQ(Etiquetas(f, 1), QStringList{Url("ancla_C.HTML", "x")});
    });
}

TEST_F(VentanaAyuda, RefreshScrollsToTheTopOrGoesBackToTheFirstRecordedAddress)
{
    Abrir("largo", "C", "", [&](F_INTERNET& f) {
        // With no link followed there is no recorded page to return to, so Refresh just scrolls
        // up: the address keeps its "#" and both buttons stay disabled.
        f.Explorador().Browser()->verticalScrollBar()->setValue(400);
        ASSERT_GT(f.Explorador().ScrollTop(), 0);
        PulsarBoton(f, "ACTUALIZAR");
        EXPECT_EQ(f.Explorador().ScrollTop(), 0);
        EXPECT_FALSE(Habilitado(f, 1));
        EXPECT_FALSE(Habilitado(f, 2));
        EXPECT_EQ(f.Explorador().LocationURL(), Url("largo_C.HTML", "", true));
    });
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        PulsarEnlace(f, "Primera página");
        PulsarEnlace(f, "Hacia la página 2");
        // With two links followed, Refresh leaves page 2 for the index, the oldest page of the
        // history, and does not reload page 2.
        PulsarBoton(f, "ACTUALIZAR");
        // Back to the page shown when the first link was followed; page 2 joins the back list.
        EXPECT_EQ(f.Explorador().LocationURL(), Url("indice_C.HTML"));
        EXPECT_EQ(f.Caption(), QStringLiteral("Índice de la ayuda"));
        EXPECT_EQ(Etiquetas(f, 1)[0], Url("pagina2.html"));
        EXPECT_EQ(f.Explorador().ScrollTop(), 0);
    });
}

TEST_F(VentanaAyuda, WebAndMailLinksLeaveThroughTheDesktopAndAddNoHistory)
{
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        PulsarEnlace(f, "Sitio web");
        PulsarEnlace(f, "Correo");
        // The help page stays where it was: both links are handed to the desktop, and neither
        // counts as a page left.
        EXPECT_EQ(f.Explorador().LocationURL(), Url("indice_C.HTML", "", true));
        EXPECT_FALSE(Habilitado(f, 1));
        EXPECT_TRUE(Textos(f, 1).isEmpty());
    });
    EXPECT_EQ(Abiertos(2), (QStringList{"https://www.ejemplo.org/ayuda", "mailto:ayuda@ejemplo.org"}));
}

TEST_F(VentanaAyuda, TheLinkUnderThePointerIsTheStatusText)
{
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        QTextBrowser* b = f.Explorador().Browser();
        const QTextCursor c = b->document()->find(QStringLiteral("Página larga"));
        QTextCursor medio(b->document());
        // Two characters into the link, so that the pointer rests on its text and not on its edge.
        // There is a move and no click: the panel must change by hovering alone.
        medio.setPosition(c.selectionStart() + 2);
        QTest::mouseMove(b->viewport(), b->cursorRect(medio).center());
        // The panel shows the full file address, although the page gives just the relative
        // "largo.html".
        EXPECT_EQ(f.stbBarra().PanelItem(1)->Text(), Url("largo.html"));
    });
}

namespace {

// One printer, a PDF file.
class ImpresoraPdf : public forms::PrinterProvider {
public:
    explicit ImpresoraPdf(QString path) : m_path(std::move(path)) {}
    QStringList Names() const override { return {QStringLiteral("PDF Ayuda")}; }
    QString DefaultName() const override { return QStringLiteral("PDF Ayuda"); }
    // A name other than the one offered gives no printer. A known one gets a new PdfPrinter on the
    // same path, owned by the caller.
    std::unique_ptr<forms::Printer> Open(const QString& name) override
    {
        if (name != QLatin1String("PDF Ayuda"))
            return nullptr;
        return std::make_unique<forms::PdfPrinter>(m_path);
    }

private:
    QString m_path;
};

} // namespace

TEST_F(VentanaAyuda, PrintSendsThePageToTheChosenPrinter)
{
    const QString pdf = dir.file("pagina.pdf");
    // The provider is shared beyond this test, so the previous one is kept and put back once the
    // window has closed.
    auto previo = forms::SetPrinterProvider(std::make_unique<ImpresoraPdf>(pdf));
    // Two answers for two presses of Print, in this order: the first cancels, the second chooses
    // the PDF printer.
    rec.ExpectPrinter("", 1, true).ExpectPrinter("PDF Ayuda");
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        PulsarBoton(f, "IMPRIMIR"); // cancelled
        // A cancelled choice must not leave a file behind, which also makes sure that the text
        // read below comes from the second press.
        EXPECT_FALSE(QFile::exists(pdf));
        PulsarBoton(f, "IMPRIMIR");
    });
    forms::SetPrinterProvider(std::move(previo));
    ASSERT_EQ(rec.Count(), 2);
    EXPECT_EQ(rec.Boxes()[0].text, QStringLiteral("PDF Ayuda")); // the default printer offered
    QProcess p;
    // The external program pdftotext writes the text to its standard output because of the "-". If
    // it can't be started, waitForFinished returns false and the test stops here.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Looks for the heading and two link texts, since a blank PDF would also exist as a file.
    EXPECT_TRUE(texto.contains("Índice")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Primera página")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Sitio web")) << texto.toStdString();
}

TEST_F(VentanaAyuda, TheCloseBoxClosesTheWindowToo)
{
    // Abrir finds the form unloaded and does not press Exit; the test passes if the help manager
    // returns after the close as it does after the button.
    Abrir("indice", "C", "", [&](F_INTERNET& f) { f.Window()->close(); });
}

TEST_F(VentanaAyuda, ResizingKeepsTheMarginsAndNeverShrinksBelowZero)
{
    Abrir("indice", "C", "", [&](F_INTERNET& f) {
        const int ancho = f.Explorador().Width();
        const int alto = f.Explorador().Height();
        const int barra = f.stbBarra().Top();
        f.Move(f.Left(), f.Top(), f.Width() + 1500, f.Height() + 900);
        // Lets the resize reach the form before the controls are measured.
        QCoreApplication::processEvents();
        // The browser takes up the whole growth in both directions, while the status bar keeps its
        // height and moves down.
        EXPECT_EQ(f.Explorador().Width(), ancho + 1500);
        EXPECT_EQ(f.Explorador().Height(), alto + 900);
        EXPECT_EQ(f.stbBarra().Top(), barra + 900);
        // The progress bar sits 50 below the status bar's top and moves with it.
        EXPECT_EQ(f.pgb().Top(), barra + 950);
        EXPECT_EQ(f.tlbBotonera().Width(), f.ScaleWidth());
        // Smaller than the design by more than the browser's height: the browser's height stays.
        const int antes = f.Explorador().Height();
        // Takes back the 900 added above and then the browser's first height plus 300 more. With a
        // first height of 5000, following the window would give 5000 - 5300 = -300, so the browser
        // keeps the 5900 it had.
        f.Move(f.Left(), f.Top(), f.Width(), f.Height() - 900 - alto - 300);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.Explorador().Height(), antes);
    });
}
