/*
 * Lets the user pick a folder by choosing a place in one list and a folder of that place in
 * another. Form_Load puts both lists on the folder in strCarpeta, Drive_Change makes the folder
 * list follow the place, and cmd_Click stores the answer in the public fields and unloads the
 * window. Errors in these steps are ignored, so a place that cannot be read does not interrupt the
 * user.
 */
#include "DKLIB_VAZO/Formularios/F_ESC_CARPETA.h"

#include "forms/ControlKinds.h"
#include "forms/FileSystemLists.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VAZO_Formularios {

namespace {

using namespace forms::kind;

// Enter in the folder list opens the selected folder, so no button is the default one; Enter on a
// focused button presses it.
constexpr forms::ControlDef kControlesEscCarpeta[] = {
    {"fra", -1, Frame, {}, {120, 60, 4335, 3555}, {{"Caption", ""}}},
    {"Folder", -1, DirListBox, {"fra"}, {120, 240, 4095, 2655}, {{"TabIndex", 0}}},
    {"Drive", -1, DriveListBox, {"fra"}, {120, 3045, 4095, 315}, {{"TabIndex", 1}}},
    {"cmd", 0, CommandButton, {}, {1560, 3735, 1335, 375}, {{"Caption", "&Aceptar"}, {"TabIndex", 2}}},
    {"cmd", 1, CommandButton, {}, {3000, 3735, 1455, 375}, {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 3}}},
};

} // namespace

const forms::ControlTable F_ESC_CARPETA::Controles = kControlesEscCarpeta;
DEKOR_REGISTER_WINDOW(F_ESC_CARPETA);

F_ESC_CARPETA::F_ESC_CARPETA() : Form(QStringLiteral("F_ESC_CARPETA"))
{
    SetCaption(QStringLiteral("Seleccionar Carpeta"));
    // Room for the button row and a margin of 120: 3000 + 1455 + 120 = 4575 wide and 3735 + 375 +
    // 120 = 4230 high.
    SetClientSize(4575, 4230);
    SetStartUpPosition(forms::vbStartUpOwner);
    Build(Controles);
    On("Drive_Change", &F_ESC_CARPETA::Drive_Change);
    On("cmd_Click", &F_ESC_CARPETA::cmd_Click);
}

forms::DriveListBox& F_ESC_CARPETA::Drive() const
{
    return CtlAs<forms::DriveListBox>(QStringLiteral("Drive"));
}
forms::DirListBox& F_ESC_CARPETA::Folder() const
{
    return CtlAs<forms::DirListBox>(QStringLiteral("Folder"));
}
forms::CommandButton& F_ESC_CARPETA::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}
forms::Frame& F_ESC_CARPETA::fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("fra"));
}

void F_ESC_CARPETA::Form_Load()
{
    // A folder that cannot be shown leaves the lists where they are.
    vb::IgnoreErrors([&] {
        // The place comes before the folder: a Drive_Change moves the folder list to the place
        // itself, so in the other order strCarpeta would be lost.
        Drive().SetDrive(strCarpeta);
        Folder().SetPath(strCarpeta);
    });
    if (strIdioma == QLatin1String("E")) {
        SetCaption(QStringLiteral("Karpeta aukeratu"));
        cmd(0).SetCaption(QStringLiteral("&Onartu"));
        cmd(1).SetCaption(forms::CancelButtonCaption(true));
    }
}

void F_ESC_CARPETA::Drive_Change()
{
    vb::IgnoreErrors([&] {
        const QString unidad = Drive().Drive();
        // With no place chosen the folder list stays as it is.
        if (!unidad.isEmpty())
            Folder().SetPath(unidad);
    });
}

void F_ESC_CARPETA::cmd_Click(int Index)
{
    vb::IgnoreErrors([&] {
        // Index 0 accepts. With the other button strCarpeta keeps the value the caller gave it,
        // and closing the window by other means leaves booAceptar at its initial false.
        booAceptar = Index == 0;
        if (booAceptar)
            strCarpeta = Folder().Path();
        Unload();
    });
}

} // namespace DKLIB_VAZO_Formularios
