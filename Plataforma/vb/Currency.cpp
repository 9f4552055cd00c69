/*
 * Does fixed-point money arithmetic on a 64-bit raw integer that holds the amount times kScale, so
 * sums and differences are exact. Numbers and texts are scaled into that raw value, the operators
 * work on it directly, and the text output splits it again into whole part and decimals. Products
 * and quotients pass through 128-bit integers and are rounded once, at the end. A result outside
 * 64 bits raises errOverflow instead of wrapping, except in text parsing, which reports failure by
 * returning false.
 */
#include "vb/Currency.h"
#include "vb/RuntimeError.h"

#include <cmath>

namespace vb {

namespace {
const QString kCurrencySource = QStringLiteral("Currency");

int64_t checkedAdd(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        Raise(errOverflow, kCurrencySource);
    return r;
}

int64_t checkedMul(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        Raise(errOverflow, kCurrencySource);
    return r;
}

// Divides a 128-bit value by d, rounding halves to even.
int64_t divRoundEven(__int128 n, __int128 d)
{
    // A positive divisor lets the remainder test below compare magnitudes only.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r != 0) {
        // Twice the remainder against d tells which side of the half we are on without fractions:
        // 25/10 leaves 5, a tie, and the even 2 stays; 35/10 also ties, but the odd 3 becomes 4.
        // The step takes its sign from n because q may be 0, as in -3/4, which gives -1.
        __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > d || (twice == d && (q % 2 != 0)))
            q += (n < 0) ? -1 : 1;
    }
    if (q > INT64_MAX || q < INT64_MIN)
        Raise(errOverflow, kCurrencySource);
    return int64_t(q);
}
} // namespace

Currency Currency::FromUnits(int64_t units)
{
    return FromRaw(checkedMul(units, kScale));
}

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        Raise(errOverflow, kCurrencySource);
    double scaled = value * double(kScale);
    // Limit at 2^63, the first double beyond the raw range.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        Raise(errOverflow, kCurrencySource);
    double r = std::nearbyint(scaled); // round-to-nearest-even in the default FP mode
    // nearbyint works on the binary value; a half only exists when scaled is exactly x.5
    return FromRaw(int64_t(r));
}

// Leaves `out` untouched when it returns false.
bool Currency::FromText(const QString& text, Currency& out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        i = 1;
    }
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool digits = false, point = false;
    int roundDigit = -1;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            int d = c.unicode() - '0';
            if (!point) {
                // Checking after each digit keeps a long text from overflowing even the 128-bit
                // value.
                whole = whole * 10 + d;
                if (whole > __int128(INT64_MAX))
                    return false;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
        } else if ((c == u'.' || c == u',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // "5," and ",5" pass, but a lone sign or separator does not.
    if (!digits)
        return false;
    // Pads to four decimals, so "1,5" has frac 5000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    __int128 raw = whole * kScale + frac;
    // Only the fifth decimal decides, and rounding precedes the sign, so halves move away from
    // zero.
    if (roundDigit >= 5)
        raw += 1;
    if (negative)
        raw = -raw;
    if (raw > INT64_MAX || raw < INT64_MIN)
        return false;
    out = FromRaw(int64_t(raw));
    return true;
}

QString Currency::ToPlainText() const
{
    // Widened first, since the lowest 64-bit value has no positive counterpart.
    __int128 v = m_raw;
    bool negative = v < 0;
    if (negative)
        v = -v;
    uint64_t whole = uint64_t(v / kScale);
    int frac = int(v % kScale);
    QString s = QString::number(whole);
    if (frac != 0) {
        // Zero padding keeps the decimals in place: frac 500 becomes "0500", then "05".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

Currency Currency::operator-() const
{
    if (m_raw == INT64_MIN)
        Raise(errOverflow, kCurrencySource);
    return FromRaw(-m_raw);
}

Currency Currency::operator+(Currency o) const
{
    return FromRaw(checkedAdd(m_raw, o.m_raw));
}

Currency Currency::operator-(Currency o) const
{
    int64_t r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        Raise(errOverflow, kCurrencySource);
    return FromRaw(r);
}

Currency Currency::operator*(int64_t n) const
{
    return FromRaw(checkedMul(m_raw, n));
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries the scale twice, so one division by kScale restores it.
    return FromRaw(divRoundEven(__int128(m_raw) * __int128(o.m_raw), kScale));
}

Currency Currency::operator/(int64_t n) const
{
    if (n == 0)
        Raise(errDivisionByZero, kCurrencySource);
    return FromRaw(divRoundEven(m_raw, n));
}

} // namespace vb
