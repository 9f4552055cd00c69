/*
 * Converts whole numbers, amounts, Booleans, texts, dates and times between memory and their
 * screen, database and file forms, and shortens paths. strMEM_PAN, strMEM_BAS and varPAN_MEM pick
 * a conversion by the kind of value and hand over to the typed functions. Amount texts outside the
 * quick database route meet in curPAN_MEM, which splits the text, forms the amount from its parts
 * and rounds it. Date texts go through strValidarFecha, whose fixed DD-MM-YYYY layout lets
 * strFechaMEM_BAS cut it by position. The state shared by the calls is the decimal separator, from
 * which the thousands separator is derived.
 */
#include "Comun/FCC.h"

#include "vb/Collection.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/Rounding.h"
#include "vb/RuntimeError.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>

namespace FCC {

namespace {

// The module's decimal separator, empty until first asked for.
QString g_strSeparadorDecimal;

// Accepts the ASCII digits alone. QChar::isDigit would also let through digits of other scripts,
// and the readers here that subtract '0' from the character code would then compute wrong values.
bool EsDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int AcotarDecimales(int decimales)
{
    // An amount carries four decimals at most, so a request for 6 is served as 4 and a negative
    // one as 0. The loops that copy decimals rely on this range.
    return std::clamp(decimales, 0, 4);
}

// The whole number a group of digits spells; 0 when empty or beyond 32 bits.
int32_t lngGrupo(const QString& digitos)
{
    if (digitos.isEmpty())
        return 0;
    bool ok = false;
    int32_t n = digitos.toInt(&ok);
    return ok ? n : 0;
}

// The three digit groups of a date or time text: digits gather into the current group, a separator
// moves to the next one (a third separator is skipped) and anything else is skipped.
template <class FnSeparador>
void TresGrupos(const QString& texto, FnSeparador esSeparador, int32_t& primero, int32_t& segundo, int32_t& tercero)
{
    QString partes[3];
    int actual = 0;
    for (QChar c : texto) {
        // Digits after a skipped third separator still join the last group: "1-2-3-4" gives 1, 2
        // and 34. A group without digits ends up as 0.
        if (EsDigito(c))
            partes[actual] += c;
        else if (esSeparador(c) && actual < 2)
            ++actual;
    }
    primero = lngGrupo(partes[0]);
    segundo = lngGrupo(partes[1]);
    tercero = lngGrupo(partes[2]);
}

// "aa<sep>bb<sep>cc" with zero-filled groups; the last one anchoUltimo digits wide.
QString UnirGrupos(int32_t primero, int32_t segundo, int32_t tercero, QChar sep, int anchoUltimo)
{
    // The width is a minimum: 5 becomes "05" for width 2, but a longer number is written whole, so
    // callers check the ranges first.
    auto ceros = [](int32_t n, int ancho) { return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')); };
    return ceros(primero, 2) + sep + ceros(segundo, 2) + sep + ceros(tercero, anchoUltimo);
}

// A stored amount in its usual form: an optional "-", at most 14 digits, and "." with digits
// ("-1234.56"); nothing for any other text. The value is the one the general reading (separating
// sign, whole part and at most four decimals, then forming the amount) gives it.
std::optional<vb::Currency> ImporteSimple(const QString& texto)
{
    // Works on the raw characters and builds no intermediate strings; each way out with nullopt
    // sends the caller to the general reading.
    const QChar* p = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    const bool negativo = n > 0 && p[0] == u'-';
    if (negativo)
        ++i;
    int64_t entero = 0;
    const qsizetype inicio = i;
    for (; i < n && EsDigito(p[i]); ++i) {
        // A fifteenth digit is refused. Fourteen digits times the scale of ten thousand stay below
        // 10^18, which fits in 64 bits, so the sum further down cannot overflow.
        if (i - inicio == 14)
            return std::nullopt;
        entero = entero * 10 + (p[i].unicode() - u'0');
    }
    if (i == inicio)
        return std::nullopt;
    int64_t decimal = 0;
    if (i < n) {
        // A character other than the point, or a point with nothing after it ("12."), is not the
        // usual form.
        if (p[i] != u'.' || i + 1 == n)
            return std::nullopt;
        ++i;
        int64_t escala = vb::Currency::kScale;
        for (; i < n; ++i) {
            if (!EsDigito(p[i]))
                return std::nullopt;
            // Digits past the fourth decimal must still be digits but add nothing: "1.23456" adds
            // 2000, 300, 40 and 5, and the 6 is dropped, leaving 12345 ten-thousandths.
            if (escala > 1) {
                escala /= 10;
                decimal += (p[i].unicode() - u'0') * escala;
            }
        }
    }
    // The sign is applied last, to the whole and decimal parts together, so "-1.5" is -15000 and
    // not -10000 plus 5000.
    const int64_t raw = entero * vb::Currency::kScale + decimal;
    return vb::Currency::FromRaw(negativo ? -raw : raw);
}

// A stored whole number in its usual form: an optional "-" and at most 9 digits; nothing otherwise.
std::optional<int32_t> EnteroSimple(const QString& texto)
{
    const QChar* p = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = n > 0 && p[0] == u'-' ? 1 : 0;
    const qsizetype inicio = i;
    int32_t valor = 0;
    for (; i < n; ++i) {
        // A tenth digit is refused because nine digits reach 999999999 at most and so fit in 32
        // bits without an overflow check.
        if (!EsDigito(p[i]) || i - inicio == 9)
            return std::nullopt;
        valor = valor * 10 + (p[i].unicode() - u'0');
    }
    // Reached with no digit read, for an empty text or a lone "-".
    if (i == inicio)
        return std::nullopt;
    // The digits start at position 1 exactly when a "-" was there.
    return inicio == 1 ? -valor : valor;
}

// The text without its blanks at either end is the given word in any case ("fec", " FEC ").
bool EsPalabra(const QString& texto, QLatin1StringView palabra)
{
    // A view is narrowed from both ends, so the text itself is neither copied nor changed.
    QStringView v(texto);
    while (!v.isEmpty() && v.front() == u' ')
        v = v.mid(1);
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    return v.size() == palabra.size() && v.compare(palabra, Qt::CaseInsensitive) == 0;
}

// The variant type number of a value, as the boxes name it: 0 Empty, 1 Null, 2 16-bit, 3 32-bit,
// 4 single, 5 double, 6 currency, 7 date, 8 text, 9 object, 11 Boolean, 17 byte, 20 64-bit.
int TipoVariant(const QVariant& v)
{
    if (!v.isValid())
        return 0;
    const int id = v.typeId();
    if (id == QMetaType::Nullptr)
        return 1;
    // The ids of these registered types are known only at run time, so they are compared here
    // instead of being case labels in the switch.
    if (id == qMetaTypeId<vb::Currency>())
        return 6;
    if (id == qMetaTypeId<vb::CollectionPtr>() || id == qMetaTypeId<vb::ObjectPtr>())
        return 9;
    switch (id) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return 2;
    case QMetaType::Int:
        return 3;
    case QMetaType::Float:
        return 4;
    case QMetaType::Double:
        return 5;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return 7;
    case QMetaType::QString:
        return 8;
    case QMetaType::Bool:
        return 11;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return 17;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return 20;
    // Any other kind, an unsigned 32-bit number for instance, is numbered 12, and TextoSegunTipo
    // then reports it as not treatable.
    default:
        return 12;
    }
}

QString TextoNoTratable(const QString& tipo)
{
    return QStringLiteral("Variable de tipo no tratable '") + tipo + u'\'';
}

// The text of a value by its kind: whole numbers, amounts and texts each their own way, Booleans as
// "S" / "N"; any other kind is reported by the component's box and gives "".
template <class FnLong, class FnCurrency, class FnString>
QString TextoSegunTipo(const QVariant& valor, const vb::Componente& componente, FnLong deLong, FnCurrency deCurrency,
                       FnString deString)
{
    // The choice rests on the exact stored type, with no conversion between kinds: a double
    // holding 5 is reported as type 5, not written as a whole number. An empty variant is reported
    // too, as type 0.
    const int tipo = TipoVariant(valor);
    switch (tipo) {
    case 3:
        return deLong(valor.toInt());
    case 6:
        return deCurrency(valor.value<vb::Currency>());
    case 8:
        return deString(valor.toString());
    case 11:
        return strBooleanMEM_PAN(valor.toBool());
    default:
        componente.MsgBox(TextoNoTratable(QString::number(tipo)), vb::vbInformation);
        return QString();
    }
}

// A whole number exactly as strLongMEM_PAN groups it ("1.234", "-1.234", "1.234.567-") without its
// thousands separators and with its sign in front; any other text unchanged. Without this a grouped
// number shown on screen would read back as its first group.
QString SinSeparadoresMiles(const QString& texto)
{
    // Escaped because a bare "." in a pattern would match any character.
    const QString sep = QRegularExpression::escape(strSeparadorMiles());
    // At least one separator followed by exactly three digits is required, so "1234" and "1.23" do
    // not match and are returned as they came.
    const QRegularExpression agrupado(QStringLiteral("^([+-]?)(\\d{1,3}(?:%1\\d{3})+)(-?)$").arg(sep));
    const QRegularExpressionMatch m = agrupado.match(texto);
    // A sign at both ends ("-1.234-") is not a number that was written here, so it is left alone.
    if (!m.hasMatch() || (!m.captured(1).isEmpty() && !m.captured(3).isEmpty()))
        return texto;
    QString digitos = m.captured(2);
    digitos.remove(strSeparadorMiles());
    // strPonerSeparadoresMiles puts the minus at the end, where a number reader would not see it:
    // "1.234-" becomes "-1234".
    QString signo = m.captured(3).isEmpty() ? m.captured(1) : QStringLiteral("-");
    return signo + digitos;
}

} // namespace

// ---- Separators ------------------------------------------------------------------------------

QString strSeparadorDecimal()
{
    // The first call stores the comma and later calls return the stored text; a blank value counts
    // as not set.
    if (vb::Trim(g_strSeparadorDecimal).isEmpty())
        g_strSeparadorDecimal = QStringLiteral(",");
    return g_strSeparadorDecimal;
}

QString strSeparadorMiles()
{
    // Chosen as the opposite of the decimal separator, so the two can never be the same character:
    // "," gives "." and "." gives ",".
    return strSeparadorDecimal() != QStringLiteral(".") ? QStringLiteral(".") : QStringLiteral(",");
}

// ---- Whole numbers and amounts ---------------------------------------------------------------

QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero, bool p_booMiles,
                       bool p_booCodigo, bool p_booCerosDER, bool p_booCerosIZQ)
{
    QString t;
    vb::Trap(vb::Componente(), QStringLiteral("LNG->PAN (long)"), [&] {
        // A negative length counts as 0, which means no fixed length. The length matters only for
        // codes; other numbers are written whole.
        const int longitud = std::max(p_lngLongitud, 0);
        // A zero that is not to be shown gives "" before any filling, so a zero code does not come
        // out as "000".
        if (p_lngValor == 0 && !p_booMostrarCero) {
            t = QString();
            return;
        }
        t = QString::number(p_lngValor);
        if (p_booCodigo && longitud > 0) {
            // A code has no sign. The value is widened to 64 bits first because the lowest 32-bit
            // number has no positive counterpart in 32 bits.
            t = QString::number(std::llabs(int64_t(p_lngValor)));
            if (t.size() > longitud) {
                // A code that is too long keeps its leading digits: 12345 for length 3 gives
                // "123".
                t = t.left(longitud);
            } else {
                // The left fill goes first and already reaches the length, so with both flags the
                // right fill finds nothing to do. For 45 and length 5, left gives "00045" and
                // right alone gives "45000".
                if (p_booCerosIZQ && t.size() < longitud)
                    t = QString(longitud - t.size(), u'0') + t;
                if (p_booCerosDER && t.size() < longitud)
                    t += QString(longitud - t.size(), u'0');
            }
        }
        // Grouping comes last and therefore counts the filled zeros too ("00045" becomes
        // "00.045"). It also moves a minus to the end: -1234 is written "1.234-".
        if (p_booMiles)
            t = strPonerSeparadoresMiles(t);
    });
    return t;
}

QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero, bool p_booMiles,
                       bool p_booCodigo)
{
    // The shorter form fills codes with zeros on the left only, so 45 for length 5 gives "00045".
    return strLongMEM_PAN(p_lngValor, p_lngLongitud, p_booMostrarCero, p_booMiles, p_booCodigo, false, true);
}

int32_t lngPAN_MEM(const QString& p_strTexto)
{
    // Zero is the answer handed to the trap for a reading that fails, so callers cannot tell a
    // failure from a written 0.
    return vb::Trap(vb::Componente(), QStringLiteral("PAN->MEM (long)"), 0,
                    [&] { return vb::CLng(vb::Val(p_strTexto)); });
}

QString strCurrencyMEM_PAN(vb::Currency p_curImporte, bool p_booMiles, int p_intDecimales, bool p_booMostrarCero)
{
    QString resultado;
    vb::Trap(vb::Componente(), QStringLiteral("MEM->PAN (currency)"), [&] {
        const int decimales = AcotarDecimales(p_intDecimales);
        // The zero test comes before rounding: 0.004 with 2 decimals is written "0,00".
        if (p_curImporte == vb::Currency() && !p_booMostrarCero) {
            resultado = QString();
            return;
        }
        // The sign, the whole part (grouped when asked) and the decimals kept, from the rounded
        // amount's ten-thousandths, written once.
        const int64_t raw = curRedondear(p_curImporte, decimales).Raw();
        // Negated as an unsigned number, since the lowest 64-bit value has no positive counterpart
        // and negating it signed would overflow.
        const uint64_t magnitud = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
        const QString miles = p_booMiles ? strSeparadorMiles() : QString();
        const QString coma = decimales > 0 ? strSeparadorDecimal() : QString();
        char16_t digitos[20];
        int n = 0;
        // The digits are gathered from the last to the first; the test on n makes the loop run
        // once for a whole part of 0, so 0.5 is written "0,5" and not ",5".
        for (uint64_t entero = magnitud / 10000; n == 0 || entero > 0; entero /= 10)
            digitos[n++] = char16_t(u'0' + entero % 10);
        QVarLengthArray<char16_t, 64> t;
        // The sign comes from the rounded amount, so -0.004 with 2 decimals is written "0,00"
        // without a minus. It stands in front, unlike in strPonerSeparadoresMiles.
        if (raw < 0)
            t.append(u'-');
        // k is the number of whole digits still to write after this one, so a separator follows
        // whenever it is a multiple of three above 0. With 1234 the first digit has k = 3 and
        // gives "1.", then "234".
        for (int k = n - 1; k >= 0; --k) {
            t.append(digitos[k]);
            if (k > 0 && k % 3 == 0)
                t.append(reinterpret_cast<const char16_t*>(miles.constData()), miles.size());
        }
        if (decimales > 0) {
            t.append(reinterpret_cast<const char16_t*>(coma.constData()), coma.size());
            // The remainder is spread over four digits, leading zeros included, and only the
            // wanted ones are copied. For 1234.5 and 2 decimals the remainder is 5000, "50" is
            // copied and the text is "1.234,50". The digits left out are zeros because of the
            // rounding above.
            uint resto = uint(magnitud % 10000);
            char16_t cuatro[4];
            for (int k = 3; k >= 0; --k, resto /= 10)
                cuatro[k] = char16_t(u'0' + resto % 10);
            t.append(cuatro, decimales);
        }
        resultado = QString(reinterpret_cast<const QChar*>(t.constData()), t.size());
    });
    return resultado;
}

namespace {
// Declared ahead of its definition because curPAN_MEM needs the overflow flag, which
// curFormarCurrency does not pass on.
vb::Currency FormarCurrency(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal,
                            bool& p_booDesbordado);
} // namespace

// Reads an amount typed with the module's decimal separator. A blank text is 0, while a part too
// large for the type gives no value, so callers must tell the two apart. With "," as separator,
// "1.234,56" splits into 1234 and 56 and gives 1234.56.
std::optional<vb::Currency> curPAN_MEM(const QString& p_strTexto, int p_intDecimales)
{
    vb::Currency importe;
    // Kept outside the trapped step because it decides the answer after that step has ended.
    bool desbordado = false;
    vb::Trap(vb::Componente(), QStringLiteral("PAN->MEM (currency)"), [&] {
        const QString texto = vb::Trim(p_strTexto);
        if (texto.isEmpty()) {
            importe = vb::Currency();
            return;
        }
        QString signo, entero, decimal;
        // The decimals are cut at four digits before any rounding, so "1,23456" with 4 decimals
        // gives 1.2345 and not 1.2346.
        SepararNumero(texto, strSeparadorDecimal(), signo, entero, decimal, 4);
        // A part too large would leave another amount (the decimals alone): no amount at all instead.
        importe = FormarCurrency(signo, entero, decimal, desbordado);
        if (!desbordado)
            importe = curRedondear(importe, p_intDecimales);
    });
    if (desbordado)
        return std::nullopt;
    return importe;
}

// Turns a lone point into the decimal comma ("12.5" becomes "12,5"). A text that has a comma
// already, or several points as in "1.234.567", is returned unchanged. A single point counts as
// decimal even before three digits: "1.234" becomes "1,234".
QString strPuntoAComa(const QString& p_strTexto)
{
    if (p_strTexto.contains(u','))
        return p_strTexto;
    const qsizetype primero = p_strTexto.indexOf(u'.');
    if (primero >= 0 && primero == p_strTexto.lastIndexOf(u'.')) {
        QString t = p_strTexto;
        t[primero] = u',';
        return t;
    }
    return p_strTexto;
}

// Groups a whole number in threes from the right and puts a minus at the end: "-1234" becomes
// "1.234-", and a "+" is dropped. After the sign the text should hold digits only, because each
// character counts towards the groups, a decimal separator included.
QString strPonerSeparadoresMiles(const QString& p_strTexto)
{
    QString resultado;
    vb::Trap(vb::Componente(), QStringLiteral("Poner Separadores Miles"), [&] {
        QString texto = vb::Trim(p_strTexto);
        QString signo;
        if (texto.startsWith(u'+')) {
            texto.remove(0, 1);
        } else if (texto.startsWith(u'-')) {
            signo = QStringLiteral("-");
            texto.remove(0, 1);
        }
        texto = vb::Trim(texto);
        const QString sep = strSeparadorMiles();
        int contados = 0;
        for (qsizetype i = texto.size() - 1; i >= 0; --i) {
            ++contados;
            // Before the 4th, 7th, 10th character and so on, counted from the right, a separator
            // goes in; none is ever left at the front.
            if (contados > 1 && (contados - 1) % 3 == 0)
                resultado.prepend(sep);
            resultado.prepend(texto[i]);
        }
        // A text with nothing but a sign gives "" and not a lone "-".
        if (!resultado.isEmpty())
            resultado += signo;
    });
    return resultado;
}

// Splits a text into sign, whole digits and decimal digits and skips any other character,
// thousands separators included. "-1.234,56" with "," gives "-", "1234" and "56". The three
// results are cleared before the text is read, so none of them may be the same variable as
// p_strTexto.
void SepararNumero(const QString& p_strTexto, const QString& p_strSeparador, QString& p_strSigno, QString& p_strEntero,
                   QString& p_strDecimal, int p_intMaxDecimales)
{
    p_strSigno.clear();
    p_strEntero.clear();
    p_strDecimal.clear();
    vb::Trap(vb::Componente(), QStringLiteral("Separar Numero en Partes"), [&] {
        QString texto = vb::Trim(p_strTexto);
        // A sign counts only as the first character after trimming; later ones are skipped like
        // any other non-digit.
        if (!texto.isEmpty() && (texto[0] == u'-' || texto[0] == u'+')) {
            p_strSigno = texto.left(1);
            texto[0] = u' ';
        }
        bool enDecimales = false;
        for (QChar c : texto) {
            // A repeated separator changes nothing more, so "1,2,3" gives 1 and 23. A separator
            // that is not exactly one character never matches, and all digits then go to the whole
            // part.
            if (EsDigito(c))
                (enDecimales ? p_strDecimal : p_strEntero) += c;
            else if (p_strSeparador.size() == 1 && c == p_strSeparador[0])
                enDecimales = true;
        }
        if (p_strSigno == QStringLiteral("+"))
            p_strSigno.clear();
        // Parts without digits become "0", so whoever forms the amount always receives numbers to
        // read.
        if (p_strEntero.isEmpty())
            p_strEntero = QStringLiteral("0");
        if (p_strDecimal.isEmpty())
            p_strDecimal = QStringLiteral("0");
        // Digits beyond the maximum are cut, not rounded; a maximum of 0 or less sets no limit.
        if (p_intMaxDecimales > 0 && p_strDecimal.size() > p_intMaxDecimales)
            p_strDecimal = p_strDecimal.left(p_intMaxDecimales);
    });
}

// The common rounding for reading and writing amounts. The decimals are limited to 0 to 4, so
// callers may pass any number.
vb::Currency curRedondear(vb::Currency p_curImporte, int p_intDecimales)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Redondear"), vb::Currency(),
                    [&] { return vb::RoundHalfAwayFromZero(p_curImporte, AcotarDecimales(p_intDecimales)); });
}

namespace {

// curFormarCurrency, telling in p_booDesbordado whether a part was too large for a currency value.
vb::Currency FormarCurrency(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal,
                            bool& p_booDesbordado)
{
    // Reset once for the whole call and afterwards only ever set, so an overflow in one step is
    // still told after the later steps succeed.
    p_booDesbordado = false;
    // Each part is read on its own: a failure leaves that part at 0 and the next step goes on.
    auto paso = [&p_booDesbordado](auto&& accion) {
        try {
            accion();
        } catch (const vb::RuntimeError& e) {
            // An overflow gets its own message and sets the flag; any other error is reported
            // under this function's title and leaves the flag as it was.
            if (e.Number() == vb::errOverflow) {
                p_booDesbordado = true;
                vb::MsgBox(QStringLiteral("Importe demasiado grande"), vb::vbInformation, QString());
            } else {
                vb::ReportError(vb::Componente(), QStringLiteral("Formar Currency"), e);
            }
        }
    };
    const QString signo = vb::Trim(p_strSigno);
    const QString entero = vb::Trim(p_strEntero);
    const QString decimal = vb::Trim(p_strDecimal);
    vb::Currency valorEntero, valorDecimal, resultado;
    paso([&] {
        if (!entero.isEmpty())
            valorEntero = vb::CCur(QVariant(entero));
    });
    paso([&] {
        if (!decimal.isEmpty()) {
            // The decimals are read as a whole number and then moved right once per digit, so
            // leading zeros keep their weight: "56" goes 56, 5.6, 0.56 and "05" goes 5, 0.5, 0.05.
            vb::Currency v = vb::CCur(QVariant(decimal));
            // One division by ten per digit, each kept to four decimals with halves to even.
            for (qsizetype i = 0; i < decimal.size(); ++i)
                v = v / 10;
            valorDecimal = v;
        }
    });
    // The sum is a step of its own because it can overflow even when both parts fit. Only "-"
    // makes the amount negative; any other sign text leaves it positive.
    paso([&] {
        resultado = valorEntero + valorDecimal;
        if (signo == QStringLiteral("-"))
            resultado = -resultado;
    });
    return resultado;
}

} // namespace

vb::Currency curFormarCurrency(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal)
{
    // The flag is dropped here: on overflow the user sees the message, but the caller receives
    // whatever could be formed. Callers that must notice it go through curPAN_MEM.
    bool desbordado = false;
    return FormarCurrency(p_strSigno, p_strEntero, p_strDecimal, desbordado);
}

// ---- Database form <-> memory ------------------------------------------------------------------

bool booBAS_MEM(const QString& p_strTexto)
{
    // Length 0 means no cut, and a type other than "FEC" keeps the text from being treated as a
    // date. " s " is true; any text other than S is false.
    return vb::Trap(vb::Componente(), QStringLiteral("(boolean) BAS -> MEM"), false, [&] {
        return vb::UCase(vb::Trim(strStringBAS_MEM(p_strTexto, 0, QStringLiteral("TXT")))) == QStringLiteral("S");
    });
}

std::optional<vb::Currency> curBAS_MEM(const QString& p_strTexto, int32_t p_lngDecimales)
{
    // Starts as 0 and not as no value, so that no value comes only from an amount too large in
    // curPAN_MEM.
    std::optional<vb::Currency> importe = vb::Currency();
    vb::Trap(vb::Componente(), QStringLiteral("(currency) BAS -> MEM"), [&] {
        QString texto = vb::UCase(vb::Trim(p_strTexto));
        if (texto.isEmpty()) {
            importe = vb::Currency();
            return;
        }
        // The quick route does not look at the separator, so it is taken only when that is one
        // character and neither a digit nor a sign; otherwise the general reading could split the
        // same text differently.
        const QString sep = strSeparadorDecimal();
        // The usual stored form is read at once, as the general reading below reads it.
        if (sep.size() == 1 && !EsDigito(sep[0]) && sep[0] != u'-' && sep[0] != u'+')
            if (const std::optional<vb::Currency> simple = ImporteSimple(texto)) {
                importe = curRedondear(*simple, AcotarDecimales(p_lngDecimales));
                return;
            }
        // Stored amounts use a point while curPAN_MEM expects the module's separator, so the last
        // point is exchanged: "1.234.56" becomes "1.234,56" and is read as 1234.56.
        if (sep != QStringLiteral(".")) {
            // The last point is the decimal point; the others are skipped as non-digits.
            const qsizetype p = texto.lastIndexOf(u'.');
            if (p >= 0)
                texto.replace(p, 1, sep);
        }
        importe = curPAN_MEM(texto, AcotarDecimales(p_lngDecimales));
    });
    return importe;
}

QString strCurrencyMEM_BAS(vb::Currency p_curImporte, int32_t p_lngDecimales)
{
    QString texto;
    vb::Trap(vb::Componente(), QStringLiteral("MEM->BAS (currency)"), [&] {
        // No thousands separators are asked for, so the decimal separator occurs at most once and
        // can be replaced blindly: 1234.5 with 2 decimals goes from "1234,50" to "1234.50". A zero
        // amount is written as "", which curBAS_MEM reads back as 0.
        texto = strCurrencyMEM_PAN(p_curImporte, false, AcotarDecimales(p_lngDecimales), false);
        const QString sep = strSeparadorDecimal();
        if (sep != QStringLiteral("."))
            texto.replace(sep, QStringLiteral("."));
    });
    return texto;
}

QString strCurrencyMEM_FIC(vb::Currency p_curImporte, int p_intDecimales)
{
    return vb::Trap(vb::Componente(), QStringLiteral("MEM->FIC (currency)"), QString(),
                    [&] { return strCurrencyMEM_BAS(p_curImporte, p_intDecimales); });
}

QString strMEM_BAS(const QVariant& p_varValor, int32_t p_lngNumero, const vb::Componente& p_Componente)
{
    QString texto;
    vb::Trap(vb::Componente(), QStringLiteral("MEM->BAS"), [&] {
        // p_lngNumero changes meaning with the kind of value: decimals for an amount, greatest
        // length for a text, and no effect on a whole number, which is not written as a code. A
        // whole 0 gives "", like a zero amount.
        texto = TextoSegunTipo(
            p_varValor, p_Componente, [&](int32_t n) { return strLongMEM_PAN(n, p_lngNumero, false, false, false); },
            [&](vb::Currency c) { return strCurrencyMEM_BAS(c, p_lngNumero); },
            [&](const QString& t) { return strStringMEM_PAN(t, p_lngNumero, QString()); });
        texto = vb::Trim(texto);
    });
    return texto;
}

QString strStringBAS_MEM(const QString& p_strTexto, int32_t p_lngLongitud, const QString& p_strTipoBAS)
{
    QString texto;
    vb::Trap(vb::Componente(), QStringLiteral("(string) BAS -> MEM"), [&] {
        texto = vb::Trim(p_strTexto);
        // For dates the length is ignored: the stored "2024-05-31" becomes "31-05-2024", or ""
        // when it is not a valid date.
        if (EsPalabra(p_strTipoBAS, QLatin1StringView("FEC"))) {
            texto = strFechaConGuiones(texto);
            return;
        }
        // Trimmed again because the cut can leave a blank at the end: "AB CD" cut to 3 gives "AB".
        // A length of 0 or less cuts nothing.
        if (p_lngLongitud > 0 && p_lngLongitud < texto.size())
            texto = vb::Trim(vb::Left(texto, p_lngLongitud));
    });
    return texto;
}

int32_t lngBAS_MEM(const QString& p_strTexto, int32_t p_lngLongitud)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(long) BAS -> MEM"), 0, [&] {
        // The cut to the length happens before the number is read, so "12345" with length 3 is
        // 123.
        const QString texto = strStringBAS_MEM(p_strTexto, p_lngLongitud, QStringLiteral("TXT"));
        if (texto.isEmpty())
            return 0;
        // Plain numbers of up to nine digits are taken directly; longer or mixed texts go through
        // the general conversion below.
        if (const std::optional<int32_t> simple = EnteroSimple(texto))
            return *simple;
        return vb::CLng(vb::Val(texto));
    });
}

QString strFechaConGuiones(const QString& p_strTexto)
{
    try {
        const QString t = vb::Trim(p_strTexto);
        // Exactly ten characters are needed because the parts are taken by position, as in
        // "2024-05-31": day at 8, month at 5, year at 0. The characters between them are not
        // looked at.
        if (t.size() != 10)
            return QString();
        return strValidarFecha(t.mid(8, 2) + u'-' + t.mid(5, 2) + u'-' + t.mid(0, 4));
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

QString strFechaMEM_BAS(const QString& p_strTexto)
{
    try {
        // Validation comes first because its result has the fixed DD-MM-YYYY layout that the cuts
        // below rely on: "1/5/24" becomes "01-05-2024" and then "2024-05-01".
        const QString f = strValidarFecha(p_strTexto);
        if (f.isEmpty())
            return QString();
        return f.mid(6, 4) + u'-' + f.mid(3, 2) + u'-' + f.mid(0, 2);
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

QString strQuitarPuntoDecimal(const QString& p_strTexto)
{
    return vb::Trap(vb::Componente(), QStringLiteral("strQuitarPuntoDecimal"), QString(), [&] {
        // Only the first point is taken out, so "12.50" gives "1250". A text without any point
        // gives "".
        const qsizetype p = p_strTexto.indexOf(u'.');
        if (p < 0)
            return QString();
        return p_strTexto.left(p) + p_strTexto.mid(p + 1);
    });
}

QString strFechaAAAAMMDD(const QString& p_strTexto)
{
    try {
        const QString t = vb::Trim(p_strTexto);
        // Takes eight characters in day, month, year order and only rearranges them: "31052024"
        // becomes "20240531". Whether they form a real date is not checked here.
        if (t.size() != 8)
            return QString();
        return t.mid(4, 4) + t.mid(2, 2) + t.mid(0, 2);
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

// ---- Dates and times -------------------------------------------------------------------------

void SepararFecha(const QString& p_strTexto, int32_t& p_lngDia, int32_t& p_lngMes, int32_t& p_lngAnio)
{
    QString texto = p_strTexto;
    // Six or eight digits in a row have no separators to split on, so they are put in first:
    // "310524" becomes "31-05-24" and "31052024" becomes "31-05-2024".
    if ((texto.size() == 6 || texto.size() == 8) && std::all_of(texto.begin(), texto.end(), EsDigito))
        texto = texto.left(2) + u'-' + texto.mid(2, 2) + u'-' + texto.mid(4);
    TresGrupos(
        texto, [](QChar c) { return c == u'-' || c == u'/' || c == u'.'; }, p_lngDia, p_lngMes, p_lngAnio);
    // Short years are placed in a century: 50 becomes 2050 and 51 becomes 1951. A missing year is
    // read as 0, so "31/5" falls in 2000.
    if (p_lngAnio >= 0 && p_lngAnio <= 50)
        p_lngAnio += 2000;
    else if (p_lngAnio >= 51 && p_lngAnio <= 99)
        p_lngAnio += 1900;
}

QString strValidarFecha(const QString& p_strTexto)
{
    try {
        const QString texto = vb::Trim(p_strTexto);
        if (texto.isEmpty())
            return QString();
        int32_t dia, mes, anio;
        SepararFecha(texto, dia, mes, anio);
        // Tested before the text is rebuilt, so that each group fits the width UnirGrupos gives
        // it.
        if (dia < 1 || dia > 31 || mes < 1 || mes > 12 || anio < 1 || anio > 9999)
            return QString();
        const QString dma = UnirGrupos(dia, mes, anio, u'/', 4);
        // A day that its month does not have is no calendar date.
        const QDate fecha = vb::ParseDate(dma, QStringLiteral("DD/MM/YYYY"));
        if (!fecha.isValid())
            return QString();
        const QString formateada = strFormatoFechaGuiones(QVariant(fecha));
        int32_t dia2, mes2, anio2;
        SepararFecha(formateada, dia2, mes2, anio2);
        // The formatted date is split again and must give back the same three numbers, so a date
        // the conversion had altered is refused instead of being returned as another day.
        if (dia2 == dia && mes2 == mes && anio2 == anio)
            return formateada;
    } catch (const vb::RuntimeError&) {
    }
    return QString();
}

QString strFormatoFechaGuiones(const QVariant& p_varValor)
{
    const QString patron = QStringLiteral("DD-MM-YYYY");
    try {
        switch (p_varValor.typeId()) {
        case QMetaType::QDate:
            return vb::FormatDate(p_varValor.toDate(), patron);
        case QMetaType::QDateTime:
            return vb::FormatDate(p_varValor.toDateTime().date(), patron);
        default: {
            // Other kinds are judged by their text. One that is not a date comes back unchanged,
            // so a result from here is not proof of a valid date.
            const QString texto = p_varValor.toString();
            if (!vb::IsDate(texto))
                return texto;
            return vb::FormatDate(vb::CDate(texto), patron);
        }
        }
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

void SepararHora(const QString& p_strTexto, int32_t& p_lngHoras, int32_t& p_lngMinutos, int32_t& p_lngSegundos)
{
    // A missing part counts as 0, so "8:30" gives 8, 30 and 0.
    TresGrupos(
        p_strTexto, [](QChar c) { return c == u':'; }, p_lngHoras, p_lngMinutos, p_lngSegundos);
}

QString strValidarHora(const QString& p_strTexto)
{
    const QString texto = vb::Trim(p_strTexto);
    if (texto.isEmpty())
        return QString();
    int32_t h, m, s;
    SepararHora(texto, h, m, s);
    // Only ":" separates the parts, so "0830" is read as hour 830 and refused here, while "8:30"
    // goes on to become "08:30:00".
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return QString();
    return UnirGrupos(h, m, s, u':', 2);
}

// ---- Screen form <-> memory --------------------------------------------------------------------

QString strStringMEM_PAN(const QString& p_strTexto, int32_t p_lngLongitud, const QString& p_strFormato,
                         bool p_booCodigo, bool p_booCerosDER, bool p_booCerosIZQ)
{
    QString resultado;
    vb::Trap(vb::Componente(), QStringLiteral("MEM->PAN (string)"), [&] {
        QString t = vb::Trim(p_strTexto);
        resultado = t;
        // Without a length the trimmed text is returned as it is, and the format is not even
        // looked at.
        if (p_lngLongitud <= 0)
            return;
        const QString formato = vb::UCase(vb::Trim(p_strFormato));
        // For dates and times the length only needs to be above 0; it does not shorten the result.
        // An invalid date or time gives "".
        if (formato == QStringLiteral("FECHA")) {
            resultado = strValidarFecha(p_strTexto);
            return;
        }
        if (formato == QStringLiteral("HORA")) {
            resultado = strValidarHora(p_strTexto);
            return;
        }
        if (t.size() > p_lngLongitud) {
            resultado = vb::Trim(vb::Left(t, p_lngLongitud));
            return;
        }
        // Only codes made up of digits are filled. The empty text is excluded by name because
        // booSoloNumeros answers true for it.
        if (t.size() < p_lngLongitud && p_booCodigo && !t.isEmpty() && booSoloNumeros(t)) {
            // The fill is measured once, before either side is added: "45" for length 5 gives
            // "00045" on the left, "45000" on the right and "00045000" with both.
            const QString relleno(p_lngLongitud - t.size(), u'0');
            // With both flags the fill goes on both sides and the code ends up longer than the length.
            if (p_booCerosIZQ)
                t = relleno + t;
            if (p_booCerosDER)
                t = t + relleno;
        }
        resultado = t;
    });
    return resultado;
}

QString strPAN_MEM(const QString& p_strTexto, int32_t p_lngLongitud, const QString& p_strFormato)
{
    QString resultado;
    vb::Trap(vb::Componente(), QStringLiteral("PAN->MEM (string)"), [&] {
        resultado = vb::Trim(p_strTexto);
        // Follows the same rules as strStringMEM_PAN for format and length but never fills with
        // zeros.
        if (p_lngLongitud > 0) {
            const QString formato = vb::UCase(vb::Trim(p_strFormato));
            if (formato == QStringLiteral("FECHA"))
                resultado = strValidarFecha(resultado);
            else if (formato == QStringLiteral("HORA"))
                resultado = strValidarHora(resultado);
            else if (resultado.size() > p_lngLongitud)
                resultado = vb::Trim(vb::Left(resultado, p_lngLongitud));
        }
    });
    return resultado;
}

QString strBooleanMEM_PAN(bool p_booValor)
{
    return p_booValor ? QStringLiteral("S") : QStringLiteral("N");
}

bool booPAN_MEM(const QString& p_strTexto)
{
    return vb::Trap(vb::Componente(), QStringLiteral("PAN->MEM (boolean)"), false,
                    [&] { return vb::UCase(vb::Trim(p_strTexto)) == QStringLiteral("S"); });
}

bool booSoloNumeros(const QString& p_strTexto)
{
    // An empty text answers true, since it holds no character that fails the test; callers that
    // need a digit must check for emptiness themselves.
    return std::all_of(p_strTexto.begin(), p_strTexto.end(), EsDigito);
}

QString strMEM_PAN(const QVariant& p_varValor, int32_t p_lngLongitud, int32_t p_lngDecimales, bool p_booMostrarCero,
                   bool p_booCodigo, bool p_booMiles, const QString& p_strFormato, bool p_booCerosIZQ,
                   bool p_booCerosDER, const vb::Componente& p_Componente)
{
    QString texto;
    vb::Trap(vb::Componente(), QStringLiteral("MEM->PAN"), [&] {
        texto = TextoSegunTipo(
            p_varValor, p_Componente,
            [&](int32_t n) {
                // The zero-fill flags arrive here left first, but the functions called take the
                // right one first, so they are passed in swapped order.
                return strLongMEM_PAN(n, p_lngLongitud, p_booMostrarCero, p_booMiles, p_booCodigo, p_booCerosDER,
                                      p_booCerosIZQ);
            },
            [&](vb::Currency c) { return strCurrencyMEM_PAN(c, p_booMiles, p_lngDecimales, p_booMostrarCero); },
            [&](const QString& t) {
                return strStringMEM_PAN(t, p_lngLongitud, p_strFormato, p_booCodigo, p_booCerosDER, p_booCerosIZQ);
            });
    });
    return texto;
}

QVariant varPAN_MEM(QString& p_strTexto, const QString& p_strTipoMemoria, int32_t p_lngLongitud, int32_t p_lngDecimales,
                    const QString& p_strFormato, bool p_booPuntoComa, bool p_booSigno,
                    const vb::Componente& p_Componente)
{
    QVariant valor;
    vb::Trap(vb::Componente(), QStringLiteral("PAN->MEM"), [&] {
        // The caller's own text is changed: it is left trimmed and, for amounts read with
        // p_booPuntoComa, with its lone point turned into a comma.
        p_strTexto = vb::Trim(p_strTexto);
        const QString tipo = vb::UCase(vb::Trim(p_strTipoMemoria));
        if (tipo == QStringLiteral("CUR")) {
            if (p_booPuntoComa)
                p_strTexto = strPuntoAComa(p_strTexto);
            // An amount too large gives no value: the caller keeps what it had.
            if (const std::optional<vb::Currency> leido = curPAN_MEM(p_strTexto, p_lngDecimales)) {
                vb::Currency importe = *leido;
                // Where no sign is allowed a negative amount becomes 0; it is not refused and does
                // not lose its minus.
                if (!p_booSigno && importe < vb::Currency())
                    importe = vb::Currency();
                valor = QVariant::fromValue(importe);
            }
        } else if (tipo == QStringLiteral("LNG")) {
            // The grouping has to go first, because the plain reading does not understand it:
            // "1.234-" is turned into "-1234" and read as -1234.
            int32_t numero = lngPAN_MEM(SinSeparadoresMiles(p_strTexto));
            if (!p_booSigno && numero < 0)
                numero = 0;
            valor = QVariant(numero);
        } else if (tipo == QStringLiteral("STR")) {
            valor = QVariant(strPAN_MEM(p_strTexto, p_lngLongitud, p_strFormato));
        } else if (tipo == QStringLiteral("BOO")) {
            valor = QVariant(booPAN_MEM(p_strTexto));
        } else {
            // An unknown type is announced through the component's box, and the trimmed text
            // itself is the value.
            p_Componente.MsgBox(TextoNoTratable(p_strTipoMemoria), vb::vbInformation);
            valor = QVariant(p_strTexto);
        }
    });
    return valor;
}

// ---- File form -> memory -------------------------------------------------------------------

bool booFIC_MEM(const QString& p_strTexto)
{
    // Files may mark true with "X" as well as "S", in either case; booPAN_MEM accepts only the S.
    const QString t = vb::UCase(vb::Trim(p_strTexto));
    return t == QStringLiteral("S") || t == QStringLiteral("X");
}

int32_t lngFIC_MEM(const QString& p_strTexto)
{
    return lngPAN_MEM(p_strTexto);
}

QString strFIC_MEM(const QString& p_strTexto)
{
    return vb::Trim(p_strTexto);
}

std::optional<vb::Currency> curFIC_MEM(const QString& p_strTexto, int p_intDecimales)
{
    QString texto = p_strTexto;
    // All points become commas, on a copy of the text. It must therefore come without thousands
    // separators: "1234.56" gives 1234.56, but in "1.234.56" the first point would already start
    // the decimals.
    texto.replace(u'.', u',');
    return curPAN_MEM(texto, p_intDecimales);
}

// ---- Paths -----------------------------------------------------------------------------------

QString strAcortarRuta(const QString& p_strRuta, int32_t p_lngMaximo)
{
    // Raised with no trap around it, so an empty path reaches the caller as an error and not as an
    // empty result.
    if (p_strRuta.isEmpty())
        vb::Raise(vb::errSubscript, QStringLiteral("strAcortarRuta"));
    const int maximo = std::max(p_lngMaximo, 0);
    auto esSeparador = [](QChar c) { return c == u'/' || c == u'\\'; };
    qsizetype primero = -1, ultimo = -1;
    for (qsizetype i = 0; i < p_strRuta.size(); ++i) {
        if (esSeparador(p_strRuta[i])) {
            if (primero < 0)
                primero = i;
            ultimo = i;
        }
    }
    // With no separator the last position is -1, so the whole path counts as the name.
    const QString nombre = p_strRuta.mid(ultimo + 1);
    // A name that does not fit is replaced by "#" signs filling the maximum, so a cut name is not
    // mistaken for a real one.
    if (nombre.size() > maximo)
        return QString(maximo, u'#');
    if (p_strRuta.size() <= maximo)
        return p_strRuta;
    // A path longer than its name has a separator, and the head takes that separator.
    const QString cabeza = p_strRuta.left(primero) + p_strRuta[primero] + QStringLiteral("...");
    // When the head and the full name do not fit together, the name alone is given: with a maximum
    // of 15, "C:\Datos\Informes\ventas.txt" gives "ventas.txt".
    if (cabeza.size() + nombre.size() > maximo)
        return nombre;
    // The room left after the head is filled from the end of the path, so the result has exactly
    // the maximum length and holds the full name. With a maximum of 20 the same path has a head of
    // 6 characters, takes the last 14 and gives "C:\...mes\ventas.txt".
    return cabeza + p_strRuta.right(maximo - cabeza.size());
}

} // namespace FCC
