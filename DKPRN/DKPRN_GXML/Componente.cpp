/*
 * Hands out one shared component object, built at the first call.
 */
#include "DKPRN_GXML/Componente.h"

namespace DKPRN_GXML {

const vb::Componente& Componente()
{
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DKPRN_GXML"));
    return c;
}

} // namespace DKPRN_GXML
