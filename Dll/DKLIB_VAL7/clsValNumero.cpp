/*
 * Takes a text apart in one left-to-right pass: sign, integer digits, one separator, decimal
 * digits. The inherited strValor resets the parts, since the scan adds to counts and strings, and
 * then calls Analizar, which writes the parts and the verdicts into the shared validation state. A
 * form error leaves the scan with code 1, 2 or 3, while an overflow raised by the helpers ends in
 * the trap. Changing the separator list sends the stored value through the same path again.
 */
#include "DKLIB_VAL7/clsValNumero.h"

#include "vb/RuntimeError.h"

#include <cmath>

namespace DKLIB_VAL7 {

namespace {
// A 16-bit count one higher; beyond the range it overflows.
void contar(int16_t& n)
{
    // Tested before adding, because a 16-bit count at 32767 would wrap to a negative number
    // without raising anything.
    if (n == INT16_MAX)
        vb::Raise(vb::errOverflow);
    ++n;
}

// Decimal digits read as a double; more than a double holds overflows.
double aDoble(const QString& digitos)
{
    bool ok = false;
    const double d = digitos.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        vb::Raise(vb::errOverflow);
    return d;
}
} // namespace

clsValNumero::clsValNumero()
{
    Iniciar_Propiedades();
}

void clsValNumero::Iniciar_Propiedades()
{
    // Neither the separator list nor the validation state is touched here, so a setting outlives
    // each new value.
    m_booTiene_Signo = false;
    m_strSigno = QStringLiteral(" ");
    m_booPositivo = false;
    m_booNegativo = false;
    m_intNum_Ceros_Izquierda = 0;
    m_intNum_Enteros = 0;
    m_dblValor_Entero = 0;
    m_strValor_Entero.clear();
    m_booEs_Decimal = false;
    m_strSeparador_Decimal = QStringLiteral(" ");
    m_intNum_Decimales = 0;
    m_dblValor_Decimal = 0;
    m_strValor_Decimal.clear();
    m_booEs_Cero = false;
    m_dblValor_Numerico = 0;
}

bool clsValNumero::Analizar()
{
    bool ok = false;
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("Analizar")), [&] {
        if (!m_val.booValor_Iniciado())
            return;
        // A started value is never empty, which is what makes reading the character at 0 below
        // valid.
        const QString texto = m_val.strValor();
        const int n = int(texto.size());
        m_booPositivo = true;
        m_booNegativo = false;
        int pos = 0; // 0-based

        // Sign.
        const QChar primero = texto.at(0);
        if (!esDigito(primero)) {
            if (primero != u'+' && primero != u'-' && primero != u' ') {
                m_val.intError(1);
                return;
            }
            m_booTiene_Signo = true;
            m_strSigno = primero;
            if (primero == u'-') {
                m_booNegativo = true;
                m_booPositivo = false;
            }
            pos = 1;
        }

        // Integer part, up to the first character that is not a digit.
        bool significativo = false;
        for (; pos < n; ++pos) {
            const QChar c = texto.at(pos);
            if (esDigito(c)) {
                // Zeros count as leading only until another digit appears: "0070" gives two
                // leading zeros and the integer part "70".
                if (c == u'0' && !significativo) {
                    contar(m_intNum_Ceros_Izquierda);
                } else {
                    significativo = true;
                    contar(m_intNum_Enteros);
                    m_strValor_Entero += c;
                }
                continue;
            }
            // The first character that is not a digit must be the separator, so "1.234,5" takes
            // "." here and later fails with error 3 at the comma.
            if (!m_strSeparadores_Decimales_Validos.isEmpty() && !m_strSeparadores_Decimales_Validos.contains(c)) {
                m_val.intError(2);
                return;
            }
            m_booEs_Decimal = true;
            m_strSeparador_Decimal = c;
            ++pos;
            break;
        }
        // An integer part made only of zeros keeps one as its digit: "000" becomes "0" with one
        // integer digit and two leading zeros.
        if (m_intNum_Ceros_Izquierda > 0 && m_strValor_Entero.isEmpty()) {
            m_strValor_Entero = QStringLiteral("0");
            m_intNum_Enteros = 1;
            --m_intNum_Ceros_Izquierda;
        }
        m_dblValor_Entero = m_strValor_Entero.trimmed().isEmpty() ? 0 : aDoble(m_strValor_Entero);

        // Decimal part: digits only to the end.
        for (; pos < n; ++pos) {
            const QChar c = texto.at(pos);
            if (!esDigito(c)) {
                m_val.intError(3);
                return;
            }
            contar(m_intNum_Decimales);
            m_strValor_Decimal += c;
        }
        m_dblValor_Decimal = m_strValor_Decimal.isEmpty() ? 0 : aDoble(m_strValor_Decimal);
        m_booEs_Cero = m_dblValor_Entero == 0 && m_dblValor_Decimal == 0;
        const double escala = std::pow(10.0, m_intNum_Decimales);
        // The digits may be finite while their scale is not: 309 decimal zeros read as 0, yet 10
        // to the 309th exceeds a double.
        if (!std::isfinite(escala))
            vb::Raise(vb::errOverflow);
        // "-1,25" gives 25 / 100 + 1 = 1.25, and the sign is applied to the whole sum afterwards;
        // negating the integer part alone would give -0.75.
        m_dblValor_Numerico = m_dblValor_Decimal / escala + m_dblValor_Entero;
        if (m_booNegativo)
            m_dblValor_Numerico *= -1;
        m_val.booFormato_Correcto(true);
        // The content verdict is set here too, because this class keeps the inherited Validar,
        // which does nothing.
        m_val.booValor_Correcto(true);
        ok = true;
    });
    return ok;
}

QString clsValNumero::strEntero_con_miles()
{
    return strEntero_con_miles(QStringLiteral("."));
}

QString clsValNumero::strEntero_con_miles(const QString& p_strSeparador_de_miles)
{
    if (!fmt())
        return {};
    const QString sep = p_strSeparador_de_miles.left(1);
    QString resultado;
    int cuenta = 0;
    // Built from the right, so groups count from the units: "123456" becomes ".123.456", and the
    // separator left in front is removed below.
    for (qsizetype i = m_strValor_Entero.size() - 1; i >= 0; --i) {
        resultado.prepend(m_strValor_Entero.at(i));
        if (++cuenta % 3 == 0)
            resultado.prepend(sep);
    }
    // Every text starts with the empty text, so without the first test an empty separator would
    // cost the number its first digit.
    if (!sep.isEmpty() && resultado.startsWith(sep))
        resultado.remove(0, 1);
    return resultado;
}

void clsValNumero::strSeparadores_Decimales_Validos(const QString& valor)
{
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("Let_strSeparadores_Decimales_Validos")), [&] {
        if (valor == m_strSeparadores_Decimales_Validos)
            return;
        m_strSeparadores_Decimales_Validos = valor;
        m_val.Reanalizar([&](const QString& v) { strValor(v); });
    });
}

} // namespace DKLIB_VAL7
