#pragma once
// The wide pick list: the grid of the compact one under a panel that shows the selected row's whole
// description across the window; a click on the panel shows that text in a box.
#include "DKLIB_GPAN/Componente.h"
#include "DKLIB_GPAN/PickListWindow.h"

namespace forms {
class Frame;
class Label;
} // namespace forms

namespace DKLIB_GPAN {

class F_LISTA_EXTENDIDA : public PickListWindow {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    explicit F_LISTA_EXTENDIDA(const vb::Componente& p_Componente = ComponenteGPAN());

    forms::Frame& fraDescripcion() const;
    forms::Label& lblDescripcion() const;

protected:
    void RegistrarPanel(Comun_Formularios::clsManejadorControles& p_Manejador) override;
    void ActualizarPanel() override;

private:
    void lblDescripcion_Click();
};

} // namespace DKLIB_GPAN
