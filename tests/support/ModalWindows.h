#pragma once
// What a test does with the modal windows it leaves when a step of it failed.
#include <QApplication>
#include <QWidget>

namespace testing_support {

// Hides every modal window shown, the top one first, which ends the loop each of them runs: a test
// whose step failed in front of a modal window ends instead of waiting on it for ever. Gives how many
// it hid.
inline int CloseModalWindows()
{
    int hidden = 0;
    for (int i = 0; i < 20; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            break;
        modal->hide();
        ++hidden;
        QApplication::processEvents();
    }
    return hidden;
}

} // namespace testing_support
