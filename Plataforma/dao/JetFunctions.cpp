/*
 * Gives a SQLite connection the JET text order, a set of JET_ functions and its own LIKE, all
 * installed by RegisterJetFunctions. SQLite then calls back here for each comparison or function
 * call. Most functions read their arguments through variantOf or textForm, let the vb conversions
 * do the work inside guarded, which turns a run-time error into a failed statement, and hand back
 * a SQLite result. LIKE compiles its pattern into places and follows them through the text. The
 * collation and the ranges in LIKE sets share one process-wide collator, so both order letters
 * alike.
 */
#include "dao/JetFunctions.h"

#include "dao/JetErrors.h"
#include "vb/Conversions.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

namespace dao {

namespace {

// One Spanish collator for the process, compared at secondary strength: letters and accents count,
// case does not; "ñ" is a letter of its own after "n".
UCollator* collator()
{
    // Built on the first call and kept open until the process ends. The language makes this
    // initialization run once even when several threads arrive together.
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

// Texts made only of ASCII letters, digits and spaces the collator orders as their upper-case bytes
// (space before digits before letters, case ignored, a prefix first): most comparisons, of keys, codes
// and names, are made here without it. Each byte's upper-case form, 0 for a byte outside these.
struct TablaSimple {
    // The zero default marks every byte not set below as not simple, including the bytes of any
    // non-ASCII UTF-8 character and an embedded zero byte.
    unsigned char mayuscula[256] = {};
    constexpr TablaSimple()
    {
        mayuscula[' '] = ' ';
        for (int c = '0'; c <= '9'; ++c)
            mayuscula[c] = static_cast<unsigned char>(c);
        for (int c = 'A'; c <= 'Z'; ++c)
            mayuscula[c] = mayuscula[c + ('a' - 'A')] = static_cast<unsigned char>(c);
    }
};
constexpr TablaSimple kSimple;

bool simple(const unsigned char* s, int desde, int n)
{
    for (int i = desde; i < n; ++i)
        if (!kSimple.mayuscula[s[i]])
            return false;
    return true;
}

// -2 when a text holds other characters: the collator decides.
int compararSimple(const unsigned char* a, int n1, const unsigned char* b, int n2)
{
    const int n = std::min(n1, n2);
    // The answer if no difference shows within the common length: the shorter text goes first, so
    // "AB" against "ab1" gives -1.
    int resultado = n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char x = kSimple.mayuscula[a[i]];
        const unsigned char y = kSimple.mayuscula[b[i]];
        if (!x || !y)
            return -2;
        if (x != y) {
            resultado = x < y ? -1 : 1;
            ++i;
            break;
        }
    }
    // A difference already found counts only if the rest of both texts is simple too, because a
    // later accent or sign could change what the collator says. "ab" against "ac-1" differs at the
    // second byte, yet the "-" makes this return -2.
    return simple(a, i, n1) && simple(b, i, n2) ? resultado : -2;
}

// The callback of the JET collation, tried from the cheapest test to the dearest: same bytes,
// simple bytes, then the collator. The lengths are in bytes and the texts need not end in a zero.
// Indexes that use JET are stored in this order, so changing the result for any pair of texts
// means rebuilding them with REINDEX.
int compareUtf8(void*, int n1, const void* s1, int n2, const void* s2)
{
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    // The same bytes are the same text.
    if (n1 == n2 && (n1 == 0 || std::memcmp(a, b, size_t(n1)) == 0))
        return 0;
    if (const int r = compararSimple(a, n1, b, n2); r != -2)
        return r;
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r =
        ucol_strcollUTF8(collator(), static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2, &status);
    if (U_FAILURE(status))
        return 0;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

QString textArg(sqlite3_value* v)
{
    // The text is asked for before its byte count, because reading a number as text converts the
    // value and the count must be that of the converted form.
    const unsigned char* p = sqlite3_value_text(v);
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; they belong to a local that is gone
    // when this returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// A stored value as the program's conversions take it: Null, a whole number, a double, a text or bytes.
QVariant variantOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return vb::Null();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant(textArg(v));
    }
}

// Text form of a value as "&" and CStr give it: "," as decimal separator.
QString textForm(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return vb::CStr(sqlite3_value_double(v));
    default:
        return textArg(v);
    }
}

// The number of a value as CDbl reads it: a text that is no number raises 13, Null 94.
double numberOf(sqlite3_value* v)
{
    return vb::CDbl(variantOf(v));
}

// A count or position argument, converted as a Long argument is (CLng).
int wholeArgument(sqlite3_value* v)
{
    return vb::CLng(variantOf(v));
}

// Null counts as false and never reaches the conversion.
bool truthOf(sqlite3_value* v)
{
    return !isNull(v) && vb::CBool(variantOf(v));
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Whole results go back as integers, so 3.0 becomes 3 while 2.5 stays a double. The limit lies
    // below 2^53 (about 9.007e15), up to which a double holds each whole number exactly, and well
    // inside the 64-bit range, so the cast cannot overflow.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

// Runs the body of a function; a run-time error fails the statement with that error.
template <typename F>
void guarded(sqlite3_context* ctx, F body)
{
    // No exception may leave through SQLite's C code, so bodies that can raise run in here. SQLite
    // copies the error message, which lets the local bytes go afterwards.
    try {
        body();
    } catch (const vb::RuntimeError& e) {
        const QByteArray m = FunctionErrorMessage(e.Number(), e.Description()).toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---- the functions -------------------------------------------------------------------------------

void fnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        // Tells an all-Null call from one that joined empty texts: ("a", Null, 3) gives "a3", ("",
        // Null) gives an empty text, and (Null, Null) gives Null.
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
    });
}

// SQLite has already evaluated both branches when it calls this, so an expression that fails in
// the branch not chosen still fails the statement. A Null condition picks the last argument.
void fnIIf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_value(ctx, truthOf(argv[0]) ? argv[1] : argv[2]); });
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

// The text function is a template argument because SQLite takes a plain function pointer: each use
// in the table below becomes a callback of its own. Null stays Null, and a number is first turned
// into its text form.
template <QString (*F)(const QString&)>
void fnText1(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            resultText(ctx, F(textForm(argv[0])));
    });
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        // Converted before the Null test, so a count that cannot be converted fails the statement
        // even when the text is Null. JET_RIGHT and JET_MID keep the same order.
        const int n = wholeArgument(argv[1]);
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultText(ctx, vb::Left(textForm(argv[0]), n));
    });
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        const int n = wholeArgument(argv[1]);
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultText(ctx, vb::Right(textForm(argv[0]), n));
    });
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        const int start = wholeArgument(argv[1]);
        const int len = argc > 2 ? wholeArgument(argv[2]) : -1;
        // -1 stands for an omitted length, so a negative length that was really given must be
        // refused here or it would be taken for that mark.
        if (argc > 2 && len < 0)
            vb::Raise(vb::errInvalidCall);
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultText(ctx, vb::Mid(textForm(argv[0]), start, len));
    });
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Counts the UTF-16 units of the text form, not bytes: "ñ" counts 1, and the number 12.5,
    // written "12,5", counts 4.
    guarded(ctx, [&] { sqlite3_result_int(ctx, int(textForm(argv[0]).size())); });
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        // Stored numbers come back untouched, without a detour through their text form with its
        // decimal comma; the rest is parsed as text.
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            sqlite3_result_value(ctx, argv[0]);
            return;
        default:
            resultNumber(ctx, vb::Val(textArg(argv[0])));
        }
    });
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // True is -1 here and in JET_ISNULL, as in Visual Basic, whereas LIKE gives 1.
    sqlite3_result_int(ctx, vb::IsNumeric(variantOf(argv[0])) ? -1 : 0);
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0);
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        int start = 1, a = 0;
        // The optional start comes first, so with three arguments the two texts move one place
        // along: (3, text, sought) reads them from positions 1 and 2.
        if (argc == 3) {
            start = wholeArgument(argv[0]);
            a = 1;
        }
        if (isNull(argv[a]) || isNull(argv[a + 1]))
            return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, vb::InStr(start, textForm(argv[a]), textForm(argv[a + 1]), true));
    });
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { resultText(ctx, vb::CStr(variantOf(argv[0]))); });
}

void fnCLng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_int64(ctx, vb::CLng(variantOf(argv[0]))); });
}

void fnCInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_int64(ctx, vb::CInt(variantOf(argv[0]))); });
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_double(ctx, numberOf(argv[0])); });
}

void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::CCur(variantOf(argv[0])).ToDouble()); });
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Rounds toward minus infinity, so -2.5 gives -3; JET_FIX below cuts the fraction off and
    // gives -2.
    guarded(ctx, [&] { resultNumber(ctx, std::floor(numberOf(argv[0]))); });
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { resultNumber(ctx, std::trunc(numberOf(argv[0]))); });
}

// LIKE of the engine; SQLite calls like(pattern, text).
void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { sqlite3_result_int(ctx, JetLike(textForm(argv[1]), textForm(argv[0])) ? 1 : 0); });
}

// One place of a LIKE pattern.
struct PatternItem {
    enum Kind { AnyRun, AnyOne, Digit, Set, Literal } kind;
    QChar c;     // Literal: the character, case-folded
    QString set; // Set: the characters and ranges between the brackets, "!" removed
    bool negate = false;
};

// Turns a pattern into places read from left to right: "a**[!0-9]#" becomes the literal a, one
// AnyRun, a negated set "0-9" and a digit. Literals are case-folded here once, so matching folds
// only the character of the text.
std::vector<PatternItem> compilePattern(const QString& p)
{
    std::vector<PatternItem> items;
    for (int pi = 0; pi < p.size(); ++pi) {
        const QChar c = p[pi];
        if (c == QLatin1Char('*')) {
            // A run of "*" matches what a single one does, so one place is enough and the pattern
            // stays short.
            if (items.empty() || items.back().kind != PatternItem::AnyRun)
                items.push_back({PatternItem::AnyRun, {}, {}});
        } else if (c == QLatin1Char('?')) {
            items.push_back({PatternItem::AnyOne, {}, {}});
        } else if (c == QLatin1Char('#')) {
            items.push_back({PatternItem::Digit, {}, {}});
        } else if (c == QLatin1Char('[') && p.indexOf(QLatin1Char(']'), pi + 1) > pi) {
            const int close = int(p.indexOf(QLatin1Char(']'), pi + 1));
            PatternItem item{PatternItem::Set, {}, p.mid(pi + 1, close - pi - 1)};
            item.negate = item.set.startsWith(QLatin1Char('!'));
            if (item.negate)
                item.set = item.set.mid(1);
            items.push_back(item);
            // Jumping to the closing bracket keeps wildcards inside a set from being read as such:
            // "[*]" matches only an asterisk.
            pi = close;
        } else { // a lone "[" matches itself
            items.push_back({PatternItem::Literal, c.toCaseFolded(), {}});
        }
    }
    return items;
}

bool inSet(const PatternItem& item, QChar t)
{
    const QChar ch = t.toCaseFolded();
    const QString& set = item.set;
    bool in = false;
    for (int k = 0; k < set.size() && !in; ++k) {
        // A hyphen makes a range only with a character on both sides; in "a-" it stands for
        // itself. Range ends are compared in the collator's order, not by code, so "n-o" takes in
        // "ñ". In "a-cx" the skip lands on "x", which is then tried alone.
        if (k + 2 < set.size() && set[k + 1] == QLatin1Char('-')) {
            const QChar lo = set[k].toCaseFolded(), hi = set[k + 2].toCaseFolded();
            in = JetCompare(QString(ch), QString(lo)) >= 0 && JetCompare(QString(ch), QString(hi)) <= 0;
            k += 2;
        } else {
            in = set[k].toCaseFolded() == ch;
        }
    }
    return in != item.negate;
}

bool matchesOne(const PatternItem& item, QChar t)
{
    switch (item.kind) {
    case PatternItem::AnyOne:
        return true;
    case PatternItem::Digit:
        // Accepts any Unicode decimal digit, not just 0 to 9.
        return t.isDigit();
    case PatternItem::Set:
        return inSet(item, t);
    case PatternItem::Literal:
        return t.toCaseFolded() == item.c;
    // matchPattern handles "*" itself, since it may take no character or many.
    case PatternItem::AnyRun:
        break;
    }
    return false;
}

// The set of pattern places reachable after each character of the text, so the time is at most the
// text's length times the pattern's, whatever the pattern.
bool matchPattern(const QString& t, const std::vector<PatternItem>& items)
{
    const size_t m = items.size();
    // cur[j] is set when the first j places can match all the text read so far, hence one entry
    // more than there are places.
    std::vector<char> cur(m + 1, 0), next(m + 1, 0);
    auto close = [&](std::vector<char>& v) {
        // A "*" may match nothing, so reaching it also reaches the place after it. Going upward
        // lets one pass carry this through several in a row.
        for (size_t j = 0; j < m; ++j)
            if (v[j] && items[j].kind == PatternItem::AnyRun)
                v[j + 1] = 1;
    };
    cur[0] = 1;
    // Needed before the first character, so that "*" matches an empty text.
    close(cur);
    for (const QChar c : t) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t j = 0; j < m; ++j) {
            if (!cur[j])
                continue;
            // A "*" keeps its place after taking a character. For "a*b" against "axb" the set
            // places are 1 and 2 after "a", the same after "x", and 1, 2 and 3 after "b"; 3 is the
            // end, so it matches.
            if (items[j].kind == PatternItem::AnyRun) {
                next[j] = 1;
                any = true;
            } else if (matchesOne(items[j], c)) {
                next[j + 1] = 1;
                any = true;
            }
        }
        if (!any)
            return false;
        close(next);
        cur.swap(next);
    }
    // The pattern must cover the whole text, not just a part: being at an earlier place when the
    // text ends is no match.
    return cur[m] != 0;
}

struct FunctionDef {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

} // namespace

bool JetLike(const QString& text, const QString& pattern)
{
    return matchPattern(text, compilePattern(pattern));
}

// Uses the same collator as the JET collation, so case is ignored here too and 0 means equal in
// that sense, not identical.
int JetCompare(const QString& a, const QString& b)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = ucol_strcoll(collator(), reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                                      reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()));
    (void)status;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// Collations and functions belong to one connection, so each connection needs this call before it
// runs a statement that uses them, which includes using an index or column declared with JET.
void RegisterJetFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, compareUtf8, nullptr);
    // A name listed twice is two functions to SQLite, which picks by argument count; -1 accepts
    // any number. SQLite evaluates the LIKE operator by calling like(), so the last entry replaces
    // the built-in matching, with its "%" and "_", on this connection.
    static const FunctionDef defs[] = {
        {"JET_CAT", -1, fnCat},
        {"JET_IIF", 3, fnIIf},
        {"JET_NZ", 1, fnNz},
        {"JET_NZ", 2, fnNz},
        {"JET_UCASE", 1, fnText1<vb::UCase>},
        {"JET_LCASE", 1, fnText1<vb::LCase>},
        {"JET_TRIM", 1, fnText1<vb::Trim>},
        {"JET_LTRIM", 1, fnText1<vb::LTrim>},
        {"JET_RTRIM", 1, fnText1<vb::RTrim>},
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
    // SQLITE_DETERMINISTIC promises that equal arguments give equal results, which lets SQLite
    // compute a constant call once. A function that depends on the time or on other state must not
    // be added to this table with that flag.
    for (const auto& d : defs)
        sqlite3_create_function_v2(db, d.name, d.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, d.fn, nullptr,
                                   nullptr, nullptr);
}

} // namespace dao
