/*
 * Converts amounts between number texts and Currency by taking them apart into sign, integer
 * digits and decimal digits. Reading first normalizes the text to a "." decimal point, then splits
 * it, then builds the amount rounded for its currency code; writing sends the amount through that
 * same reading path to round it, and the screen form is built from the resulting database text.
 * Steps that may fail run inside Paso, so results are given their fallback value before the step
 * starts. Record fields and whole numbers have a direct route for plain digits, and anything else
 * takes the general one.
 */
#include "Comun/VUV_FOR.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QVariant>
#include <algorithm>

namespace VUV_FOR {

namespace {

// Runs one step of a procedure: a failure is shown, titled with the module and the procedure, and
// the procedure goes on with its next step.
template <class F>
void Paso(const char* procedimiento, F&& accion)
{
    // The block runs inside the trap, so a `return` in it leaves just that step, and variables
    // captured by reference keep what they were given before a failure.
    vb::Trap(vb::Componente(),
             QStringLiteral("Funciones generales de conversión de formatos:") + QLatin1String(procedimiento),
             std::forward<F>(accion));
}

bool EsDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A field of blanks around at most p_intMaximo digits (none reads 0) gives its whole number at once;
// anything else answers False for the general conversion to read it.
bool DigitosEntreBlancos(const QString& p_strTexto, qsizetype p_intMaximo, int64_t& p_valor)
{
    qsizetype inicio = 0, fin = p_strTexto.size();
    while (inicio < fin && p_strTexto[inicio] == u' ')
        ++inicio;
    while (fin > inicio && p_strTexto[fin - 1] == u' ')
        --fin;
    // The limit also protects the sum below: callers pass 9 and 15, and fifteen digits fit easily
    // in 64 bits. Leading zeros count towards it.
    if (fin - inicio > p_intMaximo)
        return false;
    p_valor = 0;
    for (qsizetype i = inicio; i < fin; ++i) {
        // A sign, a separator or a blank between digits ends the direct reading. `p_valor` may
        // then hold a partial number, so it counts only when the answer is True.
        if (!EsDigito(p_strTexto[i]))
            return false;
        p_valor = p_valor * 10 + (p_strTexto[i].unicode() - u'0');
    }
    return true;
}

} // namespace

void voidTrocearNumero(const QString& p_strTexto, QString& p_strSigno, QString& p_strEntero, QString& p_strDecimal,
                       const QString& p_strSeparador)
{
    // Set before the step, these are the parts of an empty text. They are also written before
    // `p_strTexto` is read, so an output must not be the same string as the input.
    p_strSigno = QStringLiteral("+");
    p_strEntero = QStringLiteral("0");
    p_strDecimal = QStringLiteral("0");
    Paso("voidTrocearNumero", [&] {
        QString texto = vb::Trim(p_strTexto);
        if (texto.isEmpty())
            return;
        if (texto[0] == u'+' || texto[0] == u'-') {
            p_strSigno = texto.left(1);
            // Blanking the sign and trimming again also drops blanks between it and the digits: "-
            // 5" leaves "5".
            texto[0] = u' ';
            texto = vb::Trim(texto);
        }
        // An empty separator means that there are no decimals; searching for it would find a match
        // at the end of the text.
        const qsizetype p = p_strSeparador.isEmpty() ? -1 : texto.lastIndexOf(p_strSeparador);
        if (p < 0) {
            p_strEntero = texto;
        } else {
            // The added zeros give each side at least one digit and are removed below. With ","
            // the text ",5" becomes "0" and "50", which end as "0" and "5".
            p_strEntero = QStringLiteral("0") + texto.left(p);
            p_strDecimal = texto.mid(p + p_strSeparador.size()) + QStringLiteral("0");
        }
        // Non-digits go first, since a thousands separator or a blank could hide a zero that has
        // to be dropped: "0.012" as integer part becomes "0012" and then "12".
        p_strEntero = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(p_strEntero));
        p_strDecimal = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(p_strDecimal));
    });
}

QString strEliminarCerosDerecha(const QString& p_strTexto)
{
    QString t = p_strTexto;
    // The last character is kept even when it is "0", so a zero part stays a readable number
    // instead of becoming "".
    while (t.size() > 1 && t.endsWith(u'0'))
        t.chop(1);
    return t;
}

QString strEliminarCerosIzquierda(const QString& p_strTexto)
{
    QString t = p_strTexto;
    while (t.size() > 1 && t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

vb::Currency curCrearCurrency(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal,
                              const QString& p_strMoneda)
{
    const int16_t decimales = p_strMoneda == QStringLiteral("E") ? 2 : 0;
    vb::Currency entero, resultado;
    // An integer text that is no amount (too large, not digits) is shown and counts as 0.
    Paso("curCrearCurrency", [&] {
        if (!p_strEntero.isEmpty())
            entero = vb::CCur(QVariant(vb::Trim(p_strEntero)));
    });
    // The fraction can round up to 1 and so carry into the integer part: "1" and "995" for "E"
    // give 1 + 1 = 2.
    const double fraccion = strRedondearDecimales(p_strDecimal, decimales);
    // A step of its own, so the fraction and the sign still apply when the integer part failed and
    // counts as 0. The sign comes after the rounding, so halves move away from zero: "-", "12",
    // "5" without decimals gives -13.
    Paso("curCrearCurrency", [&] {
        resultado = entero + vb::CCur(fraccion);
        if (p_strSigno == QStringLiteral("-"))
            resultado = -resultado;
    });
    return resultado;
}

double strRedondearDecimales(const QString& p_strDigitos, int16_t p_intDecimales)
{
    const qsizetype largo = p_strDigitos.size();
    const int n = p_intDecimales;
    double conservado = 0;
    double resultado = 0;
    Paso("strRedondearDecimales", [&] {
        // `conservado` is the kept digits as a whole number, scaled down in the second step. With
        // 2 decimals, "25" gives 25, "5" is filled to "50", and "125" keeps 12 and looks at the
        // rest, "5".
        if (largo == n) {
            conservado = vb::CDbl(QVariant(p_strDigitos));
        } else if (largo < n) {
            conservado = vb::CDbl(QVariant(p_strDigitos + QString(n - largo, u'0')));
        } else {
            // With no decimals to keep there are no digits to convert, so the kept number starts
            // at 0 and the whole text is the rest. The lower bound of 0 keeps a negative count out
            // of `mid`.
            conservado = n < 1 ? 0.0 : vb::CDbl(QVariant(p_strDigitos.left(n)));
            const QString resto = p_strDigitos.mid(std::max(n, 0));
            // Halves round up: the rest decides against 5 followed by zeros of its own length.
            if (vb::CDbl(QVariant(resto)) >= 5 * lngPotencia(10, int16_t(resto.size() - 1)))
                conservado += 1;
        }
    });
    Paso("strRedondearDecimales", [&] {
        // Fewer than 0 decimals give a power of 0: the division fails as the runtime's does (0 / 0
        // overflows, anything else divides by zero) and the result stays 0.
        const double potencia = lngPotencia(10, p_intDecimales);
        if (potencia == 0)
            vb::Raise(conservado == 0 ? vb::errOverflow : vb::errDivisionByZero);
        // The number kept becomes a fraction here: for "1249" with 2 decimals the rest 49 is below
        // 50, so 12 / 100 gives 0.12; for "1250" it is 13 / 100.
        resultado = conservado / potencia;
    });
    return resultado;
}

double lngPotencia(int32_t p_lngBase, int16_t p_intExponente)
{
    if (p_intExponente < 0)
        return 0;
    // Worked in doubles because the exponent follows the length of a digit text, which may go
    // beyond what an integer type holds. An exponent of 0 gives 1, as a rest of one digit needs.
    double potencia = 1;
    for (int i = 0; i < p_intExponente; ++i)
        potencia *= p_lngBase;
    return potencia;
}

QString strFormalizarValorBaseDatos(const QString& p_strTexto)
{
    QString resultado = QStringLiteral("0");
    Paso("strFormalizarValorBaseDatos", [&] {
        QString texto = vb::Trim(p_strTexto);
        if (texto.isEmpty())
            return;
        // A "+" is accepted but leaves no mark; a sign with nothing after it gives "0".
        QString signo;
        if (texto[0] == u'-' || texto[0] == u'+') {
            if (texto[0] == u'-')
                signo = QStringLiteral("-");
            texto[0] = u' ';
            texto = vb::Trim(texto);
            if (texto.isEmpty())
                return;
        }
        // Whatever the last non-digit is, it is the decimal separator.
        qsizetype p = texto.size() - 1;
        // Ends at -1 when the text is all digits. A lone thousands point is thus taken as decimal:
        // "1.234" means 1.234 here, while "1.234,50" stops at the "," and gives "1234.5".
        while (p >= 0 && EsDigito(texto[p]))
            --p;
        QString entero, decimal;
        if (p < 0) {
            entero = texto;
            decimal = QStringLiteral("0");
        } else {
            entero = QStringLiteral("0") + texto.left(p);
            decimal = texto.mid(p + 1) + QStringLiteral("0");
        }
        entero = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(entero));
        decimal = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(decimal));
        // The sign is added only in these two branches, so zero comes out as "0" and not "-0",
        // while "-0,50" gives "-0.5".
        if (decimal != QStringLiteral("0"))
            resultado = signo + entero + u'.' + decimal;
        else if (entero != QStringLiteral("0"))
            resultado = signo + entero;
    });
    return resultado;
}

QString strEliminarCaracteresNoNumericos(const QString& p_strTexto)
{
    QString digitos;
    for (QChar c : p_strTexto)
        if (EsDigito(c))
            digitos += c;
    // The "0" lets callers convert or strip the result without testing for an empty text.
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

vb::Currency curBAS_VAL(const QString& p_strTexto, const QString& p_strMoneda)
{
    vb::Currency importe;
    Paso("curBAS_VAL", [&] {
        QString signo, entero, decimal;
        // Normalizing first leaves "." as the one possible separator, so the split gives the same
        // parts for "1.234,5" and "1234.5".
        voidTrocearNumero(strFormalizarValorBaseDatos(p_strTexto), signo, entero, decimal, QStringLiteral("."));
        importe = curCrearCurrency(signo, entero, decimal, p_strMoneda);
    });
    return importe;
}

QString strCurrencyVAL_BAS(vb::Currency p_curImporte, const QString& p_strMoneda)
{
    QString texto;
    Paso("strCurrencyVAL_BAS", [&] {
        // Going through text applies the rounding of curCrearCurrency: 12.345 with "E" becomes
        // 12.35 and with "P" becomes 12. A change to that rounding therefore changes what is
        // written too.
        const vb::Currency redondeado = curBAS_VAL(vb::Trim(p_curImporte.ToPlainText()), p_strMoneda);
        texto = strFormalizarValorBaseDatos(redondeado.ToPlainText());
    });
    return texto;
}

QString strCurrencyVAL_PAN(vb::Currency p_curImporte, const QString& p_strMoneda)
{
    QString texto;
    Paso("strCurrencyVAL_PAN", [&] {
        QString signo, entero, decimal;
        voidTrocearNumero(strCurrencyVAL_BAS(p_curImporte, p_strMoneda), signo, entero, decimal, QStringLiteral("."));
        // Rounding and display use different rules for codes other than "E" and "P": the amount is
        // already whole but is shown with two decimals, so 12.6 appears as "13,00".
        texto = StrValorPantalla(signo, entero, decimal, p_strMoneda == QStringLiteral("P") ? 0 : 2, true);
    });
    return texto;
}

QString strCurrencyBAS_PAN(const QString& p_strTexto, const QString& p_strMoneda)
{
    QString texto;
    Paso("strCurrencyBAS_PAN", [&] { texto = strCurrencyVAL_PAN(curBAS_VAL(p_strTexto, p_strMoneda), p_strMoneda); });
    return texto;
}

QString StrValorPantalla(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal,
                         int16_t p_intDecimales, bool p_booMiles)
{
    QString resultado;
    Paso("StrValorPantalla", [&] {
        const QString signo = p_strSigno == QStringLiteral("-") ? p_strSigno : QString();
        QString entero = strEliminarCerosIzquierda(strCeroSiVacio(p_strEntero));
        // Used after `entero` is final, and without the sign, which the grouping would count as a
        // character: "-123" would turn into "-.123".
        auto agrupado = [&] {
            return p_booMiles ? strIncorporarSeparadoresDeMiles(entero, QStringLiteral(".")) : entero;
        };
        if (p_intDecimales < 1) {
            if (vb::Val(entero) == 0)
                return;
            resultado = signo + agrupado();
            return;
        }
        QString decimal = strEliminarCerosDerecha(strCeroSiVacio(p_strDecimal));
        // The zero test sees the digits before they are cut, so "0" and "001" with 2 decimals give
        // "0,00" and not "".
        if (vb::Val(entero) == 0 && vb::Val(decimal) == 0)
            return;
        // Digits are cut or filled to the exact count, "129" to "12" and "5" to "50" with 2
        // decimals. Callers that want rounding do it beforehand, as strCurrencyVAL_PAN does.
        if (decimal.size() > p_intDecimales)
            decimal = decimal.left(p_intDecimales);
        else
            decimal += QString(p_intDecimales - decimal.size(), u'0');
        resultado = signo + agrupado() + u',' + decimal;
    });
    return resultado;
}

QString strCeroSiVacio(const QString& p_strTexto)
{
    const QString t = vb::Trim(p_strTexto);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString strIncorporarSeparadoresDeMiles(const QString& p_strTexto, const QString& p_strSeparador)
{
    QString resultado;
    Paso("strIncorporarSeparadoresDeMiles", [&] {
        const QString texto = vb::Trim(p_strTexto);
        int contados = 0;
        for (qsizetype i = texto.size() - 1; i >= 0; --i) {
            resultado.prepend(texto[i]);
            // The test on `i` keeps a separator from leading the text: "123456" gets one after
            // three characters but none after six, giving "123.456".
            if (++contados % 3 == 0 && i > 0)
                resultado.prepend(p_strSeparador);
        }
    });
    return resultado;
}

// ---- The main program's own procedures ----------------------------------------------------------

void voidTrocearNumeroSinSeparador(const QString& p_strTexto, QString& p_strSigno, QString& p_strEntero,
                                   QString& p_strDecimal)
{
    // Unlike voidTrocearNumero, the parts start empty and keep their zeros, so a caller can tell a
    // missing part from a "0".
    p_strSigno.clear();
    p_strEntero.clear();
    p_strDecimal.clear();
    Paso("voidTrocearNumero", [&] {
        const QString texto = vb::Trim(p_strTexto);
        if (texto.isEmpty())
            return;
        // "1.234" has a single point and no comma, so it splits into "1" and "234"; "1.234.567"
        // has two, so they are skipped and the integer part is "1234567".
        QChar separador = u',';
        if (!texto.contains(u',') && texto.count(u'.') == 1)
            separador = u'.';
        if (texto[0] == u'+' || texto[0] == u'-')
            p_strSigno = texto.left(1);
        bool enDecimales = false;
        // Once in the decimals there is no way back: a second separator is skipped and "1,2,3"
        // gives "1" and "23".
        for (QChar c : texto) {
            if (EsDigito(c))
                (enDecimales ? p_strDecimal : p_strEntero) += c;
            else if (c == separador)
                enDecimales = true;
        }
    });
}

namespace {

// The trimmed text as a whole number, halves to even; 0 for "" and any other text. A failure
// (beyond 32 bits) is shown titled with the procedure and gives 0.
int32_t EnteroDeTexto(const QString& p_strTexto, const char* p_procedimiento)
{
    // Blanks around up to nine digits (a record's whole numbers) read directly, as below.
    if (int64_t valor = 0; DigitosEntreBlancos(p_strTexto, 9, valor))
        return static_cast<int32_t>(valor);
    // Signed texts, texts with separators and those of more than nine digits get here; nine digits
    // fit in 32 bits, ten may not.
    int32_t numero = 0;
    Paso(p_procedimiento, [&] {
        const QString texto = vb::Trim(p_strTexto);
        // Testing first lets ordinary words give 0 without a box; a number out of range passes the
        // test and fails in the conversion.
        if (!texto.isEmpty() && vb::IsNumeric(QVariant(texto)))
            numero = vb::CLng(QVariant(texto));
    });
    return numero;
}

} // namespace

int32_t lngBAS_VAL(const QString& p_strTexto)
{
    return EnteroDeTexto(p_strTexto, "lngBAS_VAL");
}

double lngPAN_VAL(const QString& p_strTexto)
{
    return EnteroDeTexto(p_strTexto, "lngPAN_VAL");
}

QString insertarseparadordecimales(const QString& p_strTexto, const QString& p_strSeparador, int16_t p_intDecimales)
{
    QString resultado;
    Paso("insertarseparadordecimales", [&] {
        const QString texto = vb::Trim(p_strTexto);
        if (p_intDecimales < 1) {
            resultado = texto;
            return;
        }
        int contados = 0;
        for (qsizetype i = texto.size() - 1; i >= 0; --i) {
            resultado.prepend(texto[i]);
            // Counting from the right, "12345" with 2 puts the separator in front of "45" and goes
            // on with "123".
            if (++contados == p_intDecimales)
                resultado.prepend(p_strSeparador);
        }
        // A shorter text never reached the count, so it has no separator yet: "5" gets "0.", one
        // zero and itself, "0.05". A text of exactly that length already has its separator.
        if (texto.size() < p_intDecimales)
            resultado = QStringLiteral("0") + p_strSeparador + QString(p_intDecimales - texto.size(), u'0') + resultado;
    });
    return resultado;
}

vb::Currency curFic_VAL(const QString& p_strTexto, const QString& p_strMoneda)
{
    // A field of blanks and up to 15 digits (the form's amounts) is a whole number of cents: read
    // directly, with the result the steps below give it.
    if (p_strMoneda == QLatin1String("E")) {
        // The factor turns cents into the raw units of Currency, so "12345" gives 123.45 without
        // passing through text or doubles. An all-blank field gives 0.
        if (int64_t centimos = 0; DigitosEntreBlancos(p_strTexto, 15, centimos))
            return vb::Currency::FromRaw(centimos * (vb::Currency::kScale / 100));
    }
    vb::Currency importe;
    Paso("curFic_VAL", [&] {
        // Signed or longer fields come this way: "-12345" becomes "-123.45" before it is read.
        // Other codes have no implied decimals and are just rounded to a whole amount by
        // curBAS_VAL.
        const QString texto = p_strMoneda == QStringLiteral("E")
                                  ? insertarseparadordecimales(p_strTexto, QStringLiteral("."), 2)
                                  : vb::Trim(p_strTexto);
        importe = curBAS_VAL(texto, p_strMoneda);
    });
    return importe;
}

} // namespace VUV_FOR
