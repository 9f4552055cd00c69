// The viewer window reading a support file into its tree, offscreen with its progress window, against
// a bare loop of the viewer's strObtenerFormato and strObtenerValorCampo over the same lines held in
// memory. The files hold a declarant ("1"), its signature ("8"), then operations ("2") and
// rectifications ("9") in turn, built by the record-format engine from the built reference database:
// N records and 2N records. The last line gives the tree's and the loop's times at N, their ratio
// (meant to stay within 2) and the tree's time at 2N over its time at N (meant to stay within 2.2).
// Each benchmark runs three times and the least CPU time counts: on a machine shared with other work,
// elapsed times and single runs measure the other work too.
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"
#include "DKLIB_VISOR/Formularios/clsVisor.h"
#include "forms/TreeView.h"
#include "vb/CodePage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

int g_registros = 100000;
DKLIB_VISOR_Formularios::clsVisor* g_visor = nullptr;
QString g_carpeta;

QString Fichero(int n)
{
    return QDir(g_carpeta).filePath(QStringLiteral("soporte_%1.txt").arg(n));
}

// Writes the support file of n records.
void EscribirFichero(int n)
{
    auto& motor = *g_visor->GesFicheros;
    auto registro = [&](const char* formato, int i) {
        QString r = motor.strMAVAC_FTO(QString::fromLatin1(formato));
        motor.booFTO_AsignarValor(r, QStringLiteral("2012"), QStringLiteral("EJERCICIO"), QString(), 0);
        const char* campo =
            std::strcmp(formato, "1") == 0 || std::strcmp(formato, "8") == 0 ? "NIF_DECLARANTE" : "NIF_OPERADOR";
        motor.booFTO_AsignarValor(r, QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')), QString::fromLatin1(campo),
                                  QString(), 0, QString::fromLatin1(formato));
        return vb::CodePage::ToWindows1252(r) + "\r\n";
    };
    QByteArray bytes = registro("1", 0) + registro("8", 0);
    for (int i = 2; i < n; ++i)
        bytes += registro(i % 2 == 0 ? "2" : "9", i);
    QFile f(Fichero(n));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(Fichero(n)));
}

void BM_Arbol(benchmark::State& state)
{
    const int n = int(state.range(0));
    DKLIB_VISOR_Formularios::F_PANTALLA_VISOR ventana;
    ventana.objVisor = g_visor;
    ventana.Load();
    int nodos = 0;
    for (auto _ : state) {
        ventana.CargarArbol(Fichero(n));
        nodos = ventana.Arbol().GetNodes().Count();
    }
    if (nodos != n)
        state.SkipWithError("the tree does not hold every record");
    ventana.Unload();
}

void BM_Bucle(benchmark::State& state)
{
    const int n = int(state.range(0));
    QFile f(Fichero(n));
    f.open(QIODevice::ReadOnly);
    const QList<QByteArray> bytes = f.readAll().split('\n');
    QStringList lineas;
    for (const QByteArray& b : bytes)
        if (!b.isEmpty())
            lineas << vb::CodePage::FromWindows1252(b.chopped(1));
    // The content field of each type, looked up beforehand.
    QHash<QString, QString> campos;
    for (const char* tipo : {"1", "8", "2", "9"})
        campos.insert(QString::fromLatin1(tipo), g_visor->strObtenerCampoContenido(QString::fromLatin1(tipo)));
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& linea : std::as_const(lineas)) {
            const QString formato = g_visor->strObtenerFormato(linea);
            total += formato.size() + g_visor->strObtenerValorCampo(linea, campos.value(formato)).size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// Keeps the least CPU time per iteration of every benchmark over its repetitions besides showing it.
class Registro : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tiempos;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type != Run::RT_Aggregate && r.iterations > 0) {
                const double t = r.cpu_accumulated_time / double(r.iterations);
                std::string nombre = r.run_name.str();
                nombre = nombre.substr(0, nombre.find("/repeats:"));
                if (!tiempos.count(nombre) || t < tiempos[nombre])
                    tiempos[nombre] = t;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--registros=", 12) == 0) {
            g_registros = std::max(4, std::atoi(argv[i] + 12));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_carpeta = dir.path();
    auto visor = std::make_unique<DKLIB_VISOR_Formularios::clsVisor>();
    visor->strFicheroConfiguracion = QDir(dir.path()).filePath(QStringLiteral("Visor.ini"));
    visor->strFormatoDesconocido = QStringLiteral("9");
    visor->strBDL = QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("REZIRE12.DOZ"));
    visor->strTablaFormatoEntrada = QStringLiteral("MI_FORMATO_ENTRADA");
    visor->strMascaraFicDisquete = QStringLiteral("*.*");
    visor->strMascaraFicInternet = QStringLiteral("*.349");
    if (!visor->booInicializar()) {
        std::fprintf(stderr, "el visor no se inicializa\n");
        return 1;
    }
    g_visor = visor.get();
    const int n = g_registros;
    EscribirFichero(n);
    EscribirFichero(2 * n);
    benchmark::RegisterBenchmark("BM_Arbol", BM_Arbol)
        ->Arg(n)
        ->Arg(2 * n)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Bucle", BM_Bucle)->Arg(n)->Repetitions(3)->Unit(benchmark::kMillisecond);
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const std::string uno = "/" + std::to_string(n), dos = "/" + std::to_string(2 * n);
    const double arbol = registro.tiempos["BM_Arbol" + uno];
    const double arbol2 = registro.tiempos["BM_Arbol" + dos];
    const double bucle = registro.tiempos["BM_Bucle" + uno];
    std::printf("\n%d y %d registros\n", n, 2 * n);
    std::printf("visor: %.3f s, %.3f s, razón %.2f, escala %.2f\n", arbol, bucle, bucle > 0 ? arbol / bucle : 0.0,
                arbol > 0 ? arbol2 / arbol : 0.0);
    g_visor = nullptr;
    benchmark::Shutdown();
    return 0;
}
