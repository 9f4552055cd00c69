#pragma once
// The one place of the screen manager that touches a form's controls: fetching a control by name
// and index, its caption, its screen text both ways and its preparation (length, alignment, tooltip,
// format). A control type is a TIPOCONTROL text: TEXTBOX, CUSTOM_TEXTBOX, CUSTOM_SINO, COMBO, CHECK,
// OPTION, LABEL, FRAME, BOTON, MENU, FORM. Every value crosses as screen text. Each procedure reports
// a failure in a box with its own title and goes on with its next step.
#include <QString>
#include <cstdint>

namespace forms {
class Form;
class Object;
} // namespace forms

namespace DKLIB_GPAN::B_Controles {

// The control of the form (the form itself for type "FORM", compared exactly); a negative index
// names a control outside an array. False, with p_Control null, when it is not there.
bool booAsignarControl(forms::Form& p_Form, const QString& p_strControl, int32_t p_lngIndice,
                       const QString& p_strTipoControl, forms::Object*& p_Control);

// Sets the caption of the control types that take one; value types take none.
void AsignarDescripcion(forms::Object& p_Control, const QString& p_strTipoControl, const QString& p_strDescripcion);

// The control's screen text ("" when the type holds no value).
void RecuperarValorControl(forms::Object& p_Control, const QString& p_strTipoControl, QString& p_strValor);

// Shows a screen text in the control.
void AsignarValorControl(forms::Object& p_Control, const QString& p_strTipoControl, const QString& p_strValor);

// Alignment code of an ALINEACION text: "DER" 1, "CEN" 2, anything else 0.
int16_t intAlineacion(const QString& p_strAlineacion);

// Prepares a bound control: maximum length, alignment, tooltip and, for the masked text box, its
// format. The type is compared exactly.
void InicializarControl(forms::Object& p_Control, const QString& p_strTipoControl, const QString& p_strAlineacion,
                        const QString& p_strFormatoGenerico, bool p_booSigno, bool p_booMayusculas,
                        int32_t p_lngLongitud, const QString& p_strToolTip, int32_t p_lngDecimales,
                        int32_t p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter, bool p_booAlfabeticos,
                        bool p_booDigitos, bool p_booEspacios, const QString& p_strOtrosCaracteres,
                        const QString& p_strProhibidos);

} // namespace DKLIB_GPAN::B_Controles
