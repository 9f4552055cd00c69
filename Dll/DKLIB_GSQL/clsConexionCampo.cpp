#include "DKLIB_GSQL/clsConexionCampo.h"

#include "Comun/FCC.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/Rounding.h"

#include <algorithm>
#include <optional>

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
bool booNumeroSimple(QStringView s)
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

// The text without the blanks around it, as vb::Trim leaves it.
QStringView SinBlancos(QStringView s)
{
    qsizetype desde = 0, hasta = s.size();
    while (hasta > 0 && s[hasta - 1] == u' ')
        --hasta;
    while (desde < hasta && s[desde] == u' ')
        ++desde;
    return s.sliced(desde, hasta - desde);
}

QString Entrecomillado(const QString& s)
{
    QString interior = s;
    interior.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + interior + QLatin1Char('\'');
}

// The real a plain number reads as ("-", digits, "." and digits). Up to 15 digits with up to 22
// decimals the quotient of two exact doubles is the correctly rounded value, as the engine reads it.
double Real(QStringView p_strNumero)
{
    qint64 mantisa = 0;
    int digitos = 0, decimales = -1;
    for (QChar c : p_strNumero) {
        if (c == QLatin1Char('.')) {
            decimales = 0;
        } else if (c.isDigit()) {
            if (++digitos > 15)
                return p_strNumero.toDouble();
            mantisa = mantisa * 10 + c.digitValue();
            if (decimales >= 0)
                ++decimales;
        }
    }
    if (decimales > 22)
        return p_strNumero.toDouble();
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double valor = double(mantisa) / kPotencias[decimales < 0 ? 0 : decimales];
    return p_strNumero.startsWith(QLatin1Char('-')) ? -valor : valor;
}

// The number a "NUM" column binds for a non-zero amount, read from the amount itself rather than from
// the text FCC::strCurrencyMEM_BAS writes of it ("-", the whole part, the decimal separator turned
// into "." and the decimals kept): the same whole number or real. Nothing when that text is not
// so simple (a decimal separator other than "," or "."), has more digits than Real reads exactly,
// or cannot be written (the caller then goes through the text, with its box).
std::optional<QVariant> NumeroDeImporte(vb::Currency p_curImporte, int32_t p_lngNumero)
{
    const QString separador = FCC::strSeparadorDecimal();
    if (separador != QLatin1String(",") && separador != QLatin1String("."))
        return std::nullopt;
    const int decimales = std::clamp(p_lngNumero, 0, 4);
    int64_t raw = 0;
    try {
        raw = vb::RoundHalfAwayFromZero(p_curImporte, decimales).Raw();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const uint64_t magnitud = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    const uint64_t entero = magnitud / 10000;
    if (decimales == 0)
        return QVariant(raw < 0 ? -qint64(entero) : qint64(entero));
    static constexpr uint64_t kPotencias[] = {1, 10, 100, 1000, 10000};
    int digitos = 1;
    for (uint64_t resto = entero / 10; resto > 0; resto /= 10)
        ++digitos;
    if (digitos + decimales > 15)
        return std::nullopt;
    const uint64_t mantisa =
        entero * kPotencias[decimales] + (magnitud % 10000) / kPotencias[4 - decimales];
    const double valor = double(mantisa) / double(kPotencias[decimales]);
    return QVariant(raw < 0 ? -valor : valor);
}

// The value's text as FCC::strMEM_BAS writes it, a text or a whole number written here directly.
QString TextoBAS(const QVariant& p_Valor, int32_t p_lngNumero, const vb::Componente& p_Componente)
{
    if (p_Valor.typeId() == QMetaType::QString) {
        const QString t = vb::Trim(p_Valor.toString());
        return p_lngNumero > 0 && t.size() > p_lngNumero ? vb::Trim(vb::Left(t, p_lngNumero)) : t;
    }
    if (p_Valor.typeId() == QMetaType::Int) {
        const int n = p_Valor.toInt();
        return n == 0 ? QString() : QString::number(n);
    }
    return FCC::strMEM_BAS(p_Valor, p_lngNumero, p_Componente);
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

const QVariant* clsConexionCampo::ValorEnInstancia(const vb::Collection& p_Instancia) const
{
    // Instances of one object hold their properties in the same places: the place found last is
    // tried first.
    const int indice = p_Instancia.IndexOf(m_strPropiedad, m_intLugar);
    return indice ? &p_Instancia.Entries()[indice - 1].value : nullptr;
}

const QVariant& clsConexionCampo::ValorPropiedad(const vb::Collection& p_Instancia) const
{
    if (const QVariant* valor = ValorEnInstancia(p_Instancia))
        return *valor;
    return p_Instancia.Item(m_strPropiedad); // raises the collection's error
}

QVariant clsConexionCampo::ValorEnlazado(const QVariant& p_Valor, int32_t p_lngNumero) const
{
    // The kinds of TextoBAS, without its intermediate texts: a text trimmed and cut to the length
    // is a part of the value itself, a whole number is written only when it is not bound as one.
    switch (p_Valor.typeId()) {
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(p_Valor.constData());
        QStringView t = SinBlancos(s);
        if (p_lngNumero > 0 && t.size() > p_lngNumero)
            t = SinBlancos(t.first(p_lngNumero));
        return EnlazadoDeTexto(t, &s);
    }
    case QMetaType::Int: {
        const int n = *static_cast<const int*>(p_Valor.constData());
        if (n == 0)
            return QVariant();
        if (m_tipo == Tipo::NUM)
            return QVariant(qint64(n));
        const QString t = QString::number(n);
        return EnlazadoDeTexto(t, &t);
    }
    default:
        break;
    }
    if (m_tipo == Tipo::NUM && p_Valor.typeId() == qMetaTypeId<vb::Currency>()) {
        const vb::Currency importe = *static_cast<const vb::Currency*>(p_Valor.constData());
        // No value for 0, as its empty text.
        if (importe == vb::Currency())
            return QVariant();
        if (std::optional<QVariant> numero = NumeroDeImporte(importe, p_lngNumero))
            return std::move(*numero);
    }
    const QString t = TextoBAS(p_Valor, p_lngNumero, m_componente);
    return EnlazadoDeTexto(t, &t);
}

QVariant clsConexionCampo::EnlazadoDeTexto(QStringView p_Texto, const QString* p_Completo) const
{
    if (p_Texto.isEmpty())
        return QVariant();
    switch (m_tipo) {
    case Tipo::NUM: {
        const QStringView numero = SinBlancos(p_Texto);
        if (!booNumeroSimple(numero))
            return QVariant();
        // As the engine reads the literal: a whole number that fits as an integer, any other as a real.
        if (!numero.contains(QLatin1Char('.'))) {
            bool entero = false;
            const qint64 n = numero.toLongLong(&entero);
            if (entero)
                return QVariant(n);
        }
        return QVariant(Real(numero));
    }
    case Tipo::TXT:
        return p_Completo && p_Texto.size() == p_Completo->size() ? QVariant(*p_Completo) : QVariant(p_Texto.toString());
    case Tipo::FEC: {
        const QString fecha = FCC::strFechaMEM_BAS(p_Texto.toString());
        return fecha.isEmpty() ? QVariant() : QVariant(fecha);
    }
    }
    return QVariant();
}

ValorColumna clsConexionCampo::ValorBAS(const vb::Collection& p_Valores,
                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, bool& p_booFalta,
                                        bool p_booEnlazar, const int32_t* p_lngNumero,
                                        const vb::Collection* p_Instancia) const
{
    p_booFalta = false;
    QVariant valor;
    if (!vb::Trap(m_componente, QStringLiteral("strValorBAS"), [&] {
            if (p_Instancia) {
                valor = ValorPropiedad(*p_Instancia);
                return;
            }
            const vb::CollectionPtr instancia = vb::ToCollection(p_Valores.Item(m_strObjeto));
            if (!instancia)
                vb::Raise(vb::errObjectRequired);
            valor = ValorPropiedad(*instancia);
        })) {
        p_booFalta = true;
    }
    const int32_t numero = p_lngNumero ? *p_lngNumero : p_GestorObjetos.lngNumero(m_strObjeto, m_strPropiedad);
    ValorColumna r;
    // A whole number bound to a number column is the number itself (no value when 0).
    if (p_booEnlazar && m_strTipo == kNUM && valor.typeId() == QMetaType::Int) {
        r.strTexto = QStringLiteral("?");
        if (const int n = valor.toInt()) {
            r.varValor = qint64(n);
            r.booNulo = false;
        }
        return r;
    }
    const QString texto = TextoBAS(valor, numero, m_componente);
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
        r.varValor = entero ? QVariant(n) : QVariant(Real(numeroTexto));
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
        m_tipo = m_strTipo == kNUM ? Tipo::NUM : m_strTipo == kFEC ? Tipo::FEC : Tipo::TXT;
        if (m_strTipo != kTXT && m_strTipo != kNUM && m_strTipo != kFEC) {
            m_componente.MsgBox(QStringLiteral("Tipo de campo de conexión incorrecto: ") + p_strConexion +
                                    QLatin1Char(',') + p_strTabla + QLatin1Char(',') + m_strNombre +
                                    QStringLiteral(" de tipo '") + m_strTipo + QLatin1Char('\''),
                                vb::vbExclamation, QStringLiteral("Carga de Campo"));
            return false;
        }
        return true;
    });
}

} // namespace DKLIB_GSQL
