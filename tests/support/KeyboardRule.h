#pragma once
// The rule that the program's windows keep whenever it is idle after a key, or after a window
// opened, closed, was enabled or disabled: the active window is the topmost enabled one of its area
// (the screen's windows, or the children of a main window's work area), and the focused widget lies
// inside it; a window with no control to focus takes the keys itself. A window that waits with every
// control disabled counts as disabled: it cannot take a key.
//     const std::string broken = testing_support::KeyboardRuleBroken();   // empty while it holds
// KeyboardRuleWatch, installed by the mains of the tests that run on an X server, checks the rule at
// every settle and fails the running test, naming the window, when it stays broken.
#include "support/Activation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace testing_support {

namespace rule_detail {

// A window as the failures name it: its object name (a form's window has the form's), else its
// caption, else its class; a child of a main window's work area by the window it holds.
inline std::string Name(const QWidget* w)
{
    if (!w)
        return "no window";
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(w); sub && sub->widget())
        w = sub->widget();
    QString name = w->objectName();
    if (name.isEmpty())
        name = w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : QLatin1Char('"') + w->windowTitle() + QLatin1Char('"');
    return name.toStdString();
}

// The widgets inside `w` that the Tab key could reach, enabled or not, and whether one is enabled.
inline void Controls(const QWidget* w, bool& any, bool& enabled)
{
    any = enabled = false;
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || !(c->focusPolicy() & Qt::TabFocus) || qobject_cast<const QMdiSubWindow*>(c))
            continue;
        any = true;
        if (c->isEnabled()) {
            enabled = true;
            return;
        }
    }
}

// Whether a window (or a child of a work area) can take the keys: shown, enabled, not minimised, and
// with an enabled control when it has controls.
inline bool TakesKeys(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled() || (w->windowState() & Qt::WindowMinimized))
        return false;
    bool any = false, enabled = false;
    Controls(w, any, enabled);
    return !any || enabled;
}

// The work area of a main window, when it has one.
inline QMdiArea* AreaOf(const QWidget* window)
{
    auto* main = qobject_cast<const QMainWindow*>(window);
    return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

} // namespace rule_detail

// What breaks the rule now, naming the window; empty while it holds. Offscreen, where no window
// manager activates windows, it always holds.
inline std::string KeyboardRuleBroken()
{
    using namespace rule_detail;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QApplication::activePopupWidget())
        return {};
    QWidget* active = QApplication::activeWindow();
    QWidget* modal = QApplication::activeModalWidget();
    if (!active) {
        // Another program may hold the keyboard; a modal window of this one that is shown must not
        // be left without it.
        if (modal && modal->isVisible())
            return "the modal window " + Name(modal) + " is not the active window (no window is)";
        return {};
    }
    if (!active->isVisible()) {
        // Broken while a window of ours that is shown could take the keys instead; with none, the
        // window system has nothing else to give them to.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != active && w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) &&
                TakesKeys(w))
                return "the hidden window " + Name(active) + " is the active window while " + Name(w) +
                       " could take the keys";
        return {};
    }
    if (!active->isEnabled())
        return "the disabled window " + Name(active) + " is the active window";
    if (modal && modal->isVisible() && modal != active && !modal->isAncestorOf(active))
        return "the window " + Name(active) + " is active while the modal window " + Name(modal) + " is shown";
    // The window's menu bar holds the keys while the user walks it.
    if (QWidget* focus = QApplication::focusWidget(); qobject_cast<QMenuBar*>(focus) && focus->window() == active)
        return {};
    const QWidget* holder = active;
    if (QMdiArea* area = AreaOf(active)) {
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        const auto top = std::find_if(stack.rbegin(), stack.rend(), [](const QMdiSubWindow* s) { return TakesKeys(s); });
        QMdiSubWindow* current = area->activeSubWindow();
        if (top != stack.rend() && current != *top) {
            if (current && !TakesKeys(current))
                return "the child " + Name(current) + ", disabled, is the active one of " + Name(active) +
                       " over the child " + Name(*top);
            return "the child " + Name(*top) + " of " + Name(active) + " is not active (active child: " + Name(current) +
                   ")";
        }
        // With no child shown the main window takes the keys itself (its menus).
        if (!current || !current->widget())
            return {};
        holder = current->widget();
    }
    QWidget* focus = QApplication::focusWidget();
    bool any = false, enabled = false;
    Controls(holder, any, enabled);
    if (!enabled)
        return {};
    if (!focus)
        return "the window " + Name(holder) + " is active with no focused control";
    if (focus != holder && !holder->isAncestorOf(focus))
        return "the window " + Name(holder) + " is active with the focus outside it (in " + Name(focus->window()) + ")";
    return {};
}

// Waits, following events up to kXServerWait, until the rule holds; what breaks it when it never did.
inline std::string WaitForKeyboardRule()
{
    std::string broken = KeyboardRuleBroken();
    if (broken.empty())
        return {};
    if (QTest::qWaitFor([&] { return (broken = KeyboardRuleBroken()).empty(); }, kXServerWait))
        return {};
    return broken;
}

// Checks the rule at every settle: after a key, and after a window was shown, hidden, enabled or
// disabled, the rule must hold once the program is idle and the window manager has done what it was
// asked within a bound; else the running test fails with what broke it (or the run, outside a test).
class KeyboardRuleWatch : public QObject {
public:
    // The time the window manager is given to activate a window once the program is idle.
    static constexpr int kGrace = 5000;

    KeyboardRuleWatch()
    {
        m_poll.setInterval(100);
        connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            qApp->installEventFilter(this);
            m_poll.start();
        }
    }
    ~KeyboardRuleWatch() override { qApp->removeEventFilter(this); }
    // The breaks seen outside any test.
    int Outside() const { return m_outside; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::FocusOut:
            if (watched->isWidgetType()) {
                m_pending = true;
                m_since.start();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Poll()
    {
        // A poll that comes late found the program busy (a wait that runs no events): the program
        // settles only from now on, and its grace starts again.
        const bool late = m_lastPoll.isValid() && m_lastPoll.elapsed() > 1000;
        m_lastPoll.start();
        if (!m_pending)
            return;
        if (late)
            m_since.start();
        const std::string broken = KeyboardRuleBroken();
        if (broken.empty()) {
            m_pending = false;
            return;
        }
        if (m_since.elapsed() < kGrace)
            return;
        m_pending = false;
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "the keyboard rule is broken once the program settled: " << broken;
        } else {
            std::fprintf(stderr, "The keyboard rule is broken once the program settled: %s\n", broken.c_str());
            ++m_outside;
        }
    }

    QTimer m_poll;
    QElapsedTimer m_since;
    QElapsedTimer m_lastPoll;
    bool m_pending = false;
    int m_outside = 0;
};

} // namespace testing_support
