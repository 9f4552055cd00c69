#pragma once
// The folder chooser of the parameters dialog: a list of the places the user can reach and the
// folder list of the chosen place. The caller sets strIdioma and strCarpeta, shows it modally and
// reads booAceptar and strCarpeta afterwards.
#include "forms/Form.h"

#include <QString>

namespace forms {
class CommandButton;
class DirListBox;
class DriveListBox;
class Frame;
} // namespace forms

namespace DKLIB_VAZO_Formularios {

class F_ESC_CARPETA : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_ESC_CARPETA();

    // "E" gives the Basque captions.
    QString strIdioma;
    // The folder shown first, and the chosen one after accepting.
    QString strCarpeta;
    // True when the user accepted.
    bool booAceptar = false;

    forms::DriveListBox& Drive() const;
    forms::DirListBox& Folder() const;
    forms::CommandButton& cmd(int Index) const;
    forms::Frame& fra() const;

protected:
    void Form_Load() override;

private:
    void Drive_Change();
    void cmd_Click(int Index);
};

} // namespace DKLIB_VAZO_Formularios
