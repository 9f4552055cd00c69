/*
 * Decodes both wordings of each row from UTF-8 and passes them on together; no language is chosen
 * here.
 */
#include "DKLIB_VAZO/MensajesActualizacion.h"

namespace DKLIB_VAZO::B_MAIN {

void CargarMensajesActualizacion(clsGesMsgDll& p_objMensajes)
{
    for (const MensajeActualizacion& m : kMensajesActualizacion)
        CargarMensaje(p_objMensajes, QStringLiteral("GESACTS"), m.lngCodigo, QString::fromUtf8(m.strCastellano),
                      QString::fromUtf8(m.strEuskera));
}

} // namespace DKLIB_VAZO::B_MAIN
