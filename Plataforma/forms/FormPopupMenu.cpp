// A form's popup menu.
#include "forms/Controls.h"
#include "forms/Form.h"

#include <QCursor>
#include <QMenu>

namespace forms {

void Form::PopupMenu(Menu& menu)
{
    // exec runs its own loop: a chosen item's Click runs before it returns.
    menu.SubMenu()->exec(QCursor::pos());
}

} // namespace forms
