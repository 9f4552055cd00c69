#pragma once
// Waits on what a window manager does to a shown window, some time later on an X server and later
// still on a loaded machine: the window's exposure, its activation, its frame and the place it
// settles at. Each wait follows the events it waits for, up to a bound that a working server never
// reaches; on the offscreen platform they come at once.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testing_support {

// The bound of every wait on the window manager, in milliseconds.
constexpr int kXServerWait = 30000;

// Waits until a shown window is exposed.
inline bool WaitUntilExposed(QWidget* window)
{
    return QTest::qWaitForWindowExposed(window, kXServerWait);
}

// Whether a window is the one that has the keys: the program's active window and the window system's
// focus window. (QTest::qWaitForWindowActive also counts a window whose owner is active: a modal window
// shown over the active window counts before the window manager has activated it, while the keys still
// go to its owner.)
inline bool IsTheActiveWindow(const QWidget* window)
{
    const QWidget* top = window->window();
    return QApplication::activeWindow() == top && top->windowHandle() &&
           QGuiApplication::focusWindow() == top->windowHandle();
}

// Waits until a window that the program shows is the active window.
inline bool WaitUntilActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return IsTheActiveWindow(window); }, kXServerWait);
}

// Brings a shown window to the front and makes it the active window, as a user's click on it would,
// and waits until it is: keys sent before then find no focused widget. A request made before the
// window manager has mapped the window is lost: it is made once the window is exposed, and again
// each second until the window is active.
inline bool ActivateAsAClick(QWidget* window)
{
    if (!WaitUntilExposed(window))
        return false;
    QElapsedTimer reloj;
    reloj.start();
    do {
        window->raise();
        window->activateWindow();
        if (QTest::qWaitFor([window] { return IsTheActiveWindow(window); }, 1000))
            return true;
    } while (reloj.elapsed() < kXServerWait);
    return IsTheActiveWindow(window);
}

// While it lives, the keys a test sends reach the program as an X server delivers them: only while a
// window of the program has the keyboard. The window manager takes the keys away for a moment now
// and then (as it frames, raises or re-focuses a window some time after the program asked, later on a
// loaded machine), after the test saw the window hold them; Qt learns of it from events that it
// processes just before a key sent then, and the key would reach a window that is no longer active,
// where no access key or shortcut takes it. Such a key is held back whole, as the X server would
// have sent it to no window of the program: `Lost` tells the caller to type it again once the window
// holds the keyboard. Each key event is judged once, as it arrives; its way through the widgets is
// left alone (a control's key may open and close a window before the key reaches the control's
// parent). Only the innermost gate judges, so that keys typed into a window opened meanwhile (in a
// nested loop) are their own gate's. Offscreen, where no window manager activates windows, it does
// nothing.
class KeyGate : public QObject {
public:
    KeyGate() : m_outer(Innermost())
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        Innermost() = this;
        qApp->installEventFilter(this);
    }
    ~KeyGate() override
    {
        if (Innermost() == this) {
            qApp->removeEventFilter(this);
            Innermost() = m_outer;
        }
    }
    KeyGate(const KeyGate&) = delete;
    KeyGate& operator=(const KeyGate&) = delete;
    // Whether a key (not a release, nor a modifier alone) reached the program while none of its windows
    // had the keyboard.
    bool Lost() const { return m_lost; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (Innermost() != this ||
            (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
            return false;
        // The event on its way up from the control it was sent to: the same event, offered to a parent
        // of the one that had it last. A new event (at the same address, as events on the stack are)
        // comes to its first receiver instead.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool onItsWay = event == m_judged && type == m_judgedType && key == m_judgedKey && m_receiver &&
                              IsAbove(receiver, m_receiver);
        m_receiver = receiver;
        if (onItsWay)
            return m_heldBack;
        m_judged = event;
        m_judgedType = type;
        m_judgedKey = key;
        m_heldBack = !QGuiApplication::focusWindow() && !QApplication::activePopupWidget();
        if (m_heldBack && type != QEvent::KeyRelease) {
            if (key != Qt::Key_Alt && key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Meta &&
                key != Qt::Key_AltGr)
                m_lost = true;
        }
        return m_heldBack;
    }

private:
    static KeyGate*& Innermost()
    {
        static KeyGate* gate = nullptr;
        return gate;
    }
    static bool IsAbove(const QObject* above, const QObject* below)
    {
        for (const QObject* o = below->parent(); o; o = o->parent())
            if (o == above)
                return true;
        return false;
    }
    KeyGate* m_outer;
    const QEvent* m_judged = nullptr;
    QEvent::Type m_judgedType = QEvent::None;
    int m_judgedKey = 0;
    QPointer<QObject> m_receiver;
    bool m_heldBack = false;
    bool m_lost = false;
};

// Sends keys through a KeyGate and gives whether they reached the program (none was held back).
template <class Send>
bool SentWhole(Send&& send)
{
    KeyGate gate;
    send();
    return !gate.Lost();
}

// A key as the keyboard sends it: to the window that holds the keyboard, whose focused control (or
// whose access key or shortcut) takes it; false when no window holds the keyboard. A key that the
// window system took away as it was sent (KeyGate) is typed again into the window that holds the
// keyboard next.
inline bool TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0 && !QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, kXServerWait))
            return false;
        QWindow* window = QGuiApplication::focusWindow();
        if (!window)
            return false;
        if (SentWhole([&] { QTest::keyClick(window, key, modifiers); }))
            return true;
    }
    return false;
}

// The window with the frame round it, as the window manager gave it.
inline QRect FrameOf(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->frameGeometry() : window->frameGeometry();
}

// Waits until the window's frame has stood still for a while (the window manager places a window, and
// may move it again, after framing it); false when it never did.
inline bool WaitUntilSettled(const QWidget* window)
{
    QRect before = FrameOf(window);
    QElapsedTimer still;
    still.start();
    return QTest::qWaitFor(
        [&] {
            const QRect now = FrameOf(window);
            if (now != before) {
                before = now;
                still.restart();
            }
            return still.elapsed() >= 300;
        },
        kXServerWait);
}

// Waits until a shown window is exposed and framed by the window manager (one that asks for no title
// bar may get no frame) and its place has settled. The window manager, busy with the windows shown
// before, now and then leaves one unframed for good: with `showAgain` (for a form's window, which
// hiding does not close) that one is shown once more.
inline bool Framed(QWidget* window, bool showAgain = false)
{
    if (!WaitUntilExposed(window))
        return false;
    const Qt::WindowFlags flags = window->windowFlags();
    const bool sinMarco =
        (flags & Qt::FramelessWindowHint) || ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint));
    if (!sinMarco && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const auto enmarcada = [&] {
            return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
        };
        bool hecho = QTest::qWaitFor(enmarcada, showAgain ? kXServerWait / 3 : kXServerWait);
        for (int intento = 0; showAgain && !hecho && intento < 2; ++intento) {
            window->hide();
            window->show();
            hecho = WaitUntilExposed(window) && QTest::qWaitFor(enmarcada, kXServerWait / 3);
        }
        if (!hecho)
            return false;
    }
    return WaitUntilSettled(window);
}

// Waits for a shown window to be exposed, framed and settled, then gives its frame and its screen's
// free area; false when it never was.
inline bool FrameOnScreen(QWidget* window, QRect& frame, QRect& area)
{
    if (!Framed(window))
        return false;
    frame = FrameOf(window);
    area = window->screen()->availableGeometry();
    return true;
}

} // namespace testing_support
