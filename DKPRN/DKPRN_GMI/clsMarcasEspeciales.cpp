/*
 * Chooses a statistical mark by testing p_booTZK first; when it is False, neither the origin nor
 * the import flag matters. An origin of " c " counts as "C".
 */
#include "DKPRN_GMI/clsMarcasEspeciales.h"

#include "vb/Conversions.h"

namespace DKPRN_GMI {

QString clsMarcasEspeciales::strMarcaEstadistica(bool p_booTZK, const QString& p_strTipoOrigen,
                                                 bool p_booImportado) const
{
    if (!p_booTZK)
        return QStringLiteral("M");
    if (vb::Trim(vb::UCase(p_strTipoOrigen)) == QLatin1String("C"))
        return p_booImportado ? QStringLiteral("U") : QStringLiteral("V");
    return p_booImportado ? QStringLiteral("W") : QStringLiteral("X");
}

} // namespace DKPRN_GMI
