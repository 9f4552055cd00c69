#pragma once
// A page of a document as the document shows it to the page printers: its name, whether it is a
// normal ("N") or an annex ("S") page, and its lists (clsListadoImpresion).
#include "vb/Collection.h"

#include <QString>

namespace giix {

class clsPaginaImpresion : public vb::Object {
public:
    QString strNombre;
    QString strAnexo;
    vb::CollectionPtr colListados = vb::Collection::New();
};

} // namespace giix
