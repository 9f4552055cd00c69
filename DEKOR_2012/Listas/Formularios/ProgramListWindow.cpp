#include "Listas/Formularios/ProgramListWindow.h"

#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/ScreenManager.h"
#include "forms/Application.h"

namespace DEKOR_2012_Listas_Formularios {

QString ProgramListWindow::strMensaje(const QString& p_strGrupo, int p_lngNumero) const
{
    return DEKOR_MAIN::strTextoMensaje(p_strGrupo, p_lngNumero, strIdioma);
}

void ProgramListWindow::AplicarPantalla(const vb::ErrorHandler& p_Error)
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    vb::Trap(vb::Componente(), p_Error, [&] { VarGlobal::InicializarPantalla(*this, Name(), strIdioma, false); });
}

} // namespace DEKOR_2012_Listas_Formularios
