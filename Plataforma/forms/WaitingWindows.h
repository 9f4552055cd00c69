#pragma once
// Windows that wait behind another one are disabled, and so greyed whole, until they may be used
// again: every window of the program behind a modal one (a form shown modally, a box or a chooser of
// the message service), and a window that the program itself disables while a library's window
// works for it.
#include <QPointer>
#include <memory>
#include <vector>

class QMdiSubWindow;
class QObject;
class QWidget;

namespace forms {

// One window disabled while it waits. Enabled again, it gives the active place back to the child of
// its work area that had it (else to the child in front that waits on no other window) and the focus
// to the control that had it, when they can still take them: enabling a window alone would give the
// keyboard to the first child in its focus chain, which would come to the front.
class WaitingWindow {
public:
    explicit WaitingWindow(QWidget* window);
    ~WaitingWindow();
    WaitingWindow(const WaitingWindow&) = delete;
    WaitingWindow& operator=(const WaitingWindow&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QMdiSubWindow> m_activeChild;
    QPointer<QWidget> m_focus;
};

// While it lives, every other window of the program that is shown and enabled waits behind `modal`
// from the moment `modal` is the active window and the modal window in front (a modal window shown over
// it first holds them itself), which stays enabled itself (a box is the child of the window it is
// shown over). Once the keys have left them, disabling the windows behind takes no
// control's focus: none of them loses it as the program's own code would see.
class WindowsBehindModal {
public:
    explicit WindowsBehindModal(QWidget* modal);
    ~WindowsBehindModal();
    WindowsBehindModal(const WindowsBehindModal&) = delete;
    WindowsBehindModal& operator=(const WindowsBehindModal&) = delete;

private:
    void waitBehind(QWidget* modal);
    std::unique_ptr<QObject> m_activation;
    std::vector<std::unique_ptr<WaitingWindow>> m_waiting;
};

} // namespace forms
