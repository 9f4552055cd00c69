/*
 * Takes a folder from the user and accepts it only when it exists or can be created. Examinar
 * opens the folder picker and merely fills the text box; Aceptar works from that box, so a typed
 * path and a picked one are treated alike. The public results are set just before the window
 * closes, and a refused folder leaves it open for another try.
 */
#include "Inicio/F_RUTA_BD.h"

#include "Comun/Formularios/F_SELECDIRECT.h"
#include "Comun/VUV_FIC.h"
#include "Inicio/NetworkIcon.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kControlesRutaBD[] = {
    {"Label1",
     -1,
     Label,
     {},
     {0, 0, 6615, 735},
     {{"Caption", "Instalación en Red"},
      {"Alignment", 2},
      {"FontBold", true},
      {"FontSize", 12},
      {"BackColor", 0xFFFFFF}}},
    {"Image1", -1, Image, {}, {5820, 120, 480, 480}, {{"Stretch", true}}},
    {"Lbl",
     -1,
     Label,
     {},
     {240, 900, 6135, 495},
     {{"Caption", "Indique la Carpeta de Red donde el programa ubicará los datos compartidos"}, {"WordWrap", true}}},
    {"txt", 0, TextBox, {}, {240, 1500, 4815, 315}, {{"Text", ""}, {"TabIndex", 0}}},
    {"cmd", 0, CommandButton, {}, {5160, 1470, 1215, 375}, {{"Caption", "&Examinar"}, {"TabIndex", 1}}},
    {"cmd",
     1,
     CommandButton,
     {},
     {3720, 2160, 1215, 405},
     {{"Caption", "&Aceptar"}, {"Default", true}, {"TabIndex", 2}}},
    {"cmd",
     2,
     CommandButton,
     {},
     {5160, 2160, 1215, 405},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 3}}},
};

const QString kTituloBuscarBD = QStringLiteral("Buscar Base de Datos");

// Both kinds of slash count, since the path may be typed in the Windows or the Unix manner.
bool EsSeparadorRuta(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

} // namespace

const forms::ControlTable F_RUTA_BD::Controles = kControlesRutaBD;
DEKOR_REGISTER_WINDOW(F_RUTA_BD);

F_RUTA_BD::F_RUTA_BD() : Form(QStringLiteral("F_RUTA_BD"))
{
    SetCaption(QString());
    SetClientSize(6615, 2760);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    CtlAs<forms::Image>(QStringLiteral("Image1")).SetPicture(NetworkIcon());
    On("cmd_Click", &F_RUTA_BD::cmd_Click);
}

forms::TextBox& F_RUTA_BD::txt(int Index) const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txt"), Index);
}

forms::CommandButton& F_RUTA_BD::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

void F_RUTA_BD::cmd_Click(int Index)
{
    // Cleared at each click before the action runs, so true can only come from an Aceptar that
    // went through to its end.
    booAceptado = false;
    switch (Index) {
    case 0:
        vb::Trap(vb::Componente(), kTituloBuscarBD, [&] { Examinar(); });
        break;
    case 1:
        vb::Trap(vb::Componente(), kTituloBuscarBD, [&] { Aceptar(); });
        break;
    default:
        Unload();
        break;
    }
}

void F_RUTA_BD::Examinar()
{
    Comun_Formularios::F_SELECDIRECT seleccion;
    seleccion.Show(forms::vbModal, this);
    // A cancelled picker leaves the path already in the box untouched.
    if (seleccion.booAceptado)
        txt(0).SetText(vb::Trim(seleccion.strPath));
}

void F_RUTA_BD::Aceptar()
{
    QString ruta = vb::Trim(txt(0).Text());
    // The text was trimmed above, so a box with only spaces is refused as well.
    if (ruta.isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe especificar la ruta."), vb::vbExclamation, QString());
        txt(0).SetFocus();
        return;
    }
    // One final separator goes; the root alone keeps its own.
    if (ruta.size() > 1 && EsSeparadorRuta(ruta.back()))
        ruta.chop(1);
    // The order matters: the folder is created first and then looked for on disk, so success
    // reported by the first call is not enough without a real directory.
    if (!VUV_FIC::booCrearRuta(ruta) || !VUV_FIC::booExisteDirectorio(ruta)) {
        vb::MsgBox(QStringLiteral("No se ha podido crear la carpeta ") + ruta, vb::vbCritical, kTituloBuscarBD);
        return;
    }
    // The stored path is the one without its final separator, not the text of the box.
    booAceptado = true;
    strRuta = ruta;
    Unload();
}

} // namespace DEKOR_2012_Inicio
