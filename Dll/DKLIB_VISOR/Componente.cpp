/*
 * Creates the library's identity on first use and then reuses it.
 */
#include "DKLIB_VISOR/Componente.h"

namespace DKLIB_VISOR {

const vb::Componente& Componente()
{
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DKLIB_VISOR"));
    return c;
}

} // namespace DKLIB_VISOR
