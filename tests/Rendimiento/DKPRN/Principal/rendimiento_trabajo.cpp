// One print job of one declaration with N/10 and with N operations (N = --operaciones, 10,000 unless
// given), written by the data-file generator in the shipped formats and read by the job driver in
// process with a recording output stage: parameters, definitions, the reading loop with every record's
// checks and work files, and the closing entry; and, as an anchor run in the same process, a bare read
// of the larger job's data file: its lines read as the job reads them (a numbered file, one line at a
// time), each brought to the host characters and split into its fields by the job's record-format
// engine, with no checks, records or work files. In --rondas=R rounds (5 unless given), the three one
// after the other, the anchor first in every other round. Each round's times are listed, elapsed and
// processor; the last line gives the medians over the rounds of the larger job's time (meant to stay
// under 1 s, half the 2 s bound), of the ratio of its time per operation to the smaller job's (meant
// to stay at 1.3 at most) and of its ratio to the anchor, which compares runs made under different
// loads of a shared machine.
#include "Comun/FuncionesBasicasHOST.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Principal/clsMain.h"
#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "support/BenchmarkTimes.h"
#include "support/CajasAlError.h"
#include "support/ProgresoGrabado.h"
#include "support/TestEnv.h"
#include "support/TrabajoImpresion.h"
#include "vb/MessageService.h"
#include "vb/NumberedFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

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
int g_numRondas = 5;
// The job's own engine of the data file's records, for the anchor.
std::unique_ptr<DKLIB_VURU::clsProcesadorFicheros> g_formatos;

bool Ejecutar(int operaciones)
{
    auto presentacion = std::make_shared<testing_support::PresentacionGrabadora>();
    // The benchmark times the job, not the recording stage's reading of the support lines.
    presentacion->booLeerLineasSoporte = false;
    DKPRN_Principal::clsMain m([presentacion] { return presentacion; });
    m.strCarpetaPrograma = g_carpeta;
    m.strLineaComandos = g_parametros[operaciones];
    return m.booRealizarDeclaraciones(std::make_shared<testing_support::ProgresoGrabado>());
}

// The anchor: the data file of that many operations read bare; the lines read.
int LecturaDesnuda(int operaciones)
{
    const QString datos = Fichero(QStringLiteral("DATOS_") + QString::number(operaciones) + QStringLiteral(".TXT"));
    const int numero = vb::FreeFile();
    vb::Open(datos, vb::FileMode::Input, numero);
    int lineas = 0;
    while (!vb::Eof(numero)) {
        QString registro = vb::LineInput(numero);
        FuncionesBasicas::booConvertirHOST(registro, FuncionesBasicas::OpcionesHOST::Todas);
        vb::Collection campos;
        QString formato;
        if (g_formatos->booFTO_MAC(registro, campos, formato))
            ++lineas;
    }
    vb::Close(numero);
    return lineas;
}

struct Ronda {
    testing_support::BenchmarkTime menor, mayor, lectura;
};
std::vector<Ronda> g_rondas;

void BM_Ronda(benchmark::State& state)
{
    const int menor = g_operaciones / 10;
    for (auto _ : state) {
        Ronda r;
        const bool lecturaPrimero = g_rondas.size() % 2 == 1;
        bool hecho = true;
        const auto lectura = [&] {
            testing_support::BenchmarkClock reloj;
            // The generator's file: the declarant's "1" and "8", then one "2" per operation.
            hecho = hecho && LecturaDesnuda(g_operaciones) == g_operaciones + 2;
            r.lectura = reloj.Take();
        };
        if (lecturaPrimero)
            lectura();
        testing_support::BenchmarkClock reloj;
        hecho = hecho && Ejecutar(menor);
        r.menor = reloj.Take();
        reloj.Restart();
        hecho = hecho && Ejecutar(g_operaciones);
        r.mayor = reloj.Take();
        if (!lecturaPrimero)
            lectura();
        if (!hecho) {
            state.SkipWithError("a job or the bare read did not end well");
            return;
        }
        g_rondas.push_back(r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_operaciones = std::max(10, testing_support::TakeBenchmarkOption(argc, argv, "--operaciones=", g_operaciones));
    g_numRondas = std::max(1, testing_support::TakeBenchmarkOption(argc, argv, "--rondas=", g_numRondas));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vb::SetMessageService(std::make_unique<testing_support::CajasAlError>(
        QStringList{QStringLiteral("Soporte generado correctamente"),
                    QStringLiteral("Fichero para la presentación por Internet")}));
    g_carpeta = testing_support::BenchmarkFolder();
    dao::DBEngine motor;
    auto referencia =
        motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), false, true);
    DKPRN_Trabajo::Principal().dtbReferencia = referencia;
    g_formatos = std::make_unique<DKLIB_VURU::clsProcesadorFicheros>();
    if (!g_formatos->booFormatos_Cargar(referencia, QStringLiteral("MI_FORMATO_ENTRADA"))) {
        std::fprintf(stderr, "the record formats could not be loaded\n");
        return 1;
    }
    testing_support::GeneradorDatos gen(referencia);
    const int menor = g_operaciones / 10;
    for (int n : {menor, g_operaciones})
        g_parametros[n] = PrepararTrabajo(gen, n);
    if (!Ejecutar(menor)) {
        std::fprintf(stderr, "the job of %d operations did not end well\n", menor);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Ronda", BM_Ronda)
        ->Iterations(1)
        ->Repetitions(g_numRondas)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_formatos.reset();
    DKPRN_Trabajo::Principal().dtbReferencia.reset();
    if (g_rondas.empty())
        return 1;
    std::vector<double> largos, porOperacion, anclas, largosCpu, anclasCpu;
    for (const Ronda& r : g_rondas) {
        std::printf("ronda: %d operaciones %.3f s, %d operaciones %.3f s, lectura desnuda %.3f s "
                    "(cpu %.3f, %.3f, %.3f s)\n",
                    menor, r.menor.real, g_operaciones, r.mayor.real, r.lectura.real, r.menor.cpu, r.mayor.cpu,
                    r.lectura.cpu);
        largos.push_back(r.mayor.real);
        largosCpu.push_back(r.mayor.cpu);
        porOperacion.push_back(r.menor.real > 0 ? (r.mayor.real / g_operaciones) / (r.menor.real / menor) : 0.0);
        anclas.push_back(r.lectura.real > 0 ? r.mayor.real / r.lectura.real : 0.0);
        anclasCpu.push_back(r.lectura.cpu > 0 ? r.mayor.cpu / r.lectura.cpu : 0.0);
    }
    std::printf("\nficheros en %s\n", qPrintable(g_carpeta));
    std::printf("dkprn: mediana de %d rondas: %d operaciones %.3f s (cpu %.3f s), razón por operación %.2f, "
                "razón frente a la lectura desnuda %.2f (cpu %.2f)\n",
                int(g_rondas.size()), g_operaciones, testing_support::Median(largos),
                testing_support::Median(largosCpu), testing_support::Median(porOperacion),
                testing_support::Median(anclas), testing_support::Median(anclasCpu));
    return 0;
}
