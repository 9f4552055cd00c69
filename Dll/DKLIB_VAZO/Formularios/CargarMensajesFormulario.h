#pragma once
// Captions of a form's controls from a library message table, driven by the controls' tags.
#include "DKLIB_VAZO/clsGesMsgDll.h"
#include "forms/Form.h"

namespace DKLIB_VAZO_Formularios {

// Each control whose trimmed, upper-cased tag is "M" followed by a number and whose caption is not
// empty shows that number's text, with its own caption as the default. Controls without a caption,
// or that cannot take one, keep what they have; the form's own caption is not touched.
void CargarMensajesFormulario(const DKLIB_VAZO::clsGesMsgDll& p_objMensajes, forms::Form& p_Form);

} // namespace DKLIB_VAZO_Formularios
