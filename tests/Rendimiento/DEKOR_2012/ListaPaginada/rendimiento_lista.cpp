// The operations list of one declaration in the paged list control: LST02_ITEM, 18 rows a page, the
// default order (member state, name, key), offscreen. Two user databases: 10,000 operations and
// --filas=N (1,000,000 unless given).
// - carga: CargarDatos(True, True) at N rows against a bare sqlite3_step loop over the same ordered
//   query on the same connection, and the memory the load adds at its peak. Goal: at most 3 times the
//   loop and under 200 MB.
// - paso de página: one page flip (a typed page in the middle, the next page, the last page), at
//   10,000 and at N rows. Goal: under 20 ms at N and at most 1.5 times the flip at 10,000.
#include "ListaPaginada/ctrlLista.h"
#include "dao/Dao.h"
#include "forms/Form.h"
#include "support/BenchmarkTimes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using DEKOR_2012_ListaPaginada::ctrlLista;

int g_filas = 1000000;
constexpr int kPequeña = 10000;
const char* const kPaises[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "ES", "FI", "FR", "HR", "HU",
                               "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
const char* const kClaves[] = {"E", "A", "T", "S", "I", "M", "H"};
const QString kDonde =
    QStringLiteral("NIF_DECL = 'B12345678' AND EJER_DECL = 2013 AND PERIODO_DECL = '0A' AND SECUENCIA = 1");

// A user database from the template with one declaration of `n` operations in no particular order.
QString crearBase(const QTemporaryDir& dir, int n)
{
    const QString ruta = QDir(dir.path()).filePath(QStringLiteral("OPS_%1.MDB").arg(n));
    QFile::copy(QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("ZEZUVI12VB.MDB")), ruta);
    QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(ruta);
    for (const char* s : {"INSERT INTO [PERSONAS] ([NIF]) VALUES ('B12345678')",
                          "INSERT INTO [DECLARANTES] ([NIF]) VALUES ('B12345678')",
                          "INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) "
                          "VALUES ('B12345678', 2013, '0A', 1)"})
        db->Execute(QString::fromLatin1(s));
    sqlite3* h = db->Handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO OPERACIONES (NIF_DECL, EJER_DECL, PERIODO_DECL, SECUENCIA, COD_PAIS, NIF_COM, "
                       "CLAVE, NOMBRE, BASE_IMP, MARCA) VALUES ('B12345678', 2013, '0A', 1, ?1, ?2, ?3, ?4, ?5, NULL)",
                       -1, &st, nullptr);
    for (int i = 0; i < n; ++i) {
        const unsigned mezcla = unsigned(i) * 2654435761u;
        const std::string nif = std::to_string(100000000 + i);
        const std::string nombre = "OPERADOR " + std::to_string(mezcla % 1000003u) + " SOCIEDAD LIMITADA";
        sqlite3_bind_text(st, 1, kPaises[mezcla % 27u], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, nif.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, kClaves[i % 7], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, nombre.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 5, sqlite3_int64(mezcla % 100000000u) * 100);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return ruta;
}

// The host of one list: a form with the control, prepared as the operations list prepares it.
struct Lista {
    dao::DatabasePtr usuario;
    std::unique_ptr<forms::Form> anfitrion;
    ctrlLista* control = nullptr;
    int filas = 0;
};

dao::DBEngine* g_engine = nullptr;
dao::DatabasePtr g_referencia;
Lista g_listas[2];

void preparar(Lista& l, const QString& ruta, int filas, const QString& ini)
{
    l.filas = filas;
    l.usuario = g_engine->OpenDatabase(ruta);
    l.anfitrion = std::make_unique<forms::Form>(QStringLiteral("F_LISTA_%1").arg(filas));
    l.anfitrion->SetClientSize(7800, 5400);
    l.control = l.anfitrion->Add<ctrlLista>(QStringLiteral("grdOperaciones"));
    l.control->Move(120, 120, 7500, 4500);
    l.anfitrion->Show();
    l.control->SetobjFormulario(l.anfitrion.get());
    l.control->SetFicheroINI(ini);
    l.control->SetIdioma(QStringLiteral("CAS"));
    l.control->SetBDRead(g_referencia);
    l.control->SetBDWrite(l.usuario);
    l.control->SetFilasPagina(18);
    l.control->ConfigurarLista(QStringLiteral("LST02_ITEM"));
    l.control->SetstrSQLWhere(kDonde);
    l.control->booEstablecerOrden(QStringLiteral("COD_PAIS"));
    l.control->booEstablecerOrden(QStringLiteral("NOMBRE"), l.control->Orden());
    l.control->booEstablecerOrden(QStringLiteral("CLAVE"), l.control->Orden());
}

// The kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long memoria(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(int(std::strlen(campo)) + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resets the peak of the resident set so that VmHWM measures from here.
void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The query the list runs, stepped by SQLite alone on the same connection, every column read.
void BM_Consulta(benchmark::State& state)
{
    Lista& l = g_listas[1];
    const QByteArray sql = (l.control->strSQLSelect() + QStringLiteral(" where ") + kDonde +
                            QStringLiteral(" order by COD_PAIS ASC,NOMBRE ASC,CLAVE ASC"))
                               .toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(l.usuario->Handle(), sql.constData(), -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        long bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < n; ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                bytes += sqlite3_column_bytes(st, i);
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_Carga(benchmark::State& state)
{
    Lista& l = g_listas[1];
    for (auto _ : state)
        l.control->CargarDatos(true, true);
    state.counters["filas"] = l.control->lngNumRegistros();
}

// A typed page in the middle, the next page, the last page: three flips an iteration.
void BM_PasoPagina(benchmark::State& state)
{
    Lista& l = g_listas[state.range(0)];
    forms::Form& s = l.control->Superficie();
    auto& caja = s.CtlAs<forms::TextBox>(QStringLiteral("txtPag"));
    auto& siguiente = s.CtlAs<forms::CommandButton>(QStringLiteral("cmdSiguiente"));
    auto& ultimo = s.CtlAs<forms::CommandButton>(QStringLiteral("cmdUltimo"));
    const QString medio = QString::number(l.control->lngNumPaginas() / 2);
    for (auto _ : state) {
        caja.SetText(medio);
        int enter = 13;
        emit caja.KeyPress(enter);
        siguiente.PerformClick();
        ultimo.PerformClick();
    }
    state.SetItemsProcessed(state.iterations() * 3);
}

BENCHMARK(BM_Consulta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Carga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasoPagina)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    g_filas = testing_support::TakeBenchmarkOption(argc, argv, "--filas=", g_filas);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    dao::DBEngine engine;
    g_engine = &engine;
    g_referencia = engine.OpenDatabase(QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath("REZIRE12.DOZ"), false, true);
    std::printf("Creando las bases de %d y %d operaciones...\n", kPequeña, g_filas);
    const QString pequeña = crearBase(dir, kPequeña), grande = crearBase(dir, g_filas);
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("DEKOR_2012.INI"));
    preparar(g_listas[0], pequeña, kPequeña, ini);
    preparar(g_listas[1], grande, g_filas, ini);

    // The memory of the first load at N rows, at its peak.
    g_listas[0].control->CargarDatos(true, true);
    const long antes = memoria("VmRSS");
    reiniciarPico();
    g_listas[1].control->CargarDatos(true, true);
    const long pico = std::max(memoria("VmHWM"), memoria("VmRSS"));
    const double megas = double(pico - antes) / 1024.0;

    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const double consulta = registro.Seconds("BM_Consulta"), carga = registro.Seconds("BM_Carga");
    const double paso0 = registro.Seconds("BM_PasoPagina/0") / 3, paso1 = registro.Seconds("BM_PasoPagina/1") / 3;
    if (consulta > 0 && paso0 > 0) {
        std::printf("\n%d operaciones, %d filas por página\n", g_filas, 18);
        std::printf("carga: %.2f s, %.2f veces la consulta, %.0f MB (objetivo: 3 veces como mucho, menos de 200 MB)\n",
                    carga, carga / consulta, megas);
        std::printf("paso de página: %.2f ms (%d), %.2f ms (%d), razón %.2f (objetivo: menos de 20 ms y 1,5 como "
                    "mucho)\n",
                    paso0 * 1000, kPequeña, paso1 * 1000, g_filas, paso1 / paso0);
    }
    for (Lista& l : g_listas) {
        l.control->Terminar();
        l.anfitrion.reset();
        l.usuario.reset();
    }
    g_referencia.reset();
    benchmark::Shutdown();
    return 0;
}
