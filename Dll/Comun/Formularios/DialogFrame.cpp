#include "Comun/Formularios/DialogFrame.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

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

void PlaceAboveScreenCentre(forms::Form& form)
{
    vb::IgnoreErrors([&] {
        if (form.Window())
            form.Window()->winId();
        const double left = (forms::Screen::Width() - form.Width()) / 2.0;
        const double top = (forms::Screen::Height() - form.Height()) / 2.0 - form.Height();
        form.Move(vb::CLng(left), vb::CLng(top));
    });
}

} // namespace Comun_Formularios
