// Loading a list grid: the grid controller's CargarGrid of n and of 2n rows (10,000 and 20,000 unless
// --filas says otherwise) on a shown grid, from the list query through the row copies to the grid's
// rows, against reading the same n rows of the list query through the database layer into row
// collections. Prints the ratios: the grid's load of n rows is meant to stay within 3 times that read
// (the grid is neither laid out nor painted row by row), and no step may grow with the square of the
// rows, so the load of 2n rows is meant to stay within 2.2 times the load of n.
#include "DKLIB_GPAN/clsControladorGrid.h"
#include "support/BenchmarkTimes.h"
#include "support/GridControllerFixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

int g_filas = 10000;
// The set-ups with n and 2n rows, made once.
std::unique_ptr<testing_support::GridControllerFixture> g_listas[2];

void BM_CargarGrid(benchmark::State& state)
{
    testing_support::GridControllerFixture& f = *g_listas[state.range(0)];
    DKLIB_GPAN::clsControladorGrid c;
    c.AddColumna(1, 0, 0);
    c.AddControlDependiente(QStringLiteral("Cmd"), 1);
    c.Inicializar(f.pantallas, f.conexiones, f.usuario, f.objetos, f.form, QStringLiteral("LISTA_CLIENTES"),
                  QStringLiteral("CLIENTE"), QStringLiteral("C"), *f.grid);
    vb::Collection orden;
    orden.Add(QStringLiteral("CODIGO"));
    for (auto _ : state) {
        c.CargarGrid(orden);
        benchmark::DoNotOptimize(c.lngFilas());
    }
    state.counters["filas"] = c.lngFilas();
}

BENCHMARK(BM_CargarGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list query of n rows through the database layer into row collections, as the controller's
// load first reads them.
void BM_LeerFilas(benchmark::State& state)
{
    testing_support::GridControllerFixture& f = *g_listas[0];
    vb::CollectionPtr instancia = vb::Collection::New();
    f.objetos.booCrearObjeto(QStringLiteral("CLIENTE"), *instancia);
    vb::Collection valores;
    valores.Add(vb::ToVariant(instancia), QStringLiteral("CLIENTE"));
    vb::Collection orden;
    orden.Add(QStringLiteral("CODIGO"));
    const vb::Collection condiciones;
    QString sql;
    if (!f.conexiones.booGenerarCONSULTA(QStringLiteral("LISTA_CLIENTES"), valores, orden, condiciones, f.objetos,
                                         sql)) {
        state.SkipWithError("the list query could not be made");
        return;
    }
    int filas = 0;
    for (auto _ : state) {
        vb::Collection datos;
        if (!f.usuario.booRecuperarDatosSQL(sql, datos))
            state.SkipWithError("the list query failed");
        filas = datos.Count();
        benchmark::DoNotOptimize(datos);
    }
    state.counters["filas"] = filas;
}

BENCHMARK(BM_LeerFilas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    g_filas = testing_support::TakeBenchmarkOption(argc, argv, "--filas=", g_filas);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int k = 0; k < 2; ++k) {
        g_listas[k] = std::make_unique<testing_support::GridControllerFixture>();
        if (!g_listas[k]->Ready()) {
            std::fprintf(stderr, "the list could not be set up\n");
            return 1;
        }
        g_listas[k]->AddNumberedRows(g_filas * (k + 1));
        g_listas[k]->form.Show();
    }
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const double n = registro.Seconds("BM_CargarGrid/0");
    const double lectura = registro.Seconds("BM_LeerFilas");
    std::printf("\n");
    if (n > 0 && lectura > 0)
        std::printf("grid de %d filas / lectura en colecciones: %.2f veces (objetivo: 3 como mucho)\n", g_filas,
                    n / lectura);
    if (n > 0)
        std::printf("%d y %d filas: %.2f veces (objetivo: 2,2 como mucho)\n", g_filas, 2 * g_filas,
                    registro.Seconds("BM_CargarGrid/1") / n);
    for (auto& l : g_listas)
        l.reset();
    benchmark::Shutdown();
    return 0;
}
