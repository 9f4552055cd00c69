#include "forms/Form.h"

#include "forms/AccessKeyOrder.h"
#include "forms/Application.h"
#include "forms/ApplicationFilter.h"
#include "forms/Controls.h"
#include "forms/FileSystemLists.h"
#include "forms/FlexGrid.h"
#include "forms/FormErrors.h"
#include "forms/ListView.h"
#include "forms/QtMessageService.h"
#include "forms/Toolbar.h"
#include "forms/TreeView.h"
#include "forms/WaitingWindows.h"
#include "forms/WebBrowser.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace forms {

namespace {

QList<Form*>& loadedForms()
{
    static QList<Form*> forms;
    return forms;
}

QList<Form*>& allForms()
{
    static QList<Form*> forms;
    return forms;
}

MDIForm*& mainMdi()
{
    static MDIForm* mdi = nullptr;
    return mdi;
}

// An error that escapes an event handler run from the window loop is shown in a critical box titled
// with the form's name, never thrown through Qt.
const vb::ErrorHandler kEventHandler(QString(), vb::vbCritical);

} // namespace

// The window of a form: a main window (menu bar, client area) that reports closing, resizing and
// activation to its form.
class FormWindow : public QMainWindow {
public:
    explicit FormWindow(Form* form) : m_form(form) { setAttribute(Qt::WA_QuitOnClose, false); }
    Form* form() const { return m_form; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (!m_form->m_loaded || m_form->m_unloading) {
            e->accept();
            return;
        }
        bool done = true;
        vb::Trap(vb::Componente::De(m_form->Name()), kEventHandler, [&] { done = m_form->unload(vbFormControlMenu); });
        if (done)
            e->accept();
        else
            e->ignore();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QMainWindow::resizeEvent(e);
        m_form->onResize();
    }
    void changeEvent(QEvent* e) override
    {
        QMainWindow::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            m_form->onActivate();
    }
    void hideEvent(QHideEvent* e) override
    {
        QMainWindow::hideEvent(e);
        // A modal form's window hidden by other means than its form ends the form's loop: nothing
        // could end it once the window is gone. A window the user minimised is not gone.
        if (m_form->m_modalLoop && !e->spontaneous())
            m_form->m_modalLoop->quit();
    }

private:
    Form* m_form;
};

// The menu bar of a form's window. F10 gives it the keys as Alt pressed and released alone does (and
// takes them back when it has them); while it holds them, the title they are on is drawn as that of an
// open menu: the style highlights a title only while its menu is open, and the user would not see
// that the bar has the keys.
class FormMenuBar : public QMenuBar {
public:
    explicit FormMenuBar(QWidget* parent) : QMenuBar(parent) { ApplicationFilter<F10Key>(); }

    // Whether F10 has a title to give the keys to: the bar is shown and enabled with one title at least.
    bool TakesF10() const
    {
        if (!isVisible() || !isEnabled())
            return false;
        const QList<QAction*> titles = actions();
        return std::any_of(titles.begin(), titles.end(),
                           [](const QAction* a) { return a->isVisible() && !a->isSeparator(); });
    }
    // The bar's own handling of Alt is handed an Alt pressed and released alone (a key event of Alt
    // reports Alt held when the modifiers it is given do not have it).
    void ToggleKeys()
    {
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QMenuBar::eventFilter(window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QMenuBar::eventFilter(window(), &release);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QMenuBar::paintEvent(e);
        // The bar has the focus only while it holds the keys.
        QAction* title = activeAction();
        if (!title || !hasFocus())
            return;
        QStyleOptionMenuItem option;
        initStyleOption(&option, title);
        option.rect = actionGeometry(title);
        if (!e->rect().intersects(option.rect))
            return;
        option.state |= QStyle::State_Selected | QStyle::State_Sunken;
        QPainter p(this);
        p.setClipRegion(e->region());
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &p, this);
    }

private:
    // F10 alone, typed in a window whose menu bar takes it, goes to the bar, not to the focused control.
    class F10Key : public QObject {
    public:
        explicit F10Key(QApplication* app) : QObject(app) { app->installEventFilter(this); }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
                return false;
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat() ||
                QApplication::activePopupWidget())
                return false;
            auto* window = qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window());
            auto* bar = window ? dynamic_cast<FormMenuBar*>(window->menuWidget()) : nullptr;
            if (!bar || !bar->TakesF10())
                return false;
            bar->ToggleKeys();
            key->accept();
            return true;
        }
    };
};

namespace {

// The form whose window holds the widget: the innermost form window round it; none for a widget of a
// window of its own (a menu, a box).
Form* formOf(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* window = dynamic_cast<FormWindow*>(w))
            return window->form();
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// Of the buttons, in their order, the default one that `usable` accepts, else the first it accepts:
// what takes the focus in a window with nothing else to focus.
template <typename Usable>
QAbstractButton* defaultOrFirstButton(const QList<QAbstractButton*>& buttons, const Usable& usable)
{
    QAbstractButton* first = nullptr;
    for (QAbstractButton* b : buttons)
        if (usable(b)) {
            if (auto* p = qobject_cast<QPushButton*>(b); p && p->isDefault())
                return b;
            if (!first)
                first = b;
        }
    return first;
}

// The first widget of a window that is not a form's that the Tab key reaches, else its default
// button, else its first enabled button.
QWidget* firstFocusableOf(QWidget* window)
{
    const auto shown = [window](const QWidget* w) { return w->isVisibleTo(window) && w->isEnabled(); };
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && shown(w) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return defaultOrFirstButton(window->findChildren<QAbstractButton*>(), shown);
}

} // namespace

bool TakesKeys(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled() || (w->windowState() & Qt::WindowMinimized))
        return false;
    bool any = false;
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || !(c->focusPolicy() & Qt::TabFocus) || qobject_cast<const QMdiSubWindow*>(c))
            continue;
        if (c->isEnabled())
            return true;
        any = true;
    }
    return !any;
}

// Where the keys go. Once the program is idle after a key or a click, or after a window opened,
// closed, was shown, hidden, enabled, disabled, minimised or activated, one rule decides, in order:
//  1. a modal window that is shown holds them;
//  2. the form that is to have them back (the opener of a window that closed or hid holding them,
//     as it does when a box it showed was the active window until a moment before) takes them as
//     soon as it can take keys, unless another window opened or a click came since;
//  3. a window just shown takes them while the window manager has not given them to another one;
//  4. the window the user or the program chose keeps them, minimised or with every control disabled
//     too, unless it is hidden or disabled, or is the child that the main window's area put forward
//     by itself as another one closed or hid, or waits on a window it opened (WaitedOn), which then
//     has them;
//  5. else, when the active window is hidden or disabled, or went leaving none active while the
//     window system gives the keys to no window or to one of the program's (not to another
//     program's), the topmost one of its area that can take keys has them: of the screen's windows
//     the one shown last (else the main window), of the main window's area the child in front.
// The window that holds them is in front of its area and the focus lies in it, on a control that
// the Tab key reaches: the one that had it last, else the first of the tab order. The menu bar that
// the user walks (F10, Alt alone) keeps them meanwhile. The window manager is asked again each
// second, for ten seconds, to activate a window that the rule chose and it has not activated, while
// no other program holds the keys. The window manager's own window, where it parks the keys exactly
// while it gives them to no program's window (as a box closes, before it activates the box's owner),
// is no window throughout: the keys there are nobody's. A window that the window manager activates
// while the active one is still there (the user's Alt+Tab), like a click or a key that chooses a
// child, is the user's choice: the opener that was to have the keys back has them no longer.
class Keyboard : public QObject {
public:
    static Keyboard* Get() { return ApplicationFilter<Keyboard>(); }
    explicit Keyboard(QApplication* app) : QObject(app)
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, [this] { Settle(); });
        app->installEventFilter(this);
    }
    // The rule is applied once the program is idle.
    void Settle()
    {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] { settle(); });
    }
    // A form is shown; `opener` has the keys back when it closes. A window shown meanwhile keeps them
    // from the form that was to have them back.
    void Shown(Form& f, Form* opener, bool wasVisible)
    {
        if (!wasVisible)
            f.m_opener = opener != &f ? opener : nullptr;
        if (!qobject_cast<MDIForm*>(&f)) {
            m_shown.removeAll(&f);
            m_shown.removeAll(nullptr);
            m_shown.append(&f);
        }
        if (m_back != &f)
            m_back.clear();
        Settle();
    }
    // Its window was asked to be the active one as it was shown over `owner`.
    void Asked(QWidget* window, QWidget* owner)
    {
        m_asking.erase(std::remove_if(m_asking.begin(), m_asking.end(),
                                      [window](const Asking& a) { return !a.window || a.window == window; }),
                       m_asking.end());
        m_asking.append({window, owner, {}});
        m_asking.last().since.start();
        m_asked = window;
        m_askedAt.start();
        m_askedSince.start();
        Settle();
    }
    // A form's window is going away; when it held the keys, its opener is to have them back, and
    // until then the focus that the window system gives the opener's controls is not the user's.
    void Leaving(Form& f, bool held)
    {
        Form* opener = f.m_opener;
        if (held && opener && opener != &f) {
            m_back = opener;
            m_holder = opener;
            opener->m_focusPending = true;
        }
        Settle();
    }
    // The forms layer hides a child of the main window: the child the area activates meanwhile is
    // the area's choice, not the user's.
    void HideChild(QMdiSubWindow* sub)
    {
        m_hidingChild = true;
        sub->hide();
        m_hidingChild = false;
    }
    void ChildActivated(QMdiSubWindow* sub)
    {
        if (sub) {
            if (m_hidingChild)
                m_areaPick = sub;
            else if (!m_settingChild)
                m_areaPick.clear();
        }
        Settle();
    }
    // The user chose a window by the keys (a child of the main window's area): the opener that was
    // to have the keys back has them no longer.
    void Chosen()
    {
        m_back.clear();
        Settle();
    }
    void Activated(Form& f)
    {
        m_holder = &f;
        Settle();
    }
    // Whether the form holds the keys as its window goes: its window is the active one, or a window
    // that it opened and that went a moment ago (a box that asked it a question) still is for Qt, or
    // none is while no other program has the keys, and the form held them last.
    bool Holds(const Form& f) const
    {
        if (f.HoldsKeyboard())
            return true;
        QWidget* active = QApplication::activeWindow();
        if (active ? active->isVisible() : systemKeys() == SystemKeys::Other)
            return false;
        return Holder() == &f;
    }
    friend QWidget* WaitedOn(const QWidget* w);
    // The form that holds the keys: the one that is to have them back, else that of the active window
    // (the main window's active child), else the one that held them last while it is shown, else the
    // main window's active child or the main window itself.
    Form* Holder() const
    {
        if (m_back && m_back->IsVisible())
            return m_back;
        Form* f = nullptr;
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
            f = formOf(active);
        else if (m_holder && m_holder->IsVisible())
            f = m_holder;
        else if (MDIForm* mdi = MDIForm::Main(); mdi && mdi->IsVisible())
            f = mdi;
        if (auto* mdi = qobject_cast<MDIForm*>(f)) {
            if (Form* child = mdi->ActiveForm())
                return child;
            if (m_holder && m_holder != mdi && m_holder->IsVisible() && mdi->Children().contains(m_holder))
                return m_holder;
        }
        return f;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            // A window just shown is asked at once once it is exposed.
            for (const Asking& a : m_asking)
                if (a.window && a.window->windowHandle() == watched) {
                    m_askedAt.invalidate();
                    Settle();
                }
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::WindowActivate:
            // The window manager activated another of the program's windows while the one that was
            // active is still there (the user's Alt+Tab, not its pick as a window went): the user chose
            // it over the opener that was to have the keys back. The windows the rule asks for, boxes
            // and menus are not such a choice.
            if (m_back && w->isWindow() && w->isVisible() && w->windowType() != Qt::Popup &&
                !QApplication::activeModalWidget() && w != m_back->m_window->window() && w != m_asked &&
                m_lastActive && m_lastActive != w && m_lastActive->isVisible() && m_lastActive->isEnabled() &&
                std::none_of(m_asking.cbegin(), m_asking.cend(), [w](const Asking& a) { return a.window == w; }))
                m_back.clear();
            break;
        case QEvent::FocusOut:
            // A control disabled with the focus: the form gives it back once it can.
            m_leftDisabled = !w->isEnabled() ? formOf(w) : nullptr;
            if (m_leftDisabled)
                m_leftDisabled->m_focusPending = true;
            break;
        case QEvent::FocusIn:
            if (Form* f = formOf(w); f && w != f->m_window) {
                m_holder = f;
                // Neither the focus that a control being disabled passes on, nor the one that the
                // window system and the main window's area give while the form is to have its focus
                // back (a control of it was disabled with the focus, or a window it opened closed)
                // and its control can take it, is the user's.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                                    reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
                const bool passedOn = m_leftDisabled == f && byUser && reason != Qt::MouseFocusReason;
                const bool chosen = f->m_focusPending && !byUser && f->canTakeFocusBack(f->m_lastFocus);
                if (!passedOn && !chosen) {
                    f->m_lastFocus = w;
                    f->m_focusPending = false;
                }
            }
            m_leftDisabled = nullptr;
            break;
        case QEvent::MouseButtonPress:
            // A click chooses the window it lands on (not one in a box or a menu).
            if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
                m_back.clear();
            break;
        default:
            break;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::WindowStateChange:
        case QEvent::WindowActivate:
        case QEvent::FocusOut:
            Settle();
            break;
        default:
            break;
        }
        return false;
    }

private:

    // Where the window system has the keys, on X: with no window (the window manager's own counts as
    // none), with one of the program's (shown or not, whatever Qt takes for the active one), or with
    // another program's; Unknown elsewhere.
    enum class SystemKeys { Unknown, Nowhere, Ours, Other };
    static xcb_connection_t* xConnection()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }
    static SystemKeys systemKeys()
    {
        xcb_connection_t* c = xConnection();
        if (!c)
            return SystemKeys::Unknown;
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        if (!reply)
            return SystemKeys::Unknown;
        const xcb_window_t focus = reply->focus;
        std::free(reply);
        const xcb_setup_t* setup = xcb_get_setup(c);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || (screen && focus == screen->root))
            return SystemKeys::Nowhere;
        const auto client = [setup](xcb_window_t w) { return w & ~setup->resource_id_mask; };
        if (client(focus) == setup->resource_id_base)
            return SystemKeys::Ours;
        const xcb_window_t manager = screen ? windowManagerWindow(c, screen->root) : xcb_window_t(XCB_NONE);
        return manager != XCB_NONE && client(focus) == client(manager) ? SystemKeys::Nowhere : SystemKeys::Other;
    }
    // The window manager's window that the root's _NET_SUPPORTING_WM_CHECK names, while it names
    // itself the same way (the manager that set it still runs); none without one.
    static xcb_window_t windowManagerWindow(xcb_connection_t* c, xcb_window_t root)
    {
        static xcb_atom_t check = XCB_ATOM_NONE;
        if (check == XCB_ATOM_NONE) {
            static const char name[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* atom =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(sizeof name - 1), name), nullptr);
            check = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(atom);
            if (check == XCB_ATOM_NONE)
                return XCB_NONE;
        }
        const auto named = [c](xcb_window_t w) {
            xcb_window_t result = XCB_NONE;
            if (xcb_get_property_reply_t* r = xcb_get_property_reply(
                    c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), nullptr)) {
                if (r->format == 32 && xcb_get_property_value_length(r) == 4)
                    result = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
                std::free(r);
            }
            return result;
        };
        const xcb_window_t window = named(root);
        return window != XCB_NONE && named(window) == window ? window : xcb_window_t(XCB_NONE);
    }

    static bool menuBarHoldsKeys()
    {
        QWidget* focus = QApplication::focusWidget();
        return qobject_cast<QMenuBar*>(focus) && focus->window() == QApplication::activeWindow();
    }
    // Whether the form can take the keys now: its window (and its frame in the main window's area).
    static bool canTakeKeys(const Form& f)
    {
        if (!f.IsVisible() || !f.m_window || !f.m_window->window()->isEnabled())
            return false;
        return f.m_subWindow ? TakesKeys(f.m_subWindow) : TakesKeys(f.m_window);
    }
    // Of the screen's windows that can take the keys, the form shown last, else the main window.
    QWidget* topmostWindow() const
    {
        for (qsizetype i = m_shown.size() - 1; i >= 0; --i)
            if (Form* f = m_shown[i]; f && f->IsVisible() && f->m_window && !f->m_subWindow && TakesKeys(f->m_window))
                return f->m_window;
        if (MDIForm* mdi = MDIForm::Main(); mdi && mdi->m_window && TakesKeys(mdi->m_window))
            return mdi->m_window;
        return nullptr;
    }
    // Asks the window manager to activate the window, once a second at most and for ten seconds.
    void ask(QWidget* window)
    {
        if (m_asked != window) {
            m_asked = window;
            m_askedSince.start();
            m_askedAt.invalidate();
        }
        if (m_askedSince.elapsed() > 10000)
            return;
        // Another program that holds the keys keeps them: the window manager is asked no more.
        if (m_askedAt.isValid() && systemKeys() == SystemKeys::Other) {
            m_retry.stop();
            return;
        }
        if (m_askedAt.isValid() && m_askedAt.elapsed() < 1000) {
            if (!m_retry.isActive())
                m_retry.start(int(1000 - m_askedAt.elapsed()));
            return;
        }
        m_askedAt.start();
        // Qt's view of the keys can fall behind the window system's: a window that the window manager
        // handed them to as it was being hidden stays Qt's active one, or Qt takes no window for the
        // active one while the window system gives the keys to one of the program's (a window that
        // went as it was handed them), with no further word from the window manager, which then has
        // nothing to do for a new request. When that has lasted a second (not the moment until the
        // window system tells Qt), the keys are first given to no window, so that the window manager
        // gives them again and Qt hears of it.
        QWidget* active = QApplication::activeWindow();
        const bool behind = active ? !active->isVisible() : systemKeys() == SystemKeys::Ours;
        if (!behind) {
            m_behindSince.invalidate();
        } else if (!m_behindSince.isValid() || m_behindActive != active) {
            m_behindActive = active;
            m_behindSince.start();
        }
        if (m_behindSince.isValid() && m_behindSince.elapsed() >= 1000)
            if (xcb_connection_t* c = xConnection()) {
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
                xcb_flush(c);
            }
        window->raise();
        window->activateWindow();
        m_retry.start(1000);
    }

    void settle()
    {
        m_queued = false;
        if (QApplication::activePopupWidget())
            return;
        QWidget* active = QApplication::activeWindow();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !modal->isVisible())
            modal = nullptr;
        if (m_back && !m_back->IsVisible())
            m_back.clear();
        m_asking.erase(std::remove_if(m_asking.begin(), m_asking.end(),
                                      [](const Asking& a) {
                                          return !a.window || !a.window->isVisible() || a.window->isActiveWindow() ||
                                                 a.since.elapsed() > 10000;
                                      }),
                       m_asking.end());
        const bool usable = active && active->isVisible() && active->isEnabled();
        // The window shown last that is still to be activated, while no other one took the keys.
        QWidget* asking = nullptr;
        for (qsizetype i = m_asking.size() - 1; i >= 0 && !asking; --i)
            if (m_asking[i].window->isEnabled() && (!usable || active == m_asking[i].owner))
                asking = m_asking[i].window;

        // The window of the screen, and the child of the main window's area, that are to hold the keys.
        QWidget* top = nullptr;
        QMdiSubWindow* child = nullptr;
        if (modal) {
            top = usable && (active == modal || modal->isAncestorOf(active)) ? active : modal;
        } else if (m_back && canTakeKeys(*m_back)) {
            top = m_back->m_window->window();
            child = m_back->m_subWindow;
        } else if (asking) {
            top = asking;
        } else if (usable) {
            top = active;
            if (Form* f = formOf(active); f && !qobject_cast<MDIForm*>(f))
                if (QWidget* waited = WaitedOn(f->outer())) {
                    top = waited->window();
                    child = qobject_cast<QMdiSubWindow*>(waited);
                }
        } else if (active || m_hadActive) {
            // The active window was hidden or disabled, or went with nothing active after it while
            // the window system gives the keys to no window or to one of the program's (not to another
            // program's window, which leaves ours shown): the keys were ours.
            const auto keys = [] {
                const SystemKeys k = systemKeys();
                return k == SystemKeys::Nowhere || k == SystemKeys::Ours;
            };
            if (active || !m_lastActive || !m_lastActive->isVisible() || !m_lastActive->isEnabled() || keys())
                top = topmostWindow();
        }
        if (active) {
            m_lastActive = active;
            m_hadActive = true;
        }
        if (!top)
            return;

        QWidget* holder = top;
        if (MDIForm* mdi = MDIForm::Main(); mdi && mdi->m_window == top && mdi->Area()) {
            QMdiArea* area = mdi->Area();
            const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
            QMdiSubWindow* current = area->activeSubWindow();
            QMdiSubWindow* target = child;
            if (!target && current && current->isVisible() && current->isEnabled() && current != m_areaPick) {
                target = current;
                if (auto* waited = qobject_cast<QMdiSubWindow*>(WaitedOn(current)))
                    target = waited;
            }
            if (!target) {
                const auto front = std::find_if(stack.rbegin(), stack.rend(), [](QMdiSubWindow* s) { return TakesKeys(s); });
                target = front != stack.rend() ? *front : current;
            }
            if (target != m_areaPick)
                m_areaPick.clear();
            if (target) {
                if (target != current) {
                    m_settingChild = true;
                    area->setActiveSubWindow(target);
                    m_settingChild = false;
                }
                if (!stack.isEmpty() && stack.last() != target)
                    target->raise();
                holder = target->widget();
            }
        }
        if (QApplication::activeWindow() != top) {
            ask(top);
            return;
        }
        m_asked.clear();
        if (!holder || menuBarHoldsKeys())
            return;

        // The focus, inside the window that holds the keys.
        Form* f = nullptr;
        if (auto* window = dynamic_cast<FormWindow*>(holder))
            f = window->form();
        QWidget* back = f && f->canTakeFocusBack(f->m_lastFocus) ? f->m_lastFocus.data() : nullptr;
        QWidget* focus = QApplication::focusWidget();
        const bool inside = focus && focus != holder && holder->isAncestorOf(focus) && focus->isEnabled() &&
                            focus->isVisible() && ((focus->focusPolicy() & Qt::TabFocus) || focus == back);
        QWidget* target = nullptr;
        if (f && f->m_focusPending && back && focus != back)
            target = back;
        else if (!inside)
            target = back ? back : (f ? f->firstFocusable() : firstFocusableOf(holder));
        if (f) {
            f->m_focusPending = false;
            if (m_back == f)
                m_back.clear();
        }
        if (target && target != focus)
            target->setFocus(Qt::OtherFocusReason);
        // The styles draw where the focus is only once a key has moved it; the user of a window that
        // opens, or has the keys back, is shown at once.
        if ((target || inside) && !top->testAttribute(Qt::WA_KeyboardFocusChange)) {
            top->setAttribute(Qt::WA_KeyboardFocusChange);
            if (QWidget* now = QApplication::focusWidget())
                now->update();
        }
    }

    QPointer<Form> m_holder;            // the form that held the keys last
    QPointer<Form> m_back;              // the form that is to have them back
    QList<QPointer<Form>> m_shown;      // the forms of the screen in the order they were last shown
    struct Asking {
        QPointer<QWidget> window; // a window just shown, until it is activated
        QPointer<QWidget> owner;  // the window it was shown over
        QElapsedTimer since;
    };
    QList<Asking> m_asking;
    QPointer<QWidget> m_asked;          // the window the window manager was last asked to activate
    QElapsedTimer m_askedAt, m_askedSince;
    QTimer m_retry;
    QPointer<QWidget> m_behindActive;   // Qt's active window (none, or a hidden one) while its view is behind
    QElapsedTimer m_behindSince;
    QPointer<QWidget> m_lastActive;     // the window that was active last
    bool m_hadActive = false;
    QPointer<QMdiSubWindow> m_areaPick; // the child the area activated by itself
    bool m_hidingChild = false;
    bool m_settingChild = false;
    QPointer<Form> m_leftDisabled; // the form of the disabled control that the focus left
    bool m_queued = false;
};

namespace {

// Closes a child as its button that backs out (Salir, Cancelar: the one Escape presses) does, asking
// where it asks; a child with no such button as its close box does.
void closeChild(QMdiSubWindow* sub)
{
    if (Form* f = formOf(sub->widget()))
        for (Control* c : f->Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel() && b->Widget() && b->Widget()->isEnabled() &&
                                                            b->Widget()->isVisible()) {
                if (auto* button = qobject_cast<QAbstractButton*>(b->Widget()))
                    button->click();
                return;
            }
    sub->close();
}

// The window menu of a child (Alt+minus, or its title bar's icon): Restaurar, Minimizar, Maximizar and
// Cerrar, in the dialogs' language, each enabled where it changes something.
QMenu* windowMenu(QMdiSubWindow* sub)
{
    auto* menu = new QMenu(sub);
    QAction* restore = menu->addAction(QString(), sub, [sub] { sub->showNormal(); });
    QAction* minimize = menu->addAction(QString(), sub, [sub] { sub->showMinimized(); });
    QAction* maximize = menu->addAction(QString(), sub, [sub] { sub->showMaximized(); });
    menu->addSeparator();
    QAction* close = menu->addAction(QString(), sub, [sub] { closeChild(sub); });
    QObject::connect(menu, &QMenu::aboutToShow, sub, [=] {
        const DialogTexts& t = CurrentDialogTexts();
        restore->setText(t.restore);
        minimize->setText(t.minimize);
        maximize->setText(t.maximize);
        close->setText(t.close + QLatin1Char('\t') + QKeySequence(Qt::CTRL | Qt::Key_F4).toString(QKeySequence::NativeText));
        const Qt::WindowStates state = sub->windowState();
        restore->setEnabled(state & (Qt::WindowMinimized | Qt::WindowMaximized));
        minimize->setEnabled(!(state & Qt::WindowMinimized));
        maximize->setEnabled(!(state & Qt::WindowMaximized));
        menu->setActiveAction(nullptr);
    });
    return menu;
}

// The keys of the main window's children, typed anywhere in the main window while no box or menu is
// open: Ctrl+F6 and Ctrl+Tab activate the next child (with Shift the one before), restored when it
// is minimised; a child that waits on a window it opened is passed over. Ctrl+F4 closes the active
// child as its Salir does, Alt+minus opens its window menu.
class ChildKeys : public QObject {
public:
    explicit ChildKeys(QApplication* app) : QObject(app) { app->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || QApplication::activePopupWidget() ||
            QApplication::activeModalWidget())
            return false;
        MDIForm* mdi = MDIForm::Main();
        if (!mdi || !mdi->Window() || static_cast<QWidget*>(watched)->window() != mdi->Window() || !mdi->Area())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        QMdiArea* area = mdi->Area();
        QMdiSubWindow* current = area->activeSubWindow();
        const int k = key->key();
        if ((k == Qt::Key_F6 || k == Qt::Key_Tab || k == Qt::Key_Backtab) &&
            (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
            next(*area, current, mods & Qt::ShiftModifier || k == Qt::Key_Backtab);
            return true;
        }
        if (!current || !current->isVisible())
            return false;
        if (k == Qt::Key_F4 && mods == Qt::ControlModifier) {
            closeChild(current);
            return true;
        }
        if (k == Qt::Key_Minus && mods == Qt::AltModifier && current->systemMenu()) {
            current->showSystemMenu();
            if (QMenu* menu = current->systemMenu()) {
                const QList<QAction*> actions = menu->actions();
                const auto first = std::find_if(actions.begin(), actions.end(),
                                                [](const QAction* a) { return a->isEnabled() && !a->isSeparator(); });
                if (first != actions.end())
                    menu->setActiveAction(*first);
            }
            return true;
        }
        return false;
    }

private:
    static void next(QMdiArea& area, QMdiSubWindow* current, bool back)
    {
        QList<QMdiSubWindow*> order = area.subWindowList(QMdiArea::CreationOrder);
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [current](QMdiSubWindow* s) {
                                       return s != current && (!s->isVisible() || !s->isEnabled() || WaitedOn(s));
                                   }),
                    order.end());
        if (order.isEmpty())
            return;
        const qsizetype at = order.indexOf(current);
        const qsizetype n = order.size();
        QMdiSubWindow* target = at < 0 ? order.first() : order[((at + (back ? -1 : 1)) % n + n) % n];
        if (target->isMinimized())
            target->showNormal();
        if (Keyboard* keyboard = Keyboard::Get())
            keyboard->Chosen();
        area.setActiveSubWindow(target);
        target->raise();
    }
};

} // namespace

// A form waits on another when it takes no keys itself (not minimised: a child chosen minimised keeps
// them) and a form it opened is shown and takes them, or will once restored (it is minimised), or
// waits on another one in turn.
QWidget* WaitedOn(const QWidget* w)
{
    const auto waitedOn = [](const auto& self, const Form& f, int depth) -> Form* {
        if (depth > 16 || !f.IsVisible() || f.WindowState() == vbMinimized || Keyboard::canTakeKeys(f))
            return nullptr;
        for (Form* g : loadedForms())
            if (g != &f && g->m_opener == &f && g->IsVisible()) {
                if (g->WindowState() == vbMinimized || Keyboard::canTakeKeys(*g))
                    return g;
                if (Form* h = self(self, *g, depth + 1))
                    return h;
            }
        return nullptr;
    };
    for (const Form* f : loadedForms())
        if (w && (f->outer() == w || f->Window() == w)) {
            const Form* waited = waitedOn(waitedOn, *f, 0);
            return waited ? waited->outer() : nullptr;
        }
    return nullptr;
}
// ---- Form -------------------------------------------------------------------------------------

Form::Form(const QString& name) : m_name(name)
{
    InstallFonts();
    Keyboard::Get();
    setObjectName(name);
    m_window = new FormWindow(this);
    m_window->setObjectName(name);
    m_client = new QWidget;
    m_window->setCentralWidget(m_client);
    allForms().append(this);

    DefineProperty(QStringLiteral("Name"), [this] { return m_name; });
    DefineProperty(QStringLiteral("Caption"), &Form::Caption, &Form::SetCaption);
    DefineProperty(QStringLiteral("Left"), &Form::Left, &Form::SetLeft);
    DefineProperty(QStringLiteral("Top"), &Form::Top, &Form::SetTop);
    DefineProperty(QStringLiteral("Width"), &Form::Width, &Form::SetWidth);
    DefineProperty(QStringLiteral("Height"), &Form::Height, &Form::SetHeight);
    DefineProperty(
        QStringLiteral("ScaleWidth"), [this] { return ScaleWidth(); },
        [this](const QVariant& v) { SetClientSize(ToInt(v), ScaleHeight()); });
    DefineProperty(
        QStringLiteral("ScaleHeight"), [this] { return ScaleHeight(); },
        [this](const QVariant& v) { SetClientSize(ScaleWidth(), ToInt(v)); });
    DefineProperty(
        QStringLiteral("Visible"), [this] { return IsVisible(); },
        [this](const QVariant& v) {
            if (ToBool(v))
                Show();
            else
                Hide();
        });
    DefineProperty(QStringLiteral("Enabled"), &Form::Enabled, &Form::SetEnabled);
    DefineProperty(QStringLiteral("WindowState"), &Form::WindowState, &Form::SetWindowState);
    DefineProperty(QStringLiteral("MousePointer"), &Form::MousePointer, &Form::SetMousePointer);
    DefineProperty(QStringLiteral("Tag"), &Form::Tag, &Form::SetTag);
    DefineProperty(QStringLiteral("KeyPreview"), &Form::KeyPreview, &Form::SetKeyPreview);
    DefineMethod(QStringLiteral("Show"), [this](const QVariantList& a) -> QVariant {
        Show(a.isEmpty() ? vbModeless : ToInt(a[0]));
        return {};
    });
    DefineMethod(QStringLiteral("Hide"), [this](const QVariantList&) -> QVariant {
        Hide();
        return {};
    });
    DefineMethod(QStringLiteral("Move"), [this](const QVariantList& a) -> QVariant {
        if (a.isEmpty() || a.size() > 4)
            RaiseError(errWrongArguments, QStringLiteral("Move"));
        Move(ToInt(a[0]), a.size() > 1 ? ToInt(a[1]) : Top(), a.size() > 2 ? ToInt(a[2]) : -1,
             a.size() > 3 ? ToInt(a[3]) : -1);
        return {};
    });
    DefineMethod(QStringLiteral("Refresh"), [this](const QVariantList&) -> QVariant {
        if (m_window)
            m_window->update();
        return {};
    });
    DefineMethod(QStringLiteral("SetFocus"), [this](const QVariantList&) -> QVariant {
        if (m_window) {
            m_window->raise();
            m_window->activateWindow();
        }
        return {};
    });
}

Form::~Form()
{
    if (m_modalLoop)
        m_modalLoop->quit();
    loadedForms().removeAll(this);
    allForms().removeAll(this);
    QList<Control*> controls = m_controls;
    m_controls.clear();
    m_tabOrder.clear();
    qDeleteAll(controls);
    if (m_subWindow) {
        if (m_window)
            m_window->setParent(nullptr);
        delete m_subWindow.data();
    }
    delete m_window.data();
}

QList<Form*> Form::Forms()
{
    return loadedForms();
}

QWidget* Form::CurrentWindow()
{
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    Keyboard* keyboard = Keyboard::Get();
    Form* f = keyboard ? keyboard->Holder() : nullptr;
    return f && f->m_window ? f->m_window->window() : nullptr;
}

bool Form::HoldsKeyboard() const
{
    if (!m_loaded || !m_window || !m_window->isVisible() || QApplication::activeWindow() != m_window->window())
        return false;
    if (m_subWindow)
        return m_subWindow->mdiArea() && m_subWindow->mdiArea()->activeSubWindow() == m_subWindow;
    return true;
}

// ---- Controls ----

ControlInit Form::makeInit(const QString& name, int index, Control* container)
{
    if (FindControl(name, index) || (index < 0 && IsControlArray(name)))
        RaiseError(errAlreadyLoaded);
    if (index >= 0 && FindControl(name, -1))
        RaiseError(errNotAnArray);
    ControlInit init;
    init.form = this;
    init.name = name;
    init.index = index < 0 ? -1 : index;
    init.containerControl = container;
    init.container = container && container->Widget() ? container->Widget() : m_client;
    return init;
}

void Form::registerControl(Control* c, Control::Factory factory)
{
    c->setParent(this);
    c->m_factory = std::move(factory);
    m_controls.append(c);
    if (c->HasProperty(QStringLiteral("TabIndex"))) {
        m_tabOrder.append(c);
        applyTabOrder();
    }
}

void Form::Build(ControlTable table)
{
    // The tables' twips were laid out for the design's face, 8-point MS Sans Serif, which resolves to
    // its installed metric twin; a control whose table names another face keeps that one.
    if (m_window && !m_window->testAttribute(Qt::WA_SetFont))
        m_window->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25, false, false));
    struct TabPlace {
        Control* control;
        int tabIndex;
    };
    QList<TabPlace> tabPlaces;
    for (const ControlDef& d : table) {
        QString name = QString::fromUtf8(d.name);
        QString where = ControlLabel(name, d.index);
        // A failure names the control and what was being set, under the form's name.
        auto failing = [&](const QString& what, auto&& step) {
            try {
                step();
            } catch (const vb::RuntimeError& e) {
                vb::Raise(e.Number(), QStringLiteral("%1.%2: %3").arg(where, what, e.Description()), m_name);
            }
        };
        Control* container = nullptr;
        if (d.container.name)
            failing(QStringLiteral("Container"),
                    [&] { container = &Ctl(QString::fromUtf8(d.container.name), d.container.index); });
        Control* c = nullptr;
        failing(QStringLiteral("Name"), [&] {
            ControlInit init = makeInit(name, d.index, container);
            c = d.kind.make(init);
        });
        registerControl(c, d.kind.make);
        c->m_designing = true;
        if (!d.rect.IsEmpty() || c->HasMethod(QStringLiteral("Move")))
            failing(QStringLiteral("Move"), [&] {
                c->Call(QStringLiteral("Move"), {d.rect.Left, d.rect.Top, d.rect.Width, d.rect.Height});
            });
        for (const PropertySetting& p : d.properties) {
            QString property = QString::fromUtf8(p.name);
            failing(property, [&] {
                // The tab order is set once every control exists, in ascending order of TabIndex.
                if (property.compare(QLatin1String("TabIndex"), Qt::CaseInsensitive) == 0 && c->HasProperty(property))
                    tabPlaces.append({c, ToInt(p.value.ToVariant())});
                else
                    c->Set(property, p.value.ToVariant());
            });
        }
        c->m_designing = false;
    }
    std::stable_sort(tabPlaces.begin(), tabPlaces.end(),
                     [](const TabPlace& a, const TabPlace& b) { return a.tabIndex < b.tabIndex; });
    for (const TabPlace& t : tabPlaces)
        t.control->Set(QStringLiteral("TabIndex"), t.tabIndex);
}

int Form::TabIndexOf(const Control& c) const
{
    return int(m_tabOrder.indexOf(&c));
}

void Form::SetTabIndex(Control& c, int tabIndex)
{
    if (tabIndex < 0 || tabIndex > 32767)
        RaiseError(errInvalidPropertyValue);
    qsizetype from = m_tabOrder.indexOf(&c);
    if (from < 0)
        return;
    m_tabOrder.move(from, std::min<qsizetype>(tabIndex, m_tabOrder.size() - 1));
    applyTabOrder();
}

void Form::applyTabOrder()
{
    QWidget* previous = nullptr;
    for (Control* c : m_tabOrder) {
        QWidget* w = c->Widget();
        if (!w || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// ---- Events ----

namespace {

// Connects the signal of controls of class C to the handler when the control is one and the handler
// has the signal's shape (else 450).
template <class C, class... S, class H>
bool connectIf(Form* form, Control& c, void (C::*signal)(S...), const H& handler, const QString& name)
{
    auto* sender = dynamic_cast<C*>(&c);
    if (!sender)
        return false;
    auto* fn = std::get_if<std::function<void(S...)>>(&handler);
    if (!fn)
        RaiseError(errWrongArguments, name);
    QObject::connect(sender, signal, form, [title = form->Name(), f = *fn](S... a) {
        vb::Trap(vb::Componente::De(title), kEventHandler, [&] { f(std::forward<S>(a)...); });
    });
    return true;
}

} // namespace

void Form::bind(const QString& handler, std::function<EventHandler(int index)> make)
{
    qsizetype cut = handler.lastIndexOf(QLatin1Char('_'));
    if (cut <= 0 || cut == handler.size() - 1)
        vb::Raise(vb::errInvalidCall, handler);
    Binding b{NameKey(handler.left(cut)), handler.mid(cut + 1), handler, std::move(make)};
    QList<Control*> targets;
    for (Control* c : m_controls)
        if (NameKey(c->Name()) == b.control)
            targets.append(c);
    if (targets.isEmpty())
        RaiseError(errControlNotFound, handler.left(cut));
    for (Control* c : targets)
        wire(*c, b);
    m_bindings.append(std::move(b));
}

void Form::wire(Control& c, const Binding& b)
{
    EventHandler h = b.make(c.Index());
    auto is = [&](const char* event) { return b.event.compare(QLatin1String(event), Qt::CaseInsensitive) == 0; };
    bool wired = false;
    if (is("Click"))
        wired = connectIf(this, c, &Control::Click, h, b.handler);
    else if (is("DblClick"))
        wired = connectIf(this, c, &Control::DblClick, h, b.handler);
    else if (is("Change"))
        wired = connectIf(this, c, &Control::Change, h, b.handler);
    else if (is("GotFocus"))
        wired = connectIf(this, c, &Control::GotFocus, h, b.handler);
    else if (is("LostFocus"))
        wired = connectIf(this, c, &Control::LostFocus, h, b.handler);
    else if (is("KeyPress"))
        wired = connectIf(this, c, &Control::KeyPress, h, b.handler);
    else if (is("KeyDown"))
        wired = connectIf(this, c, &Control::KeyDown, h, b.handler);
    else if (is("PathChange"))
        wired = connectIf(this, c, &FileListBox::PathChange, h, b.handler);
    else if (is("PatternChange"))
        wired = connectIf(this, c, &FileListBox::PatternChange, h, b.handler);
    else if (is("Timer"))
        wired = connectIf(this, c, &Timer::Tick, h, b.handler);
    else if (is("RowColChange"))
        wired = connectIf(this, c, &FlexGrid::RowColChange, h, b.handler);
    else if (is("SelChange"))
        wired = connectIf(this, c, &FlexGrid::SelChange, h, b.handler);
    else if (is("ColumnClick"))
        wired = connectIf(this, c, &ListView::ColumnClick, h, b.handler);
    else if (is("ItemClick"))
        wired = connectIf(this, c, &ListView::ItemClick, h, b.handler);
    else if (is("ItemCheck"))
        wired = connectIf(this, c, &ListView::ItemCheck, h, b.handler);
    else if (is("NodeClick"))
        wired = connectIf(this, c, &TreeView::NodeClick, h, b.handler);
    else if (is("Expand"))
        wired = connectIf(this, c, &TreeView::Expand, h, b.handler);
    else if (is("Collapse"))
        wired = connectIf(this, c, &TreeView::Collapse, h, b.handler);
    else if (is("ButtonClick"))
        wired = connectIf(this, c, &Toolbar::ButtonClick, h, b.handler);
    else if (is("ButtonMenuClick"))
        wired = connectIf(this, c, &Toolbar::ButtonMenuClick, h, b.handler);
    else if (is("StatusTextChange"))
        wired = connectIf(this, c, &WebBrowser::StatusTextChange, h, b.handler);
    else if (is("BeforeNavigate2"))
        wired = connectIf(this, c, &WebBrowser::BeforeNavigate2, h, b.handler);
    else if (is("NavigateComplete2"))
        wired = connectIf(this, c, &WebBrowser::NavigateComplete2, h, b.handler);
    if (!wired)
        vb::Raise(vb::errNoSuchProperty, b.handler);
}

Control* Form::FindControl(const QString& name) const
{
    return FindControl(name, -1);
}

Control* Form::FindControl(const QString& name, int index) const
{
    QString key = NameKey(name);
    int wanted = index < 0 ? -1 : index;
    for (Control* c : m_controls)
        if (c->Index() == wanted && NameKey(c->Name()) == key)
            return c;
    return nullptr;
}

bool Form::IsControlArray(const QString& name) const
{
    QString key = NameKey(name);
    for (Control* c : m_controls)
        if (c->IsArrayElement() && NameKey(c->Name()) == key)
            return true;
    return false;
}

QList<Control*> Form::ControlArray(const QString& name) const
{
    QString key = NameKey(name);
    QList<Control*> list;
    for (Control* c : m_controls)
        if (c->IsArrayElement() && NameKey(c->Name()) == key)
            list.append(c);
    std::stable_sort(list.begin(), list.end(), [](Control* a, Control* b) { return a->Index() < b->Index(); });
    return list;
}

Control& Form::Ctl(const QString& name) const
{
    if (Control* c = FindControl(name, -1))
        return *c;
    if (IsControlArray(name))
        RaiseError(errNotAnArray);
    RaiseError(errControlNotFound, name);
}

Control& Form::Ctl(const QString& name, int index) const
{
    if (index < 0)
        return Ctl(name);
    if (Control* c = FindControl(name, index))
        return *c;
    if (!IsControlArray(name) && FindControl(name, -1))
        RaiseError(errNotAnArray);
    if (!IsControlArray(name))
        RaiseError(errControlNotFound, name);
    RaiseError(errControlArrayElement, QString::number(index));
}

Control& Form::LoadControl(const QString& name, int index)
{
    QList<Control*> array = ControlArray(name);
    if (array.isEmpty()) {
        if (FindControl(name, -1))
            RaiseError(errNotAnArray);
        RaiseError(errControlNotFound, name);
    }
    if (index < 0 || index > 32767)
        RaiseError(errInvalidPropertyIndex);
    if (FindControl(name, index))
        RaiseError(errAlreadyLoaded);
    Control* first = array.first();
    ControlInit init = makeInit(first->Name(), index, first->Container());
    Control* c = first->m_factory(init);
    c->m_runtime = true;
    registerControl(c, first->m_factory);
    // Takes the look of the first element: every plain property but its identity and visibility that
    // the first element holds otherwise than the new one was built (a colour its palette merely shows,
    // set as the program's own, would hold in every state, disabled too).
    static const QStringList kept = {QStringLiteral("Name"), QStringLiteral("Index"), QStringLiteral("Visible"),
                                     QStringLiteral("TabIndex")};
    c->m_designing = true;
    for (const QString& p : first->PlainProperties()) {
        if (kept.contains(p, Qt::CaseInsensitive) || !c->HasProperty(p))
            continue;
        try {
            const QVariant value = first->Get(p);
            if (c->Get(p) != value)
                c->Set(p, value);
        } catch (const vb::RuntimeError&) {
            // a property the new element does not take stays as built
        }
    }
    c->m_designing = false;
    if (auto* w = c->Widget())
        w->hide();
    // It runs the array's handlers.
    for (const Binding& b : m_bindings)
        if (b.control == NameKey(name))
            wire(*c, b);
    return *c;
}

void Form::UnloadControl(const QString& name, int index)
{
    Control& c = Ctl(name, index);
    if (!c.LoadedAtRunTime())
        RaiseError(errCannotUnload);
    m_controls.removeAll(&c);
    m_tabOrder.removeAll(&c);
    delete &c;
}

// ---- Window ----

QMainWindow* Form::Window() const
{
    return m_window.data();
}
QWidget* Form::Client() const
{
    return m_client;
}
QMenuBar* Form::MenuBar() const
{
    if (!m_window)
        return nullptr;
    // Made when first asked for, as the main window makes its own.
    if (!qobject_cast<QMenuBar*>(m_window->menuWidget()))
        m_window->setMenuBar(new FormMenuBar(m_window));
    return m_window->menuBar();
}

QString Form::Caption() const
{
    return m_window ? m_window->windowTitle() : QString();
}

void Form::SetCaption(const QString& caption)
{
    if (m_window)
        m_window->setWindowTitle(caption);
}

QWidget* Form::outer() const
{
    if (m_subWindow)
        return m_subWindow.data();
    return m_window.data();
}

namespace {
// The window's place and size in pixels. A top-level window's place is that of its frame (where
// move() puts it), its size that of the window without the window manager's frame: the frame is
// known only once the window is mapped, and a size that counted it would change meaning when the
// window is first shown (a layout designed before would move by the frame on the first resize).
QRect outerPixels(QWidget* w)
{
    if (!w)
        return {};
    if (w->isWindow())
        return QRect(w->frameGeometry().topLeft(), w->size());
    return w->geometry();
}
} // namespace

int Form::Left() const
{
    QRect px = outerPixels(outer());
    if (m_hasTwips && ToPixels(m_twips.x()) == px.x())
        return m_twips.x();
    return ToTwips(px.x());
}

int Form::Top() const
{
    QRect px = outerPixels(outer());
    if (m_hasTwips && ToPixels(m_twips.y()) == px.y())
        return m_twips.y();
    return ToTwips(px.y());
}

int Form::Width() const
{
    QRect px = outerPixels(outer());
    if (m_hasTwips && ToPixels(m_twips.width()) == px.width())
        return m_twips.width();
    return ToTwips(px.width());
}

int Form::Height() const
{
    QRect px = outerPixels(outer());
    if (m_hasTwips && ToPixels(m_twips.height()) == px.height())
        return m_twips.height();
    return ToTwips(px.height());
}

void Form::Move(int left, int top, int width, int height)
{
    QWidget* w = outer();
    if (!w)
        return;
    if (width < 0)
        width = Width();
    if (height < 0)
        height = Height();
    if (width < 0 || height < 0)
        RaiseError(errInvalidPropertyValue);
    // A place other than the one it has is the form's own: it keeps it at its first show.
    if (QPoint(ToPixels(left), ToPixels(top)) != outerPixels(w).topLeft())
        m_positioned = true;
    m_twips = QRect(left, top, width, height);
    m_hasTwips = true;
    const QSize size(std::max(0, ToPixels(width)), std::max(0, ToPixels(height)));
    // A size given by the form's code is its new design size.
    if (m_keepsDesignSize && w == m_window)
        m_window->setMinimumSize(0, 0);
    w->move(ToPixels(left), ToPixels(top));
    w->resize(size);
    if (m_keepsDesignSize && w == m_window)
        m_window->setMinimumSize(size);
}

void Form::SetLeft(int twips)
{
    Move(twips, Top());
}
void Form::SetTop(int twips)
{
    Move(Left(), twips);
}
void Form::SetWidth(int twips)
{
    Move(Left(), Top(), twips, Height());
}
void Form::SetHeight(int twips)
{
    Move(Left(), Top(), Width(), twips);
}

int Form::ScaleWidth() const
{
    return m_client ? ToTwips(m_client->width()) : 0;
}
int Form::ScaleHeight() const
{
    return m_client ? ToTwips(m_client->height()) : 0;
}

void Form::SetClientSize(int widthTwips, int heightTwips)
{
    if (!m_window)
        return;
    // The window grows by what the client area lacks (menu bar, frame).
    QSize client = m_client->size();
    QSize win = m_window->size();
    int extraW = m_window->isVisible() ? win.width() - client.width() : 0;
    int extraH = m_window->isVisible() ? win.height() - client.height()
                                       : (!MenuBar()->actions().isEmpty() ? MenuBar()->sizeHint().height() : 0);
    const QSize size(ToPixels(widthTwips) + extraW, ToPixels(heightTwips) + extraH);
    if (m_keepsDesignSize)
        m_window->setMinimumSize(0, 0);
    m_client->resize(ToPixels(widthTwips), ToPixels(heightTwips));
    m_window->resize(size);
    if (m_keepsDesignSize)
        m_window->setMinimumSize(size);
    m_hasTwips = false;
}

int Form::WindowState() const
{
    QWidget* w = outer();
    if (!w)
        return vbNormal;
    if (w->windowState() & Qt::WindowMinimized)
        return vbMinimized;
    if (w->windowState() & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state)
{
    QWidget* w = outer();
    if (!w)
        return;
    switch (state) {
    case vbMinimized:
        w->setWindowState(Qt::WindowMinimized);
        break;
    case vbMaximized:
        w->setWindowState(Qt::WindowMaximized);
        break;
    case vbNormal:
        w->setWindowState(Qt::WindowNoState);
        break;
    default:
        RaiseError(errInvalidPropertyValue);
    }
}

bool Form::TopMost() const
{
    return m_window && (m_window->windowFlags() & Qt::WindowStaysOnTopHint);
}

void Form::SetTopMost(bool on)
{
    if (!m_window)
        return;
    bool visible = m_window->isVisible();
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        m_window->show(); // changing the flags hides a window
}

bool Form::Enabled() const
{
    return m_window && m_window->isEnabled();
}
void Form::SetEnabled(bool enabled)
{
    if (m_window)
        m_window->setEnabled(enabled);
    // A child of the main window that waits is disabled with its frame: the main window's area then
    // neither activates nor raises it, and neither the Tab key nor a click gives it the focus.
    if (m_subWindow)
        m_subWindow->setEnabled(enabled);
}

void Form::SetMousePointer(int pointer)
{
    m_pointer = pointer;
    if (!m_window)
        return;
    if (pointer == vbDefault)
        m_window->unsetCursor();
    else
        m_window->setCursor(CursorDe(pointer));
}

// ---- Life ----

void Form::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    loadedForms().append(this);
    Form_Load();
    emit Loaded();
}

bool Form::IsVisible() const
{
    QWidget* w = outer();
    return m_loaded && w && w->isVisible();
}

namespace {

// The frame round a shown window, as the window manager drew it; none where it drew none.
QMargins frameRound(const QWidget* w)
{
    if (!w || !w->isVisible())
        return {};
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// A place for a window of `outer` size at `topLeft` that keeps it inside `area`: moved back from an
// edge it would cross, and at the area's top left corner when it is larger.
QPoint inside(QPoint topLeft, QSize outer, const QRect& area)
{
    return QPoint(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - outer.width())),
                  std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - outer.height())));
}

// Once the window manager has framed a window, moves it back inside `area` if the frame it drew (or
// the place it chose) takes it across an edge; then leaves.
class KeepInside : public QObject {
public:
    KeepInside(QWidget* w, const QRect& area) : QObject(w), m_area(area)
    {
        // One at a time: that of an earlier show that never saw a frame (no window manager) goes.
        delete w->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        setObjectName(QLatin1String(kName));
        w->installEventFilter(this);
    }
    static constexpr const char* kName = "forms_keep_inside_screen";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            break;
        default:
            return false;
        }
        // As the window manager frames the window, the window system reports it for a moment at its
        // place inside the new frame, at the screen's corner: its place counts once it is shown, and
        // never that one.
        if (!w->windowHandle() || w->windowHandle()->frameMargins().isNull() || !w->windowHandle()->isExposed() ||
            w->geometry().topLeft().isNull())
            return false;
        w->removeEventFilter(this);
        deleteLater();
        const QRect framed = w->frameGeometry();
        const QPoint kept = inside(framed.topLeft(), framed.size(), m_area);
        if (kept != framed.topLeft())
            w->move(kept); // the place of the frame
        return false;
    }

private:
    QRect m_area;
};

} // namespace

void Form::placeOnShow(QWidget* owner)
{
    if (m_placed || m_subWindow)
        return;
    m_placed = true;
    // An owner that is not shown gives no place to centre on.
    if (owner && !owner->isVisible())
        owner = nullptr;
    // Owner and Screen centre the window at its first show whatever place its design gave it; the
    // system's default leaves a window where its code put it, and centres any other on its owner, or
    // on the screen when it has none.
    const bool byDefault = m_startUp == vbStartUpWindowsDefault && !m_positioned;
    const bool onOwner = owner && (m_startUp == vbStartUpOwner || byDefault);
    const bool centred = onOwner || byDefault || m_startUp == vbStartUpOwner || m_startUp == vbStartUpScreen;
    QScreen* s = owner && owner->screen() ? owner->screen() : QGuiApplication::screenAt(m_window->pos());
    if (!s)
        s = QGuiApplication::primaryScreen();
    const QRect screen = s ? s->availableGeometry() : QRect();
    if (!screen.isValid())
        return;
    // Whoever places it, the window is kept inside the screen's free area once its frame is drawn.
    new KeepInside(m_window, screen);
    // A window whose place nobody gave is placed by the window manager.
    if (!centred && !m_positioned)
        return;
    // The frame that the window manager will put round the window is known only once it is mapped:
    // it is taken to be the one round the owner (or the active window). A window that asks for no
    // title bar gets no frame.
    const Qt::WindowFlags flags = m_window->windowFlags();
    const bool frameless = (flags & Qt::FramelessWindowHint) ||
                           ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint));
    QWidget* framed = owner ? owner : QApplication::activeWindow();
    const QMargins frame = frameless || framed == m_window ? QMargins() : frameRound(framed);
    QPoint topLeft = m_window->pos(); // a form's own place (Move) is that of its frame
    if (centred) {
        const QRect area = onOwner ? owner->frameGeometry() : screen;
        const QSize outerSize = m_window->size().grownBy(frame);
        topLeft = QPoint(area.x() + (area.width() - outerSize.width()) / 2,
                         area.y() + (area.height() - outerSize.height()) / 2);
    }
    // The whole window, frame included, opens inside the screen's free area; with no frame known yet,
    // one of the style's title bar and border is allowed for.
    QMargins margins = frame;
    if (margins.isNull() && !frameless) {
        const int border = std::max(1, QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
        margins =
            QMargins(border, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    }
    const QPoint kept = inside(topLeft, m_window->size().grownBy(margins), screen);
    if (kept != topLeft) {
        m_window->setGeometry(QRect(kept + QPoint(margins.left(), margins.top()), m_window->size()));
        return;
    }
    // The place of the window inside its frame: the window manager keeps it as given.
    if (centred)
        m_window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), m_window->size()));
}

void Form::Show(int modal, Form* owner)
{
    if (modal == vbModal && IsVisible())
        RaiseError(errAlreadyShown);
    Load();
    if (!m_loaded || !m_window)
        return; // unloaded by its own Load
    MDIForm* mdi = MDIForm::Main();
    const bool isMdi = qobject_cast<MDIForm*>(this) != nullptr;
    // The form that holds the keyboard as this one opens takes it back when this one closes.
    if (Keyboard* keyboard = Keyboard::Get())
        keyboard->Shown(*this, isMdi ? nullptr : owner ? owner : keyboard->Holder(), IsVisible() || isMdi);
    if (m_mdiChild && modal != vbModal && mdi && mdi != this) {
        showInArea(*mdi);
        return;
    }
    // The window that opened a form owns it when no owner is given (the program's main window has
    // none): the form stays in front of it and is placed over it.
    QWidget* ownerWindow = owner && owner != this && owner->Window() ? owner->Window()->window() : nullptr;
    if (!ownerWindow && !isMdi && !m_window->isVisible()) {
        QWidget* current = CurrentWindow();
        if (current != m_window)
            ownerWindow = current;
    }
    if (ownerWindow) {
        m_window->winId();
        ownerWindow->winId();
        if (ownerWindow->windowHandle() && m_window->windowHandle())
            m_window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    // The program's other windows wait behind a modal one, greyed, until it goes.
    std::unique_ptr<WindowsBehindModal> behind;
    if (modal == vbModal) {
        m_window->setWindowModality(Qt::ApplicationModal);
        behind = std::make_unique<WindowsBehindModal>(m_window);
    }
    placeOnShow(ownerWindow);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (Keyboard* keyboard = Keyboard::Get())
        keyboard->Asked(m_window, ownerWindow);
    if (modal != vbModal)
        return;
    QEventLoop loop;
    m_modalLoop = &loop;
    if (m_loaded && m_window && m_window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    if (m_window)
        m_window->setWindowModality(Qt::NonModal);
    behind.reset();
}

void Form::showInArea(MDIForm& mdi)
{
    bool nueva = false;
    const QSize design = m_hasTwips ? QSize(ToPixels(m_twips.width()), ToPixels(m_twips.height())) : m_window->size();
    const QPoint place = m_hasTwips ? QPoint(ToPixels(m_twips.x()), ToPixels(m_twips.y())) : m_window->pos();
    const Qt::WindowStates state = m_window->windowState();
    // The area may activate a child as it adds it, before the form knows its frame and so before it
    // can tell the form: the form's activation then comes once the program is idle, the child in
    // place, as an activation by the window system comes.
    bool activadaAlAnadir = false;
    if (!m_subWindow) {
        m_subWindow = mdi.Area()->addSubWindow(m_window);
        activadaAlAnadir = mdi.Area()->activeSubWindow() == m_subWindow;
        m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        m_subWindow->setSystemMenu(windowMenu(m_subWindow));
        m_subWindow->setWindowTitle(Caption());
        m_subWindow->setEnabled(!m_window->testAttribute(Qt::WA_ForceDisabled));
        m_window->setWindowState(Qt::WindowNoState);
        nueva = true;
    }
    m_window->show();
    m_subWindow->show();
    if (nueva) {
        // The child opens at its design's place with the window inside its frame at the design's
        // size, or in the state the form asked for before it was shown. A place that would take it
        // across the work area's right or bottom edge is moved back as far as the child fits; the
        // area scrolls to the part of a larger one that it does not show.
        const QSize frame = m_subWindow->size() - m_window->size();
        m_subWindow->resize(design + frame);
        QPoint at = place;
        if (mdi.Window() && mdi.Window()->isVisible()) {
            const QSize room = mdi.Area()->viewport()->size();
            at.setX(std::max(0, std::min(at.x(), room.width() - m_subWindow->width())));
            at.setY(std::max(0, std::min(at.y(), room.height() - m_subWindow->height())));
        }
        m_subWindow->move(at);
        if (state & (Qt::WindowMaximized | Qt::WindowMinimized))
            m_subWindow->setWindowState(state & (Qt::WindowMaximized | Qt::WindowMinimized));
    }
    mdi.Area()->setActiveSubWindow(m_subWindow);
    if (activadaAlAnadir)
        QTimer::singleShot(0, this, [this] {
            if (m_subWindow && m_subWindow->mdiArea() && m_subWindow->mdiArea()->activeSubWindow() == m_subWindow)
                onActivate();
        });
}

void Form::WaitUntilUnloaded()
{
    if (!m_loaded)
        return;
    QEventLoop loop;
    connect(this, &Form::Unloaded, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void Form::CloseOnEscape()
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_window);
    QObject::connect(escape, &QShortcut::activated, m_window, [this] { m_window->close(); });
}

void Form::Hide()
{
    if (!m_loaded)
        Load();
    Keyboard* keyboard = Keyboard::Get();
    const bool held = keyboard ? keyboard->Holds(*this) : HoldsKeyboard();
    if (m_subWindow) {
        if (keyboard)
            keyboard->HideChild(m_subWindow);
        else
            m_subWindow->hide();
    } else if (m_window) {
        m_window->hide();
    }
    if (keyboard)
        keyboard->Leaving(*this, held);
    if (m_modalLoop)
        m_modalLoop->quit();
}

bool Form::Unload()
{
    return unload(vbFormCode);
}

bool Form::unload(int mode)
{
    if (!m_loaded || m_unloading)
        return true;
    m_unloading = true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    QList<Form*> children;
    if (auto* mdi = qobject_cast<MDIForm*>(this); mdi && !cancel) {
        children = mdi->Children();
        for (Form* child : children) {
            child->Form_QueryUnload(cancel, vbFormMDIForm);
            if (cancel)
                break;
        }
    }
    if (!cancel) {
        for (Form* child : children) {
            int c = 0;
            child->m_unloading = true;
            child->Form_Unload(c);
            if (c) {
                child->m_unloading = false;
                cancel = c;
                break;
            }
            child->finishUnload();
        }
    }
    if (!cancel)
        Form_Unload(cancel);
    if (cancel) {
        m_unloading = false;
        return false;
    }
    finishUnload();
    return true;
}

void Form::finishUnload()
{
    Keyboard* keyboard = Keyboard::Get();
    const bool held = keyboard ? keyboard->Holds(*this) : HoldsKeyboard();
    m_loaded = false;
    m_placed = false;
    loadedForms().removeAll(this);
    if (m_subWindow) {
        QMdiSubWindow* sub = m_subWindow.data();
        m_subWindow.clear();
        if (keyboard)
            keyboard->HideChild(sub);
        else
            sub->hide();
        if (m_window) {
            m_window->hide();
            m_window->setParent(nullptr);
            m_window->setWindowFlags(Qt::Window);
        }
        sub->deleteLater();
    } else if (m_window) {
        m_window->hide();
    }
    m_unloading = false;
    if (m_modalLoop)
        m_modalLoop->quit();
    if (keyboard)
        keyboard->Leaving(*this, held);
    m_opener.clear();
    emit Unloaded();
    if (m_deleteOnUnload)
        deleteLater();
}

void Form::Form_Resize()
{
    m_resizeHandled = false;
}

void Form::onResize()
{
    if (!m_loaded || WindowState() == vbMinimized)
        return;
    m_resizeHandled = true;
    vb::Trap(vb::Componente::De(m_name), kEventHandler, [this] { Form_Resize(); });
    // A top-level window that does not lay itself out again cannot be shrunk below its design: its
    // controls would be cut. The first resize comes when it is shown, at the size it was given.
    if (!m_resizeHandled && !m_keepsDesignSize && m_window && m_window->isWindow() && !m_subWindow &&
        !dynamic_cast<MDIForm*>(this) && m_window->windowState() == Qt::WindowNoState) {
        m_keepsDesignSize = true;
        m_window->setMinimumSize(m_window->size());
    }
    emit Resized();
}

void Form::onActivate()
{
    if (!m_loaded)
        return;
    if (Keyboard* keyboard = Keyboard::Get())
        keyboard->Activated(*this);
    vb::Trap(vb::Componente::De(m_name), kEventHandler, [this] { Form_Activate(); });
}

QWidget* Form::firstFocusable() const
{
    if (!m_window)
        return nullptr;
    const auto shown = [this](const QWidget* w) { return w && m_window->isAncestorOf(w) && w->isEnabled() && w->isVisible(); };
    // The first control in the tab order that the Tab key reaches (a control of several widgets
    // through the first of them that takes it).
    for (Control* c : m_tabOrder) {
        QWidget* w = c->Widget();
        if (!w)
            continue;
        QList<QWidget*> widgets{w->focusProxy() ? w->focusProxy() : w};
        widgets += w->findChildren<QWidget*>();
        for (QWidget* candidate : widgets)
            if (shown(candidate) && (candidate->focusPolicy() & Qt::TabFocus))
                return candidate;
    }
    // A window with nothing else to focus: its default button, else its first enabled button.
    QList<QAbstractButton*> buttons;
    for (Control* c : m_tabOrder)
        if (auto* b = qobject_cast<QAbstractButton*>(c->Widget()))
            buttons << b;
    return defaultOrFirstButton(buttons, shown);
}

bool Form::canTakeFocusBack(const QWidget* w) const
{
    return w && m_window && m_window->isAncestorOf(w) && w->isEnabled() && w->isVisible() &&
           w->focusPolicy() != Qt::NoFocus;
}

// ---- MDIForm ----------------------------------------------------------------------------------

MDIForm::MDIForm(const QString& name) : Form(name)
{
    m_area = new QMdiArea;
    // A child that the work area does not wholly show is reached by scrolling it.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_window->setCentralWidget(m_area); // replaces (and deletes) the plain client area
    m_client = m_area;
    m_window->setAttribute(Qt::WA_QuitOnClose, true);
    mainMdi() = this;
    InstallAccessKeyOrder();
    // The children's keys come before the work area's own Ctrl+Tab (which every work area catches
    // application-wide from the moment it is made, to activate the child active before): they stay
    // first whichever main window was made last.
    ChildKeys* childKeys = ApplicationFilter<ChildKeys>();
    qApp->removeEventFilter(childKeys);
    qApp->installEventFilter(childKeys);
    connect(m_area, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        if (Keyboard* keyboard = Keyboard::Get())
            keyboard->ChildActivated(sub);
        if (!sub)
            return;
        // The form is found first and activated after: its Activate code may run the event loop,
        // where other forms are deleted and leave the list being walked.
        const auto it = std::find_if(allForms().cbegin(), allForms().cend(),
                                     [sub](const Form* f) { return f->m_subWindow == sub; });
        if (it != allForms().cend())
            (*it)->onActivate();
    });
}

MDIForm::~MDIForm()
{
    // Child windows leave the area before it goes, so that their forms keep them.
    const QList<Form*> forms = allForms();
    for (Form* f : forms) {
        if (f->m_subWindow && f->m_subWindow->mdiArea() == m_area) {
            QMdiSubWindow* sub = f->m_subWindow.data();
            f->m_subWindow.clear();
            if (f->m_window) {
                f->m_window->hide();
                f->m_window->setParent(nullptr);
            }
            delete sub;
        }
    }
    if (mainMdi() == this)
        mainMdi() = nullptr;
}

MDIForm* MDIForm::Main()
{
    return mainMdi();
}

Form* MDIForm::ActiveForm() const
{
    QMdiSubWindow* sub = m_area->activeSubWindow();
    if (!sub)
        return nullptr;
    for (Form* f : loadedForms())
        if (f->m_subWindow == sub)
            return f;
    return nullptr;
}

QList<Form*> MDIForm::Children() const
{
    QList<Form*> list;
    for (Form* f : loadedForms())
        if (f->m_subWindow && f->m_subWindow->mdiArea() == m_area)
            list.append(f);
    return list;
}

} // namespace forms
