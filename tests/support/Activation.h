#pragma once
// Waits on what a window manager does to a shown window, some time later on an X server and later
// still on a loaded machine: the window's exposure, its activation, its frame and the place it
// settles at. Each wait follows the events it waits for, up to a bound that a working server never
// reaches; on the offscreen platform they come at once.
#include <QElapsedTimer>
#include <QGuiApplication>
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

// Waits until a window that the program shows is the active window.
inline bool WaitUntilActive(QWidget* window)
{
    return QTest::qWaitForWindowActive(window, kXServerWait);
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
        if (QTest::qWaitForWindowActive(window, 1000))
            return true;
    } while (reloj.elapsed() < kXServerWait);
    return window->isActiveWindow();
}

// A key as the keyboard sends it: to the window that holds the keyboard, whose focused control (or
// whose access key or shortcut) takes it; false when no window holds the keyboard.
inline bool TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return false;
    QTest::keyClick(window, key, modifiers);
    return true;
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
    const bool sinMarco = (flags & Qt::FramelessWindowHint) ||
                          ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint));
    if (!sinMarco && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const auto enmarcada = [&] { return window->windowHandle() && !window->windowHandle()->frameMargins().isNull(); };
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
