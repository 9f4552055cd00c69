#include "Listas/Formularios/ListasDeclaracion.h"

#include "Listas/Formularios/F_DECLARANTE_LISTA.h"

namespace DEKOR_2012_Listas_Formularios {

void ListasDeclaracion::AbrirListaDeclarantes(const DEKOR_2012_Inicio::DatosListaDeclarantes& p_Datos)
{
    auto* ventana = new F_DECLARANTE_LISTA;
    ventana->SetDeleteOnUnload(true);
    ventana->booNUEVO = p_Datos.booNUEVO;
    if (p_Datos.colDatosDeclarante)
        ventana->colDatos->Add(vb::ToVariant(p_Datos.colDatosDeclarante), QStringLiteral("DECLARANTE"));
    ventana->strIdioma = p_Datos.strIdioma;
    ventana->strNif = p_Datos.strNif;
    ventana->booSeleccionar = p_Datos.booSeleccionar;
    if (p_Datos.colAcotacion)
        ventana->colAcotacion = p_Datos.colAcotacion;
    ventana->Show();
}

void ListasDeclaracion::AbrirListaDeclaraciones(const DEKOR_2012_Inicio::DatosListaDeclaraciones& /*p_Datos*/) {}

} // namespace DEKOR_2012_Listas_Formularios
