/*
 * Drives the steps that derived validators override: parts are reset first, and Validar runs only
 * when Analizar answers true.
 */
#include "DKLIB_VAL7/clsValTexto.h"

namespace DKLIB_VAL7 {

void clsValTexto::strValor(const QString& valor)
{
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("Let_strValor")), [&] {
        m_val.Asignar(valor, [&] {
            Iniciar_Propiedades();
            if (Analizar())
                Validar();
        });
    });
}

} // namespace DKLIB_VAL7
