#pragma once
// The rectifications list of one declaration, as the declaration form opens it. The list screens sit
// above this library and install their own; until they do, nothing opens and no passage to the
// operations list is asked for.
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace DEKOR_2012_EntradaDatos {

class IListaRectificaciones {
public:
    virtual ~IListaRectificaciones() = default;

    // Shows the list (not modal) with the declaration and declarant records under "DECLARACION" and
    // "DECLARANTE" and the language, waits until it has unloaded and answers whether the user closed
    // it asking for the operations list.
    virtual bool booMostrar(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante,
                            const QString& p_strIdioma) = 0;

    // The program's one.
    static IListaRectificaciones& Actual();
    // Installs another and returns the one it replaces; nullptr puts back the one that opens nothing.
    static std::shared_ptr<IListaRectificaciones> Instalar(std::shared_ptr<IListaRectificaciones> p_Lista);
};

} // namespace DEKOR_2012_EntradaDatos
