// The record-format engine's share of a presentation: one processor loads the form's record formats
// (MI_FORMATO_ENTRADA of the built reference database), builds the declarant's record and one record
// per operation with strGenerarRegistro from values keyed by counter (names with "Ñ", amounts in cents)
// and writes them with booGenerarFichero; a second processor, as the print module does, loads the
// same formats and passes every line of the file through booFTO_Validar. The values are made before
// the clock runs: they are the program's data, not the engine's work.
//
// Options: --operaciones=N (10,000 by default, a large presentation), --fichero=PATH (keeps the data
// file there). The last line gives the time of one presentation; it is meant to stay within 0.25 s,
// a quarter of the second a whole presentation may take. Any box of the engine, a line that is not
// 500 bytes or a record that fails its validation ends the program with an error.
#include "DKLIB_VURU/clsProcesadorFicheros.h"

#include "dao/DBEngine.h"
#include "support/BenchmarkTimes.h"
#include "support/CajasAlError.h"
#include "vb/CodePage.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

int g_operaciones = 10000;
QString g_fichero;
const QString kReferencia = QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("REZIRE12.DOZ"));

// The boxes, counted instead of shown: a run with boxes is a failed run.
testing_support::CajasAlError* g_cajas = nullptr;

vb::CollectionPtr Valores(const std::vector<std::pair<int, QString>>& valores)
{
    auto mac = vb::Collection::New();
    for (const auto& [contador, valor] : valores)
        mac->Add(valor, QStringLiteral("K_") + QString::number(contador));
    return mac;
}

const QString kNif = QStringLiteral("B12345674");

// The declarant first, then the operations: the containers the main program fills.
std::vector<std::pair<QString, vb::CollectionPtr>> g_registros;
int64_t g_total = 0;

void prepararValores()
{
    g_registros.clear();
    g_total = 0;
    std::vector<std::pair<QString, vb::CollectionPtr>> operaciones;
    for (int i = 0; i < g_operaciones; ++i) {
        const int64_t centimos = 1000 + (int64_t(i) * 7919) % 9000000;
        g_total += centimos;
        operaciones.emplace_back(
            QStringLiteral("2"),
            Valores({{41, "2"},
                     {42, "349"},
                     {43, "2026"},
                     {44, kNif},
                     {45, i % 2 ? "FR" : "DE"},
                     {46, QStringLiteral("%1").arg(100000000 + i)},
                     {47, QStringLiteral("OPERADORA IBAÑEZ Y PEÑA %1").arg(i)},
                     {48, i % 3 ? "E" : "A"},
                     {85, QString::number(centimos)}}));
    }
    g_registros.emplace_back(QStringLiteral("1"),
                             Valores({{21, "1"},
                                      {22, "349"},
                                      {25, "2026"},
                                      {28, kNif},
                                      {29, QStringLiteral("CONSTRUCCIONES MUÑOZ Y NÚÑEZ SL")},
                                      {23, "T"},
                                      {30, "944000000"},
                                      {31, QStringLiteral("ANA IBÁÑEZ")},
                                      {24, "3490000000001"},
                                      {27, ""},
                                      {32, "0"},
                                      {26, "4T"},
                                      {33, QString::number(g_operaciones)},
                                      {34, QString::number(g_total)},
                                      {35, "0"},
                                      {36, "0"},
                                      {37, ""},
                                      {38, ""},
                                      {39, "C"}}));
    for (auto& o : operaciones)
        g_registros.push_back(std::move(o));
}

bool cargar(DKLIB_VURU::clsProcesadorFicheros& p_Procesador)
{
    dao::DBEngine motor;
    auto db = motor.OpenDatabase(kReferencia, false, true);
    const bool ok = p_Procesador.booFormatos_Cargar(db, QStringLiteral("MI_FORMATO_ENTRADA"));
    db->Close();
    return ok;
}

QString g_ruta;
int g_invalidos = 0;

void BM_Presentacion(benchmark::State& state)
{
    for (auto _ : state) {
        // The main program's data file.
        DKLIB_VURU::clsProcesadorFicheros generador;
        if (!cargar(generador))
            state.SkipWithError("MI_FORMATO_ENTRADA no se carga");
        vb::Collection lineas;
        for (const auto& [tipo, valores] : g_registros)
            lineas.Add(generador.strGenerarRegistro(tipo, *valores));
        if (!generador.booGenerarFichero(g_ruta, lineas))
            state.SkipWithError("el fichero de datos no se escribe");

        // The print module's check of every line, read one at a time.
        DKLIB_VURU::clsProcesadorFicheros validador;
        cargar(validador);
        QFile fichero(g_ruta);
        fichero.open(QIODevice::ReadOnly);
        int invalidos = 0;
        char buffer[1024];
        for (qint64 n = fichero.readLine(buffer, sizeof buffer); n > 0; n = fichero.readLine(buffer, sizeof buffer)) {
            while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r'))
                --n;
            if (n == 0)
                continue;
            const QString linea = vb::CodePage::FromWindows1252(QByteArray::fromRawData(buffer, n));
            vb::Collection errores;
            if (!validador.booFTO_Validar(linea, errores))
                ++invalidos;
        }
        g_invalidos = invalidos;
        benchmark::DoNotOptimize(invalidos);
    }
}

BENCHMARK(BM_Presentacion)->Unit(benchmark::kMillisecond);

// The data file has one 500-byte line per record, each ended by CR LF.
bool comprobarFichero()
{
    QFile f(g_ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    const qsizetype esperado = qsizetype(g_operaciones + 1) * 502;
    if (bytes.size() != esperado)
        return false;
    for (qsizetype i = 500; i < bytes.size(); i += 502)
        if (bytes[i] != '\r' || bytes[i + 1] != '\n')
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    g_operaciones = testing_support::TakeBenchmarkOption(argc, argv, "--operaciones=", g_operaciones);
    if (const char* fichero = testing_support::TakeBenchmarkOption(argc, argv, "--fichero="))
        g_fichero = QString::fromLocal8Bit(fichero);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (g_operaciones < 0 || !QFile::exists(kReferencia)) {
        std::fprintf(stderr, "falta %s o el número de operaciones no vale\n", qPrintable(kReferencia));
        return 1;
    }
    auto cajas = std::make_unique<testing_support::CajasAlError>();
    g_cajas = cajas.get();
    auto previo = vb::SetMessageService(std::move(cajas));
    QTemporaryDir dir;
    g_ruta = g_fichero.isEmpty() ? QDir(dir.path()).filePath(QStringLiteral("DATOS.TXT")) : g_fichero;
    prepararValores();
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();
    int rc = 0;
    if (g_cajas->Cajas() > 0) {
        std::fprintf(stderr, "%d avisos del motor, el primero: %s\n", g_cajas->Cajas(), qPrintable(g_cajas->Primera()));
        rc = 1;
    }
    if (!comprobarFichero()) {
        std::fprintf(stderr, "el fichero de datos no tiene %d líneas de 500 bytes\n", g_operaciones + 1);
        rc = 1;
    }
    if (g_invalidos > 0) {
        std::fprintf(stderr, "%d registros no pasan la validación\n", g_invalidos);
        rc = 1;
    }
    vb::SetMessageService(std::move(previo));
    std::printf("registros: %d operaciones en %.3f s\n", g_operaciones, registro.Seconds("BM_Presentacion"));
    return rc;
}
