#pragma once
// The update command as the main window runs it, from its menu item and after accepting the update
// offered at the first activation. Until the update subsystem installs its own, the program's one
// does nothing.
#include <memory>

namespace DEKOR_2012_Inicio {

class IComandoActualizacion {
public:
    virtual ~IComandoActualizacion() = default;

    // Looks for an update and offers it, as the help menu's item does.
    virtual void BuscarActualizacion() = 0;

    // The program's one.
    static IComandoActualizacion& Actual();
    // Installs another and returns the one it replaces; nullptr puts back the one that does nothing.
    static std::shared_ptr<IComandoActualizacion> Instalar(std::shared_ptr<IComandoActualizacion> p_Comando);
};

} // namespace DEKOR_2012_Inicio
