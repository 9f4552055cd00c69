// Reading 100,000 rows of 10 text columns: through the database layer into the row collections the
// program's procedures build (a collection of texts keyed by the upper-cased field name per row, made
// with room for its fields, the rows in a collection without keys), against a bare sqlite3_step loop
// that extracts the same texts. Prints the ratio of the two times; the layer with its collections is
// meant to stay within 1.5 times the bare loop.
#include "dao/Dao.h"
#include "support/BenchmarkTimes.h"
#include "vb/Collection.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

int g_filas = 100000;
constexpr int kColumnas = 10;
QString g_ruta;

void crearBase(const QString& ruta)
{
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(ruta);
    QStringList cols;
    for (int c = 1; c <= kColumnas; ++c)
        cols << QStringLiteral("[C%1] TEXT(30)").arg(c);
    db->Execute(
        QStringLiteral("CREATE TABLE [FILAS] ([ID] LONG PRIMARY KEY, %1)").arg(cols.join(QStringLiteral(", "))));
    sqlite3* h = db->Handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO FILAS VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)", -1, &s, nullptr);
    for (int r = 0; r < g_filas; ++r) {
        sqlite3_bind_int(s, 1, r);
        for (int c = 1; c <= kColumnas; ++c) {
            const std::string v = "Valor " + std::to_string(r) + "-" + std::to_string(c);
            sqlite3_bind_text(s, c + 1, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

const char* const kConsulta = "SELECT C1, C2, C3, C4, C5, C6, C7, C8, C9, C10 FROM FILAS";

// The bare loop: step, and each column's text into a list of texts per row.
void BM_BucleSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(g_ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        QList<QStringList> filas;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, kConsulta, -1, &s, nullptr);
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList fila;
            fila.reserve(n);
            for (int i = 0; i < n; ++i)
                fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i));
            filas << fila;
        }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(filas);
    }
    sqlite3_close(db);
}

// The database layer into lists of texts: what the layer itself costs.
void BM_CapaDao(benchmark::State& state)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(g_ruta, false, true);
    for (auto _ : state) {
        QList<QStringList> filas;
        auto rs = db->OpenRecordset(QString::fromLatin1(kConsulta), dao::dbOpenSnapshot,
                                    dao::dbReadOnly + dao::dbForwardOnly);
        const int n = rs->FieldCount();
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList fila;
            fila.reserve(n);
            for (int i = 0; i < n; ++i) {
                const QVariant v = rs->Value(i);
                fila << (v.isNull() ? QString() : v.toString());
            }
            filas << fila;
        }
        benchmark::DoNotOptimize(filas);
    }
}

// The database layer into the program's row collections.
void BM_CapaDaoColecciones(benchmark::State& state)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(g_ruta, false, true);
    for (auto _ : state) {
        vb::CollectionPtr filas = vb::Collection::New();
        auto rs = db->OpenRecordset(QString::fromLatin1(kConsulta), dao::dbOpenSnapshot,
                                    dao::dbReadOnly + dao::dbForwardOnly);
        const int n = rs->FieldCount();
        QStringList claves;
        for (const dao::Field& f : rs->Fields())
            claves << f.Name.trimmed().toUpper();
        for (; !rs->Eof(); rs->MoveNext()) {
            vb::CollectionPtr fila = vb::Collection::New();
            fila->Reserve(n);
            for (int i = 0; i < n; ++i) {
                const QVariant v = rs->Value(i);
                fila->Add(v.isNull() ? QString() : v.toString(), claves[i]);
            }
            filas->Add(vb::ToVariant(fila));
        }
        benchmark::DoNotOptimize(filas);
    }
}

BENCHMARK(BM_BucleSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapaDao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapaDaoColecciones)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    g_filas = testing_support::TakeBenchmarkOption(argc, argv, "--filas=", g_filas);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_ruta = QDir(dir.path()).filePath(QStringLiteral("RENDIMIENTO.MDB"));
    crearBase(g_ruta);
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const double bare = registro.Seconds("BM_BucleSqlite");
    if (bare > 0) {
        std::printf("\n%d filas de %d columnas\n", g_filas, kColumnas);
        std::printf("capa / bucle sqlite3_step:               %.2f\n", registro.Seconds("BM_CapaDao") / bare);
        std::printf("capa con colecciones / bucle sqlite3_step: %.2f (objetivo: 1,5 como mucho)\n",
                    registro.Seconds("BM_CapaDaoColecciones") / bare);
    }
    benchmark::Shutdown();
    return 0;
}
