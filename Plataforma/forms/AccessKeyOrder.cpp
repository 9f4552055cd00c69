#include "forms/AccessKeyOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcutEvent>

namespace forms {

namespace {

// The child of a main window's work area that holds the focus while it is the area's active child.
QMdiSubWindow* activeChild()
{
    for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub ? sub : nullptr;
    return nullptr;
}

// The buttons of the child that own the key and could take it now, in their order in the window.
QList<QAbstractButton*> ownersIn(const QMdiSubWindow* child, const QKeySequence& key)
{
    QList<QAbstractButton*> owners;
    for (QAbstractButton* b : child->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && !b->shortcut().isEmpty() && b->shortcut() == key)
            owners << b;
    return owners;
}

// Sees every shortcut that Qt found shared (ambiguous) before its owner does. When buttons of the
// active child own it, the owner that Qt chose gives way to them, and they take it as Qt gives a key
// owned once (the button is pressed) or shared among them (the focus moves on to the next of them).
class AccessKeyOrder : public QObject {
public:
    explicit AccessKeyOrder(QApplication* app) : QObject(app) { app->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!shortcut->isAmbiguous())
            return false;
        QMdiSubWindow* child = activeChild();
        if (!child)
            return false;
        const QList<QAbstractButton*> owners = ownersIn(child, shortcut->key());
        if (owners.isEmpty())
            return false;
        if (owners.size() == 1) {
            if (!owners.first()->isDown())
                owners.first()->animateClick();
            return true;
        }
        const qsizetype focused = owners.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
        QAbstractButton* next = owners[(focused + 1) % owners.size()];
        next->setFocus(Qt::ShortcutFocusReason);
        next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return true;
    }
};

} // namespace

void InstallAccessKeyOrder()
{
    static QPointer<AccessKeyOrder> order;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!order && app)
        order = new AccessKeyOrder(app);
}

} // namespace forms
