#pragma once
// Brings a shown window to the front and makes it the active window, as a user's click on it would,
// and waits until it is: on an X server the window manager activates it some time later, and keys
// sent before then find no focused widget.
#include <QTest>
#include <QWidget>

namespace testing_support {

inline bool ActivateAsAClick(QWidget* window)
{
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace testing_support
