#pragma once
// Collection helpers shared by the deliverables ("Funciones generales de colecciones").
#include "vb/Collection.h"

#include <QString>

namespace VUV_COL {

// Removes every item, from the first on. Nothing happens for an empty reference; errors are ignored.
void VaciarColeccion(const vb::CollectionPtr& coleccion);
void VaciarColeccion(vb::Collection& coleccion);

// True when the collection holds an item under the key trimmed and upper-cased (keys compare
// without case, so the upper-casing only matters for what is looked up). An empty key is never
// held. The collection is left as it was; nothing is shown.
bool booExisteClave(const QString& clave, const vb::Collection& coleccion);

} // namespace VUV_COL
