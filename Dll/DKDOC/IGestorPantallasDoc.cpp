/*
 * Keeps one replaceable maker of screen managers and builds managers through it.
 */
#include "DKDOC/IGestorPantallasDoc.h"

#include <utility>

namespace DKDOC {

namespace {

IGestorPantallasDoc::Fabrica& FabricaPantallas()
{
    static IGestorPantallasDoc::Fabrica fabrica;
    return fabrica;
}

} // namespace

IGestorPantallasDoc::Fabrica IGestorPantallasDoc::Instalar(Fabrica p_Fabrica)
{
    return std::exchange(FabricaPantallas(), std::move(p_Fabrica));
}

std::shared_ptr<IGestorPantallasDoc> IGestorPantallasDoc::Crear()
{
    // Tested first, because calling an empty std::function throws std::bad_function_call.
    return FabricaPantallas() ? FabricaPantallas()() : nullptr;
}

} // namespace DKDOC
