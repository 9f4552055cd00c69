#pragma once
// The header of a rectification writ: the organ, the tax concept, the exercise and the period, stored
// as the data group CABECERA_RECTIFICACION. The requirement response's header less the number.
#include "DKDOC/Formularios/HeaderDialog.h"

namespace DKDOC_Formularios {

class F_CAB_REC : public HeaderDialog {
    Q_OBJECT
public:
    F_CAB_REC();
    static const forms::ControlTable Controles;
};

} // namespace DKDOC_Formularios
