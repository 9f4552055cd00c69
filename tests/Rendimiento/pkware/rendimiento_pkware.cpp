// Implode and explode of 4 MB of 500-character records as a print job writes them and of 4 MB of
// random bytes: ours (binary mode, dictionary 4096) against StormLib's SCompImplode and SCompExplode
// on the same data, with our ASCII mode beside. The last line gives, on the records, our time over
// StormLib's for each direction and our binary output's size over StormLib's; the aims are 2, 4 and
// 1.05 at most.
#include "pkware/Pkware.h"
#include "support/BenchmarkTimes.h"
#include "support/PkwareSamples.h"
#include "support/StormLibJudge.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Size in bytes of each of the two data sets. It can change only in main, before the data are
// made, and later serves as the 100 % of the printed sizes.
qsizetype g_bytes = 4 * 1024 * 1024;
QByteArray g_registros;
QByteArray g_aleatorios;

// Gives a reference, not a copy, to data that main fills before any benchmark runs; any index
// other than 0 means the random bytes.
const QByteArray& Datos(int cual)
{
    return cual == 0 ? g_registros : g_aleatorios;
}

QByteArray Implode(const QByteArray& datos, pkware::Mode modo)
{
    // The data go in before the buffer is opened, because QBuffer ignores setData on an open
    // buffer. Setting up both buffers is part of the time measured for our side.
    QBuffer in;
    in.setData(datos);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    pkware::implode(in, out, 4096, modo);
    return out.data();
}

QByteArray Explode(const QByteArray& flujo)
{
    // Unlike StormExplode, this gets no expected size: the output buffer grows as explode writes.
    QBuffer in;
    in.setData(flujo);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    pkware::explode(in, out);
    return out.data();
}

// Compressed size by benchmark name and arguments, as in "BM_ImplodeNuestro/0/1" for the records
// in ASCII mode. main looks sizes up by these exact texts, so a renamed benchmark or a changed
// argument must be changed there too.
std::map<std::string, qsizetype> g_tamanos;

void BM_ImplodeNuestro(benchmark::State& state)
{
    const QByteArray& datos = Datos(int(state.range(0)));
    // The argument is cast straight to the enum, so the registered numbers must keep matching the
    // values of pkware::Mode.
    const auto modo = pkware::Mode(state.range(1));
    QByteArray flujo;
    for (auto _ : state)
        benchmark::DoNotOptimize(flujo = Implode(datos, modo));
    // The stream of the last iteration outlives the loop, so its size is noted without adding to
    // the time.
    g_tamanos["BM_ImplodeNuestro/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1))] =
        flujo.size();
    state.counters["bytes"] = double(flujo.size());
    // The rate counts uncompressed bytes in both directions, which keeps the benchmarks comparable
    // whatever their streams' sizes.
    state.SetBytesProcessed(int64_t(state.iterations()) * datos.size());
}

void BM_ImplodeStormLib(benchmark::State& state)
{
    const QByteArray& datos = Datos(int(state.range(0)));
    QByteArray flujo;
    for (auto _ : state)
        benchmark::DoNotOptimize(flujo = testing_support::StormImplodeBinary(datos));
    g_tamanos["BM_ImplodeStormLib/" + std::to_string(state.range(0))] = flujo.size();
    state.counters["bytes"] = double(flujo.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * datos.size());
}

void BM_ExplodeNuestro(benchmark::State& state)
{
    const QByteArray& datos = Datos(int(state.range(0)));
    // Compressed once before the loop, so that only the explode is timed.
    const QByteArray flujo = Implode(datos, pkware::Mode(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Explode(flujo));
    // The round trip is checked with one more explode after the loop, outside the measured time; a
    // difference marks the run as failed.
    if (Explode(flujo) != datos)
        state.SkipWithError("explode no restaura los datos");
    state.SetBytesProcessed(int64_t(state.iterations()) * datos.size());
}

void BM_ExplodeStormLib(benchmark::State& state)
{
    const QByteArray& datos = Datos(int(state.range(0)));
    // StormLib explodes its own stream, not ours, so the explode ratio compares each library on
    // what it compressed itself.
    const QByteArray flujo = testing_support::StormImplodeBinary(datos);
    for (auto _ : state)
        benchmark::DoNotOptimize(testing_support::StormExplode(flujo, datos.size()));
    if (testing_support::StormExplode(flujo, datos.size()) != datos)
        state.SkipWithError("SCompExplode no restaura los datos");
    state.SetBytesProcessed(int64_t(state.iterations()) * datos.size());
}

// Arguments: data (0 records, 1 random bytes), mode (0 binary, 1 ASCII).
BENCHMARK(BM_ImplodeNuestro)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImplodeStormLib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplodeNuestro)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplodeStormLib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The option is in units of 1024 bytes: the default goes in as 4096 and comes back as
    // 4,194,304 bytes.
    g_bytes = qsizetype(testing_support::TakeBenchmarkOption(argc, argv, "--kb=", int(g_bytes / 1024))) * 1024;
    benchmark::Initialize(&argc, argv);
    g_registros = testing_support::Records(int(g_bytes / 502)).left(g_bytes);
    g_aleatorios = testing_support::RandomBytes(g_bytes, 2012);
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    auto t = [&](const char* nombre) { return registro.Seconds(nombre); };
    const double implodeStorm = t("BM_ImplodeStormLib/0");
    const double explodeStorm = t("BM_ExplodeStormLib/0");
    // For a name with no entry, operator[] adds a zero; the test below then skips the whole
    // summary, as when a filter leaves that benchmark out.
    const double tamanoStorm = double(g_tamanos["BM_ImplodeStormLib/0"]);
    if (implodeStorm > 0 && explodeStorm > 0 && tamanoStorm > 0) {
        std::printf("\n%lld bytes de cada clase\n", static_cast<long long>(g_bytes));
        // The map lists the names in alphabetical order; 1,048,576 bytes out of 4,194,304 would
        // print as 25.00 %.
        for (const auto& [nombre, tamano] : g_tamanos)
            std::printf("%-28s %10lld bytes (%.2f %%)\n", nombre.c_str(), static_cast<long long>(tamano),
                        100.0 * double(tamano) / double(g_bytes));
        std::printf("ASCII / binario (registros): implode %.2f, explode %.2f\n",
                    t("BM_ImplodeNuestro/0/1") / t("BM_ImplodeNuestro/0/0"),
                    t("BM_ExplodeNuestro/0/1") / t("BM_ExplodeNuestro/0/0"));
        // Ours is always the numerator: 30 ms against 20 ms prints 1.50, and below 1 ours is the
        // faster or the smaller.
        std::printf("pkware: implode razón %.2f, explode razón %.2f, tamaño razón %.3f\n",
                    t("BM_ImplodeNuestro/0/0") / implodeStorm, t("BM_ExplodeNuestro/0/0") / explodeStorm,
                    double(g_tamanos["BM_ImplodeNuestro/0/0"]) / tamanoStorm);
    }
    benchmark::Shutdown();
    return 0;
}
