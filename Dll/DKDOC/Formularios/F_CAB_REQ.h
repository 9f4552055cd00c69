#pragma once
// The header of a requirement response: the organ that issued the requirement, its number, the tax
// concept, the exercise and the period, stored as the data group CABECERA_REQUERIMIENTO.
#include "DKDOC/Formularios/HeaderDialog.h"

namespace DKDOC_Formularios {

class F_CAB_REQ : public HeaderDialog {
    Q_OBJECT
public:
    F_CAB_REQ();
    static const forms::ControlTable Controles;
};

} // namespace DKDOC_Formularios
