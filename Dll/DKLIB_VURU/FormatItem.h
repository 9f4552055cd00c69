#pragma once
// An item of a record format's member collection: a field ("CAMPO") or a repeated table ("TABLA").
// The format tells them apart by strTipoObjeto and calls each kind's own members.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_VURU {

class FormatItem : public vb::Object {
public:
    virtual QString strTipoObjeto() const = 0;
};

} // namespace DKLIB_VURU
