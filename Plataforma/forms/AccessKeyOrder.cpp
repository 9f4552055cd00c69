#include "forms/AccessKeyOrder.h"
#include "forms/ApplicationFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcutEvent>

#include <algorithm>

namespace forms {

namespace {

// The child of a main window's work area that holds the focus while it is the area's active child.
QMdiSubWindow* childWithTheKeys()
{
    for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub ? sub : nullptr;
    return nullptr;
}

// An owner of an access key in a window: a button, or a label that hands its key to the control it
// names (its buddy).
struct AccessKeyOwner {
    QWidget* owner;
    QWidget* target; // what takes the focus or is pressed
};

// The owners of the key in the child that could take it now, in the order they were made.
QList<AccessKeyOwner> accessKeyOwners(const QMdiSubWindow* child, const QKeySequence& key)
{
    QList<AccessKeyOwner> owners;
    for (QWidget* w : child->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->shortcut().isEmpty() && b->shortcut() == key)
            owners << AccessKeyOwner{b, b};
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && QKeySequence::mnemonic(l->text()) == key)
            owners << AccessKeyOwner{l, l->buddy()};
    }
    return owners;
}

// Sees every shortcut that Qt found shared (ambiguous) before its owner does. When controls of the
// active child own it, the owner that Qt chose gives way to them, and they take it as Qt gives a key
// owned once (a button is pressed; a label gives its control the focus, pressing it when it is a
// button) or shared among them (the focus moves on to the next of them).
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
        QMdiSubWindow* child = childWithTheKeys();
        if (!child)
            return false;
        const QList<AccessKeyOwner> owners = accessKeyOwners(child, shortcut->key());
        if (owners.isEmpty())
            return false;
        if (owners.size() == 1) {
            const AccessKeyOwner& only = owners.first();
            if (only.owner != only.target && only.target->focusPolicy() != Qt::NoFocus)
                only.target->setFocus(Qt::ShortcutFocusReason);
            if (auto* b = qobject_cast<QAbstractButton*>(only.target); b && !b->isDown())
                b->animateClick();
            return true;
        }
        QWidget* focus = QApplication::focusWidget();
        const auto focused = std::find_if(owners.cbegin(), owners.cend(),
                                          [focus](const AccessKeyOwner& o) { return o.target == focus; });
        const qsizetype at = focused == owners.cend() ? -1 : focused - owners.cbegin();
        QWidget* next = owners[(at + 1) % owners.size()].target;
        next->setFocus(Qt::ShortcutFocusReason);
        next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return true;
    }
};

} // namespace

void InstallAccessKeyOrder()
{
    ApplicationFilter<AccessKeyOrder>();
}

} // namespace forms
