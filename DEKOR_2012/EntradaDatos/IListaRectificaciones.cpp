/*
 * Holds the program's current rectifications list, with a do-nothing one in place whenever no
 * other is installed, so Actual() can be used without a check.
 */
#include "EntradaDatos/IListaRectificaciones.h"

#include <utility>

namespace DEKOR_2012_EntradaDatos {

namespace {

class SinLista : public IListaRectificaciones {
public:
    bool booMostrar(vb::CollectionPtr, vb::CollectionPtr, const QString&) override { return false; }
};

std::shared_ptr<IListaRectificaciones>& Instalada()
{
    static std::shared_ptr<IListaRectificaciones> lista = std::make_shared<SinLista>();
    return lista;
}

} // namespace

IListaRectificaciones& IListaRectificaciones::Actual()
{
    return *Instalada();
}

std::shared_ptr<IListaRectificaciones> IListaRectificaciones::Instalar(std::shared_ptr<IListaRectificaciones> p_Lista)
{
    if (!p_Lista)
        p_Lista = std::make_shared<SinLista>();
    // The replaced list now belongs to the caller; a reference taken earlier from Actual() does
    // not keep it alive.
    return std::exchange(Instalada(), std::move(p_Lista));
}

} // namespace DEKOR_2012_EntradaDatos
