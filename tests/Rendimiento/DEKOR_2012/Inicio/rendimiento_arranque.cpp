// Start-up from Main to the main window shown: a copy of the built program folder with the shipped
// databases, not a first run, the automatic backup switched off. Each iteration ends the program's
// run again (window, globals, user slot) outside the measured time.
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/StartupServices.h"
#include "Inicio/VarGlobal.h"
#include "vb/MessageService.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString g_carpeta;

void Arranque(benchmark::State& state)
{
    DEKOR_2012_Inicio::Servicios().CarpetaPrograma = [] { return g_carpeta; };
    for (auto _ : state) {
        DEKOR_MAIN::Main();
        state.PauseTiming();
        if (!VarGlobal::Instance().colListas)
            state.SkipWithError("start-up failed");
        DEKOR_MAIN::End();
        state.ResumeTiming();
    }
}
BENCHMARK(Arranque)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_carpeta = dir.path();
    const QDir origen(QStringLiteral(DEKOR_PROGDIR_BUILD));
    for (const char* f : {"REZIRE12.DOZ", "ZEZUVI12VB.MDB", "ROVUZU12.MDB"})
        if (!QFile::copy(origen.filePath(QString::fromUtf8(f)), dir.filePath(QString::fromUtf8(f)))) {
            std::fprintf(stderr, "%s is missing from %s\n", f, DEKOR_PROGDIR_BUILD);
            return 1;
        }
    const QString ini = dir.filePath(QStringLiteral("DEKOR_2012.INI"));
    win::WriteProfileString(ini, QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("N"));
    win::WriteProfileString(ini, QStringLiteral("KTR"), QStringLiteral("Activa"), QStringLiteral("N"));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
