#include "Comun/VUV_COL.h"

#include "vb/Conversions.h"

namespace VUV_COL {

void VaciarColeccion(const vb::CollectionPtr& coleccion)
{
    if (coleccion)
        VaciarColeccion(*coleccion);
}

void VaciarColeccion(vb::Collection& coleccion)
{
    try {
        while (coleccion.Count() > 0)
            coleccion.Remove(1);
    } catch (const vb::RuntimeError&) {
        // Emptying never reports.
    }
}

bool booExisteClave(const QString& clave, const vb::Collection& coleccion)
{
    // Adding an empty probe under the key would be refused exactly when the key is held; an empty
    // key is accepted as "no key" and so never counts as held.
    const QString k = vb::Trim(vb::UCase(clave));
    return !k.isEmpty() && coleccion.Contains(k);
}

} // namespace VUV_COL
