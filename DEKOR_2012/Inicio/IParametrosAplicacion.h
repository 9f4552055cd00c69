#pragma once
// The application-parameters dialog (update, installation and automatic-backup settings) as the
// main window's parameters command opens it. Installed by the updates subsystem; while none is,
// the menu item is disabled.
#include "Inicio/InstalledService.h"

#include <QString>
#include <cstdint>

namespace DEKOR_2012_Inicio {

class IParametrosAplicacion : public InstalledService<IParametrosAplicacion> {
public:
    virtual ~IParametrosAplicacion() = default;

    // Creates the parameters manager (clsGesParamApp), shows its dialog modal over the INI file and
    // releases it. p_strBdW and p_strBdN name the user database and the network file that a chosen
    // network folder must hold, p_strEXE the program; p_booHabilitarKTR enables the automatic-backup
    // settings.
    virtual void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                           const QString& p_strBdN, const QString& p_strEXE, int32_t p_lngAppMajor,
                           int32_t p_lngAppMinor, int32_t p_lngAppRevision, bool& p_booHabilitarKTR) = 0;
};

} // namespace DEKOR_2012_Inicio
