#pragma once
// The main window of the program: the menu bar and frame in which the program's windows open, and
// the holder of the language the user works in. Start-up creates it, sets the update found at start
// and the language, and shows it. Its first activation shows the cover screen, the information
// screen and the update offer; the language menu switches the language; closing it, refused while a
// child window or a library window is open, releases the global objects. The list screens reach
// ListaDeclarantes and ListaDeclaraciones through IListasMdi on the first form.
#include "Inicio/IListasMdi.h"
#include "forms/Form.h"

#include <QString>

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

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void mnuIdCas_Click(int Index);
    void mnuIdEus_Click(int Index);
    void MnuAyActu_Click(int Index);
    // The language menu's switch to `p_strIdioma`, whose item was clicked.
    void CambiarIdioma(const QString& p_strIdioma, forms::Menu& p_Pulsado, forms::Menu& p_Otro);
    // Captions of screen "MDI" in the language, then the version in the caption.
    void PonerTitulos();

    QString m_strIdioma;
    bool m_booNuevaActualizacion = false;
    QString m_strMensajeActualizacion;
    bool m_booActivado = false;
    bool m_booBloquearCierre = false;
};

} // namespace DEKOR_2012_Inicio
