#pragma once
// The presentation of declarations as the main window's presentation command runs it: the
// presentation manager (its selection screen, print options and the whole presentation run inside
// it) and the program's presentation callbacks that the manager calls back. Installed by the
// presentation subsystem; while none is, the command's menu item is disabled.
#include "Inicio/InstalledService.h"

#include <QString>
#include <memory>

namespace DEKOR_2012_Inicio {

// The program's presentation callbacks (ClsPresentacion).
class IClsPresentacion {
public:
    virtual ~IClsPresentacion() = default;
    virtual void strIdioma(const QString& p_strIdioma) = 0;
};

// The presentation manager (clsGesPresentacion): its properties, set before loading, then its calls.
class IGesPresentacion {
public:
    virtual ~IGesPresentacion() = default;
    virtual void strIdioma(const QString& p_strValor) = 0;
    virtual void strModelo(const QString& p_strValor) = 0;
    // The user database.
    virtual void strBD(const QString& p_strValor) = 0;
    // The selection screen's caption.
    virtual void strCaption(const QString& p_strValor) = 0;
    virtual void booHabilitarInternet(bool p_booValor) = 0;
    virtual void booHabilitarFormaPago(bool p_booValor) = 0;
    // The stored query that lists the declarations.
    virtual void strConsulta(const QString& p_strValor) = 0;
    // The program's INI file, where the selection screen keeps the user's settings.
    virtual void strFicConfiguracion(const QString& p_strValor) = 0;
    virtual void booExclusivo(bool p_booValor) = 0;
    virtual void objPresentacion(std::shared_ptr<IClsPresentacion> p_objValor) = 0;

    // Loads the presentation's fields, filters and messages from the reference database.
    virtual bool booCargarConfiguracion(const QString& p_strBDL) = 0;
    // Shows the selection screen and returns when the user closes it.
    virtual bool booMostrarPantallaSeleccion() = 0;
    // Keeps the user's settings of the selection screen and releases what the manager opened.
    virtual void Cerrar() = 0;
};

class IPresentacion : public InstalledService<IPresentacion> {
public:
    virtual ~IPresentacion() = default;
    virtual std::shared_ptr<IClsPresentacion> CrearClsPresentacion() = 0;
    virtual std::unique_ptr<IGesPresentacion> CrearGesPresentacion() = 0;
};

} // namespace DEKOR_2012_Inicio
