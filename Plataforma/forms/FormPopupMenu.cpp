// A form's popup menu.
#include "forms/Controls.h"
#include "forms/Form.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace forms {

void Form::PopupMenu(Menu& menu, const Control* button)
{
    QMenu* popup = menu.SubMenu();
    const QWidget* under = button ? button->Widget() : nullptr;
    if (!under) {
        // exec runs its own loop: a chosen item's Click runs before it returns.
        popup->exec(QCursor::pos());
        return;
    }
    // The first item that can be chosen is highlighted once the menu is on the screen (the menu
    // clears its current item as it opens).
    QPointer<QMenu> guarded(popup);
    QTimer::singleShot(0, popup, [guarded] {
        if (!guarded || guarded->activeAction())
            return;
        for (QAction* a : guarded->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                guarded->setActiveAction(a);
                break;
            }
    });
    popup->exec(under->mapToGlobal(QPoint(0, under->height())));
}

} // namespace forms
