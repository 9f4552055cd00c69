// The toolbar with drop-down buttons, the status bar with panels and the browser control of help
// pages: collections and their errors, events raised by the mouse and the keys, events wired by
// handler name, addresses and what a navigation raises.
#include "forms/Forms.h"
#include "support/ErrorNumber.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using testing_support::errorOf;

namespace {

using namespace forms::kind;

// The three controls fill the form's height of 4000 without gaps: 0 to 700, 700 to 3700 and 3700
// to 4000. Align 1 keeps the toolbar at the top, Align 2 the status bar at the bottom.
constexpr forms::ControlDef kBarras[] = {
    {"tlb", -1, Toolbar, {}, {0, 0, 6000, 700}, {{"Align", 1}}},
    {"web", -1, WebBrowser, {}, {0, 700, 6000, 3000}, {}},
    {"stb", -1, StatusBar, {}, {0, 3700, 6000, 300}, {{"Align", 2}}},
};

// Writes every event it handles into sucesos as one line of text, in the order raised, so a test
// can check both content and sequence. Setting cancelar makes it refuse the navigations that
// follow.
class F_BARRAS : public forms::Form {
public:
    F_BARRAS() : Form(QStringLiteral("F_BARRAS"))
    {
        SetClientSize(6000, 4000);
        Build(kBarras);
        On("tlb_ButtonClick", &F_BARRAS::tlb_ButtonClick);
        On("tlb_ButtonMenuClick", &F_BARRAS::tlb_ButtonMenuClick);
        On("web_BeforeNavigate2", &F_BARRAS::web_BeforeNavigate2);
        On("web_NavigateComplete2", &F_BARRAS::web_NavigateComplete2);
        On("web_StatusTextChange", &F_BARRAS::web_StatusTextChange);
    }
    forms::Toolbar& tlb() const { return CtlAs<forms::Toolbar>(QStringLiteral("tlb")); }
    forms::WebBrowser& web() const { return CtlAs<forms::WebBrowser>(QStringLiteral("web")); }
    forms::StatusBar& stb() const { return CtlAs<forms::StatusBar>(QStringLiteral("stb")); }

    QStringList sucesos;
    bool cancelar = false;

private:
    void tlb_ButtonClick(forms::Button* Button) { sucesos << "click " + Button->Key(); }
    void tlb_ButtonMenuClick(forms::ButtonMenu* ButtonMenu)
    {
        // Gives the owning button's key, the item's position and its tag, such as "menu ATRAS 2
        // p2".
        sucesos << QStringLiteral("menu %1 %2 %3").arg(ButtonMenu->Parent()->Key()).arg(ButtonMenu->Index()).arg(ButtonMenu->Tag());
    }
    void web_BeforeNavigate2(const QString& URL, const QString& TargetFrameName, bool& Cancel)
    {
        // The active element's text is noted at this moment because it is empty again once the
        // navigation has ended. The entry is written before Cancel is set, so a refused navigation
        // is recorded too.
        sucesos << "antes " + URL + " [" + TargetFrameName + "] " + web().ActiveElementText();
        Cancel = cancelar;
    }
    void web_NavigateComplete2(const QString& URL) { sucesos << "hecho " + URL; }
    void web_StatusTextChange(const QString& Text) { sucesos << "estado " + Text; }
};

QString UrlDe(const QString& path, const QString& resto = QString())
{
    // The rest is added after the conversion, because fromLocalFile would take a # as part of the
    // file name and encode it as %23.
    return QUrl::fromLocalFile(path).toString() + resto;
}

} // namespace

TEST(BarraHerramientas, ButtonsAndMenusByPositionAndKey)
{
    F_BARRAS f;
    forms::Toolbar& t = f.tlb();
    t.AddButton("UNO", "Uno", forms::tbrDropdown);
    t.AddButton("", "", forms::tbrSeparator);
    t.AddButton("DOS", "Dos");
    EXPECT_EQ(t.ButtonCount(), 3);
    // Keys are found whatever their case. Positions count from 1 and the separator takes one, so
    // DOS is third.
    EXPECT_EQ(t.ButtonItem("dos")->Index(), 3);
    EXPECT_EQ(errorOf([&] { t.AddButton("Uno"); }), forms::errKeyNotUnique);
    // Position 4 also shows that the refused "Uno" above left no button behind.
    EXPECT_EQ(errorOf([&] { t.ButtonItem(4); }), forms::errIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { t.ButtonItem("TRES"); }), forms::errElementNotFound);
    EXPECT_EQ(errorOf([&] { t.AddButton("CON", "", forms::tbrDefault, "IMAGEN"); }), forms::errImageListNotSet);

    forms::Button* uno = t.ButtonItem(1);
    // A position of -1 appends, and any other inserts there: b, then a before it, then c at the
    // end gives a, b, c. One past the last is allowed, as 3 is with two items, but 5 with three is
    // not.
    uno->AddButtonMenu(-1, "", "b")->SetTag("tb");
    uno->AddButtonMenu(1, "", "a")->SetTag("ta");
    uno->AddButtonMenu(3, "", "c");
    EXPECT_EQ(errorOf([&] { uno->AddButtonMenu(5, "", "x"); }), forms::errIndexOutOfBounds);
    ASSERT_EQ(uno->ButtonMenuCount(), 3);
    EXPECT_EQ(uno->ButtonMenuItem(1)->Text(), "a");
    // The tag moved along with its item when "a" was put in front.
    EXPECT_EQ(uno->ButtonMenuItem(2)->Tag(), "tb");
    EXPECT_EQ(uno->ButtonMenuItem(3)->Index(), 3);
    uno->RemoveButtonMenu(1);
    EXPECT_EQ(uno->ButtonMenuItem(1)->Text(), "b");
    // Removing the first left b and c, so there is no third any more.
    EXPECT_EQ(errorOf([&] { uno->RemoveButtonMenu(3); }), forms::errIndexOutOfBounds);
    uno->ClearButtonMenus();
    EXPECT_EQ(uno->ButtonMenuCount(), 0);
}

TEST(BarraHerramientas, TheMouseRaisesButtonClickAndTheKeysChooseAMenuItem)
{
    F_BARRAS f;
    forms::Toolbar& t = f.tlb();
    forms::Button* atras = t.AddButton("ATRAS", "Atrás", forms::tbrDropdown);
    forms::Button* salir = t.AddButton("SALIR", "Salir");
    atras->AddButtonMenu(1, "", "Primera")->SetTag("p1");
    atras->AddButtonMenu(2, "", "Segunda")->SetTag("p2");
    f.Show();
    QWidget* w = atras->Widget();
    // A quarter of the way across lies on the button's own part; the presses near the right edge
    // below land on its drop-down arrow instead.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 4, w->height() / 2));
    QTest::mouseClick(salir->Widget(), Qt::LeftButton);
    salir->SetEnabled(false);
    // A disabled button raises nothing, so "click SALIR" appears only once in the list below.
    QTest::mouseClick(salir->Widget(), Qt::LeftButton);
    // Set before the press, so the keys arrive with the menu open even if the press has not
    // returned yet. Two Downs reach the second item and Return chooses it.
    QTimer::singleShot(50, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() / 2));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() / 2));
    EXPECT_EQ(f.sucesos, (QStringList{"click ATRAS", "click SALIR", "menu ATRAS 2 p2"}));
    f.Unload();
}

TEST(BarraHerramientas, AlignedBarsSpanTheTopAndBottomOfTheirContainer)
{
    F_BARRAS f;
    f.Show();
    f.Move(f.Left(), f.Top(), f.Width() + 1500, f.Height());
    // Lets the pending resize events run, so the bars have been laid out again before they are
    // measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.tlb().Width(), f.ScaleWidth());
    EXPECT_EQ(f.tlb().Top(), 0);
    f.Move(f.Left(), f.Top(), f.Width(), f.Height() + 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.stb().Width(), f.ScaleWidth());
    // The bar's lower edge must meet the form's inner height, which shows it moved down by the
    // added height instead of staying at 3700.
    EXPECT_EQ(f.stb().Top() + f.stb().Height(), f.ScaleHeight());
    EXPECT_EQ(errorOf([&] { f.tlb().SetAlign(3); }), forms::errInvalidPropertyValue);
    f.Unload();
}

TEST(BarraEstado, PanelsWithTheirTextsWidthsAndVisibility)
{
    F_BARRAS f;
    forms::StatusBar& s = f.stb();
    s.AddPanel("TEXTO", "Listo", 4000);
    // An empty key is allowed, and a hidden panel still counts and keeps its position.
    s.AddPanel("", "", 1500)->SetVisible(false);
    EXPECT_EQ(s.PanelCount(), 2);
    EXPECT_EQ(s.PanelItem("texto")->Text(), "Listo");
    EXPECT_EQ(s.PanelItem(1)->Width(), 4000);
    EXPECT_FALSE(s.PanelItem(2)->Visible());
    s.PanelItem(1)->SetWidth(2500);
    // Width is kept in the form's units while the label measures pixels, hence the conversion.
    EXPECT_EQ(s.PanelItem(1)->Label()->width(), forms::ToPixels(2500));
    EXPECT_EQ(errorOf([&] { s.PanelItem(3); }), forms::errIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { s.AddPanel("Texto"); }), forms::errKeyNotUnique);
    EXPECT_EQ(errorOf([&] { s.PanelItem(1)->SetWidth(-1); }), forms::errInvalidPropertyValue);
}

TEST(Navegador, AddressesBecomeFileUrlsWithTheirBookmark)
{
    const QString actual = QDir::currentPath();
    struct Caso {
        QString direccion;
        QString url;
        bool almohadilla;
    };
    // A # in the file name's part starts the bookmark, and even a lone one sets the flag; one in a
    // folder's name belongs to the path and becomes %23. Backslashes turn into slashes, a bare
    // name is taken from the current folder, and full addresses pass unchanged.
    const Caso casos[] = {
        {"/h/indice_C.HTML#", "file:///h/indice_C.HTML#", true},
        {"/h/indice_C.HTML#apartado2", "file:///h/indice_C.HTML#apartado2", true},
        {"/h#x/indice_C.HTML", "file:///h%23x/indice_C.HTML", false},
        {"\\h\\indice_C.HTML#b", "file:///h/indice_C.HTML#b", true},
        {"indice_C.HTML", QUrl::fromLocalFile(actual + "/indice_C.HTML").toString(), false},
        {"file:///h/a.html#z", "file:///h/a.html#z", true},
        {"https://ejemplo.org/a", "https://ejemplo.org/a", false},
    };
    for (const Caso& c : casos) {
        // Declared anew for each case, so a true from the one before cannot carry over.
        bool almohadilla = false;
        const QUrl url = forms::AddressToUrl(c.direccion, &almohadilla);
        EXPECT_EQ(url.toString(), c.url) << c.direccion.toStdString();
        EXPECT_EQ(almohadilla, c.almohadilla) << c.direccion.toStdString();
    }
}

TEST(Navegador, ANavigationRaisesItsEventsAndALinkIsTheActiveElement)
{
    testing_support::ScratchDir dir;
    auto escribir = [&](const QString& nombre, const QString& html) {
        QFile f(dir.file(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
    };
    // The link's text is split by the bold tag, so its full wording has to be put together from
    // several pieces. Page B has an empty title to bring out the fallback name.
    escribir("a.html", "<html><head><title>Página A</title></head><body>"
                       "<p><a href=\"b.html#\">Hacia <b>la B</b></a></p></body></html>");
    escribir("b.html", "<html><head><title></title></head><body><p>Texto de B</p></body></html>");
    F_BARRAS f;
    f.Show();
    forms::WebBrowser& web = f.web();
    EXPECT_FALSE(web.Busy());
    EXPECT_EQ(web.LocationName(), QString());
    web.Navigate2(dir.file("a.html#"));
    EXPECT_EQ(web.LocationURL(), UrlDe(dir.file("a.html"), "#"));
    EXPECT_EQ(web.LocationName(), "Página A");
    // No link started this navigation, so nothing follows the brackets.
    EXPECT_EQ(f.sucesos, (QStringList{"antes " + UrlDe(dir.file("a.html"), "#") + " [] ",
                                      "hecho " + UrlDe(dir.file("a.html"), "#")}));
    // Emptied so that the positions checked below count from the mouse's first event.
    f.sucesos.clear();

    // The link clicked with the mouse: its whole text is the active element while it starts.
    QTextBrowser* b = web.Browser();
    // On its bold part.
    const QTextCursor hallado = b->document()->find("la B");
    QTextCursor medio(b->document());
    // One character into the match puts the cursor inside the bold text, so the point taken from
    // its rectangle lies on the link.
    medio.setPosition(hallado.selectionStart() + 1);
    const QPoint punto = b->cursorRect(medio).center();
    // Moving over the link first is what raises the status text, ahead of the click's navigation.
    QTest::mouseMove(b->viewport(), punto);
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, punto);
    // Only a minimum is asked, as further status changes may come between; the checks therefore
    // look at the first entry, the last one and one anywhere.
    ASSERT_GE(f.sucesos.size(), 3);
    EXPECT_EQ(f.sucesos[0], "estado " + UrlDe(dir.file("b.html"), "#"));
    EXPECT_TRUE(f.sucesos.contains("antes " + UrlDe(dir.file("b.html"), "#") + " [] Hacia la B"));
    EXPECT_EQ(f.sucesos.last(), "hecho " + UrlDe(dir.file("b.html"), "#"));
    EXPECT_EQ(web.ActiveElementText(), QString());
    // Without a title the location name is the file's.
    EXPECT_EQ(web.LocationName(), "b.html");
    EXPECT_TRUE(web.Text().contains("Texto de B"));

    // A cancelled navigation changes nothing; a missing file or a link shows a page saying so.
    f.cancelar = true;
    web.Navigate2(dir.file("a.html"));
    EXPECT_EQ(web.LocationURL(), UrlDe(dir.file("b.html"), "#"));
    f.cancelar = false;
    // The link points to a page that exists, so the refusal comes from its being a link and not
    // from a missing target.
    ASSERT_TRUE(QFile::link(dir.file("a.html"), dir.file("enlace.html")));
    for (const QString& nombre : {QStringLiteral("no_esta.html"), QStringLiteral("enlace.html")}) {
        web.Navigate2(dir.file(nombre));
        // Unlike a cancelled navigation, a failed one does move the location to the address asked
        // for.
        EXPECT_EQ(web.LocationURL(), UrlDe(dir.file(nombre)));
        EXPECT_TRUE(web.Text().contains("No se puede mostrar la página")) << nombre.toStdString();
    }
    f.Unload();
}

TEST(Navegador, AHandlerOfTheWrongShapeIsRefused)
{
    // One handler lacks the event's parameter and the other takes a number where a button is
    // passed. Both names and controls exist, so only the signature can be refused.
    struct F_MAL : forms::Form {
        F_MAL() : Form(QStringLiteral("F_MAL")) { Build(kBarras); }
        void web_NavigateComplete2() {}
        void tlb_ButtonClick(int) {}
    };
    F_MAL f;
    // The mismatch is reported by On itself, when the handler is registered, without any event
    // having to be raised.
    EXPECT_EQ(errorOf([&] { f.On("web_NavigateComplete2", &F_MAL::web_NavigateComplete2); }), 450);
    EXPECT_EQ(errorOf([&] { f.On("tlb_ButtonClick", &F_MAL::tlb_ButtonClick); }), 450);
}
