/*
 * Checks the fixed-point amount type and the rounding functions that work on it and on doubles. An
 * amount is a whole number of ten-thousandths, seen through Raw, so the tests can compare exactly.
 * Ties are the main subject, because the rule differs by operation: parsing a text rounds them
 * away from zero, multiplying rounds them to even, and each rounding function has its own rule.
 * Results out of range must raise an error instead of wrapping.
 */
#include "support/ErrorNumber.h"
#include "vb/Currency.h"
#include "vb/Rounding.h"
#include "vb/RuntimeError.h"

#include <gtest/gtest.h>

using testing_support::errorOf;

using vb::Currency;

namespace {
// A text that does not parse is reported but does not stop the test, which goes on with whatever c
// holds.
Currency cur(const char* text)
{
    Currency c;
    EXPECT_TRUE(Currency::FromText(QString::fromLatin1(text), c)) << text;
    return c;
}
} // namespace

TEST(Currency, ExactTextsRoundTrip)
{
    for (const char* t : {"1234.5678", "-0.0001", "922337203685477.5807", "-922337203685477.5808", "0"})
        EXPECT_EQ(cur(t).ToPlainText(), QString::fromLatin1(t));
    // A comma serves as decimal separator too.
    EXPECT_EQ(cur("1234,5678").Raw(), 12345678);
    EXPECT_EQ(Currency::FromDouble(1234.5678).Raw(), 12345678);
    // A fifth decimal decides the fourth, half away from zero.
    EXPECT_EQ(cur("0.00005").Raw(), 1);
    // -0.00015 is -1.5 ten-thousandths, a tie that goes to -2.
    EXPECT_EQ(cur("-0.00015").Raw(), -2);
    EXPECT_EQ(cur("1.23444").Raw(), 12344);
    Currency c;
    EXPECT_FALSE(Currency::FromText(QStringLiteral("12a"), c));
    // The largest amount is 922337203685477.5807, so this whole number is just out of range.
    EXPECT_FALSE(Currency::FromText(QStringLiteral("922337203685478"), c));
}

TEST(Currency, OverflowRaisesError6)
{
    EXPECT_EQ(errorOf([] { (void)(Currency::Max() + Currency::FromRaw(1)); }), 6);
    EXPECT_EQ(errorOf([] { (void)(Currency::Min() - Currency::FromRaw(1)); }), 6);
    EXPECT_EQ(errorOf([] { (void)(Currency::FromUnits(1000000000000) * 10000); }), 6);
    EXPECT_EQ(errorOf([] { (void)Currency::FromDouble(1e16); }), 6);
    // The lowest amount is one ten-thousandth further from zero than the highest, so it has no
    // negation.
    EXPECT_EQ(errorOf([] { (void)-Currency::Min(); }), 6);
    EXPECT_EQ(errorOf([] { (void)(Currency::FromUnits(1) / 0); }), 11);
}

TEST(Currency, ArithmeticRoundsHalvesToEven)
{
    EXPECT_EQ(Currency::FromDouble(1234.56789).Raw(), 12345679);
    EXPECT_EQ(Currency::FromDouble(-0.00004).Raw(), 0);
    EXPECT_EQ((cur("1.5") * cur("1.5")).ToPlainText(), "2.25");
    EXPECT_EQ((cur("0.0001") * cur("0.5")).Raw(), 0);
    EXPECT_EQ((cur("0.0003") * cur("0.5")).Raw(), 2);
    EXPECT_EQ((cur("10") / 3).ToPlainText(), "3.3333");
    EXPECT_LT(cur("-1"), cur("0.5"));
}

struct RoundCase {
    const char* value;
    int decimals;
    const char* expected;
};

TEST(Redondeo, HalfAwayFromZeroDecidesOnTheNextDigit)
{
    // Seven decimals, more than an amount holds, leave it unchanged, and -1 acts as 0: rounding to
    // tens would give 0, not 1.
    const RoundCase cases[] = {
        {"1.235", 2, "1.24"},    {"-1.235", 2, "-1.24"}, {"1.2349", 2, "1.23"},
        {"0.004", 2, "0"},       {"-0.005", 2, "-0.01"}, {"1234.5", 0, "1235"},
        {"-1234.5", 0, "-1235"}, {"2.5", 7, "2.5"},      {"1.23456", -1, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::RoundHalfAwayFromZero(cur(c.value), c.decimals).ToPlainText(), QString::fromLatin1(c.expected))
            << c.value << " " << c.decimals;
}

TEST(Redondeo, HalfUpForBothSigns)
{
    struct D {
        double v;
        int d;
        double expected;
    };
    // Ties go towards positive infinity, so -2.5 gives -2. Negative decimals round to the left of
    // the point: -2 means hundreds. 1.005 gives 1 because the nearest double lies just below the
    // tie.
    const D cases[] = {
        {2.5, 0, 3},      {-2.5, 0, -2},    {-2.51, 0, -3},     {0.125, 2, 0.13}, {1.005, 2, 1},
        {1234, -2, 1200}, {1250, -2, 1300}, {-1250, -2, -1200}, {7, 3, 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::RoundHalfUp(c.v, c.d), c.expected) << c.v << " " << c.d;
    EXPECT_EQ(vb::RoundHalfUp(cur("-2.5"), 0), cur("-2"));
    EXPECT_EQ(vb::RoundHalfUp(cur("2.345"), 2), cur("2.35"));
    EXPECT_EQ(vb::RoundHalfUp(cur("1250"), -2), cur("1300"));
    // Large amounts stay exact (a double has no room for the decimals here).
    EXPECT_EQ(vb::RoundHalfUp(cur("12345678901234.57"), 1), cur("12345678901234.6"));
    EXPECT_EQ(vb::RoundHalfUp(cur("-12345678901234.55"), 1), cur("-12345678901234.5"));
}

TEST(Redondeo, HalfEvenAndTruncation)
{
    EXPECT_EQ(vb::RoundHalfEven(2.5), 2);
    EXPECT_EQ(vb::RoundHalfEven(3.5), 4);
    EXPECT_EQ(vb::RoundHalfEven(-2.5), -2);
    EXPECT_DOUBLE_EQ(vb::TruncateDown(2.579, 2), 2.57);
    // Truncation goes towards negative infinity, not zero: -2.571 lies between -2.58 and -2.57 and
    // gives the lower.
    EXPECT_DOUBLE_EQ(vb::TruncateDown(-2.571, 2), -2.58);
    EXPECT_DOUBLE_EQ(vb::TruncateDown(-2.57, 1), -2.6);
    // Negative decimals do not cut to tens here, which would give 20.
    EXPECT_DOUBLE_EQ(vb::TruncateDown(25, -1), 25);
}
