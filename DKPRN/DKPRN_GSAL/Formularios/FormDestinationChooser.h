#pragma once
// The window side of the support file's copy: the destination chooser F_SELECDIRECT and the screen's
// mouse pointer of the forms layer. The print module installs it at start.
#include "DKPRN_GSAL/DestinationChooser.h"

#include <memory>

namespace DKPRN_GSAL_Formularios {

class FormDestinationChooser : public DKPRN_GSAL::DestinationChooser {
public:
    bool ChooseDestination(const std::shared_ptr<DKPRN_GMI::clsGestorMensajes>& mensajes, const QString& idioma,
                           QString& path) override;
    int MousePointer() const override;
    void SetMousePointer(int pointer) override;
};

// Installs a FormDestinationChooser for DKPRN_GSAL; answers the window side installed before.
std::unique_ptr<DKPRN_GSAL::DestinationChooser> RegisterDestinationChooser();

} // namespace DKPRN_GSAL_Formularios
