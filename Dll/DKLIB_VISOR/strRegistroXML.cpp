/*
 * Picks the record text out of tagged lines; the listing calls IsXmlRecordLine first and
 * strRegistroXML only for lines that pass.
 */
#include "DKLIB_VISOR/strRegistroXML.h"

#include "DKLIB_VISOR/Componente.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VISOR {

bool IsXmlRecordLine(const QString& p_strLinea)
{
    return vb::Trim(vb::UCase(p_strLinea.left(7))) == QStringLiteral("<SUBREG");
}

QString strRegistroXML(const QString& p_strLinea)
{
    return vb::Trap(Componente(), QStringLiteral("Registro XML"), QString(), [&]() -> QString {
        const QString linea = vb::Trim(p_strLinea);
        if (linea.isEmpty())
            return QString();
        const qsizetype cierre = linea.indexOf(QLatin1Char('>'));
        // "<SUBREG>AB </SUBREG>" leaves "AB </SUBREG>", cut below to "AB ". Without a ">" the
        // whole line is searched.
        const QString resto = cierre < 0 ? linea : linea.mid(cierre + 1);
        const qsizetype apertura = resto.indexOf(QLatin1Char('<'));
        if (apertura < 0)
            vb::Raise(vb::errInvalidCall);
        return resto.left(apertura);
    });
}

} // namespace DKLIB_VISOR
