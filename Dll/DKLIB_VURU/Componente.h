#pragma once
// The record-format engine's identity: the default title of its boxes. The print module's build of the
// engine passes its own.
#include "vb/MessageService.h"

namespace DKLIB_VURU {

inline vb::Componente ComponenteVURU()
{
    return vb::Componente::De(QStringLiteral("DKLIB_VURU"));
}

// The print module's build of the engine: the same library under its own name.
inline vb::Componente ComponenteDKPRN_VURU()
{
    return vb::Componente::De(QStringLiteral("DKPRN_VURU"));
}

} // namespace DKLIB_VURU
