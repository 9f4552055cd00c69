#pragma once
// The library's identity: the title of the boxes it shows without a title of their own.
#include "vb/MessageService.h"

namespace DKLIB_VISOR {

const vb::Componente& Componente();

} // namespace DKLIB_VISOR
