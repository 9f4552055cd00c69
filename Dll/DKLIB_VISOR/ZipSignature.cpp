/*
 * Tells a zip archive by its opening bytes alone; a shorter read compares unequal.
 */
#include "DKLIB_VISOR/ZipSignature.h"

#include <QFile>

namespace DKLIB_VISOR {

bool StartsAsZipArchive(const QString& p_strFichero)
{
    QFile f(p_strFichero);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(4) == QByteArray("PK\x03\x04", 4);
}

} // namespace DKLIB_VISOR
