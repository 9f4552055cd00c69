// The import wizard over a data file of --registros=N lines (100,000 unless given: one declarant, nine
// tenths operations, the rest one-line rectifications, every record valid and distinct): processed and
// imported through the window offscreen with the program's importer into a database file (p, i); the
// same lines through the importer alone, validated and then imported into another copy (b); and a file
// of a tenth of the lines processed through the window (p10). The last line gives p, i, b, the ratio
// r = (p + i) / b (meant to stay within 3) and the scale e = p / p10 (meant to stay within 12).
#include "Comun/Formularios/clsArbolErrores.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "GlobalesRendimiento.h"
#include "Presentacion/clsImportador.h"
#include "forms/Controls.h"
#include "vb/CodePage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int g_registros = 100000;
QString g_referencia, g_plantilla, g_carpeta;
double g_proceso = 0, g_importacion = 0, g_solo = 0, g_proceso10 = 0;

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

// The lines of a file of n records in the form's design.
QStringList Lineas(int n)
{
    const int operaciones = int((qint64(n - 1) * 90000) / 99999);
    const int rectificaciones = n - 1 - operaciones;
    QStringList lineas;
    lineas << QStringLiteral("1349") + Num(2013, 4) + kNif + Txt(QStringLiteral("PEÑA ONEILL SL"), 40) + "T" +
                  "944000000" + Txt(QStringLiteral("ANE GOMEZ"), 40) + Num(0, 13) + "  " + Num(0, 13) + "0A" +
                  Num(0, 9) + Num(0, 15) + Num(0, 9) + Num(0, 15) + QString(1 + 204 + 9 + 88 + 13, u' ');
    for (int i = 0; i < operaciones; ++i)
        lineas << (Comun(NifDE(10000000 + i), QStringLiteral("OPERADOR %1 GMBH").arg(i), "E") + Num(100 + i, 13))
                      .leftJustified(500, u' ');
    for (int i = 0; i < rectificaciones; ++i)
        lineas << (Comun(NifDE(30000000 + i), QStringLiteral("RECTIFICADO %1 AG").arg(i), "A") + QString(13, u' ') +
                   "20124T" + Num(500 + i, 13) + Num(900 + i, 13))
                      .leftJustified(500, u' ');
    return lineas;
}

QString EscribirFichero(const QString& nombre, const QStringList& lineas)
{
    const QString ruta = QDir(g_carpeta).filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    for (const QString& l : lineas)
        f.write(vb::CodePage::ToWindows1252(l + QStringLiteral("\r\n")));
    return ruta;
}

QString CopiaPlantilla(const QString& nombre)
{
    const QString ruta = QDir(g_carpeta).filePath(nombre);
    QFile::remove(ruta);
    if (!QFile::copy(g_plantilla, ruta))
        return {};
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

bool CrearGlobales(const QString& p_strUsuario)
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    g = VarGlobal::Globals{};
    if (!booCrearGlobalesReferencia(g_referencia))
        return false;
    g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
    return g.objBDEscritura->booConectar(p_strUsuario, false, false, 2013);
}

void LiberarGlobales()
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    if (g.objBDEscritura)
        g.objBDEscritura->CerrarBD();
    if (g.objBDLectura)
        g.objBDLectura->CerrarBD();
    g = VarGlobal::Globals{};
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
bool PorLaVentana(const QString& fichero, bool importar, double& proceso, double& importacion)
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
        QElapsedTimer reloj;
        reloj.start();
        f.CargarDatosImportar();
        f.ProcesarFichero();
        proceso = double(reloj.nsecsElapsed()) / 1e9;
        // Every record is valid: none may end in the log.
        if (f.Proceso().lngRegistrosLog != 0) {
            std::fprintf(stderr, "%lld records with errors\n", static_cast<long long>(f.Proceso().lngRegistrosLog));
            return false;
        }
        if (importar) {
            reloj.restart();
            f.RealizarImportacion();
            importacion = double(reloj.nsecsElapsed()) / 1e9;
            if (f.lstErrores().ListCount() != 0) {
                std::fprintf(stderr, "%d texts of the import\n", f.lstErrores().ListCount());
                return false;
            }
        }
        f.Unload();
    }
    return true;
}

void BM_Asistente(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString fichero = EscribirFichero(QStringLiteral("IMPORTAR.TXT"), Lineas(g_registros));
        const QString base = CopiaPlantilla(QStringLiteral("ASISTENTE.MDB"));
        if (fichero.isEmpty() || base.isEmpty() || !CrearGlobales(base)) {
            state.SkipWithError("the file or the globals could not be made");
            return;
        }
        state.ResumeTiming();
        if (!PorLaVentana(fichero, true, g_proceso, g_importacion))
            state.SkipWithError("the wizard's run failed");
        state.PauseTiming();
        LiberarGlobales();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Asistente)->Iterations(1)->Unit(benchmark::kMillisecond);

class GestorSolo : public DKLIB_GIMP::IGestorImportacion {
public:
    Comun_Formularios::clsArbolErrores arbol{vb::Componente::De(QStringLiteral("DKLIB_GIMP"))};
    Comun_Formularios::clsArbolErrores& objArbolErrores() override { return arbol; }
};

// The same lines decoded beforehand, validated and then imported by the importer alone.
void BM_ImportadorSolo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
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
            const QStringList texto = Lineas(g_registros);
            const int operaciones = int((qint64(g_registros - 1) * 90000) / 99999);
            vb::CollectionPtr declarante;
            for (int i = 0; i < texto.size(); ++i) {
                QString formato = i == 0 ? QStringLiteral("1") : i <= operaciones ? QStringLiteral("2") : QStringLiteral("9");
                Linea l;
                l.entidad = i == 0 ? QStringLiteral("DECLARANTE")
                                   : i <= operaciones ? QStringLiteral("OPERACION") : QStringLiteral("RECTIFICACION");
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
        const QString base = CopiaPlantilla(QStringLiteral("SOLO.MDB"));
        if (base.isEmpty() || !CrearGlobales(base)) {
            state.SkipWithError("the globals could not be created");
            return;
        }
        auto imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
        GestorSolo gestor;
        vb::Collection vacia, errores;
        state.ResumeTiming();

        QElapsedTimer reloj;
        reloj.start();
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
        g_solo = double(reloj.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        LiberarGlobales();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportadorSolo)->Iterations(1)->Unit(benchmark::kMillisecond);

// A tenth of the lines processed through the window: the scale of the processing.
void BM_AsistenteDecimo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString fichero = EscribirFichero(QStringLiteral("IMPORTAR_DECIMO.TXT"), Lineas(std::max(3, g_registros / 10)));
        const QString base = CopiaPlantilla(QStringLiteral("DECIMO.MDB"));
        if (fichero.isEmpty() || base.isEmpty() || !CrearGlobales(base)) {
            state.SkipWithError("the file or the globals could not be made");
            return;
        }
        state.ResumeTiming();
        double nada = 0;
        if (!PorLaVentana(fichero, false, g_proceso10, nada))
            state.SkipWithError("the wizard's run failed");
        state.PauseTiming();
        LiberarGlobales();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AsistenteDecimo)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--registros=", 12) == 0) {
            g_registros = std::max(30, std::atoi(argv[i] + 12));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double b = g_solo;
    std::printf("asistente: proceso %.3f s, importación %.3f s, importador solo %.3f s, razón %.2f, escala %.2f\n",
                g_proceso, g_importacion, b, b > 0 ? (g_proceso + g_importacion) / b : 0.0,
                g_proceso10 > 0 ? g_proceso / g_proceso10 : 0.0);
    return 0;
}
