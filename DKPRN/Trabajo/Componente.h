#pragma once
// The print module's identity: the title of the boxes its job shows without a title of their own.
#include "vb/MessageService.h"

namespace DKPRN_Trabajo {

inline vb::Componente Componente()
{
    return vb::Componente::De(QStringLiteral("DKPRN"));
}

} // namespace DKPRN_Trabajo
