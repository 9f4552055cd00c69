/*
 * Keeps the program's one pair of list openers in a function-local slot that starts with an object
 * that opens nothing, so callers can use Actual without a null test.
 */
#include "Inicio/IListasDeclaracion.h"

#include <utility>

namespace DEKOR_2012_Inicio {

namespace {

class SinListas : public IListasDeclaracion {
public:
    void AbrirListaDeclarantes(const DatosListaDeclarantes&) override {}
    void AbrirListaDeclaraciones(const DatosListaDeclaraciones&) override {}
};

std::shared_ptr<IListasDeclaracion>& Instaladas()
{
    static std::shared_ptr<IListasDeclaracion> listas = std::make_shared<SinListas>();
    return listas;
}

} // namespace

IListasDeclaracion& IListasDeclaracion::Actual()
{
    return *Instaladas();
}

std::shared_ptr<IListasDeclaracion> IListasDeclaracion::Instalar(std::shared_ptr<IListasDeclaracion> p_Listas)
{
    // Null is replaced before the swap, because Actual dereferences the slot unchecked.
    if (!p_Listas)
        p_Listas = std::make_shared<SinListas>();
    return std::exchange(Instaladas(), std::move(p_Listas));
}

} // namespace DEKOR_2012_Inicio
