#pragma once
// The print options of a presentation, shown modally. Print mode asks for the place and date of
// signature, the copies and the output (a printer or a PDF file); Internet-file mode shows the name
// of the filing file and asks for the output of its information sheet. The options live in a store
// of fifteen named texts that the caller fills before and reads after; six are remembered in TZK.INI.
#include "DKLIB_DEZI/PrintParameters.h"
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>

namespace forms {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class OptionButton;
class TextBox;
} // namespace forms

namespace DKLIB_DEZI_Formularios {

class F_IMPRESORA : public forms::Form {
    Q_OBJECT
public:
    // Checks once whether the PDF output can be offered.
    F_IMPRESORA();

    // The window's design.
    static const forms::ControlTable Controles;

    // The answer: True only when the last showing ended with Accept and its checks passed. False at
    // every load, so that a showing closed otherwise is a Cancel.
    bool booAceptarPulsado = false;
    // "C" Spanish texts, anything else Basque.
    QString strIdioma = QStringLiteral("C");
    // Print mode; False: Internet-file mode.
    bool booImpresion = true;
    bool booHabilImpHojasInternas = false;
    bool booHabilDeudaAplaza = false;
    bool booHabilCompleSustit = false;
    bool booAdministracion = true;
    bool booHabilPrevisualizacion = true;
    // The PDF file's name, put into the PDF box whenever the PDF output is chosen.
    QString strFicPDF;
    // The five validation messages of the current language.
    vb::CollectionPtr colMensajes;

    QString strValorParametro(const QString& p_strParametro) const;
    void strValorParametro(const QString& p_strParametro, const QString& p_strValor);
    bool booPDFDisponible() const { return m_booPDFDisponible; }

    forms::Frame& Fra(int Index) const;
    forms::Label& Lbl(int Index) const;
    forms::TextBox& Txt(int Index) const;
    forms::TextBox& txtFichero() const;
    forms::TextBox& txtFicPDF() const;
    forms::ComboBox& cboImpresoras() const;
    forms::OptionButton& optOpcionImp(int Index) const;
    forms::CheckBox& chk(int Index) const;
    forms::CheckBox& ChkPreVi(int Index) const;
    forms::CheckBox& chkPDF() const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmd_Click(int Index);
    void chk_Click(int Index);
    void optOpcionImp_Click(int Index);
    void Txt_KeyPress(int Index, int& KeyAscii);
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    void txtFichero_GotFocus();

    void RestaurarDiseno();
    void CambiarSalida();
    void MostrarParametros();
    void RecogerParametros();
    bool booValidarDatos();
    bool booDatoObligatorio(const QString& p_strParametro, forms::TextBox& p_Control);
    QString strObtenerMensaje(int p_intPosicion) const;
    // Shows the list's message p_intPosicion (and the file on a line of its own): a refusal unless the
    // style given is another.
    int Aviso(int p_intPosicion, int p_intEstilo = vb::vbExclamation, const QString& p_strFichero = QString());

    DKLIB_DEZI::PrintParameters m_colParametros;
    bool m_booPDFDisponible = false;
};

} // namespace DKLIB_DEZI_Formularios
