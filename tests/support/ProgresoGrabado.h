#pragma once
// A print job's progress window for tests: it shows nothing and writes down what the job tells it
// (the steps in hand, the general process texts, every progress value); `cancelado` answers the
// cancel question.
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "vb/Currency.h"

#include <QList>
#include <QStringList>

namespace testing_support {

class ProgresoGrabado : public DKPRN_GPRO::IGestorProgreso {
public:
    void strIdioma(const QString&) override {}
    void Mostrar() override {}
    void strProcesoEnCurso(const QString& p) override { enCurso << p; }
    void strIconoAplicacion(const QString&) override {}
    void curProgreso(vb::Currency p) override
    {
        progreso = p;
        pasos << p;
    }
    vb::Currency curProgreso() override { return progreso; }
    void strTituloProceso(const QString&) override {}
    void strProcesoGeneral(const QString& p) override { general << p; }
    void strMensajeCancelacion(const QString&) override {}
    bool booCancelado() override { return cancelado; }

    QStringList enCurso;
    QStringList general;
    vb::Currency progreso;
    QList<vb::Currency> pasos;
    bool cancelado = false;
};

} // namespace testing_support
