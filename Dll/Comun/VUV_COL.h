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

// Replaces the item under the key, which keeps its position, with the new text: a placeholder under
// "*#@_" + key + "_#*" goes before it, the item goes, the new text goes in under the key before the
// placeholder, and the placeholder goes. The key is used as given. A key that is not held makes
// each of those four steps fail with its box, and the collection stays as it was.
void SustituirElementoConClave(vb::Collection& coleccion, const QString& clave, const QString& nuevo);

} // namespace VUV_COL
