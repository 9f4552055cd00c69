#pragma once
// The destination chooser of the print module: the shared folder chooser, with its window caption
// and its accept and cancel buttons taken from the print module's message table (messages 301 to
// 303, type "MEN", in strIdioma) when it is given one, and its run-time errors under the print
// module's titles. A drive the lists cannot move to (a full disk, a device not ready, a path not
// found) asks with message 305, 306 or 307 whether to try again; Cancel puts the drive list back on
// the drive of the folder shown. It stays above the other windows.
#include "Comun/Formularios/F_SELECDIRECT.h"

#include <memory>

namespace DKPRN_GMI {
class clsGestorMensajes;
}

namespace DKPRN_GSAL_Formularios {

class F_SELECDIRECT : public Comun_Formularios::F_SELECDIRECT {
public:
    F_SELECDIRECT();

    // The message table of the captions and the disk messages; none: the shared chooser's captions.
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> GestorMensajes;

protected:
    void Form_Load() override;
    void DriveListBox_Change() override;
};

} // namespace DKPRN_GSAL_Formularios
