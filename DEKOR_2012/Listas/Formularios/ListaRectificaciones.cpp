/*
 * Builds a new window for each call, fills its public fields before the load can run, then holds
 * the caller until the window has gone and returns its flag.
 */
#include "Listas/Formularios/ListaRectificaciones.h"

#include "Listas/Formularios/F_RECTIFICACION_LISTA.h"
#include "vb/Collection.h"

#include <memory>

namespace DEKOR_2012_Listas_Formularios {

bool ListaRectificaciones::booMostrar(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante,
                                      const QString& p_strIdioma)
{
    auto lista = std::make_unique<F_RECTIFICACION_LISTA>();
    lista->colDatos->Add(vb::ToVariant(p_colDeclaracion), QStringLiteral("DECLARACION"));
    lista->colDatos->Add(vb::ToVariant(p_colDeclarante), QStringLiteral("DECLARANTE"));
    lista->strIdioma = p_strIdioma;
    lista->Show();
    // The window is unloaded once booFinPantalla is set.
    lista->WaitUntilUnloaded();
    // Unloading does not free the object: the unique_ptr owns it until this function returns, so
    // the flag can still be read.
    return lista->booOperaciones;
}

void InstalarListaRectificaciones()
{
    DEKOR_2012_EntradaDatos::IListaRectificaciones::Instalar(std::make_shared<ListaRectificaciones>());
}

} // namespace DEKOR_2012_Listas_Formularios
