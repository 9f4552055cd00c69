#pragma once
// The update command as the main window runs it, from its menu item and after accepting the update
// offered at the first activation: the update wizard (search, download and start of an update
// package). Installed by the updates subsystem; while none is, the menu item is disabled.
#include "Inicio/InstalledService.h"
#include "Inicio/StartupServices.h"

namespace DEKOR_2012_Inicio {

class IComandoActualizacion : public InstalledService<IComandoActualizacion> {
public:
    virtual ~IComandoActualizacion() = default;

    // Creates the update manager (clsGesActualiz), shows its wizard modal with the build's data and
    // releases it; answers whether the program must end (a package was started) and whether the
    // user asked for a backup first.
    virtual void GestionarActualizaciones(const ComprobacionActualizaciones& p_Datos, bool& p_booTerminarAplicacion,
                                          bool& p_booLanzarCopiaSeguridad) = 0;
};

} // namespace DEKOR_2012_Inicio
