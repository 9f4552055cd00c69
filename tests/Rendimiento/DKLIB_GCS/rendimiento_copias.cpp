// The backup manager on a copy of the user database template holding 100,000 operations: booSalvar
// (a stand-in chooser, the file removed between runs) and booRestaurar (stand-in chooser and report
// that accepts, conversion on at equal versions, "_bak" emptied between runs), each against what
// the same work costs with common tools in the same run: a file copy plus a zip deflate of the
// database, and an unzip plus a file copy over it.
//
// Options: --operaciones=N (100,000 by default). The last line gives each of the manager's times
// over its tool's time: "copias: salvar razón <r1>, restaurar razón <r2>", meant to stay within 5.
// Any box, a failed step or a restored database that differs from the saved one ends the program
// with an error.
#include "DKLIB_GCS/clsGestorCopiaSeguridad.h"
#include "dao/DBEngine.h"
#include "support/BenchmarkTimes.h"
#include "vb/MessageService.h"
#include "zip/Archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

int g_operaciones = 100000;
const QString kPlantilla = QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("ZEZUVI12VB.MDB"));
QString g_trabajo;
QString g_copias;
QString g_baseDatos;
QString g_copia;
QString g_zip;
// Counts every failed pass, including those the library runs to settle how many iterations it
// needs.
int g_fallos = 0;

// Stands in for the message boxes so that none can stop the run: each is answered with OK and
// counted.
class CajasContadas : public vb::MessageService {
public:
    int MsgBox(const QString& prompt, int, const QString& title) override
    {
        // Keeps the first five texts, however many boxes come. The text is stored whenever the
        // count goes up from 0, so main can read textos[0] once cajas is above 0.
        if (textos.size() < 5)
            textos << title + QStringLiteral(": ") + prompt;
        ++cajas;
        return vb::vbOK;
    }
    bool InputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    bool OpenFile(const vb::FileChoice&, QString&) override { return false; }
    bool SaveFile(const vb::FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(vb::PrinterChoice&) override { return false; }
    int cajas = 0;
    QStringList textos;
};
// Does not own the object, which belongs to the message service; it must not be used once main has
// put the former service back.
CajasContadas* g_cajas = nullptr;

class Guardar : public DKLIB_GCS::ISelectorGuardar {
public:
    bool booElegir(const QString&, const QString&, const QString&, QString& p_strElegido) override
    {
        p_strElegido = g_copia;
        return true;
    }
};

class Restaurar : public DKLIB_GCS::ISelectorRestaurar {
public:
    bool booElegir(const QString&, const QString&, const QList<DKLIB_GCS::ExtensionCopia>&,
                   QString& p_strElegido) override
    {
        p_strElegido = g_copia;
        return true;
    }
};

class Informe : public DKLIB_GCS::IInformeCopia {
public:
    bool booAceptarContenido(const DKLIB_GCS::DatosInformeCopia&) override { return true; }
};

std::unique_ptr<DKLIB_GCS::clsGestorCopiaSeguridad> Gestor()
{
    // A new manager for each pass, so none starts with the state of the one before. Saving and
    // restoring both get theirs here and so share the same key, model, year and folders.
    auto g = std::make_unique<DKLIB_GCS::clsGestorCopiaSeguridad>(DKLIB_GCS::VentanasCopiaSeguridad{
        std::make_shared<Guardar>(), std::make_shared<Restaurar>(), std::make_shared<Informe>(), nullptr});
    g->strClave = QStringLiteral("LMV_702_2013");
    g->strModelo = QStringLiteral("349");
    g->intEjercicio = 2013;
    g->strCarpetaTrabajo = g_trabajo;
    g->strCarpetaSeleccionArchivos = g_copias;
    g->colConsultas->Add(QStringLiteral("RESUMEN_DECLARANTES"));
    g->colConsultas->Add(QStringLiteral("RESUMEN_PRESENTADOR"));
    return g;
}

// The template with one declarant, one declaration and the operations.
bool prepararBase()
{
    // QFile::copy does not overwrite: it fails if the target exists, as it does when the template
    // is missing.
    if (!QFile::copy(kPlantilla, g_baseDatos))
        return false;
    // The copy takes over the template's permissions, which may be read-only, and the inserts need
    // to write.
    QFile::setPermissions(g_baseDatos, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    dao::DBEngine motor;
    dao::DatabasePtr bd = motor.OpenDatabase(g_baseDatos);
    // One transaction for all the rows; a commit for each of 100,000 operations would make the
    // preparation very slow.
    bd->BeginTrans();
    bd->Execute(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('11111111H', 'DECLARANTE SA')"));
    bd->Execute(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('11111111H')"));
    bd->Execute(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) "
                               "VALUES ('11111111H', 2013, '0A', 1)"));
    const QStringList paises = {"DE", "FR", "IT", "PT", "NL", "BE", "AT", "IE"};
    // Row 9, for instance, gets country FR (9 % 8 = 1), number B00000009 and amount 9.25. The
    // number grows with i and tells the rows apart, while countries repeat every 8 rows and
    // amounts every 100,000.
    for (int i = 0; i < g_operaciones; ++i)
        bd->Execute(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                   "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) "
                                   "VALUES ('11111111H', 2013, '0A', 1, ?, ?, 'E', ?, ?)"),
                    {paises[i % paises.size()], QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')),
                     QStringLiteral("OPERADOR INTRACOMUNITARIO %1").arg(i), double(i % 100000) + 0.25});
    bd->CommitTrans();
    // Closed before main reads the file's bytes as the reference for the final comparison.
    bd->Close();
    return true;
}

void VaciarBak()
{
    // Does no harm when the folder does not exist yet, as before the first restore.
    QDir(QDir(g_trabajo).filePath(QStringLiteral("_bak"))).removeRecursively();
}

void BM_Salvar(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Removed outside the measured time, so that each pass writes a new backup; the one from
        // the last pass remains for BM_Restaurar.
        QFile::remove(g_copia);
        auto g = Gestor();
        QString sub;
        QString nombre = QStringLiteral("ZEZUVI12.MDB");
        g->booAgregarFichero(sub, nombre);
        state.ResumeTiming();
        QString fichero;
        bool cancelado = false;
        // A cancelled save counts as a failure even if the call returns true, since its time would
        // not be that of a full backup.
        if (!g->booSalvar(fichero, cancelado) || cancelado)
            ++g_fallos;
    }
}

void BM_CopiaZip(benchmark::State& state)
{
    const QString copia = QDir(g_copias).filePath(QStringLiteral("ZEZUVI12.MDB"));
    for (auto _ : state) {
        // QFile::copy would fail on the file left by the previous pass. Unlike in BM_Salvar, the
        // removal is part of the measured time.
        QFile::remove(copia);
        // A failed copy skips the packing, so a pass adds at most one failure.
        if (!QFile::copy(g_baseDatos, copia) ||
            !zip::Pack(g_zip, {zip::Entry{copia, QStringLiteral("ZEZUVI12.MDB")}}, QString()))
            ++g_fallos;
    }
    // Only the loose copy goes; the archive has to stay for BM_UnzipCopia.
    QFile::remove(copia);
}

void BM_Restaurar(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Done with the clock stopped, so each restore finds the same starting point and the
        // clearing does not weigh on its time.
        VaciarBak();
        auto g = Gestor();
        // The file a restore puts back, registered as the main program registers it.
        QString sub;
        QString nombre = QStringLiteral("ZEZUVI12.MDB");
        g->booAgregarFichero(sub, nombre);
        g->objConversorBD = std::make_shared<DKLIB_GCS::ClsConversionBD>();
        state.ResumeTiming();
        bool cancelado = false;
        // Restores over the working database itself, the file that main later compares with the
        // bytes it read at the start.
        if (!g->booRestaurar(cancelado, true) || cancelado)
            ++g_fallos;
    }
}

void BM_UnzipCopia(benchmark::State& state)
{
    const QString carpeta = QDir(g_copias).filePath(QStringLiteral("unzip"));
    const QString destino = QDir(g_copias).filePath(QStringLiteral("DESTINO.MDB"));
    for (auto _ : state) {
        // Clears what the previous pass extracted and copied, because the copy below does not
        // replace an existing file; this too is measured.
        QDir(carpeta).removeRecursively();
        QFile::remove(destino);
        if (!QDir().mkpath(carpeta) || !zip::Extract(g_zip, carpeta, QString()) ||
            !QFile::copy(QDir(carpeta).filePath(QStringLiteral("ZEZUVI12.MDB")), destino))
            ++g_fallos;
    }
}

// Registration order is running order, so each save stays ahead of the restore that needs its
// file. Real time is used because file work spends part of its time waiting, which processor time
// leaves out.
BENCHMARK(BM_Salvar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopiaZip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restaurar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipCopia)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    g_operaciones = testing_support::TakeBenchmarkOption(argc, argv, "--operaciones=", g_operaciones);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    g_trabajo = QDir(dir.path()).filePath(QStringLiteral("trabajo"));
    g_copias = QDir(dir.path()).filePath(QStringLiteral("copias"));
    QDir().mkpath(g_trabajo);
    QDir().mkpath(g_copias);
    // Must be the name that the benchmarks register with booAgregarFichero, within the folder
    // given to the manager as strCarpetaTrabajo.
    g_baseDatos = QDir(g_trabajo).filePath(QStringLiteral("ZEZUVI12.MDB"));
    g_copia = QDir(g_copias).filePath(QStringLiteral("Copia Seguridad 349 2013.TZK"));
    g_zip = QDir(g_copias).filePath(QStringLiteral("copia.zip"));
    // Zero operations are accepted and leave a database with just the declarant and its
    // declaration; a negative number ends the program.
    if (g_operaciones < 0 || !prepararBase()) {
        std::fprintf(stderr, "falta %s o el número de operaciones no vale\n", qPrintable(kPlantilla));
        return 1;
    }
    QFile original(g_baseDatos);
    original.open(QIODevice::ReadOnly);
    // The whole file is held in memory, since the restores write over the one on disk.
    const QByteArray guardada = original.readAll();
    original.close();
    std::printf("base de datos: %d operaciones, %lld bytes\n", g_operaciones, static_cast<long long>(guardada.size()));
    auto cajas = std::make_unique<CajasContadas>();
    g_cajas = cajas.get();
    // The counting service is in place before the first benchmark, and the former one is kept to
    // be put back at the end.
    auto previo = vb::SetMessageService(std::move(cajas));
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();
    int rc = 0;
    if (g_cajas->cajas > 0) {
        std::fprintf(stderr, "%d cajas, la primera: %s\n", g_cajas->cajas, qPrintable(g_cajas->textos[0]));
        rc = 1;
    }
    if (g_fallos > 0) {
        std::fprintf(stderr, "%d pasos fallaron\n", g_fallos);
        rc = 1;
    }
    // Opened again by its path, so it reads the file the last restore left there. If it cannot be
    // opened, the empty result differs from the saved bytes and the run fails.
    original.open(QIODevice::ReadOnly);
    if (original.readAll() != guardada) {
        std::fprintf(stderr, "la base de datos restaurada no es la guardada\n");
        rc = 1;
    }
    // The counters were read above because this gives up the service that g_cajas points to.
    vb::SetMessageService(std::move(previo));
    const auto s = [&](const char* nombre) { return registro.Seconds(nombre); };
    // A save of 0.9 s against 0.3 s for the tools gives 3.00. Without a time for the tools, as
    // when a filter leaves them out, the ratio is 0; a high ratio does not change the exit code.
    const double r1 = s("BM_CopiaZip") > 0 ? s("BM_Salvar") / s("BM_CopiaZip") : 0;
    const double r2 = s("BM_UnzipCopia") > 0 ? s("BM_Restaurar") / s("BM_UnzipCopia") : 0;
    std::printf("copias: salvar razón %.2f, restaurar razón %.2f\n", r1, r2);
    return rc;
}
