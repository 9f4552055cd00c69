#pragma once
// The rectifications list as the declaration form opens it: the list window of a declaration, shown
// and waited for until it unloads. main.cpp installs it in place of the default that opens nothing.
#include "EntradaDatos/IListaRectificaciones.h"

namespace DEKOR_2012_Listas_Formularios {

class ListaRectificaciones : public DEKOR_2012_EntradaDatos::IListaRectificaciones {
public:
    bool booMostrar(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante,
                    const QString& p_strIdioma) override;
};

// Installs the list above for the declaration form.
void InstalarListaRectificaciones();

} // namespace DEKOR_2012_Listas_Formularios
