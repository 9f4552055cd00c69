// Plays a start killed during the switch to a staged update: it counts the changes the switch makes
// on disk and kills itself (SIGKILL, nothing cleaned up) right after the one given. A count beyond
// the switch's changes lets it end; it then prints the result and the number of changes.
// Usage: vazo_cambio_interrumpido PROGRAM_FOLDER RUNNING_VERSION N
#include "DKLIB_VAZO/UpdateSteps.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "vazo_cambio_interrumpido: PROGRAM_FOLDER RUNNING_VERSION N\n");
        return 2;
    }
    const int muerte = args[3].toInt();
    int cambios = 0;
    using DKLIB_VAZO::UpdateSteps;
    UpdateSteps::objPuntoPrueba = [&](UpdateSteps::PuntoPrueba punto) {
        if (punto == UpdateSteps::PuntoPrueba::CambioEnDisco && ++cambios == muerte)
            ::kill(::getpid(), SIGKILL);
    };
    QString error;
    const UpdateSteps::Cambio cambio = UpdateSteps::AplicarPendiente(args[1], args[2], error);
    std::printf("%d %d\n", int(cambio), cambios);
    return 0;
}
