/*
 * Replaces the captions of a form's controls with texts from the message table, taking the number
 * from each control's tag and passing the present caption as the default.
 */
#include "DKLIB_VAZO/Formularios/CargarMensajesFormulario.h"

#include "vb/RuntimeError.h"

namespace DKLIB_VAZO_Formularios {

void CargarMensajesFormulario(const DKLIB_VAZO::clsGesMsgDll& p_objMensajes, forms::Form& p_Form)
{
    const QString caption = QStringLiteral("Caption");
    for (forms::Control* control : p_Form.Controls()) {
        try {
            if (!control->HasProperty(caption))
                continue;
            const QString tag = control->Tag().trimmed().toUpper();
            const QString actual = control->Get(caption).toString();
            if (tag.size() < 2 || actual.isEmpty() || !tag.startsWith(QLatin1Char('M')))
                continue;
            // The leading M is dropped: a tag " m12 " has become "M12" and the code is taken from
            // "12".
            const int32_t codigo = DKLIB_VAZO::clsGesMsgDll::lngCodigo(tag.mid(1));
            control->Set(caption, p_objMensajes.strMensaje(codigo, actual));
        } catch (const vb::RuntimeError&) {
            // A control that cannot take its text keeps its caption; the others go on.
        }
    }
}

} // namespace DKLIB_VAZO_Formularios
