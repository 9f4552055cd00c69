// The print module's start-up with a recording output stage (the real one when the
// environment holds DKPRN_SALIDA_REAL=1) and a scripted progress window; boxes go to the standard
// error as "[title] text" and are answered with their default button. With DKPRN_PAUSA set, the job
// stops for good when the progress window is to show a process beginning with its text, after
// writing "PAUSA" to the standard error: the test then kills it there. With DKPRN_IMPRESORAS set, the
// installed printers are recorders of those names (separated by commas; none when it is empty).
#include "Principal/Principal.h"
#include "Salida/clsPresentacion.h"
#include "forms/Printer.h"
#include "support/ProgresoGrabado.h"
#include "support/TrabajoImpresion.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

namespace {

class ProgresoConPausa : public testing_support::ProgresoGrabado {
public:
    void strProcesoEnCurso(const QString& p) override
    {
        ProgresoGrabado::strProcesoEnCurso(p);
        const QString pausa = qEnvironmentVariable("DKPRN_PAUSA");
        if (pausa.isEmpty() || !p.startsWith(pausa))
            return;
        std::fputs("PAUSA\n", stderr);
        std::fflush(stderr);
        for (;;)
            QThread::sleep(1);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("DKPRN_IMPRESORAS"))
        forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(
            qEnvironmentVariable("DKPRN_IMPRESORAS").split(QLatin1Char(','), Qt::SkipEmptyParts)));
    DKPRN_Principal::ServiciosPrincipal servicios;
    if (qEnvironmentVariable("DKPRN_SALIDA_REAL") == QLatin1String("1"))
        servicios.presentacion = [] { return std::make_shared<DKPRN_Salida::clsPresentacion>(); };
    else
        servicios.presentacion = [] { return std::make_shared<testing_support::PresentacionGrabadora>(); };
    servicios.progreso = [] { return std::make_shared<ProgresoConPausa>(); };
    return DKPRN_Principal::Main(servicios);
}
