// The print module's start-up with a recording output stage and a scripted progress window; boxes go
// to the standard error as "[title] text" and are answered with their default button.
#include "Principal/Principal.h"
#include "support/TrabajoImpresion.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    DKPRN_Principal::ServiciosPrincipal servicios;
    servicios.presentacion = [] { return std::make_shared<testing_support::PresentacionGrabadora>(); };
    servicios.progreso = [] { return std::make_shared<testing_support::ProgresoGuion>(); };
    return DKPRN_Principal::Main(servicios);
}
