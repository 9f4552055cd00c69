#pragma once
// A list of a document's page: its rows on the page and on each annex sheet, the annex page where
// it goes on and its fields (clsCampoImpresion, in definition order).
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace giix {

class clsListadoImpresion : public vb::Object {
public:
    QString strID_Lista;
    int32_t lngLineasPagina = 0;
    int32_t lngLineasAnexo = 0;
    QString strPaginaAnexo;
    vb::CollectionPtr colCampos = vb::Collection::New();
};

} // namespace giix
