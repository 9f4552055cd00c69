/*
 * Opens the two list windows and returns at once, so the caller gets no result here. Each window
 * gets its data between construction and Show.
 */
#include "Listas/Formularios/ListasDeclaracion.h"

#include "Listas/Formularios/F_DECLARACION_LISTA.h"
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"

namespace DEKOR_2012_Listas_Formularios {

void ListasDeclaracion::AbrirListaDeclarantes(const DEKOR_2012_Inicio::DatosListaDeclarantes& p_Datos)
{
    auto* ventana = new F_DECLARANTE_LISTA;
    // No owner is kept here, so this flag is what frees the window; a local unique_ptr would
    // destroy it on return, while still on screen.
    ventana->SetDeleteOnUnload(true);
    ventana->booNUEVO = p_Datos.booNUEVO;
    // A null declarant leaves the key out of colDatos, instead of adding it with an empty value.
    if (p_Datos.colDatosDeclarante)
        ventana->colDatos->Add(vb::ToVariant(p_Datos.colDatosDeclarante), QStringLiteral("DECLARANTE"));
    ventana->strIdioma = p_Datos.strIdioma;
    ventana->strNif = p_Datos.strNif;
    ventana->booSeleccionar = p_Datos.booSeleccionar;
    // When null, the window keeps the collection it was built with.
    if (p_Datos.colAcotacion)
        ventana->colAcotacion = p_Datos.colAcotacion;
    ventana->Show();
}

void ListasDeclaracion::AbrirListaDeclaraciones(const DEKOR_2012_Inicio::DatosListaDeclaraciones& p_Datos)
{
    auto* ventana = new F_DECLARACION_LISTA;
    ventana->SetDeleteOnUnload(true);
    ventana->colDatos->Add(vb::ToVariant(p_Datos.colDeclarante), QStringLiteral("DECLARANTE"));
    ventana->colDatos->Add(vb::ToVariant(p_Datos.colDeclaracion), QStringLiteral("DECLARACION"));
    ventana->colAcotacionDeclarantes = p_Datos.colAcotacionDeclarantes;
    ventana->strIdioma = p_Datos.strIdioma;
    ventana->booSeleccionar = p_Datos.booSeleccionar;
    ventana->strNif = p_Datos.strNif;
    ventana->strCodPeriodo = p_Datos.strCodPeriodo;
    ventana->lngEjercicio = p_Datos.lngEjercicio;
    ventana->lngSecuencia = p_Datos.lngSecuencia;
    ventana->Show();
}

} // namespace DEKOR_2012_Listas_Formularios
