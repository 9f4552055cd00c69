#pragma once
// The new declarant record and the presenter's editor as the main window's declarant and presenter
// commands open them.
#include "Inicio/IEntradaDatos.h"

namespace DEKOR_2012_EntradaDatos {

class MainWindowDataEntry : public DEKOR_2012_Inicio::IEntradaDatos {
public:
    vb::CollectionPtr NuevoDeclarante() override;
    void MostrarPresentador(const QString& p_strIdioma, const QString& p_strNif) override;
};

} // namespace DEKOR_2012_EntradaDatos
