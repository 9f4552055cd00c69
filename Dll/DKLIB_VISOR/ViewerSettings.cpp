/*
 * Looks the password up in the INI file at each call, keeping no copy here.
 */
#include "DKLIB_VISOR/ViewerSettings.h"

#include "Comun/VUV_FINI.h"

namespace DKLIB_VISOR {

QString ZipPassword(const QString& p_strFicheroIni)
{
    return VUV_FINI::strLeerValorINI(p_strFicheroIni, QStringLiteral("Visor"), QStringLiteral("ClaveZip"), QString());
}

} // namespace DKLIB_VISOR
