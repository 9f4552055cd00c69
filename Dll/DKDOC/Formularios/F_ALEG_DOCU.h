#pragma once
// The editor of one free text of an attached document: its allegations or the documentation it
// provides. The caller sets the public members, shows it modally and reads booAceptar and, when it is
// True, strTexto. The window stores nothing itself; the caller may give it the store to run on Accept.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <functional>

namespace forms {
class CommandButton;
class MultiLineTextBox;
} // namespace forms

namespace DKDOC_Formularios {

class F_ALEG_DOCU : public forms::Form {
    Q_OBJECT
public:
    F_ALEG_DOCU();

    // The window's design.
    static const forms::ControlTable Controles;
    // The most characters the text may hold.
    static constexpr int kMaxTexto = 65000;

    // True for the allegations, False for the documentation: chooses the caption.
    bool booAlegacion = false;
    // The negation of booAlegacion, set by the caller; the window does not read it.
    bool booDocumentacion = false;
    // In: the stored text; out: the accepted text.
    QString strTexto;
    // "C" Spanish, "E" Basque.
    QString strIdioma;
    // True once the user has accepted.
    bool booAceptar = false;
    // Run on Accept with the accepted text before the window closes: False (the text was not stored,
    // and the store has said why) keeps the window open with the text. None: Accept always closes.
    std::function<bool(const QString&)> Guardar;

    forms::MultiLineTextBox& txtMemo() const;
    // 0 accept, 1 cancel.
    forms::CommandButton& cmd(int p_intIndice) const;

protected:
    void Form_Load() override;

private:
    void cmd_Click(int Index);
};

} // namespace DKDOC_Formularios
