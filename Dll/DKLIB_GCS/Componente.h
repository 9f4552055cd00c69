#pragma once
// The backup library's identity, which titles its boxes.
#include "vb/MessageService.h"

namespace DKLIB_GCS {

const vb::Componente& Componente();

} // namespace DKLIB_GCS
