#pragma once
// The act an appeal is lodged against: its kind (exactly one of seven boxes), the organ before
// which it is presented, the settlement or file number, the tax concept, exercise and period, and
// the amount; stored as the data group RECURSO_IDENTIFICACION.
#include "DKDOC/Formularios/HeaderDialog.h"

namespace DKDOC_Formularios {

class F_IDENTIFICACION : public HeaderDialog {
    Q_OBJECT
public:
    F_IDENTIFICACION();
    static const forms::ControlTable Controles;
};

} // namespace DKDOC_Formularios
