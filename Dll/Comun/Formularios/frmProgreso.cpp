/*
 * Counts units of work towards a total and shows them as a growing strip, with texts around it and
 * a cancel button. The constructor builds the controls from a table, keeps pointers to them and
 * publishes members by name. Form_Load then applies the texts stored so far and sets booCargado,
 * the flag that lets later writes reach the screen. A unit enters through Avanzar or Incrementar,
 * passes LimitarPintado, changes the count and the bar, and ends in DoEvents, where a click on
 * cancel can be handled. The caller has to read booCancelarPulsado, since nothing here stops the
 * count.
 */
#include "Comun/Formularios/frmProgreso.h"

#include "Comun/Formularios/DialogFrame.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QGroupBox>
#include <cmath>
#include <limits>

namespace Comun_Formularios {

namespace {

// Means "leave the message as it is". An empty string differs from it, so passing one blanks the
// label. The default arguments in the header repeat this literal and must match it.
const QString kSinMensaje = QStringLiteral("@@##~%");
constexpr qint64 kGrisClaro = 0xE0E0E0;
constexpr qint64 kAzul = 0xFF0000; // &H00BBGGRR
// The shortest time between two paints of the window while units arrive.
constexpr int kIntervaloPintadoMs = 40;

using namespace forms::kind;

// Positions and sizes are in twips, relative to the container named in the fourth field; a
// container stands before the controls it holds.
constexpr forms::ControlDef kControlesProgreso[] = {
    {"Frame1", -1, Frame, {}, {0, 0, 5265, 1245}, {{"BackColor", int(kGrisClaro)}}},
    {"lblProceso", -1, Label, {"Frame1"}, {240, 180, 4875, 345}, {{"Alignment", 2}}},
    {"fraEtiqueta", -1, Frame, {"Frame1"}, {150, 660, 4995, 540}, {{"BackColor", int(kGrisClaro)}}},
    {"lblProgreso", -1, Label, {"fraEtiqueta"}, {15, 165, 15, 315}, {{"BackColor", int(kAzul)}}},
    {"lblProcesoGeneral", -1, Label, {}, {180, 1350, 3315, 405}},
    {"cmdCancelar", -1, CommandButton, {}, {3660, 1350, 1485, 435}},
};

} // namespace

const forms::ControlTable frmProgreso::Controles = kControlesProgreso;
DEKOR_REGISTER_WINDOW(frmProgreso);

frmProgreso::frmProgreso() : Form(QStringLiteral("frmProgreso"))
{
    SetClientSize(5235, 1860);
    // Has to come before the lookups below, which find the controls it creates.
    Build(Controles);
    m_fraEtiqueta = &CtlAs<forms::Frame>(QStringLiteral("fraEtiqueta"));
    m_lblProgreso = &CtlAs<forms::Label>(QStringLiteral("lblProgreso"));
    m_lblProceso = &CtlAs<forms::Label>(QStringLiteral("lblProceso"));
    m_lblProcesoGeneral = &CtlAs<forms::Label>(QStringLiteral("lblProcesoGeneral"));
    m_cmdCancelar = &CtlAs<forms::CommandButton>(QStringLiteral("cmdCancelar"));
    // The outer panel is drawn flat, without a frame line.
    if (auto* box = qobject_cast<QGroupBox*>(CtlAs<forms::Frame>(QStringLiteral("Frame1")).Widget()))
        box->setFlat(true);
    auto* cancelar = &cmdCancelar();
    SetDialogFrame(*this, true);

    connect(cancelar, &forms::Control::Click, this, [this] { booCancelarPulsado = true; });
    m_tmrPintado.setSingleShot(true);
    connect(&m_tmrPintado, &QTimer::timeout, this, [this] { PermitirPintado(); });

    // The members its callers reach by name.
    DefineProperty(
        QStringLiteral("booCancelarPulsado"), [this] { return booCancelarPulsado; },
        [this](const QVariant& v) { booCancelarPulsado = forms::ToBool(v); });
    DefineProperty(
        QStringLiteral("lngIncremento"), [this] { return lngIncremento; },
        [this](const QVariant& v) { lngIncremento = forms::ToInt(v); });
    DefineProperty(
        QStringLiteral("lngTotal"), [this] { return lngTotal(); },
        [this](const QVariant& v) { lngTotal(forms::ToInt(v)); });
    // An empty getter: the process text and the message can be written by name but not read.
    DefineProperty(QStringLiteral("strProceso"), {}, [this](const QVariant& v) { strProceso(forms::ToText(v)); });
    DefineProperty(QStringLiteral("strMensaje"), {}, [this](const QVariant& v) { strMensaje(forms::ToText(v)); });
    DefineMethod(QStringLiteral("Avanzar"), [this](const QVariantList& a) -> QVariant {
        Avanzar(a.isEmpty() ? kSinMensaje : forms::ToText(a[0]));
        return {};
    });
    DefineMethod(QStringLiteral("Descargar"), [this](const QVariantList&) -> QVariant {
        Descargar();
        return {};
    });
}

forms::Frame& frmProgreso::fraEtiqueta() const
{
    return *m_fraEtiqueta;
}
forms::Label& frmProgreso::lblProgreso() const
{
    return *m_lblProgreso;
}
forms::Label& frmProgreso::lblProceso() const
{
    return *m_lblProceso;
}
forms::Label& frmProgreso::lblProcesoGeneral() const
{
    return *m_lblProcesoGeneral;
}
forms::CommandButton& frmProgreso::cmdCancelar() const
{
    return *m_cmdCancelar;
}

// Clearing booCargado means that, even on a window still showing, texts are no longer displayed
// and units are ignored until Form_Load runs again.
void frmProgreso::Inicializar()
{
    booHabilitarCancelar = false;
    booCancelarPulsado = false;
    booCargado = false;
    lngActual = 0;
    m_strTitulo.clear();
    m_strCancelar.clear();
    m_strMensaje.clear();
}

void frmProgreso::Clear()
{
    Inicializar();
}

// Keeps the unrounded width for BarWidth, while the label takes the nearest whole twip: 1223.75 is
// stored and 1224 is set.
void frmProgreso::AnchoBarra(float p_sngAncho)
{
    m_sngAnchoBarra = p_sngAncho;
    vb::IgnoreErrors([&] { lblProgreso().SetWidth(int(std::lround(p_sngAncho))); });
}

void frmProgreso::lngTotal(int32_t p_lngTotal)
{
    lngActual = 0;
    m_lngTotal = p_lngTotal;
    AnchoBarra(0);
}

void frmProgreso::strTitulo(const QString& p_strTitulo)
{
    m_strTitulo = p_strTitulo;
    if (booCargado) {
        SetCaption(p_strTitulo);
        forms::DoEvents();
    }
}

void frmProgreso::strCancelar(const QString& p_strCancelar)
{
    m_strCancelar = p_strCancelar;
    if (booCargado) {
        vb::IgnoreErrors([&] { cmdCancelar().SetCaption(p_strCancelar); });
        forms::DoEvents();
    }
}

void frmProgreso::strMensaje(const QString& p_strMensaje)
{
    m_strMensaje = p_strMensaje;
    if (booCargado) {
        vb::IgnoreErrors([&] { lblProceso().SetCaption(p_strMensaje); });
        forms::DoEvents();
    }
}

void frmProgreso::strProceso(const QString& p_strProceso)
{
    if (!booCargado)
        return;
    // Lifts any hold on painting first, because a repaint does nothing while the window's updates
    // are off.
    PermitirPintado();
    vb::IgnoreErrors([&] {
        lblProcesoGeneral().SetCaption(p_strProceso);
        if (QWidget* w = lblProcesoGeneral().Widget())
            w->repaint();
    });
    forms::DoEvents();
}

void frmProgreso::PermitirPintado()
{
    m_tmrPintado.stop();
    if (QWidget* w = Window(); w && !w->updatesEnabled()) {
        w->setUpdatesEnabled(true);
        // Painted now: a paint the window asked for while its updates were off may have been dropped,
        // and the window would then show an old state until something else painted it.
        w->repaint();
    }
}

// Called before a unit's changes. The first unit, or one 40 ms or more after the last painted one,
// is let through and restarts the clock. An earlier one turns updates off and sets the timer for
// the remainder: 15 ms after a painted unit, it waits 25 ms. Later units in that interval find
// updates already off and leave the timer alone, so a steady stream cannot postpone the paint.
void frmProgreso::LimitarPintado()
{
    QWidget* w = Window();
    if (!w)
        return;
    if (!m_Pintado.isValid() || m_Pintado.elapsed() >= kIntervaloPintadoMs) {
        PermitirPintado();
        m_Pintado.start();
    } else if (w->updatesEnabled()) {
        w->setUpdatesEnabled(false);
        m_tmrPintado.start(int(kIntervaloPintadoMs - m_Pintado.elapsed()));
    }
}

void frmProgreso::Form_Load()
{
    booCargado = true;
    PermitirPintado();
    // Makes the first unit after loading paint at once.
    m_Pintado.invalidate();
    vb::IgnoreErrors([&] { SetTopMost(true); });
    vb::IgnoreErrors([&] { lblProceso().SetCaption(m_strMensaje); });
    SetCaption(m_strTitulo);
    vb::IgnoreErrors([&] { cmdCancelar().SetCaption(m_strCancelar); });
    vb::IgnoreErrors([&] { cmdCancelar().SetEnabled(booHabilitarCancelar); });
    if (Window())
        Window()->update();
    forms::DoEvents();
    PlaceAboveScreenCentre(*this);
    vb::IgnoreErrors([&] {
        lblProgreso().SetLeft(10);
        // The strip stays hidden until the first call of Incrementar.
        lblProgreso().SetVisible(false);
    });
}

void frmProgreso::Form_Unload(int& Cancel)
{
    (void)Cancel;
    booCargado = false;
    // Stops the timer and turns updates back on, so that the window is not left with its painting
    // held.
    PermitirPintado();
}

void frmProgreso::Incrementar(int32_t p_lngValor, const QString& p_strMensaje)
{
    if (!booCargado)
        return;
    LimitarPintado();
    vb::IgnoreErrors([&] {
        if (!lblProgreso().Visible())
            lblProgreso().SetVisible(true);
    });
    if (p_strMensaje != kSinMensaje)
        strMensaje(p_strMensaje);
    // A negative value changes only the message; zero redraws the bar without counting.
    if (p_lngValor >= 0) {
        // Added in 64 bits so that the sum cannot overflow; if it exceeds the 32-bit maximum, the
        // count keeps its old value.
        const qint64 suma = qint64(lngActual) + p_lngValor;
        if (suma <= std::numeric_limits<int32_t>::max())
            lngActual = int32_t(suma);
        vb::IgnoreErrors([&] {
            const int marco = fraEtiqueta().Width();
            float ancho = 0;
            // With a frame of 4995, a total of 200 and 50 units done, the width is 4895 / 200 × 50
            // = 1223.75. A total below 1 leaves it at 0, avoiding a division by zero.
            if (m_lngTotal >= 1)
                ancho = float(double(marco - 100) / double(m_lngTotal) * double(lngActual));
            // Reached when the count passes the total: 300 units of 200 would give 7342.5, so the
            // bar is held at 4945.
            if (ancho > float(marco))
                ancho = float(marco - 50);
            AnchoBarra(ancho);
            if (QWidget* w = lblProgreso().Widget())
                w->update();
        });
    }
    forms::DoEvents();
}

void frmProgreso::Avanzar(const QString& p_strMensaje)
{
    Incrementar(lngIncremento, p_strMensaje);
}

void frmProgreso::Descargar()
{
    Unload();
    forms::DoEvents();
}

} // namespace Comun_Formularios
