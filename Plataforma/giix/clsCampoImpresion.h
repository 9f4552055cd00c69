#pragma once
// A field of a list of a document's page, as the document's pages show it to the page printers.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace giix {

class clsCampoImpresion : public vb::Object {
public:
    int32_t lngAncho = 0;    // characters of a line (LONGITUD)
    int32_t lngContador = 0; // the value's key is "K_" and this number
    QString strTipo;         // "DETALLE" the list's text; anything else a totals field
};

} // namespace giix
