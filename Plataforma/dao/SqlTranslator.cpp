/*
 * Turns a statement in JET's SQL dialect into one for SQLite. The text is cut into tokens once,
 * and the passes of one Translator then change those tokens in place: they rename, mark as removed
 * or append to what a token writes, but do not erase, so token indexes stay good from pass to
 * pass. A last step renders the tokens and joins the operands of "&" into JET_CAT calls. The
 * result carries the text together with what could not be settled yet, such as an outer row limit,
 * a sort for DISTINCT or the column list of an INSERT. Final() adds these at recorded positions
 * once the caller knows the columns.
 */
#include "dao/SqlTranslator.h"

#include "vb/Currency.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <limits>

#include <vector>

namespace dao {

namespace {

// Ident is a bare word and Name one that stood in brackets; the two are kept apart so that a
// bracketed word is not taken for a keyword. Comments in the source become Space.
enum class K { Space, Ident, Name, String, Number, Param, Op, LParen, RParen, Comma, Semi };

// `text` stays as read and is what the passes test, while `out` is what they change. A removed
// token keeps its slot, since the parenthesis table, the depths and the set of scaled numbers all
// refer to tokens by index.
struct Tok {
    K k;
    QString text; // the source text (for Name: the name inside the brackets; for String: the value)
    QString out;  // what is written
    bool removed = false;
};

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
// A dollar sign may follow the first character but not begin a word.
bool identPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// `value` between the quote character `q`, each `q` inside doubled.
QString quoted(const QString& value, QChar q)
{
    // The reserve fits a value without inner quotes exactly; each doubled quote needs one
    // character more.
    QString r;
    r.reserve(value.size() + 2);
    r += q;
    if (value.contains(q)) {
        for (QChar c : value) {
            if (c == q)
                r += q;
            r += c;
        }
    } else {
        r += value;
    }
    r += q;
    return r;
}

QString quoteString(const QString& value)
{
    return quoted(value, QLatin1Char('\''));
}

// NotADate lets the tokenizer keep "#" as a plain operator, whereas Invalid is reported as an
// error, so a mistyped date is not read as something else.
enum class DateLiteral { NotADate, Invalid, Valid };

// A date literal #...# in month/day/year or year-month-day order, with an optional time. Invalid when
// it has the form of one but names no calendar day or no time of day.
DateLiteral dateLiteral(const QString& inner, QString& out)
{
    // Both patterns hold the date in groups 1 to 3, in different orders, and the time in groups 4
    // to 6, so the code after the date is shared by both.
    static const QRegularExpression us(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    static const QRegularExpression iso(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    int y, m, d;
    QRegularExpressionMatch mt = us.match(inner);
    if (mt.hasMatch()) {
        m = mt.captured(1).toInt();
        d = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
        // Two-digit years turn at 30: 29 gives 2029 and 30 gives 1930. A year of three or four
        // digits is taken as written.
        if (mt.captured(3).size() <= 2)
            y += y < 30 ? 2000 : 1900;
    } else {
        mt = iso.match(inner);
        if (!mt.hasMatch())
            return DateLiteral::NotADate;
        y = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        d = mt.captured(3).toInt();
    }
    // Catches what the pattern lets through, such as 2/30/2024, which has the right form but no
    // such day.
    if (!QDate::isValid(y, m, d))
        return DateLiteral::Invalid;
    // Without seconds group 6 is empty and toInt() gives 0, so 10:30 is checked, and written
    // below, as 10:30:00.
    if (!mt.captured(4).isEmpty() &&
        !QTime::isValid(mt.captured(4).toInt(), mt.captured(5).toInt(), mt.captured(6).toInt()))
        return DateLiteral::Invalid;
    // Each part is padded with zeros to a fixed width, so that the order of the texts is the order
    // of the dates: #3/5/2024# becomes '2024-03-05'. The time is added only when one was given, so
    // a plain date stays ten characters long.
    QString s = QStringLiteral("%1-%2-%3")
                    .arg(y, 4, 10, QLatin1Char('0'))
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(d, 2, 10, QLatin1Char('0'));
    if (!mt.captured(4).isEmpty())
        s += QStringLiteral(" %1:%2:%3")
                 .arg(mt.captured(4).toInt(), 2, 10, QLatin1Char('0'))
                 .arg(mt.captured(5).toInt(), 2, 10, QLatin1Char('0'))
                 .arg(mt.captured(6).toInt(), 2, 10, QLatin1Char('0'));
    out = quoteString(s);
    return DateLiteral::Valid;
}

std::vector<Tok> tokenize(const QString& s)
{
    std::vector<Tok> toks;
    const int n = int(s.size());
    int i = 0;
    auto push = [&](K k, const QString& text, const QString& out) { toks.push_back(Tok{k, text, out}); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace())
                ++j;
            const QString t = s.mid(i, j - i);
            push(K::Space, t, t);
            i = j;
        } else if (c == QLatin1Char('-')) {
            // The engine has no "--" comment: two minus signs are written apart, as SQLite would read
            // "--" as one.
            const bool afterMinus = !toks.empty() && toks.back().k == K::Op && toks.back().text == QLatin1String("-");
            push(K::Op, QStringLiteral("-"), afterMinus ? QStringLiteral(" -") : QStringLiteral("-"));
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            int j = int(s.indexOf(QLatin1String("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            push(K::Space, QStringLiteral(" "), QStringLiteral(" "));
            i = j;
        } else if (c == QLatin1Char('[')) {
            // Without a closing bracket the name runs to the end of the text, and the qMin below
            // keeps `i` from passing it.
            int j = int(s.indexOf(QLatin1Char(']'), i + 1));
            if (j < 0)
                j = n;
            const QString name = s.mid(i + 1, j - i - 1);
            push(K::Name, name, SqliteName(name));
            i = qMin(n, j + 1);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Runs up to the next quote are taken whole; a doubled quote stands for one.
            QString value;
            // Either quote character opens a text and both are written with single quotes, because
            // SQLite reads double quotes as a name. "a""b" has the value a"b and is written 'a"b'.
            // A text without its closing quote runs to the end of the source.
            int j = i + 1;
            while (j < n) {
                int q = int(s.indexOf(c, j));
                if (q < 0)
                    q = n;
                value += QStringView(s).mid(j, q - j);
                j = q;
                if (j < n && j + 1 < n && s[j + 1] == c) {
                    value += c;
                    j += 2;
                    continue;
                }
                break;
            }
            push(K::String, value, quoteString(value));
            i = qMin(n, j + 1);
        } else if (c == QLatin1Char('#')) {
            // The distance limit keeps a stray "#" from pairing with another one far away. With no
            // second "#" `j` is -1, the test fails and the sign becomes an operator.
            int j = int(s.indexOf(QLatin1Char('#'), i + 1));
            QString out;
            const DateLiteral d =
                j > i && j - i < 40 ? dateLiteral(s.mid(i + 1, j - i - 1), out) : DateLiteral::NotADate;
            if (d == DateLiteral::Invalid)
                RaiseJetDateSyntax(s.mid(i, j - i + 1));
            if (d == DateLiteral::Valid) {
                // From here on the date is an ordinary text literal: `text` holds what stood
                // between the marks and `out` the quoted year-month-day form.
                push(K::String, s.mid(i + 1, j - i - 1), out);
                i = j + 1;
            } else {
                push(K::Op, QStringLiteral("#"), QStringLiteral("#"));
                ++i;
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            // The exponent is taken only if a digit follows it, with or without a sign. "1e5" is
            // one number, but "1em" is the number 1 followed by the word em.
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            const QString t = s.mid(i, j - i);
            push(K::Number, t, t);
            i = j;
        } else if (identStart(c)) {
            int j = i;
            while (j < n && identPart(s[j]))
                ++j;
            const QString t = s.mid(i, j - i);
            push(K::Ident, t, t);
            i = j;
        } else if (c == QLatin1Char('?')) {
            push(K::Param, QStringLiteral("?"), QStringLiteral("?"));
            ++i;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && identStart(s[i + 1])) {
            // The prefix stays part of the parameter's text, since named parameters are listed by
            // it. A colon or "@" with no letter or underscore after it falls through to the
            // operators.
            int j = i + 1;
            while (j < n && identPart(s[j]))
                ++j;
            const QString t = s.mid(i, j - i);
            push(K::Param, t, t);
            i = j;
        } else if (c == QLatin1Char('(')) {
            push(K::LParen, QStringLiteral("("), QStringLiteral("("));
            ++i;
        } else if (c == QLatin1Char(')')) {
            push(K::RParen, QStringLiteral(")"), QStringLiteral(")"));
            ++i;
        } else if (c == QLatin1Char(',')) {
            push(K::Comma, QStringLiteral(","), QStringLiteral(","));
            ++i;
        } else if (c == QLatin1Char(';')) {
            push(K::Semi, QStringLiteral(";"), QStringLiteral(";"));
            ++i;
        } else {
            // Two-character operators are tried first, so "<=" is one token and not "<" and "=".
            // Whatever else is left becomes an operator of one character, among them the dot, "&"
            // and "*", which later passes look for by their text.
            static const char* two[] = {"<>", "<=", ">=", "!=", "==", "||"};
            QString op(c);
            if (i + 1 < n)
                for (const char* t : two)
                    if (c == QLatin1Char(t[0]) && s[i + 1] == QLatin1Char(t[1]))
                        op = QString::fromLatin1(t, 2);
            push(K::Op, op, op);
            i += int(op.size());
        }
    }
    return toks;
}

const QSet<QString>& jetFunctions()
{
    // Upper-case names that get the prefix JET_ when an opening parenthesis follows. LEFT and
    // RIGHT are also join words; the parenthesis is what tells the two uses apart.
    static const QSet<QString> f = {
        QStringLiteral("IIF"),       QStringLiteral("NZ"),     QStringLiteral("UCASE"), QStringLiteral("LCASE"),
        QStringLiteral("TRIM"),      QStringLiteral("LTRIM"),  QStringLiteral("RTRIM"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),     QStringLiteral("MID"),    QStringLiteral("LEN"),   QStringLiteral("VAL"),
        QStringLiteral("ISNUMERIC"), QStringLiteral("ISNULL"), QStringLiteral("INSTR"), QStringLiteral("CSTR"),
        QStringLiteral("CLNG"),      QStringLiteral("CINT"),   QStringLiteral("CDBL"),  QStringLiteral("CCUR"),
        QStringLiteral("INT"),       QStringLiteral("FIX"),
    };
    return f;
}

// Functions whose result is a number: a quoted number compared with them is read as a number.
const QStringList& numericFunctions()
{
    // These are compared with the start of rendered text, so they carry the prefix, and the
    // parenthesis makes the whole name match rather than a part of a longer one.
    static const QStringList f = {
        QStringLiteral("JET_VAL("),  QStringLiteral("JET_LEN("),  QStringLiteral("JET_INSTR("),
        QStringLiteral("JET_CLNG("), QStringLiteral("JET_CINT("), QStringLiteral("JET_CDBL("),
        QStringLiteral("JET_CCUR("), QStringLiteral("JET_INT("),  QStringLiteral("JET_FIX("),
    };
    return f;
}

// The leading space lets this be appended straight after an expression. columnDefinition() writes
// the same words itself, so a change of the collation's name has to be made in both places.
const QString kCollateJet = QStringLiteral(" COLLATE JET");

// Holds names as rewriteTokens() leaves them, with prefix and in upper case, because level() looks
// up the rendered piece and not the source word.
const QSet<QString>& textFunctions()
{
    static const QSet<QString> f = {
        QStringLiteral("JET_IIF"),   QStringLiteral("JET_NZ"),   QStringLiteral("JET_UCASE"),
        QStringLiteral("JET_LCASE"), QStringLiteral("JET_TRIM"), QStringLiteral("JET_LTRIM"),
        QStringLiteral("JET_RTRIM"), QStringLiteral("JET_LEFT"), QStringLiteral("JET_RIGHT"),
        QStringLiteral("JET_MID"),   QStringLiteral("JET_CSTR"),
    };
    return f;
}

// Words that split an expression: "&" joins only what lies between them.
const QSet<QString>& boundaryWords()
{
    // scale() uses this set too: a minus sign after one of these words belongs to the number
    // behind it and is no subtraction.
    static const QSet<QString> w = {
        QStringLiteral("SELECT"),   QStringLiteral("FROM"),    QStringLiteral("WHERE"),  QStringLiteral("AND"),
        QStringLiteral("OR"),       QStringLiteral("NOT"),     QStringLiteral("LIKE"),   QStringLiteral("IN"),
        QStringLiteral("IS"),       QStringLiteral("BETWEEN"), QStringLiteral("AS"),     QStringLiteral("ORDER"),
        QStringLiteral("GROUP"),    QStringLiteral("BY"),      QStringLiteral("HAVING"), QStringLiteral("ON"),
        QStringLiteral("JOIN"),     QStringLiteral("INNER"),   QStringLiteral("OUTER"),  QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),    QStringLiteral("CROSS"),   QStringLiteral("UNION"),  QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"), QStringLiteral("SET"),     QStringLiteral("VALUES"), QStringLiteral("INTO"),
        QStringLiteral("INSERT"),   QStringLiteral("UPDATE"),  QStringLiteral("DELETE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"),     QStringLiteral("ELSE"),    QStringLiteral("END"),    QStringLiteral("CASE"),
        QStringLiteral("ASC"),      QStringLiteral("DESC"),    QStringLiteral("LIMIT"),  QStringLiteral("ESCAPE"),
        QStringLiteral("EXISTS"),
    };
    return w;
}

// Names the engine allows unbracketed that SQLite keeps for itself.
const QSet<QString>& reservedNames()
{
    // rewriteTokens() puts these in double quotes where they stand as names.
    static const QSet<QString> w = {QStringLiteral("INDEX"), QStringLiteral("GLOB"), QStringLiteral("REGEXP"),
                                    QStringLiteral("NOTNULL"), QStringLiteral("RAISE")};
    return w;
}

const QSet<QString>& textTypes()
{
    static const QSet<QString> w = {
        QStringLiteral("TEXT"),   QStringLiteral("VARCHAR"),  QStringLiteral("CHAR"),  QStringLiteral("CHARACTER"),
        QStringLiteral("STRING"), QStringLiteral("NVARCHAR"), QStringLiteral("NCHAR"), QStringLiteral("ALPHANUMERIC")};
    return w;
}

// These are rewritten to LONGTEXT and then treated as text; the types of the set above keep the
// name they were written with.
const QSet<QString>& memoTypes()
{
    static const QSet<QString> w = {QStringLiteral("MEMO"), QStringLiteral("LONGTEXT"), QStringLiteral("LONGCHAR"),
                                    QStringLiteral("NOTE"), QStringLiteral("NTEXT")};
    return w;
}

// Works on one statement: the constructor tokenizes it and run() is meant to be called once, as
// the passes change the tokens and append to the result. Passes find their way by token index,
// with -1 for "no such token".
class Translator {
public:
    // Resolver and currency set are copied, so the caller's objects need not outlive the call. The
    // currency set must hold upper-case names, as the lookups use those.
    Translator(const QString& sql, const AttachResolver& attach, const QSet<QString>& currency)
        : toks(tokenize(sql)), m_attach(attach), m_currency(currency)
    {
    }

    TranslatedQuery run()
    {
        // The order counts. Depths are needed by every later pass. The PARAMETERS clause must be
        // gone before anything asks for the first word of the statement, and its names must be
        // known when words are rewritten. rewriteTokens() takes out TOP n and IN 'path', so that
        // statementFlags() finds SELECT right behind an INSERT's table and amountResults() starts
        // at the first column.
        computeParens();
        parameters();
        rewriteTokens();
        createTable();
        statementFlags();
        if (!m_currency.isEmpty()) {
            scaleAmounts();
            amountResults();
        }
        dropTrailingSemicolons();
        // Rendered in pieces split at the places that Final() fills, so those are positions.
        const int n = int(toks.size());
        QString text;
        if (m_target >= 0) {
            // The first piece ends with the destination table, where the column list will go, and
            // the third starts at SELECT. Both split points lie at depth 0, so no pair of
            // parentheses is cut in two.
            text = level(0, m_target + 1);
            r.posColumnas = int(text.size());
            text += level(m_target + 1, m_select);
            r.posSelect = int(text.size());
            text += level(m_select, n);
        } else {
            text = level(0, n);
        }
        // Trimming moves the text to the left, so the positions move with it. After "PARAMETERS x
        // Long;" a space is left in front: " INSERT INTO t SELECT" has posColumnas 14 and
        // posSelect 15 before, 13 and 14 after.
        int lead = 0;
        while (lead < text.size() && text[lead].isSpace())
            ++lead;
        r.texto = text.trimmed();
        if (m_target >= 0) {
            r.posColumnas = qMax(0, r.posColumnas - lead);
            r.posSelect = qMax(0, r.posSelect - lead);
        }
        return r;
    }

private:
    std::vector<Tok> toks;
    AttachResolver m_attach;
    QSet<QString> m_currency;
    int m_target = -1;      // destination of an INSERT ... SELECT matched by name
    int m_select = -1;      // its SELECT
    std::vector<int> match; // index of the matching parenthesis, -1 when none
    // Number of parentheses open around a token. Both parentheses of a pair carry the depth
    // outside them, so what lies directly between them is at that depth plus one.
    std::vector<int> depth;
    TranslatedQuery r;

    // Spaces and removed tokens do not count for nextSig() and prevSig(), so passes see only what
    // is left of the statement.
    bool live(int i) const { return !toks[i].removed && toks[i].k != K::Space; }
    int nextSig(int i) const
    {
        // nextSig(-1) gives the first live token. That is how passes find the start, but it also
        // means that a failed search passed on as -1 starts again from the front, so callers must
        // test for it.
        for (int j = i + 1; j < int(toks.size()); ++j)
            if (live(j))
                return j;
        return -1;
    }
    int prevSig(int i) const
    {
        for (int j = i - 1; j >= 0; --j)
            if (live(j))
                return j;
        return -1;
    }
    // Empty for -1 and for anything but a bare word, so a comparison with a keyword needs no test
    // of its own and [Select] does not match SELECT.
    QString upper(int i) const { return i >= 0 && toks[i].k == K::Ident ? toks[i].text.toUpper() : QString(); }
    bool isOp(int i, const char* op) const { return i >= 0 && toks[i].k == K::Op && toks[i].text == QLatin1String(op); }

    void computeParens()
    {
        // A stack of open parentheses gives match and depth in one pass. A parenthesis without a
        // partner keeps match -1, which the users of match test for.
        match.assign(toks.size(), -1);
        depth.assign(toks.size(), 0);
        std::vector<int> stack;
        for (int i = 0; i < int(toks.size()); ++i) {
            depth[i] = int(stack.size());
            if (toks[i].k == K::LParen) {
                // level() calls itself once for each nested pair, so this limit also bounds how
                // deep that recursion goes.
                if (int(stack.size()) >= kMaxNesting)
                    RaiseJet(errSyntax, QStringLiteral("("));
                stack.push_back(i);
            } else if (toks[i].k == K::RParen && !stack.empty()) {
                match[i] = stack.back();
                match[stack.back()] = i;
                stack.pop_back();
                depth[i] = int(stack.size());
            }
        }
    }

    // PARAMETERS a Text, [b c] Long; SELECT ...
    void parameters()
    {
        // Reads the declarations and removes the clause as it goes, up to and including the first
        // semicolon outside parentheses.
        int i = nextSig(-1);
        if (upper(i) != QLatin1String("PARAMETERS"))
            return;
        toks[i].removed = true;
        DeclaredParameter cur;
        bool haveName = false;
        for (int j = i + 1; j < int(toks.size()); ++j) {
            Tok& t = toks[j];
            const bool end = t.k == K::Semi && depth[j] == 0;
            // Depth matters here: in "a Decimal(10,2), b Long;" the comma inside the parentheses
            // belongs to the type and does not end the declaration.
            if (t.k != K::Space) {
                if ((t.k == K::Comma && depth[j] == 0) || end) {
                    if (haveName)
                        r.parametros.append(DeclaredParameter{cur.nombre, cur.tipo.trimmed().toUpper()});
                    cur = {};
                    haveName = false;
                } else if (!haveName) {
                    // The first token of a declaration is its name, without brackets; all that
                    // follows is strung together as the type without spaces, so "a Text ( 50 )"
                    // gives the type TEXT(50).
                    cur.nombre = t.text;
                    haveName = true;
                } else {
                    cur.tipo += t.text;
                }
            }
            t.removed = true;
            if (end)
                break;
        }
    }

    int parameterIndex(const QString& name) const
    {
        // Names match without regard to case, and the first wins if one is declared twice. The
        // index plus one is the number in ":p1", ":p2" and so on.
        for (int p = 0; p < r.parametros.size(); ++p)
            if (r.parametros[p].nombre.compare(name, Qt::CaseInsensitive) == 0)
                return p;
        return -1;
    }

    // The token before which a sub-select's LIMIT goes: the last live token inside its parentheses.
    int lastInside(int i) const
    {
        // A closing parenthesis carries the depth outside its pair, so the first one with a
        // smaller depth than `i` closes the group that `i` is in. The limit is written after the
        // token returned.
        for (int j = i; j < int(toks.size()); ++j)
            if (toks[j].k == K::RParen && depth[j] < depth[i])
                return prevSig(j);
        return -1;
    }

    // ---- amounts: currency columns hold whole ten-thousandths --------------------------------------

    bool isAmountColumn(int i) const
    {
        // A word followed by a parenthesis is a function and not a column. The lookup goes by the
        // column's name alone; a table name in front of it plays no part.
        if (i < 0 || !(toks[i].k == K::Name || toks[i].k == K::Ident) || toks[i].removed)
            return false;
        const int next = nextSig(i);
        if (next >= 0 && toks[next].k == K::LParen)
            return false;
        return m_currency.contains(toks[i].text.toUpper());
    }

    // The number or parameter at `i`, or a sign and the number after it: its index, -1 when none.
    int numberAt(int i) const
    {
        // The index returned is that of the number and not of its sign; scale() looks back for the
        // sign itself. A sign followed by a parameter gives -1.
        if (i >= 0 && toks[i].k == K::Param)
            return i;
        if (i >= 0 && toks[i].k == K::Op && (toks[i].text == QLatin1String("-") || toks[i].text == QLatin1String("+")))
            i = nextSig(i);
        return i >= 0 && toks[i].k == K::Number ? i : -1;
    }

    // A number or parameter just before `i`.
    int numberBefore(int i) const { return i >= 0 && (toks[i].k == K::Number || toks[i].k == K::Param) ? i : -1; }

    // A number written in ten-thousandths; a parameter is marked so that its value is bound so.
    void scale(int number)
    {
        // A number can be reached from both sides. In "Price = -5 + Cost", with both columns
        // currency, "=" turns -5 into -50000 and removes the sign; when "+" then reaches the same
        // 5, the sign is no longer there and a second pass would write 50000.
        if (number < 0 || m_scaled.contains(number))
            return;
        m_scaled.insert(number);
        if (toks[number].k == K::Param) {
            // Nameless parameters are known by their place, counted from 1 over the whole
            // statement, so the second "?" is listed as "?2". Named ones are listed with their
            // prefix.
            if (toks[number].text == QLatin1String("?")) {
                int ordinal = 0;
                for (int j = 0; j < number; ++j)
                    ordinal += toks[j].k == K::Param && toks[j].text == QLatin1String("?") ? 1 : 0;
                r.parametrosMoneda << QStringLiteral("?%1").arg(ordinal + 1);
            } else {
                r.parametrosMoneda << toks[number].out;
            }
            return;
        }
        QString text = toks[number].text;
        // A minus sign of the number itself goes with it, so the lowest amount is in range too.
        const int sign = prevSig(number);
        if (isOp(sign, "-")) {
            // A minus is a subtraction when an operand stands before it. In "Price - 5" the sign
            // stays and 5 becomes 50000; in "Price = -5" an operator stands before the sign, so it
            // joins the number and is removed as a token of its own.
            const int before = prevSig(sign);
            const bool operand =
                before >= 0 &&
                (toks[before].k == K::Number || toks[before].k == K::Name || toks[before].k == K::String ||
                 toks[before].k == K::RParen || toks[before].k == K::Param ||
                 (toks[before].k == K::Ident && !boundaryWords().contains(upper(before))));
            if (!operand) {
                text.prepend(QLatin1Char('-'));
                toks[sign].removed = true;
            }
        }
        // 12.5 is written 125000. Numbers with an exponent go through a double; the others are
        // read as text, which avoids binary rounding, and one that cannot be read so raises the
        // overflow error.
        vb::Currency c;
        if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            c = vb::Currency::FromDouble(text.toDouble());
        else if (!vb::Currency::FromText(text, c))
            vb::Raise(vb::errOverflow, QStringLiteral("DAO.Database"));
        toks[number].out = QString::number(c.Raw());
    }

    static bool amountOperator(const Tok& t)
    {
        // Multiplication and division are left out on purpose: with Price stored as 125000, Price
        // * 2 is 250000, still in ten-thousandths, so the 2 must stay as it is.
        static const QSet<QString> ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                          QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
                                          QStringLiteral("!="), QStringLiteral("+"),  QStringLiteral("-")};
        return t.k == K::Op && ops.contains(t.text);
    }

    // Brings the literals that meet currency columns to the unit of the stored values, first
    // beside operators and then in the VALUES list of an INSERT.
    void scaleAmounts()
    {
        for (int i = 0; i < int(toks.size()); ++i) {
            if (!live(i) || !amountOperator(toks[i]))
                continue;
            // A column on the left scales the number after the operator, as in "Price > 5". A
            // column on the right, with or without a sign of its own, scales the number before it,
            // as in "5 < Price" or "5 = -Price".
            const int prev = prevSig(i), next = nextSig(i);
            if (isAmountColumn(prev))
                scale(numberAt(next));
            else if (isAmountColumn(next) || (next >= 0 && toks[next].k == K::Op && isAmountColumn(nextSig(next))))
                scale(numberBefore(prev));
        }
        // INSERT INTO t (a, b ...) VALUES (x, y ...): each value by the place of its column.
        const int first = nextSig(-1);
        if (upper(first) != QLatin1String("INSERT"))
            return;
        int lp = -1, values = -1;
        // The search stops at VALUES, so the first parenthesis counts as a column list only if it
        // stands before that word.
        for (int i = first; i >= 0; i = nextSig(i)) {
            if (lp < 0 && toks[i].k == K::LParen)
                lp = i;
            if (upper(i) == QLatin1String("VALUES")) {
                values = i;
                break;
            }
        }
        // With no VALUES found this call starts from the front, so its result means nothing until
        // the test of `values` below.
        const int vp = nextSig(values);
        if (values < 0 || vp < 0 || toks[vp].k != K::LParen || match[vp] < 0)
            return;
        QList<bool> amounts;
        if (lp >= 0 && match[lp] > lp) {
            // One entry for each column named, in the order written; the values are matched with
            // them by place further down.
            for (int i = nextSig(lp); i >= 0 && i < match[lp]; i = nextSig(i))
                if (toks[i].k != K::Comma)
                    amounts << isAmountColumn(i);
        } else {
            // INSERT INTO t VALUES (...): the values follow the table's columns in order.
            const int into = nextSig(first);
            const int table = upper(into) == QLatin1String("INTO") ? nextSig(into) : into;
            if (table < 0 || table >= values)
                return;
            const QString name = toks[table].text.toUpper();
            // There is one value more than there are commas directly inside the parentheses.
            // Commas of a nested call lie deeper and do not count.
            int places = 1;
            for (int i = nextSig(vp); i >= 0 && i < match[vp]; i = nextSig(i))
                if (toks[i].k == K::Comma && depth[i] == depth[vp] + 1)
                    ++places;
            // Without a column list no names are at hand, so the set is asked by table and 0-based
            // place, under the key that CurrencyPositionKey() builds.
            for (int place = 0; place < places; ++place)
                amounts << m_currency.contains(CurrencyPositionKey(name, place));
        }
        int place = 0, start = nextSig(vp);
        // The closing parenthesis is included in the loop because it ends the last value as a
        // comma ends the others.
        for (int i = start; i >= 0 && i <= match[vp]; i = nextSig(i)) {
            if (i < match[vp] && !(toks[i].k == K::Comma && depth[i] == depth[vp] + 1))
                continue;
            // A value that is a number alone, with or without its sign.
            const int number = numberAt(start);
            // The token after the number must be the one that ends the value; so 5 and -5 pass
            // here, but the 3 of "3 * 2" does not.
            if (place < amounts.size() && amounts[place] && number >= 0 && nextSig(number) == i)
                scale(number);
            ++place;
            start = nextSig(i);
        }
    }

    // The result columns of the outer SELECT that are aggregates of a currency column.
    void amountResults()
    {
        // Records the 0-based places of result columns that come back in ten-thousandths, so that
        // whoever reads the rows can tell them from plain numbers.
        int i = nextSig(-1);
        if (upper(i) != QLatin1String("SELECT"))
            return;
        // COUNT is not among them, as its result is a number of rows even over a currency column.
        static const QSet<QString> aggregates = {QStringLiteral("SUM"), QStringLiteral("MIN"), QStringLiteral("MAX"),
                                                 QStringLiteral("AVG")};
        int column = 0;
        int start = nextSig(i);
        while (upper(start) == QLatin1String("DISTINCT") || upper(start) == QLatin1String("DISTINCTROW") ||
               upper(start) == QLatin1String("ALL"))
            start = nextSig(start);
        for (int j = start; j >= 0; j = nextSig(j)) {
            // Commas and FROM inside parentheses belong to calls or sub-selects. A SELECT without
            // FROM ends its last column at the last live token instead.
            const bool end = depth[j] == 0 && (toks[j].k == K::Comma || upper(j) == QLatin1String("FROM"));
            if (!end && nextSig(j) >= 0)
                continue;
            // start .. j: AGG ( column ) [AS alias], or a currency column under another name
            const int lp = nextSig(start);
            if (aggregates.contains(upper(start)) && lp >= 0 && toks[lp].k == K::LParen && match[lp] > lp) {
                const int inner = nextSig(lp);
                if (isAmountColumnRef(inner, match[lp]))
                    r.columnasMoneda << column;
            } else {
                // When a comma or FROM ended the column, `j` is just past it; otherwise `j` is the
                // column's own last token, and the open limit keeps it in.
                const int stop = end ? j : std::numeric_limits<int>::max();
                int exprEnd = stop;
                // What follows AS is the alias, so "Price AS P" is judged by Price alone.
                for (int k = start; k >= 0 && k < stop; k = nextSig(k))
                    if (depth[k] == 0 && upper(k) == QLatin1String("AS")) {
                        exprEnd = k;
                        break;
                    }
                if (isAmountColumnRef(start, exprEnd))
                    r.columnasMoneda << column;
            }
            ++column;
            if (!end || upper(j) == QLatin1String("FROM"))
                break;
            start = nextSig(j);
        }
    }

    // A column reference (T.C or C) running from `i` to just before `close`.
    bool isAmountColumnRef(int i, int close) const
    {
        // Walks to the last live token before `close` and looks up only that one: for T.Price it
        // is Price, accepted because a dot stands before it. A reference without a table is
        // accepted because it is the only token.
        int last = i;
        while (last >= 0 && nextSig(last) >= 0 && nextSig(last) < close)
            last = nextSig(last);
        return last >= 0 && (last == i || isOp(prevSig(last), ".")) && m_currency.contains(toks[last].text.toUpper()) &&
               (toks[last].k == K::Name || toks[last].k == K::Ident);
    }

    // Indexes of the numbers and parameters that scale() has already dealt with.
    QSet<int> m_scaled;

    // Goes through the tokens once and gives words their SQLite form. The order of the tests sets
    // which meaning wins: a declared parameter comes before keywords, and a word after a dot is a
    // column whatever its name, so T.Left or T.True is left alone.
    void rewriteTokens()
    {
        for (int i = 0; i < int(toks.size()); ++i) {
            Tok& t = toks[i];
            if (t.removed)
                continue;
            const int prev = prevSig(i);
            const int next = nextSig(i);
            const bool qualified = isOp(prev, ".");
            if (t.k == K::Name) {
                int p = parameterIndex(t.text);
                if (p >= 0 && !qualified)
                    t.out = QStringLiteral(":p%1").arg(p + 1);
            } else if (t.k == K::Ident) {
                const QString u = t.text.toUpper();
                // The parenthesis tells the function LEFT(...) from LEFT JOIN, and keeps a
                // function that shares its name with a parameter from being replaced by it.
                const bool call = next >= 0 && toks[next].k == K::LParen;
                int p = parameterIndex(t.text);
                if (p >= 0 && !qualified && !call) {
                    t.out = QStringLiteral(":p%1").arg(p + 1);
                } else if (qualified) {
                    if (reservedNames().contains(u))
                        t.out = SqliteName(t.text);
                } else if (call && jetFunctions().contains(u)) {
                    t.out = QStringLiteral("JET_") + u;
                } else if (u == QLatin1String("TRUE")) {
                    // JET's True is -1 and not 1, so comparisons with stored values need that
                    // number.
                    t.out = QStringLiteral("-1");
                } else if (u == QLatin1String("FALSE")) {
                    t.out = QStringLiteral("0");
                } else if (u == QLatin1String("DISTINCTROW")) {
                    t.out = QStringLiteral("DISTINCT");
                } else if (u == QLatin1String("TOP") && next >= 0 && toks[next].k == K::Number &&
                           (upper(prev) == QLatin1String("SELECT") || upper(prev) == QLatin1String("DISTINCT") ||
                            upper(prev) == QLatin1String("DISTINCTROW") || upper(prev) == QLatin1String("ALL"))) {
                    // TOP is taken as a limit only with a number after it and SELECT, DISTINCT,
                    // DISTINCTROW or ALL before it; elsewhere the word may be a column's name.
                    const QString n = toks[next].text;
                    t.removed = true;
                    toks[next].removed = true;
                    // The outer limit is only noted, because Final() may still have to add an
                    // ORDER BY, and in SQLite LIMIT must come after that.
                    if (depth[i] == 0) {
                        r.limite = n.toInt();
                    } else {
                        int last = lastInside(i);
                        if (last >= 0)
                            toks[last].out += QStringLiteral(" LIMIT ") + n;
                    }
                } else if (u == QLatin1String("IN") && next >= 0 && toks[next].k == K::String && prev >= 0 &&
                           (toks[prev].k == K::Name || toks[prev].k == K::Ident)) {
                    // "FROM Items IN 'a.mdb'" names a table in another database file; the ordinary
                    // IN (...) has a parenthesis there and does not come this way. The path
                    // becomes an alias in front of the table, "jet_ext1".Items when there is no
                    // resolver.
                    const QString path = toks[next].text;
                    QString alias;
                    // A path used before keeps its alias, so each distinct path, compared exactly,
                    // is listed once.
                    for (const ExternalDatabase& b : r.externas)
                        if (b.ruta == path)
                            alias = b.alias;
                    if (alias.isEmpty()) {
                        alias = m_attach ? m_attach(path) : QStringLiteral("jet_ext%1").arg(r.externas.size() + 1);
                        r.externas.append(ExternalDatabase{alias, path});
                    }
                    toks[prev].out = SqliteName(alias) + QLatin1Char('.') + toks[prev].out;
                    t.removed = true;
                    toks[next].removed = true;
                } else if (reservedNames().contains(u)) {
                    // After these words INDEX is the keyword, as in CREATE INDEX or DROP INDEX,
                    // and quoting it would break the statement.
                    const QString pu = upper(prev);
                    if (pu != QLatin1String("CREATE") && pu != QLatin1String("UNIQUE") && pu != QLatin1String("DROP") &&
                        pu != QLatin1String("INDEXED"))
                        t.out = SqliteName(t.text);
                }
            } else if (t.k == K::Op && t.text == QLatin1String("*") && upper(prev) == QLatin1String("DELETE")) {
                // JET allows DELETE * FROM t; SQLite's DELETE takes no star.
                t.removed = true;
            }
        }
    }

    // Text columns get the collation JET; key columns are NOT NULL; MEMO is a long text.
    void createTable()
    {
        const int first = nextSig(-1);
        const QString u0 = upper(first);
        if (u0 == QLatin1String("ALTER")) {
            int j = first;
            // ALTER TABLE is followed only as far as its first ADD. The definition after it, with
            // or without the word COLUMN, is taken to run to the end of the statement.
            while ((j = nextSig(j)) >= 0) {
                const QString u = upper(j);
                if (u == QLatin1String("ADD")) {
                    int c = nextSig(j);
                    if (upper(c) == QLatin1String("COLUMN"))
                        c = nextSig(c);
                    if (c >= 0)
                        columnDefinition(c, int(toks.size()));
                    return;
                }
            }
            return;
        }
        if (u0 != QLatin1String("CREATE"))
            return;
        int j = nextSig(first);
        if (upper(j) == QLatin1String("TEMP") || upper(j) == QLatin1String("TEMPORARY"))
            j = nextSig(j);
        if (upper(j) != QLatin1String("TABLE"))
            return;
        // The first parenthesis after TABLE opens the column definitions. A statement without one
        // is left as it is.
        while (j >= 0 && toks[j].k != K::LParen)
            j = nextSig(j);
        if (j < 0 || match[j] < 0)
            return;
        const int close = match[j];
        QStringList keyColumns;
        // `last` is the definition's final live token, the place where NOT NULL can be appended;
        // `notNull` tells that the source already says so.
        struct Column {
            QString name;
            int last;
            bool notNull;
        };
        QList<Column> columns;
        int start = j + 1;
        // Pieces end at commas directly inside the list and at its closing parenthesis, so the
        // comma in a type such as Decimal(10,2) does not split a column.
        for (int k = j + 1; k <= close; ++k) {
            if (k < close && !(toks[k].k == K::Comma && depth[k] == depth[j] + 1))
                continue;
            // The first live token at or after `start`; the test below skips a piece that has
            // none.
            const int c = nextSig(start - 1);
            if (c >= 0 && c < k) {
                const QString cu = upper(c);
                // Bare words only: a column called [Check] is a Name, for which upper() is empty,
                // and so it is treated as a column.
                if (cu == QLatin1String("CONSTRAINT") || cu == QLatin1String("PRIMARY") ||
                    cu == QLatin1String("UNIQUE") || cu == QLatin1String("FOREIGN") || cu == QLatin1String("CHECK")) {
                    for (int q = c; q >= 0 && q < k; q = nextSig(q))
                        if (upper(q) == QLatin1String("PRIMARY")) {
                            // After PRIMARY come KEY and the parenthesis with the key's columns,
                            // whether or not the constraint was given a name.
                            int key = nextSig(q);
                            int lp = nextSig(key);
                            if (lp >= 0 && toks[lp].k == K::LParen && match[lp] > 0)
                                for (int m = lp + 1; m < match[lp]; ++m)
                                    if (toks[m].k == K::Name || toks[m].k == K::Ident)
                                        keyColumns.append(toks[m].text.toUpper());
                        }
                } else {
                    Column col{toks[c].text.toUpper(), prevSig(k), false};
                    bool primary = false;
                    columnDefinition(c, k, &col.notNull, &primary);
                    if (primary)
                        keyColumns.append(col.name);
                    columns.append(col);
                }
            }
            start = k + 1;
        }
        // Done after all pieces have been read, because a key constraint usually follows the
        // columns it names. SQLite allows Null in most primary key columns, so it must be ruled
        // out here: "a Long, PRIMARY KEY (a)" gets NOT NULL after Long.
        for (const Column& col : columns)
            if (keyColumns.contains(col.name) && !col.notNull && col.last >= 0)
                toks[col.last].out += QStringLiteral(" NOT NULL");
    }

    // One column definition from its name at `c` up to (not including) `end`.
    void columnDefinition(int c, int end, bool* notNull = nullptr, bool* primary = nullptr)
    {
        // Without a type nothing is changed or reported.
        const int type = nextSig(c);
        if (type < 0 || type >= end)
            return;
        bool hasCollate = false;
        // Looks through the whole definition first, since a COLLATE or a key clause may stand
        // anywhere after the type.
        for (int q = type; q >= 0 && q < end; q = nextSig(q)) {
            const QString u = upper(q);
            if (u == QLatin1String("COLLATE"))
                hasCollate = true;
            if (u == QLatin1String("NOT") && upper(nextSig(q)) == QLatin1String("NULL") && notNull)
                *notNull = true;
            if (u == QLatin1String("PRIMARY") && primary)
                *primary = true;
        }
        const QString tu = upper(type);
        bool text = textTypes().contains(tu);
        if (memoTypes().contains(tu)) {
            toks[type].out = QStringLiteral("LONGTEXT");
            text = true;
        }
        // A collation written in the source is respected; a second one is not added.
        if (!text || hasCollate)
            return;
        // The collation goes after the length, if there is one: Text(50) becomes Text(50) COLLATE
        // JET. It is appended to the closing parenthesis, which level() writes out with the rest
        // of the group.
        int last = type;
        int lp = nextSig(type);
        if (lp >= 0 && lp < end && toks[lp].k == K::LParen && match[lp] > 0)
            last = match[lp];
        toks[last].out += QStringLiteral(" COLLATE JET");
    }

    // Sets the kind of the statement and what Final() must still add. A first word other than
    // these four leaves the kind at its initial value.
    void statementFlags()
    {
        const int first = nextSig(-1);
        const QString u = upper(first);
        if (u == QLatin1String("SELECT")) {
            r.clase = StatementKind::Select;
            const int d = nextSig(first);
            if (upper(d) == QLatin1String("DISTINCT") || upper(d) == QLatin1String("DISTINCTROW")) {
                bool ordered = false;
                // Only words at depth 0 count, as an ORDER BY in a sub-select does not sort the
                // outer rows. With a set operation the sort is not added either.
                for (int i = 0; i < int(toks.size()); ++i) {
                    if (!live(i) || depth[i] != 0)
                        continue;
                    const QString w = upper(i);
                    if (w == QLatin1String("ORDER") || w == QLatin1String("UNION") || w == QLatin1String("INTERSECT") ||
                        w == QLatin1String("EXCEPT"))
                        ordered = true;
                }
                r.ordenarDistinct = !ordered;
            }
        } else if (u == QLatin1String("INSERT")) {
            r.clase = StatementKind::Insert;
            int into = nextSig(first);
            if (upper(into) != QLatin1String("INTO"))
                return;
            int target = nextSig(into);
            int after = nextSig(target);
            // SELECT right behind the table means that no column list was given, so the columns
            // are to be matched by name once they are known. With a list, a parenthesis follows
            // the table and the statement stays as written.
            if (target >= 0 && after >= 0 && upper(after) == QLatin1String("SELECT") && depth[after] == 0) {
                r.insertarPorNombre = true;
                m_target = target;
                m_select = after;
            }
        } else if (u == QLatin1String("UPDATE")) {
            r.clase = StatementKind::Update;
        } else if (u == QLatin1String("DELETE")) {
            r.clase = StatementKind::Delete;
        }
    }

    // Final() appends to the end of the text, and a semicolon left there would cut ORDER BY and
    // LIMIT off. Several in a row are dropped, with the spaces between them passed over.
    void dropTrailingSemicolons()
    {
        for (int i = int(toks.size()) - 1; i >= 0; --i) {
            if (toks[i].k == K::Space || toks[i].removed)
                continue;
            if (toks[i].k == K::Semi && depth[i] == 0) {
                toks[i].removed = true;
                continue;
            }
            break;
        }
    }

    // ---- rendering, with "&" turned into JET_CAT over the operands between splitting words ------------
    struct Piece {
        // Boundary and Compare both end a segment, but only Compare lets the two sides be looked
        // at together afterwards. Amp splits operands within a segment.
        enum Kind { Atom, Space, Boundary, Amp, Compare } kind;
        QString s;
    };

    static QString joinPieces(const std::vector<Piece>& ps, size_t b, size_t e)
    {
        QString s;
        for (size_t i = b; i < e; ++i)
            s += ps[i].s;
        return s;
    }

    // Joins all operands of a segment in one call: "a & ' ' & b" becomes "JET_CAT(a, ' ', b)
    // COLLATE JET". Other operators stay inside their operand, so "a & b + c" gives JET_CAT(a, b +
    // c), in which "+" binds tighter than "&".
    static QString renderSegment(const std::vector<Piece>& ps, size_t b, size_t e)
    {
        bool amp = false;
        for (size_t i = b; i < e; ++i)
            amp = amp || ps[i].kind == Piece::Amp;
        if (!amp)
            return joinPieces(ps, b, e);
        // The spaces around the segment are set aside and put back outside the call, so that the
        // words next to it do not run together.
        size_t lb = b, le = e;
        while (lb < le && ps[lb].kind == Piece::Space)
            ++lb;
        while (le > lb && ps[le - 1].kind == Piece::Space)
            --le;
        QStringList parts;
        size_t start = lb;
        // Runs up to and including `le` so that the last operand, which no "&" follows, is added
        // too.
        for (size_t i = lb; i <= le; ++i)
            if (i == le || ps[i].kind == Piece::Amp) {
                parts << joinPieces(ps, start, i).trimmed();
                start = i + 1;
            }
        return joinPieces(ps, b, lb) + QStringLiteral("JET_CAT(") + parts.join(QStringLiteral(", ")) +
               QLatin1Char(')') + kCollateJet + joinPieces(ps, le, e);
    }

    static bool quotedNumber(const QString& s, QString& number)
    {
        // Accepts a sign, decimals and spaces inside the quotes, as in ' 12.5 ', and gives back
        // the number without them. A date such as '2024-03-05' does not match.
        static const QRegularExpression re(QStringLiteral("^'\\s*([+-]?\\d+(\\.\\d+)?)\\s*'$"));
        const QString t = s.trimmed();
        if (t.size() < 3 || t.front() != QLatin1Char('\'') || t.back() != QLatin1Char('\''))
            return false;
        auto m = re.match(t);
        if (!m.hasMatch())
            return false;
        number = m.captured(1);
        return true;
    }

    static bool numericCall(const QString& s)
    {
        // Only the start of the segment is looked at, so JET_LEN(a) + 1 counts as numeric as well.
        const QString t = s.trimmed();
        for (const QString& f : numericFunctions())
            if (t.startsWith(f))
                return true;
        return false;
    }

    // Renders the tokens from `b` up to, not including, `e`. Tokens become pieces, pieces between
    // separators become segments, and each segment is rendered alone, so an "&" never reaches
    // across a comma, a keyword or a comparison.
    QString level(int b, int e)
    {
        std::vector<Piece> ps;
        for (int i = b; i < e; ++i) {
            const Tok& t = toks[i];
            if (t.removed)
                continue;
            switch (t.k) {
            case K::LParen: {
                // What lies inside a pair is rendered by a call of its own and comes back as a
                // single operand, so "(a & b) & c" nests one JET_CAT in another. The loop then
                // goes on after the closing parenthesis.
                const int j = match[i];
                if (j > i && j < e) {
                    QString call = t.out + level(i + 1, j) + (toks[j].removed ? QString() : toks[j].out);
                    // Texts that the engine's functions return compare as the collation JET does.
                    if (!ps.empty() && ps.back().kind == Piece::Atom && textFunctions().contains(ps.back().s)) {
                        ps.back().s += call + kCollateJet;
                    } else {
                        ps.push_back({Piece::Atom, call});
                    }
                    i = j;
                } else {
                    ps.push_back({Piece::Atom, t.out});
                }
                break;
            }
            case K::Space:
                ps.push_back({Piece::Space, t.out});
                break;
            case K::Comma:
            case K::Semi:
                ps.push_back({Piece::Boundary, t.out});
                break;
            case K::Op:
                if (t.text == QLatin1String("&"))
                    ps.push_back({Piece::Amp, t.out});
                else if (t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
                         t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
                         t.text == QLatin1String("<=") || t.text == QLatin1String(">=") ||
                         t.text == QLatin1String("!=") || t.text == QLatin1String("=="))
                    ps.push_back({Piece::Compare, t.out});
                else
                    ps.push_back({Piece::Atom, t.out});
                break;
            case K::Ident:
                // A word that was rewritten no longer splits: LEFT in a join is a boundary, but as
                // a function it has become JET_LEFT and must stay with its arguments.
                if (t.out == t.text && boundaryWords().contains(t.text.toUpper()))
                    ps.push_back({Piece::Boundary, t.out});
                else
                    ps.push_back({Piece::Atom, t.out});
                break;
            default:
                ps.push_back({Piece::Atom, t.out});
                break;
            }
        }
        // Segments between splitting pieces.
        struct Seg {
            size_t b, e;
            QString text;
        };
        std::vector<Seg> segs;
        // There is one segment more than there are separators, some of them possibly empty, and
        // separator k stands between segments k and k + 1. The loops below rely on this.
        std::vector<size_t> seps;
        size_t start = 0;
        for (size_t i = 0; i <= ps.size(); ++i) {
            if (i == ps.size() || ps[i].kind == Piece::Boundary || ps[i].kind == Piece::Compare) {
                segs.push_back({start, i, renderSegment(ps, start, i)});
                if (i < ps.size())
                    seps.push_back(i);
                start = i + 1;
            }
        }
        // A quoted number compared with a numeric function is compared as a number.
        for (size_t k = 0; k < seps.size(); ++k) {
            if (ps[seps[k]].kind != Piece::Compare)
                continue;
            // "Val(a) = '12'" becomes JET_VAL(a) = 12. SQLite does not hold a number and a text
            // equal when neither side has a column's type, so the quotes would make the comparison
            // fail. Only the quoted part is replaced, which keeps the spaces around it.
            Seg& l = segs[k];
            Seg& rr = segs[k + 1];
            QString num;
            if (quotedNumber(l.text, num) && numericCall(rr.text))
                l.text = l.text.replace(QRegularExpression(QStringLiteral("'[^']*'")), num);
            else if (quotedNumber(rr.text, num) && numericCall(l.text))
                rr.text = rr.text.replace(QRegularExpression(QStringLiteral("'[^']*'")), num);
        }
        QString out;
        for (size_t k = 0; k < segs.size(); ++k) {
            out += segs[k].text;
            if (k < seps.size())
                out += ps[seps[k]].s;
        }
        return out;
    }
};

} // namespace

QString SqliteName(const QString& name)
{
    // Any name can be written this way, with spaces or keywords too; a double quote inside it is
    // doubled.
    return quoted(name, QLatin1Char('"'));
}

// Completes the text with what depends on the result: `columnas` is the number of columns to sort
// by for a DISTINCT, and `columnasInsert` the names for an INSERT matched by name. The object is
// not changed, so it can be called again with other columns.
QString TranslatedQuery::Final(int columnas, const QStringList& columnasInsert) const
{
    QString tail;
    // Three columns give ORDER BY 1,2,3, which sorts by place and needs no names. With a count of
    // 0 no sort is added.
    if (ordenarDistinct && columnas > 0) {
        tail = QStringLiteral(" ORDER BY ");
        for (int i = 1; i <= columnas; ++i)
            tail += (i > 1 ? QStringLiteral(",") : QString()) + QString::number(i);
    }
    // A negative value stands for no limit, while TOP 0 gives LIMIT 0 and so no rows.
    if (limite >= 0)
        tail += QStringLiteral(" LIMIT ") + QString::number(limite);
    QString cols;
    if (insertarPorNombre && !columnasInsert.isEmpty()) {
        QStringList q;
        for (const QString& c : columnasInsert)
            q << SqliteName(c);
        cols = QStringLiteral(" (") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (posColumnas < 0 || cols.isEmpty())
        return texto + tail;
    // The list goes between table and SELECT: "INSERT INTO t SELECT ..." with columns a and b
    // becomes INSERT INTO t ("a", "b") SELECT ..., and the tail goes at the very end.
    return texto.left(posColumnas) + cols + texto.mid(posColumnas) + tail;
}

QString TranslatedQuery::ParteSelect() const
{
    // For an INSERT matched by name this is its SELECT alone, and for other statements the whole
    // text. The limit is added here because `texto` does not contain it.
    const QString s = posSelect < 0 ? texto : texto.mid(posSelect);
    return limite >= 0 ? s + QStringLiteral(" LIMIT ") + QString::number(limite) : s;
}

QString CurrencyPositionKey(const QString& table, int place)
{
    // Puts table and 0-based place into the same set as the column names. The control character in
    // front keeps such a key apart from ordinary names, and the table is in upper case to match
    // the lookup in scaleAmounts().
    return QStringLiteral("\x01%1\x01%2").arg(table.toUpper()).arg(place);
}

TranslatedQuery TranslateSql(const QString& sql, const AttachResolver& attach, const QSet<QString>& currencyColumns)
{
    // Each call works with a Translator of its own, so nothing is carried over between statements.
    // With an empty currency set the two passes for amounts are skipped.
    return Translator(sql, attach, currencyColumns).run();
}

} // namespace dao
