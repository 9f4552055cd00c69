/*
 * Drives a progress bar with a title, a message and a cancel button from settings that are only
 * stored until the window loads. Form_Load copies them into the controls and sets booCargado; from
 * then on the text setters write straight to the controls, and steps move the bar. Avanzar, the
 * timer's tick and the quick finish in Descargar all step through Incrementar. Each step ends in
 * DoEvents, so a click on cancel can arrive while the caller is still working.
 */
#include "Comun/Formularios/F_AVANCE.h"

#include "Comun/Formularios/DialogFrame.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/ProgressBar.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <cmath>

namespace Comun_Formularios {

namespace {

// Must stay equal to the default arguments of Avanzar and Incrementar in the header. Because this
// text means "no message", an empty message is a real one and blanks the label.
const QString kSinMensaje = QStringLiteral("@@##~%");

using namespace forms::kind;

// The timer starts disabled so that no tick arrives before Form_Load has set its interval.
constexpr forms::ControlDef kControlesAvance[] = {
    {"lblTitulo",
     -1,
     Label,
     {},
     {90, 150, 4485, 255},
     {{"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}, {"Alignment", 0}}},
    {"lblMensaje", -1, Label, {}, {180, 600, 3015, 375}, {{"WordWrap", true}}},
    {"cmdCancelar", -1, CommandButton, {}, {3360, 570, 1125, 435}, {{"Cancel", true}}},
    {"Pgb", -1, ProgressBar, {}, {0, 1170, 4740, 375}},
    {"Timer", -1, Timer, {}, {}, {{"Enabled", false}}},
};

} // namespace

const forms::ControlTable F_AVANCE::Controles = kControlesAvance;
DEKOR_REGISTER_WINDOW(F_AVANCE);

F_AVANCE::F_AVANCE() : Form(QStringLiteral("F_AVANCE"))
{
    SetCaption(QStringLiteral("Ostelmark"));
    SetClientSize(4740, 1545);
    Build(Controles);
    auto* cancelar = &cmdCancelar();
    SetDialogFrame(*this, false);

    connect(cancelar, &forms::Control::Click, this, [this] { booCancelarPulsado = true; });
    connect(&Timer(), &forms::Timer::Tick, this, [this] { Timer_Timer(); });

    // The members its callers reach by name.
    DefineProperty(
        QStringLiteral("booCancelarPulsado"), [this] { return booCancelarPulsado; },
        [this](const QVariant& v) { booCancelarPulsado = forms::ToBool(v); });
    DefineProperty(
        QStringLiteral("lngIncremento"), [this] { return lngIncremento; },
        [this](const QVariant& v) { lngIncremento = forms::ToInt(v); });
    // Has a setter but no getter: by name the message can only be written.
    DefineProperty(QStringLiteral("strMensaje"), {}, [this](const QVariant& v) { strMensaje(forms::ToText(v)); });
    DefineMethod(QStringLiteral("Avanzar"), [this](const QVariantList& a) -> QVariant {
        Avanzar(a.isEmpty() ? kSinMensaje : forms::ToText(a[0]));
        return {};
    });
    DefineMethod(QStringLiteral("Descargar"), [this](const QVariantList& a) -> QVariant {
        Descargar(!a.isEmpty() && forms::ToBool(a[0]));
        return {};
    });
}

forms::ProgressBar& F_AVANCE::Pgb() const
{
    return CtlAs<forms::ProgressBar>(QStringLiteral("Pgb"));
}
forms::Label& F_AVANCE::lblTitulo() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblTitulo"));
}
forms::Label& F_AVANCE::lblMensaje() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblMensaje"));
}
forms::CommandButton& F_AVANCE::cmdCancelar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdCancelar"));
}
forms::Timer& F_AVANCE::Timer() const
{
    return CtlAs<forms::Timer>(QStringLiteral("Timer"));
}

// These values repeat the member initialisers in the header; a default changed in one place must
// be changed in the other.
void F_AVANCE::Inicializar()
{
    lngMinimo = 1;
    lngMaximo = 100;
    lngIncremento = 1;
    booHabilitarCancelar = false;
    booVisibleCancelar = true;
    booAutoReverse = false;
    booAutoIncremento = false;
    dblSegundos = 0.3;
    booCancelarPulsado = false;
    booCargado = false;
    m_strTitulo.clear();
    m_strCancelar.clear();
    m_strMensaje.clear();
}

void F_AVANCE::Clear()
{
    Inicializar();
}

// The text is stored even while loaded, and stored first, so a title given before loading is there
// for Form_Load to pick up.
void F_AVANCE::strTitulo(const QString& p_strTitulo)
{
    m_strTitulo = p_strTitulo;
    if (booCargado) {
        vb::IgnoreErrors([&] { lblTitulo().SetCaption(p_strTitulo); });
        forms::DoEvents();
    }
}

void F_AVANCE::strCancelar(const QString& p_strCancelar)
{
    m_strCancelar = p_strCancelar;
    if (booCargado) {
        vb::IgnoreErrors([&] {
            cmdCancelar().SetCaption(p_strCancelar);
            // Visibility follows the text, by the same rule as in Form_Load: a caption of blanks
            // only hides the button, and a later real caption brings it back if booVisibleCancelar
            // allows it.
            cmdCancelar().SetVisible(booVisibleCancelar && !vb::Trim(p_strCancelar).isEmpty());
        });
        forms::DoEvents();
    }
}

void F_AVANCE::strMensaje(const QString& p_strMensaje)
{
    m_strMensaje = p_strMensaje;
    if (booCargado) {
        vb::IgnoreErrors([&] { lblMensaje().SetCaption(p_strMensaje); });
        forms::DoEvents();
    }
}

// Each assignment is trapped on its own, so one that fails does not keep the rest from being
// applied.
void F_AVANCE::Form_Load()
{
    booCargado = true;
    vb::IgnoreErrors([&] { SetTopMost(true); });
    vb::IgnoreErrors([&] { lblMensaje().SetCaption(m_strMensaje); });
    vb::IgnoreErrors([&] { lblTitulo().SetCaption(m_strTitulo); });
    vb::IgnoreErrors([&] { cmdCancelar().SetCaption(m_strCancelar); });
    vb::IgnoreErrors([&] { cmdCancelar().SetEnabled(booHabilitarCancelar); });
    // A cancel button given no text would be a blank square: it shows once it has one.
    vb::IgnoreErrors([&] { cmdCancelar().SetVisible(booVisibleCancelar && !vb::Trim(m_strCancelar).isEmpty()); });
    // A range the bar refuses (a minimum above the maximum) leaves it as it was.
    bool minimo = false;
    // The order of the two limits depends on the range the bar still has. If it ends at 100 and
    // the new range is 200 to 300, the minimum 200 is refused, the maximum 300 is accepted, and
    // the second attempt at the minimum then succeeds.
    vb::IgnoreErrors([&] {
        Pgb().SetMin(lngMinimo);
        minimo = true;
    });
    vb::IgnoreErrors([&] { Pgb().SetMax(lngMaximo); });
    if (!minimo)
        vb::IgnoreErrors([&] { Pgb().SetMin(lngMinimo); });
    vb::IgnoreErrors([&] { Pgb().SetValue(Pgb().Min()); });
    if (booAutoIncremento) {
        // Seconds become whole milliseconds with the fraction dropped: 0.3 gives 300, 0.0125 gives
        // 12.
        vb::IgnoreErrors([&] { Timer().SetInterval(int(std::floor(dblSegundos * 1000.0))); });
        vb::IgnoreErrors([&] { Timer().SetEnabled(true); });
    }
    if (Window())
        Window()->update();
    forms::DoEvents();
    PlaceAboveScreenCentre(*this);
}

void F_AVANCE::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Makes later steps return at once and ends the loop in Descargar if the window goes away
    // during it.
    booCargado = false;
    vb::IgnoreErrors([&] { Timer().SetEnabled(false); });
}

void F_AVANCE::Incrementar(int32_t p_lngValor, const QString& p_strMensaje)
{
    if (!booCargado)
        return;
    if (p_strMensaje != kSinMensaje)
        strMensaje(p_strMensaje);
    vb::IgnoreErrors([&] {
        forms::ProgressBar& bar = Pgb();
        // The restart and the advance happen in the same step: with a range of 1 to 100 and a step
        // of 1, a full bar goes from 100 to 1 and on to 2. Without booAutoReverse a full bar stays
        // full.
        if (bar.Max() <= bar.Value() && booAutoReverse)
            bar.SetValue(bar.Min());
        if (bar.Value() < bar.Max()) {
            // Added as doubles, so the sum cannot overflow 32 bits before it is limited: 95 plus
            // 10 gives 105, which is cut to a maximum of 100.
            double nuevo = vb::CLng(bar.Value() + double(p_lngValor));
            if (nuevo >= bar.Max())
                nuevo = bar.Max();
            bar.SetValue(nuevo);
        }
    });
    forms::DoEvents();
}

void F_AVANCE::Avanzar(const QString& p_strMensaje)
{
    Incrementar(lngIncremento, p_strMensaje);
}

void F_AVANCE::Timer_Timer()
{
    // Descargar clears the flag while the timer is still enabled, so it has to be checked at each
    // tick.
    if (booAutoIncremento)
        Avanzar();
}

void F_AVANCE::Descargar(bool p_booAvanceRapido)
{
    if (p_booAvanceRapido) {
        vb::IgnoreErrors([&] { cmdCancelar().SetEnabled(false); });
        booAutoReverse = false;
        // Ticks let through by DoEvents during the loop below now do nothing, so only the loop
        // moves the bar.
        booAutoIncremento = false;
        // Step by step while the steps get there; a step that does not advance the bar (0 or
        // negative) goes straight to the maximum, so that the finish always ends.
        vb::IgnoreErrors([&] {
            forms::ProgressBar& bar = Pgb();
            // booCargado is tested each round because DoEvents inside Avanzar can unload the
            // window. From 1 with a step of 40 and a maximum of 100 the bar goes 41, 81, 100.
            while (booCargado && bar.Value() < bar.Max()) {
                const double antes = bar.Value();
                if (lngIncremento > 0)
                    Avanzar();
                if (bar.Value() <= antes) {
                    bar.SetValue(bar.Max());
                    break;
                }
            }
        });
    }
    Unload();
}

} // namespace Comun_Formularios
