/*
 * Holds the installed attached-documents factory in a single slot that starts empty, so callers
 * must test what Actual returns; Instalar swaps it and hands back the previous one.
 */
#include "Inicio/IDocumentosAdjuntos.h"

#include <utility>

namespace DEKOR_2012_Inicio {

namespace {

std::shared_ptr<IDocumentosAdjuntos>& Instalada()
{
    static std::shared_ptr<IDocumentosAdjuntos> fabrica;
    return fabrica;
}

} // namespace

std::shared_ptr<IDocumentosAdjuntos> IDocumentosAdjuntos::Actual()
{
    return Instalada();
}

std::shared_ptr<IDocumentosAdjuntos> IDocumentosAdjuntos::Instalar(std::shared_ptr<IDocumentosAdjuntos> p_Fabrica)
{
    return std::exchange(Instalada(), std::move(p_Fabrica));
}

} // namespace DEKOR_2012_Inicio
