#pragma once
// The backup manager behind the main window's backup and restore items.
#include "DKLIB_GCS/IVentanasCopiaSeguridad.h"
#include "Inicio/ICopiaSeguridad.h"

namespace DEKOR_2012_Servicios {

// Makes one manager (DKLIB_GCS::clsGestorCopiaSeguridad) per command, with the given windows.
class CopiaSeguridad : public DEKOR_2012_Inicio::ICopiaSeguridad {
public:
    explicit CopiaSeguridad(DKLIB_GCS::VentanasCopiaSeguridad p_Ventanas) : m_ventanas(std::move(p_Ventanas)) {}
    std::unique_ptr<DEKOR_2012_Inicio::IGestorCopiaSeguridad> CrearGestorCopiaSeguridad() override;

private:
    DKLIB_GCS::VentanasCopiaSeguridad m_ventanas;
};

// Installs it as the main window's ICopiaSeguridad with the backup library's choosers and report.
void InstalarCopiaSeguridad();

} // namespace DEKOR_2012_Servicios
