/*
 * Puts a choice between two option buttons and leaves the answer in booRed. The constructor builds
 * the controls and marks the first option; the single button copies the choice and closes.
 */
#include "Inicio/F_RED.h"

#include "Inicio/NetworkIcon.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kControlesRed[] = {
    {"Label1",
     -1,
     Label,
     {},
     {0, 0, 5415, 735},
     {{"Caption", "Instalación en Red"},
      {"Alignment", 2},
      {"FontBold", true},
      {"FontSize", 12},
      {"BackColor", 0xFFFFFF}}},
    {"Image1", -1, Image, {}, {4620, 120, 480, 480}, {{"Stretch", true}}},
    {"Lbl",
     -1,
     Label,
     {},
     {360, 960, 4695, 255},
     {{"Caption", "Seleccione el tipo de Instalación"}, {"FontBold", true}}},
    {"optRed", 0, OptionButton, {}, {600, 1380, 4215, 315}, {{"Caption", "Instalación NO de Red"}, {"TabIndex", 0}}},
    {"optRed", 1, OptionButton, {}, {600, 1755, 4215, 315}, {{"Caption", "Instalación en Red"}, {"TabIndex", 1}}},
    {"cmd",
     -1,
     CommandButton,
     {},
     {3795, 2340, 1380, 405},
     {{"Caption", "&Continuar"}, {"Default", true}, {"TabIndex", 2}}},
};

} // namespace

const forms::ControlTable F_RED::Controles = kControlesRed;
DEKOR_REGISTER_WINDOW(F_RED);

F_RED::F_RED() : Form(QStringLiteral("F_RED"))
{
    SetCaption(QString());
    SetClientSize(5415, 2940);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    CtlAs<forms::Image>(QStringLiteral("Image1")).SetPicture(NetworkIcon());
    // One option is marked from the start, so pressing "Continuar" at once is a valid answer and
    // gives booRed false.
    optRed(0).SetValue(true);
    On("cmd_Click", &F_RED::cmd_Click);
}

forms::OptionButton& F_RED::optRed(int Index) const
{
    // The control is looked up by name and index at each call; no pointer to it is kept here.
    return CtlAs<forms::OptionButton>(QStringLiteral("optRed"), Index);
}

forms::CommandButton& F_RED::cmd() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"));
}

void F_RED::cmd_Click()
{
    // Only this handler writes booRed, and it reads the option before Unload, while the controls
    // are still there.
    booRed = optRed(1).Value();
    Unload();
}

} // namespace DEKOR_2012_Inicio
