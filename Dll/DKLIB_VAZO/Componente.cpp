/*
 * Builds the library's component once, on first use, and shares it.
 */
#include "DKLIB_VAZO/Componente.h"

namespace DKLIB_VAZO {

const vb::Componente& Componente()
{
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DKLIB_VAZO"));
    return c;
}

} // namespace DKLIB_VAZO
