/*
 * Builds a fixed notice window from a table of controls and shows it modally for the length of one
 * call. Mostrar sets the language and the tick box flag before Show, because Form_Load reads both.
 * A click on the tick box writes the choice to the INI file at once, so nothing is left to save
 * when the button unloads the window.
 */
#include "EntradaDatos/F_INFOR.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/Mdi.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;

// Each row gives name, index (-1 for a control outside an array), kind, container (empty for the
// form itself), then left, top, width, height and the starting properties. The outer Shape1 frame
// spans 60 + 6375 = 6435, which leaves a margin of 60 in the client width of 6495. The button is
// both Default and Cancel, so Enter and Esc press it too.
constexpr forms::ControlDef kControles[] = {
    {"Shape1", 0, Frame, {}, {120, 120, 6255, 3015}, {{"Caption", ""}}},
    {"Shape1", 1, Frame, {}, {60, 60, 6375, 3135}, {{"Caption", ""}}},
    {"Frame1",
     -1,
     Frame,
     {},
     {240, 240, 6015, 2775},
     {{"Caption", "Con esta versión se pueden realizar las siguientes declaraciones: "}}},
    {"lbl", 7, Label, {"Frame1", -1}, {240, 360, 5535, 255}, {{"Caption", "Impresos y soporte"}, {"FontBold", true}}},
    {"lbl", 1, Label, {"Frame1", -1}, {480, 660, 5295, 255}, {{"Caption", "Anuales de los ejercicios 2002 y 2003"}}},
    {"lbl", 3, Label, {"Frame1", -1}, {480, 960, 5295, 255}, {{"Caption", "Mensaules del ejercicio 2010"}}},
    {"lbl",
     2,
     Label,
     {"Frame1", -1},
     {480, 1260, 5295, 255},
     {{"Caption", "Trimestrales de los ejercicios 2002, 2003 y 2004"}}},
    {"lbl", 4, Label, {"Frame1", -1}, {240, 1680, 5535, 255}, {{"Caption", "Presentación telemática"}, {"FontBold", true}}},
    {"lbl", 5, Label, {"Frame1", -1}, {480, 1980, 5295, 255}, {{"Caption", "Anuales y 4ºTrimestre del 2003"}}},
    {"lbl", 6, Label, {"Frame1", -1}, {480, 2280, 5295, 255}, {{"Caption", "Trimestrales del ejercicio 2004"}}},
    {"chk", 0, CheckBox, {}, {240, 3360, 4200, 315}, {{"Caption", "No volver a mostrar esta pantalla"}, {"TabIndex", 1}}},
    {"cmd", 0, CommandButton, {}, {4920, 3300, 1455, 405}, {{"Caption", "&Aceptar"}, {"Default", true}, {"Cancel", true}, {"TabIndex", 0}}},
};

} // namespace

const forms::ControlTable F_INFOR::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_INFOR);

F_INFOR::F_INFOR() : Form(QStringLiteral("F_INFOR"))
{
    SetCaption(QStringLiteral("Declaraciones válidas"));
    SetClientSize(6495, 3900);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    On("chk_Click", &F_INFOR::chk_Click);
    On("cmd_Click", &F_INFOR::cmd_Click);
}

forms::CheckBox& F_INFOR::chk(int Index) const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chk"), Index);
}

// The tick box's visibility is set after the general initialisation, so the caller's flag has the
// last word on it.
void F_INFOR::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Carga del formulario"));
    vb::Trap(vb::Componente(), error, [&] {
        VarGlobal::InicializarPantalla(*this, QStringLiteral("F_INFOR"), strIdioma, true);
    });
    vb::Trap(vb::Componente(), error, [&] { chk(0).SetVisible(booMostrarCheck); });
}

void F_INFOR::chk_Click(int Index)
{
    // The file the main window reads at its first activation.
    vb::IgnoreErrors([&] {
        // The value is the reverse of the tick: the caption says not to show the screen again
        // while the key says to show it. Ticked writes "N", and clearing the tick writes "S" back.
        // A write that raises an error goes unreported and the window stays usable.
        const QString valor = chk(Index).Value() == forms::vbChecked ? QStringLiteral("N") : QStringLiteral("S");
        const QString ini = VUV_FIC::strComponerRuta(VarGlobal::Instance().strRutaAplicacion,
                                                     DEKOR_2012_Inicio::Mdi::kFicheroINI);
        VUV_FINI::GrabarValorINI(ini, QStringLiteral("Instalacion"), QStringLiteral("Mostrar"), valor);
    });
}

void F_INFOR::cmd_Click(int)
{
    vb::IgnoreErrors([&] { Unload(); });
}

// The window is a local object: the modal Show returns only once it has closed, so it outlives its
// own display. Nothing is handed back, since the choice is already in the INI file.
void PantallaInformacion::Mostrar(const QString& p_strIdioma, bool p_booMostrarCheck)
{
    F_INFOR pantalla;
    pantalla.strIdioma = p_strIdioma;
    pantalla.booMostrarCheck = p_booMostrarCheck;
    pantalla.Show(forms::vbModal);
}

} // namespace DEKOR_2012_EntradaDatos
