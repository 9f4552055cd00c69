/*
 * Holds the program's single globals object, built on first use.
 */
#include "Inicio/VarGlobal.h"

namespace VarGlobal {

const int16_t kAppRevision = DEKOR_REVISION;

Globals& Instance()
{
    static Globals globales;
    return globales;
}

} // namespace VarGlobal
