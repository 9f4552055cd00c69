/*
 * Pins down the conversions between numbers, texts and variants, with their rounding and their
 * errors. Val reads the start of a text with a decimal point, while CDbl, CLng, CCur and CBool
 * want a whole valid text in the Spanish style, with decimal comma and thousands point. CStr and
 * FormatNumber go the other way. Each test is a table of inputs and results, and failures are
 * compared by number: 6 for overflow, 13 for a text that is no number and 94 for Null. Currency
 * values appear as raw integers that count ten-thousandths.
 */
#include "support/ErrorNumber.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::errorOf;
using vb::Currency;

namespace {
QString q(const char* s)
{
    return QString::fromUtf8(s);
}
// Wraps the text in a QVariant, the form in which the conversions below receive texts.
QVariant text(const char* s)
{
    return QVariant(q(s));
}
} // namespace

TEST(Val, ReadsTheLeadingNumberWithPointDecimal)
{
    struct Case {
        const char* in;
        double out;
    };
    // Blanks, tabs and line ends are skipped even between digits, so "\t9\n8" is 98, and reading
    // stops at the first character that does not fit, such as a comma. Hexadecimal wraps by size:
    // &HFFFF fits 16 bits and is -1, but &H10000 needs more and is 65536. An exponent without
    // digits is ignored, and a value too small for a double becomes 0.
    const Case cases[] = {
        {"12abc", 12},      {"", 0},           {"abc", 0},     {"  1 2 3", 123},   {"1.5", 1.5},
        {"1,5", 1},         {"-3.25x", -3.25}, {"+7", 7},      {".5", 0.5},        {"1.2.3", 1.2},
        {"- 4", -4},        {"\t9\n8", 98},    {"1e3", 1000},  {"2.5D-1", 0.25},   {"1e", 1},
        {"1E+2kg", 100},    {"&H10", 16},      {"&HFFFF", -1}, {"&H8000", -32768}, {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&O17", 15},      {"&17", 15},    {"&H", 0},          {"0001234", 1234},
        {"-", 0},           {"1e-400", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(q(c.in)), c.out) << c.in;
}

TEST(Val, BeyondTheDoubleRangeOverflows)
{
    EXPECT_EQ(errorOf([] { (void)vb::Val(q("1e400")); }), 6);
    // Nine hexadecimal digits go beyond 32 bits, the widest that is accepted.
    EXPECT_EQ(errorOf([] { (void)vb::Val(q("&H100000000")); }), 6);
}

TEST(CLng, RoundsHalvesToEven)
{
    struct Case {
        double in;
        int32_t out;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked
    // after rounding: -2147483648.5 rounds to the lowest 32-bit integer and is still accepted.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {-0.4, 0},
        {2147483647.4, 2147483647},
        {-2147483648.5, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::CLng(c.in), c.out) << c.in;
}

TEST(CLng, OutOfRangeRaisesOverflow)
{
    // 2147483647.5 rounds up to an even number that no longer fits. NaN is reported as overflow
    // too.
    for (double v : {2147483647.5, 2147483648.0, -2147483649.0, 1e300, std::nan("")})
        EXPECT_EQ(errorOf([v] { (void)vb::CLng(v); }), 6) << v;
    EXPECT_EQ(errorOf([] { (void)vb::CInt(32767.5); }), 6);
    EXPECT_EQ(errorOf([] { (void)vb::CInt(-32769.0); }), 6);
    EXPECT_EQ(errorOf([] { (void)vb::CInt(text("40000")); }), 6);
    EXPECT_EQ(errorOf([] { (void)vb::CLng(text("3000000000")); }), 6);
    // The half rounds to the even -32768, which fits, while 32767.5 above rounds to 32768 and does
    // not.
    EXPECT_EQ(vb::CInt(-32768.5), -32768);
    EXPECT_EQ(vb::CInt(32766.5), 32766);
}

TEST(CLng, OfValuesOfEveryKind)
{
    struct Case {
        QVariant in;
        int32_t out;
    };
    // The text with twenty decimals gives 3 because its digits are rounded as written; as a double
    // it would be exactly 2.5 and give 2. True counts as -1 and Empty as 0.
    const Case cases[] = {
        {text("2,5"), 2},
        {text(" 3,5 "), 4},
        {text("1.234"), 1234},
        {text("-2,5"), -2},
        {text("2,50000000000000000001"), 3},
        {text("&H1F"), 31},
        {QVariant(true), -1},
        {QVariant(false), 0},
        {QVariant(), 0},
        {QVariant(7.5), 8},
        {QVariant(int16_t(-5)), -5},
        {QVariant::fromValue(Currency::FromRaw(25000)), 2},   // 2.5
        {QVariant::fromValue(Currency::FromRaw(35000)), 4},   // 3.5
        {QVariant::fromValue(Currency::FromRaw(-25001)), -3}, // -2.5001
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::CLng(c.in), c.out) << c.in.toString().toStdString();
}

TEST(CDbl, ReadsTextsWithCommaDecimalAndPointThousands)
{
    struct Case {
        const char* in;
        double out;
    };
    // The point only groups digits here, so "1.5" is 15, where Val reads 1.5. A blank after the
    // sign is accepted.
    const Case cases[] = {
        {"1,5", 1.5},       {"1.5", 15}, {"1.234.567,89", 1234567.89},
        {" -0,25 ", -0.25}, {",5", 0.5}, {"5,", 5},
        {"1,5E2", 150},     {"+3", 3},   {"- 3", -3},
        {"&H10", 16},       {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vb::CDbl(text(c.in)), c.out) << c.in;
    // A date is a count of days from 30 December 1899, with the time as a fraction: 1 January 1900
    // is 2, and six in the morning of the day before is 1.25.
    EXPECT_DOUBLE_EQ(vb::CDbl(QVariant(QDate(1900, 1, 1))), 2);
    EXPECT_DOUBLE_EQ(vb::CDbl(QVariant(QDateTime(QDate(1899, 12, 31), QTime(6, 0)))), 1.25);
    EXPECT_DOUBLE_EQ(vb::CDbl(QVariant::fromValue(Currency::FromRaw(12345678))), 1234.5678);
}

TEST(CDbl, RefusesWhatIsNoNumber)
{
    // Several of these satisfy Val, which takes 12 from "12abc" and 12 from "1 2". A leading point
    // is refused although a leading comma is accepted.
    for (const char* in : {"", "  ", "abc", "12abc", "1,2,3", "1e", "-", ".5", "1..2", "&H", "&HZZ", "1 2"})
        EXPECT_EQ(errorOf([in] { (void)vb::CDbl(text(in)); }), 13) << in;
    EXPECT_EQ(errorOf([] { (void)vb::CDbl(vb::Null()); }), 94);
    EXPECT_EQ(errorOf([] { (void)vb::CDbl(text("1e400")); }), 6);
}

TEST(IsNumeric, AgreesWithCDbl)
{
    struct Case {
        QVariant in;
        bool numeric;
    };
    // Empty counts as numeric but an empty text does not. A date is not numeric even though CDbl
    // converts it, and a hexadecimal text that is too large answers false instead of raising an
    // error.
    const Case cases[] = {
        {text("1,5"), true},
        {text(" 12 "), true},
        {text("1.234,5"), true},
        {text("-7"), true},
        {text("&HFF"), true},
        {text("1E5"), true},
        {text(""), false},
        {text("12abc"), false},
        {text("1,2,3"), false},
        {text("abc"), false},
        {text("&H100000000"), false},
        {QVariant(), true},
        {vb::Null(), false},
        {QVariant(true), true},
        {QVariant(3.5), true},
        {QVariant(QDate(2012, 1, 1)), false},
        {QVariant::fromValue(Currency()), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::IsNumeric(c.in), c.numeric) << c.in.toString().toStdString();
}

TEST(CCur, RoundsToFourDecimalsHalvesToEven)
{
    struct Case {
        QVariant in;
        int64_t raw;
    };
    // 0,00005 is half of the smallest unit and goes to the even 0, while 0,00015 is one and a half
    // units and goes to 2. Any digit beyond the half, as in 0,000050001, rounds up to 1. The last
    // row is the largest value that 64 bits can hold.
    const Case cases[] = {
        {text("1234,5678"), 12345678},
        {text("0,00005"), 0},
        {text("0,00015"), 2},
        {text("-0,00025"), -2},
        {text("0,000050001"), 1},
        {text("1.000"), 10000000},
        {QVariant(1234.5678), 12345678},
        {QVariant(int32_t(-3)), -30000},
        {QVariant(true), -10000},
        {QVariant(), 0},
        {text("922337203685477,5807"), INT64_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::CCur(c.in).Raw(), c.raw) << c.in.toString().toStdString();
}

TEST(CCur, OutOfRangeOverflowsAndNoNumberMismatches)
{
    // The whole part is one above the largest currency value, 922337203685477,5807.
    EXPECT_EQ(errorOf([] { (void)vb::CCur(text("922337203685478")); }), 6);
    EXPECT_EQ(errorOf([] { (void)vb::CCur(1e16); }), 6);
    EXPECT_EQ(errorOf([] { (void)vb::CCur(text("12 euros")); }), 13);
    EXPECT_EQ(errorOf([] { (void)vb::CCur(vb::Null()); }), 94);
}

TEST(CBool, OfTextsAndNumbers)
{
    struct Case {
        QVariant in;
        bool out;
    };
    // The words are taken in Spanish or English, in any case and with blanks around. Numbers are
    // true unless exactly zero and are not rounded first, so 0,5 and a single ten-thousandth are
    // both true.
    const Case cases[] = {
        {text("Verdadero"), true},
        {text("falso"), false},
        {text("True"), true},
        {text(" FALSE "), false},
        {text("0"), false},
        {text("-1"), true},
        {text("0,5"), true},
        {QVariant(2), true},
        {QVariant(0.0), false},
        {QVariant(), false},
        {QVariant::fromValue(Currency::FromRaw(1)), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::CBool(c.in), c.out) << c.in.toString().toStdString();
    EXPECT_EQ(errorOf([] { (void)vb::CBool(text("S")); }), 13);
}

TEST(CStr, WritesNumbersWithCommaAndNoNeedlessDecimals)
{
    struct Case {
        double in;
        const char* out;
    };
    // At most 15 significant digits are written, which hides the binary remainder of 0.1 + 0.2.
    // 1e15 would need 16 digits and changes to exponent form, as does 0.00001, while 0.0001 is
    // still written in full. Negative zero loses its sign.
    const Case cases[] = {
        {3.0, "3"},
        {-1.5, "-1,5"},
        {0.25, "0,25"},
        {0.1 + 0.2, "0,3"},
        {-0.0, "0"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {0.0001, "0,0001"},
        {0.00001, "1E-05"},
        {1.0 / 3, "0,333333333333333"},
        {-2147483648.0, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::CStr(c.in), q(c.out)) << c.in;
    // Str uses a decimal point and keeps a blank where the minus sign would go.
    EXPECT_EQ(vb::Str(3.5), q(" 3.5"));
    EXPECT_EQ(vb::Str(-3.5), q("-3.5"));
    EXPECT_EQ(vb::Str(0), q(" 0"));
}

TEST(CStr, OfValuesOfEveryKind)
{
    struct Case {
        QVariant in;
        const char* out;
    };
    // A time of midnight is left out, and the day 30 December 1899 is left out when there is a
    // time, so such a value reads as a time alone.
    const Case cases[] = {
        {QVariant(), ""},
        {QVariant(true), "Verdadero"},
        {QVariant(false), "Falso"},
        {QVariant(int32_t(-42)), "-42"},
        {QVariant(int16_t(7)), "7"},
        {QVariant(qint64(9000000000)), "9000000000"},
        {QVariant(2.0), "2"},
        {QVariant::fromValue(Currency::FromRaw(12345000)), "1234,5"},
        {QVariant::fromValue(Currency::FromRaw(-1)), "-0,0001"},
        {QVariant(QDate(2013, 2, 5)), "05/02/2013"},
        {QVariant(QDateTime(QDate(2013, 2, 5), QTime(0, 0))), "05/02/2013"},
        {QVariant(QDateTime(QDate(2013, 2, 5), QTime(9, 5, 3))), "05/02/2013 09:05:03"},
        {QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 5, 3))), "09:05:03"},
        {text(" as is "), " as is "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::CStr(c.in), q(c.out)) << c.out;
    // Null is an error here, while Empty gives an empty text.
    EXPECT_EQ(errorOf([] { (void)vb::CStr(vb::Null()); }), 94);
}

TEST(FormatNumber, MasksOfZerosAndHashes)
{
    struct Case {
        double in;
        const char* mask;
        const char* out;
    };
    // Halves move away from zero, unlike CLng: 2.5 gives 3 and -2.5 gives -3. Rounding follows the
    // decimal digits, so 1.005 gives 1,01 although its double lies slightly below. A 0 in the mask
    // forces a digit and # does not, hence ",5" and the empty text for 0. Extra whole digits are
    // not cut, and a result that rounds to zero drops its minus sign.
    const Case cases[] = {
        {5, "00", "05"},
        {123, "00", "123"},
        {7, "0000", "0007"},
        {42, "000000", "000042"},
        {3.456, "#0.00", "3,46"},
        {3.25, "#0.00", "3,25"},
        {0.5, "#0.00", "0,50"},
        {1234567, "#,##0", "1.234.567"},
        {1234.5, "##,##0.00", "1.234,50"},
        {-1234.5, "##,##0.00", "-1.234,50"},
        {0, "##,##0.00", "0,00"},
        {999.995, "##,##0.00", "1.000,00"},
        {12.5, "##,##0.", "13,"},
        {12.25, "##,##0.0", "12,3"},
        {1.005, "0.00", "1,01"},
        {2.675, "0.00", "2,68"},
        {-2.5, "0", "-3"},
        {2.5, "0", "3"},
        {-0.001, "0.00", "0,00"},
        {0.5, "#.##", ",5"},
        {3, "#.##", "3,"},
        {0, "#", ""},
        {1.23456, "#0.0000", "1,2346"},
        {1e20, "0", "100000000000000000000"},
        {1234567890.5, "###,###,###,##0.00000", "1.234.567.890,50000"},
        {75.5, "##0.00", "75,50"},
        {5, "", "5"},
        {12, "(0)", "(12)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::FormatNumber(c.in, q(c.mask)), q(c.out)) << c.in << " " << c.mask;
}

TEST(FormatNumber, CurrencyValuesAreExact)
{
    struct Case {
        int64_t raw;
        const char* mask;
        const char* out;
    };
    // The largest raw value has 19 digits, more than a double can hold, so it comes out right only
    // if the integer is formatted directly. -50 is -0.005 and rounds away to -0,01, while -49
    // falls to zero and loses its sign.
    const Case cases[] = {
        {12345678, "#0.0000", "1234,5678"},
        {10050, "0.00", "1,01"},
        {-10050, "0.00", "-1,01"},
        {INT64_MAX, "#,##0.0000", "922.337.203.685.477,5807"},
        {-49, "0.00", "0,00"},
        {-50, "0.00", "-0,01"},
        {123456789000, "##,##0.00", "12.345.678,90"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::FormatNumber(Currency::FromRaw(c.raw), q(c.mask)), q(c.out)) << c.raw << " " << c.mask;
}
