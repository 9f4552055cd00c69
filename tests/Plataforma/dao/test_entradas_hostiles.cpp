// Statements and values a user's text can shape: literals with any character, deep nesting, dates
// that are no dates, minus signs, LIKE patterns that would backtrack, the engine's functions on
// values the conversions refuse, and statements naming other files while others run.
#include "TestDatabase.h"

#include "dao/JetFunctions.h"
#include "dao/SqlTranslator.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"

#include <algorithm>
#include <functional>
#include <random>

using namespace dao;
using dao_test::errorOf;

namespace {

// Each test starts with an empty table T. The two helpers turn results into text, so expectations
// are plain string lists; tests that care about a value's type read the record set directly
// instead.
class Hostil : public dao_test::BaseDePrueba {
protected:
    void SetUp() override
    {
        // The base must be set up first, because the next line already uses db.
        BaseDePrueba::SetUp();
        db->Execute("CREATE TABLE [T] ([K] TEXT(20) PRIMARY KEY, [S] TEXT(50), [V] LONG, [F] DATETIME)");
    }
    // Runs the statement with the values bound to its ? marks in order, and walks the result once
    // from the first row to the last. A result without rows gives an empty list, and an error is
    // left to the caller, which is what lets errorOf see it.
    QList<QStringList> rows(const QString& sql, const QVariantList& params = {})
    {
        QList<QStringList> out;
        auto rs = db->OpenRecordset(sql, params, dbOpenSnapshot, dbForwardOnly);
        while (!rs->Eof()) {
            QStringList r;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Value(i);
                // Null is asked for before the conversion, since a null value would turn into
                // empty text and look like a stored empty string.
                r << (vb::IsNull(v) ? QStringLiteral("<null>") : v.toString());
            }
            out << r;
            rs->MoveNext();
        }
        return out;
    }
    QString value(const QString& sql)
    {
        const auto r = rows(sql);
        return r.isEmpty() || r[0].isEmpty() ? QStringLiteral("<none>") : r[0][0];
    }
};

// A quoted literal for a statement, quotes doubled.
QString literal(const QString& s)
{
    QString q = s;
    // Works on the copy, as replace changes the string in place: a'b becomes 'a''b'.
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

} // namespace

// The characters the translator could use as place markers are text like any other.
TEST_F(Hostil, LiteralsLeaveTheTranslatorAsTheyCameIn)
{
    // Numbers the keys k1, k2 and k3, one row per character; the counts after the loop rely on
    // these three rows.
    int n = 0;
    for (const char16_t c : {u'\uE000', u'\uE001', u'\uE002'}) {
        SCOPED_TRACE(int(c));
        const QString k = QStringLiteral("k") + QString::number(++n);
        // Puts the character inside the text, right after the quote that literal() doubles, and
        // right before the closing quote.
        const QString text = QStringLiteral("a") + QChar(c) + QStringLiteral("b'") + QChar(c);
        db->Execute("INSERT INTO T (K, S) VALUES (" + literal(k) + ", " + literal(text) + ")", dbFailOnError);
        // The key is bound here, so the one literal under test is the one that was inserted.
        EXPECT_EQ(rows("SELECT S FROM T WHERE K = ?", {k}), (QList<QStringList>{{text}}));
        // Now the character also comes directly after the opening quote.
        const QString changed = QChar(c) + text;
        db->Execute("UPDATE T SET S = " + literal(changed) + " WHERE K = " + literal(k), dbFailOnError);
        // The literal has to match the stored text, not merely come back unchanged, and it does so
        // in a statement with TOP.
        EXPECT_EQ(rows("SELECT TOP 1 S FROM T WHERE S = " + literal(changed)), (QList<QStringList>{{changed}}));
        // No stored text is k followed by the character, so a row here would mean that the literal
        // was altered on its way.
        EXPECT_EQ(rows("SELECT TOP 1 K FROM T WHERE S = 'k" + QString(QChar(c)) + "' ORDER BY K").size(), 0);
        // In a name too, and in an INSERT ... SELECT that fills its column list.
        EXPECT_EQ(rows("SELECT S AS [x" + QString(QChar(c)) + "] FROM T WHERE K = ?", {k}).size(), 1);
    }
    db->Execute("CREATE TABLE [U] ([K] TEXT(20), [S] TEXT(50))");
    // Every S is longer than one character, so the condition keeps the three rows. The literal it
    // compares with is itself one of the special characters.
    db->Execute("INSERT INTO U SELECT K, S FROM T WHERE S <> '\uE001'", dbFailOnError);
    EXPECT_EQ(value("SELECT COUNT(*) FROM U"), "3");
    // Only the row of k2 was written with U+E001, so the pattern finds one of the three.
    EXPECT_EQ(value("SELECT COUNT(*) FROM U WHERE S LIKE '*\uE001*'"), "1");
}

TEST_F(Hostil, DeepNestingIsASyntaxErrorNotACrash)
{
    // The second depth is the first one past the limit and so pins the limit itself. The first is
    // a fixed, much used size of trouble: a kMaxNesting raised to 5000 or more would no longer fit
    // this test.
    for (const int depth : {5000, kMaxNesting + 1}) {
        // The parentheses are balanced, so the depth is the one thing the parser can object to.
        const QString sql =
            "SELECT " + QString(depth, QLatin1Char('(')) + "1" + QString(depth, QLatin1Char(')')) + " AS R";
        EXPECT_EQ(errorOf([&] { rows(sql); }), 3075) << depth;
    }
    // Fifty levels must still be accepted, or a limit set too low would pass the loop above.
    const QString fine = "SELECT " + QString(50, QLatin1Char('(')) + "1" + QString(50, QLatin1Char(')')) + " AS R";
    EXPECT_EQ(value(fine), "1");
}

TEST_F(Hostil, DateLiteralsAreCalendarDates)
{
    // Month 13, February 30, February 29 of a year that is not a leap year, and hour 24. The first
    // would be a good date if read day first, so its refusal also shows that month and day are not
    // swapped to make a literal fit.
    for (const char* bad : {"#13/12/2020#", "#2/30/2013#", "#2013-02-29#", "#12/31/2020 24:00#"}) {
        EXPECT_EQ(errorOf([&] {
                      db->Execute(QStringLiteral("INSERT INTO T (K, F) VALUES ('x', %1)").arg(bad), dbFailOnError);
                  }),
                  3075)
            << bad;
    }
    // The refused statements must leave no row behind.
    EXPECT_EQ(value("SELECT COUNT(*) FROM T"), "0");
    // 2012 is a leap year, so the day refused for 2013 is accepted here.
    db->Execute("INSERT INTO T (K, F) VALUES ('b', #2/29/2012#)", dbFailOnError);
    EXPECT_EQ(db->OpenRecordset("SELECT F FROM T")->Value(0), QVariant(QDate(2012, 2, 29)));
}

TEST_F(Hostil, TwoMinusSignsAreNoComment)
{
    db->Execute("INSERT INTO T (K, V) VALUES ('a', 7)", dbFailOnError);
    // 5 - (-3) = 8. Standard SQL starts a comment at two minus signs; read that way the statement
    // would be SELECT 5 and give 5.
    EXPECT_EQ(value("SELECT 5--3 AS R"), "8");
    // 7 - (-1) = 8. As a comment it would swallow the FROM clause as well.
    EXPECT_EQ(value("SELECT [V]--1 FROM T"), "8");
    // 6 - (-1) = 7 finds the row; cut off after the 6, the condition would find none.
    EXPECT_EQ(value("SELECT V FROM T WHERE V = 6--1"), "7");
}

// Each place of a pattern is tried once per character: the pattern that made the matcher backtrack
// answers at once (its speed is measured by the benchmark of the engine's LIKE).
TEST_F(Hostil, LikeOfManyRunsAnswersWithoutBacktracking)
{
    // The text has no b, so the first pattern fails at its very last piece, after the runs before
    // it could have been placed in a great many ways.
    const QString text(30, QLatin1Char('a'));
    EXPECT_FALSE(JetLike(text, "*a*a*a*a*a*a*a*a*b"));
    // One b at the end turns the same match into a success, so the refusal above is not just a
    // long pattern given up on.
    EXPECT_TRUE(JetLike(text + "b", "*a*a*a*a*a*a*a*a*b"));
    // The same kind of failing match through a statement: 40 pieces against 300 characters. LIKE
    // gives 0 here, not False as text.
    EXPECT_EQ(value("SELECT '" + QString(300, QLatin1Char('a')) + "' LIKE '" + QString("*a").repeated(40) + "*b' AS R"),
              "0");
    // The less obvious cases: * also matches nothing while ? needs one character, an unclosed [
    // stands for itself, and case is ignored for ñ too, though n and ñ stay different letters. For
    // "abcbc" with "*bc" the first bc is not at the end, so the matcher has to go on to the
    // second.
    const struct {
        const char* text;
        const char* pattern;
        bool result;
    } cases[] = {
        {"", "*", true},        {"", "?", false},        {"abc", "a*c", true},     {"abc", "a*b", false},
        {"a1c", "a#c", true},   {"abc", "a#c", false},   {"abc", "a[a-c]c", true}, {"abc", "a[!b]c", false},
        {"ABC", "a?c", true},   {"a[c", "a[c", true},    {"ñu", "[n]u", false},    {"Ñu", "ñ*", true},
        {"abcbc", "*bc", true}, {"abcbd", "*bc", false}, {"aXbXc", "*X*X*", true}, {"aXbc", "*X*X*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JetLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.result)
            << c.text << " LIKE " << c.pattern;
}

// The engine's functions convert as their namesakes do and raise what those raise.
TEST_F(Hostil, FunctionsFollowTheConversions)
{
    using V = std::function<QVariant()>;
    // Pairs an expression with the vb call it must agree with. No result is written down by hand,
    // so a change in the conversions moves both sides and this test still holds them together.
    const struct {
        const char* sql;
        // Kept as a function so that an error rises inside the try of the loop, not while the
        // table is being built.
        V vbValue;
    } cases[] = {
        {"CLNG('nan')", [] { return QVariant(vb::CLng(QVariant("nan"))); }},
        {"CINT('nan')", [] { return QVariant(vb::CInt(QVariant("nan"))); }},
        {"CLNG('inf')", [] { return QVariant(vb::CLng(QVariant("inf"))); }},
        {"CLNG('abc')", [] { return QVariant(vb::CLng(QVariant("abc"))); }},
        {"CLNG('2,5')", [] { return QVariant(vb::CLng(QVariant("2,5"))); }},
        {"CLNG(3000000000)", [] { return QVariant(vb::CLng(QVariant(3000000000.0))); }},
        {"CINT(40000)", [] { return QVariant(vb::CInt(QVariant(40000))); }},
        {"CDBL('abc')", [] { return QVariant(vb::CDbl(QVariant("abc"))); }},
        {"CDBL('1.234,5')", [] { return QVariant(vb::CDbl(QVariant("1.234,5"))); }},
        {"CCUR('1e300')", [] { return QVariant(vb::CCur(QVariant("1e300")).ToDouble()); }},
        {"CCUR('12,34567')", [] { return QVariant(vb::CCur(QVariant("12,34567")).ToDouble()); }},
        {"VAL('1e400')", [] { return QVariant(vb::Val("1e400")); }},
        {"VAL(' 1 2abc')", [] { return QVariant(vb::Val(" 1 2abc")); }},
        {"LEFT('abcdef', 1E300)", [] { return QVariant(vb::Left("abcdef", vb::CLng(QVariant(1e300)))); }},
        {"RIGHT('abcdef', 3000000000)", [] { return QVariant(vb::Right("abcdef", vb::CLng(QVariant(3e9)))); }},
        {"LEFT('abcdef', -1)", [] { return QVariant(vb::Left("abcdef", -1)); }},
        {"RIGHT('abcdef', 2.5)", [] { return QVariant(vb::Right("abcdef", vb::CLng(QVariant(2.5)))); }},
        {"MID('abcdef', 0)", [] { return QVariant(vb::Mid("abcdef", 0)); }},
        {"MID('abcdef', 2, 3)", [] { return QVariant(vb::Mid("abcdef", 2, 3)); }},
        {"INSTR(0, 'abc', 'b')", [] { return QVariant(vb::InStr(0, "abc", "b", true)); }},
        {"INSTR('aBc', 'b')", [] { return QVariant(vb::InStr(1, "aBc", "b", true)); }},
        {"INT('abc')", [] { return QVariant(std::floor(vb::CDbl(QVariant("abc")))); }},
        {"CSTR(NULL)", [] { return QVariant(vb::CStr(vb::Null())); }},
        {"ISNUMERIC('nan')", [] { return QVariant(vb::IsNumeric(QVariant("nan")) ? -1 : 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // 0 stands for "no error expected"; a RuntimeError puts its number here.
        int expectedError = 0;
        QVariant expected;
        try {
            expected = c.vbValue();
        } catch (const vb::RuntimeError& e) {
            expectedError = e.Number();
        }
        const QString sql = QStringLiteral("SELECT %1 AS R").arg(QString::fromUtf8(c.sql));
        // Where the vb call raises, the statement must raise the same number, and there is no
        // value left to compare.
        if (expectedError != 0) {
            EXPECT_EQ(errorOf([&] { rows(sql); }), expectedError);
            continue;
        }
        const QVariant got = db->OpenRecordset(sql)->Value(0);
        // Text is compared as text and anything else as a double, so the two sides may use
        // different number types. For RIGHT('abcdef', 2.5) the length rounds to the even 2 and
        // both give "ef".
        if (expected.typeId() == QMetaType::QString)
            EXPECT_EQ(got.toString(), expected.toString());
        else
            EXPECT_EQ(got.toDouble(), expected.toDouble());
    }
}

// Statements that name other files share one attachment per file, and a file stays locked exactly
// as long as it is attached.
TEST_F(Hostil, StatementsNamingOtherFilesDoNotCollide)
{
    const QString a = dir.file("A.MDB"), b = dir.file("B.MDB");
    for (const QString& f : {a, b}) {
        // The handle goes out of scope at the end of each turn, so the test itself keeps neither
        // file open from here on.
        auto d = engine.CreateDatabase(f);
        d->Execute("CREATE TABLE [X] ([N] LONG)");
        d->Execute("INSERT INTO X (N) VALUES (1)");
        d->Execute("INSERT INTO X (N) VALUES (2)");
    }
    {
        // A record set reads one file while others name it and another file.
        auto rs = db->OpenRecordset("SELECT N FROM X IN '" + a + "' ORDER BY N", {}, dbOpenSnapshot, dbForwardOnly);
        // The record set on A is still open while these statements name B, A and then both.
        EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + b + "'"), "2");
        EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + a + "'"), "2");
        // Reads A and writes B in one statement run from a third database; B goes from 2 rows to
        // 4.
        db->Execute("INSERT INTO X IN '" + b + "' SELECT N FROM X IN '" + a + "'", dbFailOnError);
        // The open record set must still stand on its first row and go on to the second, untouched
        // by the statements in between.
        EXPECT_EQ(rs->Value(0).toInt(), 1);
        rs->MoveNext();
        EXPECT_EQ(rs->Value(0).toInt(), 2);
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + b + "'"), "4");

    // Inside one transaction, and after its commit.
    db->BeginTrans();
    // A is named, then B, then A again, so the last read meets a file the transaction has already
    // used.
    EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + a + "'"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + b + "'"), "4");
    EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + a + "'"), "2");
    // The file read in the transaction is still attached: it is still locked.
    EXPECT_EQ(errorOf([&] { engine.OpenDatabase(a, true, false); }), 3356);
    db->CommitTrans();
    // Reading again after the commit shows that the files can be attached anew once they were let
    // go.
    EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + a + "'"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM X IN '" + b + "'"), "4");
    // Nothing attached any more: both open exclusively.
    EXPECT_EQ(errorOf([&] { engine.OpenDatabase(a, true, false)->Close(); }), 0);
    // errorOf gives 0 when nothing is raised. Close is inside the call so that the exclusive
    // handle does not outlive it.
    EXPECT_EQ(errorOf([&] { engine.OpenDatabase(b, true, false)->Close(); }), 0);
}

// Amounts are stored as whole ten-thousandths: every amount comes back as it went in, sums and
// comparisons in SQL agree with vb::Currency, and one beyond the range is refused, never changed.
TEST_F(Hostil, AmountsAreStoredExactly)
{
    // G is not part of the key and stays Null in the rows written further down, which give just N
    // and IMPORTE.
    db->Execute("CREATE TABLE [M] ([N] LONG PRIMARY KEY, [G] LONG, [IMPORTE] CURRENCY)");
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 rng(349);
    // Many of these values are above 2^53, where a double no longer holds every integer, so a path
    // through a double would show. Fifty of them add up to at most 5 * 10^18, which still fits 64
    // bits.
    std::uniform_int_distribution<int64_t> raw(-100000000000000000LL, 100000000000000000LL); // +-10^13 units
    const int n = 20000, group = 50;
    std::vector<vb::Currency> amounts;
    db->BeginTrans();
    for (int i = 0; i < n; ++i) {
        // The position in the vector is the N of the row; the checks below depend on that.
        amounts.push_back(vb::Currency::FromRaw(raw(rng)));
        db->Execute("INSERT INTO M (N, G, IMPORTE) VALUES (?, ?, ?)",
                    {i, i / group, QVariant::fromValue(amounts.back())}, dbFailOnError);
    }
    db->CommitTrans();
    {
        // Ordered by N so that row i is compared with amounts[i].
        auto rs = db->OpenRecordset("SELECT IMPORTE FROM M ORDER BY N", {}, dbOpenSnapshot, dbForwardOnly);
        // Counts the differences, so a broken conversion reports one number and not thousands of
        // failures.
        int changed = 0;
        for (int i = 0; i < n; ++i, rs->MoveNext())
            changed += rs->Value(0).value<vb::Currency>() == amounts[size_t(i)] ? 0 : 1;
        EXPECT_EQ(changed, 0);
    }
    {
        auto rs = db->OpenRecordset("SELECT G, SUM(IMPORTE) AS TOTAL FROM M GROUP BY G ORDER BY G", {}, dbOpenSnapshot,
                                    dbForwardOnly);
        // 20000 rows in groups of 50 give 400 sums; group g holds the rows from g * 50 up to g *
        // 50 + 49.
        for (int g = 0; g < n / group; ++g, rs->MoveNext()) {
            vb::Currency sum;
            for (int i = g * group; i < (g + 1) * group; ++i)
                sum += amounts[size_t(i)];
            // Stops at the first wrong sum and names its group.
            ASSERT_EQ(rs->Value(1).value<vb::Currency>(), sum) << g;
        }
    }
    for (int k = 0; k < 5; ++k) {
        // Takes stored amounts as limits, at positions 0, 997, 1994 and so on. With > the limit's
        // own row must stay out, which tests the comparison exactly at equality.
        const vb::Currency limit = amounts[size_t(k) * 997];
        const auto above = std::count_if(amounts.begin(), amounts.end(), [&](vb::Currency c) { return c > limit; });
        EXPECT_EQ(db->OpenRecordset("SELECT COUNT(*) FROM M WHERE IMPORTE > ?", {QVariant::fromValue(limit)})
                      ->Value(0)
                      .toLongLong(),
                  above);
        // The same count with the amount written into the statement: bound and literal amounts
        // must compare alike.
        EXPECT_EQ(
            db->OpenRecordset("SELECT COUNT(*) FROM M WHERE IMPORTE > " + limit.ToPlainText())->Value(0).toLongLong(),
            above);
    }

    // Written as numbers in the statement, down to the last ten-thousandth, and at both ends of the range.
    const char* const literals[] = {"287924136412.8649",
                                    "900719925474.0993",
                                    "-0.0001",
                                    "922337203685477.5807",
                                    "-922337203685477.5808",
                                    "1234.5",
                                    "7"};
    // The rows so far use keys 0 to n - 1. The key is raised before each use, so the first new one
    // is 20001.
    int key = n;
    // 900719925474.0993 is 9007199254740993 ten-thousandths, that is 2^53 + 1, the first integer a
    // double cannot hold. The two longest literals are the ends of the signed 64-bit range.
    for (const char* text : literals) {
        SCOPED_TRACE(text);
        vb::Currency expected;
        // Without a parsed amount the checks below would compare with nothing useful, so the test
        // stops here.
        ASSERT_TRUE(vb::Currency::FromText(text, expected));
        db->Execute(QStringLiteral("INSERT INTO M (N, IMPORTE) VALUES (%1, %2)").arg(++key).arg(text), dbFailOnError);
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT IMPORTE FROM M WHERE N = %1").arg(key))
                      ->Value(0)
                      .value<vb::Currency>(),
                  expected);
        EXPECT_EQ(
            db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM M WHERE IMPORTE = %1").arg(text))->Value(0).toInt(),
            1);
        // Writes the same amount again to try the literal in an UPDATE too; the value read
        // afterwards must not have moved.
        db->Execute(QStringLiteral("UPDATE M SET IMPORTE = %1 WHERE N = %2").arg(text).arg(key), dbFailOnError);
        EXPECT_EQ(
            db->OpenRecordset("SELECT IMPORTE FROM M WHERE N = ?", QVariantList{key})->Value(0).value<vb::Currency>(),
            expected);
    }
    // A plain number given for an amount is that amount.
    db->Execute("INSERT INTO M (N, IMPORTE) VALUES (?, ?)", {++key, 12.5}, dbFailOnError);
    // 12.5 units are 125000 ten-thousandths.
    EXPECT_EQ(db->OpenRecordset("SELECT IMPORTE FROM M WHERE N = ?", QVariantList{key})->Value(0).value<vb::Currency>(),
              vb::Currency::FromRaw(125000));
    EXPECT_EQ(db->OpenRecordset("SELECT COUNT(*) FROM M WHERE IMPORTE = ? AND N = ?", {12.5, key})->Value(0).toInt(),
              1);
    // Min comes last, so key is left on the row that holds it; the check after the refused
    // statements reads that row.
    for (const vb::Currency c : {vb::Currency::Max(), vb::Currency::Min()}) {
        db->Execute("INSERT INTO M (N, IMPORTE) VALUES (?, ?)", {++key, QVariant::fromValue(c)}, dbFailOnError);
        EXPECT_EQ(
            db->OpenRecordset("SELECT IMPORTE FROM M WHERE N = ?", QVariantList{key})->Value(0).value<vb::Currency>(),
            c);
    }
    // Beyond the range: refused, and nothing written.
    for (const char* text : {"922337203685477.5808", "-922337203685477.5809", "1e20"}) {
        // The first two literals lie one ten-thousandth outside each end of the range. Error 6 is
        // overflow.
        EXPECT_EQ(errorOf([&] {
                      db->Execute(QStringLiteral("INSERT INTO M (N, IMPORTE) VALUES (-1, %1)").arg(text),
                                  dbFailOnError);
                  }),
                  6)
            << text;
        // There is no WHERE, so an UPDATE that got through would change the whole table.
        EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("UPDATE M SET IMPORTE = %1").arg(text), dbFailOnError); }),
                  6)
            << text;
    }
    // Key -1 is used by the refused inserts alone, so any such row would be one of theirs.
    EXPECT_EQ(db->OpenRecordset("SELECT COUNT(*) FROM M WHERE N = -1")->Value(0).toInt(), 0);
    // The row of the last key still holds Min: the refused updates changed nothing in it.
    EXPECT_EQ(db->OpenRecordset("SELECT IMPORTE FROM M WHERE N = ?", QVariantList{key})->Value(0).value<vb::Currency>(),
              vb::Currency::Min());
    // A sum beyond the range is an overflow, not a wrapped or rounded amount.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset("SELECT SUM(IMPORTE) FROM M WHERE IMPORTE > 900000000000000"); }), 6);
}
