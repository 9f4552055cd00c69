#pragma once
// The library's identity: the title of the boxes it shows without a title of their own.
#include "vb/MessageService.h"

namespace DKPRN_GSAL {

inline vb::Componente Componente()
{
    return vb::Componente::De(QStringLiteral("DKPRN_GSAL"));
}

} // namespace DKPRN_GSAL
