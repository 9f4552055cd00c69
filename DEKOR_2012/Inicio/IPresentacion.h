#pragma once
// The presentation of declarations as the main window's presentation command runs it: the
// presentation manager (its selection screen, print options and the whole presentation run inside
// it) and the program's presentation callbacks that the manager calls back; the declaration form
// presents its one declaration through the callbacks alone. Installed by the presentation subsystem;
// while none is, the command's menu item and the declaration form's presentation buttons are disabled.
#include "Inicio/InstalledService.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace DEKOR_2012_Inicio {

// The program's presentation callbacks (ClsPresentacion), one object per presentation.
class IClsPresentacion {
public:
    virtual ~IClsPresentacion() = default;
    virtual void strIdioma(const QString& p_strIdioma) = 0;
    // Checks the data for the presentation type ("P" printed forms and support file, "I" Internet
    // filing file): one text per problem is added to p_colErrores; true exactly when none was. With
    // p_booPantalla the data are a form's "DECLARANTE" and "DECLARACION" records of one declaration.
    virtual bool booValidarSeleccion(vb::Collection& p_colDatos, const QString& p_strTipo,
                                     vb::Collection& p_colErrores, bool p_booPantalla) = 0;
    // Runs the whole presentation of the data with a presentation manager of its own.
    virtual bool booRealizarPresentacion(vb::Collection& p_colDatos, const QString& p_strTipo,
                                         bool& p_booRefrescar) = 0;
    // True when the presentation showed the offer of the online filing channel.
    virtual bool booTelviraMostrado() const = 0;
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
