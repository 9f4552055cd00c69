/*
 * Asks for the folder and name of a backup to be written. The drive list moves the folder list,
 * and the text box decides whether Accept can be pressed. cmd_Click keeps the folder and the
 * trimmed name before unloading, and strArchivoEscogido builds the full path from them afterwards.
 * The default folder, default name and language have to be set before the window loads.
 */
#include "DKLIB_GCS/Formularios/F_GUARDAR.h"

#include "Comun/Formularios/DialogFrame.h"
#include "DKLIB_GCS/Componente.h"
#include "forms/ControlKinds.h"
#include "forms/FileSystemLists.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GCS_Formularios {

namespace {

using namespace forms::kind;

// Drive, folder and name controls name Frame1 as their container, so their positions count from
// the frame's corner; the two buttons stand directly on the window.
constexpr forms::ControlDef kControlesGuardar[] = {
    {"Frame1", -1, Frame, {}, {0, 0, 3855, 3705}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}}},
    {"Unidad", -1, DriveListBox, {"Frame1"}, {120, 150, 3645, 315}, {{"TabIndex", 4}}},
    {"Carpeta", -1, DirListBox, {"Frame1"}, {90, 600, 3645, 2565}, {{"TabIndex", 3}}},
    {"txtArchivo", -1, TextBox, {"Frame1"}, {90, 3300, 3675, 285}, {{"TabIndex", 2}}},
    {"cmd", 0, CommandButton, {}, {4080, 150, 1335, 435}, {{"Caption", "&Aceptar"}, {"TabIndex", 0}}},
    {"cmd", 1, CommandButton, {}, {4080, 630, 1335, 435}, {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 1}}},
};

} // namespace

const forms::ControlTable F_GUARDAR::Controles = kControlesGuardar;
DEKOR_REGISTER_WINDOW(F_GUARDAR);

F_GUARDAR::F_GUARDAR() : Form(QStringLiteral("F_GUARDAR"))
{
    SetCaption(QStringLiteral("Indicar el nombre del fichero donde crear la copia de seguridad"));
    SetClientSize(5565, 3720);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    Comun_Formularios::SetDialogFrame(*this, true);
    On("cmd_Click", &F_GUARDAR::cmd_Click);
    On("Unidad_Change", &F_GUARDAR::Unidad_Change);
    On("txtArchivo_Change", &F_GUARDAR::txtArchivo_Change);
}

forms::Frame& F_GUARDAR::Frame1() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Frame1"));
}
forms::DriveListBox& F_GUARDAR::Unidad() const
{
    return CtlAs<forms::DriveListBox>(QStringLiteral("Unidad"));
}
forms::DirListBox& F_GUARDAR::Carpeta() const
{
    return CtlAs<forms::DirListBox>(QStringLiteral("Carpeta"));
}
forms::TextBox& F_GUARDAR::txtArchivo() const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txtArchivo"));
}
forms::CommandButton& F_GUARDAR::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

void F_GUARDAR::Form_Load()
{
    vb::Trap(DKLIB_GCS::Componente(), "Form Load", [&] {
        if (!strPathDefecto.isEmpty()) {
            // Unidad_Change sends the folder list to the drive's root without comparing first, so
            // the default folder has to be set after the drive.
            Unidad().SetDrive(strPathDefecto);
            Carpeta().SetPath(strPathDefecto);
        } else {
            // The drive list shows the root of the folder the list opened by itself.
            vb::IgnoreErrors([&] { Unidad().SetDrive(Carpeta().Path()); });
        }
        if (!strArchivoDefecto.isEmpty())
            txtArchivo().SetText(strArchivoDefecto);
        PonerTextos();
        // Called directly because without a default name the text never changes, and Accept would
        // stay enabled over an empty box.
        txtArchivo_Change();
    });
}

void F_GUARDAR::PonerTextos()
{
    const bool eus = strIdioma == QLatin1String("E");
    SetCaption(eus ? QStringLiteral("Adierazi segurtasun kopia gordeko den fitxategiaren izena")
                   : QStringLiteral("Indicar el nombre del fichero donde crear la copia de seguridad"));
    cmd(0).SetCaption(eus ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
    cmd(1).SetCaption(forms::CancelButtonCaption(eus));
    Comun_Formularios::WidenForCaption(*this);
}

void F_GUARDAR::txtArchivo_Change()
{
    // A name made only of blanks counts as empty, matching the Trim that cmd_Click applies to what
    // it stores.
    cmd(0).SetEnabled(!vb::Trim(txtArchivo().Text()).isEmpty());
}

void F_GUARDAR::Unidad_Change()
{
    // A drive that cannot be opened gives no message and no retry here.
    vb::IgnoreErrors([&] { Carpeta().SetPath(Unidad().Drive()); });
}

void F_GUARDAR::cmd_Click(int Index)
{
    vb::Trap(DKLIB_GCS::Componente(), "cmd_click", [&] {
        if (Index == 0) {
            // Taken from the controls while the window is still loaded; strArchivoEscogido works
            // from these members alone.
            m_strNombre = vb::Trim(txtArchivo().Text());
            m_strCarpeta = Carpeta().Path();
            booAceptar = true;
        } else {
            m_strNombre.clear();
            m_strCarpeta.clear();
            booAceptar = false;
        }
        Unload();
    });
}

QString F_GUARDAR::strArchivoEscogido() const
{
    return vb::Trap(DKLIB_GCS::Componente(), "Nombre fichero", QString(), [&] {
        QString carpeta = m_strCarpeta;
        if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')))
            carpeta += QLatin1Char('/');
        QString nombre = m_strNombre;
        // Either kind of slash may be typed: "sub\copia" becomes "sub/copia.TZK" below the chosen
        // folder.
        nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // An empty name gets no extension, so after Cancel, with the folder empty as well, the
        // result is an empty string rather than ".TZK".
        if (!nombre.isEmpty()) {
            // The cut is made at the first dot, not the last: "datos.v1.zip" becomes "datos.TZK",
            // and "datos" without a dot ends up the same.
            const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
            if (punto >= 0)
                nombre.truncate(punto);
            nombre += QStringLiteral(".TZK");
        }
        return carpeta + nombre;
    });
}

} // namespace DKLIB_GCS_Formularios
