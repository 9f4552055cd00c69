/*
 * Lookups and typed getters stack on one another: Propiedad reads the collection, booExiste turns
 * its runtime errors into false, booTieneValor also rejects Empty and Null, and the getters
 * convert what is left. Before a collection is set, Propiedad raises error 91, yet the getters
 * still give their default, because booExiste catches it.
 */
#include "DKLIB_VAL7/clsColPropiedades.h"

#include "DKLIB_VAL7/clsColeccion.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

namespace DKLIB_VAL7 {

QVariant clsColPropiedades::Propiedad(const QVariant& p_varClave) const
{
    if (!m_col)
        vb::Raise(91, QStringLiteral("Variable de tipo Object o de bloque With no establecida"),
                  QStringLiteral("clsColPropiedades"));
    return clsColeccion::ItemPorClave(*m_col, p_varClave);
}

bool clsColPropiedades::booExiste(const QVariant& p_varClave, QVariant* p_varValor) const
{
    try {
        // The value is fetched before p_varValor is written, so a failed look-up leaves the
        // caller's variable as it was.
        const QVariant v = Propiedad(p_varClave);
        if (p_varValor)
            *p_varValor = v;
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

bool clsColPropiedades::booTieneValor(const QVariant& p_varClave, QVariant* p_varValor) const
{
    QVariant v;
    if (!booExiste(p_varClave, &v) || vb::IsEmpty(v) || vb::IsNull(v))
        return false;
    if (p_varValor)
        *p_varValor = v;
    return true;
}

QString clsColPropiedades::strPropiedad(const QVariant& p_varClave) const
{
    QVariant v;
    // The conversion runs outside booExiste's try, so its errors are not swallowed.
    return booTieneValor(p_varClave, &v) ? vb::CStr(v) : QString();
}

int32_t clsColPropiedades::lngPropiedad(const QVariant& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CLng(v) : 0;
}

int16_t clsColPropiedades::intPropiedad(const QVariant& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CInt(v) : int16_t(0);
}

vb::Currency clsColPropiedades::curPropiedad(const QVariant& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CCur(v) : vb::Currency();
}

double clsColPropiedades::dblPropiedad(const QVariant& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CDbl(v) : 0.0;
}

} // namespace DKLIB_VAL7
