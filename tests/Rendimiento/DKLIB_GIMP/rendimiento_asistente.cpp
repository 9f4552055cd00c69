// The import wizard over a data file of --registros=N lines (100,000 unless given: one declarant, nine
// tenths operations, the rest one-line rectifications, every record valid and distinct), in
// --rondas=R rounds (5 unless given). A round measures the file processed and imported through the
// window offscreen with the program's importer into a database file (p, i); the same lines through
// the importer alone, validated and then imported into another copy (b); and a file of a tenth of the
// lines processed through the window, three times (p10, their median). The parts of a round run one
// after the other, the order of the first two turning from round to round, so that a round's ratio
// compares work done under the same load of the machine. Each round's times are listed; the last line
// gives the medians over the rounds of the ratio r = (p + i) / b (meant to stay within 2) and of the
// scale e = p / p10 (meant to stay within 12), in elapsed time and in processor time.
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "GlobalesRendimiento.h"
#include "Presentacion/clsImportador.h"
#include "forms/Controls.h"
#include "support/BenchmarkTimes.h"
#include "vb/CodePage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int g_registros = 100000;
int g_numRondas = 5;
QString g_referencia, g_plantilla, g_carpeta, g_fichero, g_ficheroDecimo;

using Tiempo = testing_support::BenchmarkTime;
using Reloj = testing_support::BenchmarkClock;

const QString kNif = QStringLiteral("B12345674");

// A German VAT number: eight digits and their ISO 7064 MOD 11,10 check digit.
QString NifDE(int n)
{
    const QString d = QString::number(n).rightJustified(8, u'0');
    int p = 10;
    for (QChar c : d) {
        int s = (c.digitValue() + p) % 10;
        if (s == 0)
            s = 10;
        p = (s * 2) % 11;
    }
    return d + QString::number((11 - p) % 10);
}

QString Txt(const QString& v, int n)
{
    return v.left(n).leftJustified(n, u' ');
}
QString Num(qint64 v, int n)
{
    return QString::number(v).rightJustified(n, u'0').right(n);
}
QString Comun(const QString& nif, const QString& nombre, const char* clave)
{
    return QStringLiteral("23492013") + Txt(kNif, 9) + QString(58, u' ') + QStringLiteral("DE") + Txt(nif, 15) +
           Txt(nombre, 40) + QString::fromLatin1(clave);
}

// The operations of a file of n records; the rest after the declarant are rectifications.
int Operaciones(int n)
{
    return int((qint64(n - 1) * 90000) / 99999);
}

// The i-th line (from 0) of a file of n records in the form's design.
QString Linea(int n, int i)
{
    const int operaciones = Operaciones(n);
    if (i == 0)
        return QStringLiteral("1349") + Num(2013, 4) + kNif + Txt(QStringLiteral("PEÑA ONEILL SL"), 40) + "T" +
               "944000000" + Txt(QStringLiteral("ANE GOMEZ"), 40) + Num(0, 13) + "  " + Num(0, 13) + "0A" + Num(0, 9) +
               Num(0, 15) + Num(0, 9) + Num(0, 15) + QString(1 + 204 + 9 + 88 + 13, u' ');
    if (i <= operaciones) {
        const int k = i - 1;
        return (Comun(NifDE(10000000 + k), QStringLiteral("OPERADOR %1 GMBH").arg(k), "E") + Num(100 + k, 13))
            .leftJustified(500, u' ');
    }
    const int k = i - 1 - operaciones;
    return (Comun(NifDE(30000000 + k), QStringLiteral("RECTIFICADO %1 AG").arg(k), "A") + QString(13, u' ') + "20124T" +
            Num(500 + k, 13) + Num(900 + k, 13))
        .leftJustified(500, u' ');
}

// Writes a file of n records line by line (none of them kept, so that the runs start from a heap of
// the program's own); its path, or empty when it cannot be written.
QString EscribirFichero(const QString& nombre, int n)
{
    const QString ruta = QDir(g_carpeta).filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    for (int i = 0; i < n; ++i)
        if (f.write(vb::CodePage::ToWindows1252(Linea(n, i) + QStringLiteral("\r\n"))) < 0)
            return {};
    return f.flush() ? ruta : QString();
}

// The wizard with its steps' work reachable.
class Asistente : public DKLIB_GIMP_Formularios::F_IMPORTAR {
public:
    using F_IMPORTAR::CargarDatosImportar;
    using F_IMPORTAR::mstrFicheroLog;
    using F_IMPORTAR::ProcesarFichero;
    using F_IMPORTAR::RealizarImportacion;
};

// Processes the file through the window and, when asked, imports it: the two times.
bool PorLaVentana(const QString& fichero, bool importar, Tiempo& proceso, Tiempo& importacion)
{
    DKLIB_GIMP_Formularios::clsGesImportacion gestor;
    gestor.StrFicheroINI = QDir(g_carpeta).filePath(QStringLiteral("Gestor Importaciones.INI"));
    gestor.strModelo = QStringLiteral("349");
    QString aviso;
    if (!gestor.booInicializar(g_referencia) ||
        !gestor.booAgregarFormato(QStringLiteral("QUILLEN"), g_referencia, QStringLiteral("MI_FORMATO_ENTRADA"),
                                  QStringLiteral("349"), false, aviso))
        return false;
    gestor.objAppImportacion = std::make_shared<DEKOR_2012_Presentacion::clsImportador>();
    {
        Asistente f;
        f.objGesImportacion = &gestor;
        f.mstrFicheroLog = QDir(g_carpeta).filePath(QStringLiteral("Importacion.Log"));
        f.Show();
        QApplication::processEvents();
        f.txt(0).SetText(fichero);
        f.lblFichero().SetCaption(fichero);
        Reloj reloj;
        f.CargarDatosImportar();
        f.ProcesarFichero();
        proceso = reloj.Take();
        // Every record is valid: none may end in the log.
        if (f.Proceso().lngRegistrosLog != 0) {
            std::fprintf(stderr, "%lld records with errors\n", static_cast<long long>(f.Proceso().lngRegistrosLog));
            return false;
        }
        if (importar) {
            reloj.Restart();
            f.RealizarImportacion();
            importacion = reloj.Take();
            // Every record is stored: the list holds the import's result alone, which ends saying so.
            const int lineas = f.lstErrores().ListCount();
            if (lineas == 0 || f.lstErrores().List(lineas - 1) !=
                                   gestor.objGestorMensajes->strMensaje(QStringLiteral("M_RESULTADO_SIN_AVISOS"))) {
                std::fprintf(stderr, "%d lines in the import's list\n", lineas);
                return false;
            }
        }
        f.Unload();
    }
    return true;
}

class GestorSolo : public DKLIB_GIMP::IGestorImportacion {
public:
    Comun_Formularios::clsArbolErrores arbol{vb::Componente::De(QStringLiteral("DKLIB_GIMP"))};
    Comun_Formularios::clsArbolErrores& objArbolErrores() override { return arbol; }
};

// The file processed and imported through the window into a fresh copy of the user database.
bool RondaAsistente(Tiempo& proceso, Tiempo& importacion)
{
    const QString base = CopiaPlantilla(g_plantilla, g_carpeta, QStringLiteral("ASISTENTE.MDB"));
    if (base.isEmpty() || !booCrearGlobalesUsuario(g_referencia, base))
        return false;
    const bool hecho = PorLaVentana(g_fichero, true, proceso, importacion);
    LiberarGlobales();
    return hecho;
}

// The lines of the same file decoded beforehand (untimed), then validated and imported by the importer
// alone into another fresh copy.
bool RondaSolo(Tiempo& solo)
{
    struct Linea {
        QString entidad;
        vb::CollectionPtr datos;
        QString clave;
        QString clavePadre;
    };
    QList<Linea> lineas;
    {
        DKLIB_VURU::clsProcesadorFicheros formatos;
        dao::DBEngine engine;
        formatos.booFormatos_Cargar(engine.OpenDatabase(g_referencia, false, true),
                                    QStringLiteral("MI_FORMATO_ENTRADA"));
        QFile f(g_fichero);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QStringList texto =
            vb::CodePage::FromWindows1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const int operaciones = Operaciones(int(texto.size()));
        vb::CollectionPtr declarante;
        for (int i = 0; i < texto.size(); ++i) {
            QString formato = i == 0             ? QStringLiteral("1")
                              : i <= operaciones ? QStringLiteral("2")
                                                 : QStringLiteral("9");
            Linea l;
            l.entidad = i == 0             ? QStringLiteral("DECLARANTE")
                        : i <= operaciones ? QStringLiteral("OPERACION")
                                           : QStringLiteral("RECTIFICACION");
            l.clave = QStringLiteral("K_%1").arg(i + 1);
            auto valores = vb::Collection::New();
            formatos.booFTO_MAC(texto[i], *valores, formato);
            l.datos = vb::Collection::New();
            l.datos->Add(vb::ToVariant(valores), l.entidad);
            if (i == 0) {
                declarante = valores;
            } else {
                l.datos->Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
                l.clavePadre = QStringLiteral("K_1");
            }
            lineas << l;
        }
    }
    const QString base = CopiaPlantilla(g_plantilla, g_carpeta, QStringLiteral("SOLO.MDB"));
    if (base.isEmpty() || !booCrearGlobalesUsuario(g_referencia, base))
        return false;
    {
        auto imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
        GestorSolo gestor;
        vb::Collection vacia, errores;
        Reloj reloj;
        imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
        for (const Linea& l : lineas) {
            bool rechazar = false, existe = false;
            imp->booVALIDAR(*l.datos, l.entidad, gestor, l.clave, l.clavePadre, rechazar, existe, vacia);
        }
        imp->AntesDeImportar(nullptr);
        for (int i = 0; i < lineas.size(); ++i) {
            const bool ultima = i + 1 == lineas.size();
            bool siguiente = false;
            imp->booIMPORTAR(*lineas[i].datos, lineas[i].entidad, ultima ? vacia : *lineas[i + 1].datos,
                             ultima ? QString() : lineas[i + 1].entidad, siguiente, false, true, errores);
        }
        imp.reset();
        solo = reloj.Take();
    }
    LiberarGlobales();
    return true;
}

// A tenth of the lines processed through the window: the scale of the processing.
bool RondaDecimo(Tiempo& proceso)
{
    const QString base = CopiaPlantilla(g_plantilla, g_carpeta, QStringLiteral("DECIMO.MDB"));
    if (base.isEmpty() || !booCrearGlobalesUsuario(g_referencia, base))
        return false;
    Tiempo nada;
    const bool hecho = PorLaVentana(g_ficheroDecimo, false, proceso, nada);
    LiberarGlobales();
    return hecho;
}

// One round: the three measures one after the other, in an order that turns from round to round, so
// that the ratio of a round compares work done under the same load of the machine.
struct Ronda {
    Tiempo proceso, importacion, solo, proceso10;
};
std::vector<Ronda> g_rondas;

void BM_Ronda(benchmark::State& state)
{
    for (auto _ : state) {
        Ronda r;
        const bool soloPrimero = g_rondas.size() % 2 == 1;
        bool hecho = !soloPrimero || RondaSolo(r.solo);
        hecho = hecho && RondaAsistente(r.proceso, r.importacion);
        hecho = hecho && (soloPrimero || RondaSolo(r.solo));
        // The tenth takes a tenth of the time, which a moment of other work on the machine moves far
        // more: the median of three.
        std::vector<Tiempo> decimos(3);
        for (Tiempo& t : decimos)
            hecho = hecho && RondaDecimo(t);
        std::sort(decimos.begin(), decimos.end(), [](const Tiempo& x, const Tiempo& y) { return x.real < y.real; });
        r.proceso10.real = decimos[1].real;
        std::sort(decimos.begin(), decimos.end(), [](const Tiempo& x, const Tiempo& y) { return x.cpu < y.cpu; });
        r.proceso10.cpu = decimos[1].cpu;
        if (!hecho) {
            state.SkipWithError("a round failed");
            return;
        }
        g_rondas.push_back(r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_registros = std::max(30, testing_support::TakeBenchmarkOption(argc, argv, "--registros=", g_registros));
    g_numRondas = std::max(1, testing_support::TakeBenchmarkOption(argc, argv, "--rondas=", g_numRondas));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir temporal;
    g_carpeta = qEnvironmentVariable("DEKOR_BENCH_DIR");
    if (g_carpeta.isEmpty())
        g_carpeta = temporal.path();
    QDir().mkpath(g_carpeta);
    const QDir programa(QStringLiteral(DEKOR_PROGDIR_BUILD));
    g_referencia = programa.filePath(QStringLiteral("REZIRE12.DOZ"));
    g_plantilla = programa.filePath(QStringLiteral("ZEZUVI12VB.MDB"));
    g_fichero = EscribirFichero(QStringLiteral("IMPORTAR.TXT"), g_registros);
    g_ficheroDecimo = EscribirFichero(QStringLiteral("IMPORTAR_DECIMO.TXT"), std::max(3, g_registros / 10));
    if (g_fichero.isEmpty() || g_ficheroDecimo.isEmpty()) {
        std::fprintf(stderr, "the data files could not be written\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Ronda", BM_Ronda)
        ->Iterations(1)
        ->Repetitions(g_numRondas)
        ->ReportAggregatesOnly(false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_rondas.empty())
        return 1;
    std::vector<double> razones, escalas, razonesCpu, escalasCpu;
    for (const Ronda& r : g_rondas) {
        std::printf("ronda: proceso %.3f s, importación %.3f s, importador solo %.3f s, décimo %.3f s "
                    "(cpu %.3f, %.3f, %.3f, %.3f s)\n",
                    r.proceso.real, r.importacion.real, r.solo.real, r.proceso10.real, r.proceso.cpu, r.importacion.cpu,
                    r.solo.cpu, r.proceso10.cpu);
        razones.push_back(r.solo.real > 0 ? (r.proceso.real + r.importacion.real) / r.solo.real : 0.0);
        escalas.push_back(r.proceso10.real > 0 ? r.proceso.real / r.proceso10.real : 0.0);
        razonesCpu.push_back(r.solo.cpu > 0 ? (r.proceso.cpu + r.importacion.cpu) / r.solo.cpu : 0.0);
        escalasCpu.push_back(r.proceso10.cpu > 0 ? r.proceso.cpu / r.proceso10.cpu : 0.0);
    }
    std::printf("asistente: mediana de %d rondas: razón %.2f, escala %.2f (tiempo de cpu: razón %.2f, escala %.2f)\n",
                int(g_rondas.size()), testing_support::Median(razones), testing_support::Median(escalas),
                testing_support::Median(razonesCpu), testing_support::Median(escalasCpu));
    return 0;
}
