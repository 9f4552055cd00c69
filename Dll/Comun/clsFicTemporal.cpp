#include "Comun/clsFicTemporal.h"

#include "win/Folders.h"

namespace Comun {

QString clsFicTemporal::strGetTempPath() const
{
    return win::TempFolder();
}

QString clsFicTemporal::strCrear() const
{
    return strCrear(strGetTempPath());
}

QString clsFicTemporal::strCrear(const QString& carpeta) const
{
    if (carpeta.isEmpty())
        return QString();
    return win::TempFileName(carpeta, QStringLiteral("TZK"), 0);
}

} // namespace Comun
