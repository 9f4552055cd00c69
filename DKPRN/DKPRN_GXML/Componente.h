#pragma once
// The library's identity: the title of the boxes it shows without a title of their own.
#include "vb/MessageService.h"

namespace DKPRN_GXML {

const vb::Componente& Componente();

} // namespace DKPRN_GXML
