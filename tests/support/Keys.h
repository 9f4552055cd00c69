#pragma once
// The keys a test types, through QTest, as a user types them: into a window that holds the keyboard.
// Each helper first waits, following events up to kXServerWait, until the window of its target is the
// active window (and Qt's focus window, and on X the window system's) with a focused widget (on an X
// server a window shown or closed a moment ago may not be there yet; offscreen a shown window is enough; a window with
// no control to focus takes the keys itself), and the windows keep the keyboard rule (support/KeyboardRule.h). When it
// never is, the test fails with the window's name, no key is sent (a key to no widget would abort the whole program)
// and the modal windows shown are closed, so that the test ends instead of waiting in their loops. A key that reaches
// the program while the window system has taken the keys from its windows for a moment reaches none of them, as on a
// user's screen, and is typed again once the window holds the keyboard (support/Activation.h, KeyGate).
//     testing_support::KeyClick(caja.Edit(), Qt::Key_Return);       // to that widget
//     testing_support::KeyClicks(caja.Edit(), QStringLiteral("12"));
//     testing_support::FocusKeyClick(lista.Window(), Qt::Key_Escape);  // to the focused widget of that window
//     testing_support::KeyClick(nullptr, Qt::Key_Escape);            // to the focused widget of any window
//     testing_support::WindowKeyClick(lista.Window(), Qt::Key_N, Qt::AltModifier);  // as the keyboard sends it
// A null target is the focused widget of the active window (or the control of an open pop-up menu).
// Each returns false when it sent nothing; the failure is already recorded.
#include "support/Activation.h"
#include "support/EventTrace.h"
#include "support/KeyboardRule.h"
#include "support/ModalWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace testing_support {

namespace keys_detail {

// The child of a main window's work area that holds `w`, if any.
inline QMdiSubWindow* SubWindowOf(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return sub;
    return nullptr;
}

// A window as the failures name it: its object name (a form's window has the form's), else its
// caption, else its class; a widget of a child of a main window's work area by that child.
inline std::string WindowName(const QWidget* w)
{
    if (!w)
        return "no window";
    if (QMdiSubWindow* sub = SubWindowOf(w))
        return rule_detail::Name(sub);
    return rule_detail::Name(w->window());
}

// The widget that a key without a target goes to, or none while no window holds the keyboard.
inline QWidget* KeyboardWidget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::activeWindow() ? QApplication::focusWidget() : nullptr;
}

// Whether `window` has a control that takes the focus; a window without one takes the keys itself.
inline bool HasAFocusableControl(const QWidget* window)
{
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [window](const QWidget* w) {
        return w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    });
}

// On X, whether the window system has the keys in `top`'s own window now. Qt learns of a change of
// the keys' owner from events that may still be on their way (the window manager takes the keys for
// a moment as it frames or raises a window): a key typed then would reach no window, while Qt still
// takes the window for the active one. The answer comes after every event the server sent before it.
inline bool WindowSystemHasTheKeysIn(const QWidget* top)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !top->windowHandle())
        return true;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!reply)
        return true;
    const bool ours = reply->focus == xcb_window_t(top->windowHandle()->winId());
    std::free(reply);
    return ours;
}

// Whether the window of `target` holds the keyboard: it is the active window and a widget has the
// focus (or it has none to give) and the window system agrees, or it is an open pop-up (a menu takes the keys itself).
// Offscreen, where no window manager activates a window the test has not, a window shown is enough: its widgets take
// the keys sent to them; but a window that is being activated (another one is active for a moment, as the window system
// has not yet handed the activation over) is waited for, since its access keys and shortcuts take no key before then.
inline bool HoldsTheKeyboard(const QWidget* target)
{
    const QWidget* top = target->window();
    if (top->windowType() == Qt::Popup)
        return top->isVisible() && QApplication::activePopupWidget() == top;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return top->isVisible() && (top->isActiveWindow() || !QApplication::activeWindow());
    // The window system's keys go to Qt's focus window, which follows a closed menu a moment later.
    if (!top->isActiveWindow() || QGuiApplication::focusWindow() != top->windowHandle() ||
        !KeyboardRuleBroken().empty() || !WindowSystemHasTheKeysIn(top))
        return false;
    // A child of a work area holds it while it is the area's active child.
    if (QMdiSubWindow* sub = SubWindowOf(target))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return QApplication::focusWidget() != nullptr || !HasAFocusableControl(top);
}

// A key that found no window to take it: the test fails with `what` and what breaks the keyboard
// rule, and the modal windows shown are closed.
inline void KeyFailed(const std::string& what)
{
    const std::string rule = KeyboardRuleBroken();
    ADD_FAILURE() << what << (rule.empty() ? std::string() : " (" + rule + ")");
    CloseModalWindows();
}

} // namespace keys_detail

// Waits until the window of `target` holds the keyboard and gives the widget the keys go to: `target`
// itself, or for a null target the focused widget. Null, with the test failed, when it never did.
inline QWidget* WidgetForKeys(QWidget* target)
{
    using namespace keys_detail;
    if (!target) {
        // The focused widget, once its window holds the keyboard as a target's must.
        const auto holding = [] {
            QWidget* w = KeyboardWidget();
            return w && HoldsTheKeyboard(w) ? w : nullptr;
        };
        if (QWidget* w = holding())
            return w;
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::none_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); })) {
            ADD_FAILURE() << "no window is shown to type into";
            return nullptr;
        }
        if (QTest::qWaitFor([&] { return holding() != nullptr; }, kXServerWait))
            return holding();
        KeyFailed("no window held the keyboard to type into (active window: " +
                  WindowName(QApplication::activeWindow()) + ") after " + std::to_string(kXServerWait / 1000) + " s");
        return nullptr;
    }
    if (HoldsTheKeyboard(target))
        return target;
    const std::string name = WindowName(target);
    if (!target->window()->isVisible()) {
        KeyFailed("the window " + name + " is not shown: no key reaches it");
        return nullptr;
    }
    QPointer<QWidget> guarded(target);
    const bool held = QTest::qWaitFor([&] { return !guarded || HoldsTheKeyboard(guarded); }, kXServerWait);
    if (!guarded) {
        KeyFailed("the window " + name + " went before it held the keyboard");
        return nullptr;
    }
    if (!held) {
        KeyFailed("the window " + name + " did not hold the keyboard (active window " +
                  WindowName(QApplication::activeWindow()) + ", focused widget " +
                  (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") +
                  ") after " + std::to_string(kXServerWait / 1000) + " s");
        return nullptr;
    }
    return target;
}

// Waits until `window` holds the keyboard and gives its focused widget, or the window itself when it
// has none (null: WidgetForKeys(nullptr)).
inline QWidget* FocusedWidgetForKeys(QWidget* window)
{
    if (!window)
        return WidgetForKeys(nullptr);
    if (!WidgetForKeys(window))
        return nullptr;
    QWidget* top = window->window();
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != top)
        focused = top->focusWidget();
    return focused ? focused : window;
}

namespace keys_detail {

// Sends `send(widget)` to the widget that `forKeys(target)` gives once its window holds the keyboard,
// and again, to the widget given anew, while the window system took the keys away as they were sent
// (KeyGate in support/Activation.h); false, with the test failed, when no window held the keyboard.
template <class ForKeys, class Send>
bool Typed(QWidget* target, ForKeys forKeys, Send send)
{
    QPointer<QWidget> guarded(target);
    for (int attempt = 0;; ++attempt) {
        if (target && !guarded) {
            KeyFailed("the window went before its key was typed again");
            return false;
        }
        QWidget* w = forKeys(guarded.data());
        if (!w)
            return false;
        if (SentWhole([&] { send(w); }))
            return true;
        TraceNote(QStringLiteral("the key did not reach the program: the window system took the keys from ") +
                  QString::fromStdString(WindowName(w)) + QStringLiteral(" as it was sent; typed again"));
        if (attempt == 2) {
            KeyFailed("the window system took the keys from " + WindowName(w) + " each time a key was sent to it");
            return false;
        }
    }
}

} // namespace keys_detail

// QTest::keyClick, keyClicks, keyPress, keyRelease and keySequence to `target` once its window holds
// the keyboard (see above). Text is typed a character at a time, so that a character that did not
// reach the program is the only one typed again; a release that did not is not sent again.
inline bool KeyClick(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return keys_detail::Typed(target, WidgetForKeys, [&](QWidget* w) { QTest::keyClick(w, key, modifiers); });
}
inline bool KeyClicks(QWidget* target, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (text.isEmpty())
        return WidgetForKeys(target) != nullptr;
    for (const QChar c : text)
        if (!keys_detail::Typed(target, WidgetForKeys, [&](QWidget* w) { QTest::keyClicks(w, QString(c), modifiers); }))
            return false;
    return true;
}
inline bool KeyPress(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return keys_detail::Typed(target, WidgetForKeys, [&](QWidget* w) { QTest::keyPress(w, key, modifiers); });
}
inline bool KeyRelease(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* w = WidgetForKeys(target);
    if (w)
        SentWhole([&] { QTest::keyRelease(w, key, modifiers); });
    return w != nullptr;
}
inline bool KeySequence(QWidget* target, const QKeySequence& keys)
{
    if (keys.isEmpty())
        return WidgetForKeys(target) != nullptr;
    for (int i = 0; i < keys.count(); ++i)
        if (!keys_detail::Typed(target, WidgetForKeys,
                                [&](QWidget* w) { QTest::keySequence(w, QKeySequence(keys[i])); }))
            return false;
    return true;
}

// A key, or keys, to the focused widget of `window` once it holds the keyboard.
inline bool FocusKeyClick(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return keys_detail::Typed(window, FocusedWidgetForKeys, [&](QWidget* w) { QTest::keyClick(w, key, modifiers); });
}
inline bool FocusKeyClicks(QWidget* window, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (text.isEmpty())
        return FocusedWidgetForKeys(window) != nullptr;
    for (const QChar c : text)
        if (!keys_detail::Typed(window, FocusedWidgetForKeys,
                                [&](QWidget* w) { QTest::keyClicks(w, QString(c), modifiers); }))
            return false;
    return true;
}

// A key as the keyboard sends it, once the window of `window` holds the keyboard: to that window,
// whose focused control, access keys and shortcuts take it (a key sent to a widget reaches no
// access key).
inline bool WindowKeyClick(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    bool sent = true;
    const bool typed = keys_detail::Typed(window, FocusedWidgetForKeys, [&](QWidget*) {
        QWindow* focus = QGuiApplication::focusWindow();
        sent = focus != nullptr;
        if (sent)
            QTest::keyClick(focus, key, modifiers);
    });
    return typed && sent;
}

} // namespace testing_support
