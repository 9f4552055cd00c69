#include "Inicio/VarGlobal.h"

namespace VarGlobal {

Globals& Instance()
{
    static Globals globales;
    return globales;
}

} // namespace VarGlobal
