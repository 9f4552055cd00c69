/*
 * Connects the update wizard and the start-up's update check to DKLIB_VAZO's clsGesActualiz. Both
 * paths unpack the same ComprobacionActualizaciones data into that class's argument list and
 * differ in the method called and in the references that carry the results back.
 */
#include "Servicios/InstalarActualizaciones.h"

#include "DKLIB_VAZO/Formularios/clsGesActualiz.h"

#include <memory>

namespace DEKOR_2012_Servicios {

void ComandoActualizacion::GestionarActualizaciones(const DEKOR_2012_Inicio::ComprobacionActualizaciones& p_Datos,
                                                    bool& p_booTerminarAplicacion, bool& p_booLanzarCopiaSeguridad)
{
    // The manager is a temporary that ends with this statement, so it keeps nothing for the next
    // call.
    DKLIB_VAZO_Formularios::clsGesActualiz().GestionarActualizaciones(
        p_Datos.booPruebas, p_Datos.strIdioma, p_Datos.strFicheroINI, p_Datos.lngMajor, p_Datos.lngMinor,
        p_Datos.lngRevision, p_Datos.strCarpetaTrabajo, p_booTerminarAplicacion, p_booLanzarCopiaSeguridad);
}

void ComprobarActualizaciones(const DEKOR_2012_Inicio::ComprobacionActualizaciones& p_Datos,
                              bool& p_booNuevaVersion, QString& p_strMensaje)
{
    DKLIB_VAZO_Formularios::clsGesActualiz().ComprobarActualizaciones(
        p_Datos.booPruebas, p_Datos.strIdioma, p_Datos.strFicheroINI, p_Datos.lngMajor, p_Datos.lngMinor,
        p_Datos.lngRevision, p_Datos.strCarpetaTrabajo, p_booNuevaVersion, p_strMensaje);
}

void InstalarActualizaciones()
{
    DEKOR_2012_Inicio::IComandoActualizacion::Instalar(std::make_shared<ComandoActualizacion>());
    // A plain function is enough here, as the check needs no object, unlike the menu command
    // installed above.
    DEKOR_2012_Inicio::Servicios().ComprobarActualizaciones = &ComprobarActualizaciones;
}

} // namespace DEKOR_2012_Servicios
