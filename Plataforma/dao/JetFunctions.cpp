#include "dao/JetFunctions.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <cmath>

namespace dao {

namespace {

// One Spanish collator for the process, compared at secondary strength: letters and accents count,
// case does not; "ñ" is a letter of its own after "n".
UCollator* collator()
{
    static UCollator* c = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* coll = ucol_open("es", &status);
        if (U_FAILURE(status))
            coll = ucol_open("", &status);
        ucol_setStrength(coll, UCOL_SECONDARY);
        return coll;
    }();
    return c;
}

int compareUtf8(void*, int n1, const void* s1, int n2, const void* s2)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r =
        ucol_strcollUTF8(collator(), static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2, &status);
    if (U_FAILURE(status))
        return 0;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

QString textArg(sqlite3_value* v)
{
    const unsigned char* p = sqlite3_value_text(v);
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Text form of a value as "&" and CStr give it: "," as decimal separator.
QString textForm(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        QString s = QString::number(sqlite3_value_double(v), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    default:
        return textArg(v);
    }
}

// The leading number of a text, "." as decimal point, blanks ignored (Val).
double valOf(const QString& text)
{
    QString s;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    auto m = re.match(s);
    if (!m.hasMatch())
        return 0;
    QString n = m.captured(0);
    n.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return n.toDouble();
}

double numberOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return 0;
    default: {
        QString s = textArg(v).trimmed();
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s.toDouble();
    }
    }
}

bool isNumericText(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)?(,\\d*)?([eE][+-]?\\d+)?\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return false;
    return re.match(t).hasMatch();
}

bool truthOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(v) != 0;
    default: {
        const QString s = textArg(v).trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        return numberOf(v) != 0;
    }
    }
}

void resultNumber(sqlite3_context* ctx, double d)
{
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

// ---- the functions -------------------------------------------------------------------------------

void fnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    bool any = false;
    QString r;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        any = true;
        r += textForm(argv[i]);
    }
    if (any)
        resultText(ctx, r);
    else
        sqlite3_result_null(ctx);
}

void fnIIf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, truthOf(argv[0]) ? argv[1] : argv[2]);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

template <QString (*F)(const QString&)>
void fnText1(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, F(textForm(argv[0])));
}

QString upper(const QString& s)
{
    return s.toUpper();
}
QString lower(const QString& s)
{
    return s.toLower();
}
QString trimBlanks(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}
QString ltrimBlanks(const QString& s)
{
    int b = 0;
    while (b < s.size() && s[b] == QLatin1Char(' '))
        ++b;
    return s.mid(b);
}
QString rtrimBlanks(const QString& s)
{
    int e = int(s.size());
    while (e > 0 && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.left(e);
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, textForm(argv[0]).left(qMax(0, int(numberOf(argv[1])))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, textForm(argv[0]).right(qMax(0, int(numberOf(argv[1])))));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const int start = int(numberOf(argv[1]));
    if (start < 1) {
        sqlite3_result_error(ctx, "Llamada a procedimiento o argumento no válidos (Mid)", -1);
        return;
    }
    const int len = argc > 2 ? int(numberOf(argv[2])) : -1;
    resultText(ctx, textForm(argv[0]).mid(start - 1, len));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(textForm(argv[0]).size()));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, argv[0]);
        return;
    default:
        resultNumber(ctx, valOf(textArg(argv[0])));
    }
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool r = false;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        r = true;
        break;
    case SQLITE_NULL:
        r = false;
        break;
    default:
        r = isNumericText(textArg(argv[0]));
    }
    sqlite3_result_int(ctx, r ? -1 : 0);
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0);
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    int start = 1, a = 0;
    if (argc == 3) {
        start = int(numberOf(argv[0]));
        a = 1;
    }
    if (isNull(argv[a]) || isNull(argv[a + 1]))
        return sqlite3_result_null(ctx);
    const QString s = textForm(argv[a]), f = textForm(argv[a + 1]);
    if (start < 1) {
        sqlite3_result_error(ctx, "Llamada a procedimiento o argumento no válidos (InStr)", -1);
        return;
    }
    if (start > s.size() + 1 && !f.isEmpty())
        return sqlite3_result_int(ctx, 0);
    if (f.isEmpty())
        return sqlite3_result_int(ctx, start <= s.size() + 1 ? start : 0);
    sqlite3_result_int(ctx, int(s.indexOf(f, start - 1, Qt::CaseInsensitive)) + 1);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_error(ctx, "Uso no válido de Null", -1);
        return;
    }
    resultText(ctx, textForm(argv[0]));
}

// Rounds halves to the even neighbour, as CLng and CInt do.
double roundEven(double d)
{
    return std::nearbyint(d);
}

void fnCLng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_error(ctx, "Uso no válido de Null", -1);
        return;
    }
    const double r = roundEven(numberOf(argv[0]));
    if (r < -2147483648.0 || r > 2147483647.0) {
        sqlite3_result_error(ctx, "Desbordamiento", -1);
        return;
    }
    sqlite3_result_int64(ctx, sqlite3_int64(r));
}

void fnCInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_error(ctx, "Uso no válido de Null", -1);
        return;
    }
    const double r = roundEven(numberOf(argv[0]));
    if (r < -32768.0 || r > 32767.0) {
        sqlite3_result_error(ctx, "Desbordamiento", -1);
        return;
    }
    sqlite3_result_int64(ctx, sqlite3_int64(r));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_error(ctx, "Uso no válido de Null", -1);
        return;
    }
    sqlite3_result_double(ctx, numberOf(argv[0]));
}

void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_error(ctx, "Uso no válido de Null", -1);
        return;
    }
    sqlite3_result_double(ctx, std::nearbyint(numberOf(argv[0]) * 10000.0) / 10000.0);
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultNumber(ctx, std::floor(numberOf(argv[0])));
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultNumber(ctx, std::trunc(numberOf(argv[0])));
}

// LIKE of the engine; SQLite calls like(pattern, text).
void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, JetLike(textForm(argv[1]), textForm(argv[0])) ? 1 : 0);
}

bool matchFrom(const QString& t, int ti, const QString& p, int pi)
{
    while (pi < p.size()) {
        const QChar c = p[pi];
        if (c == QLatin1Char('*')) {
            while (pi < p.size() && p[pi] == QLatin1Char('*'))
                ++pi;
            if (pi == p.size())
                return true;
            for (int k = ti; k <= t.size(); ++k)
                if (matchFrom(t, k, p, pi))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        if (c == QLatin1Char('?')) {
            ++ti, ++pi;
        } else if (c == QLatin1Char('#')) {
            if (!t[ti].isDigit())
                return false;
            ++ti, ++pi;
        } else if (c == QLatin1Char('[')) {
            int close = int(p.indexOf(QLatin1Char(']'), pi + 1));
            if (close < 0) { // a lone "[" matches itself
                if (t[ti] != c)
                    return false;
                ++ti, ++pi;
                continue;
            }
            QString set = p.mid(pi + 1, close - pi - 1);
            bool negate = set.startsWith(QLatin1Char('!'));
            if (negate)
                set = set.mid(1);
            const QChar ch = t[ti].toCaseFolded();
            bool in = false;
            for (int k = 0; k < set.size(); ++k) {
                if (k + 2 < set.size() && set[k + 1] == QLatin1Char('-')) {
                    QChar lo = set[k].toCaseFolded(), hi = set[k + 2].toCaseFolded();
                    if (JetCompare(QString(ch), QString(lo)) >= 0 && JetCompare(QString(ch), QString(hi)) <= 0)
                        in = true;
                    k += 2;
                } else if (set[k].toCaseFolded() == ch) {
                    in = true;
                }
            }
            if (in == negate)
                return false;
            ++ti;
            pi = close + 1;
        } else {
            if (t[ti].toCaseFolded() != c.toCaseFolded())
                return false;
            ++ti, ++pi;
        }
    }
    return ti == t.size();
}

struct FunctionDef {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

} // namespace

bool JetLike(const QString& text, const QString& pattern)
{
    return matchFrom(text, 0, pattern, 0);
}

int JetCompare(const QString& a, const QString& b)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = ucol_strcoll(collator(), reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                                      reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()));
    (void)status;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

void RegisterJetFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, compareUtf8, nullptr);
    static const FunctionDef defs[] = {
        {"JET_CAT", -1, fnCat},
        {"JET_IIF", 3, fnIIf},
        {"JET_NZ", 1, fnNz},
        {"JET_NZ", 2, fnNz},
        {"JET_UCASE", 1, fnText1<upper>},
        {"JET_LCASE", 1, fnText1<lower>},
        {"JET_TRIM", 1, fnText1<trimBlanks>},
        {"JET_LTRIM", 1, fnText1<ltrimBlanks>},
        {"JET_RTRIM", 1, fnText1<rtrimBlanks>},
        {"JET_LEFT", 2, fnLeft},
        {"JET_RIGHT", 2, fnRight},
        {"JET_MID", 2, fnMid},
        {"JET_MID", 3, fnMid},
        {"JET_LEN", 1, fnLen},
        {"JET_VAL", 1, fnVal},
        {"JET_ISNUMERIC", 1, fnIsNumeric},
        {"JET_ISNULL", 1, fnIsNull},
        {"JET_INSTR", 2, fnInStr},
        {"JET_INSTR", 3, fnInStr},
        {"JET_CSTR", 1, fnCStr},
        {"JET_CLNG", 1, fnCLng},
        {"JET_CINT", 1, fnCInt},
        {"JET_CDBL", 1, fnCDbl},
        {"JET_CCUR", 1, fnCCur},
        {"JET_INT", 1, fnInt},
        {"JET_FIX", 1, fnFix},
        {"like", 2, fnLike},
    };
    for (const auto& d : defs)
        sqlite3_create_function_v2(db, d.name, d.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, d.fn, nullptr,
                                   nullptr, nullptr);
}

} // namespace dao
