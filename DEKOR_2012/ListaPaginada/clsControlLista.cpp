/*
 * Reads values by name from a property bag and classifies a column by its data type code. The
 * typed readers go through booTieneValor, which goes through booExiste, so a missing bag, a
 * missing key, Empty and Null all end in the type's default; Propiedad alone raises for a missing
 * bag.
 */
#include "ListaPaginada/clsControlLista.h"

#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_ListaPaginada {

namespace {
constexpr int kErrObjectNotSet = 91;
const QString kObjetoNoEstablecido =
    QStringLiteral("Variable de tipo Object o la variable de bloque With no está establecida");
} // namespace

QVariant clsControlLista::Propiedad(const QString& p_varClave) const
{
    if (!m_colPropiedades)
        vb::Raise(kErrObjectNotSet, kObjetoNoEstablecido, QStringLiteral("clsControlLista"));
    return m_colPropiedades->Item(p_varClave);
}

bool clsControlLista::booExiste(const QString& p_varClave, QVariant* p_varValor) const
{
    // On False the caller's variable is left untouched, so it must not be read without testing the
    // result.
    if (!m_colPropiedades || !m_colPropiedades->Contains(p_varClave))
        return false;
    if (p_varValor)
        *p_varValor = m_colPropiedades->Item(p_varClave);
    return true;
}

bool clsControlLista::booTieneValor(const QString& p_varClave, QVariant* p_varValor) const
{
    // The value is read into a local first, so the caller's variable changes only when there is a
    // real value to give.
    QVariant valor;
    if (!booExiste(p_varClave, &valor) || vb::IsNull(valor) || vb::IsEmpty(valor))
        return false;
    if (p_varValor)
        *p_varValor = valor;
    return true;
}

QString clsControlLista::strPropiedad(const QString& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CStr(v) : QString();
}

int32_t clsControlLista::lngPropiedad(const QString& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CLng(v) : 0;
}

int16_t clsControlLista::intPropiedad(const QString& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CInt(v) : int16_t(0);
}

vb::Currency clsControlLista::curPropiedad(const QString& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CCur(v) : vb::Currency();
}

double clsControlLista::dblPropiedad(const QString& p_varClave) const
{
    QVariant v;
    return booTieneValor(p_varClave, &v) ? vb::CDbl(v) : 0.0;
}

bool clsControlLista::booTexto() const
{
    return m_strTipoDato == QLatin1String("STR") || m_strTipoDato == QLatin1String("TXT") ||
           m_strTipoDato == QLatin1String("TX");
}

bool clsControlLista::booImporte() const
{
    return m_strTipoDato == QLatin1String("IMP") || m_strTipoDato == QLatin1String("IM");
}

bool clsControlLista::booPorcentaje() const
{
    // Three characters beginning with PR, such as "PR2"; the list control reads the last one as
    // the number of decimals. booNumerico does not cover these codes, so callers test them apart.
    return m_strTipoDato.size() == 3 && m_strTipoDato.startsWith(QLatin1String("PR"));
}

bool clsControlLista::booNumerico() const
{
    return booNumericoEntero() || booNumericoDecimal() || booNumericoDoble() || booImporte() || booNumericoNum() ||
           booNumericoLng() || booNumericoCur();
}

bool clsControlLista::booEstablecerOrden(const QString& p_strCampo, const vb::CollectionPtr& p_colOrden,
                                         const QString& p_strTipoOrden)
{
    try {
        vb::CollectionPtr entrada = vb::Collection::New();
        // The field goes in first and the direction second: the list control reads the entry by
        // position, Item(1) and Item(2), as well as storing it that way.
        entrada->Add(p_strCampo, QStringLiteral("CAMPO"));
        entrada->Add(p_strTipoOrden, QStringLiteral("TIPO_ORDEN"));
        if (!p_colOrden)
            vb::Raise(kErrObjectNotSet, kObjetoNoEstablecido, QStringLiteral("clsControlLista"));
        p_colOrden->Add(vb::ToVariant(entrada));
        return true;
    } catch (const vb::RuntimeError& e) {
        // A RuntimeError becomes a box and False; other exceptions pass on to the caller.
        vb::MsgBox(e.Description(), vb::vbCritical, QStringLiteral("Establecer Orden"));
        return false;
    }
}

} // namespace DEKOR_2012_ListaPaginada
