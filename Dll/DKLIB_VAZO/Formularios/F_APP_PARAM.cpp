/*
 * Lets the user edit settings kept in the INI file strIni, in a dialog with four options and four
 * panels that share one place. The constructor builds the controls and connects their events;
 * Form_Load then sets the texts and calls Cargar to fill the controls from the file. The chosen
 * option is not stored anywhere: it is the panel that is visible. Accepting goes through
 * cmd_Click, which checks the input, calls Guardar and closes; cancelling closes without saving.
 * strIni and objGesMsg have to be set before Form_Load runs, because it reads both.
 */
#include "DKLIB_VAZO/Formularios/F_APP_PARAM.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_VAZO/B_API.h"
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/Formularios/CargarMensajesFormulario.h"
#include "DKLIB_VAZO/Formularios/F_ESC_CARPETA.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QWidget>

namespace DKLIB_VAZO_Formularios {

namespace {

using namespace forms::kind;

// Option list on the left, the option's panel on the right (the four panels share one place), the
// option's description under the panel, the program's version at the foot, then the buttons.
constexpr forms::ControlDef kControlesAppParam[] = {
    {"Frame1", -1, Frame, {}, {120, 60, 2295, 3915}, {{"Caption", ""}, {"BackColor", 0xFFFFFF}}},
    {"imgOpc", 0, Image, {"Frame1"}, {900, 150, 480, 480}, {{"Stretch", true}}},
    {"lblOpcion", 0, Label, {"Frame1"}, {90, 645, 2115, 435},
     {{"Caption", "Act&ualizaciones automáticas"}, {"Alignment", 2}, {"WordWrap", true}, {"BackColor", 0xFFFFFF}, {"Tag", "M2"}}},
    {"imgOpc", 1, Image, {"Frame1"}, {900, 1065, 480, 480}, {{"Stretch", true}}},
    {"lblOpcion", 1, Label, {"Frame1"}, {90, 1560, 2115, 435},
     {{"Caption", "&Tipo de instalación de la aplicación"}, {"Alignment", 2}, {"WordWrap", true}, {"BackColor", 0xFFFFFF}, {"Tag", "M3"}}},
    {"imgOpc", 2, Image, {"Frame1"}, {900, 1980, 480, 480}, {{"Stretch", true}}},
    {"lblOpcion", 2, Label, {"Frame1"}, {90, 2475, 2115, 435},
     {{"Caption", "Copia de &seguridad automática"}, {"Alignment", 2}, {"WordWrap", true}, {"BackColor", 0xFFFFFF}, {"Tag", "M4"}}},
    {"imgOpc", 3, Image, {"Frame1"}, {900, 2895, 480, 480}, {{"Stretch", true}}},
    {"lblOpcion", 3, Label, {"Frame1"}, {90, 3390, 2115, 435},
     {{"Caption", "A&rchivo de configuración"}, {"Alignment", 2}, {"WordWrap", true}, {"BackColor", 0xFFFFFF}, {"Tag", "M5"}}},

    {"fraOpciones", 0, Frame, {}, {2535, 60, 5175, 2415}, {{"Caption", ""}}},
    {"optComprobar", 0, OptionButton, {"fraOpciones", 0}, {240, 300, 4695, 315},
     {{"Caption", "Comprobar siempre"}, {"Tag", "M10"}, {"TabIndex", 0}}},
    {"optComprobar", 1, OptionButton, {"fraOpciones", 0}, {240, 720, 3960, 315},
     {{"Caption", "Comprobar cada cierto número de días."}, {"Tag", "M11"}, {"TabIndex", 1}}},
    {"txtIntervalo", -1, TextBox, {"fraOpciones", 0}, {4260, 720, 675, 315},
     {{"Alignment", 1}, {"MaxLength", 3}, {"TabIndex", 2}}},
    {"optComprobar", 2, OptionButton, {"fraOpciones", 0}, {240, 1140, 4695, 315},
     {{"Caption", "No comprobar nunca"}, {"Tag", "M12"}, {"TabIndex", 3}}},

    {"fraOpciones", 1, Frame, {}, {2535, 60, 5175, 2415}, {{"Caption", ""}}},
    {"optTipoInstalacion", 0, OptionButton, {"fraOpciones", 1}, {240, 300, 4695, 315},
     {{"Caption", "Instalación local "}, {"Tag", "M6"}, {"TabIndex", 4}}},
    {"optTipoInstalacion", 1, OptionButton, {"fraOpciones", 1}, {240, 720, 4695, 315},
     {{"Caption", "Instalación en Red"}, {"Tag", "M7"}, {"TabIndex", 5}}},
    {"txtCarpetaRed", -1, TextBox, {"fraOpciones", 1}, {240, 1140, 4095, 315}, {{"TabIndex", 6}}},
    {"cmdCarpetaRed", -1, CommandButton, {"fraOpciones", 1}, {4425, 1140, 510, 315},
     {{"Caption", "..."}, {"TabIndex", 7}}},

    {"fraOpciones", 2, Frame, {}, {2535, 60, 5175, 2415}, {{"Caption", ""}}},
    {"chkKTR", -1, CheckBox, {"fraOpciones", 2}, {240, 300, 4695, 315},
     {{"Caption", "Activar copia de seguridad automática."}, {"Tag", "M13"}, {"TabIndex", 8}}},
    {"Label1", -1, Label, {"fraOpciones", 2}, {240, 840, 3975, 675},
     {{"Caption", "Eliminar el archivo donde se almacenan las copias de seguridad automáticas."},
      {"WordWrap", true},
      {"Tag", "M14"}}},
    {"cmdKTR", -1, CommandButton, {"fraOpciones", 2}, {4335, 840, 600, 555}, {{"Caption", ""}, {"TabIndex", 9}}},

    {"fraOpciones", 3, Frame, {}, {2535, 60, 5175, 2415}, {{"Caption", ""}}},
    {"lblArchivoConfiguracion", -1, Label, {"fraOpciones", 3}, {240, 300, 3975, 1095},
     {{"Caption", "<Archivo de configuración>"}, {"WordWrap", true}}},
    {"cmdArchivoConfiguracion", -1, CommandButton, {"fraOpciones", 3}, {4335, 300, 600, 555},
     {{"Caption", ""}, {"TabIndex", 10}}},

    {"fra", 0, Frame, {}, {2535, 2535, 5175, 1440}, {{"Caption", ""}}},
    {"lblDescripcion", -1, Label, {"fra", 0}, {120, 210, 4935, 1125},
     {{"Caption", "Descripción del apartado seleccionado"}, {"WordWrap", true}}},
    {"fra", 1, Frame, {}, {120, 4035, 7590, 825}, {{"Caption", ""}}},
    {"Image2", -1, Image, {"fra", 1}, {120, 180, 480, 480}, {{"Stretch", true}}},
    {"lblAplicacion", -1, Label, {"fra", 1}, {720, 180, 6735, 555}, {{"Caption", "Descripción de la aplicación"}}},

    {"cmd", 0, CommandButton, {}, {4815, 4980, 1395, 375},
     {{"Caption", "&Aceptar"}, {"Default", true}, {"Tag", "M8"}, {"TabIndex", 11}}},
    {"cmd", 1, CommandButton, {}, {6315, 4980, 1395, 375},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"Tag", "M9"}, {"TabIndex", 12}}},
};

// The dialog's pictures, drawn at 32 by 32: an option's icon, the delete and open buttons, the
// program's picture.
enum class Dibujo { Actualizar, Red, Copia, Configuracion, Borrar, Abrir, Programa };

// Draws one picture in code, on a 32 by 32 canvas whose coordinates are pixels from the top left
// corner. The pen and brush set before the switch apply to each case until it sets its own, so the
// order of calls inside a case matters.
QPixmap DibujoParametros(Dibujo d)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    switch (d) {
    case Dibujo::Actualizar:
        p.setBrush(QColor(70, 150, 220));
        p.drawEllipse(4, 4, 24, 24);
        // The disc is already drawn with the thin dark pen; the white pen set here affects just
        // the three strokes of the arrow.
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(16, 9, 16, 22);
        p.drawLine(10, 16, 16, 22);
        p.drawLine(22, 16, 16, 22);
        break;
    case Dibujo::Red:
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(2, 4, 12, 9);
        p.drawRect(18, 4, 12, 9);
        p.drawRect(10, 20, 12, 9);
        p.drawLine(8, 13, 16, 20);
        p.drawLine(24, 13, 16, 20);
        break;
    case Dibujo::Copia:
        p.setBrush(QColor(90, 90, 160));
        p.drawRect(4, 4, 24, 24);
        // The brush changes between the rectangles because each is filled with the brush in force
        // when it is drawn; the two smaller ones lie over the large one and have to follow it.
        p.setBrush(Qt::white);
        p.drawRect(9, 4, 14, 9);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(9, 18, 14, 10);
        break;
    case Dibujo::Configuracion:
    // The configuration option and the button that opens the file share this picture of a written
    // page, so a change here alters both.
    case Dibujo::Abrir:
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 18, 26);
        p.drawLine(10, 10, 22, 10);
        p.drawLine(10, 15, 22, 15);
        p.drawLine(10, 20, 18, 20);
        break;
    case Dibujo::Borrar:
        p.setBrush(QColor(210, 210, 210));
        p.drawRect(8, 9, 16, 20);
        p.drawRect(5, 5, 22, 4);
        p.drawLine(12, 13, 12, 25);
        p.drawLine(16, 13, 16, 25);
        p.drawLine(20, 13, 20, 25);
        break;
    case Dibujo::Programa:
        p.setBrush(QColor(0, 110, 60));
        p.drawRoundedRect(3, 3, 26, 26, 4, 4);
        p.setPen(QPen(Qt::white, 2));
        p.drawText(QRect(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("349"));
        break;
    }
    return pixmap;
}

// Section names used by both Cargar and Guardar. A value is found again only if it is written
// under the section it is read from, so both take the name from here.
const QString kSecActualizacion = QStringLiteral("Actualizacion");
const QString kSecInstalacion = QStringLiteral("Instalacion");
const QString kSecKTR = QStringLiteral("KTR");

} // namespace

const forms::ControlTable F_APP_PARAM::Controles = kControlesAppParam;
DEKOR_REGISTER_WINDOW(F_APP_PARAM);

// Build comes before anything that touches a control, since the accessors look controls up among
// those it has made. Texts that depend on the message table, and the values from the INI file,
// wait for Form_Load, because the caller sets its fields on the object after construction.
F_APP_PARAM::F_APP_PARAM() : Form(QStringLiteral("F_APP_PARAM"))
{
    SetCaption(QStringLiteral("Configuración de la aplicación"));
    SetClientSize(7830, 5475);
    SetStartUpPosition(forms::vbStartUpOwner);
    Build(Controles);
    imgOpc(0).SetPicture(DibujoParametros(Dibujo::Actualizar));
    imgOpc(1).SetPicture(DibujoParametros(Dibujo::Red));
    imgOpc(2).SetPicture(DibujoParametros(Dibujo::Copia));
    imgOpc(3).SetPicture(DibujoParametros(Dibujo::Configuracion));
    cmdKTR().SetPicture(DibujoParametros(Dibujo::Borrar));
    cmdArchivoConfiguracion().SetPicture(DibujoParametros(Dibujo::Abrir));
    Image2().SetPicture(DibujoParametros(Dibujo::Programa));
    // Handlers are connected by control name and event. The four labels share one name, so a
    // single handler serves them and receives the Index of the one clicked; the same goes for the
    // icons, the option buttons and the two buttons named cmd.
    On("lblOpcion_Click", &F_APP_PARAM::lblOpcion_Click);
    On("imgOpc_Click", &F_APP_PARAM::imgOpc_Click);
    On("optComprobar_Click", &F_APP_PARAM::optComprobar_Click);
    On("optTipoInstalacion_Click", &F_APP_PARAM::optTipoInstalacion_Click);
    On("txtIntervalo_LostFocus", &F_APP_PARAM::txtIntervalo_LostFocus);
    On("cmdCarpetaRed_Click", &F_APP_PARAM::cmdCarpetaRed_Click);
    On("cmdKTR_Click", &F_APP_PARAM::cmdKTR_Click);
    On("cmdArchivoConfiguracion_Click", &F_APP_PARAM::cmdArchivoConfiguracion_Click);
    On("cmd_Click", &F_APP_PARAM::cmd_Click);
    VigilarRaton();
    // Both calls use controls by index, so they need the table to be built already.
    PrepararListaOpciones();
    // The pages are walked as a tab widget's are: Ctrl+PgDn or Ctrl+Tab to the next, Ctrl+PgUp or
    // Ctrl+Shift+Tab to the one before (Shift+Tab comes as Backtab).
    auto* siguiente = new QShortcut(Window());
    siguiente->setKeys({QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    QObject::connect(siguiente, &QShortcut::activated, this, [this] { OpcionSiguiente(1); });
    auto* anterior = new QShortcut(Window());
    anterior->setKeys({QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    // The step of -1 walks backwards; OpcionSiguiente wraps round, so going back from option 0
    // reaches option 3.
    QObject::connect(anterior, &QShortcut::activated, this, [this] { OpcionSiguiente(-1); });
}

F_APP_PARAM::~F_APP_PARAM() = default;

// This and the accessors below find the control by its name, and by its index where the table
// gives one, on each call. The text and the type have to match the control's row in
// kControlesAppParam; renaming a control means changing both, as well as its event name in the
// constructor.
forms::Frame& F_APP_PARAM::Frame1() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Frame1"));
}
forms::Image& F_APP_PARAM::imgOpc(int Index) const
{
    return CtlAs<forms::Image>(QStringLiteral("imgOpc"), Index);
}
forms::Label& F_APP_PARAM::lblOpcion(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblOpcion"), Index);
}
forms::Frame& F_APP_PARAM::fraOpciones(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("fraOpciones"), Index);
}
forms::OptionButton& F_APP_PARAM::optComprobar(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("optComprobar"), Index);
}
forms::TextBox& F_APP_PARAM::txtIntervalo() const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txtIntervalo"));
}
forms::OptionButton& F_APP_PARAM::optTipoInstalacion(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("optTipoInstalacion"), Index);
}
forms::TextBox& F_APP_PARAM::txtCarpetaRed() const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txtCarpetaRed"));
}
forms::CommandButton& F_APP_PARAM::cmdCarpetaRed() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdCarpetaRed"));
}
forms::CheckBox& F_APP_PARAM::chkKTR() const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chkKTR"));
}
forms::Label& F_APP_PARAM::Label1() const
{
    return CtlAs<forms::Label>(QStringLiteral("Label1"));
}
forms::CommandButton& F_APP_PARAM::cmdKTR() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdKTR"));
}
forms::Label& F_APP_PARAM::lblArchivoConfiguracion() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblArchivoConfiguracion"));
}
forms::CommandButton& F_APP_PARAM::cmdArchivoConfiguracion() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdArchivoConfiguracion"));
}
forms::Label& F_APP_PARAM::lblDescripcion() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblDescripcion"));
}
forms::Label& F_APP_PARAM::lblAplicacion() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblAplicacion"));
}
forms::Image& F_APP_PARAM::Image2() const
{
    return CtlAs<forms::Image>(QStringLiteral("Image2"));
}
forms::Frame& F_APP_PARAM::fra(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("fra"), Index);
}
forms::CommandButton& F_APP_PARAM::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// Without a message table the default text is returned with a "$" in front, so "Aceptar" comes
// back as "$Aceptar" and shows that it did not come from a table. With one, the default is passed
// along with the code.
QString F_APP_PARAM::strTextoMensaje(int32_t p_lngCodigo, const QString& p_strDefecto) const
{
    if (!objGesMsg)
        return QStringLiteral("$") + p_strDefecto;
    return objGesMsg->strMensaje(p_lngCodigo, p_strDefecto);
}

// Hovering over an option's label or icon underlines it; over the rest of the dialog, none.
void F_APP_PARAM::VigilarRaton()
{
    // Qt sends a widget move events without a pressed button only if mouse tracking is on, so the
    // labels turn it on. The panels and the remaining areas are watched too, because entering one
    // of them is what tells SubrayarOpcion to remove the underline.
    for (int i = 0; i <= 3; ++i) {
        lblOpcion(i).Widget()->setMouseTracking(true);
        lblOpcion(i).Widget()->installEventFilter(this);
        imgOpc(i).Widget()->installEventFilter(this);
        fraOpciones(i).Widget()->installEventFilter(this);
    }
    Frame1().Widget()->installEventFilter(this);
    lblDescripcion().Widget()->installEventFilter(this);
    Client()->installEventFilter(this);
}

// Makes the option list a stop for the Tab key, placed just before the first update option. The
// buddy is needed for the access letters: a Qt label reacts to the "&" letter in its text only
// when it has one. eventFilter then takes that shortcut over and chooses the label's own option.
void F_APP_PARAM::PrepararListaOpciones()
{
    QWidget* lista = ListaOpciones().Widget();
    lista->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(lista, optComprobar(0).Widget());
    for (int i = 0; i <= 3; ++i)
        lblOpcion(i).SetBuddy(&ListaOpciones());
}

// Moves the choice by p_lngPaso, 1 or -1, and leaves the focus on the list so that further arrow
// keys keep working; OpcionSiguiente takes the same step but moves the focus into the panel.
void F_APP_PARAM::OpcionEnLista(int p_lngPaso)
{
    int i = OpcionSeleccionada();
    // Adding 4 before the remainder keeps it from being negative: from 0 with step -1, (0 - 1 + 4)
    // % 4 is 3, and from 3 with step 1, 8 % 4 is 0. Disabled options are passed over, so with
    // option 2 disabled a step from 1 lands on 3. The loop ends only if some option is enabled;
    // Form_Load disables none but option 2.
    do
        i = (i + p_lngPaso + 4) % 4;
    while (!lblOpcion(i).Enabled());
    SeleccionarOpcion(i);
}

// Handles the arrow keys of the list, the labels' access letters, the dotted focus frame and the
// underline under the mouse. Returning true stops the event here; events not consumed go on to
// Form::eventFilter at the end, which has to stay reachable for them.
bool F_APP_PARAM::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* lista = ListaOpciones().Widget();
    if (watched == lista) {
        if (event->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(event);
            // The keypad flag is masked out because arrow keys can carry it. Any other modifier,
            // such as Ctrl or Shift, lets the key pass on unhandled.
            if (!(tecla->modifiers() & ~Qt::KeypadModifier)) {
                if (tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Left) {
                    OpcionEnLista(-1);
                    return true;
                }
                if (tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_Right) {
                    OpcionEnLista(1);
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The dotted frame is drawn only while the list has the focus, so the labels are
            // repainted when it arrives and when it leaves. The event itself is not consumed.
            for (int i = 0; i <= 3; ++i)
                lblOpcion(i).Widget()->update();
        }
    }
    for (int i = 0; i <= 3; ++i) {
        QWidget* etiqueta = lblOpcion(i).Widget();
        if (watched != etiqueta)
            continue;
        // The label's access letter chooses its option.
        if (event->type() == QEvent::Shortcut) {
            if (lblOpcion(i).Enabled()) {
                SeleccionarOpcion(i);
                PrimerControl(i).SetFocus();
            }
            // Consumed even when the option is disabled, so the label does not go on to give the
            // focus to its buddy.
            return true;
        }
        // The chosen option's label, drawn as it draws itself, then framed with a dotted line in the
        // colour of its text while the list has the focus, as the grids and lists mark their current row.
        if (event->type() == QEvent::Paint && lista->hasFocus() && i == OpcionSeleccionada() && !m_booPintandoFoco) {
            // sendEvent passes through this same filter again. The flag makes the inner paint skip
            // this branch and reach the label; without it the filter would call itself without
            // end. It is cleared straight afterwards so that the next paint draws the frame again.
            m_booPintandoFoco = true;
            QCoreApplication::sendEvent(etiqueta, event);
            m_booPintandoFoco = false;
            // The painter is opened after the label has drawn itself, so the frame lies on top of
            // the text and is not painted over.
            QPainter pintor(etiqueta);
            pintor.setPen(QPen(etiqueta->palette().color(QPalette::WindowText), 1, Qt::DotLine));
            pintor.setBrush(Qt::NoBrush);
            // A one-pixel outline drawn by Qt reaches one pixel beyond the rectangle's width and
            // height. For a label 100 pixels wide the width becomes 99, which puts the right edge
            // in column 99, the last visible one.
            pintor.drawRect(etiqueta->rect().adjusted(0, 0, -1, -1));
            return true;
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        // Stays -1 unless the mouse is over a label or an icon, and -1 makes SubrayarOpcion clear
        // every underline.
        int opcion = -1;
        for (int i = 0; i <= 3; ++i)
            if (watched == lblOpcion(i).Widget() || watched == imgOpc(i).Widget())
                opcion = i;
        SubrayarOpcion(opcion);
    }
    return Form::eventFilter(watched, event);
}

// Shows panel i, hides the other three, sets label i in bold and puts its description under the
// panel. The focus is left alone; callers that want it in the panel call PrimerControl afterwards.
void F_APP_PARAM::SeleccionarOpcion(int i)
{
    // update only asks for a later repaint, so the labels are drawn once the panels below have
    // changed and the dotted frame follows the new choice.
    for (int j = 0; j <= 3; ++j)
        lblOpcion(j).Widget()->update();
    // The descriptions exist only between Form_Load and Form_Unload, hence the null test. Options
    // count from 0 and the collection from 1: option 2 takes item 3. An index outside the
    // collection leaves the previous text.
    if (colDescripciones && i >= 0 && i < colDescripciones->Count())
        lblDescripcion().SetCaption(colDescripciones->Item(i + 1).toString());
    for (int j = 0; j <= 3; ++j) {
        fraOpciones(j).SetVisible(j == i);
        QFont fuente = lblOpcion(j).Font();
        fuente.setBold(j == i);
        lblOpcion(j).SetFont(fuente);
    }
}

// Underlines label i and removes the line from the others; -1 matches no label and so clears all
// four.
void F_APP_PARAM::SubrayarOpcion(int i)
{
    for (int j = 0; j <= 3; ++j) {
        QFont fuente = lblOpcion(j).Font();
        // The font is set only when its underline really changes. Mouse moves call this again and
        // again, and setting the same font each time would be wasted work.
        if (fuente.underline() != (j == i)) {
            fuente.setUnderline(j == i);
            lblOpcion(j).SetFont(fuente);
        }
    }
}

// Reads the choice from the panels, relying on SeleccionarOpcion to show one at a time. The result
// is -1 when none is visible.
int F_APP_PARAM::OpcionSeleccionada() const
{
    for (int j = 0; j <= 3; ++j)
        if (fraOpciones(j).Visible())
            return j;
    return -1;
}

// Goes to the next enabled option in the given direction, wrapping at both ends, and puts the
// focus on that panel's control. It runs from the Ctrl key shortcuts set up in the constructor.
void F_APP_PARAM::OpcionSiguiente(int p_lngPaso)
{
    int i = OpcionSeleccionada();
    do
        i = (i + p_lngPaso + 4) % 4;
    while (!lblOpcion(i).Enabled());
    SeleccionarOpcion(i);
    PrimerControl(i).SetFocus();
}

// Picks the control that takes the focus when panel i is entered. In the two groups of option
// buttons it is the button already chosen, so that entering the panel does not put the focus on a
// different choice; if neither of the later buttons is set, it is the first.
forms::WidgetControl& F_APP_PARAM::PrimerControl(int i) const
{
    switch (i) {
    case 0:
        return optComprobar(optComprobar(1).Value() ? 1 : optComprobar(2).Value() ? 2 : 0);
    case 1:
        return optTipoInstalacion(optTipoInstalacion(1).Value() ? 1 : 0);
    case 2:
        return chkKTR();
    default:
        return cmdArchivoConfiguracion();
    }
}

// Each block has its own trap, so an error in one does not keep the following ones from running.
// Their order matters: the descriptions are created before SeleccionarOpcion(0) needs one, and
// Cargar runs before PrimerControl(0) looks at which button is set.
void F_APP_PARAM::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Form_Load"));
    for (int i = 1; i <= 3; ++i)
        vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
            // Panel 0 gives the place, the size and the colour for the other three, so moving it
            // in the table is enough to move them all.
            fraOpciones(i).Move(fraOpciones(0).Left(), fraOpciones(0).Top(), fraOpciones(0).Width(),
                                fraOpciones(0).Height());
            fraOpciones(i).SetBackColor(fraOpciones(0).BackColor());
        });
    vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
        colDescripciones = vb::Collection::New();
        // The order of these four additions is the order of the options, because SeleccionarOpcion
        // finds a description by position. A new option needs its text added at the matching
        // place.
        colDescripciones->Add(strTextoMensaje(
            15, QStringLiteral("Permite configurar el programa para que este busque actualizaciones de manera "
                               "automática siempre que inicie la aplicación o cada cierto número de días")));
        colDescripciones->Add(strTextoMensaje(16, QStringLiteral("Permite modificar el tipo de instalación del programa")));
        colDescripciones->Add(strTextoMensaje(
            17, QStringLiteral("Permite configurar la copia de seguridad que el programa hace de forma automática")));
        colDescripciones->Add(strTextoMensaje(18, QStringLiteral("Archivo de configuración de la aplicación")));
        SetCaption(strTextoMensaje(1, QStringLiteral("Configuración de la aplicación")));
        // The texts above go through strTextoMensaje, which copes without a table; this call
        // dereferences it and so needs the test. Without a table the controls keep the captions
        // they were built with.
        if (objGesMsg)
            CargarMensajesFormulario(*objGesMsg, *this);
    });
    vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
        // Cleared first so that the placeholder from the table does not remain when the program's
        // file is not found.
        lblAplicacion().SetCaption(QString());
        const QFileInfo exe(win::NativePath(vb::Trim(strArchivoExe)));
        if (!strArchivoExe.isEmpty() && exe.isFile()) {
            // The revision is added only when it is above zero: 3, 2 and 0 give "v3.2", while 3, 2
            // and 5 give "v3.2.5".
            QString version = QStringLiteral("v%1.%2").arg(lngAppMajor).arg(lngAppMinor);
            if (lngAppRevision > 0)
                version += QStringLiteral(".%1").arg(lngAppRevision);
            lblAplicacion().SetCaption(VUV_FIC::strExtraerNombreFichero(strArchivoExe) + QStringLiteral("\r\n") +
                                       exe.lastModified().date().toString(QStringLiteral("dd/MM/yyyy")) +
                                       QStringLiteral("     ") + version);
        }
    });
    vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
        // Disabling the label is what takes option 2 out of reach of the keyboard: the arrow keys,
        // the page shortcuts and the access letter all test lblOpcion(i).Enabled().
        lblOpcion(2).SetEnabled(booHabilitarKTR);
        imgOpc(2).SetEnabled(booHabilitarKTR);
    });
    vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
        SeleccionarOpcion(0);
        Cargar();
        // The focus starts on the update option that is set.
        PrimerControl(0).SetFocus();
    });
}

// True only for "S" in either case; any other stored text counts as false. p_strDefecto is what a
// missing key is taken to hold, so the caller decides what an absent setting means.
bool F_APP_PARAM::booLeerINI(const QString& p_strSeccion, const QString& p_strClave, const QString& p_strDefecto) const
{
    return vb::UCase(VUV_FINI::strLeerValorINI(strIni, p_strSeccion, p_strClave, p_strDefecto)) == QLatin1String("S");
}

// Val takes the number at the start of the text and gives 0 when there is none, so an empty or
// wordy value reads as 0 instead of raising an error.
int32_t F_APP_PARAM::lngLeerINI(const QString& p_strSeccion, const QString& p_strClave) const
{
    return vb::CLng(vb::Val(VUV_FINI::strLeerValorINI(strIni, p_strSeccion, p_strClave, QStringLiteral("0"))));
}

QString F_APP_PARAM::strLeerINI(const QString& p_strSeccion, const QString& p_strClave) const
{
    return VUV_FINI::strLeerValorINI(strIni, p_strSeccion, p_strClave, QString());
}

// Fills the controls from the INI file, as the reverse of Guardar. The final call to
// HabilitarControles is outside the trap, so the dependent controls are brought into line with the
// buttons even if reading stopped halfway.
void F_APP_PARAM::Cargar()
{
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("Cargar")), [&] {
        const bool automatica = booLeerINI(kSecActualizacion, QStringLiteral("Automatica"), QStringLiteral("N"));
        // Two keys hold three choices. "Automatica" S with "Periodo" 7 selects the second button
        // and shows 7; S with an empty or zero "Periodo" selects the first; anything but S selects
        // the third, and "Periodo" is then not read.
        const int32_t intervalo = automatica ? lngLeerINI(kSecActualizacion, QStringLiteral("Periodo")) : 0;
        txtIntervalo().SetText(QString());
        if (automatica && intervalo != 0) {
            optComprobar(1).SetValue(true);
            txtIntervalo().SetText(QString::number(intervalo));
        } else if (automatica) {
            optComprobar(0).SetValue(true);
        } else {
            optComprobar(2).SetValue(true);
        }
        // Only "RED", in any case, means a network installation; a missing or unknown value
        // selects the local one.
        const bool red = vb::UCase(strLeerINI(kSecInstalacion, QStringLiteral("TipoInstalacion"))) == QLatin1String("RED");
        txtCarpetaRed().SetText(strLeerINI(kSecInstalacion, QStringLiteral("CarpetaRed")));
        optTipoInstalacion(red ? 1 : 0).SetValue(true);
        // A missing "Activa" reads as on, as start-up reads it.
        chkKTR().SetValue(booLeerINI(kSecKTR, QStringLiteral("Activa"), QStringLiteral("S")) ? forms::vbChecked
                                                                                          : forms::vbUnchecked);
        lblArchivoConfiguracion().SetCaption(strIni);
    });
    HabilitarControles();
}

// The interval can be edited only with the second update option chosen, and the network folder and
// its button only with the network installation. The two click handlers below repeat these rules
// for their own group and have to agree with this method.
void F_APP_PARAM::HabilitarControles()
{
    txtIntervalo().SetEnabled(optComprobar(1).Value());
    txtCarpetaRed().SetEnabled(optTipoInstalacion(1).Value());
    cmdCarpetaRed().SetEnabled(optTipoInstalacion(1).Value());
}

// Collects the values from the controls and writes them to strIni in two passes. cmd_Click takes
// the result as whether the save went through, and keeps the dialog open if it did not.
bool F_APP_PARAM::Guardar()
{
    return vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(), [&] {
        const bool automatica = !optComprobar(2).Value();
        // The interval counts only for the second button; for the others it is 0 and "Periodo" is
        // written empty. Choosing "always" therefore stores S with no period, which Cargar turns
        // back into the first button.
        const int32_t intervalo = optComprobar(1).Value() ? vb::CLng(vb::Val(txtIntervalo().Text())) : 0;
        const bool red = optTipoInstalacion(1).Value();
        // Each entry is a section with a pair of key and value. The network folder is stored even
        // for a local installation, so it is still there if the user changes back later.
        const QList<std::pair<QString, std::pair<QString, QString>>> valores = {
            {kSecActualizacion, {QStringLiteral("Automatica"), automatica ? QStringLiteral("S") : QStringLiteral("N")}},
            {kSecActualizacion, {QStringLiteral("Periodo"), intervalo > 0 ? QString::number(intervalo) : QString()}},
            {kSecInstalacion, {QStringLiteral("TipoInstalacion"), red ? QStringLiteral("RED") : QStringLiteral("LOCAL")}},
            {kSecInstalacion, {QStringLiteral("CarpetaRed"), txtCarpetaRed().Text()}},
            {kSecKTR, {QStringLiteral("Activa"), chkKTR().Value() == forms::vbChecked ? QStringLiteral("S") : QStringLiteral("N")}},
        };
        // Every value is checked before the first is written, so a refused one writes nothing.
        for (const auto& [seccion, par] : valores)
            VUV_FINI::ComprobarValorINI(par.first, par.second);
        for (const auto& [seccion, par] : valores)
            VUV_FINI::GrabarValorINIComprobado(strIni, seccion, par.first, par.second);
    });
}

void F_APP_PARAM::lblOpcion_Click(int Index)
{
    SeleccionarOpcion(Index);
}

void F_APP_PARAM::imgOpc_Click(int Index)
{
    SeleccionarOpcion(Index);
}

void F_APP_PARAM::optComprobar_Click(int /*Index*/)
{
    txtIntervalo().SetEnabled(optComprobar(1).Value());
}

void F_APP_PARAM::optTipoInstalacion_Click(int /*Index*/)
{
    txtCarpetaRed().SetEnabled(optTipoInstalacion(1).Value());
    cmdCarpetaRed().SetEnabled(optTipoInstalacion(1).Value());
}

// Tidies the typed interval when the user leaves the box: "007" becomes "7", and "abc" or "0"
// becomes empty. If the conversion fails, the text stays as typed.
void F_APP_PARAM::txtIntervalo_LostFocus()
{
    vb::IgnoreErrors([&] {
        const int32_t dias = vb::CLng(vb::Val(txtIntervalo().Text()));
        txtIntervalo().SetText(dias == 0 ? QString() : QString::number(dias));
    });
}

void F_APP_PARAM::cmdCarpetaRed_Click()
{
    vb::IgnoreErrors([&] {
        F_ESC_CARPETA carpeta;
        carpeta.strIdioma = objGesMsg ? objGesMsg->strIdioma : QString();
        // The folder dialog starts at the folder already entered or, when the box is empty, at the
        // one that holds the INI file.
        carpeta.strCarpeta = txtCarpetaRed().Text().isEmpty() ? VUV_FIC::strExtraerRuta(strIni) : txtCarpetaRed().Text();
        carpeta.Show(forms::vbModal, this);
        // The text is replaced only if the dialog was accepted; cancelling it keeps the folder
        // that was there.
        if (carpeta.booAceptar)
            txtCarpetaRed().SetText(carpeta.strCarpeta);
    });
}

// Asks before deleting the file named under "ArchivoKTR" and leaves the loop in one of four ways:
// no name stored, file not there, answer other than yes, or deletion failed.
void F_APP_PARAM::cmdKTR_Click()
{
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QString(), vb::vbInformation), [&] {
        // There is no exit after a successful deletion. The next turn reads the name again, finds
        // the file gone and shows message 27, which so serves as the confirmation too.
        for (;;) {
            const QString fichero = VUV_FINI::strLeerValorINI(strIni, kSecKTR, QStringLiteral("ArchivoKTR"), QString());
            if (fichero.isEmpty())
                return;
            if (!VUV_FIC::booExisteFichero(fichero)) {
                vb::MsgBox(strTextoMensaje(27, QStringLiteral("El archivo ya está eliminado")), vb::vbInformation,
                           Caption());
                return;
            }
            if (vb::MsgBox(strTextoMensaje(28, QStringLiteral("¿Desea eliminar el archivo de copia de seguridad "
                                                              "automática?")),
                           vb::vbYesNo | vb::vbQuestion, Caption()) != vb::vbYes)
                return;
            if (!VUV_FIC::booBorrarFichero(fichero)) {
                vb::MsgBox(strTextoMensaje(29, QStringLiteral("No se pudo eliminar el archivo")), vb::vbCritical,
                           Caption());
                return;
            }
        }
    });
}

// Opens the file as it is on disk. Changes made in the dialog are not in it until they are
// accepted, since Guardar is the one that writes them.
void F_APP_PARAM::cmdArchivoConfiguracion_Click()
{
    QString parametros;
    QString carpeta;
    DKLIB_VAZO::B_API::booAbrirConProgramaAsociado(0, strIni, parametros, carpeta);
}

// Index 0 accepts and 1 cancels. Accepting checks the input, saves, tells the user to restart and
// closes; each step runs only if fallo is still false. Cancelling skips the whole block, so fallo
// stays false and the dialog closes at once.
void F_APP_PARAM::cmd_Click(int Index)
{
    bool fallo = false;
    int panel = 0;
    QString mensaje;
    // The callback turns an exception into a failure, which keeps the dialog open instead of
    // saving unchecked input.
    const vb::ErrorHandler error(QStringLiteral("cmd_Click"), vb::vbInformation, false,
                                 [&](const std::exception&) { fallo = true; });
    if (Index == 0) {
        vb::Trap(DKLIB_VAZO::Componente(), error, [&] {
            // Val gives 0 for an empty or wordy box, so this one test refuses a missing number as
            // well as zero or a negative one.
            if (optComprobar(1).Value() && vb::Val(txtIntervalo().Text()) <= 0) {
                mensaje = strTextoMensaje(31, QStringLiteral("Debe introducir un número superior a cero"));
                fallo = true;
                return;
            }
            // From here on a failure concerns the installation, so its message is shown with panel
            // 1; the interval check above returned with panel still 0.
            panel = 1;
            // Leaves only the lambda, with fallo unset: a local installation needs no folder check
            // and goes straight on to the save.
            if (!optTipoInstalacion(1).Value())
                return;
            const QString carpeta = vb::Trim(txtCarpetaRed().Text());
            if (carpeta.isEmpty()) {
                mensaje = strTextoMensaje(19, QStringLiteral("Debe indicar la carpeta de Red de Instalación de la "
                                                             "aplicación"));
                fallo = true;
            } else if (!VUV_FIC::booExisteDirectorio(carpeta)) {
                mensaje = strTextoMensaje(20, QStringLiteral("No se encuentra la carpeta de Red"));
                fallo = true;
            } else {
                // Just the file names of the two databases are kept and joined to the chosen
                // folder, whatever path they had before. Both files must exist there; if either is
                // missing, the message lists both full paths.
                const QString red =
                    VUV_FIC::strComponerRuta(carpeta, VUV_FIC::strExtraerNombreFichero(strBaseDatosRed));
                const QString escritura =
                    VUV_FIC::strComponerRuta(carpeta, VUV_FIC::strExtraerNombreFichero(strBaseDatosEscritura));
                if (!VUV_FIC::booExisteFichero(red) || !VUV_FIC::booExisteFichero(escritura)) {
                    mensaje = strTextoMensaje(21, QStringLiteral("La carpeta de Red seleccionada no contiene una "
                                                                 "instalación en Red")) +
                              QStringLiteral("\r\n\r\n") +
                              strTextoMensaje(22, QStringLiteral("No se han encontrado los archivos necesarios")) +
                              QStringLiteral("\r\n\r\n") + red + QStringLiteral("\r\n") + escritura;
                    fallo = true;
                }
            }
        });
        // After an exception mensaje is normally still empty, so this box is for failed checks.
        // The panel is brought to the front first, so that the user sees the field the message
        // speaks of.
        if (fallo && !mensaje.isEmpty()) {
            SeleccionarOpcion(panel);
            vb::MsgBox(mensaje, vb::vbExclamation, Caption());
        }
        // A save that fails has shown its box: the dialog stays open rather than report the change.
        if (!fallo && !Guardar())
            fallo = true;
        if (!fallo)
            vb::MsgBox(strTextoMensaje(25, QStringLiteral("Para que tengan efecto los cambios, debe reiniciar la "
                                                          "aplicación")),
                       vb::vbExclamation, Caption());
    }
    if (!fallo)
        Unload();
}

// Releases the message table and the descriptions. strTextoMensaje and SeleccionarOpcion test for
// null, so a late call to either still works, with default texts and an unchanged description.
void F_APP_PARAM::Form_Unload(int& /*Cancel*/)
{
    objGesMsg.reset();
    colDescripciones.reset();
}

} // namespace DKLIB_VAZO_Formularios
