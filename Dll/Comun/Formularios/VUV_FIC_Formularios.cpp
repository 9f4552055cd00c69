/*
 * Goes through a form's controls and resets the frame of the list views whose widget is a QFrame.
 */
#include "Comun/Formularios/VUV_FIC_Formularios.h"

#include "forms/Form.h"
#include "forms/ListView.h"

#include <QFrame>

namespace VUV_FIC {

void RefrescarBordesListView(forms::Form& p_Form)
{
    for (forms::Control* control : p_Form.Controls()) {
        auto* lista = dynamic_cast<forms::ListView*>(control);
        if (!lista)
            continue;
        auto* marco = qobject_cast<QFrame*>(lista->Widget());
        if (!marco)
            continue;
        // The shape ends as StyledPanel whatever it was before.
        marco->setFrameShape(QFrame::NoFrame);
        marco->setFrameShape(QFrame::StyledPanel);
        marco->update();
    }
}

} // namespace VUV_FIC
