#pragma once
// The application parameters dialog behind the main window's parameters item.
#include "Inicio/IParametrosAplicacion.h"

namespace DEKOR_2012_Servicios {

// Opens the dialog through DKLIB_VAZO_Formularios::clsGesParamApp.
class ParametrosAplicacion : public DEKOR_2012_Inicio::IParametrosAplicacion {
public:
    void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                   const QString& p_strBdN, const QString& p_strEXE, int32_t p_lngAppMajor, int32_t p_lngAppMinor,
                   int32_t p_lngAppRevision, bool& p_booHabilitarKTR) override;
};

// Installs it as the main window's IParametrosAplicacion.
void InstalarParametrosAplicacion();

} // namespace DEKOR_2012_Servicios
