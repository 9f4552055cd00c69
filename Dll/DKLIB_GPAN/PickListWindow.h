#pragma once
// What the two pick-list windows share: a modal window in which the user picks one entry of a code
// list. Each row shows a code and its description in the user's language; the rows can be sorted by
// code or by description; the window hands back the accepted code and description. The caller sets
// the public variables, shows the window modally and reads booAceptar, strCodigo and strDescripcion
// after it closes. Grid column 0 holds the code, column 1 the description; rows count from 0.
#include "Comun/Formularios/clsManejadorControles.h"
#include "forms/Form.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdint>

namespace forms {
class CommandButton;
class FlexGrid;
class OptionButton;
class PictureBox;
} // namespace forms

namespace DKLIB_GPAN {

class PickListWindow : public forms::Form {
    Q_OBJECT
public:
    int32_t lngAlto = 0;  // window height in twips; 0 keeps the designed height
    int32_t lngAncho = 0; // window width in twips; 0 keeps the designed width
    QString strTitulo = QStringLiteral("Ostelmark");
    QString strDescripcionOption1;           // caption of the code order; blank: the language's default
    QString strDescripcionOption2;           // caption of the description order; blank: the language's default
    QString strIdioma = QStringLiteral("C"); // "E" Basque, anything else Spanish
    vb::Collection Lista;                    // entries with the items CODIGO, DES_CAS and DES_EUS
    bool booAceptar = false;
    QString strCodigo;
    QString strDescripcion;
    bool booOrdenable = true; // shows the two sort options

    forms::FlexGrid& grdLista() const;
    forms::OptionButton& opt(int p_intIndice) const; // 0 code order, 1 description order
    forms::CommandButton& cmdAceptar() const;
    forms::CommandButton& cmdCancelar() const;
    forms::PictureBox& picMedida() const;

    // Picks the selected row (the accept button, Enter, a double click on the grid).
    void Aceptar();
    // Closes without a pick (the cancel button, Esc).
    void Cancelar();

protected:
    // Builds the window from its table at its designed client size.
    PickListWindow(const QString& p_strNombre, const vb::Componente& p_Componente, forms::ControlTable p_Tabla,
                   int p_intAncho, int p_intAlto);

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    // The extended window's description panel: registered for the layout, refreshed from the
    // selected row. The compact window has none.
    virtual void RegistrarPanel(Comun_Formularios::clsManejadorControles&) {}
    virtual void ActualizarPanel() {}

    vb::Componente m_componente;

private:
    void CargarFilas();
    // Each row as high as the lines its description wraps into in the column's width.
    void AjustarAltosFilas();
    void SeleccionarFilaCompleta(int p_intFila);
    void opt_Click(int Index);
    void grdLista_SelChange();
    void grdLista_Click();
    void grdLista_KeyDown(int& KeyCode, int Shift);
    // Type-ahead: moves to the first row that begins with the characters typed.
    void grdLista_KeyPress(int& KeyAscii);
    void grdLista_DblClick();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    Comun_Formularios::clsManejadorControles m_manejador;
    QString m_strCampoDescripcion = QStringLiteral("DES_CAS");
    bool m_cargando = false;
    bool m_ajustando = false;
    QString m_strTecleado;   // what was typed in the grid's current search
    QElapsedTimer m_tecleo; // since its last character
};

} // namespace DKLIB_GPAN
