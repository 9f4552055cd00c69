#pragma once
// The presentation behind the main window's presentation command and the declaration form's
// presentation buttons: the presentation manager with its selection screen, and ClsPresentacion as
// the manager's application object and the declaration form's presentation object.
#include "Inicio/IPresentacion.h"
#include "Presentacion/ClsPresentacion.h"

#include <memory>

namespace DKLIB_DEZI_Formularios {
class clsGesPresentacion;
}

namespace DEKOR_2012_Presentacion {

// The program's presentation object as the main window hands it to the manager and as the
// declaration form presents its declaration through it (with a manager of the run's own).
class AplicacionPresentacion : public DEKOR_2012_Inicio::IClsPresentacion {
public:
    void strIdioma(const QString& p_strIdioma) override { objPresentacion->strIdioma = p_strIdioma; }
    bool booValidarSeleccion(vb::Collection& p_colDatos, const QString& p_strTipo, vb::Collection& p_colErrores,
                             bool p_booPantalla) override;
    bool booRealizarPresentacion(vb::Collection& p_colDatos, const QString& p_strTipo, bool& p_booRefrescar) override;
    bool booTelviraMostrado() const override { return objPresentacion->booTelviraMostrado; }

    const std::shared_ptr<ClsPresentacion> objPresentacion = std::make_shared<ClsPresentacion>();
};

// The presentation manager as the main window sets it up and shows it.
class GestorPresentacion : public DEKOR_2012_Inicio::IGesPresentacion {
public:
    GestorPresentacion();
    ~GestorPresentacion() override;

    void strIdioma(const QString& p_strValor) override;
    void strModelo(const QString& p_strValor) override;
    void strBD(const QString& p_strValor) override;
    void strCaption(const QString& p_strValor) override;
    void booHabilitarInternet(bool p_booValor) override;
    void booHabilitarFormaPago(bool p_booValor) override;
    void strConsulta(const QString& p_strValor) override;
    void strFicConfiguracion(const QString& p_strValor) override;
    void booExclusivo(bool p_booValor) override;
    // The application object must be one this library made; any other leaves the manager without one.
    void objPresentacion(std::shared_ptr<DEKOR_2012_Inicio::IClsPresentacion> p_objValor) override;
    bool booCargarConfiguracion(const QString& p_strBDL) override;
    bool booMostrarPantallaSeleccion() override;
    void Cerrar() override;

    DKLIB_DEZI_Formularios::clsGesPresentacion& Gestor() const { return *m_objGestor; }

private:
    std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion> m_objGestor;
};

class Presentacion : public DEKOR_2012_Inicio::IPresentacion {
public:
    std::shared_ptr<DEKOR_2012_Inicio::IClsPresentacion> CrearClsPresentacion() override;
    std::unique_ptr<DEKOR_2012_Inicio::IGesPresentacion> CrearGesPresentacion() override;
};

// Installs the presentation for the main window's command and the declaration form's buttons.
void InstalarPresentacion();

} // namespace DEKOR_2012_Presentacion
