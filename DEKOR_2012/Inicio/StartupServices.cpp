#include "Inicio/StartupServices.h"

namespace DEKOR_2012_Inicio {

StartupServices& Servicios()
{
    static StartupServices servicios;
    return servicios;
}

void RestablecerServicios()
{
    Servicios() = StartupServices{};
}

} // namespace DEKOR_2012_Inicio
