// The engine's LIKE on the patterns that make a backtracking matcher take exponential time: text of
// n letters "a" against "*a" repeated k times and a final "b" (no match). The time grows with n times
// the pattern's length. Run by hand for the measurement: dao_rendimiento_like; CTest runs it small.
#include "dao/Dao.h"
#include "dao/JetFunctions.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString pattern(int runs)
{
    return QStringLiteral("*a").repeated(runs) + QStringLiteral("*b");
}

void BM_LikeDeMuchosAsteriscos(benchmark::State& state)
{
    const QString text(int(state.range(0)), QLatin1Char('a'));
    const QString p = pattern(int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(dao::JetLike(text, p));
    state.SetComplexityN(state.range(0) * state.range(1));
}
BENCHMARK(BM_LikeDeMuchosAsteriscos)->ArgsProduct({{30, 300, 3000}, {8, 32}})->Complexity(benchmark::oN);

// The same through a statement, as a query of the program would run it.
void BM_LikeEnSentencia(benchmark::State& state)
{
    QTemporaryDir dir;
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(QDir(dir.path()).filePath(QStringLiteral("LIKE.MDB")));
    const QString sql = QStringLiteral("SELECT ? LIKE ? AS R");
    const QString text(int(state.range(0)), QLatin1Char('a'));
    for (auto _ : state)
        benchmark::DoNotOptimize(db->OpenRecordset(sql, {text, pattern(8)})->Value(0));
}
BENCHMARK(BM_LikeEnSentencia)->Arg(30)->Arg(3000);

} // namespace

BENCHMARK_MAIN();
