#pragma once
// The compact pick list: a two-column grid of codes and descriptions, the two sort options and the
// accept and cancel buttons.
#include "DKLIB_GPAN/Componente.h"
#include "DKLIB_GPAN/PickListWindow.h"

namespace DKLIB_GPAN {

class F_LISTA : public PickListWindow {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    explicit F_LISTA(const vb::Componente& p_Componente = ComponenteGPAN());
};

} // namespace DKLIB_GPAN
