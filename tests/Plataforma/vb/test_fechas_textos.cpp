/*
 * Fixes how the vb functions turn dates and times into text and back, and how the text functions
 * count, cut and search. Most tests walk a table of inputs and expected results, passing each
 * literal through q. Dates that cannot be read come back as an invalid QDate, whereas bad
 * positions and lengths in the text functions raise error 5, which errorOf catches and returns as
 * a number. The last test keeps apart the two kinds of missing value, Empty and Null.
 */
#include "support/ErrorNumber.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::errorOf;

namespace {
// Decodes UTF-8, so an accented letter in a literal becomes one character and the positions
// expected below hold.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(FormatDate, ThePatternsOfTheProgram)
{
    const QDate d(2012, 3, 5);
    struct Case {
        const char* pattern;
        const char* out;
    };
    // Pattern letters work in either case, and YY keeps the last two digits of the year.
    const Case cases[] = {
        {"DD-MM-YYYY", "05-03-2012"}, {"YYYY-MM-DD", "2012-03-05"}, {"YYYYMMDD", "20120305"},
        {"dd/mm/yyyy", "05/03/2012"}, {"YYYY/MM/DD", "2012/03/05"}, {"yyyymmdd", "20120305"},
        {"DDMMYY", "050312"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::FormatDate(d, q(c.pattern)), q(c.out)) << c.pattern;
    // An invalid date gives an empty text, and a year below 1000 is filled with zeros to four
    // digits.
    EXPECT_EQ(vb::FormatDate(QDate(), q("DD-MM-YYYY")), QString());
    EXPECT_EQ(vb::FormatDate(QDate(812, 1, 9), q("DD-MM-YYYY")), q("09-01-0812"));
}

TEST(FormatTime, HoursMinutesSeconds)
{
    EXPECT_EQ(vb::FormatTime(QTime(9, 5, 3)), q("09:05:03"));
    // MM stands for minutes here, though it is the month in FormatDate.
    EXPECT_EQ(vb::FormatTime(QTime(23, 59, 59), q("HH:MM:SS")), q("23:59:59"));
    EXPECT_EQ(vb::FormatTime(QTime(7, 8, 9), q("HHMMSS")), q("070809"));
    EXPECT_EQ(vb::FormatTime(QTime()), QString());
}

TEST(ParseDate, ExactPatternOnly)
{
    struct Case {
        const char* text;
        const char* pattern;
        QDate out;
    };
    // Two-digit years turn at 30: "29" is 2029 and "30" is 1930. The rows that expect QDate()
    // break the pattern by a missing zero, another separator, a trailing blank, a letter or a day
    // that the month lacks.
    const Case cases[] = {
        {"05-03-2012", "DD-MM-YYYY", QDate(2012, 3, 5)},
        {"2012-03-05", "YYYY-MM-DD", QDate(2012, 3, 5)},
        {"20120305", "YYYYMMDD", QDate(2012, 3, 5)},
        {"05/03/2012", "dd/mm/yyyy", QDate(2012, 3, 5)},
        {"29-02-2012", "DD-MM-YYYY", QDate(2012, 2, 29)},
        {"050329", "DDMMYY", QDate(2029, 3, 5)},
        {"050330", "DDMMYY", QDate(1930, 3, 5)},
        {"31-02-2013", "DD-MM-YYYY", QDate()},
        {"29-02-2013", "DD-MM-YYYY", QDate()},
        {"5-03-2012", "DD-MM-YYYY", QDate()},
        {"05/03/2012", "DD-MM-YYYY", QDate()},
        {"05-03-2012 ", "DD-MM-YYYY", QDate()},
        {"05-13-2012", "DD-MM-YYYY", QDate()},
        {"0a-03-2012", "DD-MM-YYYY", QDate()},
        {"", "DD-MM-YYYY", QDate()},
    };
    // Two invalid dates compare equal, so the refused rows need no check of their own.
    for (const Case& c : cases)
        EXPECT_EQ(vb::ParseDate(q(c.text), q(c.pattern)), c.out) << c.text << " " << c.pattern;
}

TEST(CDate, DayMonthYearTextsAndTwoDigitYears)
{
    struct Case {
        const char* text;
        QDate out;
    };
    // CDate is looser than ParseDate: it takes one-digit days, three separators, outer blanks, a
    // time after the date and year-first order. The two-digit rule goes by the year's value, so
    // "0099" is 1999 while "0100" stays the year 100. Eight digits in a row are read as day, month
    // and year, but five are refused. A time alone falls on 30 December 1899, and a wrong hour
    // such as 25:00 spoils the whole text.
    const Case cases[] = {
        {"05/03/2012", QDate(2012, 3, 5)},
        {"5-3-2012", QDate(2012, 3, 5)},
        {"5.3.2012", QDate(2012, 3, 5)},
        {" 05/03/2012 ", QDate(2012, 3, 5)},
        {"15031999", QDate(1999, 3, 15)},
        {"5/3/12", QDate(2012, 3, 5)},
        {"1/1/00", QDate(2000, 1, 1)},
        {"1/1/29", QDate(2029, 1, 1)},
        {"1/1/30", QDate(1930, 1, 1)},
        {"1/1/99", QDate(1999, 1, 1)},
        {"5/6/7", QDate(2007, 6, 5)},
        {"01/01/0099", QDate(1999, 1, 1)},
        {"01/01/0100", QDate(100, 1, 1)},
        {"2012-05-20", QDate(2012, 5, 20)},
        {"29/02/2000", QDate(2000, 2, 29)},
        {"05/03/2012 10:30:00", QDate(2012, 3, 5)},
        {"10:30", QDate(1899, 12, 30)},
        {"31/02/2013", QDate()},
        {"29/02/1900", QDate()},
        {"31/04/2000", QDate()},
        {"0/3/2012", QDate()},
        {"15/13/2012", QDate()},
        {"15/03", QDate()},
        {"", QDate()},
        {"abc", QDate()},
        {"05//2012", QDate()},
        {"1/2/3/4", QDate()},
        {"05/03/2012 25:00", QDate()},
        {"12345", QDate()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::CDate(q(c.text)), c.out) << c.text;
        // IsDate must accept exactly the texts of this table that CDate can read.
        EXPECT_EQ(vb::IsDate(q(c.text)), c.out.isValid()) << c.text;
    }
}

TEST(TextFunctions, BlanksPositionsAndCounts)
{
    // Only blanks are trimmed: the tab stays, and so does a blank in front of it.
    EXPECT_EQ(vb::Trim(q("  a b \t ")), q("a b \t"));
    EXPECT_EQ(vb::LTrim(q("  a ")), q("a "));
    EXPECT_EQ(vb::RTrim(q("\ta  ")), q("\ta"));
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(vb::Left(q("abc"), 5), q("abc"));
    EXPECT_EQ(vb::Right(q("abc"), 2), q("bc"));
    // Positions count from 1, so 2 is the "b"; a start past the end gives an empty text, not an
    // error.
    EXPECT_EQ(vb::Mid(q("abcdef"), 2, 3), q("bcd"));
    EXPECT_EQ(vb::Mid(q("abcdef"), 4), q("def"));
    EXPECT_EQ(vb::Mid(q("abc"), 9), QString());
    EXPECT_EQ(vb::Space(3), q("   "));
    EXPECT_EQ(vb::String(4, u'0'), q("0000"));
    EXPECT_EQ(vb::UCase(q("año")), q("AÑO"));
    EXPECT_EQ(vb::LCase(q("ÑANDÚ")), q("ñandú"));
}

// Case is changed one character at a time: a character whose capital (or small letter) is not one
// character stays as it is, so lengths, and the positions the validators report, never change.
TEST(TextFunctions, CaseChangesKeepTheLength)
{
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"straße", "STRAßE", "straße"},
        {"ﬁn", "ﬁN", "ﬁn"},                   // the ligature has no one-character capital
        {"İstanbul", "İSTANBUL", "İstanbul"}, // nor the dotted capital I a one-character small letter
        {"𐐨𐐀x", "𐐀𐐀X", "𐐨𐐨x"},                // characters outside the basic plane keep their two halves
        {"ñandú", "ÑANDÚ", "ñandú"},
        {"ABC", "ABC", "abc"}, // nothing to change: the same text
        {"", "", ""},
        {"𐐀Ab", "𐐀AB", "𐐨ab"}, // the first change after a pair and a letter that stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::UCase(q(c.text)), q(c.upper)) << c.text;
        EXPECT_EQ(vb::LCase(q(c.text)), q(c.lower)) << c.text;
        // QString::size counts UTF-16 units, so a letter outside the basic plane counts as two
        // before and after the change.
        EXPECT_EQ(vb::UCase(q(c.text)).size(), q(c.text).size()) << c.text;
    }
}

TEST(TextFunctions, InStrAndInStrRev)
{
    struct Case {
        int start;
        const char* s;
        const char* find;
        bool ignoreCase;
        int out;
    };
    // The answer counts from the beginning of the text and not from the start position: searching
    // "abcabc" from 3 finds "bc" at 5. Zero means not found, and an empty search text answers the
    // start itself.
    const Case cases[] = {
        {1, "abcabc", "bc", false, 2}, {3, "abcabc", "bc", false, 5}, {1, "abcabc", "BC", false, 0},
        {1, "abcabc", "BC", true, 2},  {1, "año", "Ñ", true, 2},      {1, "", "a", false, 0},
        {3, "abc", "", false, 3},      {4, "abc", "c", false, 0},     {1, "abc", "abcd", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::InStr(c.start, q(c.s), q(c.find), c.ignoreCase), c.out) << c.s << " " << c.find;
    EXPECT_EQ(vb::InStrRev(q("a\\b\\c"), q("\\")), 4);
    EXPECT_EQ(vb::InStrRev(q("a\\b\\c"), q("\\"), 3), 2);
    // The whole match must end at or before the start position. The last "bc" fills 5 and 6, so a
    // search from 5 passes it over and answers 2.
    EXPECT_EQ(vb::InStrRev(q("abcabc"), q("bc"), 5), 2);
    EXPECT_EQ(vb::InStrRev(q("abc"), q("x")), 0);
    // An empty search text answers the last position, here 3.
    EXPECT_EQ(vb::InStrRev(q("abc"), q("")), 3);
}

TEST(TextFunctions, InvalidArgumentsRaiseError5)
{
    // Positions below 1 and negative lengths are refused, not adjusted to the nearest valid value.
    const std::function<void()> calls[] = {
        [] { (void)vb::Mid(q("abc"), 0); },
        [] { (void)vb::Left(q("abc"), -1); },
        [] { (void)vb::Right(q("abc"), -1); },
        [] { (void)vb::InStr(0, q("abc"), q("a")); },
        [] { (void)vb::Space(-1); },
        [] { (void)vb::String(-2, u'x'); },
        [] { (void)vb::InStrRev(q("abc"), q("a"), 0); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(errorOf(call), 5);
}

TEST(EmptyAndNull, AreDistinct)
{
    // A default QVariant is Empty, vb::Null() is a separate value, and an empty string is neither
    // of them.
    EXPECT_TRUE(vb::IsEmpty(QVariant()));
    EXPECT_FALSE(vb::IsNull(QVariant()));
    EXPECT_TRUE(vb::IsNull(vb::Null()));
    EXPECT_FALSE(vb::IsEmpty(vb::Null()));
    EXPECT_FALSE(vb::IsNull(QVariant(QString())));
    EXPECT_FALSE(vb::IsEmpty(QVariant(QString())));
}
