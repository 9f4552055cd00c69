// Reading 100,000 rows (--filas=N) of 10 text columns: through the database layer into the row
// collections the program's procedures build (a collection of texts keyed by the upper-cased field
// name per row, made with room for its fields, the rows in a collection without keys), through the
// layer into plain lists of texts, and a bare sqlite3_step loop that extracts the same texts. In
// --rondas=R rounds (15 unless given), the three one after the other, the bare loop first in every
// other round and last in the others. Each round's times are listed, elapsed and processor; the last
// lines give the medians over the rounds of each reading's ratio to the bare loop of its round, the
// layer with its collections meant to stay within 1.5 times the bare loop. A round's figures come from
// work done one after the other: on a machine shared with other work, single runs measure the other
// work too.
#include "dao/Dao.h"
#include "support/BenchmarkTimes.h"
#include "vb/Collection.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_filas = 100000;
int g_numRondas = 15;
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

// The bare loop: step, and each column's text into a list of texts per row. The rows read.
qsizetype BucleSqlite(sqlite3* db)
{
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
    return filas.size();
}

// The database layer into lists of texts: what the layer itself costs.
qsizetype CapaDao(const dao::DatabasePtr& db)
{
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
    return filas.size();
}

// The database layer into the program's row collections: a text the layer gives goes into its row
// as it came, anything else as its text (a Null as an empty one), and each row into the result.
qsizetype CapaDaoColecciones(const dao::DatabasePtr& db)
{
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
            QVariant v = rs->Value(i);
            if (v.typeId() != QMetaType::QString)
                v = v.isNull() ? QString() : v.toString();
            fila->Add(std::move(v), claves[i]);
        }
        filas->Add(vb::ToVariant(std::move(fila)));
    }
    benchmark::DoNotOptimize(filas);
    return filas->Count();
}

struct Ronda {
    testing_support::BenchmarkTime bucle, capa, colecciones;
};
std::vector<Ronda> g_rondas;

void BM_Ronda(benchmark::State& state)
{
    sqlite3* bare = nullptr;
    sqlite3_open_v2(g_ruta.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(g_ruta, false, true);
    for (auto _ : state) {
        Ronda r;
        const bool bucleUltimo = g_rondas.size() % 2 == 1;
        bool enteras = true;
        const auto bucle = [&] {
            testing_support::BenchmarkClock reloj;
            enteras = BucleSqlite(bare) == g_filas && enteras;
            r.bucle = reloj.Take();
        };
        if (!bucleUltimo)
            bucle();
        testing_support::BenchmarkClock reloj;
        enteras = CapaDao(db) == g_filas && enteras;
        r.capa = reloj.Take();
        reloj.Restart();
        enteras = CapaDaoColecciones(db) == g_filas && enteras;
        r.colecciones = reloj.Take();
        if (bucleUltimo)
            bucle();
        if (!enteras) {
            state.SkipWithError("a reading did not give every row");
            break;
        }
        g_rondas.push_back(r);
    }
    sqlite3_close(bare);
}

} // namespace

int main(int argc, char** argv)
{
    g_filas = testing_support::TakeBenchmarkOption(argc, argv, "--filas=", g_filas);
    g_numRondas = std::max(1, testing_support::TakeBenchmarkOption(argc, argv, "--rondas=", g_numRondas));
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_ruta = QDir(dir.path()).filePath(QStringLiteral("RENDIMIENTO.MDB"));
    crearBase(g_ruta);
    benchmark::RegisterBenchmark("BM_Ronda", BM_Ronda)
        ->Iterations(1)
        ->Repetitions(g_numRondas)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_rondas.empty())
        return 1;
    std::vector<double> capa, colecciones, capaCpu, coleccionesCpu;
    for (const Ronda& r : g_rondas) {
        std::printf("ronda: bucle %.3f s, capa %.3f s, capa con colecciones %.3f s (cpu %.3f, %.3f, %.3f s)\n",
                    r.bucle.real, r.capa.real, r.colecciones.real, r.bucle.cpu, r.capa.cpu, r.colecciones.cpu);
        capa.push_back(r.bucle.real > 0 ? r.capa.real / r.bucle.real : 0.0);
        colecciones.push_back(r.bucle.real > 0 ? r.colecciones.real / r.bucle.real : 0.0);
        capaCpu.push_back(r.bucle.cpu > 0 ? r.capa.cpu / r.bucle.cpu : 0.0);
        coleccionesCpu.push_back(r.bucle.cpu > 0 ? r.colecciones.cpu / r.bucle.cpu : 0.0);
    }
    std::printf("\n%d filas de %d columnas, mediana de %d rondas\n", g_filas, kColumnas, int(g_rondas.size()));
    std::printf("capa / bucle sqlite3_step:                 %.2f (cpu %.2f)\n", testing_support::Median(capa),
                testing_support::Median(capaCpu));
    std::printf("capa con colecciones / bucle sqlite3_step: %.2f (cpu %.2f) (objetivo: 1,5 como mucho)\n",
                testing_support::Median(colecciones), testing_support::Median(coleccionesCpu));
    return 0;
}
