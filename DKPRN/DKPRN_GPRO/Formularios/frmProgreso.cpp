/*
 * Builds the progress window from a control table and turns a confirmed cancellation into a flag.
 * The button and the title bar's close ask the same question, and a Yes only sets booCancelado:
 * the job has to look at it and stop by itself. The language is read once, while loading; the
 * question's text is read each time it is asked.
 */
#include "DKPRN_GPRO/Formularios/frmProgreso.h"

#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QEvent>
#include <QGroupBox>

namespace DKPRN_GPRO_Formularios {

namespace {

using namespace forms::kind;

constexpr int kGrisClaroProgreso = 0xE0E0E0;
constexpr int kAzulProgreso = 0xFF0000; // &H00BBGGRR
constexpr int kBlancoProgreso = 0xFFFFFF;

// Positions are relative to the container. The bar is the label lblProgreso, widened from outside
// up to the 4995 of fraEtiqueta, the frame that holds it.
constexpr forms::ControlDef kControlesProgresoImpresion[] = {
    {"Frame1", -1, Frame, {}, {0, 0, 5265, 1245}, {{"BackColor", kGrisClaroProgreso}}},
    {"lblProceso", -1, Label, {"Frame1"}, {240, 180, 4875, 345}, {{"Alignment", 2}}},
    {"fraEtiqueta", -1, Frame, {"Frame1"}, {150, 660, 4995, 540}, {{"BackColor", kGrisClaroProgreso}}},
    {"lblProgreso", -1, Label, {"fraEtiqueta"}, {0, 165, 15, 315}, {{"BackColor", kAzulProgreso}}},
    {"lblPorcentajeProgreso",
     -1,
     Label,
     {"fraEtiqueta"},
     {0, 165, 615, 315},
     {{"BackColor", kAzulProgreso}, {"ForeColor", kBlancoProgreso}, {"Alignment", 2}, {"Visible", false}}},
    {"lblProcesoGeneral", -1, Label, {}, {180, 1350, 3315, 405}},
    {"cmdCancelar", -1, CommandButton, {}, {3660, 1350, 1485, 435}, {{"Caption", "&Cancelar"}}},
};

} // namespace

const forms::ControlTable frmProgreso::Controles = kControlesProgresoImpresion;
DEKOR_REGISTER_WINDOW(frmProgreso);

frmProgreso::frmProgreso() : Form(QStringLiteral("frmProgreso"))
{
    SetCaption(QStringLiteral("Nombre de la aplicación"));
    SetClientSize(5235, 1860);
    // The controls exist only from here on, so the steps that fetch them by name come after.
    Build(Controles);
    // The upper part is drawn flat, without a frame line.
    for (forms::Frame* marco : {&Frame1(), &fraEtiqueta()})
        if (auto* caja = qobject_cast<QGroupBox*>(marco->Widget()))
            caja->setFlat(true);
    if (QWidget* boton = cmdCancelar().Widget())
        boton->installEventFilter(this);
    On("cmdCancelar_Click", &frmProgreso::cmdCancelar_Click);
}

frmProgreso::~frmProgreso() = default;

forms::Frame& frmProgreso::Frame1() const
{
    // The name must be the one in the control table, here and in the accessors below.
    return CtlAs<forms::Frame>(QStringLiteral("Frame1"));
}
forms::Label& frmProgreso::lblProceso() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblProceso"));
}
forms::Frame& frmProgreso::fraEtiqueta() const
{
    return CtlAs<forms::Frame>(QStringLiteral("fraEtiqueta"));
}
forms::Label& frmProgreso::lblProgreso() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblProgreso"));
}
forms::Label& frmProgreso::lblPorcentajeProgreso() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblPorcentajeProgreso"));
}
forms::Label& frmProgreso::lblProcesoGeneral() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblProcesoGeneral"));
}
forms::CommandButton& frmProgreso::cmdCancelar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdCancelar"));
}

void frmProgreso::Form_Load()
{
    vb::IgnoreErrors([&] {
        // An empty language counts as other than "C"; " c " counts as "C".
        cmdCancelar().SetCaption(forms::CancelButtonCaption(vb::Trim(vb::UCase(strIdioma)) != QLatin1String("C")));
    });
    vb::IgnoreErrors([&] {
        // Centres the window: on a screen 15360 wide, a width of 5235 gives 5062.5, rounded to the
        // even 5062.
        Move(vb::CLng((forms::Screen::Width() - Width()) / 2.0), vb::CLng((forms::Screen::Height() - Height()) / 2.0));
    });
    // Loading wipes the title, so one set earlier is lost; the manager loads the window before
    // setting it.
    SetCaption(QString());
    vb::IgnoreErrors([&] { lblProceso().SetCaption(QString()); });
    vb::IgnoreErrors([&] { lblProgreso().SetWidth(0); });
    if (QWidget* w = Window())
        w->update();
}

bool frmProgreso::booConfirmarCancelacion()
{
    return vb::MsgBox(strMensajeCancelacion, vb::vbYesNo | vb::vbQuestion, Caption()) == vb::vbYes;
}

void frmProgreso::cmdCancelar_Click()
{
    // A No leaves the flag alone, so it does not take back an earlier Yes.
    if (booConfirmarCancelacion())
        booCancelado = true;
}

void frmProgreso::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Only a close from the window's own menu or title bar asks; an unload by code, such as the
    // manager's destructor, passes without a question.
    if (UnloadMode != forms::vbFormControlMenu)
        return;
    // After a Yes, Cancel stays as it came and the window goes on closing; after a No, 1 keeps it
    // open.
    if (booConfirmarCancelacion())
        booCancelado = true;
    else
        Cancel = 1;
}

bool frmProgreso::eventFilter(QObject* watched, QEvent* event)
{
    // Over the cancel button the window shows the ordinary pointer.
    if (event->type() == QEvent::Enter && watched == cmdCancelar().Widget())
        SetMousePointer(forms::vbDefault);
    // The event is not used up by the pointer change; the base class still decides on it.
    return Form::eventFilter(watched, event);
}

} // namespace DKPRN_GPRO_Formularios
