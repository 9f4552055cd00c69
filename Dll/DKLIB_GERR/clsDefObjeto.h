#pragma once
// The definition of one object (record kind) in the error catalogue, with its fields.
#include "DKLIB_GERR/clsDefCampo.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GERR {

class clsDefObjeto : public vb::Object {
public:
    QString strNombre; // OBJETO as stored
    QString strDesCas; // DES_CAS, text variables replaced
    QString strDesEus; // DES_EUS, text variables replaced
    int32_t lngOrden = 0;
    // The object's fields (clsDefCampo), keyed by field name as stored, in ORDEN order.
    vb::CollectionPtr colCampos = vb::Collection::New();

    // The field stored under the name trimmed and upper-cased (that form is written back into the
    // caller's variable), or none after the box "No existe el campo ...".
    std::shared_ptr<clsDefCampo> objCampo(QString& p_strNombreCampo) const;
    std::shared_ptr<clsDefCampo> objCampo(const QString& p_strNombreCampo) const;
};

} // namespace DKLIB_GERR
