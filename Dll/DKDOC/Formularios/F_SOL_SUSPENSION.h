#pragma once
// The request to suspend the appealed act while the appeal is decided: the guarantees offered
// (deposit, bank guarantee, surety insurance; any number of them), stored as the data group
// RECURSO_SOLICITUD of the appeal.
#include "DKDOC/Formularios/DocumentDialog.h"

namespace forms {
class CheckBox;
}

namespace DKDOC_Formularios {

class F_SOL_SUSPENSION : public DocumentDialog {
    Q_OBJECT
public:
    F_SOL_SUSPENSION();
    static const forms::ControlTable Controles;

    // Takes the appeal, the language and the new-document flag (copied, not written back).
    void Inicializar(DKDOC::DocumentFrame& p_objRecurso, const QString& p_strIdioma, bool& p_booAlta);

    // 0 deposit, 1 guarantee, 3 insurance.
    forms::CheckBox& chk(int p_intIndice) const;

protected:
    void Form_Load() override;
};

} // namespace DKDOC_Formularios
