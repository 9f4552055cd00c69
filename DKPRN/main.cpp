// Entry point of the print module: one argument, the path of the job's parameter file.
#include "DKPRN_GMI/Formularios/FormParameterEntry.h"
#include "DKPRN_GPRO/Formularios/clsGestorProgreso.h"
#include "DKPRN_GSAL/Formularios/FormDestinationChooser.h"
#include "Principal/Principal.h"
#include "Salida/clsPresentacion.h"
#include "forms/QtMessageService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DKPRN"));
    QApplication::setApplicationVersion(QStringLiteral(DEKOR_VERSION));
    forms::InstalarServicioMensajes();
    // The parameter manager asks for the parameters in its entry form when no file is given.
    DKPRN_GMI_Formularios::RegisterParameterEntry();
    // The copy of the support file chooses its destination in the chooser window.
    DKPRN_GSAL_Formularios::RegisterDestinationChooser();
    DKPRN_Principal::ServiciosPrincipal servicios;
    servicios.presentacion = [] { return std::make_shared<DKPRN_Salida::clsPresentacion>(); };
    servicios.progreso = [] { return std::make_shared<DKPRN_GPRO_Formularios::clsGestorProgreso>(); };
    return DKPRN_Principal::Main(servicios);
}
