/*
 * Builds a small fixed-size window from a table of controls and drives its progress bar. The
 * constructor creates the controls, loading puts the bar at its minimum, and each step then adds
 * one to its value, so steps counted before the load are lost.
 */
#include "Presentacion/F_MENSAJES.h"

#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/ProgressBar.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Presentacion {

namespace {

using namespace forms::kind;

// Lbl has index 0 and is fetched as Lbl(0); the entries with -1 are fetched by name alone. The
// frame keeps a margin of 60 inside the 5040 by 1260 client area: 5040 - 4980 = 60 and 1260 - 1200
// = 60.
constexpr forms::ControlDef kControlesMensajes[] = {
    {"Lbl", 0, Label, {}, {240, 180, 4560, 495}, {{"WordWrap", true}, {"Alignment", 2}}},
    {"pgb", -1, ProgressBar, {}, {240, 780, 4560, 255}},
    // The frame around the contents.
    {"Line1", -1, Line, {}, {}, {{"X1", 60}, {"Y1", 60}, {"X2", 4980}, {"Y2", 60}}},
    {"Line2", -1, Line, {}, {}, {{"X1", 60}, {"Y1", 1200}, {"X2", 4980}, {"Y2", 1200}}},
    {"Line3", -1, Line, {}, {}, {{"X1", 60}, {"Y1", 60}, {"X2", 60}, {"Y2", 1200}}},
    {"Line4", -1, Line, {}, {}, {{"X1", 4980}, {"Y1", 60}, {"X2", 4980}, {"Y2", 1200}}},
};

} // namespace

const forms::ControlTable F_MENSAJES::Controles = kControlesMensajes;
DEKOR_REGISTER_WINDOW(F_MENSAJES);

F_MENSAJES::F_MENSAJES() : Form(QStringLiteral("F_MENSAJES"))
{
    SetCaption(QStringLiteral("Ostelmark"));
    SetClientSize(5040, 1260);
    Build(Controles);
}

forms::Label& F_MENSAJES::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}

forms::ProgressBar& F_MENSAJES::pgb() const
{
    return CtlAs<forms::ProgressBar>(QStringLiteral("pgb"));
}

void F_MENSAJES::Form_Load()
{
    // The minimum is set first because the value is then read from it.
    vb::IgnoreErrors([&] {
        pgb().SetMin(0);
        pgb().SetValue(pgb().Min());
    });
}

void F_MENSAJES::strMensaje(const QString& p_strValor)
{
    Lbl(0).SetCaption(p_strValor);
}

void F_MENSAJES::lngMaximo(int32_t p_lngValor)
{
    // Not wrapped in IgnoreErrors: an error the bar raises here reaches the caller.
    pgb().SetMax(p_lngValor);
}

void F_MENSAJES::Incrementar()
{
    // Past the maximum the bar refuses the value and stays where it is.
    vb::IgnoreErrors([&] { pgb().SetValue(pgb().Value() + 1); });
}

} // namespace DEKOR_2012_Presentacion
