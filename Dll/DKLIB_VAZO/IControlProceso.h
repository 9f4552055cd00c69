#pragma once
// What a caller that follows a long digest offers: its member "ControlProceso" gets a list whose
// only item is the progress text ("50,00%"). The digest finds it on the object it is given; an
// object without it is passed over.
#include "vb/Collection.h"

namespace DKLIB_VAZO {

class IControlProceso {
public:
    virtual ~IControlProceso() = default;
    virtual void ControlProceso(const vb::CollectionPtr& lista) = 0;
};

} // namespace DKLIB_VAZO
