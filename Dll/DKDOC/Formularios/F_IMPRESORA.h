#pragma once
// The print options of an attached document, shown modally before it prints: the place and date of
// signature, the copies and the printer. Place, copies and printer are remembered in TZK.INI
// [OPCIONES IMPRESION], where the presentation's print options keep the same four keys in the same
// forms; the date is proposed as today's and never stored. The caller reads the options by key
// through strValorParametro after the window closed with booAceptarPulsado True. After the installed
// printers the printer list offers a PDF file, as the presentation's print options do, so that a
// document can be produced on a machine without a printer; booSalidaPDF says it was chosen.
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace forms {
class ComboBox;
class CommandButton;
class Frame;
class Label;
class TextBox;
} // namespace forms

namespace DKDOC_Formularios {

class F_IMPRESORA : public forms::Form {
    Q_OBJECT
public:
    F_IMPRESORA();

    static const forms::ControlTable Controles;

    // "E" Basque captions, messages and date layout; any other value Spanish.
    QString strIdioma = QStringLiteral("C");
    // Whether the administration's copies are asked (the page printer sets False).
    bool booAdministracion = true;
    // True only when the window closed with Accept after its checks passed.
    bool booAceptarPulsado = false;
    // With booAceptarPulsado: the PDF file, the printer list's last entry, was chosen instead of a
    // printer ("IMP" then holds that entry's caption).
    bool booSalidaPDF = false;

    // The option of key "LOC", "FEC", "IMP", "INT" or "ADM"; another key shows its box and reads ""
    // or stores nothing.
    QString strValorParametro(const QString& p_strParametro) const;
    void strValorParametro(const QString& p_strParametro, const QString& p_strValor);

    forms::Frame& fra(int Index) const;
    forms::Label& lbl(int Index) const;
    forms::TextBox& txt(int Index) const;
    forms::ComboBox& cboImpresoras() const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmd_Click(int Index);
    void txt_GotFocus(int Index);
    void txt_LostFocus(int Index);
    void txt_KeyPress(int Index, int& KeyAscii);
    void txt_KeyDown(int Index, int& KeyCode, int Shift);
    void txt_Change(int Index);

    void MostrarParametros();
    void RecogerParametros();
    bool booDatoObligatorio(const QString& p_strParametro, forms::TextBox& p_Control);
    bool booValidarDatos();
    QString strMensaje(int p_lngCodigo) const;

    vb::Collection m_colParametros;
    int m_intEntradaPDF = -1;     // the printer list's PDF entry; -1: none
    QString m_strFechaIncorrecta; // message 21
    QString m_strSinCopias;       // message 23
};

} // namespace DKDOC_Formularios
