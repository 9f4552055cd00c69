/*
 * Builds the main window from a table of menus, joins the clicks to their handlers and runs the
 * commands through services that other subsystems install. A typical command takes its service,
 * stops if there is none, hands a manager its settings and shows the manager's window. Commands
 * that need the user database to themselves obtain exclusive access first and return to shared
 * access at the end; backup and restore also close the database in between, then tell the open
 * windows about the reopened one. The language in m_strIdioma is handed on to the services, the
 * lists and the help pages.
 */
#include "Inicio/Mdi.h"

#include "Comun/B_Utilidades_Comun.h"
#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/F_ATTCON.h"
#include "Inicio/F_ESCUDO.h"
#include "Inicio/IComandoActualizacion.h"
#include "Inicio/ICopiaSeguridad.h"
#include "Inicio/IDocumentosAdjuntos.h"
#include "Inicio/IEntradaDatos.h"
#include "Inicio/IImportacion.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/IParametrosAplicacion.h"
#include "Inicio/IPresentacion.h"
#include "Inicio/IVisor.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "dao/DatabaseReopenListener.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"
#include "win/Processes.h"
#include "win/System.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

// One row per menu item: name, index, kind, parent, an unused group and the starting properties.
// Parents stand before their children. The four MnuDec rows share a name and differ by index,
// which is what MnuDec_Click receives, so renumbering them changes what the items do. A caption of
// "-" draws a separator.
constexpr forms::ControlDef kControles[] = {
    {"MnuDeclarante", 0, Menu, {}, {}, {{"Caption", "&Declarante"}}},
    {"MnuDec", 0, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "&Nuevo"}}},
    {"MnuDec", 1, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "&Abrir"}}},
    {"MnuDec", 2, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "-"}}},
    {"MnuDec", 3, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "&Salir"}}},
    {"mnuPresentador", 0, Menu, {}, {}, {{"Caption", "&Presentador"}}},
    {"mnuImpresos", 0, Menu, {}, {}, {{"Caption", "Disquetes e &Impresos"}}},
    {"mnuUtil", 0, Menu, {}, {}, {{"Caption", "&Utilidades"}}},
    {"mnuHacerCop", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "&Hacer copia de seguridad"}}},
    {"mnuRecuperarCop", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "&Recuperar copia de seguridad"}}},
    {"mnuVisor",
     0,
     Menu,
     {"mnuUtil", 0},
     {},
     {{"Caption", "&Examinar el contenido del fichero de Internet ó disquete para presentar"}}},
    {"mnuImportar", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "I&mportar datos"}}},
    {"mnuIdioma", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "&Idioma"}}},
    {"mnuIdCas", 0, Menu, {"mnuIdioma", 0}, {}, {{"Caption", "&Castellano"}}},
    {"mnuIdEus", 0, Menu, {"mnuIdioma", 0}, {}, {{"Caption", "&Euskera"}}},
    {"mnuOtrasOpciones", 0, Menu, {}, {}, {{"Caption", "&Otras Opciones"}}},
    {"mnuEscrito", 0, Menu, {"mnuOtrasOpciones", 0}, {}, {{"Caption", "&Escrito de Rectificación"}, {"Visible", false}}},
    {"mnuContestacion", 0, Menu, {"mnuOtrasOpciones", 0}, {}, {{"Caption", "&Contestación a Requerimiento"}}},
    {"mnuRecurso", 0, Menu, {"mnuOtrasOpciones", 0}, {}, {{"Caption", "&Recurso de Reposición"}, {"Visible", false}}},
    {"mnuAyuda", 0, Menu, {}, {}, {{"Caption", "&Ayuda"}}},
    {"mnuNTV", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "&Normativa Tributaria vigente"}}},
    {"mnuNTV_IVA", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Normativa Tributaria vigente &IVA"}}},
    {"mnuNF", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Norma de &Ostelmark"}, {"Visible", false}}},
    {"mnuInstModelo", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Instrucciones del &Modelo"}}},
    {"mnuPregFrec", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "&Preguntas frecuentes"}}},
    {"mnuInstrucciones", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Ins&trucciones"}, {"Visible", false}}},
    {"mnuAyInd", 0, Menu, {"mnuInstrucciones", 0}, {}, {{"Caption", "&Funcionamiento"}}},
    {"mnuPeriodos", 0, Menu, {"mnuInstrucciones", 0}, {}, {{"Caption", "&Modelos Ejercicios"}}},
    {"mnuNormativa", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Normati&va"}, {"Visible", false}}},
    {"mnuNormativaL", 0, Menu, {"mnuNormativa", 0}, {}, {{"Caption", "Normativa &Legal"}}},
    {"mnuOrden", 0, Menu, {"mnuNormativa", 0}, {}, {{"Caption", "&Orden de Ostelmark"}}},
    {"mnuV023", -1, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "-"}}},
    {"mnuAyCons", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "&Atención a consultas"}}},
    {"MnuSeparador", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "-"}}},
    {"MnuAyActu", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "&Buscar actualizaciones"}}},
    {"mnuParams", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "&Configuración"}}},
};

// Section and key of the INI file where the constructor reads the language and CambiarIdioma
// writes it; both must use the same pair.
const QString kSeccionOpciones = QStringLiteral("OPCIONES");
const QString kClaveIdioma = QStringLiteral("Idioma");

// The databases and files the commands hand over.
const QString kBDLectura = QStringLiteral("REZIRE12.DOZ");
// This file is looked for in the work folder (strCarpetaTrabajo), whereas the reference database
// above and the network file below are looked for in the program's folder (strRutaAplicacion).
const QString kBDEscritura = QStringLiteral("ZEZUVI12.MDB");
const QString kBDRed = QStringLiteral("ROVUZU12.MDB");
const QString kPrograma = QStringLiteral("DEKOR_2012");
const QString kModelo = QStringLiteral("349");
// The exercise of the backups, and the tag every backup file of this form and exercise carries.
constexpr int16_t kEjercicio = 2013;
// Gives "LMV_702_2013". Backup and restore hand over the same tag, and a file to restore must
// carry it, so a change here shuts out the copies made before.
const QString kClaveCopia = QStringLiteral("LMV_702_") + QString::number(kEjercicio);

// Selects the NIF as its single column: strNifPresentador reads that column of the first row, and
// booExistePresentador just looks at whether a row came back.
const QString kSqlPresentador = QStringLiteral("SELECT NIF FROM PRESENTADORES WHERE TIPO = 'PRESENTADOR'");

// The help items and the number of the message of group "AYUDA_WEB" holding the address each opens.
constexpr struct {
    const char* menu;
    // Items may share a number: mnuNTV and mnuAyInd both open message 1, mnuNTV_IVA and
    // mnuNormativaL message 2.
    int pagina;
} kPaginasAyuda[] = {{"mnuNTV", 1},      {"mnuNTV_IVA", 2}, {"mnuNF", 3},         {"mnuInstModelo", 4},
                     {"mnuPregFrec", 6}, {"mnuAyInd", 1},   {"mnuNormativaL", 2}, {"mnuOrden", 3}};

// Each window and control that follows the user database opened again is told.
void AvisarOyentes(const dao::DatabasePtr& p_anterior, const dao::DatabasePtr& p_nueva, bool p_booSustituida)
{
    // The whole list is gathered before anyone is told, because a listener that reloads may close
    // windows and so change the collections being walked. A QPointer turns null when its object is
    // destroyed, and the dynamic_cast below then gives null too.
    QList<QPointer<QObject>> oyentes;
    for (forms::Form* formulario : forms::Form::Forms()) {
        oyentes << formulario;
        // Controls go in right after their form, so a form hears of the database before its own
        // controls do.
        for (forms::Control* control : formulario->Controls())
            oyentes << control;
    }
    // One that went while another reloaded is passed over.
    for (const QPointer<QObject>& oyente : oyentes)
        if (auto* l = dynamic_cast<dao::DatabaseReopenListener*>(oyente.data()))
            l->DatabaseReopened(p_anterior, p_nueva, p_booSustituida);
}

// Whatever keeps the user database between uses in a loaded window (the paged lists), or shows what it
// holds, follows it now that it was closed and opened again (p_anterior as p_nueva), or written into
// while open (the same one as both); p_booSustituida: a restore put another file in its place. The
// child windows of the area stay in their order and the keyboard where it was:
// a list that loads its rows again takes the focus for a moment, and its window comes to the front
// with it; where the child that held the keyboard closed, the one in front of those left takes it.
void AvisarEnOrden(const dao::DatabasePtr& p_anterior, const dao::DatabasePtr& p_nueva, bool p_booSustituida,
                   QMdiArea* p_Area)
{
    // Order, active child and focus have to be noted before the listeners run, since their
    // reloading is what disturbs them. The QPointers cope with windows that are destroyed
    // meanwhile.
    QList<QPointer<QMdiSubWindow>> pila;
    QPointer<QMdiSubWindow> activa;
    const QPointer<QWidget> foco = QApplication::focusWidget();
    if (p_Area) {
        for (QMdiSubWindow* s : p_Area->subWindowList(QMdiArea::StackingOrder))
            pila << QPointer<QMdiSubWindow>(s);
        activa = p_Area->activeSubWindow();
    }
    AvisarOyentes(p_anterior, p_nueva, p_booSustituida);
    // Without an MDI area the listeners have been told and there is no window order to restore.
    if (!p_Area)
        return;
    // StackingOrder lists windows from back to front, so raising them in that order rebuilds it.
    // With A, B, C noted and B brought forward by its reload (A, C, B), raising A, then B, then C
    // gives A, B, C again, and delante ends as C, the front one.
    QMdiSubWindow* delante = nullptr;
    for (const QPointer<QMdiSubWindow>& s : std::as_const(pila))
        if (s && s->mdiArea() == p_Area && s->isVisible()) {
            s->raise();
            delante = s;
        }
    // The child that was active is preferred while it is still in the area and visible; otherwise
    // the front one of those left. With neither, the focus is left alone.
    QMdiSubWindow* hija = activa && activa->mdiArea() == p_Area && activa->isVisible() ? activa.data() : delante;
    if (!hija)
        return;
    hija->raise();
    p_Area->setActiveSubWindow(hija);
    // The focus may go just to a widget inside the chosen child that is enabled and visible; a
    // null pointer, as from a destroyed widget, fails the test.
    const auto puede = [hija](QWidget* w) { return w && hija->isAncestorOf(w) && w->isEnabled() && w->isVisible(); };
    // Three cases: the widget that had the focus gets it back; failing that, a focus already
    // inside the child is left where it is; failing that, the child picks one of its own.
    if (puede(foco))
        foco->setFocus();
    else if (!puede(QApplication::focusWidget())) {
        // Its control that had the focus last, else whichever of its own takes it first.
        QWidget* propio = hija->widget() ? hija->widget()->focusWidget() : nullptr;
        if (puede(propio))
            propio->setFocus();
        else
            hija->setFocus();
    }
}

// For a database that was closed and opened again. Nothing is sent when there was no earlier
// database or when the object is still the same one, as then nobody holds an outdated reference. A
// null p_nueva is passed on to the listeners as it is.
void AvisarBaseReabierta(const dao::DatabasePtr& p_anterior, const dao::DatabasePtr& p_nueva, bool p_booSustituida,
                         QMdiArea* p_Area)
{
    if (!p_anterior || p_anterior == p_nueva)
        return;
    AvisarEnOrden(p_anterior, p_nueva, p_booSustituida, p_Area);
}

// The open lists read again the user database that a command has written rows into while it stayed
// open (an import), the windows keeping their order and the keyboard.
void AvisarDatosEscritos(const dao::DatabasePtr& p_bd, QMdiArea* p_Area)
{
    // The same object goes in as old and new, which AvisarBaseReabierta would discard as no
    // change, so AvisarEnOrden is called directly.
    if (p_bd)
        AvisarEnOrden(p_bd, p_bd, false, p_Area);
}

// The one component object handed to the vb::Trap calls of this window, created at its first use.
const vb::Componente& Programa()
{
    static const vb::Componente componente;
    return componente;
}

// The collection behind a reference; error 91 when there is none.
const vb::Collection& Coleccion(const vb::CollectionPtr& p_col)
{
    if (!p_col)
        vb::Raise(vb::errObjectNotSet);
    return *p_col;
}

// The folder comes first and the file name second; both are strings, so the compiler does not
// notice a swap.
QString Ruta(const QString& p_strCarpeta, const QString& p_strFichero)
{
    return VUV_FIC::strComponerRuta(p_strCarpeta, p_strFichero);
}

// A global object that must be there: error 91 while start-up has not created it.
clsGestorRed& Red()
{
    return vb::Establecido(VarGlobal::Instance().objGestorRed);
}

// Raises like Red when the object is missing, so calls to it belong inside a trapped step.
DKLIB_GBD::clsInterfazAlmacDAO36& BDEscritura()
{
    return vb::Establecido(VarGlobal::Instance().objBDEscritura);
}

// The program's version: major, minor and revision (a test build has a revision above 0).
struct Version {
    int32_t lngMajor = 0;
    int32_t lngMinor = 0;
    int32_t lngRevision = 0;
    bool booPruebas() const { return lngRevision > 0; }
};

// Reads the application version as up to three numbers separated by dots. Missing or non-numeric
// parts count as 0: "2.5" gives 2, 5, 0, which is not a test build, while "2.5.1" gives revision
// 1, which is.
Version VersionPrograma()
{
    const QStringList partes = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    const auto parte = [&](int i) { return i < partes.size() ? partes.at(i).toInt() : 0; };
    return Version{parte(0), parte(1), parte(2)};
}

} // namespace

const forms::ControlTable Mdi::Controles = kControles;
DEKOR_REGISTER_WINDOW(Mdi);
const QString Mdi::kFicheroINI = QStringLiteral("DEKOR_2012.INI");

// Sets the window up in an order that matters: controls first, then their handlers, then the
// enabled state, and last the properties that start-up fills in by name.
Mdi::Mdi() : MDIForm(QStringLiteral("Mdi"))
{
    SetCaption(QStringLiteral("Ostelmark - Modelo 349"));
    SetClientSize(14400, 9600);
    // Creates the menus of the table; the handlers and the Menu look-ups below find them by name,
    // so this has to come before them.
    Build(Controles);
    On("mnuIdCas_Click", &Mdi::mnuIdCas_Click);
    On("mnuIdEus_Click", &Mdi::mnuIdEus_Click);
    On("MnuDec_Click", &Mdi::MnuDec_Click);
    On("mnuPresentador_Click", &Mdi::mnuPresentador_Click);
    On("mnuPeriodos_Click", &Mdi::mnuPeriodos_Click);
    On("mnuImpresos_Click", &Mdi::mnuImpresos_Click);
    On("mnuImportar_Click", &Mdi::mnuImportar_Click);
    On("mnuHacerCop_Click", &Mdi::mnuHacerCop_Click);
    On("mnuRecuperarCop_Click", &Mdi::mnuRecuperarCop_Click);
    On("mnuVisor_Click", &Mdi::mnuVisor_Click);
    On("mnuParams_Click", &Mdi::mnuParams_Click);
    On("MnuAyActu_Click", &Mdi::MnuAyActu_Click);
    On("mnuNTV_Click", &Mdi::mnuNTV_Click);
    On("mnuNTV_IVA_Click", &Mdi::mnuNTV_IVA_Click);
    On("mnuNF_Click", &Mdi::mnuNF_Click);
    On("mnuInstModelo_Click", &Mdi::mnuInstModelo_Click);
    On("mnuPregFrec_Click", &Mdi::mnuPregFrec_Click);
    On("mnuAyInd_Click", &Mdi::mnuAyInd_Click);
    On("mnuNormativaL_Click", &Mdi::mnuNormativaL_Click);
    On("mnuOrden_Click", &Mdi::mnuOrden_Click);
    On("mnuAyCons_Click", &Mdi::mnuAyCons_Click);
    On("mnuContestacion_Click", &Mdi::mnuContestacion_Click);
    On("mnuEscrito_Click", &Mdi::mnuEscrito_Click);
    // The items follow what is installed whenever a menu opens.
    for (const char* menu : {"MnuDeclarante", "mnuUtil", "mnuOtrasOpciones", "mnuAyuda"})
        if (QMenu* submenu = Menu(QString::fromUtf8(menu)).SubMenu())
            connect(submenu, &QMenu::aboutToShow, this, &Mdi::HabilitarComandos);
    // mnuPresentador and mnuImpresos have no submenu that could announce its opening, so their
    // state comes from this call, from loading and activating the window, and from the opening of
    // one of the four menus above.
    HabilitarComandos();
    // What start-up sets by name before showing the window.
    DefineProperty(
        QStringLiteral("strIdioma"), [this] { return QVariant(m_strIdioma); },
        [this](const QVariant& v) { strIdioma(forms::ToText(v)); });
    // Write-only, as no getter is given. Form_Activate looks at it during the first activation, so
    // a value set after that has no effect until the window is loaded again.
    DefineProperty(QStringLiteral("booNuevaActualizacion"), {},
                   [this](const QVariant& v) { m_booNuevaActualizacion = forms::ToBool(v); });
    // The question shown with the update offer; it is used just when booNuevaActualizacion is set.
    DefineProperty(QStringLiteral("strMensajeActualizacion"), {},
                   [this](const QVariant& v) { m_strMensajeActualizacion = forms::ToText(v); });
    // "C" is the default handed to the reader. Errors are ignored here because a failed read of
    // the settings must not keep the window from being built.
    vb::IgnoreErrors([&] {
        m_strIdioma = B_Utilidades_Comun::strLeerINI(VarGlobal::Instance().strRutaAplicacion, kFicheroINI,
                                                     kSeccionOpciones, kClaveIdioma, QStringLiteral("C"));
    });
}

// Reduces whatever comes in to one of two codes: "E" for Basque, with blanks and case ignored, and
// "C" for all else. So " e " gives "E", while "" or "X" gives "C".
void Mdi::strIdioma(const QString& p_strIdioma)
{
    m_strIdioma = p_strIdioma.trimmed().toUpper() == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
    // The boxes and choosers speak the language of the window.
    DEKOR_MAIN::PonerIdiomaDialogos(m_strIdioma);
}

// Looks up a menu item by name and index. Inside the class this member hides the forms::Menu type,
// which is why the type is written in full.
forms::Menu& Mdi::Menu(const QString& p_strNombre, int p_intIndice) const
{
    return CtlAs<forms::Menu>(p_strNombre, p_intIndice);
}

// Applies the captions of the "MDI" screen definition in the current language. A definition of
// another class leaves the cast null and raises a type mismatch, which Form_Load traps.
void Mdi::PonerTitulos()
{
    auto definicion = std::dynamic_pointer_cast<DKLIB_GPAN::clsDefinicionPantalla>(
        vb::ToObject(VarGlobal::GestorPantallas().Definiciones.Item(QStringLiteral("MDI"))));
    if (!definicion)
        vb::Raise(vb::errTypeMismatch);
    definicion->booInicializarPantalla(*this, m_strIdioma, false);
}

// Each step has its own trap, so a failure, such as a missing screen definition, does not stop the
// following steps.
void Mdi::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("MDI:Load"));
    vb::Trap(Programa(), error, [&] { PonerTitulos(); });
    // Runs after the captions have been applied, the same order that CambiarIdioma keeps.
    vb::Trap(Programa(), error, [&] { B_Utilidades_Comun::MostrarVersionEnTitulo(*this); });
    vb::Trap(Programa(), error,
             [&] { Menu(QStringLiteral("mnuIdCas")).SetChecked(m_strIdioma == QLatin1String("C")); });
    // Derived from the mark of the other item instead of from the language, so that just one of
    // the two ends up checked.
    vb::Trap(Programa(), error,
             [&] { Menu(QStringLiteral("mnuIdEus")).SetChecked(!Menu(QStringLiteral("mnuIdCas")).Checked()); });
    HabilitarComandos();
    // A window that is loaded again goes through its first activation again.
    m_booActivado = false;
}

// Runs on every activation, but the part below the flag just once per load: the introduction
// window, then the information screen, then the update offer. Each is guarded separately, so an
// error in one does not take away the next.
void Mdi::Form_Activate()
{
    HabilitarComandos();
    if (m_booActivado)
        return;
    // Set before any window is shown: closing a modal window activates this one again, and with
    // the flag still false the whole sequence would start over from inside itself.
    m_booActivado = true;

    // The introduction window receives its texts in both languages. Being modal, it holds back the
    // next steps until it is closed.
    vb::IgnoreErrors([&] {
        F_ESCUDO escudo;
        escudo.strMsgCas1 = QStringLiteral("Este programa ha sido elaborado con la finalidad de facilitarle ") +
                            QStringLiteral("la confección de su declaración del Impuesto sobre el Valor Añadido para "
                                           "el modelo 349:") +
                            QStringLiteral("Declaración recapitulativa de operaciones intracomunitarias.");
        escudo.strMsgEus1 = QStringLiteral("Programa hau Balio Erantsiaren gaineko Zergaren 349 ereduko aitorpena "
                                           "errazteko asmoz egin izan da: ") +
                            QStringLiteral("Batasunaren barruko eragiketen laburpen-aitorpena.");
        escudo.strTituloCas = QStringLiteral("I.V.A. - MODELO 349 - 2011/2013");
        escudo.strTituloEus = QStringLiteral("BEZ - 349 EREDUA - 2011/2013");
        escudo.Show(forms::vbModal, this);
        forms::DoEvents();
    });

    vb::IgnoreErrors([&] {
        const QString ini = VUV_FIC::strComponerRuta(VarGlobal::Instance().strRutaAplicacion, kFicheroINI);
        // "S" is the default, so the screen appears when the entry is absent. Any stored value
        // other than "S", ignoring case and blanks, suppresses it.
        const QString mostrar = VUV_FINI::strLeerValorINI(ini, QStringLiteral("Instalacion"), QStringLiteral("Mostrar"),
                                                          QStringLiteral("S"));
        if (mostrar.trimmed().toUpper() == QLatin1String("S"))
            IPantallaInformacion::Actual().Mostrar(m_strIdioma, true);
    });

    vb::IgnoreErrors([&] {
        // Leaves just this step, not the handler, since the return belongs to the lambda.
        if (!m_booNuevaActualizacion)
            return;
        forms::DoEvents();
        // Accepting runs the same handler as the menu item, so a backup or the end of the program
        // may follow directly from here.
        if (vb::MsgBox(m_strMensajeActualizacion, vb::vbYesNo + vb::vbQuestion, Caption()) == vb::vbYes)
            MnuAyActu_Click(0);
    });
}

void Mdi::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The user closes the child windows first; one who closes this window meanwhile is told so.
    if (Children().isEmpty())
        return;
    // Refused whatever started the closing, though the message appears just for the window's own
    // close command. Salir avoids the refusal by closing the children first and unloading this
    // window when none is left.
    Cancel = 1;
    if (UnloadMode == forms::vbFormControlMenu)
        vb::IgnoreErrors([&] { MostrarMensaje(QStringLiteral("PAN"), 41); });
}

// Last chance to refuse the closing. The flag is set while the import wizard or the viewer is
// open: their handlers are still running in this object and go on using it when the inner window
// returns.
void Mdi::Form_Unload(int& Cancel)
{
    if (m_booBloquearCierre) {
        Cancel = 1;
        return;
    }
    // The global objects go when nothing can refuse the closing any more; released earlier, a
    // refused closing would leave a window without its database and messages.
    vb::IgnoreErrors([] { DEKOR_MAIN::LiberarObjetosGlobales(); });
}

void Mdi::mnuIdCas_Click(int /*Index*/)
{
    CambiarIdioma(QStringLiteral("C"), Menu(QStringLiteral("mnuIdCas")), Menu(QStringLiteral("mnuIdEus")));
}

void Mdi::mnuIdEus_Click(int /*Index*/)
{
    CambiarIdioma(QStringLiteral("E"), Menu(QStringLiteral("mnuIdEus")), Menu(QStringLiteral("mnuIdCas")));
}

// Marks the chosen item and, when the language really changes, applies it to the open windows and
// stores it for the next start.
void Mdi::CambiarIdioma(const QString& p_strIdioma, forms::Menu& p_Pulsado, forms::Menu& p_Otro)
{
    // The marks are set before the comparison, so that clicking the language already in use leaves
    // its item checked.
    vb::IgnoreErrors([&] { p_Pulsado.SetChecked(true); });
    vb::IgnoreErrors([&] { p_Otro.SetChecked(false); });
    if (m_strIdioma == p_strIdioma)
        return;
    // Comes before the steps below, as they read the new m_strIdioma.
    strIdioma(p_strIdioma);
    // This window and every other one open take the captions of their screen definitions in the new
    // language at once.
    vb::IgnoreErrors([&] { DKLIB_GPAN::clsDefinicionPantalla::ReaplicarIdioma(m_strIdioma); });
    // Reapplying the screen definitions sets the captions anew, so the version is put into the
    // title after it, as in Form_Load.
    vb::IgnoreErrors([&] { B_Utilidades_Comun::MostrarVersionEnTitulo(*this); });
    vb::IgnoreErrors([&] {
        B_Utilidades_Comun::EscribirINI(VarGlobal::Instance().strRutaAplicacion, kFicheroINI, kSeccionOpciones,
                                        kClaveIdioma, m_strIdioma);
    });
}

// ---- Enabled items ------------------------------------------------------------------------------

void Mdi::HabilitarComandos()
{
    // Asks the slots for what is installed at this moment and keeps no copy, so a service
    // installed or removed later shows at the next call. The handlers test their service again on
    // their own.
    const bool entradaDatos = IEntradaDatos::Actual() != nullptr;
    const bool copias = ICopiaSeguridad::Actual() != nullptr;
    const bool documentos = IDocumentosAdjuntos::Actual() != nullptr;
    // Pairs each item with the service it needs. Backup and restore share one service, and so do
    // the two attached documents.
    const std::pair<const char*, bool> items[] = {
        {"mnuPresentador", entradaDatos},
        {"mnuImpresos", IPresentacion::Actual() != nullptr},
        {"mnuImportar", IImportacion::Actual() != nullptr},
        {"mnuHacerCop", copias},
        {"mnuRecuperarCop", copias},
        {"mnuVisor", IVisor::Actual() != nullptr},
        {"mnuParams", IParametrosAplicacion::Actual() != nullptr},
        {"MnuAyActu", IComandoActualizacion::Actual() != nullptr},
        {"mnuContestacion", documentos},
        {"mnuEscrito", documentos},
    };
    vb::IgnoreErrors([&] {
        // Just "Nuevo" (0) and "Abrir" (1) depend on data entry; "Salir" (3) is left enabled so
        // the program can be closed with nothing installed.
        Menu(QStringLiteral("MnuDec"), 0).SetEnabled(entradaDatos);
        Menu(QStringLiteral("MnuDec"), 1).SetEnabled(entradaDatos);
        for (const auto& [menu, instalado] : items)
            Menu(QString::fromUtf8(menu)).SetEnabled(instalado);
    });
}

// First half of a pair with Rehabilitar, placed around a manager's window. There is room for one
// saved state, so a second call before Rehabilitar would overwrite the child and focus to go back
// to.
void Mdi::Deshabilitar()
{
    // Disabling the window takes the focus from its controls; enabled again, it would give the
    // keyboard to the first child window in its focus chain, which would come to the front.
    m_hijaActiva = Area() ? Area()->activeSubWindow() : nullptr;
    // Both values are read before the window is disabled, because disabling it is what moves the
    // focus away.
    m_focoAnterior = QApplication::focusWidget();
    SetEnabled(false);
}

// Enables the window and gives the keyboard back to the child and control noted by Deshabilitar,
// or to the best one left if that child has gone.
void Mdi::Rehabilitar()
{
    // Has to come first: a disabled window cannot give the focus to its children.
    SetEnabled(true);
    if (QMdiArea* area = Area()) {
        QMdiSubWindow* hija = m_hijaActiva;
        const QList<QMdiSubWindow*> pila = area->subWindowList(QMdiArea::StackingOrder);
        // The noted child may have been closed or hidden meanwhile. The list runs from back to
        // front, so the last one that passes the tests in the loop is the front one.
        if (!hija || !pila.contains(hija) || !hija->isVisible()) {
            hija = nullptr;
            // The one in front that does not wait on another window.
            for (QMdiSubWindow* s : pila)
                if (s->isVisible() && s->isEnabled() && !forms::WaitedOn(s))
                    hija = s;
        }
        if (hija) {
            area->setActiveSubWindow(hija);
            // The control it had focused, else whichever of its own takes the focus first: the
            // window's activation gives the keyboard to the control its window last focused.
            if (m_focoAnterior && hija->isAncestorOf(m_focoAnterior) && m_focoAnterior->isEnabled())
                m_focoAnterior->setFocus();
            else if (!hija->isAncestorOf(Window()->focusWidget()))
                hija->setFocus();
        }
    }
    // Cleared so that no pointer from this round is used in the next one.
    m_hijaActiva = nullptr;
    m_focoAnterior = nullptr;
    if (Window())
        Window()->activateWindow();
}

// Shows a stored message in the current language under the window's caption. A detail is added
// after a space, as the path of a finished backup is in message 13. The test is for a null string,
// so an empty but non-null detail still adds the space.
void Mdi::MostrarMensaje(const QString& p_strGrupo, int p_intNumero, const QString& p_strDetalle)
{
    QString texto = DEKOR_MAIN::strTextoMensaje(p_strGrupo, p_intNumero, m_strIdioma);
    if (!p_strDetalle.isNull())
        texto += QLatin1Char(' ') + p_strDetalle;
    vb::MsgBox(texto, vb::vbInformation, Caption());
}

// ---- Data entry, presentation and import --------------------------------------------------------

QString Mdi::strNifPresentador(const QString& p_strTitulo)
{
    // Gives the presenter's NIF, or an empty string when the query fails, finds no row or raises
    // an error; an error is reported under the title of the calling command.
    return vb::Trap(Programa(), p_strTitulo, QString(), [&]() -> QString {
        vb::Collection filas;
        if (!BDEscritura().booRecuperarDatosSQL(kSqlPresentador, filas, false) || filas.Count() == 0)
            return QString();
        // Rows and columns count from 1: the first column of the first row.
        return vb::CStr(filas.ItemCollection(1)->Item(1));
    });
}

// Answers false when the query fails as well as when it finds no row, so a caller that gets false
// may also be facing a database problem.
bool Mdi::booExistePresentador()
{
    const bool existe = vb::Trap(Programa(), QStringLiteral("Existe Presentador"), false, [&]() -> bool {
        vb::Collection filas;
        return BDEscritura().booRecuperarDatosSQL(kSqlPresentador, filas, false) && filas.Count() > 0;
    });
    // The pointer goes back to normal whether or not the query succeeded.
    vb::IgnoreErrors([] { forms::Screen::SetMousePointer(forms::vbDefault); });
    return existe;
}

// Closes the program by closing one child per call and scheduling itself again through the event
// loop, until none is left and the main window can unload. With a list and an editor open, the
// editor closes in the first round, the list in the second, and the third unloads this window.
void Mdi::Salir()
{
    const QList<forms::Form*> hijas = Children();
    if (hijas.isEmpty()) {
        Unload();
        return;
    }
    // The newest first: the list that opened an editor waits for it, and refuses to close until then.
    QPointer<forms::Form> hija(hijas.last());
    // Brings the child forward first, so that any question it asks appears over the window it is
    // about.
    vb::IgnoreErrors([&] { hija->Show(); });
    // As the user closes it: its Cancel button (an editor with changes asks its question), else its
    // own unload.
    forms::CommandButton* cancelar = nullptr;
    // Looks for a Cancel button the user could press now: a hidden or disabled one does not count.
    for (forms::Control* c : hija->Controls())
        if (auto* b = dynamic_cast<forms::CommandButton*>(c); b && b->Cancel() && b->Enabled() && b->Visible())
            cancelar = b;
    if (cancelar)
        vb::IgnoreErrors([&] { cancelar->PerformClick(); });
    else
        hija->Unload();
    // The click or unload may have destroyed the form, which leaves the QPointer null, so it is
    // tested before use.
    if (hija && hija->IsLoaded()) {
        // It stays (its question was answered so, or it waits for a window of its own): in front.
        vb::IgnoreErrors([&] { hija->Show(); });
        // Ends the round without scheduling another: the user has to choose Salir again.
        return;
    }
    // The windows that waited for it go on first; then the next one.
    QTimer::singleShot(0, this, [this] { Salir(); });
}

// Serves the whole MnuDec array: 3 leaves the program, 0 opens the declarants list for a new
// declarant, 1 opens it to look for one, and the separator (2) is ignored.
void Mdi::MnuDec_Click(int Index)
{
    if (Index == 3) {
        Salir();
        return;
    }
    if (Index != 0 && Index != 1)
        return;
    const auto entrada = IEntradaDatos::Actual();
    if (!entrada)
        return;
    vb::CollectionPtr declarante;
    // If this fails, declarante stays null; ListaDeclarantes then reports the missing data and
    // still opens the list, with an empty NIF.
    vb::IgnoreErrors([&] { declarante = entrada->NuevoDeclarante(); });
    // The list needs a stored presenter. Without one the user gets message 21 and nothing is
    // opened.
    if (booExistePresentador())
        ListaDeclarantes(declarante, nullptr, Index == 0, false);
    else
        vb::IgnoreErrors([&] { MostrarMensaje(QStringLiteral("PAN"), 21); });
}

// Opens the presenter's editor. With no presenter stored the NIF is empty, and the editor opens
// without loaded records so that one can be entered. mnuImpresos_Click also calls this.
void Mdi::mnuPresentador_Click(int /*Index*/)
{
    const auto entrada = IEntradaDatos::Actual();
    if (!entrada)
        return;
    const QString titulo = QStringLiteral("mnuPresentador_Click");
    const QString nif = strNifPresentador(titulo);
    vb::Trap(Programa(), titulo, [&] { entrada->MostrarPresentador(m_strIdioma, nif); });
}

// Shows the same information screen as the first activation, here without its "do not show again"
// box.
void Mdi::mnuPeriodos_Click(int /*Index*/)
{
    vb::IgnoreErrors([&] { IPantallaInformacion::Actual().Mostrar(m_strIdioma, false); });
}

// Runs the presentation under exclusive access. Two flags steer it: booPresentar lets the manager
// start, and booExclusivo decides whether shared access must be restored, which also holds when
// the presentation did not start.
void Mdi::mnuImpresos_Click(int /*Index*/)
{
    const auto presentacion = IPresentacion::Actual();
    if (!presentacion)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    const vb::ErrorHandler error(QStringLiteral("Menu Impresión/Internet"));
    // Runs one step under its own trap, so that an error is reported and the steps after it, the
    // restoring ones included, still run. The other long commands do the same.
    const auto paso = [&](auto&& cuerpo) { return vb::Trap(Programa(), error, cuerpo); };

    bool booExclusivo = false;
    bool booPresentar = false;
    paso([&] {
        booExclusivo = Red().booConectarAccesoExclusivo();
        if (!booExclusivo) {
            MostrarMensaje(QStringLiteral("PAN"), 34);
            return;
        }
        // With no presenter the editor opens at once, but the presentation does not continue
        // afterwards: the user has to choose the command again.
        if (!booExistePresentador()) {
            MostrarMensaje(QStringLiteral("VAL"), 6);
            mnuPresentador_Click(0);
            return;
        }
        booPresentar = true;
    });
    if (booPresentar) {
        std::shared_ptr<IClsPresentacion> aplicacion;
        std::unique_ptr<IGesPresentacion> gestor;
        paso([&] { aplicacion = presentacion->CrearClsPresentacion(); });
        paso([&] { aplicacion->strIdioma(m_strIdioma); });
        paso([&] { gestor = presentacion->CrearGesPresentacion(); });
        if (gestor) {
            // The properties have to be in place before booCargarConfiguracion is called.
            paso([&] { gestor->strIdioma(m_strIdioma); });
            paso([&] { gestor->strModelo(kModelo); });
            paso([&] { gestor->strBD(Ruta(g.strCarpetaTrabajo, kBDEscritura)); });
            paso([&] { gestor->strCaption(DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 37, m_strIdioma)); });
            paso([&] { gestor->booHabilitarInternet(true); });
            paso([&] { gestor->booHabilitarFormaPago(false); });
            paso([&] { gestor->strConsulta(QStringLiteral("LST06")); });
            paso([&] { gestor->strFicConfiguracion(Ruta(g.strRutaAplicacion, kFicheroINI)); });
            paso([&] { gestor->booExclusivo(false); });
            paso([&] { gestor->objPresentacion(aplicacion); });
            // Stays false if loading raises an error, so the selection screen is shown just after
            // a successful load.
            bool cargada = false;
            paso([&] { cargada = gestor->booCargarConfiguracion(Ruta(g.strRutaAplicacion, kBDLectura)); });
            if (cargada) {
                // Three separate steps: an error inside the selection screen still reaches
                // Rehabilitar, and the main window is not left disabled.
                paso([&] { Deshabilitar(); });
                paso([&] { gestor->booMostrarPantallaSeleccion(); });
                paso([&] { Rehabilitar(); });
            }
            // Called even when the configuration was not loaded, to release whatever the manager
            // had opened by then.
            paso([&] { gestor->Cerrar(); });
        }
        // The manager goes first, as it was given the callbacks object, and both go before shared
        // access returns.
        gestor.reset();
        aplicacion.reset();
    }
    if (booExclusivo)
        paso([&] { Red().booConectarAccesoCompartido(); });
}

// Runs the import wizard under exclusive access, with the main window disabled and its closing
// blocked while the wizard is open.
void Mdi::mnuImportar_Click(int /*Index*/)
{
    const auto importacion = IImportacion::Actual();
    if (!importacion)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    const vb::ErrorHandler error(QStringLiteral("Importar click"));
    const auto paso = [&](auto&& cuerpo) { return vb::Trap(Programa(), error, cuerpo); };

    // Checked before exclusive access is requested, so this way out has nothing to give back.
    if (!booExistePresentador()) {
        paso([&] { MostrarMensaje(QStringLiteral("PAN"), 21); });
        return;
    }
    bool booExclusivo = false;
    paso([&] { booExclusivo = Red().booConectarAccesoExclusivo(); });
    // Exclusive access was not obtained, so the handler leaves without the return to shared access
    // that ends the normal path.
    if (!booExclusivo) {
        paso([&] { MostrarMensaje(QStringLiteral("PAN"), 16); });
        return;
    }
    std::shared_ptr<IClsImportador> importador;
    std::unique_ptr<IGesImportacion> gestor;
    paso([&] { importador = importacion->CrearClsImportador(); });
    paso([&] { gestor = importacion->CrearGesImportacion(); });
    paso([&] { importador->strIdioma(m_strIdioma); });
    if (gestor) {
        paso([&] { gestor->objAppImportacion(importador); });
        paso([&] { gestor->StrFicheroINI(Ruta(g.strRutaAplicacion, kFicheroINI)); });
        paso([&] { gestor->strIdioma(m_strIdioma); });
        paso([&] { gestor->strModelo(kModelo); });
        bool inicializado = false;
        const QString referencia = Ruta(g.strRutaAplicacion, kBDLectura);
        paso([&] { inicializado = gestor->booInicializar(referencia); });
        if (inicializado) {
            paso([&] {
                // Completes the SELECT below with the text column of the current language. For "C"
                // it ends in "DES_EUS, TXT_CAS AS NOMBRE_LISTA_IMP, SECUENCIA FROM LST06"; the
                // alias is the same in both cases, so the list's columns keep their names.
                const QString texto = m_strIdioma == QLatin1String("C")
                                          ? QStringLiteral("TXT_CAS AS NOMBRE_LISTA_IMP, SECUENCIA FROM LST06")
                                          : QStringLiteral("TXT_EUS AS NOMBRE_LISTA_IMP, SECUENCIA FROM LST06");
                gestor->booAgregarListaSQL(
                    QStringLiteral(
                        "SELECT NIF as K_28, EJERCICIO as K_25, NOMBRE, PER_COD as K_26, DES_CAS, DES_EUS, ") +
                        texto,
                    Ruta(g.strCarpetaTrabajo, kBDEscritura), QStringLiteral("LST_DECLARANTES"));
            });
            paso([&] {
                // The call needs a variable to write its notice into; its content is not used
                // here.
                QString aviso;
                gestor->booAgregarFormato(QStringLiteral("QUILLEN"), referencia, QStringLiteral("MI_FORMATO_ENTRADA"),
                                          DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 29, m_strIdioma), false,
                                          aviso);
            });
            // An import that stored lines is seen at once in the open lists, the wizard still open.
            paso([&] {
                // The callback captures this window. That holds because closing is blocked while
                // the wizard runs and the manager is released before the handler ends.
                gestor->AlImportarDatos([this] { AvisarDatosEscritos(BDEscritura().Dtb, Area()); });
            });
            // Set outside the trapped steps, as is its reset below, so an error in the wizard
            // cannot leave the window impossible to close.
            m_booBloquearCierre = true;
            paso([&] { Deshabilitar(); });
            paso([&] { gestor->MostrarVentana(); });
            paso([&] { Rehabilitar(); });
            m_booBloquearCierre = false;
        }
    }
    gestor.reset();
    importador.reset();
    // Reached on every path that obtained exclusive access, also when the manager could not be
    // created or initialised.
    paso([&] { Red().booConectarAccesoCompartido(); });
}

// ---- Backup, restore, viewer, parameters and updates ---------------------------------------------

void Mdi::mnuHacerCop_Click(int /*Index*/)
{
    // The sequence is fixed: exclusive access, close the user database, copy it, open it again,
    // return to shared access, tell the open windows. Each part is trapped separately, so a failed
    // copy still leads to the reopening.
    const auto copias = ICopiaSeguridad::Actual();
    if (!copias)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    const vb::ErrorHandler error(QStringLiteral("Hacer copia seguridad"));
    const auto paso = [&](auto&& cuerpo) { return vb::Trap(Programa(), error, cuerpo); };

    bool booExclusivo = false;
    paso([&] { booExclusivo = Red().booConectarAccesoExclusivo(); });
    if (!booExclusivo) {
        paso([&] { MostrarMensaje(QStringLiteral("PAN"), 16); });
        return;
    }
    dao::DatabasePtr anterior;
    paso([&] {
        // Kept so that the windows can be told which database object the new one replaces; it must
        // be read before CerrarBD.
        anterior = BDEscritura().Dtb;
        BDEscritura().CerrarBD();
    });
    {
        // The inner block destroys the manager before the database is opened again.
        std::unique_ptr<IGestorCopiaSeguridad> gestor;
        paso([&] { gestor = copias->CrearGestorCopiaSeguridad(); });
        if (gestor) {
            paso([&] { gestor->strIdioma(m_strIdioma); });
            paso([&] { gestor->strClave(kClaveCopia); });
            paso([&] { gestor->strModelo(kModelo); });
            paso([&] { gestor->intEjercicio(kEjercicio); });
            paso([&] { gestor->strCarpetaTrabajo(g.strCarpetaTrabajo); });
            paso([&] { gestor->strCarpetaSeleccionArchivos(g.strCarpetaTrabajo); });
            paso([&] {
                QString subRuta;
                QString archivo = kBDEscritura;
                // If the file is not accepted, no copy is attempted and no message is shown from
                // here.
                if (!gestor->booAgregarFichero(subRuta, archivo))
                    return;
                QString fichero;
                bool cancelado = false;
                // Three results: a failure shows message 12, a finished copy shows message 13 with
                // the path of the file, and a cancelled one shows nothing.
                if (!gestor->booSalvar(fichero, cancelado))
                    MostrarMensaje(QStringLiteral("PAN"), 12);
                else if (!cancelado)
                    MostrarMensaje(QStringLiteral("PAN"), 13, fichero);
            });
        }
    }
    // The user database is open again and shared access is back whatever happened meanwhile.
    paso([&] { BDEscritura().booConectar(Ruta(g.strCarpetaTrabajo, kBDEscritura), false, false, kEjercicio); });
    paso([&] { Red().booConectarAccesoCompartido(); });
    // Comes last, as the lists need an open database to read from. The false says that the file is
    // the same one as before.
    paso([&] { AvisarBaseReabierta(anterior, BDEscritura().Dtb, false, Area()); });
}

// Follows the sequence of mnuHacerCop_Click, but the file may be a different one afterwards, so it
// also tracks whether anything failed and whether the database was really replaced.
void Mdi::mnuRecuperarCop_Click(int /*Index*/)
{
    const auto copias = ICopiaSeguridad::Actual();
    if (!copias)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    bool booFallo = false;
    // Besides reporting the error, the handler's callback records it in booFallo, so that later
    // steps know that some earlier one went wrong.
    const vb::ErrorHandler error(QStringLiteral("Recuperar Copia Seguridad"), vb::vbInformation, false,
                                 [&](const std::exception&) { booFallo = true; });
    const auto paso = [&](auto&& cuerpo) { return vb::Trap(Programa(), error, cuerpo); };

    bool booExclusivo = false;
    paso([&] { booExclusivo = Red().booConectarAccesoExclusivo(); });
    if (!booExclusivo) {
        paso([&] { MostrarMensaje(QStringLiteral("PAN"), 16); });
        return;
    }
    dao::DatabasePtr anterior;
    // Turns true just after a restore that succeeded and was not cancelled; the open windows are
    // told its value at the end.
    bool booSustituida = false;
    paso([&] {
        anterior = BDEscritura().Dtb;
        BDEscritura().CerrarBD();
    });
    {
        std::unique_ptr<IGestorCopiaSeguridad> gestor;
        paso([&] { gestor = copias->CrearGestorCopiaSeguridad(); });
        if (gestor) {
            paso([&] { gestor->strIdioma(m_strIdioma); });
            paso([&] { gestor->strClave(kClaveCopia); });
            paso([&] { gestor->strCarpetaSeleccionArchivos(g.strCarpetaTrabajo); });
            paso([&] { gestor->strCarpetaTrabajo(g.strCarpetaTrabajo); });
            paso([&] { gestor->strBDLectura(Ruta(g.strRutaAplicacion, kBDLectura)); });
            paso([&] { gestor->strFIni(Ruta(g.strRutaAplicacion, kFicheroINI)); });
            // Stored queries that make up the contents report shown before restoring.
            paso([&] { gestor->colConsultas().Add(QStringLiteral("RESUMEN_DECLARANTES")); });
            paso([&] { gestor->colConsultas().Add(QStringLiteral("RESUMEN_PRESENTADOR")); });
            paso([&] { gestor->objConversorBD(g.objConversionBD); });
            paso([&] { Deshabilitar(); });
            paso([&] {
                // The user database is the one file a restore may put back.
                QString subRuta;
                QString archivo = kBDEscritura;
                bool cancelado = false;
                // The restore is not attempted when the file is refused. Either failure shows
                // message 14 and counts as a failure for the steps below.
                if (!gestor->booAgregarFichero(subRuta, archivo) || !gestor->booRestaurar(cancelado, true)) {
                    MostrarMensaje(QStringLiteral("PAN"), 14);
                    booFallo = true;
                } else if (!cancelado) {
                    // Set before the message, so that an error while showing it cannot hide from
                    // the open windows that the file was replaced.
                    booSustituida = true;
                    // The success message is held back when any earlier step failed, even though
                    // the restore itself went through.
                    if (!booFallo)
                        MostrarMensaje(QStringLiteral("PAN"), 15);
                }
            });
            paso([&] { Rehabilitar(); });
        }
    }
    // Runs after a restored, failed or cancelled attempt alike. It precedes the check of the
    // import marks and the notice to the windows because both use the reopened database.
    paso([&] { BDEscritura().booConectar(Ruta(g.strCarpetaTrabajo, kBDEscritura), false, false, kEjercicio); });
    paso([&] { Red().booConectarAccesoCompartido(); });
    // A restored database holds the import marks' table.
    if (!booFallo)
        paso([&] { DKLIB_GIMP::clsGestorMarImpQJ().booComprobarBD(BDEscritura().Dtb); });
    // The open lists read the restored rows; the windows that showed the replaced ones follow.
    paso([&] { AvisarBaseReabierta(anterior, BDEscritura().Dtb, booSustituida, Area()); });
}

// Opens the viewer of filing files. Errors are ignored step by step here, so if the viewer cannot
// be created or initialised the command ends without a message.
void Mdi::mnuVisor_Click(int /*Index*/)
{
    const auto visores = IVisor::Actual();
    if (!visores)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    std::unique_ptr<IClsVisor> visor;
    vb::IgnoreErrors([&] { visor = visores->CrearVisor(); });
    if (!visor)
        return;
    // The viewer keeps its settings in an INI file of its own, not in the one the other commands
    // share.
    vb::IgnoreErrors([&] { visor->strFicheroConfiguracion(Ruta(g.strRutaAplicacion, QStringLiteral("Visor.ini"))); });
    vb::IgnoreErrors([&] { visor->strIdioma(m_strIdioma); });
    vb::IgnoreErrors([&] { visor->strFormatoDesconocido(QStringLiteral("9")); });
    vb::IgnoreErrors([&] { visor->strBDL(Ruta(g.strRutaAplicacion, kBDLectura)); });
    vb::IgnoreErrors([&] { visor->strTablaFormatoEntrada(QStringLiteral("MI_FORMATO_ENTRADA")); });
    vb::IgnoreErrors([&] { visor->strMascaraFicDisquete(QStringLiteral("*.*")); });
    vb::IgnoreErrors([&] { visor->strMascaraFicInternet(QStringLiteral("*.349")); });
    bool inicializado = false;
    vb::IgnoreErrors([&] { inicializado = visor->booInicializar(); });
    if (!inicializado)
        return;
    // Blocks the closing of the main window while the viewer is open, as the import does; the flag
    // is changed outside the guarded steps, so it is cleared whatever happens in them.
    m_booBloquearCierre = true;
    vb::IgnoreErrors([&] { Deshabilitar(); });
    vb::IgnoreErrors([&] { visor->Mostrar(); });
    vb::IgnoreErrors([&] { Rehabilitar(); });
    m_booBloquearCierre = false;
}

void Mdi::mnuParams_Click(int /*Index*/)
{
    const auto parametros = IParametrosAplicacion::Actual();
    if (!parametros)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    const Version version = VersionPrograma();
    // Passed by reference, so it needs a variable; true enables the automatic-backup settings, and
    // the value is not read back afterwards.
    bool habilitarKTR = true;
    vb::IgnoreErrors([&] {
        // The user database is named in the work folder, the network file and the program in the
        // program's folder.
        parametros->Gestionar(m_strIdioma, Ruta(g.strRutaAplicacion, kFicheroINI),
                              Ruta(g.strCarpetaTrabajo, kBDEscritura), Ruta(g.strRutaAplicacion, kBDRed),
                              Ruta(g.strRutaAplicacion, kPrograma), version.lngMajor, version.lngMinor,
                              version.lngRevision, habilitarKTR);
    });
}

// Runs the update wizard, then does what it asks for: a backup, the end of the program, both or
// neither. It is called from the menu and from the offer at the first activation.
void Mdi::MnuAyActu_Click(int /*Index*/)
{
    const auto actualizacion = IComandoActualizacion::Actual();
    if (!actualizacion)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    const vb::ErrorHandler error(QStringLiteral("Menu Actualización"));
    // Both start false, so an error before the wizard sets them leads neither to a backup nor to
    // the end of the program.
    bool booTerminar = false;
    bool booCopia = false;
    vb::Trap(Programa(), error, [&] {
        const Version version = VersionPrograma();
        ComprobacionActualizaciones datos;
        // A revision above 0 marks a test build: 1.0.3 looks for updates as one, 1.0.0 does not.
        datos.booPruebas = version.booPruebas();
        datos.strIdioma = m_strIdioma;
        datos.strFicheroINI = Ruta(g.strRutaAplicacion, kFicheroINI);
        datos.lngMajor = version.lngMajor;
        datos.lngMinor = version.lngMinor;
        datos.lngRevision = version.lngRevision;
        datos.strCarpetaTrabajo = g.strCarpetaTrabajo;
        actualizacion->GestionarActualizaciones(datos, booTerminar, booCopia);
    });
    // The backup comes before the unload, since unloading releases the global objects the backup
    // works with.
    if (booCopia)
        mnuHacerCop_Click(0);
    // The end an update asks for closes the main window as its Salir did, refused while a child
    // window is open: the user's own work is never closed from here.
    if (booTerminar)
        Unload();
}

// ---- Help pages, help desk and attached documents ------------------------------------------------

int Mdi::intPaginaAyuda(const QString& p_strMenu)
{
    // Compares whole names, case included, so "mnuNTV" does not match "mnuNTV_IVA". A name that is
    // not in the table gives 0.
    for (const auto& p : kPaginasAyuda)
        if (p_strMenu == QLatin1String(p.menu))
            return p.pagina;
    return 0;
}

// Opens a help page with the program associated with its address. The title also chooses how
// errors are treated: with an empty one they are ignored, otherwise they are reported under it.
void Mdi::AbrirPaginaAyuda(int p_intPagina, const QString& p_strTitulo)
{
    const auto cuerpo = [&] {
        // The address is itself a stored message, so it can differ by language: mnuNTV looks up
        // message 1 of "AYUDA_WEB" in the current one.
        const QString direccion = vb::Establecido(VarGlobal::Instance().objGestorMensajes)
                                      .strMensaje(QStringLiteral("AYUDA_WEB"), p_intPagina, m_strIdioma);
        win::ShellOpen(direccion, QStringLiteral("Abrir con programa asociado"));
        win::Sleep(100);
    };
    if (p_strTitulo.isEmpty())
        vb::IgnoreErrors(cuerpo);
    else
        vb::Trap(Programa(), p_strTitulo, cuerpo);
}

void Mdi::mnuNTV_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuNTV")), QString());
}

void Mdi::mnuNTV_IVA_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuNTV_IVA")), QString());
}

void Mdi::mnuNF_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuNF")), QString());
}

void Mdi::mnuInstModelo_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuInstModelo")), QString());
}

// The one help page opened with a title, so a failure here is shown to the user.
void Mdi::mnuPregFrec_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuPregFrec")), QStringLiteral("mnuPregFrec_Click"));
}

void Mdi::mnuAyInd_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuAyInd")), QString());
}

void Mdi::mnuNormativaL_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuNormativaL")), QString());
}

void Mdi::mnuOrden_Click(int /*Index*/)
{
    AbrirPaginaAyuda(intPaginaAyuda(QStringLiteral("mnuOrden")), QString());
}

// The form lives just for this call: it takes the language before it is shown, and being modal it
// is closed by the time it goes out of scope.
void Mdi::mnuAyCons_Click(int /*Index*/)
{
    vb::Trap(Programa(), QStringLiteral("menu ayuda"), [&] {
        F_ATTCON consultas;
        consultas.strIdioma = m_strIdioma;
        consultas.Show(forms::vbModal, this);
    });
}

// Opens one attached document. p_intTipo is the number of a TipoDocumentoAdjunto value; the
// callers pass 1 (Rectificacion) or 2 (Requerimiento).
void Mdi::AbrirDocumentoAdjunto(int p_intTipo, const QString& p_strTitulo)
{
    const auto documentos = IDocumentosAdjuntos::Actual();
    if (!documentos)
        return;
    const VarGlobal::Globals& g = VarGlobal::Instance();
    const auto tipo = static_cast<TipoDocumentoAdjunto>(p_intTipo);
    const auto paso = [&](auto&& cuerpo) { return vb::Trap(Programa(), p_strTitulo, cuerpo); };
    std::unique_ptr<IDocumentoAdjunto> documento;
    paso([&] { documento = documentos->Crear(tipo); });
    if (!documento)
        return;
    // Both databases are given before the window is shown: the reference one from the program's
    // folder, the user one from the work folder.
    paso([&] { documento->setStrBDZuvozazaZazaz(Ruta(g.strRutaAplicacion, kBDLectura)); });
    paso([&] { documento->setStrBDEscrituraQJ(Ruta(g.strCarpetaTrabajo, kBDEscritura)); });
    paso([&] {
        // A copy, because the parameter is a modifiable reference: a change made by the document
        // does not reach the language of this window.
        QString idioma = m_strIdioma;
        const bool pruebas = VersionPrograma().booPruebas();
        // Each document shows its window through its own member and does nothing on the others, so
        // the call has to match the kind that was created.
        if (tipo == TipoDocumentoAdjunto::Requerimiento)
            documento->MostrarRequerimiento(idioma, kModelo, pruebas);
        else
            documento->MostrarRectificacion(idioma, kModelo, pruebas);
    });
}

void Mdi::mnuContestacion_Click(int /*Index*/)
{
    AbrirDocumentoAdjunto(static_cast<int>(TipoDocumentoAdjunto::Requerimiento), QStringLiteral("mnuContestacion"));
}

void Mdi::mnuEscrito_Click(int /*Index*/)
{
    AbrirDocumentoAdjunto(static_cast<int>(TipoDocumentoAdjunto::Rectificacion), QStringLiteral("mnuEscrito"));
}

// ---- Lists ----------------------------------------------------------------------------------------

void Mdi::ListaDeclarantes(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                           bool p_booNuevo, bool p_booSeleccionar)
{
    // Called by the menu and by the list screens. Each step is trapped, so the list opens even
    // when the release of the locks or the reading of the NIF fails.
    const vb::ErrorHandler error(QStringLiteral("Lista declarantes"));
    vb::Trap(Programa(), error, [] {
        const auto& red = VarGlobal::Instance().objGestorRed;
        if (!red)
            vb::Raise(vb::errObjectNotSet);
        // The declarant locks are released before the list opens, so a declarant left behind does
        // not stay locked.
        red->Desbloquear(QStringLiteral("DECLARANTE"), QString());
    });
    DatosListaDeclarantes datos;
    datos.booNUEVO = p_booNuevo;
    datos.colDatosDeclarante = p_colDatos;
    datos.strIdioma = m_strIdioma;
    // With no collection Coleccion raises error 91, which is reported here, and strNif stays
    // empty.
    vb::Trap(Programa(), error,
             [&] { datos.strNif = Coleccion(p_colDatos).ItemText(QStringLiteral("NIF")).trimmed(); });
    datos.booSeleccionar = p_booSeleccionar;
    if (p_colAcotacion)
        datos.colAcotacion = p_colAcotacion;
    vb::Trap(Programa(), error, [&] { IListasDeclaracion::Actual().AbrirListaDeclarantes(datos); });
}

// Takes the declarant and declaration records out of p_colDatos and copies their key values for
// the form. What cannot be read is reported and keeps its default, and the list is opened all the
// same.
void Mdi::ListaDeclaraciones(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                             bool p_booSeleccionar)
{
    const vb::ErrorHandler error(QStringLiteral("Lista Declaraciones"));
    DatosListaDeclaraciones datos;
    vb::Trap(Programa(), error,
             [&] { datos.colDeclarante = Coleccion(p_colDatos).ItemCollection(QStringLiteral("DECLARANTE")); });
    vb::Trap(Programa(), error,
             [&] { datos.colDeclaracion = Coleccion(p_colDatos).ItemCollection(QStringLiteral("DECLARACION")); });
    datos.colAcotacionDeclarantes = p_colAcotacion;
    datos.strIdioma = m_strIdioma;
    datos.booSeleccionar = p_booSeleccionar;
    // Reads from the record obtained above, so that step has to come first. If it failed,
    // colDeclarante is null and this step reports error 91 too.
    vb::Trap(Programa(), error, [&] { datos.strNif = Coleccion(datos.colDeclarante).ItemText(QStringLiteral("NIF")); });
    vb::Trap(Programa(), error,
             [&] { datos.strCodPeriodo = Coleccion(datos.colDeclaracion).ItemText(QStringLiteral("COD_PERIODO")); });
    // Converted to a number; a missing or unconvertible value leaves the 0 set in the structure,
    // and the same goes for the sequence below.
    vb::Trap(Programa(), error,
             [&] { datos.lngEjercicio = vb::CLng(Coleccion(datos.colDeclaracion).Item(QStringLiteral("EJERCICIO"))); });
    vb::Trap(Programa(), error,
             [&] { datos.lngSecuencia = vb::CLng(Coleccion(datos.colDeclaracion).Item(QStringLiteral("SECUENCIA"))); });
    vb::Trap(Programa(), error, [&] { IListasDeclaracion::Actual().AbrirListaDeclaraciones(datos); });
}

} // namespace DEKOR_2012_Inicio
