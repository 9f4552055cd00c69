#include "Inicio/StartupServices.h"

#include "Inicio/DEKOR_MAIN.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdlib>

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

void FinPrograma()
{
    const StartupServices& servicios = Servicios();
    if (servicios.FinPrograma) {
        servicios.FinPrograma();
        return;
    }
    DEKOR_MAIN::End();
    // From the program's event loop, the loop ends and main returns; before it runs (start-up), the
    // process exits here.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(0);
        return;
    }
    std::exit(0);
}

} // namespace DEKOR_2012_Inicio
