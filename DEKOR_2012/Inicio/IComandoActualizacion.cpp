/*
 * Keeps the program's one update command in a function-local slot that starts with a do-nothing
 * object, so the slot can be dereferenced without a null test.
 */
#include "Inicio/IComandoActualizacion.h"

#include <utility>

namespace DEKOR_2012_Inicio {

namespace {

class SinComando : public IComandoActualizacion {
public:
    void BuscarActualizacion() override {}
};

std::shared_ptr<IComandoActualizacion>& Instalado()
{
    static std::shared_ptr<IComandoActualizacion> comando = std::make_shared<SinComando>();
    return comando;
}

} // namespace

IComandoActualizacion& IComandoActualizacion::Actual()
{
    return *Instalado();
}

std::shared_ptr<IComandoActualizacion> IComandoActualizacion::Instalar(std::shared_ptr<IComandoActualizacion> p_Comando)
{
    // A null would break Actual, so a fresh do-nothing command takes its place.
    if (!p_Comando)
        p_Comando = std::make_shared<SinComando>();
    return std::exchange(Instalado(), std::move(p_Comando));
}

} // namespace DEKOR_2012_Inicio
