/*
 * Lets the user pick or create a folder through a drive list, a folder list and a label with the
 * current path. A new drive goes through CambiarUnidad and a clicked folder through Dir_Click;
 * both move the folder list and have MostrarRuta fit the path into the label. Accepting sets
 * booAceptado and strPath before unloading, while cancelling leaves both as they were. strIdioma,
 * strArchivoDefecto and m_Titulos are read from the load onwards, so they must be set before it.
 */
#include "Comun/Formularios/F_SELECDIRECT.h"

#include "Comun/FuncionesBasicas.h"
#include "Comun/VUV_FIC.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/FileSystemLists.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QDir>
#include <algorithm>

namespace Comun_Formularios {

namespace {

using namespace forms::kind;

// The indexes matter to the code: cmd_Click switches on 0, 1 and 2, and label 1 is the one that
// shows the path. PonerTextos replaces the captions of the other labels and of the buttons at
// load.
constexpr forms::ControlDef kControlesSelecDirect[] = {
    {"Fra", -1, Frame, {}, {120, 60, 4755, 4395}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}}},
    {"Lbl",
     0,
     Label,
     {"Fra"},
     {120, 180, 4515, 255},
     {{"Caption", "Unidad o carpeta destino:"}, {"FontBold", true}, {"BackColor", 0xE0E0E0}}},
    {"Lbl", 1, Label, {"Fra"}, {120, 480, 255, 225}, {{"Caption", "/"}, {"BackColor", 0xE0E0E0}}},
    {"Dir", -1, DirListBox, {"Fra"}, {120, 720, 4515, 2715}, {{"TabIndex", 0}}},
    {"Lbl",
     2,
     Label,
     {"Fra"},
     {120, 3540, 4515, 255},
     {{"Caption", "Unidades:"}, {"FontBold", true}, {"BackColor", 0xE0E0E0}}},
    {"DriveListBox", -1, DriveListBox, {"Fra"}, {120, 3840, 4515, 315}, {{"TabIndex", 1}}},
    {"cmd",
     0,
     CommandButton,
     {},
     {120, 4620, 1455, 405},
     {{"Caption", "&Seleccionar"}, {"Default", true}, {"TabIndex", 2}}},
    {"cmd",
     1,
     CommandButton,
     {},
     {1770, 4620, 1455, 405},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 3}}},
    {"cmd", 2, CommandButton, {}, {3420, 4620, 1455, 405}, {{"Caption", "C&rear Carpeta"}, {"TabIndex", 4}}},
};

} // namespace

const forms::ControlTable F_SELECDIRECT::Controles = kControlesSelecDirect;
DEKOR_REGISTER_WINDOW(F_SELECDIRECT);

F_SELECDIRECT::F_SELECDIRECT() : Form(QStringLiteral("F_SELECDIRECT"))
{
    SetCaption(QStringLiteral("Seleccionar directorio"));
    SetClientSize(4995, 5145);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    // The three buttons share one handler, which tells them apart by the index it receives.
    On("cmd_Click", &F_SELECDIRECT::cmd_Click);
    On("Dir_Click", &F_SELECDIRECT::Dir_Click);
    On("DriveListBox_Change", &F_SELECDIRECT::DriveListBox_Change);
}

forms::Label& F_SELECDIRECT::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::DirListBox& F_SELECDIRECT::Dir() const
{
    return CtlAs<forms::DirListBox>(QStringLiteral("Dir"));
}
forms::DriveListBox& F_SELECDIRECT::DriveListBox() const
{
    return CtlAs<forms::DriveListBox>(QStringLiteral("DriveListBox"));
}
forms::Frame& F_SELECDIRECT::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::CommandButton& F_SELECDIRECT::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// Upper or lower case "C" selects Spanish; any other value gives the Basque texts.
bool F_SELECDIRECT::EsCastellano() const
{
    return vb::UCase(strIdioma) == QLatin1String("C");
}

void F_SELECDIRECT::Form_Load()
{
    // The folder is shortened to fit its label; it is never wrapped onto a line out of sight.
    Lbl(1).SetSingleLine(true);
    vb::Trap(m_Titulos.componente, m_Titulos.carga, [&] {
        PonerTextos();
        if (!strArchivoDefecto.isEmpty()) {
            // The drive goes first and the folder second, so the requested folder has the last
            // word whatever the drive's change handler did to the folder list.
            DriveListBox().SetDrive(strArchivoDefecto);
            SetDirPath(strArchivoDefecto);
        } else {
            // A home folder the drive list refuses is ignored, and the window opens with the
            // folder the list already has.
            vb::IgnoreErrors([&] { DriveListBox().SetDrive(QDir::homePath()); });
        }
        MostrarRuta(DirPath());
    });
}

void F_SELECDIRECT::PonerTextos()
{
    const bool c = EsCastellano();
    SetCaption(c ? QStringLiteral("Seleccionar directorio") : QStringLiteral("Aukeratu Direktorioa"));
    Lbl(0).SetCaption(c ? QStringLiteral("Unidad o carpeta destino:")
                        : QStringLiteral("Destinoko unitatea edo karpeta:"));
    Lbl(2).SetCaption(c ? QStringLiteral("Unidades") : QStringLiteral("Unitateak"));
    cmd(0).SetCaption(c ? QStringLiteral("&Seleccionar") : QStringLiteral("&Aukeratu"));
    cmd(1).SetCaption(forms::CancelButtonCaption(!c));
    cmd(2).SetCaption(c ? QStringLiteral("C&rear Carpeta") : QStringLiteral("&Sortu Karpeta"));
}

QString F_SELECDIRECT::DirPath() const
{
    return Dir().Path();
}

const QStringList& F_SELECDIRECT::DirEntries() const
{
    return Dir().Entries();
}

QStringList F_SELECDIRECT::Drives() const
{
    QStringList unidades;
    for (int i = 0; i < DriveListBox().ListCount(); ++i)
        unidades << DriveListBox().List(i);
    return unidades;
}

void F_SELECDIRECT::SetDirPath(const QString& ruta)
{
    Dir().SetPath(ruta);
}

// Keeps everything up to the first slash and replaces the folders after it with "..", one at a
// time from the left, until cabe accepts the text. "C:/uno/dos/tres" becomes "C:/../dos/tres" and
// then "C:/../../tres". The last name is never removed, so the result can still be too long; a
// path without a slash comes back unchanged.
QString F_SELECDIRECT::strAcortarRuta(const QString& ruta, const std::function<bool(const QString&)>& cabe)
{
    const int corte = int(ruta.indexOf(QLatin1Char('/')));
    if (corte < 0)
        return ruta;
    QString cabeza = ruta.left(corte + 1);
    QString cola = ruta.mid(corte + 1);
    QString texto = ruta;
    while (!cabe(texto)) {
        const int siguiente = int(cola.indexOf(QLatin1Char('/')));
        if (siguiente < 0)
            break;
        cabeza += QStringLiteral("../");
        cola = cola.mid(siguiente + 1);
        texto = cabeza + cola;
    }
    return texto;
}

void F_SELECDIRECT::MostrarRuta(const QString& ruta)
{
    const auto mostrar = [&] {
        forms::Label& etiqueta = Lbl(1);
        const QFont fuente = etiqueta.Font();
        // Adding 0.5 before the cast rounds the width to the nearest twip.
        const auto ancho = [&fuente](const QString& t) { return int(forms::TextWidth(t, fuente) + 0.5); };
        const int limite = Fra().Width();
        const QString texto = strAcortarRuta(ruta, [&](const QString& t) { return ancho(t) <= limite; });
        etiqueta.SetCaption(texto);
        // The label as wide as its text in whole pixels and one more, never past the frame.
        const int tp = forms::TwipsPerPixel;
        // The division rounds up to whole pixels. At 15 twips a pixel, a text of 1000 twips needs
        // 67 pixels, and one more makes 68, or 1020 twips.
        etiqueta.SetWidth(std::min(((ancho(texto) + tp - 1) / tp + 1) * tp, limite));
    };
    // Without a title of its own the label has no trap here, so an error passes to the caller; the
    // event handlers and Form_Load run this inside their own trap.
    if (m_Titulos.etiqueta.isEmpty())
        mostrar();
    else
        vb::Trap(m_Titulos.componente, m_Titulos.etiqueta, mostrar);
}

void F_SELECDIRECT::CambiarUnidad(const QString& p_strUnidad)
{
    // Goes to the drive's root only when the current folder is on another drive; choosing the same
    // drive again keeps the folder.
    if (DriveListBox().RootOf(DirPath()) != p_strUnidad)
        SetDirPath(p_strUnidad);
    MostrarRuta(DirPath());
}

void F_SELECDIRECT::DriveListBox_Change()
{
    vb::Trap(m_Titulos.componente, m_Titulos.unidad, [&] {
        const QString unidad = DriveListBox().Drive();
        // With no drive selected, the folder and the label stay as they are.
        if (unidad.isEmpty())
            return;
        CambiarUnidad(unidad);
    });
}

void F_SELECDIRECT::Dir_Click()
{
    vb::Trap(m_Titulos.componente, m_Titulos.carpeta, [&] {
        // The path is taken before SetDirPath moves the list to another folder, after which the
        // same index could stand for a different entry.
        const QString entrada = Dir().EntryPath(Dir().ListIndex());
        if (entrada.isEmpty())
            return;
        MostrarRuta(entrada);
        SetDirPath(entrada);
    });
}

void F_SELECDIRECT::cmd_Click(int Index)
{
    // The title only tells the trap which action failed, so each button reports its errors under
    // its own name.
    const QString& titulo = Index == 0 ? m_Titulos.aceptar : Index == 1 ? m_Titulos.cancelar : m_Titulos.crearCarpeta;
    vb::Trap(m_Titulos.componente, titulo, [&] {
        switch (Index) {
        case 0:
            // The result is stored before unloading, while the folder list can still be asked for
            // its path.
            booAceptado = true;
            strPath = DirPath();
            Unload();
            break;
        case 1:
            Unload();
            break;
        case 2: {
            const bool c = EsCastellano();
            const QString nombre = vb::InputBox(c ? QStringLiteral("Escriba el nombre de la nueva carpeta")
                                                  : QStringLiteral("Idatzi karpeta berriaren izena"),
                                                c ? QStringLiteral("Crear Carpeta") : QStringLiteral("Sortu Karpeta"));
            // A blank name, which is also what a cancelled input box returns, creates nothing and
            // leaves the window open.
            if (FuncionesBasicas::booStrVacio(nombre))
                break;
            const QString nueva = FuncionesBasicas::strAddBS(DirPath()) + nombre;
            // The folder must exist before the list can move into it. An error raised here goes to
            // the trap, so the list and the label keep the previous folder.
            VUV_FIC::CrearDirectorio(nueva);
            SetDirPath(nueva);
            // Shows the path the list reports rather than the text that was typed, so the label
            // matches what accepting would return.
            MostrarRuta(DirPath());
            break;
        }
        default:
            break;
        }
    });
}

} // namespace Comun_Formularios
