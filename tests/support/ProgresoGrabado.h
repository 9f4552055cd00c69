#pragma once
// A print job's progress window for tests: it shows nothing and writes down what the job tells it
// (its language, title and cancel text, the steps in hand, the general process texts, every progress
// value); it answers the cancel question from `cancelado` or, with `intCancelarTrasLineas`, once the
// job's reading has read that many lines (the reading asks before and after each line).
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "vb/Currency.h"

#include <QList>
#include <QStringList>

namespace testing_support {

class ProgresoGrabado : public DKPRN_GPRO::IGestorProgreso {
public:
    void strIdioma(const QString& p) override { idioma = p; }
    void Mostrar() override { mostrado = true; }
    void strProcesoEnCurso(const QString& p) override { enCurso << p; }
    void strIconoAplicacion(const QString&) override {}
    void curProgreso(vb::Currency p) override
    {
        progreso = p;
        pasos << p;
    }
    vb::Currency curProgreso() override { return progreso; }
    void strTituloProceso(const QString& p) override { titulo = p; }
    void strProcesoGeneral(const QString& p) override { general << p; }
    void strMensajeCancelacion(const QString& p) override { cancelacion = p; }
    bool booCancelado() override
    {
        ++preguntas;
        return cancelado || (intCancelarTrasLineas >= 0 && preguntas > 2 * intCancelarTrasLineas);
    }

    QString idioma;
    QString titulo;
    QString cancelacion;
    bool mostrado = false;
    QStringList enCurso;
    QStringList general;
    vb::Currency progreso;
    QList<vb::Currency> pasos;
    bool cancelado = false;
    // Lines read after which the job is cancelled; -1 never.
    int intCancelarTrasLineas = -1;
    int preguntas = 0;
};

} // namespace testing_support
