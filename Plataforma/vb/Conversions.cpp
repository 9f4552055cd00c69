/*
 * Converts between variants, numbers, currency amounts, dates and texts under Visual Basic rules
 * with Spanish conventions, and adds the language's text functions. Number texts are first read
 * into a Decimal (digits and a power of ten), which then becomes a double, a rounded 128-bit count
 * of units or a masked text, so rounding works on decimal digits rather than on binary fractions.
 * The variant functions look at the stored type and hand over to these helpers, with CDbl as the
 * common fallback. Number conversions report failure by raising a runtime error, while the date
 * readers return an invalid QDate. No changing state is shared between calls, so the functions may
 * be called in any order.
 */
#include "vb/Conversions.h"

#include "vb/Collection.h"
#include "vb/RuntimeError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vb {

namespace {

const QString kConversionsSource = QStringLiteral("Conversiones");
constexpr int errInvalidUseOfNull = 94;

[[noreturn]] void raiseNull()
{
    Raise(errInvalidUseOfNull, QStringLiteral("Uso no válido de Null"), kConversionsSource);
}

// Narrower than QChar::isDigit, which accepts the digits of other scripts too: callers subtract
// '0' from what passes here, or store it as a char.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A decimal number as its significant digits: value = digits * 10^exponent (digits without sign).
struct Decimal {
    bool negative = false;
    std::string digits; // '0'..'9', may be empty (zero)
    // "12,50" is held as digits "1250" with exponent -2; the digits may carry leading zeros.
    int exponent = 0;
};

void stripLeadingZeros(std::string& d)
{
    size_t i = 0;
    while (i < d.size() && d[i] == '0')
        ++i;
    d.erase(0, i);
}

// The double nearest to a decimal; beyond the double range raises error 6, below it gives 0.
double toDouble(const Decimal& d)
{
    std::string digits = d.digits;
    // Without leading zeros the digit count tells the magnitude, which the range test below relies
    // on.
    stripLeadingZeros(digits);
    if (digits.empty())
        return 0.0;
    // 12,5 becomes "125e-1". from_chars ignores the locale, so the text needs no regional decimal
    // sign; the sign of the number is put back at the end.
    std::string text = digits + 'e' + std::to_string(d.exponent);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small: the position of the leading digit decides.
        if (int64_t(digits.size()) + d.exponent > 0)
            Raise(errOverflow, kConversionsSource);
        // Digits "1" with exponent 400 give 1 + 400 > 0 and raise; with exponent -400 the sum is
        // negative and the result is zero.
        v = 0.0;
    }
    return d.negative ? -v : v;
}

// The integral value of a decimal rounded to a multiple of 10^-decimals with halves to even, as a
// 128-bit count of those units; false when it does not fit 38 digits.
bool toScaledEven(const Decimal& d, int decimals, __int128& out)
{
    std::string digits = d.digits;
    stripLeadingZeros(digits);
    if (digits.empty()) {
        out = 0;
        return true;
    }
    // Moves the decimal point by the decimals asked for: "2,5" to 4 decimals has digits "25",
    // exponent -1 and shift 3, so the count of units is 25000.
    int64_t shift = int64_t(d.exponent) + decimals;
    if (shift >= 0) {
        // 38 digits are what an __int128 can hold whatever their values. Testing before the zeros
        // are appended also keeps a huge exponent from building a huge string.
        if (int64_t(digits.size()) + shift > 38)
            return false;
        digits.append(size_t(shift), '0');
        __int128 v = 0;
        for (char c : digits)
            v = v * 10 + (c - '0');
        out = d.negative ? -v : v;
        return true;
    }
    // The number of digits to drop, at least 1 here, so `dropped` below has a first digit to look
    // at.
    int64_t cut = -shift;
    std::string kept, dropped;
    if (cut >= int64_t(digits.size())) {
        // Zeros fill the gap so that the first dropped digit is the one right after the rounding
        // place: "0,04" to 0 decimals has digits "4" and cut 2, which gives "04" and rounds to 0
        // rather than up.
        dropped = std::string(size_t(cut - int64_t(digits.size())), '0') + digits;
    } else {
        kept = digits.substr(0, digits.size() - size_t(cut));
        dropped = digits.substr(digits.size() - size_t(cut));
    }
    if (kept.size() > 38)
        return false;
    __int128 v = 0;
    for (char c : kept)
        v = v * 10 + (c - '0');
    // Halves to even: above half rounds up, exactly half rounds to the even neighbour.
    int first = dropped[0] - '0';
    // Tells an exact half from anything above it: the rest is zero for 2,50 but not for 2,51.
    bool restZero = dropped.find_first_not_of('0', 1) == std::string::npos;
    // With 0 decimals, 2,5 gives 2, 3,5 gives 4 and 2,51 gives 3. The sign is applied afterwards,
    // so negative numbers round as their mirror image.
    if (first > 5 || (first == 5 && (!restZero || (v % 2) != 0)))
        v += 1;
    out = d.negative ? -v : v;
    return true;
}

// "&H" (hex) and "&O" or "&" (octal) digits from position i of an already cleaned text. A value that
// fits 16 bits is a signed 16-bit number, else a signed 32-bit one; more raises error 6.
// `end` receives the position after the digits.
double radixValue(const QString& s, qsizetype i, qsizetype& end)
{
    // Octal is the default because a bare "&" followed by digits is octal too.
    int radix = 8;
    if (i < s.size() && (s[i] == u'H' || s[i] == u'h')) {
        radix = 16;
        ++i;
    } else if (i < s.size() && (s[i] == u'O' || s[i] == u'o')) {
        ++i;
    }
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        int d = -1;
        char16_t c = s[i].unicode();
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        // Also stops an octal number at an 8 or a 9, which the decimal branch above lets through.
        if (d < 0 || d >= radix)
            break;
        v = v * uint64_t(radix) + uint64_t(d);
        // Checked after each digit: v is below 2^32 before the next multiplication, so the 64-bit
        // value cannot wrap round. Leading zeros do not count towards the limit.
        if (v > 0xFFFFFFFFull)
            Raise(errOverflow, kConversionsSource);
    }
    end = i;
    // The value decides the width, not the number of digits written: FFFF and 0000FFFF in hex both
    // give -1, 10000 gives 65536, and FFFFFFFF gives -1 as a 32-bit number.
    if (v <= 0xFFFF)
        return double(int16_t(uint16_t(v)));
    return double(int32_t(uint32_t(v)));
}

// The exponent at position i ("E", "e", "D" or "d", an optional sign, digits; it stops growing past
// 100000); i moves past it. Without a marker exp is 0 and i stays; a marker without digits gives false.
bool readExponent(const QString& s, qsizetype& i, int64_t& exp)
{
    exp = 0;
    if (i >= s.size() || !(s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd'))
        return true;
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // The position has already moved past the marker and sign here: parseRegional rejects the
    // text, while Val ignores the result and keeps the exponent 0.
    if (i >= s.size() || !isAsciiDigit(s[i]))
        return false;
    while (i < s.size() && isAsciiDigit(s[i])) {
        // The exponent stays at 999999 or less, so later sums fit an int. Further digits are still
        // consumed, because parseRegional requires the whole text to be read.
        if (exp < 100000)
            exp = exp * 10 + (s[i].unicode() - '0');
        ++i;
    }
    if (negative)
        exp = -exp;
    return true;
}

// A text read with the program's regional conventions: blanks and tabs around it, an optional sign,
// digits with "." grouping thousands, "," as decimal separator, an optional exponent; or an "&H" /
// "&O" number. False when the whole text is not such a number.
bool parseRegional(const QString& text, Decimal& out, bool& isRadix, double& radix)
{
    qsizetype b = 0, e = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    if (b == e)
        return false;
    QString s = text.mid(b, e - b);
    isRadix = false;
    if (s[0] == u'&') {
        qsizetype end = 0;
        if (s.size() < 2)
            return false;
        // May raise an overflow instead of returning false; IsNumeric catches it for that reason.
        radix = radixValue(s, 1, end);
        // Rejects a prefix with no digits after it: "&H" stops at position 2 on a letter, whereas
        // "&7" also stops at 2 but on a digit and is valid.
        bool prefixOnly = end == 1 || (end == 2 && !isAsciiDigit(s[1]));
        if (prefixOnly || end != s.size())
            return false;
        isRadix = true;
        return true;
    }
    Decimal d;
    qsizetype i = 0;
    if (s[i] == u'+' || s[i] == u'-') {
        d.negative = s[i] == u'-';
        ++i;
        // Blanks may stand between the sign and the number, as in "- 5".
        while (i < s.size() && blank(s[i]))
            ++i;
    }
    bool anyDigit = false;
    int fracDigits = 0;
    // A point counts as a thousands separator wherever it stands between two digits, and group
    // sizes are not checked: "1.234" is 1234 and "1.50" is 150. A point at the start or the end
    // makes the text no number.
    while (i < s.size()) {
        if (isAsciiDigit(s[i])) {
            d.digits += char(s[i].unicode());
            anyDigit = true;
            ++i;
        } else if (s[i] == u'.' && anyDigit && i + 1 < s.size() && isAsciiDigit(s[i + 1])) {
            ++i; // thousands separator
        } else {
            break;
        }
    }
    // Digits are needed on one side of the comma only: ",5" and "5," are both numbers.
    if (i < s.size() && s[i] == u',') {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) {
            d.digits += char(s[i].unicode());
            anyDigit = true;
            ++fracDigits;
            ++i;
        }
    }
    if (!anyDigit)
        return false;
    int64_t exp = 0;
    // Anything left after the exponent, such as a unit or a second comma, makes the whole text no
    // number.
    if (!readExponent(s, i, exp) || i != s.size())
        return false;
    // Each digit after the comma lowers the exponent by one: "1.234,50E2" has digits "123450",
    // exponent 2 - 2 = 0 and value 123450.
    d.exponent = int(exp - fracDigits);
    out = d;
    return true;
}

// Reads the value as the user sees it, not as its binary fraction: the sum 0.1 + 0.2 becomes
// exactly 0,3, so later rounding does not depend on the binary error.
Decimal decimalOf(double value)
{
    if (!std::isfinite(value))
        Raise(errOverflow, kConversionsSource);
    Decimal d;
    d.negative = value < 0;
    if (value == 0)
        return d;
    // 15 significant digits, as the value is shown.
    char buf[64];
    // Precision 14 gives one digit before the point and 14 after it, 15 in all.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    int exp = std::stoi(s.substr(e + 1));
    for (char c : mant)
        if (c != '.')
            d.digits += c;
    // The digits are taken as a whole number, so the 14 after the point come off the exponent: 0.3
    // is "3.00000000000000e-01", digits "300000000000000" with exponent -15.
    d.exponent = exp - 14;
    return d;
}

Decimal decimalOf(Currency value)
{
    Decimal d;
    int64_t raw = value.Raw();
    d.negative = raw < 0;
    // The negation is done on unsigned numbers because the lowest 64-bit value has no positive
    // signed counterpart.
    uint64_t magnitude = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    d.digits = std::to_string(magnitude);
    // The raw amount counts ten-thousandths: 12,5 is raw 125000, digits "125000" with exponent -4.
    // No double is involved, so every digit is kept.
    d.exponent = -4;
    return d;
}

// Currency is a custom metatype whose id is given at run time, so it cannot be a case label; the
// conversions test it outside their switches.
bool isCurrency(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

// The plain number types of a variant (Boolean and currency apart).
bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// A number text read with parseRegional: either a decimal or an "&H" / "&O" value.
struct RegionalNumber {
    Decimal decimal;
    // When true the value is in `radix` and `decimal` stays zero; otherwise only `decimal` counts.
    bool isRadix = false;
    double radix = 0;
};

// The number a text spells; a text that is no number raises a type mismatch.
RegionalNumber parseNumberText(const QString& text)
{
    RegionalNumber n;
    if (!parseRegional(text, n.decimal, n.isRadix, n.radix))
        Raise(errTypeMismatch, kConversionsSource);
    return n;
}

// A decimal rounded to a whole number with halves to even; beyond 32 bits raises an overflow.
int32_t wholeOf(const Decimal& d)
{
    __int128 units = 0;
    // The range is tested after rounding: "2147483647,4" fits, while "2147483647,5" rounds to the
    // even 2147483648 and overflows.
    if (!toScaledEven(d, 0, units) || units < INT32_MIN || units > INT32_MAX)
        Raise(errOverflow, kConversionsSource);
    return int32_t(units);
}

// A 32-bit whole number as a 16-bit one; beyond 16 bits raises an overflow.
int16_t narrowToInt16(int32_t v)
{
    if (v < INT16_MIN || v > INT16_MAX)
        Raise(errOverflow, kConversionsSource);
    return int16_t(v);
}

// Whole days (and the fraction of the day) since 30/12/1899, as dates are numbered.
double dateSerial(const QDate& date, const QTime& time)
{
    static const QDate base(1899, 12, 30);
    double days = double(base.daysTo(date));
    double frac = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before the base date the fraction is subtracted, so that the part after the decimal point
    // remains the time of day: 29/12/1899 06:00 is -1.25, not -0.75.
    return days >= 0 ? days + frac : days - frac;
}

// Replaces every point, so it must be given a text without thousands grouping.
QString withComma(QString s)
{
    s.replace(u'.', u',');
    return s;
}

// The general text of a double with "." as decimal point: 15 significant digits, exponent form for
// powers of ten from 15 up and below -4.
QString plainNumber(double value, int precision = 15)
{
    if (!std::isfinite(value))
        Raise(errOverflow, kConversionsSource);
    // Catches negative zero as well, which would otherwise be written with a sign.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'G', precision);
}

// Accepts the Spanish and the English words in any case, with white space around them; `out` is
// left alone when the text is neither.
bool textToBool(const QString& text, bool& out)
{
    QString t = text.trimmed();
    if (t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    return false;
}

// Meant for years from 0 to 99: 29 becomes 2029 and 30 becomes 1930.
int64_t twoDigitYear(int64_t year)
{
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

// ---- Empty and Null ----------------------------------------------------------------------------

QVariant Null()
{
    // Null is a valid variant holding a null pointer, which keeps it apart from Empty, a variant
    // with no value. Code that builds or tests Null must agree on this form.
    return QVariant::fromValue(nullptr);
}
bool IsNull(const QVariant& value)
{
    return value.typeId() == QMetaType::Nullptr;
}
// True only for a variant with no value: an empty text and Null are not Empty.
bool IsEmpty(const QVariant& value)
{
    return !value.isValid();
}

// ---- Numbers -------------------------------------------------------------------------------

double Val(const QString& text)
{
    // Blanks, tabs and line feeds do not count anywhere.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    // From here the longest number at the start is read and the rest ignored, with "." as decimal
    // point whatever the regional settings: "1 234.5 m" gives 1234.5 and "abc" gives 0. Unlike
    // parseRegional, a comma ends the number.
    qsizetype i = 0;
    if (i < s.size() && s[i] == u'&') {
        qsizetype end = 0;
        // Where the digits end does not matter here, and a prefix without digits gives 0; a value
        // beyond 32 bits still raises an overflow.
        return radixValue(s, 1, end);
    }
    Decimal d;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        d.negative = s[i] == u'-';
        ++i;
    }
    int fracDigits = 0;
    bool anyDigit = false;
    while (i < s.size() && isAsciiDigit(s[i])) {
        d.digits += char(s[i++].unicode());
        anyDigit = true;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) {
            d.digits += char(s[i++].unicode());
            ++fracDigits;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;
    // What follows the number does not count, so an exponent without digits is none.
    int64_t exp = 0;
    // "5 dias" reaches this point as "5dias": the "d" is taken as a marker, no digits follow, the
    // exponent stays 0 and the result is 5.
    readExponent(s, i, exp);
    d.exponent = int(exp - fracDigits);
    double v = toDouble(d);
    return v == 0 ? 0.0 : v;
}

// The fallback for the other numeric conversions: Empty is 0, Null raises error 94 and a type with
// no numeric reading raises a type mismatch.
double CDbl(const QVariant& value)
{
    if (IsEmpty(value))
        return 0.0;
    if (IsNull(value))
        raiseNull();
    if (isCurrency(value))
        return value.value<Currency>().ToDouble();
    if (isNumberType(value.typeId()))
        return value.toDouble();
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is -1, and CLng, CInt and CCur inherit that by coming through here.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QDate:
        return dateSerial(value.toDate(), QTime());
    case QMetaType::QDateTime: {
        QDateTime dt = value.toDateTime();
        return dateSerial(dt.date(), dt.time());
    }
    case QMetaType::QTime:
        // A time alone is placed on day zero, so just the fraction remains: 18:00 gives 0.75.
        return dateSerial(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QString: {
        const RegionalNumber n = parseNumberText(value.toString());
        return n.isRadix ? n.radix : toDouble(n.decimal);
    }
    default:
        Raise(errTypeMismatch, kConversionsSource);
    }
}

int32_t CLng(double value)
{
    if (std::isnan(value))
        Raise(errOverflow, kConversionsSource);
    // Under the default rounding mode halves go to the even neighbour, as in wholeOf: 2.5 gives 2
    // and 3.5 gives 4.
    double r = std::nearbyint(value);
    // The range must be checked before the cast, since casting a double outside it is undefined
    // behaviour.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Raise(errOverflow, kConversionsSource);
    return int32_t(r);
}

int32_t CLng(const QVariant& value)
{
    // A whole number is itself (the common index), without going through a double.
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    // Rounded from its exact digits: a large amount can have more digits than a double keeps.
    if (isCurrency(value))
        return wholeOf(decimalOf(value.value<Currency>()));
    if (value.typeId() == QMetaType::QString) {
        const RegionalNumber n = parseNumberText(value.toString());
        // A text is rounded from the digits as written: "3,49999999999999999999" gives 3, whereas
        // the nearest double is 3.5 and would give 4.
        return n.isRadix ? CLng(n.radix) : wholeOf(n.decimal);
    }
    return CLng(CDbl(value));
}

int16_t CInt(double value)
{
    // Rounds first and narrows afterwards: 32767.5 becomes 32768 and raises an overflow.
    return narrowToInt16(CLng(value));
}

int16_t CInt(const QVariant& value)
{
    return narrowToInt16(CLng(value));
}

Currency CCur(double value)
{
    return Currency::FromDouble(value);
}

Currency CCur(const QVariant& value)
{
    if (isCurrency(value))
        return value.value<Currency>();
    // These integer types are taken as whole units without a double in between, which would lose
    // digits beyond 2^53. The remaining numbers, Boolean, dates, Empty and Null go through CDbl.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return Currency::FromUnits(value.toLongLong());
    case QMetaType::QString: {
        const RegionalNumber n = parseNumberText(value.toString());
        if (n.isRadix)
            return Currency::FromUnits(int64_t(n.radix));
        __int128 raw = 0;
        // Rounds to four decimals with halves to even: "0,00015" gives raw 2 and "0,00005" gives
        // raw 0. Up to 38 digits can come back, so the 64-bit range is checked apart.
        if (!toScaledEven(n.decimal, 4, raw) || raw < INT64_MIN || raw > INT64_MAX)
            Raise(errOverflow, kConversionsSource);
        return Currency::FromRaw(int64_t(raw));
    }
    default:
        return Currency::FromDouble(CDbl(value));
    }
}

bool CBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isCurrency(value))
        return value.value<Currency>().Raw() != 0;
    // The words for true and false are tried first; any other text must be a number, so "0,0" is
    // false and "abc" or an empty text raises a type mismatch through CDbl.
    if (value.typeId() == QMetaType::QString) {
        bool b = false;
        if (textToBool(value.toString(), b))
            return b;
    }
    return CDbl(value) != 0.0;
}

bool IsNumeric(const QVariant& value)
{
    // Empty counts as a number, in line with CDbl turning it into 0. Dates do not count here,
    // although CDbl converts them.
    if (IsEmpty(value))
        return true;
    if (IsNull(value))
        return false;
    if (isCurrency(value) || value.typeId() == QMetaType::Bool || isNumberType(value.typeId()))
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: {
        Decimal d;
        bool isRadix = false;
        double radix = 0;
        try {
            return parseRegional(value.toString(), d, isRadix, radix);
        } catch (const RuntimeError&) {
            return false; // an "&H" number beyond 32 bits
        }
    }
    default:
        return false;
    }
}

// ---- Texts of values ------------------------------------------------------------------------

QString CStr(double value)
{
    return withComma(plainNumber(value));
}

QString CStr(Currency value)
{
    return withComma(value.ToPlainText());
}

QString CStr(const QVariant& value)
{
    if (IsEmpty(value))
        return QString();
    if (IsNull(value))
        raiseNull();
    if (isCurrency(value))
        return CStr(value.value<Currency>());
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Double:
        return CStr(value.toDouble());
    case QMetaType::Float:
        // A float holds about 7 significant digits: 0.1 widened to double and shown with 15 would
        // read 0,100000001490116.
        return withComma(plainNumber(double(value.toFloat()), 7));
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        // The character types are written as their number, not as a letter.
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::QDate:
        return FormatDate(value.toDate(), QStringLiteral("dd/mm/yyyy"));
    case QMetaType::QTime:
        return FormatTime(value.toTime());
    case QMetaType::QDateTime: {
        QDateTime dt = value.toDateTime();
        // Day zero means that the value holds just a time, so the date is left out, even at
        // midnight.
        if (dt.date() == QDate(1899, 12, 30))
            return FormatTime(dt.time());
        QString s = FormatDate(dt.date(), QStringLiteral("dd/mm/yyyy"));
        // On any other day midnight is taken as no time, and the date stands alone.
        if (dt.time().isValid() && dt.time() != QTime(0, 0))
            s += u' ' + FormatTime(dt.time());
        return s;
    }
    default:
        Raise(errTypeMismatch, kConversionsSource);
    }
}

// Keeps "." as decimal point, unlike CStr, and puts a blank in the place of the sign: 2.5 gives "
// 2.5" and -2.5 gives "-2.5".
QString Str(double value)
{
    QString s = plainNumber(value);
    return value < 0 ? s : u' ' + s;
}

namespace {

// The digits of a value at the mask's decimals, rounded half away from zero: `whole` without
// leading zeros (empty for zero), `fraction` of exactly `decimals` digits.
struct Rounded {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// Used for masked output, where a half goes up in magnitude, unlike toScaledEven. For 2,345 to 2
// decimals the units are "234" and the dropped 5 makes them "235", so whole is "2" and fraction
// "35".
Rounded roundAwayFromZero(const Decimal& d, int decimals)
{
    std::string digits = d.digits;
    int64_t shift = int64_t(d.exponent) + decimals;
    std::string units; // the value in units of 10^-decimals
    if (shift >= 0) {
        units = digits + std::string(size_t(shift), '0');
    } else {
        int64_t cut = -shift;
        int first = 0;
        // When more places are cut than there are digits, the value is below a tenth of a unit and
        // rounds to zero. When the counts are equal, no digit is kept but the first one still
        // decides.
        if (cut <= int64_t(digits.size())) {
            units = digits.substr(0, digits.size() - size_t(cut));
            first = digits[digits.size() - size_t(cut)] - '0';
        }
        if (first >= 5) {
            // Add one unit to the kept digits.
            int i = int(units.size()) - 1;
            // Carries through the nines: "199" becomes "200". With only nines, or with no digits
            // kept, a new 1 goes in front: "99" becomes "100", and 0,5 to 0 decimals becomes "1".
            while (i >= 0 && units[size_t(i)] == '9')
                units[size_t(i--)] = '0';
            if (i >= 0)
                ++units[size_t(i)];
            else
                units.insert(units.begin(), '1');
        }
    }
    // Guarantees at least one digit before the fraction, so the cuts below stay inside the string:
    // 0,05 to 2 decimals has units "5", padded to "005".
    if (units.size() < size_t(decimals) + 1)
        units.insert(0, size_t(decimals) + 1 - units.size(), '0');
    Rounded r;
    r.fraction = units.substr(units.size() - size_t(decimals));
    r.whole = units.substr(0, units.size() - size_t(decimals));
    stripLeadingZeros(r.whole);
    bool zero = r.whole.empty() && r.fraction.find_first_not_of('0') == std::string::npos;
    // A negative value that rounds to zero loses its sign: -0,001 to 2 decimals is shown as 0,00.
    r.negative = d.negative && !zero;
    return r;
}

// The mask is written with "." for decimals and "," for grouping, while the result has them the
// other way round: 1234,5 under "#,##0.00" gives "1.234,50".
QString formatWithMask(const Decimal& d, const QString& mask)
{
    auto isPlace = [](QChar c) { return c == u'0' || c == u'#'; };
    qsizetype firstPlace = -1, lastPlace = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isPlace(mask[i]) || mask[i] == u'.') {
            if (firstPlace < 0)
                firstPlace = i;
            lastPlace = i;
        }
    }
    if (firstPlace < 0) // no digit places: the mask is literal text
        return mask;
    // The text before the first place and after the last is copied as it is. Between them,
    // characters other than places, the first point and grouping commas do not reach the result.
    QString prefix = mask.left(firstPlace);
    QString suffix = mask.mid(lastPlace + 1);
    QString body = mask.mid(firstPlace, lastPlace - firstPlace + 1);
    qsizetype point = body.indexOf(u'.');
    QString intMask = point < 0 ? body : body.left(point);
    QString fracMask = point < 0 ? QString() : body.mid(point + 1);

    int minWhole = 0;
    bool grouping = false;
    bool seenZero = false;
    bool seenPlace = false;
    for (QChar c : intMask) {
        if (c == u'0')
            seenZero = true;
        if (isPlace(c)) {
            seenPlace = true;
            // Every place from the first 0 onwards is mandatory: "#,##0" asks for at least 1 whole
            // digit and "0##" for 3.
            if (seenZero)
                ++minWhole;
        } else if (c == u',' && seenPlace) {
            // A single comma after the first place groups the whole number, wherever it stands in
            // the integer part.
            grouping = true;
        }
    }
    int decimals = 0, minFraction = 0;
    for (QChar c : fracMask) {
        if (isPlace(c)) {
            ++decimals;
            // The last 0 sets how many decimals must be shown: "0.0#" allows 2 and requires 1, so
            // 2,5 stays "2,5" and 2,25 is shown in full.
            if (c == u'0')
                minFraction = decimals;
        }
    }

    Rounded r = roundAwayFromZero(d, decimals);
    std::string whole = r.whole;
    // Zero has no whole digits, so without a 0 in the integer mask nothing is written before the
    // comma: 0,5 under "#.00" gives ",50".
    if (whole.size() < size_t(minWhole))
        whole.insert(0, size_t(minWhole) - whole.size(), '0');
    QString out = prefix;
    if (r.negative)
        out += u'-';
    for (size_t i = 0; i < whole.size(); ++i) {
        // Groups are counted from the right: in "1234567" separators go in where 6 and 3 digits
        // remain, giving "1.234.567".
        if (grouping && i > 0 && (whole.size() - i) % 3 == 0)
            out += u'.';
        out += QLatin1Char(whole[i]);
    }
    if (point >= 0) {
        std::string fraction = r.fraction;
        while (fraction.size() > size_t(minFraction) && fraction.back() == '0')
            fraction.pop_back();
        // The comma is written whenever the mask has a point, even with no decimals left: 5 under
        // "0.##" gives "5,".
        out += u',';
        out += QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    }
    return out + suffix;
}

} // namespace

// Passing through 15 decimal digits makes halves behave as written: 1.005 under "0.00" gives
// "1,01", although its binary value lies slightly below the half.
QString FormatNumber(double value, const QString& mask)
{
    if (mask.isEmpty())
        return CStr(value);
    return formatWithMask(decimalOf(value), mask);
}

QString FormatNumber(Currency value, const QString& mask)
{
    if (mask.isEmpty())
        return CStr(value);
    return formatWithMask(decimalOf(value), mask);
}

// ---- Dates -----------------------------------------------------------------------------------

namespace {

// The places of a date or time pattern: the letter and its length, or a literal character.
struct Token {
    QChar kind; // 'D', 'M', 'Y', 'H', 'N', 'S' or 0 for a literal
    // How many times the letter is repeated; FormatDate, FormatTime and ParseDate derive the width
    // from it.
    int length = 1;
    QChar literal;
};

// Splits a pattern into runs of one letter, in either case: "dd/mm/yyyy" gives D of length 2, "/",
// M of 2, "/" and Y of 4. The flag picks the set of letters, so date letters are literals in a
// time pattern and the reverse.
QList<Token> tokenize(const QString& pattern, bool time)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size();) {
        QChar c = pattern[i].toUpper();
        bool place = time ? (c == u'H' || c == u'M' || c == u'N' || c == u'S') : (c == u'D' || c == u'M' || c == u'Y');
        if (!place) {
            tokens.append({QChar(), 1, pattern[i]});
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < pattern.size() && pattern[j].toUpper() == c)
            ++j;
        int len = int(j - i);
        // In a time pattern M means minutes, so it is merged with N and callers handle one letter
        // only.
        if (time && c == u'M')
            c = u'N';
        tokens.append({c, len, QChar()});
        i = j;
    }
    return tokens;
}

// Pads but does not cut: a value longer than the width is written in full.
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

// Days and months are numbers however long the run is: "mmm" gives two digits, not a name. One or
// two year letters give the last two digits, more give four.
QString FormatDate(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return QString();
    QString out;
    for (const Token& t : tokenize(pattern, false)) {
        if (t.kind.isNull())
            out += t.literal;
        else if (t.kind == u'D')
            out += padded(date.day(), t.length >= 2 ? 2 : 1);
        else if (t.kind == u'M')
            out += padded(date.month(), t.length >= 2 ? 2 : 1);
        else if (t.length <= 2)
            out += padded(date.year() % 100, 2);
        else
            out += padded(date.year(), 4);
    }
    return out;
}

QDate ParseDate(const QString& text, const QString& pattern)
{
    int day = 0, month = 0, year = 0;
    qsizetype pos = 0;
    for (const Token& t : tokenize(pattern, false)) {
        if (t.kind.isNull()) {
            if (pos >= text.size() || text[pos] != t.literal)
                return QDate();
            ++pos;
            continue;
        }
        // Widths are fixed: day and month take two digits even where the pattern has a single
        // letter, so "1/2/2024" does not match "d/m/yyyy" but "01/02/2024" does.
        int width = t.kind == u'Y' ? (t.length <= 2 ? 2 : 4) : 2;
        if (pos + width > text.size())
            return QDate();
        int v = 0;
        for (int k = 0; k < width; ++k) {
            QChar c = text[pos + k];
            if (!isAsciiDigit(c))
                return QDate();
            v = v * 10 + (c.unicode() - '0');
        }
        pos += width;
        if (t.kind == u'D')
            day = v;
        else if (t.kind == u'M')
            month = v;
        else
            year = width == 2 ? int(twoDigitYear(v)) : v;
    }
    // The text must be used up. A pattern without a year leaves it at 0 and is refused here, as is
    // a four-digit year under 100.
    if (pos != text.size() || year < 100)
        return QDate();
    // An impossible day such as 31/02 gives an invalid QDate, the same answer as a text that does
    // not match.
    return QDate(year, month, day);
}

QString FormatTime(const QTime& time, const QString& pattern)
{
    if (!time.isValid())
        return QString();
    QString out;
    for (const Token& t : tokenize(pattern, true)) {
        int width = t.length >= 2 ? 2 : 1;
        if (t.kind.isNull())
            out += t.literal;
        else if (t.kind == u'H')
            out += padded(time.hour(), width);
        else if (t.kind == u'N')
            out += padded(time.minute(), width);
        else
            out += padded(time.second(), width);
    }
    return out;
}

namespace {

// Groups of digits separated by one character of `separators`; false for any other character,
// an empty group or a group too long to be a date part.
bool splitGroups(const QString& s, const QString& separators, QList<QString>& groups)
{
    groups.clear();
    QString current;
    for (QChar c : s) {
        if (isAsciiDigit(c)) {
            current += c;
            // Four digits are enough for a year, and the limit keeps the later toInt calls well
            // within range.
            if (current.size() > 4)
                return false;
        } else if (separators.contains(c)) {
            // Refuses a separator at the start or two in a row; the check after the loop refuses
            // one at the end. `groups` may be partly filled when the result is false.
            if (current.isEmpty())
                return false;
            groups.append(current);
            current.clear();
        } else {
            return false;
        }
    }
    if (current.isEmpty())
        return false;
    groups.append(current);
    return true;
}

bool parseTimeText(const QString& s, QTime& out)
{
    QList<QString> groups;
    if (!splitGroups(s, QStringLiteral(":"), groups) || groups.size() < 2 || groups.size() > 3)
        return false;
    for (const QString& g : groups)
        if (g.size() > 2)
            return false;
    int h = groups[0].toInt(), m = groups[1].toInt(), sec = groups.size() == 3 ? groups[2].toInt() : 0;
    if (!QTime::isValid(h, m, sec))
        return false;
    out = QTime(h, m, sec);
    return true;
}

} // namespace

// Reads a date with the day first, or with the year first when the first group is long enough. An
// unreadable text gives an invalid QDate and raises nothing.
QDate CDate(const QString& text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return QDate();
    QString datePart = s, timePart;
    qsizetype blank = s.indexOf(u' ');
    if (blank >= 0) {
        datePart = s.left(blank);
        timePart = s.mid(blank + 1).trimmed();
        QTime ignored;
        // The time must be well formed for the text to count as a date, but only the day is
        // returned.
        if (!parseTimeText(timePart, ignored))
            return QDate();
    } else if (s.contains(u':')) {
        QTime t;
        // A time alone is a valid date: day zero, the same day that CDbl gives to a time.
        return parseTimeText(s, t) ? QDate(1899, 12, 30) : QDate();
    }

    int day = 0, month = 0;
    int64_t year = 0;
    // Eight digits without separators are day, month and year: "25122024" is 25/12/2024.
    if (datePart.size() == 8 && std::all_of(datePart.begin(), datePart.end(), isAsciiDigit)) {
        day = datePart.left(2).toInt();
        month = datePart.mid(2, 2).toInt();
        year = datePart.mid(4).toInt();
    } else {
        QList<QString> groups;
        if (!splitGroups(datePart, QStringLiteral("/-."), groups) || groups.size() != 3)
            return QDate();
        // Three or more digits in the first group can only be a year: "2024-12-25". Otherwise the
        // order is day, month, year and is not swapped to make a date fit, so "12/25/2024" is
        // invalid.
        if (groups[0].size() >= 3) {
            year = groups[0].toInt();
            month = groups[1].toInt();
            day = groups[2].toInt();
        } else {
            day = groups[0].toInt();
            month = groups[1].toInt();
            year = groups[2].toInt();
        }
    }
    // Goes by the value, not by the digits written: a year given as "0024" also becomes 2024.
    if (year < 100)
        year = twoDigitYear(year);
    if (!QDate::isValid(int(year), month, day))
        return QDate();
    return QDate(int(year), month, day);
}

bool IsDate(const QString& text)
{
    return CDate(text).isValid();
}

// ---- Text functions --------------------------------------------------------------------------

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    // Only the blank is removed; tabs and other white space stay, unlike with QString::trimmed.
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    return s.left(e);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

QString Left(const QString& s, int n)
{
    if (n < 0)
        Raise(errInvalidCall, kConversionsSource);
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    if (n < 0)
        Raise(errInvalidCall, kConversionsSource);
    return s.right(n);
}

QString Mid(const QString& s, int start, int length)
{
    // A length of -1 asks for the rest of the text, so it is the one negative value let through.
    if (start < 1 || length < -1)
        Raise(errInvalidCall, kConversionsSource);
    if (start > s.size())
        return QString();
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

int InStr(int start, const QString& s, const QString& find, bool ignoreCase)
{
    if (start < 1)
        Raise(errInvalidCall, kConversionsSource);
    // The order of these checks matters: an empty text gives 0 even for an empty search, and an
    // empty search gives `start` back even when it lies past the end.
    if (s.isEmpty())
        return 0;
    if (find.isEmpty())
        return start;
    if (start > s.size())
        return 0;
    qsizetype p = s.indexOf(find, start - 1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return p < 0 ? 0 : int(p + 1);
}

int InStrRev(const QString& s, const QString& find, int start)
{
    if (start == 0 || start < -1)
        Raise(errInvalidCall, kConversionsSource);
    if (s.isEmpty())
        return 0;
    int from = start == -1 ? int(s.size()) : start;
    if (from > s.size())
        return 0;
    if (find.isEmpty())
        return from;
    // The match must end at or before `from`.
    qsizetype last = qsizetype(from) - find.size();
    // A negative start would make lastIndexOf count from the end of the text. In "abcabc" with
    // "bc" and start 5, `last` is 3, so the match at 0-based place 4 is out of reach and the
    // result is 2.
    if (last < 0)
        return 0;
    qsizetype p = s.lastIndexOf(find, last);
    return p < 0 ? 0 : int(p + 1);
}

QString Space(int n)
{
    if (n < 0)
        Raise(errInvalidCall, kConversionsSource);
    return QString(n, u' ');
}

QString String(int n, QChar c)
{
    if (n < 0)
        Raise(errInvalidCall, kConversionsSource);
    return QString(n, c);
}

namespace {

// Maps every character on its own, as the original runtime did: a character whose mapping would
// take another number of UTF-16 units stays as it is, so the length never changes ("ß" has no
// one-character capital and stays "ß").
QString mapEachCharacter(const QString& s, char32_t (*map)(char32_t) noexcept)
{
    // The text is copied only from the first character that changes: a text already in the case
    // asked for comes back as it is, shared.
    QString result;
    // Null until a character changes, so it also tells whether a copy exists.
    QChar* out = nullptr;
    const QChar* in = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i].isHighSurrogate() && i + 1 < n && in[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(in[i], in[i + 1]);
            const char32_t m = map(c);
            // A character held in two units is replaced only by another that needs two.
            const char32_t kept = QChar::requiresSurrogates(m) ? m : c;
            if (kept != c && !out) {
                // Builds a separate copy of the characters, so writing through `out` leaves the
                // text given untouched while `in` goes on reading it.
                result = QString(in, n);
                out = result.data();
            }
            if (out) {
                out[i] = QChar(QChar::highSurrogate(kept));
                out[i + 1] = QChar(QChar::lowSurrogate(kept));
            }
            // Skips the second half of the pair, which has just been handled.
            ++i;
        } else {
            const char16_t u = in[i].unicode();
            const char32_t m = map(u);
            // Keeps the character if its mapping would need two units. A surrogate without its
            // partner also comes through here, as a unit of its own.
            const char16_t kept = QChar::requiresSurrogates(m) ? u : char16_t(m);
            if (kept != u && !out) {
                result = QString(in, n);
                out = result.data();
            }
            if (out)
                out[i] = QChar(kept);
        }
    }
    return out ? result : s;
}

} // namespace

QString UCase(const QString& s)
{
    // The parameter type of mapEachCharacter selects the static overload of QChar::toUpper that
    // takes a code point.
    return mapEachCharacter(s, &QChar::toUpper);
}
QString LCase(const QString& s)
{
    return mapEachCharacter(s, &QChar::toLower);
}

} // namespace vb
