/*
 * Shared helpers that build collection keys and the errors about objects and property types.
 */
#include "DKDOC_GOBJ/ObjectTypes.h"

#include "vb/RuntimeError.h"

namespace DKDOC_GOBJ {

// Clave(3) gives "K_3".
QString Clave(int32_t numero)
{
    return QStringLiteral("K_") + QString::number(numero);
}

// Never returns, since it always raises.
void SinObjeto()
{
    vb::Raise(vb::errObjectNotSet, QStringLiteral("DKDOC_GOBJ"));
}

// Only composes the message; raising is left to the caller.
QString TextoTipoDesconocido(const QString& p_strPropiedad, const QString& p_strObjeto, const QString& p_strTipo)
{
    return QStringLiteral("La propiedad '") + p_strPropiedad + QStringLiteral("' del objeto '") + p_strObjeto +
           QStringLiteral("' tiene un tipo desconocido '") + p_strTipo + QLatin1Char('\'');
}

} // namespace DKDOC_GOBJ
