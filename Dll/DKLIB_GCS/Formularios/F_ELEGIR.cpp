/*
 * Lets the user browse to a backup file and keeps the choice for the caller. Changes run
 * downwards: a new drive moves the folder list, a new folder moves the file list, and a new path
 * or file type applies the pattern again, after which Accept is recalculated. cmd_Click stores
 * folder and file in members before unloading, and strArchivoEscogido joins them later without
 * touching the lists. File types, language and starting folder have to be set before the window
 * loads, because Form_Load fills the controls from them.
 */
#include "DKLIB_GCS/Formularios/F_ELEGIR.h"

#include "Comun/Formularios/DialogFrame.h"
#include "DKLIB_GCS/Componente.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/FileSystemLists.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GCS_Formularios {

namespace {

using namespace forms::kind;

// An index of -1 marks a control that stands alone; the two cmd entries share one name and are
// told apart by index 0 and 1. The accessors and the On bindings look controls up by these names,
// so a renamed entry has to be renamed there too.
constexpr forms::ControlDef kControlesElegir[] = {
    {"Unidad", -1, DriveListBox, {}, {240, 150, 3000, 315}, {{"TabIndex", 0}}},
    {"Carpeta", -1, DirListBox, {}, {210, 600, 3000, 2565}, {{"TabIndex", 1}}},
    {"Archivo", -1, FileListBox, {}, {3480, 150, 3000, 3015}, {{"TabIndex", 2}}},
    {"cboExtension", -1, ComboBox, {}, {210, 3270, 3015, 315}, {{"Style", 2}, {"TabIndex", 5}}},
    {"cmd", 0, CommandButton, {}, {3540, 3270, 1335, 435}, {{"Caption", "&Aceptar"}, {"TabIndex", 3}}},
    {"cmd", 1, CommandButton, {}, {5130, 3270, 1335, 435}, {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 4}}},
};

// Visual Basic's run-time error numbers for a full disk, an unavailable device and a path not
// found. Unidad_Change offers a retry for these three and rethrows the rest.
constexpr int kErrDiscoLleno = 61;
constexpr int kErrUnidadNoPreparada = 68;
constexpr int kErrRutaNoEncontrada = 76;

} // namespace

const forms::ControlTable F_ELEGIR::Controles = kControlesElegir;
DEKOR_REGISTER_WINDOW(F_ELEGIR);

F_ELEGIR::F_ELEGIR() : Form(QStringLiteral("F_ELEGIR"))
{
    SetCaption(QStringLiteral("Seleccionar el fichero de copia de seguridad para restaurar"));
    SetClientSize(6705, 3795);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    // Qt paints a child widget's Window colour only when it fills its own background, so the grey
    // set below would not show without this.
    Client()->setAutoFillBackground(true);
    QPalette fondo = Client()->palette();
    fondo.setColor(QPalette::Window, QColor(224, 224, 224));
    Client()->setPalette(fondo);
    Comun_Formularios::SetDialogFrame(*this, true);
    On("cmd_Click", &F_ELEGIR::cmd_Click);
    On("Unidad_Change", &F_ELEGIR::Unidad_Change);
    On("Carpeta_Change", &F_ELEGIR::Carpeta_Change);
    On("Carpeta_Click", &F_ELEGIR::Carpeta_Click);
    On("Archivo_PathChange", &F_ELEGIR::Archivo_PathChange);
    On("Archivo_Click", &F_ELEGIR::Archivo_Click);
    On("cboExtension_Click", &F_ELEGIR::cboExtension_Click);
}

forms::DriveListBox& F_ELEGIR::Unidad() const
{
    return CtlAs<forms::DriveListBox>(QStringLiteral("Unidad"));
}
forms::DirListBox& F_ELEGIR::Carpeta() const
{
    return CtlAs<forms::DirListBox>(QStringLiteral("Carpeta"));
}
forms::FileListBox& F_ELEGIR::Archivo() const
{
    return CtlAs<forms::FileListBox>(QStringLiteral("Archivo"));
}
forms::ComboBox& F_ELEGIR::cboExtension() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboExtension"));
}
forms::CommandButton& F_ELEGIR::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

void F_ELEGIR::AddExtension(const QString& p_strWildCard, const QString& p_strDes_Cas, const QString& p_StrDes_Eus)
{
    vb::Trap(DKLIB_GCS::Componente(), "AddExtension", [&] {
        // Each file type is a small collection read by the keys EXT, CAS and EUS. Its position in
        // m_colExtensiones is also its position in the filter box, which AplicarFiltro relies on.
        auto entrada = vb::Collection::New();
        entrada->Add(p_strWildCard, QStringLiteral("EXT"));
        entrada->Add(p_strDes_Cas, QStringLiteral("CAS"));
        entrada->Add(p_StrDes_Eus, QStringLiteral("EUS"));
        m_colExtensiones.Add(QVariant::fromValue(entrada));
    });
}

void F_ELEGIR::Form_Load()
{
    vb::Trap(DKLIB_GCS::Componente(), "Form Load", [&] {
        // Added after the caller's types, so the first of those becomes the initial filter; when
        // the caller added none, "*.*" is the only choice.
        AddExtension(QStringLiteral("*.*"), QStringLiteral("Todos los archivos"), QStringLiteral("Artxibo Guztiak"));
        const bool eus = strIdioma == QLatin1String("E");
        for (int i = 1; i <= m_colExtensiones.Count(); ++i) {
            const vb::CollectionPtr e = m_colExtensiones.ItemCollection(i);
            cboExtension().AddItem(e->ItemText(eus ? QStringLiteral("EUS") : QStringLiteral("CAS")) +
                                   QStringLiteral(" (") + e->ItemText(QStringLiteral("EXT")) + QLatin1Char(')'));
        }
        if (cboExtension().ListCount() > 0)
            cboExtension().SetListIndex(0);
        if (!strPathDefecto.isEmpty()) {
            // The drive goes before the folder: Unidad_Change can send the folder list to the root
            // of a drive, and the next line then opens the folder really wanted.
            Unidad().SetDrive(strPathDefecto);
            Carpeta().SetPath(strPathDefecto);
        } else {
            // The lists start at the folder list's own folder and its root.
            vb::IgnoreErrors([&] {
                Unidad().SetDrive(Carpeta().Path());
                Archivo().SetPath(Carpeta().Path());
            });
        }
        // No file is selected yet; a click in the file list enables the button through
        // ActualizarAceptar.
        cmd(0).SetEnabled(false);
        PonerTextos();
    });
}

void F_ELEGIR::PonerTextos()
{
    const bool eus = strIdioma == QLatin1String("E");
    SetCaption(eus ? QStringLiteral("Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia")
                   : QStringLiteral("Seleccionar el fichero de copia de seguridad para restaurar"));
    cmd(0).SetCaption(eus ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
    cmd(1).SetCaption(forms::CancelButtonCaption(eus));
    Comun_Formularios::WidenForCaption(*this);
}

bool F_ELEGIR::booReintentarUnidad(int p_intError)
{
    const bool cas = vb::UCase(vb::Trim(strIdioma)) == QLatin1String("C");
    QString texto;
    if (p_intError == kErrDiscoLleno)
        texto = cas ? QStringLiteral("Disco lleno") : QStringLiteral("Diskoa beteta dago.");
    else if (p_intError == kErrUnidadNoPreparada)
        texto = cas ? QStringLiteral("Unidad no preparada") : QStringLiteral("Unitatea ez dago prest.");
    else
        texto = cas ? QStringLiteral("No se ha encontrado la Ruta") : QStringLiteral("Ez da aurkitu bidea.");
    // The normal pointer is shown while the box waits for an answer. The hourglass returns only
    // for Retry, as the caller is then about to try the drive again.
    forms::Screen::SetMousePointer(forms::vbDefault);
    const int respuesta =
        DKLIB_GCS::Componente().MsgBox(Unidad().Drive() + QStringLiteral(": ") + texto,
                                       vb::vbCritical | vb::vbRetryCancel, QStringLiteral("Unidad Change"));
    if (respuesta == vb::vbRetry) {
        forms::Screen::SetMousePointer(forms::vbHourglass);
        return true;
    }
    return false;
}

// Tries to open the chosen drive until it works or the user gives up. Retry goes round the loop
// again; Cancel puts the drive list back on the drive of the folder still shown, so both lists
// agree.
void F_ELEGIR::Unidad_Change()
{
    vb::Trap(DKLIB_GCS::Componente(), "Unidad Change", [&] {
        for (;;) {
            try {
                // The folder list moves only if it stands on another drive. A drive change that
                // merely follows the folder list, as in Carpeta_Click, therefore does not throw
                // the user back to the root.
                if (Unidad().RootOf(Carpeta().Path()) != Unidad().Drive())
                    Carpeta().SetPath(Unidad().Drive());
                break;
            } catch (const vb::RuntimeError& e) {
                // Any other error leaves the loop for the surrounding trap, since asking to retry
                // makes sense only for these.
                if (e.Number() != kErrDiscoLleno && e.Number() != kErrUnidadNoPreparada &&
                    e.Number() != kErrRutaNoEncontrada)
                    throw;
                if (booReintentarUnidad(e.Number()))
                    continue;
                // Back to the root of the folder the list still shows.
                Unidad().SetDrive(Carpeta().Path());
                break;
            }
        }
        forms::Screen::SetMousePointer(forms::vbDefault);
    });
}

void F_ELEGIR::Carpeta_Change()
{
    // A folder that cannot be listed raises no message here. Accept is recalculated outside the
    // guarded call, so it is brought up to date in that case too.
    vb::IgnoreErrors([&] { Archivo().SetPath(Carpeta().Path()); });
    ActualizarAceptar();
}

void F_ELEGIR::Carpeta_Click()
{
    vb::Trap(DKLIB_GCS::Componente(), "Dir List Box", [&] {
        const QString entrada = Carpeta().EntryPath(Carpeta().ListIndex());
        // Without an entry at the current index there is nothing to open.
        if (entrada.isEmpty())
            return;
        Carpeta().SetPath(entrada);
        Carpeta().Refresh();
        const QString raiz = Unidad().RootOf(Carpeta().Path());
        // Opening a folder may lead to another root; the drive list follows only then, which
        // spares a needless change.
        if (raiz != Unidad().Drive())
            Unidad().SetDrive(Carpeta().Path());
    });
}

void F_ELEGIR::Archivo_PathChange()
{
    AplicarFiltro();
}

void F_ELEGIR::cboExtension_Click()
{
    AplicarFiltro();
}

void F_ELEGIR::AplicarFiltro()
{
    vb::IgnoreErrors([&] {
        // The box counts from 0 with -1 for no selection, while the collection counts from 1: the
        // first entry, index 0, takes its pattern from item 1. With nothing selected the old
        // pattern stays and the list is still read again.
        const int i = cboExtension().ListIndex();
        if (i >= 0)
            Archivo().SetPattern(m_colExtensiones.ItemCollection(i + 1)->ItemText(QStringLiteral("EXT")));
        Archivo().Refresh();
    });
    ActualizarAceptar();
}

void F_ELEGIR::Archivo_Click()
{
    ActualizarAceptar();
}

// Called after each step that can gain or lose a selection: a new folder, a new filter or a click
// on a file.
void F_ELEGIR::ActualizarAceptar()
{
    cmd(0).SetEnabled(!Archivo().FileName().isEmpty());
}

void F_ELEGIR::cmd_Click(int Index)
{
    vb::Trap(DKLIB_GCS::Componente(), "Cmd_Click", [&] {
        if (Index == 0) {
            // Copied before Unload, because the caller asks for the path after the window has
            // closed. Cancel empties both members, so an earlier choice cannot be returned.
            m_strArchivo = Archivo().FileName();
            m_strCarpeta = Carpeta().Path();
            booAceptar = true;
        } else {
            m_strArchivo.clear();
            m_strCarpeta.clear();
            booAceptar = false;
        }
        Unload();
    });
}

QString F_ELEGIR::strArchivoEscogido() const
{
    return vb::Trap(DKLIB_GCS::Componente(), "Nombre fichero", QString(), [&] {
        QString carpeta = m_strCarpeta;
        // A slash is added only where one is missing: "/copias" and "a.TZK" give "/copias/a.TZK",
        // while the root "/" gives "/a.TZK". After Cancel the folder is empty and gets no slash,
        // so the result is empty too.
        if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')))
            carpeta += QLatin1Char('/');
        return vb::Trim(vb::Trim(carpeta) + vb::Trim(m_strArchivo));
    });
}

} // namespace DKLIB_GCS_Formularios
