#pragma once
// One element definition of the filing file: a row of the format table, kept as the builder reads it.
#include "vb/Collection.h"

#include <QString>

#include <cstdint>

namespace DKPRN_GXML {

class clsCampo_XML : public vb::Object {
public:
    QString strNombre;
    int32_t lngLongitud = 0;
    int32_t lngContador = 0;
    QString strVDefecto;
    QString strObjeto;
    QString strPropiedad;
    bool booImprimible = false;
    bool booTratable = false;
    QString strFTO_XML;
    QString strTabla;
    QString strFormatoNombre;
    bool booGenerable = false;
    bool booBiling = false;

    // True for an element repeated by the rows of a table.
    bool booCampoTabla() const { return !strTabla.isEmpty(); }
};

} // namespace DKPRN_GXML
