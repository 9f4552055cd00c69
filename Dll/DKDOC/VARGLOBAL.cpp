/*
 * Holds the shared managers and the component data in function-local statics, each built on first
 * use.
 */
#include "DKDOC/VARGLOBAL.h"

#include "win/Folders.h"

namespace DKDOC::VARGLOBAL {

Globals& Instance()
{
    // The lambda runs once, so the program folder is read only at the first call.
    static Globals g = [] {
        Globals inicial;
        inicial.strRutaAplicacion = win::ProgramFolder();
        return inicial;
    }();
    return g;
}

const vb::Componente& Componente()
{
    static const vb::Componente c{QStringLiteral("DKDOC"), QStringLiteral("DKDOC"), DKDOC_VERSION_MAJOR,
                                  DKDOC_VERSION_MINOR, 0};
    return c;
}

} // namespace DKDOC::VARGLOBAL
