// The import of a declaration file: --registros=N decoded records (100,000 unless given: one declarant,
// nine tenths operations, the rest one-line rectifications), each validated by the importer into an
// error tree, then stored by it into a copy of the user database template. Against it, a bare loop
// inserts the rows the import left, read back beforehand, into another copy: one prepared statement
// per table, one transaction. The last line gives the import's total time (validation and storing),
// its storing time, the bare loop's time and the ratio of the last two; meant to stay under 2 s and
// within 3 in a release build.
#include "Comun/Formularios/clsArbolErrores.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Datos/clsGestorValidar349.h"
#include "GlobalesRendimiento.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Presentacion/clsImportador.h"
#include "dao/Dao.h"
#include "support/BenchmarkTimes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Decodes the lines once in main, then hands data from one benchmark to the next through globals:
// BM_Importacion validates and stores g_lineas into the copy named by g_importada, and
// BM_InsercionDirecta reads its rows back from that same copy. The benchmarks therefore have to
// run in the order they are registered. The three times are left in globals too, and main prints
// them once both are done.
int g_registros = 100000;
QString g_referencia, g_plantilla, g_carpeta, g_importada;
// Seconds. Each stays 0 if its benchmark does not reach the end of its iteration, and main then
// prints 0.
double g_total = 0, g_almacenado = 0, g_directa = 0;

// Nine characters, the width of its field: the declarant's line appends it without padding, so a
// shorter value would shift the columns after it.
const QString kNif = QStringLiteral("B12345674");

class Gestor : public DKLIB_GIMP::IGestorImportacion {
public:
    // One tree serves every line of a run, so what the validation of one line leaves in it is
    // still there for the next.
    Comun_Formularios::clsArbolErrores arbol{vb::Componente::De(QStringLiteral("DKLIB_GIMP"))};
    Comun_Formularios::clsArbolErrores& objArbolErrores() override { return arbol; }
};

// A decoded line as the importer takes it: datos holds the line's values under the name in
// entidad, and clavePadre stays empty for the declarant.
struct Linea {
    QString entidad;
    vb::CollectionPtr datos;
    QString clave;
    QString clavePadre;
};
QList<Linea> g_lineas;

// A German VAT number: eight digits and their ISO 7064 MOD 11,10 check digit.
QString NifDE(int n)
{
    // For n = 10000000 p goes 2, 4, 8, 5, 10, 9, 7, 3, and (11 - 3) % 10 gives "100000008". n must
    // not exceed eight digits, since padding does not cut a longer number.
    const QString d = QString::number(n).rightJustified(8, u'0');
    int p = 10;
    for (QChar c : d) {
        int s = (c.digitValue() + p) % 10;
        // Without this p would become 0; with it s stays within 1 to 10 and p, twice that modulo
        // 11, does as well.
        if (s == 0)
            s = 10;
        p = (s * 2) % 11;
    }
    // p = 1 gives 10, which the modulo turns into the single digit 0.
    return d + QString::number((11 - p) % 10);
}

QString Txt(const QString& v, int n)
{
    // Cut first, then padded, so the result has exactly n characters and the fields after it keep
    // their columns.
    return v.left(n).leftJustified(n, u' ');
}
QString Num(qint64 v, int n)
{
    // Num(100, 5) gives "00100"; a number too long for the field loses its leading digits.
    return QString::number(v).rightJustified(n, u'0').right(n);
}
QString Comun(const QString& nif, const QString& nombre, const char* clave)
{
    // 133 characters in total (8 + 9 + 58 + 2 + 15 + 40 + 1), so whatever the caller appends
    // starts at column 134.
    return QStringLiteral("23492013") + Txt(kNif, 9) + QString(58, u' ') + QStringLiteral("DE") + Txt(nif, 15) +
           Txt(nombre, 40) + QString::fromLatin1(clave);
}

// The records of the file in the form's design, decoded as the wizard decodes them: each line's values
// and its declarant's.
bool PrepararLineas()
{
    DKLIB_VURU::clsProcesadorFicheros formatos;
    dao::DBEngine engine;
    if (!formatos.booFormatos_Cargar(engine.OpenDatabase(g_referencia, false, true),
                                     QStringLiteral("MI_FORMATO_ENTRADA")))
        return false;
    // For 100,000 records this gives 90,000 operations and leaves 9,999 rectifications. The
    // product, 8,999,910,000, does not fit in an int, hence qint64.
    const int operaciones = int((qint64(g_registros - 1) * 90000) / 99999);
    const int rectificaciones = g_registros - 1 - operaciones;
    QStringList lineas;
    // The fields take 185 characters and the blanks at the end 315, which makes the 500 that the
    // other lines reach by padding.
    lineas << QStringLiteral("1349") + Num(2013, 4) + kNif + Txt(QStringLiteral("PEÑA O'NEILL SL"), 40) + "T" +
                  "944000000" + Txt(QStringLiteral("ANE GOMEZ"), 40) + Num(0, 13) + "  " + Num(0, 13) + "0A" +
                  Num(0, 9) + Num(0, 15) + Num(0, 9) + Num(0, 15) + QString(1 + 204 + 9 + 88 + 13, u' ');
    for (int i = 0; i < operaciones; ++i)
        lineas << (Comun(NifDE(10000000 + i), QStringLiteral("OPERADOR %1 GMBH").arg(i), "E") + Num(100 + i, 13))
                      .leftJustified(500, u' ');
    // Thirteen blanks fill the place of an operation's amount. Numbering from 30000000 keeps these
    // VAT numbers apart from those of the operations, which start at 10000000.
    for (int i = 0; i < rectificaciones; ++i)
        lineas << (Comun(NifDE(30000000 + i), QStringLiteral("RECTIFICADO %1 AG").arg(i), "A") + QString(13, u' ') +
                   "20124T" + Num(500 + i, 13) + Num(900 + i, 13))
                      .leftJustified(500, u' ');
    vb::CollectionPtr declarante;
    for (int i = 0; i < lineas.size(); ++i) {
        // The position decides the format, so it must match the order in which the lines were
        // built: by default 0 is the declarant, 1 to 90000 are operations and the rest
        // rectifications.
        QString formato = i == 0 ? QStringLiteral("1") : i <= operaciones ? QStringLiteral("2") : QStringLiteral("9");
        Linea l;
        l.entidad = i == 0 ? QStringLiteral("DECLARANTE")
                           : i <= operaciones ? QStringLiteral("OPERACION") : QStringLiteral("RECTIFICACION");
        // Keys count from 1, so the declarant at index 0 gets K_1, the parent key that the later
        // lines name below.
        l.clave = QStringLiteral("K_%1").arg(i + 1);
        auto valores = vb::Collection::New();
        if (!formatos.booFTO_MAC(lineas[i], *valores, formato))
            return false;
        l.datos = vb::Collection::New();
        l.datos->Add(vb::ToVariant(valores), l.entidad);
        if (i == 0) {
            // Kept for the lines that follow, which carry the declarant's values beside their own;
            // the declarant must therefore come first.
            declarante = valores;
        } else {
            l.datos->Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
            l.clavePadre = QStringLiteral("K_1");
        }
        g_lineas << l;
    }
    return true;
}

// Validation of every line, then the import of every line, into a fresh copy of the template.
void BM_Importacion(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_importada = CopiaPlantilla(g_plantilla, g_carpeta, QStringLiteral("IMPORTADA.MDB"));
        // The importer is created after the globals and destroyed before they are released. A
        // failure here leaves the times at 0.
        if (g_importada.isEmpty() || !booCrearGlobalesUsuario(g_referencia, g_importada)) {
            state.SkipWithError("the globals could not be created");
            return;
        }
        auto imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
        Gestor gestor;
        vb::Collection vacia, errores;
        int rechazadas = 0, erroneas = 0;
        state.ResumeTiming();

        QElapsedTimer total;
        total.start();
        imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
        for (const Linea& l : g_lineas) {
            bool rechazar = false, existe = false;
            if (!imp->booVALIDAR(*l.datos, l.entidad, gestor, l.clave, l.clavePadre, rechazar, existe, vacia))
                ++erroneas;
            rechazadas += rechazar;
        }
        // Started while total is still running: the storing time is part of the total, and the
        // difference between them is the loading of the format and the validation.
        QElapsedTimer almacenado;
        almacenado.start();
        imp->AntesDeImportar(nullptr);
        // Goes by index because each call also takes the following line; the last one gets an
        // empty collection and an empty entity instead.
        for (int i = 0; i < g_lineas.size(); ++i) {
            const bool ultima = i + 1 == g_lineas.size();
            bool siguiente = false;
            imp->booIMPORTAR(*g_lineas[i].datos, g_lineas[i].entidad, ultima ? vacia : *g_lineas[i + 1].datos,
                             ultima ? QString() : g_lineas[i + 1].entidad, siguiente, false, true, errores);
        }
        // Destroyed before the clocks are read, so that the work of its destructor counts in both
        // times.
        imp.reset();
        g_almacenado = double(almacenado.nsecsElapsed()) / 1e9;
        g_total = double(total.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        // Failed lines are reported on stderr alone: the times are kept and the exit code does not
        // change.
        if (rechazadas || erroneas || errores.Count())
            std::fprintf(stderr, "%d lines rejected, %d erroneous, %d not stored\n", rechazadas, erroneas,
                         errores.Count());
        LiberarGlobales();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Importacion)->Iterations(1)->Unit(benchmark::kMillisecond);

// A table that the import fills but is missing here would leave the bare loop with less work and
// raise the ratio.
const char* const kTablas[] = {"PERSONAS",   "DECLARANTES", "DECLARACIONES",  "MARCAS_IMPORTACION",
                               "OPERADORES", "OPERACIONES", "RECTIFICACIONES"};

// The same rows inserted by a bare loop: one prepared statement per table, one transaction.
void BM_InsercionDirecta(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        dao::DBEngine engine;
        struct Tabla {
            QByteArray insercion;
            // Each value is a duplicate owned by this benchmark; the vectors do not free them, the
            // loop after the timing does.
            std::vector<std::vector<sqlite3_value*>> filas;
        };
        std::vector<Tabla> tablas;
        {
            auto origen = engine.OpenDatabase(g_importada, false, true);
            for (const char* t : kTablas) {
                Tabla tabla;
                sqlite3_stmt* s = nullptr;
                sqlite3_prepare_v2(origen->Handle(), (QByteArray("SELECT * FROM ") + t).constData(), -1, &s, nullptr);
                const int n = sqlite3_column_count(s);
                QByteArray marcas;
                for (int i = 0; i < n; ++i)
                    marcas += i ? ",?" : "?";
                // Without column names the values go in by position, which works because both
                // databases are copies of the same template.
                tabla.insercion = QByteArray("INSERT INTO ") + t + " VALUES (" + marcas + ")";
                while (sqlite3_step(s) == SQLITE_ROW) {
                    std::vector<sqlite3_value*> fila;
                    // A column's value is valid only until the next step, so it is duplicated; the
                    // copy keeps its type and outlives the source database.
                    for (int i = 0; i < n; ++i)
                        fila.push_back(sqlite3_value_dup(sqlite3_column_value(s, i)));
                    tabla.filas.push_back(std::move(fila));
                }
                sqlite3_finalize(s);
                tablas.push_back(std::move(tabla));
            }
        }
        const QString destino = CopiaPlantilla(g_plantilla, g_carpeta, QStringLiteral("DIRECTA.MDB"));
        auto db = engine.OpenDatabase(destino, false, false);
        sqlite3* h = db->Handle();
        state.ResumeTiming();

        QElapsedTimer reloj;
        reloj.start();
        // Without an explicit transaction SQLite would commit each row on its own, and the loop
        // would measure commits instead of inserts.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (const Tabla& t : tablas) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(h, t.insercion.constData(), -1, &s, nullptr);
            for (const auto& fila : t.filas) {
                // Parameters count from 1, columns from 0.
                for (int i = 0; i < int(fila.size()); ++i)
                    sqlite3_bind_value(s, i + 1, fila[i]);
                if (sqlite3_step(s) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(h));
                // The statement has to be reset before new values can be bound; each row then
                // overwrites every parameter.
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        }
        // Inside the measured time, since the commit is part of the cost of storing.
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        g_directa = double(reloj.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        for (Tabla& t : tablas)
            for (auto& fila : t.filas)
                for (sqlite3_value* v : fila)
                    sqlite3_value_free(v);
        db->Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsercionDirecta)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Read before ReportUnrecognizedArguments, which ends the program on an option it does not
    // know. Three records are the least that give one of each kind: 2 * 90000 / 99999 is 1
    // operation, which leaves 1 rectification.
    g_registros = std::max(3, testing_support::TakeBenchmarkOption(argc, argv, "--registros=", g_registros));
    // Has to be set before QApplication is constructed, which is when Qt picks its platform; a
    // value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    g_carpeta = dir.path();
    const QDir programa(QStringLiteral(DEKOR_PROGDIR_BUILD));
    g_referencia = programa.filePath(QStringLiteral("REZIRE12.DOZ"));
    g_plantilla = programa.filePath(QStringLiteral("ZEZUVI12VB.MDB"));
    if (!PrepararLineas()) {
        std::fprintf(stderr, "the records could not be decoded\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio is printed as 0.00 when the bare loop gave no time, which avoids a division by
    // zero.
    std::printf("importación: total %.3f s, almacenado %.3f s, inserción directa %.3f s, razón %.2f\n", g_total,
                g_almacenado, g_directa, g_directa > 0 ? g_almacenado / g_directa : 0.0);
    return 0;
}
