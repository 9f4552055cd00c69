#pragma once
// Brings a shown window to the front and makes it the active window, as a user's click on it would,
// and waits until it is: on an X server the window manager activates it some time later, and keys
// sent before then find no focused widget.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testing_support {

inline bool ActivateAsAClick(QWidget* window)
{
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Waits for a shown window to be exposed and framed (on an X server the window manager draws the
// frame some time later), then gives its frame and its screen's free area; False when it never was.
inline bool FrameOnScreen(QWidget* window, QRect& frame, QRect& area)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, 10000))
        return false;
    QTest::qWait(50);
    frame = window->frameGeometry();
    area = window->screen()->availableGeometry();
    return true;
}

} // namespace testing_support
