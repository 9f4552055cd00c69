#include "Comun/VUV_COL.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

#include <functional>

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

void SustituirElementoConClave(vb::Collection& coleccion, const QString& clave, const QString& nuevo)
{
    const QString temporal = QStringLiteral("*#@_") + clave + QStringLiteral("_#*");
    // Each step reports its own failure and the next one still runs.
    const auto paso = [](const std::function<void()>& accion) {
        vb::Trap(vb::Componente(), QStringLiteral("SustituirElementoConClave"), accion);
    };
    paso([&] { coleccion.Add(QString(), temporal, clave); });
    paso([&] { coleccion.Remove(clave); });
    paso([&] { coleccion.Add(nuevo, clave, temporal); });
    paso([&] { coleccion.Remove(temporal); });
}

} // namespace VUV_COL
