#pragma once
// The declaration-file viewer behind the main window's viewer item.
namespace DEKOR_2012_Servicios {

// Installs the viewer (DKLIB_VISOR_Formularios::clsVisor) as the main window's IVisor.
void InstalarVisor();

} // namespace DEKOR_2012_Servicios
