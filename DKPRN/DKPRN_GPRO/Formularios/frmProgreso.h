#pragma once
// The print job's progress window: the step text at the top, the bar with its percentage in a frame
// 4995 twips wide, the overall process under it and a cancel button that asks before it sets
// booCancelado. Closing it by its close box asks the same question; No keeps it open. Driven by
// clsGestorProgreso; not the shared two-level window of Comun_Formularios.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>

namespace forms {
class CommandButton;
class Frame;
class Label;
} // namespace forms

namespace DKPRN_GPRO_Formularios {

class frmProgreso : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    frmProgreso();
    ~frmProgreso() override;

    // The user confirmed the cancel question; only ever becomes True.
    bool booCancelado = false;
    QString strMensajeCancelacion;
    // Decides the cancel button's caption when the window loads: "C" "&Cancelar", else "&Utzi".
    QString strIdioma;

    forms::Frame& Frame1() const;
    forms::Label& lblProceso() const;
    forms::Frame& fraEtiqueta() const;
    forms::Label& lblProgreso() const;
    forms::Label& lblPorcentajeProgreso() const;
    forms::Label& lblProcesoGeneral() const;
    forms::CommandButton& cmdCancelar() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdCancelar_Click();
    // Asks the cancel question; True for Yes.
    bool booConfirmarCancelacion();
};

} // namespace DKPRN_GPRO_Formularios
