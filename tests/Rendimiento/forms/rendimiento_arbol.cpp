// Filling a shown tree view with keyed nodes as the error tree does: groups at the top level, each
// node added under its parent's key after checking that its own key is free (6,000 nodes unless
// --nodos says otherwise). Every look-up goes by key, so the time must grow with the nodes, not with
// their square: 6,000 nodes are meant to take less than a second.
#include "forms/Form.h"
#include "forms/TreeView.h"
#include "support/BenchmarkTimes.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int g_nodos = 6000;

void BM_LlenarArbol(benchmark::State& state)
{
    forms::Form form(QStringLiteral("F_ARBOL"));
    forms::TreeView* arbol = form.Add<forms::TreeView>(QStringLiteral("tvwArbol"));
    arbol->Move(0, 0, 6000, 4000);
    form.Show();
    forms::Nodes& nodos = arbol->GetNodes();
    for (auto _ : state) {
        nodos.Clear();
        // A group every 100 nodes, its nodes under it.
        QString grupo;
        for (int i = 1; i <= g_nodos; ++i) {
            const QString clave = QStringLiteral("K%1").arg(i);
            if (nodos.Exists(clave))
                state.SkipWithError("a free key was found taken");
            if (i % 100 == 1) {
                nodos.Add(QVariant(), forms::tvwLast, clave, QStringLiteral("Grupo %1").arg(i));
                grupo = clave;
            } else {
                nodos.Add(grupo, forms::tvwChild, clave, QStringLiteral("Error %1").arg(i));
            }
        }
        nodos.Item(QStringLiteral("k1"))->SetExpanded(true);
        benchmark::DoNotOptimize(nodos.Count());
    }
    state.counters["nodos"] = nodos.Count();
}

BENCHMARK(BM_LlenarArbol)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    g_nodos = testing_support::TakeBenchmarkOption(argc, argv, "--nodos=", g_nodos);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    std::printf("\n%d nodos con clave: %.0f ms (objetivo: menos de 1000)\n", g_nodos,
                registro.Seconds("BM_LlenarArbol") * 1000.0);
    benchmark::Shutdown();
    return 0;
}
