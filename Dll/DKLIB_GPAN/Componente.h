#pragma once
// The screen manager's identity: the default title of its boxes. The attached-documents build of the
// manager passes its own.
#include "vb/MessageService.h"

namespace DKLIB_GPAN {

inline vb::Componente ComponenteGPAN()
{
    return vb::Componente::De(QStringLiteral("DKLIB_GPAN"));
}

// The attached-documents build of the manager: the same library under its own name.
inline vb::Componente ComponenteDKDOC_GPAN()
{
    return vb::Componente::De(QStringLiteral("DKDOC_GPAN"));
}

} // namespace DKLIB_GPAN
