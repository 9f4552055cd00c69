/*
 * Builds the library's identity on first use and shares it afterwards.
 */
#include "DKLIB_GCS/Componente.h"

namespace DKLIB_GCS {

const vb::Componente& Componente()
{
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DKLIB_GCS"));
    return c;
}

} // namespace DKLIB_GCS
