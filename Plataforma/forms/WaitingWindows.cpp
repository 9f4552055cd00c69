#include "forms/WaitingWindows.h"
#include "forms/Form.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace forms {

WaitingWindow::WaitingWindow(QWidget* window) : m_window(window)
{
    if (!window)
        return;
    if (auto* area = window->findChild<QMdiArea*>())
        m_activeChild = area->activeSubWindow();
    m_focus = window->focusWidget();
    window->setEnabled(false);
}

WaitingWindow::~WaitingWindow()
{
    QWidget* window = m_window;
    if (!window)
        return;
    window->setEnabled(true);
    if (auto* area = window->findChild<QMdiArea*>()) {
        QMdiSubWindow* child = m_activeChild;
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        if (!child || !stack.contains(child) || !child->isVisible()) {
            child = nullptr;
            // The one in front that does not wait on another window.
            for (QMdiSubWindow* s : stack)
                if (s->isVisible() && s->isEnabled() && !WaitedOn(s))
                    child = s;
        }
        if (child) {
            area->setActiveSubWindow(child);
            if (m_focus && child->isAncestorOf(m_focus) && m_focus->isEnabled())
                m_focus->setFocus();
            else if (!child->isAncestorOf(window->focusWidget()))
                child->setFocus();
        }
        return;
    }
    if (m_focus && window->isAncestorOf(m_focus) && m_focus->isEnabled() && window->focusWidget() != m_focus)
        m_focus->setFocus();
}

namespace {

// Runs its step each time the window it watches is activated.
class OnActivation : public QObject {
public:
    explicit OnActivation(std::function<void()> step) : m_step(std::move(step)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            m_step();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_step;
};

} // namespace

WindowsBehindModal::WindowsBehindModal(QWidget* modal)
{
    if (!modal)
        return;
    if (modal->isActiveWindow()) {
        waitBehind(modal);
        return;
    }
    QPointer<QWidget> watched(modal);
    m_activation = std::make_unique<OnActivation>([this, watched] {
        // Once the activation is over: the focus has then moved from the window that had it. A modal
        // window shown over this one in the meantime holds the others itself (this one included);
        // they wait behind this one when it is the modal window in front again and is activated.
        QTimer::singleShot(0, m_activation.get(), [this, watched] {
            if (watched && m_waiting.empty() && QApplication::activeModalWidget() == watched)
                waitBehind(watched);
        });
    });
    modal->installEventFilter(m_activation.get());
}

void WindowsBehindModal::waitBehind(QWidget* modal)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == modal || !w->isVisible() || !w->isEnabled())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        m_waiting.push_back(std::make_unique<WaitingWindow>(w));
    }
    // Disabling the window it is shown over disables a box with it.
    if (!modal->isEnabled())
        modal->setEnabled(true);
}

WindowsBehindModal::~WindowsBehindModal()
{
    m_activation.reset();
    // The window disabled first is enabled last.
    while (!m_waiting.empty())
        m_waiting.pop_back();
}

} // namespace forms
