#pragma once
// The entry form of the print job's parameters, for a print module started without a parameter file:
// one row per parameter definition (label, then a text box, a text box with a file chooser or a
// printer list), showing the values of "~FicPar.ini" in the library's folder; "Aceptar" writes every
// row back to that file. The rows are elements of control arrays whose element 0 is a hidden pattern.
// Calling order: booValdef, colPlantillaForm, booCrearControles, Show(vbModal), read booAceptar and
// strFicheroINI, release.
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace forms {
class ComboBox;
class CommandButton;
class Image;
class Label;
class TextBox;
} // namespace forms

namespace DKPRN_GMI_Formularios {

class frmCargarParametros : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;
    static const QString kFichero; // "~FicPar.ini"

    // p_strCarpeta: the library's folder, where the form keeps its file.
    explicit frmCargarParametros(const QString& p_strCarpeta);
    ~frmCargarParametros() override;

    // The parameter definitions (rows of column texts keyed by NOMBRE).
    vb::CollectionPtr colPlantillaForm;
    // True once "Aceptar" wrote every row.
    bool booAceptar = false;
    // The file the form reads and writes.
    QString strFicheroINI;
    // A row whose file value is blank shows the definition's VALOR_DEFECTO.
    bool booValdef = false;

    // Builds one row per definition and sizes the window to them. A failure (a row kind other than
    // TXT, SFC and PRI included) is shown in a "booCrearControles" box and answers False.
    bool booCrearControles();

    forms::Label& lblEntradaTexto(int Index) const;
    forms::TextBox& txtEntradaParametro(int Index) const;
    forms::ComboBox& cboLista(int Index) const;
    forms::CommandButton& cmdEscogerFichero(int Index) const;
    forms::CommandButton& cmdAceptar() const;
    forms::CommandButton& cmdCancelar() const;
    forms::Image& imgTZK() const;

private:
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdEscogerFichero_Click(int Index);
    void CrearFila(const vb::Collection& p_Definicion, int p_intElemento, int p_lngPosicion, int p_intTab);
};

} // namespace DKPRN_GMI_Formularios
