#include "DKLIB_GSQL/clsConexionCampo.h"

#include "Comun/FCC.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GSQL {

namespace {

const QString kTXT = QStringLiteral("TXT");
const QString kNUM = QStringLiteral("NUM");
const QString kFEC = QStringLiteral("FEC");

QString Normalizado(const QString& s)
{
    return vb::UCase(vb::Trim(s));
}

// An optional "-", digits, and optionally "." and more digits.
bool booNumeroSimple(const QString& s)
{
    qsizetype i = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    const auto digitos = [&] {
        const qsizetype desde = i;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ++i;
        return i > desde;
    };
    if (!digitos())
        return false;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        if (!digitos())
            return false;
    }
    return i == s.size();
}

QString Entrecomillado(const QString& s)
{
    QString interior = s;
    interior.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + interior + QLatin1Char('\'');
}

} // namespace

QString NombreSQL(const QString& p_strNombre)
{
    return QLatin1Char('[') + Normalizado(p_strNombre) + QLatin1Char(']');
}

const QString& clsConexionCampo::strNombreSQL() const
{
    return m_strNombreSQL;
}

QString clsConexionCampo::strValorBAS(const vb::Collection& p_Valores,
                                      const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) const
{
    bool falta = false;
    return strValorBAS(p_Valores, p_GestorObjetos, falta);
}

QString clsConexionCampo::strValorBAS(const vb::Collection& p_Valores,
                                      const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, bool& p_booFalta) const
{
    return ValorBAS(p_Valores, p_GestorObjetos, p_booFalta, false).strTexto;
}

ValorColumna clsConexionCampo::ValorBAS(const vb::Collection& p_Valores,
                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, bool& p_booFalta,
                                        bool p_booEnlazar, const int32_t* p_lngNumero) const
{
    p_booFalta = false;
    QVariant valor;
    if (!vb::Trap(m_componente, QStringLiteral("strValorBAS"), [&] {
            const vb::CollectionPtr instancia = vb::ToCollection(p_Valores.Item(m_strObjeto));
            if (!instancia)
                vb::Raise(vb::errObjectRequired);
            valor = instancia->Item(m_strPropiedad);
        })) {
        p_booFalta = true;
    }
    const int32_t numero = p_lngNumero ? *p_lngNumero : p_GestorObjetos.lngNumero(m_strObjeto, m_strPropiedad);
    const QString texto = FCC::strMEM_BAS(valor, numero, m_componente);
    ValorColumna r;
    const auto nulo = [&] {
        r.strTexto = p_booEnlazar ? QStringLiteral("?") : kNULL;
        return r;
    };
    // A text or a date: the literal between quotes, or the text itself bound.
    const auto conTexto = [&](const QString& t) {
        r.booNulo = false;
        if (p_booEnlazar) {
            r.strTexto = QStringLiteral("?");
            r.varValor = t;
        } else {
            r.strTexto = Entrecomillado(t);
        }
        return r;
    };
    if (texto.isEmpty())
        return nulo();
    if (m_strTipo == kNUM) {
        const QString numeroTexto = vb::Trim(texto);
        if (!booNumeroSimple(numeroTexto))
            return nulo();
        r.booNulo = false;
        if (!p_booEnlazar) {
            r.strTexto = numeroTexto;
            return r;
        }
        // Bound as the engine reads the literal: a whole number that fits as an integer, any other
        // as a real.
        r.strTexto = QStringLiteral("?");
        bool entero = false;
        const qint64 n = numeroTexto.contains(QLatin1Char('.')) ? 0 : numeroTexto.toLongLong(&entero);
        r.varValor = entero ? QVariant(n) : QVariant(numeroTexto.toDouble());
        return r;
    }
    if (m_strTipo == kTXT)
        return conTexto(texto);
    if (m_strTipo == kFEC) {
        const QString fecha = FCC::strFechaMEM_BAS(texto);
        return fecha.isEmpty() ? nulo() : conTexto(fecha);
    }
    return nulo();
}

bool clsConexionCampo::booCargarPropiedades(const QString& p_strConexion, const QString& p_strTabla,
                                            const vb::Collection& p_col)
{
    return vb::Trap(m_componente, QStringLiteral("Cargar Propiedades"), false, [&] {
        m_strNombre = Normalizado(p_col.ItemText(1));
        m_strNombreSQL = NombreSQL(m_strNombre);
        m_booClave = Normalizado(p_col.ItemText(2)) == QLatin1String("S");
        m_strObjeto = Normalizado(p_col.ItemText(3));
        m_strPropiedad = Normalizado(p_col.ItemText(4));
        m_strTipo = Normalizado(p_col.ItemText(5));
        if (m_strTipo != kTXT && m_strTipo != kNUM && m_strTipo != kFEC) {
            m_componente.MsgBox(QStringLiteral("Tipo de campo de conexión incorrecto: ") + p_strConexion +
                                    QLatin1Char(',') + p_strTabla + QLatin1Char(',') + m_strNombre +
                                    QStringLiteral(" de tipo '") + m_strTipo + QLatin1Char('\''),
                                vb::vbInformation, QStringLiteral("Carga de Campo"));
            return false;
        }
        return true;
    });
}

} // namespace DKLIB_GSQL
