#pragma once
// The list windows of declarants and declarations as the main window opens them: each call creates
// the window, gives it what the main window hands over and shows it, not modal; the window deletes
// itself once unloaded. main.cpp installs it in place of the one that opens nothing.
#include "Inicio/IListasDeclaracion.h"

namespace DEKOR_2012_Listas_Formularios {

class ListasDeclaracion : public DEKOR_2012_Inicio::IListasDeclaracion {
public:
    void AbrirListaDeclarantes(const DEKOR_2012_Inicio::DatosListaDeclarantes& p_Datos) override;
    void AbrirListaDeclaraciones(const DEKOR_2012_Inicio::DatosListaDeclaraciones& p_Datos) override;
};

} // namespace DEKOR_2012_Listas_Formularios
