#pragma once
// One record kept by the processing of an import file: its decoded values, its key, the key of its
// parent record and the name of its entity.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_GIMP {

class clsDatoImp : public vb::Object {
public:
    // Drops the values and lets pending events run.
    ~clsDatoImp() override;

    // The decoded values, keyed "K_" and the field's counter.
    vb::CollectionPtr colMac;
    QString strEntidad;
    // "K_" and the record's running number in the processing.
    QString strClave;
    // The parent record's key; "" for a record of an entity without parent.
    QString strClavePadre;
};

} // namespace DKLIB_GIMP
