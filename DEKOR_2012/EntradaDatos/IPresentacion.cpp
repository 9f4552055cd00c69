/*
 * Keeps the installed presentation factory in one static that starts empty, so callers must test
 * what Actual() returns before calling it.
 */
#include "EntradaDatos/IPresentacion.h"

#include <utility>

namespace DEKOR_2012_EntradaDatos {

namespace {

IPresentacion::Fabrica& Instalada()
{
    static IPresentacion::Fabrica fabrica;
    return fabrica;
}

} // namespace

const IPresentacion::Fabrica& IPresentacion::Actual()
{
    return Instalada();
}

IPresentacion::Fabrica IPresentacion::Instalar(Fabrica p_Fabrica)
{
    return std::exchange(Instalada(), std::move(p_Fabrica));
}

} // namespace DEKOR_2012_EntradaDatos
