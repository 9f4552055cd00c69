/*
 * Puts the parameters dialog of DKLIB_VAZO behind the main window's interface, passing every
 * argument on in the same order.
 */
#include "Servicios/InstalarParametros.h"

#include "DKLIB_VAZO/Formularios/clsGesParamApp.h"

#include <memory>

namespace DEKOR_2012_Servicios {

void ParametrosAplicacion::Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                                     const QString& p_strBdN, const QString& p_strEXE, int32_t p_lngAppMajor,
                                     int32_t p_lngAppMinor, int32_t p_lngAppRevision, bool& p_booHabilitarKTR)
{
    // The dialog's manager lives for this call only. p_booHabilitarKTR is handed on by reference,
    // so a change made to it inside reaches the caller directly.
    DKLIB_VAZO_Formularios::clsGesParamApp().Gestionar(p_strIdioma, p_strINI, p_strBdW, p_strBdN, p_strEXE,
                                                       p_lngAppMajor, p_lngAppMinor, p_lngAppRevision,
                                                       p_booHabilitarKTR);
}

void InstalarParametrosAplicacion()
{
    DEKOR_2012_Inicio::IParametrosAplicacion::Instalar(std::make_shared<ParametrosAplicacion>());
}

} // namespace DEKOR_2012_Servicios
