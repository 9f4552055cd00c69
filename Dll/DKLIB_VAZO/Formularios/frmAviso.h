#pragma once
// The warning shown when the last automatic update search never finished: retry the search, or
// switch the automatic search off. intOpcion is 1 after accepting with the switch-off option chosen.
#include "DKLIB_VAZO/clsGesMsgDll.h"
#include "forms/Form.h"

#include <memory>

namespace forms {
class CommandButton;
class Label;
class OptionButton;
} // namespace forms

namespace DKLIB_VAZO_Formularios {

class frmAviso : public forms::Form {
public:
    static const forms::ControlTable Controles;

    frmAviso();

    int intOpcion = 0;
    std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> objGesMsg;

    forms::Label& lblEstado(int Index) const;
    forms::OptionButton& opt(int Index) const;
    forms::Label& lblAviso() const;
    forms::CommandButton& cmdAceptar() const;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void cmdAceptar_Click();
};

} // namespace DKLIB_VAZO_Formularios
