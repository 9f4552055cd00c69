/*
 * Shows pages in a browser control under a toolbar with back, forward, print, refresh and exit
 * commands. Navigation started by the user from a page arrives through the browser's
 * before-navigate event, which stores the page being left in the back list; the toolbar commands
 * move pages between the back and forward lists themselves. The flag booNavegando tells the two
 * apart: commands set it before navigating and the navigate-complete event clears it. Each history
 * list is mirrored, position by position, by the drop-down menu of its button, so both must change
 * together. The current address, title and frame are kept apart from the lists and enter one only
 * when the page is left.
 */
#include "DKLIB_GAYU/Formularios/F_INTERNET.h"

#include "DKLIB_GAYU/HelpFiles.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Printer.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "win/Processes.h"

#include <QPainter>
#include <QPolygon>
#include <QUrl>

namespace DKLIB_GAYU_Formularios {

namespace {

using namespace forms::kind;

// The heights stack to the client height set by the constructor: 840 + 5880 + 360 = 7080. The
// progress bar starts 50 below the top of the status bar (6770 against 6720), an offset that
// Resize keeps.
constexpr forms::ControlDef kControles[] = {
    {"imgLista", -1, ImageList, {}, {}, {{"ImageWidth", 24}, {"ImageHeight", 24}}},
    {"tlbBotonera", -1, Toolbar, {}, {0, 0, 10200, 840}, {{"Align", 1}}},
    {"Explorador", -1, WebBrowser, {}, {0, 840, 10200, 5880}, {{"TabIndex", 0}}},
    {"stbBarra", -1, StatusBar, {}, {0, 6720, 10200, 360}, {{"Align", 2}}},
    {"pgb", -1, ProgressBar, {}, {8580, 6770, 1440, 260}, {{"Visible", false}}},
};

// The buttons of the toolbar, in their positions: key, picture, tooltip, style.
struct BotonDef {
    const char* key;
    int style;
};
// Positions count from 1 and include separators and placeholders, which is why the exit button is
// number 14. Inserting or removing an entry means renumbering kRotulos, and the handlers take back
// and forward to be 1 and 2.
constexpr BotonDef kBotones[] = {
    {"ATRAS", forms::tbrDropdown},   {"ADELANTE", forms::tbrDropdown}, {"", forms::tbrSeparator},
    {"IMPRIMIR", forms::tbrDefault}, {"", forms::tbrSeparator},        {"ACTUALIZAR", forms::tbrDefault},
    {"", forms::tbrPlaceholder},     {"", forms::tbrPlaceholder},      {"", forms::tbrPlaceholder},
    {"", forms::tbrPlaceholder},     {"", forms::tbrPlaceholder},      {"", forms::tbrPlaceholder},
    {"", forms::tbrPlaceholder},     {"SALIR", forms::tbrDefault},
};
// Width of one placeholder; the seven of them leave a gap of 7 x 240 = 1680 before the exit
// button.
constexpr int kAnchoEspacio = 240;

// The captions of the five commands by position, Spanish and Basque; the tooltips are the Spanish ones.
struct Rotulo {
    int boton;
    const char* castellano;
    const char* euskera;
};
// Kept as UTF-8 because of the accents, so these texts must be read with fromUtf8, unlike the
// keys.
constexpr Rotulo kRotulos[] = {
    {1, "Atrás", "Aurrekoa"},        {2, "Adelante", "Hurrengoa"}, {4, "Imprimir", "Inprimatu"},
    {6, "Actualizar", "Oraingotu"}, {14, "Salir", "Irten"},
};

constexpr int kAnchoPanelSolo = 8500;
constexpr int kAnchoPanelProgreso = 1500;

const QString kTituloVentana = QStringLiteral("Conexión a Internet +");

// Draws the picture for a button key at the 24 x 24 size declared for the image list. A key
// without a branch of its own gets the door of the exit button.
QPixmap Pictograma(const char* clave)
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 70, 140), 1));
    g.setBrush(QColor(70, 120, 200));
    const QString k = QString::fromLatin1(clave);
    if (k == QLatin1String("ATRAS"))
        g.drawPolygon(QPolygon({QPoint(3, 12), QPoint(12, 3), QPoint(12, 8), QPoint(21, 8), QPoint(21, 16),
                                QPoint(12, 16), QPoint(12, 21)}));
    else if (k == QLatin1String("ADELANTE"))
        g.drawPolygon(QPolygon({QPoint(21, 12), QPoint(12, 3), QPoint(12, 8), QPoint(3, 8), QPoint(3, 16),
                                QPoint(12, 16), QPoint(12, 21)}));
    else if (k == QLatin1String("IMPRIMIR")) {
        g.setBrush(Qt::white);
        g.drawRect(7, 2, 10, 8);
        g.setBrush(QColor(170, 170, 170));
        g.drawRect(2, 9, 20, 9);
        g.setBrush(Qt::white);
        g.drawRect(7, 15, 10, 7);
    } else if (k == QLatin1String("ACTUALIZAR")) {
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(40, 140, 60), 3));
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 30 degrees and spans
        // 300, leaving a gap of 60 for the arrow head.
        g.drawArc(4, 4, 16, 16, 30 * 16, 300 * 16);
        g.setBrush(QColor(40, 140, 60));
        g.drawPolygon(QPolygon({QPoint(19, 2), QPoint(22, 10), QPoint(14, 9)}));
    } else {
        g.setBrush(QColor(200, 60, 50));
        g.drawRect(5, 2, 12, 20);
        g.setBrush(Qt::white);
        g.drawEllipse(13, 11, 2, 2);
    }
    return p;
}

// The box of the procedures that report their failure and go on.
void CajaErrorInternet(const std::exception& e, const char* procedimiento)
{
    // The procedure name is appended to the error text, so a failure in Resize ends with "en
    // F_INTERNET.Resize.".
    vb::MsgBox(vb::ErrDescription(e) + QStringLiteral("\r\nen F_INTERNET.") + QString::fromUtf8(procedimiento) +
                   QStringLiteral(".\r\n"),
               vb::vbCritical, QStringLiteral("Error"));
}

// A step whose failure is passed over silently.
template <class F>
void Silencioso(F&& paso)
{
    try {
        paso();
    } catch (const std::exception&) {
    }
}

bool EsDireccionWeb(const QString& url)
{
    const QString esquema = QUrl(url.trimmed()).scheme().toLower();
    return esquema == QLatin1String("http") || esquema == QLatin1String("https") || esquema == QLatin1String("mailto");
}

// Whether the address names a bookmark: something after the "#" of its file name.
bool TieneMarcador(const QString& url)
{
    return !forms::AddressToUrl(url).fragment().isEmpty();
}

} // namespace

const forms::ControlTable F_INTERNET::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_INTERNET);

F_INTERNET::F_INTERNET() : Form(QStringLiteral("F_INTERNET"))
{
    SetCaption(kTituloVentana);
    SetClientSize(10200, 7080);
    // Creates the controls, so it must come before the accessors below, which look them up by
    // name.
    Build(Controles);
    // The pictures are stored under the same keys as the buttons, which is how each button finds
    // its own.
    for (const char* clave : {"ATRAS", "ADELANTE", "IMPRIMIR", "ACTUALIZAR", "SALIR"})
        imgLista().Add(Pictograma(clave), QString::fromLatin1(clave));
    Window()->setWindowIcon(QIcon(Pictograma("ADELANTE")));
    tlbBotonera().SetImageList(&imgLista());
    for (const BotonDef& b : kBotones) {
        const QString clave = QString::fromLatin1(b.key);
        // The key is passed twice, as the button's key and as its picture; separators and
        // placeholders pass an empty text for both.
        forms::Button* boton = tlbBotonera().AddButton(clave, QString(), b.style, clave);
        if (b.style == forms::tbrPlaceholder)
            boton->SetWidth(kAnchoEspacio);
    }
    for (const Rotulo& r : kRotulos)
        tlbBotonera().ButtonItem(r.boton)->SetToolTipText(QString::fromUtf8(r.castellano));
    // The first panel takes the browser's status text; the second one stays hidden, like the
    // progress bar placed over it.
    stbBarra().AddPanel(QString(), QString(), kAnchoPanelSolo);
    stbBarra().AddPanel(QString(), QString(), kAnchoPanelProgreso)->SetVisible(false);
    On("tlbBotonera_ButtonClick", &F_INTERNET::tlbBotonera_ButtonClick);
    On("tlbBotonera_ButtonMenuClick", &F_INTERNET::tlbBotonera_ButtonMenuClick);
    On("Explorador_StatusTextChange", &F_INTERNET::Explorador_StatusTextChange);
    On("Explorador_BeforeNavigate2", &F_INTERNET::Explorador_BeforeNavigate2);
    On("Explorador_NavigateComplete2", &F_INTERNET::Explorador_NavigateComplete2);
}

forms::Toolbar& F_INTERNET::tlbBotonera() const
{
    return CtlAs<forms::Toolbar>(QStringLiteral("tlbBotonera"));
}
forms::WebBrowser& F_INTERNET::Explorador() const
{
    return CtlAs<forms::WebBrowser>(QStringLiteral("Explorador"));
}
forms::StatusBar& F_INTERNET::stbBarra() const
{
    return CtlAs<forms::StatusBar>(QStringLiteral("stbBarra"));
}
forms::ProgressBar& F_INTERNET::pgb() const
{
    return CtlAs<forms::ProgressBar>(QStringLiteral("pgb"));
}
forms::ImageList& F_INTERNET::imgLista() const
{
    return CtlAs<forms::ImageList>(QStringLiteral("imgLista"));
}

// ---- Life of the window --------------------------------------------------------------------------

void F_INTERNET::Form_Load()
{
    colAtras.Clear();
    colAdelante.Clear();
    booNavegando = false;
    // Each step has its own handler: a failure shows a box and the rest still run, so the mouse
    // pointer is restored even when an earlier step fails.
    auto paso = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            vb::MsgBox(vb::ErrDescription(e), vb::vbCritical, QStringLiteral("Form_Load"));
        }
    };
    paso([] { forms::Screen::SetMousePointer(forms::vbHourglass); });
    paso([this] {
        // The sizes at load are the reference for Resize, which does nothing until the form width
        // is above 0.
        lngAnchoForm = Width();
        lngAltoForm = Height();
        lngAnchoExplorador = Explorador().Width();
        lngAltoExplorador = Explorador().Height();
        lngTopBarra = stbBarra().Top();
    });
    paso([this] {
        tlbBotonera().ButtonItem(1)->SetEnabled(false);
        tlbBotonera().ButtonItem(2)->SetEnabled(false);
    });
    paso([this] {
        // Only the first letter counts; anything that does not start with a capital E, an empty
        // text included, gives the Spanish captions.
        const bool euskera = strIdioma.startsWith(QLatin1Char('E'));
        for (const Rotulo& r : kRotulos)
            tlbBotonera().ButtonItem(r.boton)->SetCaption(QString::fromUtf8(euskera ? r.euskera : r.castellano));
    });
    paso([] { forms::Screen::SetMousePointer(forms::vbDefault); });
    // The first page is not loaded here but in the first activation that follows.
    booPendienteActivar = true;
}

void F_INTERNET::Form_Activate()
{
    if (!booPendienteActivar)
        return;
    // Cleared before navigating, so a further activation does not load the start page again, even
    // if this attempt fails.
    booPendienteActivar = false;
    Silencioso([this] { Navegar(strURL, QString()); });
}

void F_INTERNET::Form_Resize()
{
    Resize();
}

void F_INTERNET::Form_Unload(int& Cancel)
{
    (void)Cancel;
    colAtras.Clear();
    colAdelante.Clear();
}

void F_INTERNET::Resize()
{
    // Resizing can be signalled before Form_Load has measured the window; without the reference
    // sizes the differences would mean nothing.
    if (!IsLoaded() || lngAnchoForm <= 0)
        return;
    try {
        // Positive when the window has shrunk since loading. If it was 10400 wide and is now 9400,
        // the difference is 1000 and a browser of 10200 becomes 9200.
        const int difAncho = lngAnchoForm - Width();
        const int difAlto = lngAltoForm - Height();
        // A size that would reach 0 or less is not applied, so the control keeps its last one.
        if (lngAltoExplorador - difAlto > 0)
            Explorador().SetHeight(lngAltoExplorador - difAlto);
        if (lngAnchoExplorador - difAncho > 0)
            Explorador().SetWidth(lngAnchoExplorador - difAncho);
        if (lngTopBarra - difAlto > 0) {
            stbBarra().SetTop(lngTopBarra - difAlto);
            pgb().SetTop(stbBarra().Top() + 50);
        }
    } catch (const std::exception& e) {
        CajaErrorInternet(e, "Resize");
    }
}

// ---- Navigation ----------------------------------------------------------------------------------

void F_INTERNET::ActualizarTitulo()
{
    const QString titulo = Explorador().DocumentTitle().trimmed();
    // A page without a title, or with a blank one, gets the general caption.
    SetCaption(titulo.isEmpty() ? QStringLiteral("Ayuda") : titulo);
}

void F_INTERNET::Navegar(const QString& p_strURL, const QString& p_strFrame)
{
    // The page is loaded when Navigate2 returns: nothing to wait for. It shows from its top unless
    // the address names a bookmark, which the browser has brought into view.
    Explorador().Navigate2(p_strURL, p_strFrame);
    if (!TieneMarcador(p_strURL))
        Explorador().SetScrollTop(0);
    ActualizarTitulo();
}

bool F_INTERNET::booElementoActivo() const
{
    // The text or source of the active element is taken as the sign that the user chose something
    // on the page.
    return !Explorador().ActiveElementText().isEmpty() || !Explorador().ActiveElementSrc().isEmpty();
}

bool F_INTERNET::booNavegacionDeUsuario() const
{
    const forms::WebBrowser& e = Explorador();
    // Three conditions must hold: the browser is still at the location last noted (or none was
    // noted yet), there is a page to return to, and an element is active.
    return (strUbicacionActual.isEmpty() || e.LocationName().contains(strUbicacionActual)) &&
           !e.LocationURL().trimmed().isEmpty() && booElementoActivo();
}

void F_INTERNET::Explorador_BeforeNavigate2(const QString& URL, const QString& TargetFrameName, bool& Cancel)
{
    // Web and mail addresses leave the window for the user's own programs and are not recorded.
    if (EsDireccionWeb(URL)) {
        // Cancelling keeps the current page on view while the address opens outside.
        Cancel = true;
        Silencioso([&] { win::ShellOpen(URL.trimmed(), QStringLiteral("Ayuda")); });
        return;
    }
    Silencioso([&] {
        // Navigation started by the toolbar commands is skipped because they update the lists
        // themselves. The return leaves only this step; the location name is still refreshed
        // below.
        if (booNavegando || !booNavegacionDeUsuario())
            return;
        tlbBotonera().ButtonItem(1)->SetEnabled(true);
        // The first recorded move also fixes the start page's title, which Actualizar needs to
        // return there.
        if (strTituloActual.isEmpty()) {
            strTituloActual = Explorador().DocumentTitle();
            strTituloInicial = strTituloActual;
        }
        QString anterior;
        // With no current address yet, the page being left is the start page, and its data come
        // from the browser. From start page A, a link to B stores A and makes B current; a link
        // from B to C then stores B.
        if (strURLActual.trimmed().isEmpty()) {
            strURLInicial = Explorador().LocationURL();
            strUbicacionInicial = Explorador().LocationName();
            strFrameInicial = TargetFrameName;
            anterior = Explorador().LocationURL();
        } else {
            anterior = strURLActual;
        }
        forms::DoEvents();
        // Must run before the current fields are overwritten, because it stores the title and
        // frame of the page being left.
        AgregarAtras(anterior, strTituloActual, strFrameActual);
        strURLActual = URL;
        strFrameActual = TargetFrameName;
        // The new page is not loaded yet, so its title in the history is the text of the chosen
        // element, or its source when it has no text, as with an image.
        const QString texto = Explorador().ActiveElementText();
        strTituloActual = texto.isEmpty() ? Explorador().ActiveElementSrc() : texto;
    });
    Silencioso([&] { strUbicacionActual = Explorador().LocationName(); });
}

void F_INTERNET::Explorador_NavigateComplete2(const QString& URL)
{
    (void)URL;
    Silencioso([this] { ActualizarTitulo(); });
    // Stands outside the silent steps so that a failure to read the title cannot leave the flag
    // set, which would stop later links from being recorded.
    booNavegando = false;
    Silencioso([this] { strUbicacionActual = Explorador().LocationName(); });
}

void F_INTERNET::Explorador_StatusTextChange(const QString& Text)
{
    Silencioso([&] { stbBarra().PanelItem(1)->SetText(Text); });
}

// ---- History -------------------------------------------------------------------------------------

void F_INTERNET::ReconstruirMenu(DKLIB_GAYU::HistoryList& lista, int boton)
{
    // Menu item i must match list entry i: the commands take address and title from the menu and
    // the frame from the list at the same position. The whole menu is rebuilt to keep them
    // aligned.
    forms::Button* b = tlbBotonera().ButtonItem(boton);
    b->ClearButtonMenus();
    for (int i = 1; i <= lista.Count(); ++i)
        b->AddButtonMenu(i, QString(), lista.Entry(i).titulo)->SetTag(lista.Entry(i).tag);
}

void F_INTERNET::Agregar(DKLIB_GAYU::HistoryList& lista, int boton, const QString& url, const QString& titulo,
                         const QString& frame)
{
    // The button is enabled even when Add returns false; in that case the menu is left as it is.
    tlbBotonera().ButtonItem(boton)->SetEnabled(true);
    if (lista.Add(url, titulo, frame))
        ReconstruirMenu(lista, boton);
}

void F_INTERNET::AgregarAtras(const QString& p_strURL, const QString& p_strTitulo, const QString& p_strFrame)
{
    Agregar(colAtras, 1, p_strURL, p_strTitulo, p_strFrame);
}

void F_INTERNET::AgregarAdelante(const QString& p_strURL, const QString& p_strTitulo, const QString& p_strFrame)
{
    Agregar(colAdelante, 2, p_strURL, p_strTitulo, p_strFrame);
}

void F_INTERNET::InicializarBotonera()
{
    try {
        colAtras.Clear();
        colAdelante.Clear();
        // The menus are emptied along with the lists they mirror, and with nothing to go to both
        // buttons are disabled.
        for (int boton : {1, 2}) {
            tlbBotonera().ButtonItem(boton)->ClearButtonMenus();
            tlbBotonera().ButtonItem(boton)->SetEnabled(false);
        }
    } catch (const std::exception& e) {
        CajaErrorInternet(e, "InicializarBotonera");
    }
}

void F_INTERNET::Atras()
{
    // Set before navigating, so the before-navigate event does not record this move as a user's
    // link.
    booNavegando = true;
    forms::Button& atras = *tlbBotonera().ButtonItem(1);
    tlbBotonera().ButtonItem(2)->SetEnabled(true);
    AgregarAdelante(strURLActual, strTituloActual, strFrameActual);
    if (atras.ButtonMenuCount() == 0)
        return;
    // Address, title and frame are copied before the entry is removed below. With back entries B,
    // A and current page C, C goes to the forward list, B is loaded and becomes current, and A
    // remains.
    const QString tag = atras.ButtonMenuItem(1)->Tag();
    const QString texto = atras.ButtonMenuItem(1)->Text();
    const QString frame = colAtras.Entry(1).frame;
    Navegar(DKLIB_GAYU::strFormatearURL(tag), frame);
    // Keeps the address as it was stored, not the formatted form passed to the browser.
    strURLActual = tag;
    strTituloActual = texto;
    strFrameActual = frame;
    strUbicacionActual = Explorador().LocationName();
    // Removed from menu and list together, and only after navigating: if the navigation raises,
    // the entry is still there.
    atras.RemoveButtonMenu(1);
    colAtras.RemoveFirst();
    if (atras.ButtonMenuCount() == 0)
        atras.SetEnabled(false);
}

void F_INTERNET::Adelante()
{
    // The mirror of Atras: the current page goes to the back list and the first forward entry
    // becomes current. With B current and C the only forward entry, B is stored, C is shown and
    // the button ends disabled.
    booNavegando = true;
    forms::Button& adelante = *tlbBotonera().ButtonItem(2);
    tlbBotonera().ButtonItem(1)->SetEnabled(true);
    AgregarAtras(DKLIB_GAYU::strFormatearURL(strURLActual), strTituloActual, strFrameActual);
    if (adelante.ButtonMenuCount() == 0)
        return;
    const QString tag = adelante.ButtonMenuItem(1)->Tag();
    const QString texto = adelante.ButtonMenuItem(1)->Text();
    const QString frame = colAdelante.Entry(1).frame;
    Navegar(tag, frame);
    strURLActual = tag;
    strTituloActual = texto;
    strFrameActual = frame;
    adelante.RemoveButtonMenu(1);
    colAdelante.RemoveFirst();
    if (adelante.ButtonMenuCount() == 0)
        adelante.SetEnabled(false);
}

void F_INTERNET::ElegirDeMenu(forms::Button& boton, int k)
{
    // The handler serves both menus; position 1 is the back button, and any other is treated as
    // forward.
    const bool atras = boton.Index() == 1;
    DKLIB_GAYU::HistoryList& lista = atras ? colAtras : colAdelante;
    // The other list gets the pages passed over.
    auto agregarOtra = [&](const QString& url, const QString& titulo, const QString& frame) {
        if (atras)
            AgregarAdelante(url, titulo, frame);
        else
            AgregarAtras(url, titulo, frame);
    };
    booNavegando = true;
    // Loads the chosen page directly, without showing the ones in between. Entry k is read before
    // either list changes.
    Navegar(boton.ButtonMenuItem(k)->Tag(), lista.Entry(k).frame);
    // The page being left goes first, then those passed over, nearest first. With back entries C,
    // B, A, current page D and k = 2, the forward list receives D and then C, B becomes current
    // and only A remains behind.
    agregarOtra(strURLActual, strTituloActual, strFrameActual);
    // This pass only reads, so the positions stay valid for menu and list alike; the removal waits
    // for the next loop.
    for (int i = 1; i <= k; ++i) {
        const forms::ButtonMenu& item = *boton.ButtonMenuItem(i);
        if (i < k) {
            agregarOtra(item.Tag(), item.Text(), lista.Entry(i).frame);
        } else {
            strURLActual = item.Tag();
            strTituloActual = item.Text();
            strFrameActual = lista.Entry(i).frame;
        }
    }
    for (int i = 1; i <= k; ++i) {
        // Position 1 is removed k times because the remaining items move up after each removal.
        boton.RemoveButtonMenu(1);
        lista.RemoveFirst();
    }
    if (boton.ButtonMenuCount() == 0)
        boton.SetEnabled(false);
}

void F_INTERNET::Actualizar()
{
    booNavegando = true;
    // Goes back to the start page rather than reloading the current one. When no link has been
    // recorded, or the start page is already current, only the scroll below takes effect.
    if (!strURLActual.trimmed().isEmpty() && strURLActual != strURLInicial) {
        // If the current page was opened in a named frame, both histories are dropped; otherwise
        // the page is stored first so that the user can go back to it.
        if (!strFrameActual.isEmpty())
            InicializarBotonera();
        else
            AgregarAtras(strURLActual, strTituloActual, strFrameActual);
        // Restores the start page's data noted at the first recorded link; the page being left
        // must already be stored, since these lines overwrite it.
        strTituloActual = strTituloInicial;
        strURLActual = strURLInicial;
        strUbicacionActual = strUbicacionInicial;
        strFrameActual = strFrameInicial;
        Navegar(DKLIB_GAYU::strFormatearURL(strURLActual), strFrameActual);
    }
    Explorador().SetScrollTop(0);
    // Cleared here as well because the branch without navigation brings no navigate-complete event
    // to do it.
    booNavegando = false;
}

void F_INTERNET::Imprimir()
{
    // The printer dialog, then the page's text on the printer chosen.
    vb::PrinterChoice eleccion;
    eleccion.PrinterName = forms::DefaultPrinterName();
    // Cancelling the dialog ends the command without printing, and so does a printer that cannot
    // be opened.
    if (!vb::Messages().ChoosePrinter(eleccion))
        return;
    std::unique_ptr<forms::Printer> impresora = forms::OpenPrinter(eleccion.PrinterName);
    if (!impresora)
        return;
    // A count of 0 or less from the dialog still prints one copy.
    impresora->SetCopies(std::max(1, eleccion.Copies));
    impresora->Print(Explorador().Text());
    impresora->EndDoc();
}

// ---- Toolbar -------------------------------------------------------------------------------------

void F_INTERNET::tlbBotonera_ButtonClick(forms::Button* Button)
{
    // Separators and placeholders have an empty key and so match no branch.
    const QString clave = Button->Key();
    if (clave == QLatin1String("ATRAS"))
        Silencioso([this] { Atras(); });
    else if (clave == QLatin1String("ADELANTE"))
        Silencioso([this] { Adelante(); });
    else if (clave == QLatin1String("IMPRIMIR"))
        Silencioso([this] { Imprimir(); });
    else if (clave == QLatin1String("ACTUALIZAR"))
        Silencioso([this] { Actualizar(); });
    else if (clave == QLatin1String("SALIR")) {
        // Two separate steps, so that the window still closes when stopping the browser fails.
        Silencioso([this] { Explorador().Stop(); });
        Silencioso([this] { Unload(); });
    }
}

void F_INTERNET::tlbBotonera_ButtonMenuClick(forms::ButtonMenu* ButtonMenu)
{
    // The parent button tells which history was used, and the item's index is its position in that
    // history.
    Silencioso([&] { ElegirDeMenu(*ButtonMenu->Parent(), ButtonMenu->Index()); });
}

} // namespace DKLIB_GAYU_Formularios
