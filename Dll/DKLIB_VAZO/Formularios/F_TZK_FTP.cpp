/*
 * Leads the user through an update of the application in three steps: searching for a newer
 * version, downloading its package and preparing the installation. m_intPaso holds the step and
 * EstablecerEstado redraws the window from it, so handlers change the step first and then call
 * that method. An UpdateSteps object does the work and reports back through EmpezarFase and
 * ControlProceso. Meanwhile m_intProceso gives the exit button its meaning: at 0 it closes the
 * window, at 1 or 2 it asks the running work to stop. ProcesoBusqueda can also run silently and
 * then answers through its output parameters.
 */
#include "DKLIB_VAZO/Formularios/F_TZK_FTP.h"

#include "Comun/Formularios/VUV_FIC_Formularios.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/B_API.h"
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/Formularios/CargarMensajesFormulario.h"
#include "DKLIB_VAZO/Formularios/clsGesActualiz.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"
#include "win/System.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

namespace DKLIB_VAZO_Formularios {

namespace {

using namespace forms::kind;

// Title of the wizard's message boxes; the window itself has its own caption.
const QString kTituloAsistente = QStringLiteral("Ostelmark");

// A white header, three step frames on one place, a white status band and the three buttons.
constexpr forms::ControlDef kControlesFTP[] = {
    {"fra", -1, Frame, {}, {0, 0, 8655, 1215}, {{"Caption", ""}, {"BackColor", 0xFFFFFF}, {"BorderStyle", 0}}},
    {"lbl", 0, Label, {"fra"}, {240, 120, 6735, 315},
     {{"Caption", "Proceso de actualización de la aplicación"}, {"FontBold", true}, {"BackColor", 0xFFFFFF},
      {"Tag", "M1"}}},
    {"lblEstado", 3, Label, {"fra"}, {480, 465, 6495, 675},
     {{"Caption", "Este proceso le permite tener actualizada su aplicación con la última versión disponible, de "
                  "manera automática."},
      {"WordWrap", true},
      {"BackColor", 0xFFFFFF},
      {"Tag", "M2"}}},
    {"lblPaso", -1, Label, {"fra"}, {7575, 120, 855, 315},
     {{"Caption", "1/3"}, {"Alignment", 1}, {"FontBold", true}, {"BackColor", 0xFFFFFF}}},
    {"imgCabecera", -1, Image, {"fra"}, {7815, 510, 480, 480}, {{"Stretch", true}}},
    {"timEjecucion", -1, Timer, {}, {0, 0, 0, 0}, {{"Interval", 500}, {"Enabled", false}}},

    {"frmPaso", 1, Frame, {}, {0, 1215, 8655, 3795}, {{"Caption", ""}, {"BorderStyle", 0}}},
    {"lblEstado", 5, Label, {"frmPaso", 1}, {240, 120, 8175, 255},
     {{"Caption", "El proceso de actualización consta de 3 pasos"}, {"FontBold", true}, {"Tag", "M5"}}},
    {"lblEstado", 0, Label, {"frmPaso", 1}, {480, 420, 7935, 255},
     {{"Caption", "1.- Búsqueda de actualizaciones"}, {"Tag", "M6"}}},
    {"lblEstado", 1, Label, {"frmPaso", 1}, {480, 690, 7935, 255},
     {{"Caption", "2.- Descarga de actualizaciones"}, {"Tag", "M7"}}},
    {"lblEstado", 2, Label, {"frmPaso", 1}, {480, 960, 7935, 255},
     {{"Caption", "3.- Instalación de actualizaciones"}, {"Tag", "M8"}}},
    {"lblEstado", 4, Label, {"frmPaso", 1}, {240, 1260, 8175, 255},
     {{"Caption", "Para realizar este proceso es necesario disponer de conexión a Internet"}, {"Tag", "M9"}}},
    {"lblEstado", 6, Label, {"frmPaso", 1}, {240, 1560, 8175, 255},
     {{"Caption", "En el caso de instalaciones en red"}, {"FontBold", true}, {"Tag", "M10"}}},
    {"lblEstado", 7, Label, {"frmPaso", 1}, {480, 1830, 7935, 435},
     {{"Caption", "Los equipos deberán actualizarse uno por uno, estando el resto de los equipos fuera de la "
                  "aplicación."},
      {"WordWrap", true},
      {"Tag", "M11"}}},
    {"lblEstado", 8, Label, {"frmPaso", 1}, {480, 2280, 7935, 435},
     {{"Caption", "El primer equipo que vaya a actualizar deberá disponer de conexión a Internet "
                  "obligatoriamente, el resto de equipos, no es necesario que dispongan de ella."},
      {"WordWrap", true},
      {"Tag", "M12"}}},
    {"lblEstado", 14, Label, {"frmPaso", 1}, {240, 2760, 8175, 435},
     {{"Caption", "Realice una copia de seguridad de los datos de la aplicación antes de actualizarla, para evitar "
                  "pérdidas de información importante en caso de interrupción o fallo del proceso."},
      {"WordWrap", true},
      {"Tag", "M3"}}},
    {"lblEstado", 15, Label, {"frmPaso", 1}, {240, 3240, 5175, 435},
     {{"Caption", "Para volver al proceso de actualización, acceda al menú Ayuda / Buscar actualizaciones"},
      {"WordWrap", true},
      {"Tag", "M4"}}},
    {"cmd", 2, CommandButton, {"frmPaso", 1}, {5535, 3195, 2880, 510},
     {{"Caption", "&Hacer copia de seguridad . . ."}, {"TabIndex", 3}}},

    {"frmPaso", 2, Frame, {}, {0, 1215, 8655, 3795}, {{"Caption", ""}, {"BorderStyle", 0}}},
    {"lblEstado", 13, Label, {"frmPaso", 2}, {240, 120, 8175, 435},
     {{"Caption", "Tiene disponible una nueva versión de la aplicación con las modificaciones incluidas en el "
                  "informe. Pulse SIGUIENTE para obtenerla."},
      {"WordWrap", true},
      {"Tag", "M13"}}},
    {"txtVersion", -1, MultiLineTextBox, {"frmPaso", 2}, {240, 660, 8175, 3015},
     {{"Locked", true}, {"ScrollBars", 2}, {"TabIndex", 4}}},

    {"frmPaso", 3, Frame, {}, {0, 1215, 8655, 3795}, {{"Caption", ""}, {"BorderStyle", 0}}},
    {"lblEstado", 9, Label, {"frmPaso", 3}, {240, 120, 8175, 255},
     {{"Caption", "Ya tiene disponible el archivo de actualización."}, {"FontBold", true}, {"Tag", "M14"}}},
    {"lblEstado", 10, Label, {"frmPaso", 3}, {240, 420, 8175, 435},
     {{"Caption", "Si trabaja en Red, asegúrese de que ningún otro usuario esté utilizando la aplicación."},
      {"WordWrap", true},
      {"Tag", "M15"}}},
    {"lblEstado", 11, Label, {"frmPaso", 3}, {240, 900, 8175, 255},
     {{"Caption", "Pulse el botón ACTUALIZAR para iniciar el proceso de actualización."}, {"Tag", "M16"}}},
    {"lvDetalles", -1, ListView, {"frmPaso", 3}, {240, 1260, 8175, 2415}, {{"TabIndex", 5}}},

    {"fraStatus", -1, Frame, {}, {0, 5010, 8655, 435}, {{"Caption", ""}, {"BackColor", 0xFFFFFF}, {"BorderStyle", 0}}},
    {"imgNet", -1, Image, {"fraStatus"}, {120, 60, 315, 315}, {{"Stretch", true}, {"Visible", false}}},
    {"lblStatus", -1, Label, {"fraStatus"}, {555, 90, 7935, 255}, {{"Caption", ""}, {"BackColor", 0xFFFFFF}}},

    {"cmd", 0, CommandButton, {}, {3630, 5565, 1425, 510}, {{"Caption", "&Anterior"}, {"TabIndex", 0}}},
    {"cmd", 1, CommandButton, {}, {5130, 5565, 1425, 510}, {{"Caption", "Si&guiente"}, {"TabIndex", 1}}},
    {"cmdSalir", -1, CommandButton, {}, {7110, 5565, 1425, 510}, {{"Caption", "&Salir"}, {"Cancel", true}, {"TabIndex", 2}}},
};

// Draws one of the wizard's two pictures on a transparent 32 by 32 square, so no image file is
// needed. With red true it is a globe: a disc from 4 to 28 crossed by two lines through its
// centre, 16. Otherwise it is a disc with an arrow pointing down, whose three strokes meet near
// the bottom at (16, 22).
QPixmap DibujoAsistente(bool red)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    if (red) {
        p.setBrush(QColor(90, 170, 90));
        p.drawEllipse(4, 4, 24, 24);
        p.drawLine(4, 16, 28, 16);
        p.drawLine(16, 4, 16, 28);
    } else {
        p.setBrush(QColor(70, 150, 220));
        p.drawEllipse(3, 3, 26, 26);
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(16, 8, 16, 22);
        p.drawLine(10, 16, 16, 22);
        p.drawLine(22, 16, 16, 22);
    }
    return pixmap;
}

} // namespace

const forms::ControlTable F_TZK_FTP::Controles = kControlesFTP;
DEKOR_REGISTER_WINDOW(F_TZK_FTP);

// An empty folder argument means the program's own folder. Members are initialised in the order of
// their declaration, and the log path is built from m_strCarpetaPrograma, so that member must stay
// declared before m_strFicheroLog.
F_TZK_FTP::F_TZK_FTP(const QString& p_strCarpetaPrograma)
    : Form(QStringLiteral("F_TZK_FTP")),
      m_strCarpetaPrograma(p_strCarpetaPrograma.isEmpty() ? win::ProgramFolder() : p_strCarpetaPrograma),
      m_strFicheroLog(QDir(win::NativePath(m_strCarpetaPrograma)).filePath(QStringLiteral("DKLIB_VAZO.LOG")))
{
    // Each wizard starts without the log of an earlier run, whether or not it writes one.
    VUV_FIC::booBorrarFichero(m_strFicheroLog);
    SetCaption(QStringLiteral("Gestión de actualizaciones"));
    SetClientSize(8655, 6195);
    SetStartUpPosition(forms::vbStartUpOwner);
    // The controls exist only after this call, so the pictures and whatever else looks a control
    // up must come later.
    Build(Controles);
    CtlAs<forms::Image>(QStringLiteral("imgCabecera")).SetPicture(DibujoAsistente(false));
    imgNet().SetPicture(DibujoAsistente(true));
    On("cmd_Click", &F_TZK_FTP::cmd_Click);
    On("cmdSalir_Click", &F_TZK_FTP::cmdSalir_Click);
    On("timEjecucion_Timer", &F_TZK_FTP::timEjecucion_Timer);
    On("lvDetalles_DblClick", &F_TZK_FTP::lvDetalles_DblClick);
}

F_TZK_FTP::~F_TZK_FTP()
{
    // Needed besides the call in Form_Unload: a silent search can open the log without the window
    // having been loaded.
    CerrarLog();
}

forms::Label& F_TZK_FTP::lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lbl"), Index);
}
forms::Label& F_TZK_FTP::lblEstado(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblEstado"), Index);
}
forms::Label& F_TZK_FTP::lblPaso() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblPaso"));
}
forms::Label& F_TZK_FTP::lblStatus() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblStatus"));
}
forms::Frame& F_TZK_FTP::frmPaso(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("frmPaso"), Index);
}
forms::MultiLineTextBox& F_TZK_FTP::txtVersion() const
{
    return CtlAs<forms::MultiLineTextBox>(QStringLiteral("txtVersion"));
}
forms::ListView& F_TZK_FTP::lvDetalles() const
{
    return CtlAs<forms::ListView>(QStringLiteral("lvDetalles"));
}
forms::Image& F_TZK_FTP::imgNet() const
{
    return CtlAs<forms::Image>(QStringLiteral("imgNet"));
}
forms::CommandButton& F_TZK_FTP::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}
forms::CommandButton& F_TZK_FTP::cmdSalir() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdSalir"));
}
forms::Timer& F_TZK_FTP::timEjecucion() const
{
    return CtlAs<forms::Timer>(QStringLiteral("timEjecucion"));
}

// Looks up a text by its number. Without a message object the default is returned with "$" in
// front, which shows on screen that the texts were not loaded.
QString F_TZK_FTP::strObtenerMensaje(int32_t p_lngCodigo, const QString& p_strDefecto) const
{
    return objGesMsg ? objGesMsg->strMensaje(p_lngCodigo, p_strDefecto) : QStringLiteral("$") + p_strDefecto;
}

// A message that announces work in progress. Without a message object, number 19 gives "$Iniciando
// descarga ...".
QString F_TZK_FTP::strEstado(int32_t p_lngCodigo, const QString& p_strDefecto) const
{
    return strObtenerMensaje(p_lngCodigo, p_strDefecto) + QStringLiteral(" ...");
}

QString F_TZK_FTP::strIdioma() const
{
    const QString idioma = objGesMsg ? objGesMsg->strIdioma : QString();
    // Just two languages come out of here: "E" stays, and another value, an empty one or a missing
    // message object becomes "C".
    return idioma == QLatin1String("E") ? idioma : QStringLiteral("C");
}

// Builds a new worker from the public fields as they are at this moment. A field changed
// afterwards does not reach a worker already made, so the caller must fill them in before the
// search starts.
std::unique_ptr<DKLIB_VAZO::UpdateSteps> F_TZK_FTP::CrearPasos() const
{
    auto pasos = std::make_unique<DKLIB_VAZO::UpdateSteps>();
    pasos->strArchivoActualizaciones = strArchivoActualizaciones;
    pasos->strCarpetaTrabajo = strCarpetaTrabajo;
    pasos->booPruebas = booPruebas;
    pasos->lngAppMajor = lngAppMajor;
    pasos->lngAppMinor = lngAppMinor;
    pasos->lngAppRevision = lngAppRevision;
    pasos->objGesMsg = objGesMsg;
    pasos->bytClavePublica = bytClavePublica;
    return pasos;
}

QString F_TZK_FTP::strCarpetaDescargas() const
{
    // A temporary worker is enough, because the folder follows from the settings alone and not
    // from a search already made.
    return CrearPasos()->strCarpetaDescargas();
}

QString F_TZK_FTP::strFicheroMemorizado() const
{
    // Empty until a search has found a newer version. It does not use m_objPasos, so the path can
    // be had whether or not that worker exists.
    return m_objActualizacion ? CrearPasos()->strPaqueteGuardado(*m_objActualizacion) : QString();
}

void F_TZK_FTP::Avisar(const QString& p_strTexto, int p_intIcono) const
{
    vb::MsgBox(p_strTexto, p_intIcono, kTituloAsistente);
}

void F_TZK_FTP::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Form_Load"));
    // The loading is split into three traps, so that a failure in one part, such as the log, does
    // not keep the others from being done.
    vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
        for (int i = 2; i <= 3; ++i) {
            // The frames of steps 2 and 3 are laid exactly over that of step 1; EstablecerEstado
            // then shows one of the three at a time.
            frmPaso(i).Move(frmPaso(1).Left(), frmPaso(1).Top(), frmPaso(1).Width(), frmPaso(1).Height());
            frmPaso(i).SetBackColor(frmPaso(1).BackColor());
        }
        timEjecucion().SetEnabled(false);
        // The step must be set before EstablecerEstado, which picks the visible frame and the
        // buttons from it.
        m_intPaso = 1;
        EstablecerEstado();
    });
    vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
        const QString raya = QStringLiteral(" ") + QString(80, QLatin1Char('-'));
        // The clock is read once, so that the date and time lines belong to the same instant, even
        // around midnight.
        const QDateTime ahora = vb::Now();
        for (const QString& linea :
             {raya, QStringLiteral("     Inicio Proceso "), raya,
              QStringLiteral("     Fecha           : ") + ahora.date().toString(QStringLiteral("yyyy/MM/dd")),
              QStringLiteral("     Hora            : ") + ahora.time().toString(QStringLiteral("HH:mm:ss")),
              QStringLiteral("     Carpeta Trabajo : ") + strCarpetaTrabajo,
              QStringLiteral("     Archivo acts.   : ") + strArchivoActualizaciones, raya})
            EscribirLog(linea);
    });
    vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
        forms::ListView& lista = lvDetalles();
        lista.SetView(forms::lvwReport);
        lista.SetFullRowSelect(true);
        lista.Columns().Add(QStringLiteral("C1"), QStringLiteral("C1"), 500);
        lista.Columns().Add(QStringLiteral("C2"), QStringLiteral("C2"), 1500);
        // The last column takes the rest of the list, less 800 left free: with the designed width
        // of 8175 it gets 8175 - 500 - 2300 = 5375, and the three columns add up to 7375.
        lista.Columns().Add(QStringLiteral("C3"), QStringLiteral("C3"), lista.Width() - 500 - 2300);
        // The column titles C1 to C3 are only keys, so they are kept out of sight.
        lista.SetHideColumnHeaders(true);
        SetCaption(strObtenerMensaje(56, QStringLiteral("Gestión de actualizaciones")));
        if (objGesMsg)
            CargarMensajesFormulario(*objGesMsg, *this);
        // This button has no Tag in the control table, so its text is set here by number.
        cmd(2).SetCaption(strObtenerMensaje(57, QStringLiteral("&Hacer copia de seguridad ...")));
        VUV_FIC::RefrescarBordesListView(*this);
    });
}

// Redraws the window for m_intPaso. It also gives back the buttons that MostrarEstado disabled, so
// each interactive operation that stays in the wizard ends by calling it. Step 3 requires
// m_objActualizacion to be set, because its details are read from there.
void F_TZK_FTP::EstablecerEstado()
{
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("EstablecerEstado")), [&] {
        // In step 2 this reads "2/3".
        lblPaso().SetCaption(QStringLiteral("%1/3").arg(m_intPaso));
        for (int i = 1; i <= 3; ++i)
            frmPaso(i).SetVisible(i == m_intPaso);
        cmdSalir().SetEnabled(true);
        cmdSalir().SetCaption(strObtenerMensaje(53, QStringLiteral("Sali&r")));
        cmd(0).SetCaption(strObtenerMensaje(31, QStringLiteral("&Anterior")));
        cmd(1).SetCaption(strObtenerMensaje(32, QStringLiteral("S&iguiente")));
        cmd(1).SetEnabled(true);
        switch (m_intPaso) {
        case 1:
            // Going back to step 1 forgets the worker and the version found, so the next search
            // starts afresh.
            m_objPasos.reset();
            m_objActualizacion.reset();
            cmd(0).SetEnabled(false);
            // The backup button lies in the first frame, so it needs enabling again only when that
            // step is shown.
            cmd(2).SetEnabled(true);
            break;
        case 2:
            cmd(0).SetEnabled(true);
            break;
        default: {
            cmd(0).SetEnabled(true);
            cmd(1).SetCaption(strObtenerMensaje(33, QStringLiteral("Actuali&zar")));
            // The list is filled again at each visit to step 3; without clearing it the rows would
            // be repeated.
            lvDetalles().Items().Clear();
            const DKLIB_VAZO::clsActualizacion& d = *m_objActualizacion;
            const QString paquete = strFicheroMemorizado();
            AgregarDetalle(strObtenerMensaje(34, QStringLiteral("Versión")),
                           QStringLiteral("%1.%2").arg(d.lngAppMajor).arg(d.lngAppMinor), false, QString());
            AgregarDetalle(strObtenerMensaje(35, QStringLiteral("Fecha")), d.strDate, false, QString());
            AgregarDetalle(strObtenerMensaje(36, QStringLiteral("Archivo")), VUV_FIC::strExtraerNombreFichero(paquete),
                           true, QString());
            // The folder goes in twice: as the visible value and as the row's tag, which
            // lvDetalles_DblClick uses to open it. The other rows carry an empty tag.
            AgregarDetalle(strObtenerMensaje(37, QStringLiteral("Carpeta")), VUV_FIC::strExtraerRuta(paquete), false,
                           VUV_FIC::strExtraerRuta(paquete));
            // The Spanish locale groups the digits with points: 1234567 bytes are shown as
            // "1.234.567 Bytes".
            AgregarDetalle(strObtenerMensaje(38, QStringLiteral("Tamaño")),
                           QLocale(QLocale::Spanish).toString(qlonglong(d.lngSize)) + QStringLiteral(" Bytes"), false,
                           QString());
            AgregarDetalle(strObtenerMensaje(39, QStringLiteral("Control")), d.strControl, false, QString());
            break;
        }
        }
        // Hides the status line and stops the animation; hiding does not touch the enabled state
        // of the buttons set above.
        MostrarEstado(QString(), false, true);
    });
}

// Adds one row to the details of step 3. The first column stays empty as an indent; the label goes
// in the second and the value in the third.
void F_TZK_FTP::AgregarDetalle(const QString& p_strEtiqueta, const QString& p_strValor, bool p_booNegrita,
                               const QString& p_strTag)
{
    forms::ListItem* fila = lvDetalles().Items().Add();
    fila->AddSubItem(p_strEtiqueta);
    fila->AddSubItem(p_strValor);
    fila->SetBold(p_booNegrita);
    fila->SetTag(p_strTag);
}

// Shows a line in the status band, or clears it when p_booOcultar is true, whatever the other
// arguments say. Showing a line disables the three step buttons and hiding it does not enable them
// again: that is left to EstablecerEstado.
void F_TZK_FTP::MostrarEstado(const QString& p_strTexto, bool p_booAnimar, bool p_booOcultar)
{
    // A silent search may run with no window loaded, and then there is nothing to draw.
    if (!IsLoaded())
        return;
    if (p_booOcultar) {
        lblStatus().SetCaption(QString());
        lblStatus().SetVisible(false);
    } else {
        lblStatus().SetCaption(p_strTexto);
        lblStatus().SetVisible(true);
        // Events are processed further down while the operation is still under way, so a click on
        // these buttons could start a second one inside the first.
        for (int i = 0; i <= 2; ++i)
            cmd(i).SetEnabled(false);
    }
    if (p_booOcultar || !p_booAnimar) {
        timEjecucion().SetEnabled(false);
        imgNet().SetVisible(false);
    } else {
        cmdSalir().SetCaption(strObtenerMensaje(40, QStringLiteral("&Cancelar")));
        // A running animation is left alone; otherwise each progress report would make the picture
        // visible again and upset its blinking.
        if (!timEjecucion().Enabled()) {
            imgNet().SetVisible(true);
            timEjecucion().SetEnabled(true);
        }
    }
    // The line is painted at once instead of waiting for the event loop, and DoEvents then lets
    // pending events through, such as a click on the exit button, before the caller goes on with
    // its work.
    lblStatus().Widget()->repaint();
    win::Sleep(5);
    forms::DoEvents();
}

void F_TZK_FTP::timEjecucion_Timer()
{
    // Makes the network picture blink: with the table's interval of 500 milliseconds it is visible
    // for half a second and hidden for the next.
    imgNet().SetVisible(!imgNet().Visible());
    forms::DoEvents();
}

// Writes one line to the log, opening the file at the first one. Nothing happens when the log is
// off, and a file that cannot be opened loses the line without a message, so logging does not stop
// an update.
void F_TZK_FTP::EscribirLog(const QString& p_strLinea)
{
    if (!booLogActivado)
        return;
    if (!m_fichLog.isOpen()) {
        m_fichLog.setFileName(m_strFicheroLog);
        // The first line of a run starts a new log.
        const QIODevice::OpenMode modo =
            m_booLogIniciado ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
        // A link left in the log's place is removed, not written through.
        if (QFileInfo(m_fichLog.fileName()).isSymLink() && !QFile::remove(m_fichLog.fileName()))
            return;
        if (!m_fichLog.open(modo))
            return;
        // Set only after the file has been opened, so a failed attempt still leaves the next one
        // to start a new log.
        m_booLogIniciado = true;
    }
    // The file is not opened in text mode, so the line end is written out in full and goes to disk
    // as it is, in UTF-8.
    m_fichLog.write((p_strLinea + QStringLiteral("\r\n")).toUtf8());
    // Each line leaves the program's buffer at once, so that it is in the file even if the program
    // ends abruptly.
    m_fichLog.flush();
}

void F_TZK_FTP::CerrarLog()
{
    if (m_fichLog.isOpen())
        m_fichLog.close();
}

// Fetches the description of the latest version and compares it with the running one.
// Interactively it tells the outcome in boxes and moves to step 2 when there is something newer.
// In silent mode it leaves the step alone, and only a newer version sets p_booHayNuevaVersion and
// fills p_strMensaje.
void F_TZK_FTP::ProcesoBusqueda(bool p_booModoSilecioso, bool& p_booHayNuevaVersion, QString& p_strMensaje)
{
    p_booHayNuevaVersion = false;
    p_strMensaje.clear();
    const bool interactivo = !p_booModoSilecioso;
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("ProcesoBusqueda")), [&] {
        if (interactivo)
            cmdSalir().SetEnabled(false);
        m_objPasos = CrearPasos();
        // Phase reports drive the window, so a silent search does not ask for them.
        if (interactivo)
            m_objPasos->objAlEmpezarFase = [this](DKLIB_VAZO::UpdateSteps::Fase f) { EmpezarFase(f); };
        // Kept local until the comparison is done; it becomes m_objActualizacion only when the
        // version is newer and the search is interactive.
        auto descripcion = std::make_unique<DKLIB_VAZO::clsActualizacion>();
        if (interactivo) {
            MostrarEstado(strEstado(24, QStringLiteral("Iniciando descarga")), true, false);
            cmdSalir().SetEnabled(true);
        }
        // The size of the description file is not known beforehand, so ControlProceso shows only
        // the amount read, without a total.
        m_dblTamanoEsperado = 0;
        // From here the exit button asks the worker to stop, and Form_QueryUnload refuses to close
        // the window.
        m_intProceso = 1;
        bool falloDescarga = false;
        QString error;
        bool cargada = m_objPasos->booBuscar(*descripcion, interactivo ? this : nullptr, falloDescarga, error);
        m_intProceso = 0;
        if (interactivo)
            cmdSalir().SetEnabled(false);
        // A failed download is told apart from a description that arrived but could not be loaded:
        // the first may fall back on the copy saved earlier, the second gets the message about a
        // damaged file below.
        if (falloDescarga) {
            EscribirLog(QStringLiteral("Error en Descarga del archivo de Actualizaciones"));
            EscribirLog(error + QStringLiteral(" en estado 5"));
            const QString guardada = m_objPasos->strDescripcionGuardada();
            if (interactivo && VUV_FIC::booExisteFichero(guardada)) {
                // The age of the saved copy is put in the question, so that the user can judge
                // whether it is still of use.
                const QDateTime cuando = QFileInfo(win::NativePath(guardada)).lastModified();
                const QString pregunta =
                    strObtenerMensaje(25, QStringLiteral("No se puede recuperar el archivo de actualizaciones")) +
                    QStringLiteral(".\r\n\r\n") +
                    strObtenerMensaje(26, QStringLiteral("¿Desea utilizar el archivo recuperado anteriormente?")) +
                    QStringLiteral(" ") + cuando.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" .. ") +
                    cuando.time().toString(QStringLiteral("HH:mm:ss"));
                if (vb::MsgBox(pregunta, vb::vbYesNo + vb::vbQuestion, kTituloAsistente) == vb::vbYes) {
                    // A new object, so that nothing the failed search may have put in the first
                    // one is mixed with the saved copy.
                    descripcion = std::make_unique<DKLIB_VAZO::clsActualizacion>();
                    cargada = m_objPasos->booCargarGuardada(*descripcion, error);
                    // The download failure is now dealt with. If the saved copy cannot be loaded
                    // either, clearing this flag lets the message about a damaged file appear; if
                    // the user answers no, the flag stays set and no second box follows.
                    falloDescarga = false;
                }
            } else if (interactivo) {
                Avisar(error, vb::vbCritical);
            }
        }
        if (!cargada && !falloDescarga && interactivo)
            Avisar(strObtenerMensaje(55, QStringLiteral("El archivo de actualizaciones está dañado, pruebe a "
                                                        "descargarlo de nuevo")) +
                       QStringLiteral("\r\n\r\nError: ") + error,
                   vb::vbCritical);
        // The date of the last search is stored for any description that was loaded, including the
        // saved copy, and whether or not it brings a newer version.
        if (cargada) {
            if (objGesActualiz) {
                const QDateTime ahora = vb::Now();
                objGesActualiz->strUltimaF = ahora.date().toString(QStringLiteral("dd/MM/yyyy"));
                objGesActualiz->strUltimaH = ahora.time().toString(QStringLiteral("HH:mm:ss"));
                // The date decides when the next automatic check is due: a write that fails is told
                // (error 75 in this procedure's box), and the search goes on.
                vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("ProcesoBusqueda")), [&] {
                    if (!objGesActualiz->GuardarParametrosINI(strArchivoINI))
                        vb::Raise(vb::errPathFileAccess);
                });
            }
            if (interactivo)
                MostrarEstado(strEstado(28, QStringLiteral("Comprobando versión")), false, false);
            // Above 0 the description is newer than the application, 0 means the same version, and
            // below 0 the application is ahead of what is published.
            const int comparacion = m_objPasos->CompararVersion(*descripcion);
            if (comparacion == 0 && interactivo) {
                Avisar(
                    strObtenerMensaje(29, QStringLiteral("Su aplicación ya está actualizada con la última versión")) +
                        QStringLiteral(". (") + descripcion->strDescripcionVersion() + QStringLiteral(" )"),
                    vb::vbInformation);
            } else if (comparacion < 0 && interactivo) {
                Avisar(strObtenerMensaje(30, QStringLiteral("Su aplicación tiene una versión superior a la "
                                                            "disponible en Internet")) +
                           QStringLiteral("."),
                       vb::vbInformation);
            } else if (comparacion > 0) {
                if (p_booModoSilecioso) {
                    p_booHayNuevaVersion = true;
                    p_strMensaje = strObtenerMensaje(58, QStringLiteral("Versión")) + QStringLiteral(": ") +
                                   descripcion->strDescripcionVersion_Numero() + QStringLiteral("\r\n\r\n") +
                                   strObtenerMensaje(59, QStringLiteral("Fecha de publicación")) +
                                   QStringLiteral(": ") + descripcion->strDate;
                } else {
                    QStringList lineas;
                    if (const vb::CollectionPtr informe = descripcion->colInforme(strIdioma()))
                        for (int i = 1; i <= informe->Count(); ++i)
                            lineas << informe->Item(i).toString();
                    txtVersion().SetText(lineas.join(QStringLiteral("\r\n")));
                    // descripcion is empty after the move and must not be read below this point.
                    m_objActualizacion = std::move(descripcion);
                    m_intPaso = 2;
                }
            }
        }
    });
    // Done outside the trap, so that it also happens after an error: a value left at 1 would keep
    // the window from closing.
    m_intProceso = 0;
    if (m_objPasos)
        m_objPasos->objAlEmpezarFase = nullptr;
    if (interactivo) {
        MostrarEstado(QString(), false, true);
        // Shows step 2 if a newer version was found; otherwise it returns to step 1, which also
        // discards the worker.
        EstablecerEstado();
    }
}

// Called by the worker when it enters a new phase. The integrity check can be cancelled; the other
// phases handled here are not, so they put m_intProceso back to 0 and disable the exit button,
// which also makes Form_QueryUnload refuse to close.
void F_TZK_FTP::EmpezarFase(DKLIB_VAZO::UpdateSteps::Fase p_Fase)
{
    using F = DKLIB_VAZO::UpdateSteps::Fase;
    if (p_Fase == F::ComprobandoIntegridad) {
        // The digest can be cancelled from the moment its line shows: the exit button asks it to stop.
        m_intProceso = 2;
        // The detailed text appears with the 1200th report, so the count starts again for each
        // check.
        m_lngContadorIntegridad = 0;
        cmdSalir().SetEnabled(true);
        MostrarEstado(strEstado(21, QStringLiteral("Comprobando la integridad del archivo descargado")), false, false);
        return;
    }
    m_intProceso = 0;
    cmdSalir().SetEnabled(false);
    switch (p_Fase) {
    case F::CargandoDescripcion:
        MostrarEstado(strEstado(27, QStringLiteral("Cargando fichero de configuración")), false, false);
        break;
    case F::ComprobandoTamano:
        MostrarEstado(strEstado(20, QStringLiteral("Comprobando tamaño del archivo descargado")), false, false);
        break;
    case F::Guardando:
        MostrarEstado(strEstado(23, QStringLiteral("Guardando el archivo descargado")), false, false);
        break;
    case F::ComprobandoIntegridad:
        // Not reached, because this phase has already returned above.
        break;
    }
}

// Gets the package of the version found and moves to step 3 only if the worker reports success;
// with any other result the wizard stays in step 2, where the button can be pressed again. It
// needs the m_objPasos and m_objActualizacion that the search left behind.
void F_TZK_FTP::Descargar()
{
    cmdSalir().SetEnabled(false);
    MostrarEstado(strEstado(18, QStringLiteral("Comprobando descargas")), false, false);
    // Gives ControlProceso the total to show beside the amount read.
    m_dblTamanoEsperado = double(m_objActualizacion->lngSize);
    m_lngContadorIntegridad = 0;
    // The warning about the time it takes is given only when the package is not on disk yet. The
    // worker is called in both cases and decides by its result whether the package will do.
    if (!VUV_FIC::booExisteFichero(strFicheroMemorizado())) {
        Avisar(strObtenerMensaje(61, QStringLiteral("Dependiendo del tamaño de la actualización y de la velocidad de "
                                                    "la conexión, el proceso puede durar varios minutos.")),
               vb::vbInformation);
        MostrarEstado(strEstado(19, QStringLiteral("Iniciando descarga")), true, false);
        // Set before the button is enabled, so that a click is taken as a request to cancel and
        // not as an order to close.
        m_intProceso = 1;
        cmdSalir().SetEnabled(true);
    }
    QString error;
    m_objPasos->objAlEmpezarFase = [this](DKLIB_VAZO::UpdateSteps::Fase f) { EmpezarFase(f); };
    const DKLIB_VAZO::UpdateSteps::Resultado resultado = m_objPasos->Descargar(*m_objActualizacion, this, error);
    // The worker outlives this call, so the callback to the window is not left in it.
    m_objPasos->objAlEmpezarFase = nullptr;
    m_intProceso = 0;
    cmdSalir().SetEnabled(false);
    using R = DKLIB_VAZO::UpdateSteps::Resultado;
    switch (resultado) {
    case R::Correcto:
        m_intPaso = 3;
        break;
    case R::FalloDescarga:
        Avisar(error, vb::vbCritical);
        break;
    case R::TamanoIncorrecto:
        Avisar(QStringLiteral("Tamaño del archivo Incorrecto."), vb::vbExclamation);
        break;
    // A wrong digest and a failed save get the same message, since for the user both mean that the
    // package was not obtained.
    case R::DigestoIncorrecto:
    case R::FalloGuardar:
        Avisar(strObtenerMensaje(22, QStringLiteral("El archivo de actualizaciones no se descargó correctamente")) +
                   QStringLiteral("."),
               vb::vbCritical);
        break;
    // The user asked for this, so no box is shown.
    case R::Cancelado:
        break;
    }
    MostrarEstado(QString(), false, true);
    EstablecerEstado();
}

// Has the worker prepare the downloaded package for the program's folder. On success the window
// closes with m_booTerminarAplicacion set; on failure the wizard stays open, in step 3 or back in
// step 2.
void F_TZK_FTP::Actualizar()
{
    cmdSalir().SetEnabled(false);
    const QString paquete = strFicheroMemorizado();
    bool ok = false;
    // The file may have gone since it was downloaded, for instance if it was deleted while step 3
    // was on screen. The step does not change, and the user can go back to download it again.
    if (!VUV_FIC::booExisteFichero(paquete)) {
        Avisar(strObtenerMensaje(17, QStringLiteral("Archivo no encontrado")) + QStringLiteral(" '") + paquete +
                   QStringLiteral("'."),
               vb::vbExclamation);
    } else if (!m_objPasos->booPreparar(*m_objActualizacion, m_strCarpetaPrograma)) {
        Avisar(strObtenerMensaje(22, QStringLiteral("El archivo de actualizaciones no se descargó correctamente")) +
                   QStringLiteral("."),
               vb::vbCritical);
        // A package refused by its checks was deleted: the next try fetches it again.
        if (!VUV_FIC::booExisteFichero(paquete))
            m_intPaso = 2;
    } else {
        ok = true;
    }
    // It has to be enabled before Unload, because Form_QueryUnload refuses to close while this
    // button is disabled.
    cmdSalir().SetEnabled(true);
    if (ok) {
        // Set before unloading, so that it is already in place when the window closes.
        m_booTerminarAplicacion = true;
        Unload();
        return;
    }
    EstablecerEstado();
}

void F_TZK_FTP::cmd_Click(int Index)
{
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("cmd_Click")), [&] {
        switch (Index) {
        case 0:
            // From step 3 this goes to 2, keeping the version found; from step 2 it goes to 1,
            // where EstablecerEstado discards it.
            if (m_intPaso > 1) {
                --m_intPaso;
                EstablecerEstado();
            }
            break;
        case 1:
            if (m_intPaso == 1) {
                bool nueva = false;
                QString mensaje;
                // The two output arguments matter only in silent mode; here the outcome shows in
                // m_intPaso and in the boxes.
                ProcesoBusqueda(false, nueva, mensaje);
            } else if (m_intPaso == 2) {
                Descargar();
            } else {
                Actualizar();
            }
            break;
        case 2:
            // The backup is not made here: the flag records the request and the wizard closes,
            // after reminding the user how to come back to the update.
            m_booLanzarCopiaSeguridad = true;
            Avisar(strObtenerMensaje(60, QStringLiteral("Recuerde que una vez que haya realizado la copia de "
                                                        "seguridad, deberá acceder a la opción Ayuda / Buscar "
                                                        "actualizaciones")),
                   vb::vbInformation);
            Unload();
            break;
        default:
            break;
        }
    });
}

void F_TZK_FTP::cmdSalir_Click()
{
    // While work is running the click only asks it to stop; the window stays open, and the method
    // that started the work puts the buttons back when it returns.
    if (m_intProceso != 0 && m_objPasos)
        m_objPasos->SolicitarCancelacion();
    else if (m_intProceso == 0)
        Unload();
}

void F_TZK_FTP::lvDetalles_DblClick()
{
    vb::IgnoreErrors([&] {
        forms::ListItem* fila = lvDetalles().SelectedItem();
        // Only the folder row has a tag, so a double click on another row does nothing, nor does
        // one on a folder that no longer exists.
        if (fila && !fila->Tag().isEmpty() && VUV_FIC::booExisteDirectorio(fila->Tag()))
            DKLIB_VAZO::B_API::ExplorarCarpeta(0, fila->Tag());
    });
}

// Receives the worker's progress. A collection with the key ESTADO describes a transfer; one
// without it is taken as progress of the integrity check, and counts only while m_intProceso is 2.
void F_TZK_FTP::ControlProceso(const vb::CollectionPtr& p_colParametros)
{
    if (!p_colParametros || !IsLoaded())
        return;
    if (p_colParametros->Contains(QStringLiteral("ESTADO"))) {
        m_intProceso = 1;
        const int32_t estado = p_colParametros->Item(QStringLiteral("ESTADO")).toInt();
        const double bytes = p_colParametros->Item(QStringLiteral("BYTES_LEIDOS")).toDouble();
        const QLocale es(QLocale::Spanish);
        QString texto;
        switch (estado) {
        case 1:
            texto = strEstado(41, QStringLiteral("Inicializando"));
            break;
        case 2:
            texto = strEstado(42, QStringLiteral("Comprobando conexión con Internet"));
            break;
        case 3:
            texto = strEstado(43, QStringLiteral("Localizando archivo"));
            break;
        case 4:
            // State 4 comes both before and after the first bytes arrive, so the amount is shown
            // only once there is one.
            if (bytes <= 0) {
                texto = strEstado(45, QStringLiteral("Iniciando descarga del archivo"));
            } else {
                texto = strObtenerMensaje(44, QStringLiteral("Descargando archivo")) + QStringLiteral(" ... ") +
                        es.toString(bytes / 1024 / 1024, 'f', 2);
                if (m_dblTamanoEsperado > 0)
                    texto += QStringLiteral(" / ") + es.toString(m_dblTamanoEsperado / 1024 / 1024, 'f', 2);
                texto += QStringLiteral(" Mb");
            }
            break;
        case 5:
            texto = strEstado(46, QStringLiteral("Cerrando conexión"));
            break;
        default:
            // An unknown state is shown by its number, so that the line still tells something.
            texto = QStringLiteral("Proceso en Estado '%1'.").arg(estado);
            break;
        }
        MostrarEstado(texto, true, false);
        return;
    }
    if (m_intProceso != 2)
        return;
    // Only one report in 1200 is shown: MostrarEstado repaints and sleeps 5 milliseconds, so
    // showing 12000 reports would add at least a minute of waiting, against some 50 milliseconds
    // for the ten shown this way.
    if (++m_lngContadorIntegridad >= 1200) {
        m_lngContadorIntegridad = 0;
        MostrarEstado(strObtenerMensaje(21, QStringLiteral("Comprobando integridad del archivo descargado")) +
                          QStringLiteral(" ... ") + p_colParametros->Item(1).toString(),
                      false, false);
    }
}

// A Cancel other than 0 keeps the window open. Closing is refused during a transfer or a check and
// while the exit button is disabled, so that the window does not go away under an operation that
// is still using it.
void F_TZK_FTP::Form_QueryUnload(int& Cancel, int /*UnloadMode*/)
{
    if (m_intProceso == 1 || m_intProceso == 2 || !cmdSalir().Enabled())
        Cancel = 1;
}

void F_TZK_FTP::Form_Unload(int& /*Cancel*/)
{
    // Closes the log with the window and lets go of objGesActualiz; a line written later would
    // open the file again and be added at the end.
    CerrarLog();
    objGesActualiz = nullptr;
}

} // namespace DKLIB_VAZO_Formularios
