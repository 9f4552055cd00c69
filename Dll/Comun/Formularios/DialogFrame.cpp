#include "Comun/Formularios/DialogFrame.h"

#include "forms/Form.h"

#include <QMainWindow>

namespace Comun_Formularios {

void SetDialogFrame(forms::Form& form, bool closeBox)
{
    QMainWindow* w = form.Window();
    if (!w)
        return;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    w->setWindowFlags(flags);
    w->setFixedSize(w->size());
}

} // namespace Comun_Formularios
