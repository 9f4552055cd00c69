#pragma once
// The destination chooser of the print module: the shared folder chooser, with its window caption
// and its accept and cancel buttons taken from the print module's message table (messages 301 to
// 303, type "MEN", in strIdioma) when it is given one. It stays above the other windows.
#include "Comun/Formularios/F_SELECDIRECT.h"

#include <memory>

namespace DKPRN_GMI {
class clsGestorMensajes;
}

namespace DKPRN_GSAL_Formularios {

class F_SELECDIRECT : public Comun_Formularios::F_SELECDIRECT {
public:
    // The message table of the captions; none: the shared chooser's own.
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> GestorMensajes;

protected:
    void Form_Load() override;
};

} // namespace DKPRN_GSAL_Formularios
