/*
 * Runs the program's start-up as one fixed sequence, then offers the shared helpers that the
 * screens use while it is open. Main fills the globals object step by step: the installation and
 * backup come first, then the network slot and the two databases, then the managers that read from
 * them, and at last the main window. One failure flag carries through the sequence, so a step runs
 * only when those before it succeeded. The helpers reach the same globals and so need a completed
 * start. End undoes it all: window, managers and databases, network manager, temporary folder.
 */
#include "Inicio/DEKOR_MAIN.h"

#include "Comun/B_Utilidades_Comun.h"
#include "Comun/VUV_BAS.h"
#include "Comun/VUV_ConfigRegional.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_GCS/ClsConversionBD.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsRegError.h"
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "DKLIB_VAZO/UpdateSteps.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Inicio/ClsConfInstalacion.h"
#include "Inicio/Mdi.h"
#include "Inicio/StartupServices.h"
#include "Inicio/UserDatabaseTables.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "Inicio/clsProcesadorTareas.h"
#include "dao/DBEngine.h"
#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/QtMessageService.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/Processes.h"
#include "win/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace DEKOR_MAIN {

namespace {

// The main window that Main showed, while it exists.
QPointer<DEKOR_2012_Inicio::Mdi> mdi;

// A global object that must be there: error 91 while start-up has not created it.
bool EsCastellano(const QString& idioma)
{
    // The match is exact and case counts, so callers pass the language as the single capital
    // letter.
    return idioma == QLatin1String("C");
}

bool EsEuskera(const QString& idioma)
{
    return idioma == QLatin1String("E");
}

// The title of the error boxes in the language.
QString TituloError(const QString& idioma)
{
    // Only "C" gets the Spanish title; any other value gets the Basque one.
    return EsCastellano(idioma) ? QStringLiteral("ERROR") : QStringLiteral("AKATSA");
}

// One code list: its name, its table and the columns it is built from.
struct ListaCodigos {
    // The texts are plain character pointers so that the whole table can be constexpr;
    // booCargarListas turns them into QString as it loads each list.
    const char* nombre;
    const char* campoCodigo;
    bool codigoNumerico;
    // These two columns become the two descriptions of an entry. They need not be a Spanish and a
    // Basque text: PERIODOS_MESFIN puts MESINI and MESFIN here, so its entries carry two months
    // where the other lists carry two languages.
    const char* campoDesCas;
    const char* campoDesEus;
    const char* campoOrden;
    const char* tabla;
    // With PERIODOS this is true, so its entries are keyed by ORDEN while the code stays VALOR.
    // MUNICIPIOS likewise is keyed by CONTADOR and not by its municipality code, so a lookup by
    // code does not work on either list.
    bool claveOrden; // entries keyed, and rows sorted, by the order column
};

// In the order they are loaded. The order column is the code column where entries are keyed by code.
constexpr ListaCodigos kListas[] = {
    {"SIGLAS", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_SIGLAS", false},
    {"PROVINCIAS", "CODIGO", true, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_PROVINCIAS", false},
    {"MESES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_MESES", false},
    {"PAISES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_PAISES", false},
    {"ERRORES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_ERRORES", false},
    {"PERIODOS", "VALOR", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS", true},
    {"PERIODOS_ORDEN", "ORDEN", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS", false},
    {"PERIODOS_MESFIN", "VALOR", false, "MESINI", "MESFIN", "VALOR", "LISTA_PERIODOS", false},
    {"PERIODOS_NOMENSUAL", "VALOR", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS_NOMENSUAL", true},
    {"CLAVES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_CLAVES", false},
    {"MUNICIPIOS", "CODIGO_MUNICIPIO", true, "TXT_CAS", "TXT_EUS", "CONTADOR", "LISTA_MUNICIPIOS", true},
    {"TIPO_DEC", "TIPO", false, "DESC_C", "DESC_E", "TIPO", "LISTA_TIPO_DEC", false},
};

} // namespace

// Walks kListas in order and stops at the first list that fails, so a false result can leave the
// earlier lists already in colListas. The reference database must have been created and colListas
// must exist; without either it returns false before loading anything. Main treats false as a
// failed start.
bool booCargarListas()
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    const std::shared_ptr<DKLIB_GBD::clsInterfazAlmacDAO36> objBD = g.objBDLectura;
    if (!objBD || !g.colListas)
        return false;
    for (const ListaCodigos& l : kListas) {
        // Set to false anew for each list, so that an error which leaves the lambda early is seen
        // as a failure and not as the result of the list before.
        bool cargada = false;
        // A run-time error is passed over; the list it stopped counts as not loaded.
        vb::IgnoreErrors([&] {
            cargada = objBD->booAgregarLista(QString::fromUtf8(l.nombre), QString::fromUtf8(l.campoCodigo),
                                             l.codigoNumerico, QString::fromUtf8(l.campoDesCas),
                                             QString::fromUtf8(l.campoDesEus), QString::fromUtf8(l.campoOrden),
                                             QString::fromUtf8(l.tabla), *g.colListas, l.claveOrden);
        });
        if (!cargada)
            return false;
    }
    return true;
}

namespace {

// The file-level names below are the fixed file and section names of this exercise. Main and
// RecuperarDatosEjercicioAnterior both build their paths from them, so a renamed database has to
// change here and nowhere else in the code below.
const QString kTitulo = QStringLiteral("Ostelmark");
const QString kTituloAplicacion = QStringLiteral("Resumen recapitulativo de operaciones intracomunitarias");
const QString kModelo = QStringLiteral("Modelo 349");
constexpr int32_t kEjercicioDesde = 2011;
constexpr int32_t kEjercicio = 2013;
const QString kFicheroINI = QStringLiteral("DEKOR_2012.INI");
const QString kBDLectura = QStringLiteral("REZIRE12.DOZ");
const QString kBDEscritura = QStringLiteral("ZEZUVI12.MDB");
const QString kBDRed = QStringLiteral("ROVUZU12.MDB");
const QString kBDVacia = QStringLiteral("ZEZUVI12VB.MDB");
const QString kKTR = QStringLiteral("KTR");
const QString kFicheroKTR = QStringLiteral("DEKOR_2012.KTR");
const QString kCarpetaUsuarios = QStringLiteral("_Usuarios");

QString Ruta(const QString& carpeta, const QString& fichero)
{
    return VUV_FIC::strComponerRuta(carpeta, fichero);
}

// Starts KTR of the program folder with the INI path as its one argument and waits for it to end.
// A failed start is shown as the process launcher shows it.
bool booLanzarKTR(const QString& carpetaPrograma, const QString& ficheroINI)
{
    QString error;
    // The launcher returns 0 when the process did not start, and then the error text holds the
    // reason.
    const qint64 pid = win::StartProgram(Ruta(carpetaPrograma, kKTR), {ficheroINI}, &error);
    if (pid == 0) {
        vb::MsgBox(error, vb::vbInformation, QStringLiteral("booLanzarProceso"));
        return false;
    }
    // A failed wait alone is not a failure: the process may have ended before it could be waited
    // for. Only a wait that failed while the process still runs gives false, because the backup
    // may then still be at work on the user database that start-up is about to open.
    if (!win::WaitForProcess(pid) && win::IsProcessRunning(pid))
        return false;
    return true;
}

} // namespace

namespace {
// Set by Main when it switched to a staged update.
bool g_booReiniciar = false;
} // namespace

// To be asked after Main has returned. True means that Main stopped right after switching to the
// staged update, with no manager created and no window shown, and that the caller has to run the
// new program.
bool booReiniciar()
{
    return g_booReiniciar;
}

// Returns in one of three states: a staged update was applied (booReiniciar is true), start-up
// failed (its box was shown and the globals were released), or the main window is up. It does not
// run the event loop itself; in the last case the window lives on after the return.
void Main()
{
    using namespace DEKOR_2012_Inicio;
    // Cleared on entry so that booReiniciar answers for this call and not for an earlier one.
    g_booReiniciar = false;
    VarGlobal::Globals& g = VarGlobal::Instance();
    StartupServices& servicios = Servicios();

    // 1. The fixed texts and the program folder.
    const QString strRangoEjercicios =
        QString::number(kEjercicioDesde) + QStringLiteral(" - ") + QString::number(kEjercicio);
    // A service that is set takes the place of the real program folder. Every path built below
    // starts from this value, so it has to be settled first.
    g.strRutaAplicacion = servicios.CarpetaPrograma ? servicios.CarpetaPrograma() : win::ProgramFolder();
    const QString carpeta = g.strRutaAplicacion;
    const QString ficheroINI = Ruta(carpeta, kFicheroINI);

    // 2. The language, as read.
    const QString strIdioma = B_Utilidades_Comun::strLeerINI(carpeta, kFicheroINI, QStringLiteral("Opciones"),
                                                             QStringLiteral("Idioma"), QStringLiteral("C"));
    // 3. Returns only when the decimal separator is accepted.
    VUV_ConfigRegional::booComprobarConfiguracionRegional();

    // 3b. An update that the wizard staged takes the program's place before anything else runs; the
    // caller then runs the new program, which makes its own start. A switch that fails has been
    // undone: the box names the file and this version starts.
    {
        QString strFichero;
        // The running version as three numbers joined by dots, for example 3, 0 and 2 give
        // "3.0.2". It is handed over together with the folder so that the pending update can be
        // judged against it.
        const QString strVersion = QStringLiteral("%1.%2.%3")
                                       .arg(DEKOR_VERSION_MAJOR)
                                       .arg(DEKOR_VERSION_MINOR)
                                       .arg(DEKOR_REVISION);
        switch (DKLIB_VAZO::UpdateSteps::AplicarPendiente(carpeta, strVersion, strFichero)) {
        case DKLIB_VAZO::UpdateSteps::Cambio::Aplicado:
            // Nothing has been opened at this point, so returning here leaves no database or
            // network slot to release.
            g_booReiniciar = true;
            return;
        case DKLIB_VAZO::UpdateSteps::Cambio::Fallido:
            vb::MsgBox(QStringLiteral("No se pudo instalar la actualización: no se pudo sustituir el archivo '") +
                           strFichero + QStringLiteral("'. Se iniciará la versión anterior."),
                       vb::vbExclamation, QStringLiteral("Ostelmark"));
            break;
        case DKLIB_VAZO::UpdateSteps::Cambio::Ninguno:
            break;
        }
    }

    // Once this is true every later step is skipped, which is why a step may use the objects of
    // the earlier ones without testing them. A new step has to keep the pattern: test the flag
    // first and set it on failure. Only the closing of the splash and the final box run
    // regardless.
    bool booFallo = false;
    // These two are copied out of the installation object because step 23 needs them after that
    // object is gone.
    bool booPrimeraVez = false;
    bool booPrimerPuesto = false;
    bool booNuevaActualizacion = false;
    QString strMensajeActualizacion;
    std::unique_ptr<forms::Form> splash;
    // The splash adds " ..." to the step it shows: each step's text goes without it.
    auto Paso = [&](const char* mensaje) {
        // Without a splash this does nothing, so the steps can announce themselves without asking
        // whether one is shown.
        if (splash)
            splash->Set(QStringLiteral("strMensaje"), QString::fromUtf8(mensaje));
    };

    try {
        // 4. The tables of the user database, registered with the converter; the result does not count.
        g.objConversionBD = std::make_shared<DKLIB_GCS::ClsConversionBD>();
        // Has to come before the installation, which receives this same converter and uses its
        // registered tables to carry the data over when the user database is rebuilt.
        RegisterUserDatabaseTables(*g.objConversionBD);

        // 5. The installation.
        {
            ClsConfInstalacion instalacion(carpeta);
            instalacion.strBDVacia = kBDVacia;
            instalacion.clsConverBD = g.objConversionBD;
            // The key marks the user database among the files to share; the other file is
            // registered without one. Both are given with their path in the program folder, which
            // is where the copies are taken from.
            instalacion.AgregarArchivosRed(Ruta(carpeta, kBDEscritura), QStringLiteral("BD_ESCRITURA"));
            instalacion.AgregarArchivosRed(Ruta(carpeta, kBDRed), QString());
            // Needed before the installation is completed, since its first-run answers are written
            // to this file and its properties are read from it.
            instalacion.StrFicheroINI = ficheroINI;
            if (!instalacion.booCompletarInstalacion())
                booFallo = true;
            // Read after the dialogs, so that they give the answers just written, and even after a
            // failure. The work folder must come from here: it differs from the program folder in
            // a network installation, and every path to the user database below is built on it.
            booPrimeraVez = instalacion.booPrimeraVez();
            booPrimerPuesto = instalacion.booPrimerPuesto();
            g.strCarpetaTrabajo = instalacion.strCarpetaTrabajo();
        }

        // 6. The automatic backup, unless switched off with exactly "N".
        if (!booFallo) {
            // Written on every start and before the launch, because the launched program gets
            // nothing but the INI path and the work folder may have changed since the last run.
            // They are written even when the backup is switched off.
            B_Utilidades_Comun::strEscribirINI(ficheroINI, QStringLiteral("KTR"), QStringLiteral("ArchivoKTR"),
                                               Ruta(g.strCarpetaTrabajo, kFicheroKTR));
            B_Utilidades_Comun::strEscribirINI(ficheroINI, QStringLiteral("KTR_AGREGAR"), QStringLiteral("Archivo"),
                                               Ruta(g.strCarpetaTrabajo, kBDEscritura));
            const QString activa = VUV_FINI::strLeerValorINI(ficheroINI, QStringLiteral("KTR"),
                                                             QStringLiteral("Activa"), QStringLiteral("S"));
            // The comparison is exact: "N" skips the launch, while "n", an empty text or any other
            // value still runs it. A launch that fails ends the start-up.
            if (activa != QLatin1String("N") && !booLanzarKTR(carpeta, ficheroINI))
                booFallo = true;
        }

        // 7. The screen manager, and from it the splash screen, reached by name.
        auto gestorPantallas = std::make_shared<DKLIB_GPAN::clsGestorPantallas>();
        // Published now, though its screens are loaded only once the reference database is open.
        // Until then it serves just to obtain the splash; the local pointer is kept for that later
        // load.
        g.objGestorPantallas = gestorPantallas;
        if (!booFallo) {
            if (servicios.ObtenerPantallaInicio)
                servicios.ObtenerPantallaInicio(*gestorPantallas, splash);
            else
                gestorPantallas->ObtenerPantallaInicio(splash);
            // A start without a splash is not a failure; the steps go on unannounced.
            if (splash) {
                splash->Set(QStringLiteral("strAplicacion"),
                            kTituloAplicacion + QStringLiteral("\r\n\r\n") + kModelo + QStringLiteral("\r\n"));
                splash->Set(QStringLiteral("strEjercicio"), strRangoEjercicios);
                splash->Show();
            }
        }

        // 8. The pending tasks.
        if (!booFallo) {
            Paso("Procesando Tareas");
            // A temporary object does this in one statement. It runs before the databases are
            // opened, so the tasks find neither of them in use by this start.
            clsProcesadorTareas(carpeta).QJ_ProcesarTareasPendientes();
        }

        // 9. The update check; its answer goes to the main window.
        if (!booFallo) {
            Paso("Buscando Actualizaciones");
            if (servicios.ComprobarActualizaciones) {
                ComprobacionActualizaciones datos;
                // A revision of 0 is taken as a normal release and 1 or more as a test one: 3.0.0
                // gives false, 3.0.1 gives true.
                datos.booPruebas = DEKOR_REVISION >= 1;
                datos.strIdioma = strIdioma;
                datos.strFicheroINI = ficheroINI;
                datos.lngMajor = DEKOR_VERSION_MAJOR;
                datos.lngMinor = DEKOR_VERSION_MINOR;
                datos.lngRevision = DEKOR_REVISION;
                datos.strCarpetaTrabajo = g.strCarpetaTrabajo;
                // The last two arguments bring back the answer. With no service set they keep
                // their starting values, false and an empty text, and the main window is told that
                // there is no update.
                servicios.ComprobarActualizaciones(datos, booNuevaActualizacion, strMensajeActualizacion);
            }
        }

        // 10. Network mode: a user slot, then the network file shared.
        if (!booFallo) {
            Paso("Abriendo el Interfaz de Red");
            // Created in a local installation too, where the work folder is the program folder. It
            // is held in the globals because the shared connection has to last as long as the
            // program; End releases it.
            g.objGestorRed = std::make_shared<clsGestorRed>(carpeta);
            QString usuarios = Ruta(g.strCarpetaTrabajo, kCarpetaUsuarios);
            if (!g.objGestorRed->booInicializar(usuarios)) {
                booFallo = true;
            } else {
                // The path has to be set before connecting, since the call below takes no argument
                // that names the file.
                g.objGestorRed->strBD_RED = Ruta(g.strCarpetaTrabajo, kBDRed);
                if (!g.objGestorRed->booConectarAccesoCompartido()) {
                    // Unlike the slot above, a refused connection gets its own box here, so the
                    // user sees the reason before the general failure box at the end.
                    vb::MsgBox(QStringLiteral("El programa está bloqueado por otro usuario."), vb::vbInformation,
                               kTitulo);
                    booFallo = true;
                }
            }
        }

        // 11 and 12. The reference database read-only, the user database of the work folder.
        if (!booFallo) {
            Paso("Abriendo base de datos de lectura");
            // The object is put in the globals before it connects. If connecting fails it stays
            // there, unconnected, until the release at the end of Main.
            g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
            // Always opened from the program folder, even in a network installation: only the user
            // database and the network file are taken from the work folder. The exercise passed is
            // 2013, the last of the range shown on the splash.
            booFallo = !g.objBDLectura->booConectar(Ruta(carpeta, kBDLectura), false, true, kEjercicio);
        }
        if (!booFallo) {
            Paso("Abriendo base de datos de escritura");
            g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
            booFallo =
                !g.objBDEscritura->booConectar(Ruta(g.strCarpetaTrabajo, kBDEscritura), false, false, kEjercicio);
        }

        // 13. The import-marks table in the user database; the result does not count.
        if (!booFallo)
            DKLIB_GIMP::clsGestorMarImpQJ().booComprobarBD(g.objBDEscritura->Dtb);

        // 14 to 19. The managers.
        if (!booFallo) {
            Paso("Cargando el gestor de mensajes");
            g.objGestorMensajes = std::make_shared<DKLIB_GMEN::clsGestorMensajes>();
            booFallo = !g.objGestorMensajes->booInicializar(Ruta(carpeta, kBDLectura), QStringLiteral("CON"),
                                                            QStringLiteral("CON"), kEjercicio);
            // The dialog texts come from the message manager, so they can only be set once it has
            // been initialised. Boxes shown before this point use the texts that the dialogs start
            // with.
            if (!booFallo)
                PonerIdiomaDialogos(strIdioma);
        }
        if (!booFallo) {
            Paso("Cargando el gestor de pantallas");
            // This is the load put off since step 7; it reads the screens from the reference
            // database, which has been open only since step 11.
            booFallo = !gestorPantallas->booCargarGestorPantallas(*g.objBDLectura, kEjercicio);
        }
        if (!booFallo) {
            Paso("Cargando el gestor de objetos");
            g.objGestorObjetos =
                std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
            booFallo = !g.objGestorObjetos->booCargarGestorObjetos(g.objBDLectura->Dtb, QStringLiteral("OBJETOS"));
        }
        if (!booFallo) {
            Paso("Cargando el gestor de errores");
            g.objGestorErrores = std::make_shared<DKLIB_GERR::clsGestorErrores>();
            // The three table names and the database path are read by the initialisation, so they
            // have to be set before it.
            g.objGestorErrores->strTablaErrores = QStringLiteral("LISTA_ERRORES");
            g.objGestorErrores->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
            g.objGestorErrores->strTablaObjetos = QStringLiteral("OBJETOS");
            g.objGestorErrores->strBDL = Ruta(carpeta, kBDLectura);
            booFallo = !g.objGestorErrores->booInicializar(kEjercicio);
        }
        if (!booFallo) {
            Paso("Cargando el gestor de validaciones");
            // With no service to create it the validation manager stays empty and start-up still
            // goes on, so code that uses it has to allow for that.
            if (servicios.CrearGestorValidar)
                g.objGestorValidar = servicios.CrearGestorValidar();
        }
        if (!booFallo) {
            Paso("Cargando el gestor de conexiones SQL");
            g.objGestorConexSQL = std::make_shared<DKLIB_GSQL::clsGestorConexSQL>();
            // The design check of step 21 is drawn from these connections, so they have to be
            // loaded before it.
            booFallo = !g.objGestorConexSQL->booCargarConexiones(*g.objBDLectura);
        }

        // 20. The code lists.
        if (!booFallo) {
            // A new collection, so the lists start empty; booCargarListas refuses to work without
            // one.
            g.colListas = vb::Collection::New();
            booFallo = !booCargarListas();
        }

        // 21. Every mapped table and column must exist in the user database.
        if (!booFallo) {
            // The connections fill the collection with the design they expect, and the user
            // database is then compared with it. A user database that lacks a mapped table stops
            // the start here and not later, in the middle of a screen's query.
            vb::Collection diseno;
            g.objGestorConexSQL->DiseñoBaseDatos(diseno);
            booFallo = !g.objBDEscritura->booValidarDiseñoBaseDatos(diseno);
        }

        // 22. The record formats.
        if (!booFallo) {
            Paso("Cargando el gestor de ficheros");
            if (servicios.CargarFormatos) {
                // When the service loads the formats the globals' own file processor is left
                // unset; only the branch below creates it.
                booFallo = !servicios.CargarFormatos(g.objBDLectura->Dtb, QStringLiteral("MI_FORMATO_ENTRADA"));
            } else {
                g.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
                booFallo = !g.objProcesadorFicheros->booFormatos_Cargar(g.objBDLectura->Dtb,
                                                                        QStringLiteral("MI_FORMATO_ENTRADA"));
            }
        }

        // 23. The previous exercise's data, on the first run of the first workstation.
        if (!booFallo && booPrimeraVez && booPrimerPuesto)
            RecuperarDatosEjercicioAnterior(strIdioma);
    } catch (const std::exception& e) {
        // An exception from any step above lands here and counts as a failure. The splash and the
        // final box are handled after this block, so they run on this path as well.
        vb::MsgBox(vb::ErrDescription(e), vb::vbInformation, QStringLiteral("Main"));
        booFallo = true;
    }

    // 24. The splash goes.
    if (splash) {
        // An error while unloading is passed over, since the splash is destroyed in the next line
        // whatever happens. It has to go before the failure box or the main window appears.
        vb::IgnoreErrors([&] { splash->Call(QStringLiteral("Descargar")); });
        splash.reset();
    }

    // 25. The end.
    if (booFallo) {
        vb::MsgBox(QStringLiteral("No se pudo iniciar correctamente la carga de la aplicación '") + kTituloAplicacion +
                       QStringLiteral("-") + strRangoEjercicios + QStringLiteral("'."),
                   vb::vbCritical, kTitulo);
        // The network manager is not part of this release; End lets go of it.
        LiberarObjetosGlobales();
        return;
    }
    // Written only after a complete start. When a first run fails, or is cut short during the
    // take-over of the old data, the key keeps its value and the next start is a first run again.
    B_Utilidades_Comun::EscribirINI(carpeta, kFicheroINI, QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"),
                                    QStringLiteral("N"));
    // From here on the program's work files (a print job's among them) go in a temporary folder of
    // this run, which End removes with what it holds; making it removes those that runs no longer
    // running left, never one of a program still running.
    win::UseProcessTempFolder("DEKOR_2012");
    const DatosVentanaPrincipal datos{booNuevaActualizacion, strMensajeActualizacion, strIdioma};
    // A service set here replaces the window altogether: no Mdi is created, and nothing below ties
    // the end of the program to a window.
    if (servicios.MostrarVentanaPrincipal) {
        servicios.MostrarVentanaPrincipal(datos);
        return;
    }
    // The window deletes itself once unloaded; End closes it when the program ends first.
    auto* ventana = new DEKOR_2012_Inicio::Mdi;
    ventana->SetDeleteOnUnload(true);
    // Once it has unloaded (from its menu, its frame or code) the program ends, after the unload has
    // run to its end.
    QObject::connect(
        ventana, &forms::Form::Unloaded, QCoreApplication::instance(), [] { DEKOR_2012_Inicio::FinPrograma(); },
        Qt::QueuedConnection);
    // Handed over before Show, so that the window already has them when it appears.
    ventana->booNuevaActualizacion(datos.booNuevaActualizacion);
    ventana->strMensajeActualizacion(datos.strMensajeActualizacion);
    ventana->strIdioma(datos.strIdioma);
    ventana->Show();
    // A guarded pointer: it turns null when the window deletes itself, which lets End delete it
    // without asking whether it is still there.
    mdi = ventana;
}

// Looks for the database of the previous exercise, then lets a form take its data over into the
// user database of the work folder. It returns only when the form has finished. Main does not
// learn whether anything was recovered: each part is trapped on its own and the start goes on, so
// a user who has no earlier data loses nothing.
void RecuperarDatosEjercicioAnterior(const QString& p_strIdioma)
{
    using namespace DEKOR_2012_Inicio;
    StartupServices& servicios = Servicios();
    const vb::ErrorHandler manejador(QStringLiteral("Recuperar Datos Ejercicio Anterior"));
    // For the proposed folder below, cleanPath first drops a trailing slash, because dir() would
    // otherwise give the program folder itself and not its parent. With the program in
    // "C:/Datos/2012/", the cleaned path is "C:/Datos/2012", its parent "C:/Datos" and the
    // proposal "C:/Datos/2011".
    BusquedaBdAnterior busqueda;
    busqueda.strBaseDatosEscritura = QStringLiteral("DORURO11.MDB");
    busqueda.StrFicheroINI = QStringLiteral("DEKOR_2011.INI");
    // The chooser proposes the previous exercise's installation beside this one: the folder "2011"
    // next to the program's folder.
    busqueda.strRutaInstalacionDefecto =
        QFileInfo(QDir::cleanPath(VarGlobal::Instance().strRutaAplicacion)).dir().filePath(QStringLiteral("2011"));
    busqueda.strTituloAplicacion = kModelo;
    busqueda.colCodigos << QStringLiteral("DKLIBPREV");

    QString ruta;
    bool encontrada = false;
    vb::Trap(vb::Componente(), manejador,
             [&] { encontrada = servicios.ObtenerBdEjAnterior && servicios.ObtenerBdEjAnterior(busqueda, ruta); });
    // Nothing found, a search that raised an error and a service that is not set all end here
    // without a further message.
    if (!encontrada || !servicios.CrearF_RD349)
        return;
    std::unique_ptr<IRecuperarDatos> formulario;
    vb::Trap(vb::Componente(), manejador, [&] {
        formulario = servicios.CrearF_RD349();
        // All of these have to be in place before Show, as the form starts from them. The target
        // is the user database that this start has already opened.
        formulario->strIdioma = p_strIdioma;
        formulario->strBaseDatosAnterior = ruta;
        formulario->strBaseDestino = Ruta(VarGlobal::Instance().strCarpetaTrabajo, kBDEscritura);
        formulario->Show();
    });
    // The form works while start-up waits for it.
    vb::Trap(vb::Componente(), manejador, [&] {
        // The pointer is tested because creating the form may have failed in the block above, in
        // which case there is nothing to wait for.
        while (formulario && formulario->booActivo()) {
            // The pause keeps the loop from using a whole processor; DoEvents then lets the form
            // paint and react, which it could not do while start-up holds this thread.
            win::Sleep(100);
            forms::DoEvents();
        }
    });
}

// Empties the globals except the network manager, which End releases after them. Resetting an
// empty pointer does nothing, so it may run after a start that failed half-way, and again from
// End.
void LiberarObjetosGlobales()
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    // Each object goes on its own: a destructor never throws, so no release stops the ones after it.
    g.objGestorPantallas.reset();
    g.objGestorObjetos.reset();
    g.objGestorConexSQL.reset();
    g.objBDLectura.reset();
    g.objBDEscritura.reset();
    g.colListas.reset();
    g.objGestorValidar.reset();
    g.objGestorMensajes.reset();
    g.objProcesadorFicheros.reset();
    g.objGestorErrores.reset();
    g.objConversionBD.reset();
}

// The order matters. The window goes first because its code may still use the managers, then the
// managers and databases, and only then the network manager, so that the shared hold on the
// network file outlasts the open databases. The temporary folder is last, when nothing is left
// that could be using its files.
void End()
{
    delete mdi.data();
    // Nothing of the program may outlive main: the database layer's own statics go before
    // function-local statics created earlier, such as the globals object.
    LiberarObjetosGlobales();
    VarGlobal::Instance().objGestorRed.reset();
    win::ReleaseProcessTempFolder();
}

// Looks a text up by group, number and language. An error on the way, such as the message manager
// not being there yet, is trapped and gives an empty text, so callers have to be ready for one.
QString strTextoMensaje(const QString& p_strGrupo, int32_t p_lngNumero, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Obtener Mensaje"), QString(), [&]() -> QString {
        return vb::Establecido(VarGlobal::Instance().objGestorMensajes).strMensaje(p_strGrupo, p_lngNumero, p_strIdioma);
    });
}

// Does nothing while there is no message manager, which leaves the dialogs as they are.
void PonerIdiomaDialogos(const QString& p_strIdioma)
{
    const std::shared_ptr<DKLIB_GMEN::clsGestorMensajes> mensajes = VarGlobal::Instance().objGestorMensajes;
    if (!mensajes)
        return;
    // More lenient than the exact tests above: " e " counts as Basque here. Every other value, an
    // empty one included, means Spanish.
    const bool euskera = vb::UCase(vb::Trim(p_strIdioma)) == QLatin1String("E");
    const QString idioma = euskera ? QStringLiteral("E") : QStringLiteral("C");
    forms::DialogTexts textos;
    // The order is the numbering of the texts in group "DLG": position 0 takes text 1 (ok),
    // position 12 takes text 13 (restore), and the last, position 18, takes text 19. A new entry
    // belongs at the end; one put in the middle would shift all the texts after it.
    QString* const destinos[] = {&textos.ok,       &textos.cancel,   &textos.abort, &textos.retry,
                                 &textos.ignore,   &textos.yes,      &textos.no,    &textos.lookIn,
                                 &textos.fileName, &textos.fileType, &textos.open,  &textos.save,
                                 &textos.restore,  &textos.minimize, &textos.maximize, &textos.close,
                                 &textos.folder,   &textos.file,     &textos.fileOfType};
    for (int i = 0; i < int(std::size(destinos)); ++i) {
        const QString texto = mensajes->strMensaje(QStringLiteral("DLG"), i + 1, idioma);
        // A text the table lacks keeps the one the dialogs have.
        if (!texto.isEmpty())
            *destinos[i] = texto;
    }
    forms::SetDialogLanguage(euskera ? QStringLiteral("eu") : QStringLiteral("es"), textos);
}

// Puts a name in capitals and, when the NIF is correct, tidies its spacing. A name whose NIF is
// not correct comes back only trimmed and in capitals, because without a correct NIF it is not
// known whether the punctuation may go. An empty name gives an empty text, and so does a trapped
// error.
QString strNormalizarNombre(const QString& p_strNombre, QString& p_strNIF)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Formatear Nombre"), QString(), [&]() -> QString {
        const QString nombre = vb::UCase(vb::Trim(p_strNombre));
        if (nombre.isEmpty())
            return QString();
        DKLIB_VAL7::clsValNIF nif;
        nif.strValor(p_strNIF);
        if (!nif.booVal_Correcto())
            return nombre;
        const bool personaFisica = nif.booPF();
        QString resultado;
        QChar anterior;
        for (QChar c : nombre) {
            // Only a natural person's name loses commas and full stops; a company keeps them, so
            // "Norte, S.L." stays "NORTE, S.L.". They become spaces and are not simply dropped, so
            // that "PEREZ,ANA" does not run together.
            if (personaFisica && (c == QLatin1Char(',') || c == QLatin1Char('.')))
                c = QLatin1Char(' ');
            // Keeps only the first of several spaces. As the replaced character is what is
            // compared, "Perez, Ana" first becomes "PEREZ", two spaces and "ANA", and comes out as
            // "PEREZ ANA".
            if (c != QLatin1Char(' ') || anterior != QLatin1Char(' '))
                resultado += c;
            anterior = c;
        }
        return vb::Trim(resultado);
    });
}

// Completes a postal code to five characters. An empty one stays empty, and one longer than five
// raises an error that the trap turns into an empty result. The characters are not checked to be
// digits.
QString strFormatearCodigoPostal(const QString& p_strCodigoPostal)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Formatear código postal"), QString(), [&]() -> QString {
        QString codigo = vb::Trim(p_strCodigoPostal);
        if (codigo.isEmpty())
            return QString();
        if (codigo.size() > 5)
            vb::Raise(vb::errInvalidCall,
                      QStringLiteral("El código postal '") + codigo +
                          QStringLiteral("' tiene más de cinco caracteres."),
                      QString());
        // A single digit is taken as a province without its leading zero: "1" becomes "01", and
        // the padding below makes it "01000".
        if (codigo.size() == 1)
            codigo.prepend(QLatin1Char('0'));
        // Four characters are taken as a code that lost its leading zero, so "8001" gives "08001".
        // Shorter ones are taken as the start of a code and filled at the end: "28" gives "28000"
        // and "280" also gives "28000". Five characters pass unchanged.
        return codigo.size() >= 4 ? codigo.rightJustified(5, QLatin1Char('0'))
                                  : codigo.leftJustified(5, QLatin1Char('0'));
    });
}

// Fills a record from the user database: the SELECT is built from the connection and the values
// already in p_Registro, which therefore must hold the key on entry. Only the first statement is
// run and only its first row is used. False covers a failed query and a row that does not exist
// alike.
bool booBAS_MEM_Objeto(const QString& p_strConexion, vb::Collection& p_Registro,
                       DKLIB_GSQL::clsGestorConexSQL& p_GestorConexSQL, DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Recuperar datos conexion"), false, [&]() -> bool {
        VarGlobal::Globals& g = VarGlobal::Instance();
        vb::Collection sentencias;
        if (!p_GestorConexSQL.booGenerarSELECT(p_strConexion, p_Registro, vb::Establecido(g.objGestorObjetos), sentencias))
            return false;
        vb::Collection filas;
        if (!vb::Establecido(g.objBDEscritura).booRecuperarDatosSQL(sentencias.ItemText(1), filas, false))
            return false;
        if (filas.Count() == 0)
            return false;
        // A copy that fails would hand on a half-filled record as loaded.
        return p_GestorConexSQL.booBAS_MEM(p_strConexion, *filas.ItemCollection(1), p_Registro, p_GestorObjetos);
    });
}

bool booExistePersona(const QString& p_strNIF)
{
    // False means either that no such person exists or that the query failed; the result does not
    // tell them apart.
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Persona"), false, [&]() -> bool {
        vb::Collection filas;
        // The NIF travels as a parameter and is not joined into the SQL text, so quotes in it
        // cannot break the statement.
        const bool correcto = VUV_BAS::booConsultaDAO(vb::Establecido(VarGlobal::Instance().objBDEscritura).Dtb, filas,
                                                      QStringLiteral("SELECT [NIF] FROM [PERSONAS] WHERE [NIF] = ?"), 1,
                                                      QString(), false, false, false, {p_strNIF});
        return correcto && filas.Count() > 0;
    });
}

bool booEsBdAnterior(QString& p_strRutaBD)
{
    // The previous program's user database: it opens read-only and holds the seven tables whose rows
    // the take-over appends. Anything else (another file, a database of another program) is not.
    try {
        dao::DBEngine motor;
        // Opened read-only, so testing a candidate does not change it. The path is trimmed for
        // opening only; the caller's text stays as it was.
        dao::DatabasePtr bd = motor.OpenDatabase(p_strRutaBD.trimmed(), false, true);
        bool completa = true;
        for (const char* tabla : {"PERSONAS", "PRESENTADORES", "DECLARANTES", "OPERADORES", "DECLARACIONES",
                                  "OPERACIONES", "RECTIFICACIONES"})
            completa = completa && bd->FindTableDef(QString::fromLatin1(tabla)).has_value();
        bd->Close();
        return completa;
    } catch (const std::exception&) {
        // A missing file or one that is not a database makes the open throw, and that is an
        // ordinary "no" here, without a box.
        return false;
    }
}

// Counts the type 2 records that the rectifications need: one for each, and a second when the
// operator's identity differs between its "_D" and "_R" fields. Three rectifications of which one
// changes the country give 4. An empty collection gives 0, and so does a trapped error.
int32_t lngNumRegistros2Rectificaciones(vb::Collection& p_colRectificaciones)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Cálculo del número de registros 2 de rectificaciones"),
                    int32_t(0), [&]() -> int32_t {
                        int32_t registros = 0;
                        for (const QVariant& v : p_colRectificaciones) {
                            const vb::CollectionPtr r = vb::ToCollection(v);
                            if (!r)
                                vb::Raise(vb::errObjectRequired);
                            ++registros;
                            for (const char* campo : {"NIF_COM", "CLAVE", "COD_PAIS", "NOM"}) {
                                const QString nombre = QString::fromLatin1(campo);
                                if (r->ItemText(nombre + QStringLiteral("_D")) !=
                                    r->ItemText(nombre + QStringLiteral("_R"))) {
                                    ++registros;
                                    // One difference is enough: a rectification that changes both
                                    // the country and the name still adds just one extra record.
                                    break;
                                }
                            }
                        }
                        return registros;
                    });
}

// Shows a code list and writes the choice into a field of the form, found by interface, object and
// property. True means only that no error came up, not that something was chosen. Callers tell a
// choice by p_strDescripcion, which is emptied first and filled only once the control has been
// set.
bool MostrarLista(const QString& p_strLista, forms::Form& p_Form, const QString& p_strInterfaz,
                  const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strTitulo,
                  const QString& p_strIdioma, QString& p_strDescripcion, bool& p_booMostrarCodigo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Mostrar lista"), false, [&]() -> bool {
        p_strDescripcion.clear();
        VarGlobal::Globals& g = VarGlobal::Instance();
        DKLIB_GPAN::IGestorPantallas& pantallas = vb::Establecido(g.objGestorPantallas);
        const vb::CollectionPtr lista = vb::Establecido(g.colListas).ItemCollection(p_strLista);
        if (!lista)
            vb::Raise(vb::errObjectRequired);
        QString codigo, descripcion;
        if (pantallas.booDesplegarListaDescripciones(*lista, p_strIdioma, codigo, descripcion, p_strTitulo, 8000, 0,
                                                     true, QString(), QString(), false)) {
            forms::Control* control = nullptr;
            if (pantallas.booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, control) &&
                control) {
                // The visible text is the code or the description in capitals, as the caller asks,
                // while strCodigo always receives the code, so the field knows its code whichever
                // text it shows.
                control->Set(QStringLiteral("Text"), p_booMostrarCodigo ? codigo : vb::UCase(descripcion));
                control->Set(QStringLiteral("strCodigo"), codigo);
                control->Call(QStringLiteral("SetFocus"));
                p_strDescripcion = vb::UCase(descripcion);
            }
        } else {
            // When the list gives no choice the focus goes back to the field it was opened for,
            // and its content is not touched.
            pantallas.Enfocar(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz);
        }
        return true;
    });
}

// Shows the errors one by one until the user answers No to a warning or a field receives the
// focus. With p_booNoEnfocar true no field is focused, so the rest are shown as well.
// p_booContinuar is only ever set to false here, so the caller has to set it to true beforehand.
void MostrarErrorLista(vb::Collection& p_colErrores, QString& p_strIdioma, forms::Form& p_Form, QString& p_strInterfaz,
                       bool& p_booNoEnfocar, bool& p_booContinuar)
{
    vb::Trap(vb::Componente(), QStringLiteral("Mostrar mensaje de error"), [&] {
        VarGlobal::Globals& g = VarGlobal::Instance();
        for (const QVariant& v : p_colErrores) {
            const vb::CollectionPtr fila = vb::ToCollection(v);
            if (!fila)
                vb::Raise(vb::errObjectRequired);
            // A row that begins with "MSG" carries its finished text as the second item and has
            // none of the named items read below, so it has to be dealt with first.
            if (fila->Count() > 0 && fila->ItemText(1) == QLatin1String("MSG")) {
                vb::MsgBox(fila->ItemText(2), vb::vbInformation, TituloError(p_strIdioma));
                continue;
            }
            const QString objeto = fila->ItemText(QStringLiteral("OBJ"));
            // The list of errors is keyed by "K_" and the code, so error 120 is looked up as
            // "K_120".
            const vb::CollectionPtr error =
                vb::Establecido(g.colListas)
                    .ItemCollection(QStringLiteral("ERRORES"))
                    ->ItemCollection(QStringLiteral("K_") + fila->ItemText(QStringLiteral("COD")));
            QString texto =
                error->ItemText(EsEuskera(p_strIdioma) ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS"));
            // CMP2 names the field to describe in the text, CMP3 is extra text put after it, and
            // CMP1 further down is the field to focus. The text grows as "error: field extra",
            // each part left out when it is blank.
            const QString propiedad = vb::Trim(fila->ItemText(QStringLiteral("CMP2")));
            if (!propiedad.isEmpty())
                texto +=
                    QStringLiteral(": ") + vb::Establecido(g.objGestorObjetos).strDescripcion(objeto, propiedad, p_strIdioma);
            const QString adicional = vb::Trim(fila->ItemText(QStringLiteral("CMP3")));
            if (!adicional.isEmpty())
                texto += QLatin1Char(' ') + adicional;
            // The icon is the kind the list of errors gives the error.
            const QString tipo = fila->ItemText(QStringLiteral("TIP"));
            // A grave error is only announced, with nothing to answer. Any other kind asks whether
            // to go on, and No ends the whole run of errors.
            if (vb::UCase(vb::Trim(tipo)) == QLatin1String("GRAVE")) {
                vb::MsgBox(texto, vb::MsgBoxIconOfKind(tipo), TituloError(p_strIdioma));
            } else if (vb::MsgBox(texto, vb::vbYesNo | vb::MsgBoxIconOfKind(tipo),
                                  EsCastellano(p_strIdioma) ? QStringLiteral("AVISO") : QStringLiteral("OHARRA")) ==
                       vb::vbNo) {
                p_booContinuar = false;
                return;
            }
            const QString foco = vb::Trim(fila->ItemText(QStringLiteral("CMP1")));
            if (!foco.isEmpty() && !p_booNoEnfocar) {
                // Showing stops here, so that the user can correct this field before seeing the
                // errors that follow.
                vb::Establecido(g.objGestorPantallas).Enfocar(objeto, foco, p_Form, p_strInterfaz);
                return;
            }
        }
    });
}

// Shows the first error of the list in one box and reports its object to the caller. When the list
// has none, nothing is shown and p_strCampo and p_strObjeto keep what they held, so the caller
// should empty them first.
void MostrarPrimerError(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strIdioma,
                        const QString& p_strTitulo, QString& p_strCampo, QString& p_strObjeto)
{
    (void)p_strTitulo;
    vb::Trap(vb::Componente(), QStringLiteral("Mostrar Error"), [&] {
        const std::shared_ptr<DKLIB_GERR::clsRegError> error = p_ListaErrores.objPrimerError();
        if (!error)
            return;
        p_strObjeto = vb::Trim(error->strObjeto);
        const QString texto = error->strMsgBox(vb::Establecido(VarGlobal::Instance().objGestorErrores), p_strIdioma, p_strCampo);
        vb::MsgBox(texto, vb::vbExclamation, TituloError(p_strIdioma));
    });
}

// Moves the grave errors out of the list and into p_colFilas, one row of texts each. The list is
// changed: afterwards it holds no more than what was not moved. Rows are added to whatever
// p_colFilas already contains. The result is true even when the loop stops early.
bool booObtenerColeccion(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strIdioma,
                         vb::Collection& p_colFilas)
{
    return vb::Trap(vb::Componente(), QStringLiteral("booObtenerColeccion"), false, [&]() -> bool {
        const DKLIB_GERR::clsGestorErrores& gestor = vb::Establecido(VarGlobal::Instance().objGestorErrores);
        const bool euskera = EsEuskera(p_strIdioma);
        // Taken before the loop because each turn shortens the list. It limits the number of
        // turns, so the loop ends even if the count of grave errors did not go down.
        const int registros = p_ListaErrores.colErrores->Count();
        // Only the grave errors move: the list would answer the search for one more with a box of
        // its own once none is left, and its warnings and messages stay where they are.
        for (int i = 0; i < registros && p_ListaErrores.booHayErroresGraves(); ++i) {
            const std::shared_ptr<DKLIB_GERR::clsRegError> error = p_ListaErrores.objPrimerError();
            if (!error)
                break;
            QString textoError, textoCampo;
            if (const auto def = gestor.objDefError(error->lngCodigo))
                textoError = euskera ? def->strDesEus : def->strDesCas;
            // A generic field ("$GENERAL", "$AVISO") has no definition to describe it.
            const QString campo = error->objCampo->strNombre;
            if (!vb::Trim(campo).isEmpty() && !gestor.booCampoGenerico(campo))
                if (const auto def = gestor.objDefCampo(error->strObjeto, campo))
                    textoCampo = euskera ? def->strDesEus : def->strDesCas;
            const vb::CollectionPtr fila = vb::Collection::New();
            // Empty texts are left out, so the position in a row does not tell which text it is:
            // an error without a field description has its value second and not third.
            for (const QString& texto : {textoError, textoCampo, error->objCampo->strValor})
                if (!texto.isEmpty())
                    fila->Add(texto);
            p_colFilas.Add(vb::ToVariant(fila));
            // objPrimerError gives the error but not its place, and the list removes by position,
            // so the place is looked up again. Without a valid position the loop has to stop, or
            // the next turn would add the same error once more.
            const int16_t posicion = intPosicionError(p_ListaErrores, error->strObjeto, campo, error->lngCodigo);
            // Taken out through the list, so that its counts stay right.
            if (posicion < 1 || !p_ListaErrores.booQuitarError(posicion))
                break;
        }
        return true;
    });
}

// Finds an error by object, field and code, all compared exactly, and returns its position counted
// from 1, or -1 when there is none or an error was trapped. Of several equal ones the first is
// given. The position is good only until the list changes, since a removal moves the later
// entries.
int16_t intPosicionError(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strObjeto,
                         const QString& p_strCampo, int32_t p_lngCodigo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Clave Error"), int16_t(-1), [&]() -> int16_t {
        const vb::Collection& errores = vb::Establecido(p_ListaErrores.colErrores);
        for (int i = 1; i <= errores.Count(); ++i) {
            const auto r = vb::ToObjectAs<DKLIB_GERR::clsRegError>(errores.Item(i));
            if (!r)
                vb::Raise(vb::errObjectRequired);
            if (r->strObjeto == p_strObjeto && r->objCampo->strNombre == p_strCampo && r->lngCodigo == p_lngCodigo)
                return int16_t(i);
        }
        return int16_t(-1);
    });
}

} // namespace DEKOR_MAIN
