/*
 * Adapts the shared folder chooser to the print module by overriding two of its events and filling
 * in its error titles. Loading runs the shared load first and then lays the module's own captions
 * over it; a drive change is tried in a loop until it succeeds, the user gives up or an error
 * comes that has no disk message. Both overrides work with GestorMensajes and strIdioma, which
 * therefore have to be set before the window is shown.
 */
#include "DKPRN_GSAL/Formularios/F_SELECDIRECT.h"

#include "Comun/Formularios/DialogFrame.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GSAL/Componente.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/FileSystemLists.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKPRN_GSAL_Formularios {

namespace {

// Both device errors lead to the same message, 306.
constexpr int errDispositivoNoDisponible = 68;
constexpr int errDiscoNoPreparado = 71;
const QString kTituloUnidad = QStringLiteral("Drive Change");

// The disk message that offers to try a failed drive change again; 0 for any other error.
int intMensajeDisco(int p_intError)
{
    switch (p_intError) {
    case vb::errDiskFull:
        return 305;
    case errDispositivoNoDisponible:
    case errDiscoNoPreparado:
        return 306;
    case vb::errPathNotFound:
        return 307;
    default:
        return 0;
    }
}

} // namespace

F_SELECDIRECT::F_SELECDIRECT()
{
    m_Titulos.componente = DKPRN_GSAL::Componente();
    m_Titulos.carga = QStringLiteral("Form Load");
    m_Titulos.aceptar = QStringLiteral("cmdAceptar_Click");
    m_Titulos.cancelar = QStringLiteral("cmdCancelar_Click");
    m_Titulos.crearCarpeta = QStringLiteral("CmdCrearCarpeta_Click");
    m_Titulos.carpeta = QStringLiteral("Dir List Box");
    m_Titulos.unidad = kTituloUnidad;
    m_Titulos.etiqueta = QStringLiteral("Lbl_Change");
}

void F_SELECDIRECT::Form_Load()
{
    // The shared load comes first, because the captions set below must replace the ones it leaves.
    Comun_Formularios::F_SELECDIRECT::Form_Load();
    vb::Trap(DKPRN_GSAL::Componente(), QStringLiteral("Form Load"), [&] {
        if (GestorMensajes) {
            const auto texto = [&](const char* codigo) {
                return GestorMensajes->strMensaje(QString::fromLatin1(codigo), QStringLiteral("MEN"), strIdioma);
            };
            SetCaption(texto("301"));
            cmd(0).SetCaption(texto("302"));
            cmd(1).SetCaption(texto("303"));
        }
        // Follows the captions, so that the width is worked out from the final text.
        Comun_Formularios::WidenForCaption(*this);
        SetTopMost(true);
    });
}

void F_SELECDIRECT::DriveListBox_Change()
{
    // Read before the trap and put back after it, so success, Cancel and a trapped error all end
    // with the pointer found here.
    const int puntero = forms::Screen::MousePointer();
    vb::Trap(DKPRN_GSAL::Componente(), kTituloUnidad, [&] {
        const QString unidad = DriveListBox().Drive();
        if (unidad.isEmpty())
            return;
        for (;;) {
            int mensaje = 0;
            try {
                // Error 71 raised here, for instance, gives message 306, and the box shows that
                // text, a colon and the drive.
                CambiarUnidad(unidad);
                return;
            } catch (const vb::RuntimeError& e) {
                mensaje = intMensajeDisco(e.Number());
                // Without a disk message or a table to word it there is no question to ask, so the
                // error goes on to the trap.
                if (mensaje == 0 || !GestorMensajes)
                    throw;
            }
            const QString texto =
                GestorMensajes->strMensaje(QString::number(mensaje), QStringLiteral("MEN"), strIdioma) +
                QStringLiteral(": ") + unidad;
            if (vb::MsgBox(texto, vb::vbRetryCancel | vb::vbCritical, kTituloUnidad) != vb::vbRetry) {
                // The drive list goes back to the drive of the folder shown, which stays.
                DriveListBox().SetDrive(DirPath());
                return;
            }
            forms::Screen::SetMousePointer(forms::vbHourglass);
        }
    });
    // The hourglass of a retry lasts as long as the retries.
    forms::Screen::SetMousePointer(puntero);
}

} // namespace DKPRN_GSAL_Formularios
