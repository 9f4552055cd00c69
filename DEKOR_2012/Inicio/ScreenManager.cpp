#include "Inicio/ScreenManager.h"

#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/VarGlobal.h"
#include "vb/RuntimeError.h"

namespace VarGlobal {

DKLIB_GPAN::clsGestorPantallas& GestorPantallas()
{
    auto* gestor = dynamic_cast<DKLIB_GPAN::clsGestorPantallas*>(Instance().objGestorPantallas.get());
    if (!gestor)
        vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
    return *gestor;
}

} // namespace VarGlobal
