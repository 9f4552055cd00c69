// The load of a custom format file (clsFPFichero::booCargar) of many record types, each with three
// fields: the file is read once for the load, not once for every key it holds, so the time grows with
// the file and not with its square.
//
// Options: --tipos=N (2,000 by default). The last line gives the time of one load. A load that fails,
// shows a box or does not bring back every type ends the program with an error.
#include "DKLIB_VURU/clsFPFichero.h"

#include "support/BenchmarkTimes.h"
#include "support/CajasAlError.h"
#include "vb/MessageService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

int g_tipos = 2000;
QString g_ruta;
int g_cargados = -1;
bool g_correcto = true;

// The file as the library writes it: the general section, then each type and its fields.
bool escribirFichero()
{
    QByteArray texto = "[General]\r\nDES_CAS=Formatos de prueba\r\nDES_EUS=Proba formatuak\r\nNUM_FORMATOS=" +
                       QByteArray::number(g_tipos) + "\r\n";
    for (int i = 1; i <= g_tipos; ++i) {
        const QByteArray tipo = "Formato" + QByteArray::number(i).rightJustified(2, '0');
        texto += "[" + tipo + "]\r\nNOMBRE=T" + QByteArray::number(i) + "\r\nDES_CAS=Tipo " + QByteArray::number(i) +
                 "\r\nDES_EUS=Mota\r\nNUM_CAMPOS=3\r\n";
        for (int j = 1; j <= 3; ++j)
            texto +=
                "[" + tipo + "_Campo" + QByteArray::number(j).rightJustified(2, '0') + "]\r\nNOMBRE=C" +
                QByteArray::number(j) + "\r\nOBLIGATORIO=N\r\nCLAVE=" + (j == 1 ? "S" : "N") +
                "\r\nDES_CAS=Campo\r\nDES_EUS=Eremua\r\nTIPO=TXT\r\nP_INICIAL=" + QByteArray::number(1 + (j - 1) * 10) +
                "\r\nLONGITUD=10\r\nLMAX=10\r\nVDEF=\r\nIMPORTABLE=S\r\nMODIFICABLE=S\r\nTAG=\r\nCONTADOR=" +
                QByteArray::number(j) + "\r\n";
    }
    QFile f(g_ruta);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
}

void BM_CargarFormatoPersonalizado(benchmark::State& state)
{
    for (auto _ : state) {
        DKLIB_VURU::clsFPFichero fichero;
        g_correcto = fichero.booCargar(g_ruta) && g_correcto;
        g_cargados = fichero.colFormatos.Count();
    }
}
BENCHMARK(BM_CargarFormatoPersonalizado)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    g_tipos = testing_support::TakeBenchmarkOption(argc, argv, "--tipos=", g_tipos);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || g_tipos < 1)
        return 1;
    QTemporaryDir dir;
    g_ruta = QDir(dir.path()).filePath(QStringLiteral("FORMATOS.INI"));
    if (!escribirFichero()) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(g_ruta));
        return 1;
    }
    auto cajas = std::make_unique<testing_support::CajasAlError>();
    testing_support::CajasAlError* contadas = cajas.get();
    auto previo = vb::SetMessageService(std::move(cajas));
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();
    int rc = 0;
    if (!g_correcto || contadas->Cajas() > 0 || g_cargados != g_tipos) {
        std::fprintf(stderr, "carga fallida: %d cajas, %d de %d tipos\n", contadas->Cajas(), g_cargados, g_tipos);
        rc = 1;
    }
    vb::SetMessageService(std::move(previo));
    std::printf("formato personalizado: %d tipos en %.3f s\n", g_tipos,
                registro.Seconds("BM_CargarFormatoPersonalizado"));
    return rc;
}
