#pragma once
// The definition of one field of an object in the error catalogue.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GERR {

class clsDefCampo : public vb::Object {
public:
    QString strNombre; // CAMPO as stored
    QString strDesCas; // DES_CAS as stored (no variable replacement)
    QString strDesEus; // DES_EUS as stored
    int32_t lngOrden = 0;
};

} // namespace DKLIB_GERR
