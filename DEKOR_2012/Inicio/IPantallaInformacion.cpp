/*
 * Keeps the program's one information screen in a function-local slot that starts with an object
 * that shows nothing, so Actual can return a reference.
 */
#include "Inicio/IPantallaInformacion.h"

#include <utility>

namespace DEKOR_2012_Inicio {

namespace {

class SinPantalla : public IPantallaInformacion {
public:
    void Mostrar(const QString&, bool) override {}
};

std::shared_ptr<IPantallaInformacion>& Instalada()
{
    static std::shared_ptr<IPantallaInformacion> pantalla = std::make_shared<SinPantalla>();
    return pantalla;
}

} // namespace

IPantallaInformacion& IPantallaInformacion::Actual()
{
    return *Instalada();
}

std::shared_ptr<IPantallaInformacion> IPantallaInformacion::Instalar(std::shared_ptr<IPantallaInformacion> p_Pantalla)
{
    // The slot must hold an object at all times, so null becomes a new do-nothing screen.
    if (!p_Pantalla)
        p_Pantalla = std::make_shared<SinPantalla>();
    return std::exchange(Instalada(), std::move(p_Pantalla));
}

} // namespace DEKOR_2012_Inicio
