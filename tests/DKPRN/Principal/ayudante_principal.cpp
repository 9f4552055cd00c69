// The print module's start-up with a recording output stage (the real one when the
// environment holds DKPRN_SALIDA_REAL=1) and a scripted progress window; boxes go to the standard
// error as "[title] text" and are answered with their default button.
#include "Principal/Principal.h"
#include "Salida/clsPresentacion.h"
#include "support/ProgresoGrabado.h"
#include "support/TrabajoImpresion.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    DKPRN_Principal::ServiciosPrincipal servicios;
    if (qEnvironmentVariable("DKPRN_SALIDA_REAL") == QLatin1String("1"))
        servicios.presentacion = [] { return std::make_shared<DKPRN_Salida::clsPresentacion>(); };
    else
        servicios.presentacion = [] { return std::make_shared<testing_support::PresentacionGrabadora>(); };
    servicios.progreso = [] { return std::make_shared<testing_support::ProgresoGrabado>(); };
    return DKPRN_Principal::Main(servicios);
}
