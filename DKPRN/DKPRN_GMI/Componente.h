#pragma once
// The library's identity: the title of the boxes it shows without a title of their own.
#include "vb/MessageService.h"

namespace DKPRN_GMI {

inline vb::Componente Componente()
{
    return vb::Componente::De(QStringLiteral("DKPRN_GMI"));
}

} // namespace DKPRN_GMI
