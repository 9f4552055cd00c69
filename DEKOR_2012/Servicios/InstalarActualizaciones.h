#pragma once
// The update service behind the main window's update item and the start-up's update check.
#include "Inicio/IComandoActualizacion.h"

namespace DEKOR_2012_Servicios {

// The update item: the wizard of DKLIB_VAZO_Formularios::clsGesActualiz.
class ComandoActualizacion : public DEKOR_2012_Inicio::IComandoActualizacion {
public:
    void GestionarActualizaciones(const DEKOR_2012_Inicio::ComprobacionActualizaciones& p_Datos,
                                  bool& p_booTerminarAplicacion, bool& p_booLanzarCopiaSeguridad) override;
};

// The start-up's silent check through clsGesActualiz::ComprobarActualizaciones.
void ComprobarActualizaciones(const DEKOR_2012_Inicio::ComprobacionActualizaciones& p_Datos,
                              bool& p_booNuevaVersion, QString& p_strMensaje);

// Installs both: the main window's IComandoActualizacion and the start-up's ComprobarActualizaciones.
void InstalarActualizaciones();

} // namespace DEKOR_2012_Servicios
