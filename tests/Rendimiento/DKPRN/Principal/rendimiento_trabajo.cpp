// One print job of one declaration with N/10 and with N operations (N = --operaciones, 10,000 unless
// given), written by the data-file generator in the shipped formats and read by the job driver in
// process with a recording output stage: parameters, definitions, the reading loop with every record's
// checks and work files, and the closing entry. The last line gives the larger job's time and the
// ratio of its time per operation to the smaller job's, meant to stay below 2 s and at 1.3 at most.
#include "Principal/clsMain.h"
#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "support/CajasAlError.h"
#include "support/TestEnv.h"
#include "support/TrabajoImpresion.h"
#include "vb/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

int g_operaciones = 10000;
QString g_carpeta;

QString Fichero(const QString& nombre)
{
    return QDir(g_carpeta).filePath(nombre);
}

// The parameter file of a job of that many operations; its data file is written once.
QString PrepararTrabajo(testing_support::GeneradorDatos& gen, int operaciones)
{
    const QString sufijo = QString::number(operaciones);
    const QString datos = Fichero(QStringLiteral("DATOS_") + sufijo + QStringLiteral(".TXT"));
    testing_support::GeneradorDatos::Declaracion d;
    d.operaciones = operaciones;
    testing_support::GeneradorDatos::Escribir(datos, gen.Trabajo({d}, false));
    const QString parametros = Fichero(QStringLiteral("PARAM_") + sufijo + QStringLiteral(".INI"));
    QFile f(parametros);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(("[Parametros]\r\nFICHERODATOS=" + datos + "\r\nFICHEROERRORES=" +
                 Fichero(QStringLiteral("ERRORES_") + sufijo + QStringLiteral(".TXT")) + "\r\nIDIOMA=C\r\nTZK=S\r\n")
                    .toUtf8());
    return parametros;
}

std::map<int, QString> g_parametros;

bool Ejecutar(int operaciones)
{
    DKPRN_Principal::clsMain m([] { return std::make_shared<testing_support::PresentacionGrabadora>(); });
    m.strCarpetaPrograma = g_carpeta;
    m.strLineaComandos = g_parametros[operaciones];
    return m.booRealizarDeclaraciones(std::make_shared<testing_support::ProgresoGuion>());
}

void BM_Trabajo(benchmark::State& state)
{
    const int operaciones = int(state.range(0));
    for (auto _ : state)
        if (!Ejecutar(operaciones))
            state.SkipWithError("the job did not end well");
}

// Keeps the time per iteration of each run besides showing it.
class Registro : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tiempos;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type != Run::RT_Aggregate && r.iterations > 0)
                tiempos[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--operaciones=", 14) == 0) {
            g_operaciones = std::max(10, std::atoi(argv[i] + 14));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vb::SetMessageService(
        std::make_unique<testing_support::CajasAlError>(QStringLiteral("Soporte generado correctamente")));
    std::unique_ptr<QTemporaryDir> temporal;
    g_carpeta = qEnvironmentVariable("DEKOR_BENCH_DIR");
    if (g_carpeta.isEmpty()) {
        temporal = std::make_unique<QTemporaryDir>();
        temporal->setAutoRemove(false);
        g_carpeta = temporal->path();
    }
    QDir().mkpath(g_carpeta);
    dao::DBEngine motor;
    auto referencia =
        motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), false, true);
    DKPRN_Trabajo::Principal().dtbReferencia = referencia;
    testing_support::GeneradorDatos gen(referencia);
    const int menor = g_operaciones / 10;
    for (int n : {menor, g_operaciones})
        g_parametros[n] = PrepararTrabajo(gen, n);
    if (!Ejecutar(menor)) {
        std::fprintf(stderr, "the job of %d operations did not end well\n", menor);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Trabajo", BM_Trabajo)
        ->Arg(menor)
        ->Arg(g_operaciones)
        ->Unit(benchmark::kMillisecond);
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const double corto = registro.tiempos["BM_Trabajo/" + std::to_string(menor)];
    const double largo = registro.tiempos["BM_Trabajo/" + std::to_string(g_operaciones)];
    const double razon = corto > 0 ? (largo / g_operaciones) / (corto / menor) : 0;
    DKPRN_Trabajo::Principal().dtbReferencia.reset();
    std::printf("\nficheros en %s\n", qPrintable(g_carpeta));
    std::printf("dkprn: %d operaciones %.3f s, razón por operación %.2f\n", g_operaciones, largo, razon);
    return 0;
}
