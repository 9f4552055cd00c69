#pragma once
// The first-run question: does the program work alone on this computer or share its data with other
// workstations through a network folder. The caller shows it modally and reads booRed afterwards.
#include "forms/Form.h"

namespace forms {
class CommandButton;
class OptionButton;
} // namespace forms

namespace DEKOR_2012_Inicio {

class F_RED : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_RED();

    // True when the user chose the network installation; stays False when the window is closed
    // without "Continuar".
    bool booRed = false;

    forms::OptionButton& optRed(int Index) const;
    forms::CommandButton& cmd() const;

private:
    void cmd_Click();
};

} // namespace DEKOR_2012_Inicio
