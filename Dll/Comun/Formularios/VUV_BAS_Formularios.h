#pragma once
// The control-state procedures of VUV_BAS: save the enabled state of every control of a form, switch
// them all on or off, and put the saved states back.
#include "vb/Collection.h"

#include <cstdint>

namespace forms {
class Form;
}

namespace VUV_BAS {

// Modes of FijarEstadoControlesFormulario.
enum ModoEstadoControles : int32_t { ESTADO_HABILITAR = 1, ESTADO_DESHABILITAR = 2, ESTADO_GUARDADO = 3 };

// Empties the collection and adds, for every control of the form in the form's order that has a
// name and an enabled state, a collection with "NAME", "INDEX" (-1 outside a control array) and
// "ENABLED"; with the disable flag, then disables every saved control.
void GuardarEstadoControlesFormulario(forms::Form& p_Form, vb::Collection& p_colEstados, bool p_booDeshabilitar);
// For every saved control: 1 enables it, 2 disables it, 3 gives it its saved state; any other mode
// changes nothing. A control that cannot be found or set is passed over.
void FijarEstadoControlesFormulario(forms::Form& p_Form, const vb::Collection& p_colEstados, int32_t p_lngModo);
// Gives every saved control its saved state.
void RecuperarEstadoControlesFormulario(forms::Form& p_Form, const vb::Collection& p_colEstados);

} // namespace VUV_BAS
