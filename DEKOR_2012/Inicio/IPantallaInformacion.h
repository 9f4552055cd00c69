#pragma once
// The information screen of the data-entry subsystem as the main window opens it on its first
// activation and its menu command. Until that subsystem installs its own, the program's one opens nothing.
#include <QString>
#include <memory>

namespace DEKOR_2012_Inicio {

class IPantallaInformacion {
public:
    virtual ~IPantallaInformacion() = default;

    // Creates the screen, gives it the language, shows it modal and releases it; its tick box "do not
    // show again" only with p_booMostrarCheck (the main window's first activation, not the menu).
    virtual void Mostrar(const QString& p_strIdioma, bool p_booMostrarCheck) = 0;

    // The program's one.
    static IPantallaInformacion& Actual();
    // Installs another and returns the one it replaces; nullptr puts back the one that opens nothing.
    static std::shared_ptr<IPantallaInformacion> Instalar(std::shared_ptr<IPantallaInformacion> p_Pantalla);
};

} // namespace DEKOR_2012_Inicio
