#pragma once
// The main window of the program: the menu bar and frame in which the program's windows open, and
// the holder of the language the user works in. Start-up creates it, sets the update found at start
// and the language, and shows it. Its first activation shows the cover screen, the information
// screen and the update offer; the language menu switches the language; closing it, refused while a
// child window or a library window is open, releases the global objects. The list screens reach
// ListaDeclarantes and ListaDeclaraciones through IListasMdi on the first form.
//
// The menu commands hand the work to the subsystems above this one and to the libraries of later
// ones, each reached through the interface installed for it (IEntradaDatos, IListasDeclaracion,
// IPresentacion, IImportacion, ICopiaSeguridad, IVisor, IParametrosAplicacion, IComandoActualizacion,
// IDocumentosAdjuntos, IPantallaInformacion). An item whose interface is not installed is disabled.
// Presentation, import, backup and restore hold the network file exclusively while they run and take
// shared access back whatever their outcome.
#include "Inicio/IListasMdi.h"
#include "forms/Form.h"
#include "forms/WaitingWindows.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace forms {
class Menu;
}

namespace DEKOR_2012_Inicio {

class Mdi : public forms::MDIForm, public IListasMdi {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;
    // The INI file of the program folder that keeps the language and the information screen's choice.
    static const QString kFicheroINI;

    // Reads the language (key "Idioma" of section "OPCIONES", "C" when missing), as kept.
    Mdi();

    QString strIdioma() const { return m_strIdioma; }
    // Upper-cased and trimmed: "E" stores "E", anything else "C".
    void strIdioma(const QString& p_strIdioma);
    void booNuevaActualizacion(bool p_booNuevaActualizacion) { m_booNuevaActualizacion = p_booNuevaActualizacion; }
    void strMensajeActualizacion(const QString& p_strMensaje) { m_strMensajeActualizacion = p_strMensaje; }

    // Set by the commands that open the import wizard or the file viewer for as long as it is open:
    // the window then refuses to unload.
    bool booBloquearCierre() const { return m_booBloquearCierre; }
    void booBloquearCierre(bool p_booBloquear) { m_booBloquearCierre = p_booBloquear; }

    void ListaDeclarantes(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                          bool p_booNuevo = false, bool p_booSeleccionar = false) override;
    void ListaDeclaraciones(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                            bool p_booSeleccionar = false) override;

    forms::Menu& Menu(const QString& p_strNombre, int p_intIndice = 0) const;

    // Enables each command whose interface is installed and disables the others; run at load, at
    // every activation and whenever a menu opens.
    void HabilitarComandos();

    // The number of the message of group "AYUDA_WEB" that a help item opens (0: not a help item).
    static int intPaginaAyuda(const QString& p_strMenu);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void mnuIdCas_Click(int Index);
    void mnuIdEus_Click(int Index);
    // Data entry, presentation and import.
    void MnuDec_Click(int Index);
    // Declarante > Salir: closes the newest child window as the user would, then (once the windows
    // that waited for it went on) the next, and last the main window; one that stays open comes to
    // the front and the main window stays.
    void Salir();
    void mnuPresentador_Click(int Index);
    void mnuPeriodos_Click(int Index);
    void mnuImpresos_Click(int Index);
    void mnuImportar_Click(int Index);
    // Backup, restore, viewer, parameters and updates.
    void mnuHacerCop_Click(int Index);
    void mnuRecuperarCop_Click(int Index);
    void mnuVisor_Click(int Index);
    void mnuParams_Click(int Index);
    void MnuAyActu_Click(int Index);
    // Help pages, help desk and attached documents.
    void mnuNTV_Click(int Index);
    void mnuNTV_IVA_Click(int Index);
    void mnuNF_Click(int Index);
    void mnuInstModelo_Click(int Index);
    void mnuPregFrec_Click(int Index);
    void mnuAyInd_Click(int Index);
    void mnuNormativaL_Click(int Index);
    void mnuOrden_Click(int Index);
    void mnuAyCons_Click(int Index);
    void mnuContestacion_Click(int Index);
    void mnuEscrito_Click(int Index);

    // True when a presenter is recorded in the user database.
    bool booExistePresentador();
    // The NIF of the recorded presenter, "" when there is none or the query fails.
    QString strNifPresentador(const QString& p_strTitulo);
    // Shows the message of the group and number in the language with the icon of its kind, titled with
    // the caption.
    void MostrarMensaje(int p_intIcono, const QString& p_strGrupo, int p_intNumero,
                        const QString& p_strDetalle = QString());
    // Opens the help page of that number; a failure is shown titled p_strTitulo, or passed over
    // silently when it is empty.
    void AbrirPaginaAyuda(int p_intPagina, const QString& p_strTitulo);
    // The requirement response or the rectification writ.
    void AbrirDocumentoAdjunto(int p_intTipo, const QString& p_strTitulo);
    // The main window disabled while a library's window is open, and back, active, at the size, place
    // and state the user left it in, with the keyboard on the child window that held it (or, when that
    // one closed meanwhile, on the child in front) and its control that had the focus.
    void Deshabilitar();
    void Rehabilitar();
    // The language menu's switch to `p_strIdioma`, whose item was clicked.
    void CambiarIdioma(const QString& p_strIdioma, forms::Menu& p_Pulsado, forms::Menu& p_Otro);
    // Captions of screen "MDI" in the language, then the version in the caption.
    void PonerTitulos();

    QString m_strIdioma;
    bool m_booNuevaActualizacion = false;
    QString m_strMensajeActualizacion;
    bool m_booActivado = false;
    bool m_booBloquearCierre = false;
    // The window waiting disabled, with what held the keyboard in it.
    std::unique_ptr<forms::WaitingWindow> m_espera;
};

} // namespace DEKOR_2012_Inicio
