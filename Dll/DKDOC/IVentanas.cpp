/*
 * Keeps one replaceable maker for the stored-documents list and builds lists through it.
 */
#include "DKDOC/IVentanas.h"

#include <utility>

namespace DKDOC {

namespace {

IVentanaLista::Fabrica& FabricaLista()
{
    static IVentanaLista::Fabrica fabrica;
    return fabrica;
}

} // namespace

IVentanaLista::Fabrica IVentanaLista::Instalar(Fabrica p_Fabrica)
{
    // The returned maker lets a caller restore the earlier one.
    return std::exchange(FabricaLista(), std::move(p_Fabrica));
}

std::unique_ptr<IVentanaLista> IVentanaLista::Crear()
{
    return FabricaLista() ? FabricaLista()() : nullptr;
}

} // namespace DKDOC
