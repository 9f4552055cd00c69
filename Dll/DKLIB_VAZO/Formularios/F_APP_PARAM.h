#pragma once
// The application parameters dialog: how the program looks for updates, whether it is a local or a
// network installation, whether the automatic backup runs at start-up, and where the configuration
// file is. It reads the INI file strIni when shown and writes it back when accepted; cancelling or
// closing the window writes nothing. The caller sets the public variables before showing it modally.
#include "DKLIB_VAZO/clsGesMsgDll.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace forms {
class CheckBox;
class CommandButton;
class Frame;
class Image;
class Label;
class OptionButton;
class TextBox;
class WidgetControl;
} // namespace forms

namespace DKLIB_VAZO_Formularios {

class F_APP_PARAM : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_APP_PARAM();
    ~F_APP_PARAM() override;

    QString strIni;
    // The automatic-backup option can be chosen.
    bool booHabilitarKTR = true;
    // The main program's file, for the version lines.
    QString strArchivoExe;
    int32_t lngAppMajor = 0;
    int32_t lngAppMinor = 0;
    int32_t lngAppRevision = 0;
    // The network file and the user database; only their file names are used.
    QString strBaseDatosRed;
    QString strBaseDatosEscritura;
    std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> objGesMsg;

    forms::Frame& Frame1() const;
    forms::Image& imgOpc(int Index) const;
    forms::Label& lblOpcion(int Index) const;
    forms::Frame& fraOpciones(int Index) const;
    forms::OptionButton& optComprobar(int Index) const;
    forms::TextBox& txtIntervalo() const;
    forms::OptionButton& optTipoInstalacion(int Index) const;
    forms::TextBox& txtCarpetaRed() const;
    forms::CommandButton& cmdCarpetaRed() const;
    forms::CheckBox& chkKTR() const;
    forms::Label& Label1() const;
    forms::CommandButton& cmdKTR() const;
    forms::Label& lblArchivoConfiguracion() const;
    forms::CommandButton& cmdArchivoConfiguracion() const;
    forms::Label& lblDescripcion() const;
    forms::Label& lblAplicacion() const;
    forms::Image& Image2() const;
    forms::Frame& fra(int Index) const;
    forms::CommandButton& cmd(int Index) const;

    // The text of the number, or "$" and the default when the table lacks it.
    QString strTextoMensaje(int32_t p_lngCodigo, const QString& p_strDefecto) const;
    // Shows option i: its description, its panel alone, its label in bold.
    void SeleccionarOpcion(int i);
    // Underlines the label of option i and no other; -1 none.
    void SubrayarOpcion(int i);
    // The option whose panel is shown.
    int OpcionSeleccionada() const;
    // Ctrl+PageDown and Ctrl+PageUp: the next or previous option that can be reached, with the focus
    // on its panel's first control, so that every panel can be reached from the keyboard.
    void OpcionSiguiente(int p_lngPaso);
    // The option list as one control that the Tab key reaches, before the panel's controls: Up and
    // Down (Left and Right) choose the option before or after it there, and the chosen option's label
    // shows the focus. Each option's label has an access letter that chooses the option and goes to
    // its panel's first control.
    forms::Frame& ListaOpciones() const { return Frame1(); }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cargar();
    // Writes the controls back; false when a value could not be written (its box shown).
    bool Guardar();
    bool booLeerINI(const QString& p_strSeccion, const QString& p_strClave, const QString& p_strDefecto) const;
    int32_t lngLeerINI(const QString& p_strSeccion, const QString& p_strClave) const;
    QString strLeerINI(const QString& p_strSeccion, const QString& p_strClave) const;
    void HabilitarControles();
    // The control of option i's panel that takes the focus: its option button that is set, the
    // check box, the open button.
    forms::WidgetControl& PrimerControl(int i) const;
    void VigilarRaton();
    void PrepararListaOpciones();
    // Chooses the next option (p_lngPaso 1) or the one before (-1) that can be reached, in the list.
    void OpcionEnLista(int p_lngPaso);
    bool m_booPintandoFoco = false;

    void lblOpcion_Click(int Index);
    void imgOpc_Click(int Index);
    void optComprobar_Click(int Index);
    void optTipoInstalacion_Click(int Index);
    void txtIntervalo_LostFocus();
    void cmdCarpetaRed_Click();
    void cmdKTR_Click();
    void cmdArchivoConfiguracion_Click();
    void cmd_Click(int Index);

    vb::CollectionPtr colDescripciones;
};

} // namespace DKLIB_VAZO_Formularios
