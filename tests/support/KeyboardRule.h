#pragma once
// The rule that the program's windows keep whenever it is idle after a key, or after a window
// opened, closed, was enabled or disabled: a shown modal window is the active one; the active window
// is shown and enabled, and while it is hidden or disabled none of the program's windows that can take
// keys is shown; in a main window's work area the active child is enabled and drawn in front of the
// others, and when no child is active none can take keys; the focus lies in the window (or child) that
// holds the keys, on an enabled control that the Tab key reaches, while it has such controls. Whether
// a window can take keys is the forms layer's own definition (forms::TakesKeys): a window that waits
// with every control disabled takes none. A child that the user chose keeps the keys minimised or
// with its controls disabled, as long as it is in front, but never one that waits on a window it
// opened (forms::WaitedOn), which has them then; the frame of a child holds the focus only for a
// child with no control to take it.
//     const std::string broken = testing_support::KeyboardRuleBroken();   // empty while it holds
// KeyboardRuleWatch, installed by the mains of the tests that run on an X server, checks the rule
// while the program runs and as each test ends, and fails the test, naming the window, when the rule
// stays broken for a while, however many events come meanwhile.
#include "forms/Form.h"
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

// Whether `w` has an enabled control that the Tab key reaches (not one of a child of a work area).
inline bool HasEnabledControl(const QWidget* w)
{
    for (const QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisibleTo(w) && (c->focusPolicy() & Qt::TabFocus) && c->isEnabled() &&
            !qobject_cast<const QMdiSubWindow*>(c)) {
            bool inChild = false;
            for (const QWidget* p = c->parentWidget(); p && p != w && !inChild; p = p->parentWidget())
                inChild = qobject_cast<const QMdiSubWindow*>(p) != nullptr;
            if (!inChild)
                return true;
        }
    return false;
}

// A shown window of the program, of its own on the screen, that can take the keys.
inline const QWidget* ShownWindowThatTakesKeys()
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            forms::TakesKeys(w))
            return w;
    return nullptr;
}

// Where the focus is when it is on a child's frame, for the failures.
inline std::string FocusOnFrame()
{
    auto* frame = qobject_cast<const QMdiSubWindow*>(QApplication::focusWidget());
    return frame ? ", with the focus on its frame" : std::string();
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
    // A window that the window manager hands the keys to as it is hidden stays the active one for
    // Qt: that leaves the keys nowhere while another window could take them.
    if (!active->isVisible() || !active->isEnabled()) {
        const QWidget* other = ShownWindowThatTakesKeys();
        if (!other)
            return {};
        return std::string(active->isVisible() ? "the disabled window " : "the hidden window ") + Name(active) +
               " is the active window while " + Name(other) + " could take the keys";
    }
    if (modal && modal->isVisible() && modal != active && !modal->isAncestorOf(active))
        return "the window " + Name(active) + " is active while the modal window " + Name(modal) + " is shown";
    // The window's menu bar holds the keys while the user walks it.
    if (QWidget* focus = QApplication::focusWidget(); qobject_cast<QMenuBar*>(focus) && focus->window() == active)
        return {};
    const QWidget* holder = active;
    if (QMdiArea* area = AreaOf(active)) {
        QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        stack.erase(std::remove_if(stack.begin(), stack.end(), [](const QMdiSubWindow* s) { return !s->isVisible(); }),
                    stack.end());
        QMdiSubWindow* current = area->activeSubWindow();
        if (!current || !current->isVisible()) {
            // With no child active the main window takes the keys itself (its menus), while no child can.
            const auto top = std::find_if(stack.rbegin(), stack.rend(), [](const QMdiSubWindow* s) { return forms::TakesKeys(s); });
            if (top != stack.rend())
                return "no child of " + Name(active) + " is active while " + Name(*top) + " could take the keys";
            return {};
        }
        if (!current->isEnabled())
            return "the disabled child " + Name(current) + " is the active one of " + Name(active);
        // A child that waits on a window it opened gives it the keys, as minimised or chosen as it may be.
        if (const QWidget* waited = forms::WaitedOn(current))
            return "the child " + Name(current) + ", which waits on " + Name(waited) + ", is the active one of " +
                   Name(active) + FocusOnFrame();
        if (stack.last() != current)
            return "the child " + Name(stack.last()) + " of " + Name(active) + " is drawn over its active child " +
                   Name(current);
        if (!current->widget())
            return {};
        holder = current->widget();
    }
    if (const QWidget* waited = forms::WaitedOn(holder))
        return "the window " + Name(holder) + ", which waits on " + Name(waited) + ", is the active one";
    QWidget* focus = QApplication::focusWidget();
    // The frame of a child holds the focus only for a minimised child or one with no control to take it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(focus);
        frame && (frame->widget() != holder ||
                  (HasEnabledControl(holder) && !(frame->windowState() & Qt::WindowMinimized))))
        return "the window " + Name(holder) + " is active with the focus on the frame of " + Name(frame) +
               " and no control of it focused";
    if (!HasEnabledControl(holder) || (holder->windowState() & Qt::WindowMinimized))
        return {};
    if (!focus)
        return "the window " + Name(holder) + " is active with no focused control";
    if (focus != holder && !holder->isAncestorOf(focus))
        return "the window " + Name(holder) + " is active with the focus outside it (in " + Name(focus->window()) + ")";
    // The focus shows only on a control that the Tab key reaches.
    if (focus == holder || !(focus->focusPolicy() & Qt::TabFocus) || !focus->isEnabled() || !focus->isVisible())
        return "the window " + Name(holder) + " is active with the focus on " +
               (focus == holder ? std::string("the window itself")
                                : std::string(focus->metaObject()->className()) + " " + focus->objectName().toStdString()) +
               ", which shows no focus";
    // The styles draw the focus only in a window whose focus a key moved, or that was told to.
    if (!focus->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return "the window " + Name(holder) + " draws no focus on " + focus->metaObject()->className() + " " +
               focus->objectName().toStdString();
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

// Checks the rule while the program runs and as each test ends: once the rule has been broken for
// kGrace without a pause (whatever the events meanwhile), or is still broken kGrace after a test
// ended, the running test fails with what broke it (or the run, outside a test).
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
            m_end = new TestEnd;
            ::testing::UnitTest::GetInstance()->listeners().Append(m_end);
        }
    }
    ~KeyboardRuleWatch() override
    {
        qApp->removeEventFilter(this);
        if (m_end)
            delete ::testing::UnitTest::GetInstance()->listeners().Release(m_end);
    }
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
            if (watched->isWidgetType())
                m_pending = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // As each test ends, its windows gone, the rule holds within kGrace.
    class TestEnd : public ::testing::EmptyTestEventListener {
        void OnTestEnd(const ::testing::TestInfo& info) override
        {
            if (info.result()->Skipped())
                return;
            std::string broken = KeyboardRuleBroken();
            if (!broken.empty() && !QTest::qWaitFor([&] { return (broken = KeyboardRuleBroken()).empty(); }, kGrace))
                ADD_FAILURE() << "the keyboard rule is broken as the test ends: " << broken;
        }
    };

    void Poll()
    {
        // A poll that comes late found the program busy (a wait that runs no events): the program
        // settles only from now on, and its grace starts again.
        const bool late = m_lastPoll.isValid() && m_lastPoll.elapsed() > 1000;
        m_lastPoll.start();
        if (late && m_broken.isValid())
            m_broken.start();
        if (!m_pending && !m_broken.isValid())
            return;
        m_pending = false;
        const std::string broken = KeyboardRuleBroken();
        if (broken.empty()) {
            m_broken.invalidate();
            return;
        }
        if (!m_broken.isValid())
            m_broken.start();
        if (m_broken.elapsed() < kGrace)
            return;
        m_broken.invalidate();
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "the keyboard rule is broken once the program settled: " << broken;
        } else {
            std::fprintf(stderr, "The keyboard rule is broken once the program settled: %s\n", broken.c_str());
            ++m_outside;
        }
    }

    QTimer m_poll;
    QElapsedTimer m_broken; // since the rule was seen broken, without a pause
    QElapsedTimer m_lastPoll; // when the last poll ran
    bool m_pending = false;
    int m_outside = 0;
    TestEnd* m_end = nullptr;
};

} // namespace testing_support
