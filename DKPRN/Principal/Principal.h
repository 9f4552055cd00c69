#pragma once
// The print module's start-up: the progress window's manager and the import-marks list for the run,
// the reference database REZIRE12.DOZ of the main program's folder opened read-only, and one job
// run by the job driver with the parameter file of the command line.
#include "Principal/clsMain.h"

#include <QStringList>

namespace DKPRN_Principal {

struct ServiciosPrincipal {
    // The output stage of the job.
    FabricaPresentacion presentacion;
    // The progress window's manager.
    std::function<std::shared_ptr<DKPRN_GPRO::IGestorProgreso>()> progreso;
};

// The whole command line as one text: the arguments after the program's name joined with blanks.
QString strLineaComandos(const QStringList& p_argumentos);

// Runs one print job with the command line of the application. 0 when it ran to its end, whatever
// the job registered (the caller reads the errors file); 1, without a box, when start-up failed
// unexpectedly.
int Main(const ServiciosPrincipal& p_servicios);

} // namespace DKPRN_Principal
