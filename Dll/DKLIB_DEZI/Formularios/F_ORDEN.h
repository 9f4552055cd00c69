#pragma once
// The sort-order dialog: the sortable columns not yet in the order on the left, the manager's sort
// order on the right, and arrows that move one or every column across. Every move changes the
// manager's colOrden at once; booDatosModificados tells the caller to reload its list.
#include "forms/ControlTable.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class Frame;
class Label;
class ListBox;
} // namespace forms

namespace DKLIB_DEZI_Formularios {

class clsGesPresentacion;

class F_ORDEN : public forms::Form {
    Q_OBJECT
public:
    F_ORDEN();
    ~F_ORDEN() override;

    static const forms::ControlTable Controles;

    // A column was added to or taken out of the order while the dialog was open.
    bool booDatosModificados = false;
    // The manager whose columns and order the dialog works on; set before showing. Not owned.
    clsGesPresentacion* objGesPresentacion = nullptr;

    forms::Frame& Fra() const;
    forms::ListBox& lst(int Index) const;
    forms::Label& lbl(int Index) const;
    forms::CommandButton& cmd(int Index) const;
    forms::CommandButton& cmdSalir() const;

protected:
    void Form_Load() override;

private:
    void CargarListaDisponibles();
    void CargarListaOrden();
    bool booCampoEnOrden(const QString& p_strNombre) const;
    void cmd_Click(int Index);
    void cmdSalir_Click();
};

} // namespace DKLIB_DEZI_Formularios
