/*
 * Fixes the clock at chosen instants to check that the same seed repeats a sequence, and that
 * scripted answers come before the generator's own draws.
 */
#include "vb/Clock.h"
#include "vb/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, DrawsLieInTheUnitIntervalAndTheSameClockGivesTheSameSequence)
{
    vb::SetNow(QDateTime(QDate(2013, 5, 6), QTime(10, 20, 30, 400)));
    vb::Randomize();
    std::vector<double> primera;
    for (int i = 0; i < 200; ++i) {
        const double x = vb::Rnd();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        primera.push_back(x);
    }
    vb::Randomize();
    for (double x : primera)
        EXPECT_EQ(vb::Rnd(), x);
    // Another millisecond seeds another sequence.
    vb::SetNow(QDateTime(QDate(2013, 5, 6), QTime(10, 20, 30, 401)));
    vb::Randomize();
    int iguales = 0;
    for (double x : primera)
        iguales += vb::Rnd() == x;
    // Some of the 200 draws may agree by chance, hence a small bound instead of zero.
    EXPECT_LT(iguales, 5);
    vb::SetNow(QDateTime());
}

TEST(Random, AScriptIsAnsweredInOrderThenTheGeneratorTakesOver)
{
    vb::Randomize(7.0);
    const double sinGuion = vb::Rnd();
    // Seeding with 7.0 again makes the draw after the script comparable with sinGuion: scripted
    // answers must use up no draws.
    vb::Randomize(7.0);
    vb::SetRndScript({0.25, 0.999, 1.5, -0.25});
    EXPECT_EQ(vb::Rnd(), 0.25);
    EXPECT_EQ(vb::Rnd(), 0.999);
    EXPECT_EQ(vb::Rnd(), 0.5);  // taken into [0, 1)
    EXPECT_EQ(vb::Rnd(), 0.75);
    EXPECT_EQ(vb::Rnd(), sinGuion);
    vb::SetRndScript({0.1});
    // An empty script drops the 0.1 still waiting.
    vb::SetRndScript({});
    EXPECT_NE(vb::Rnd(), 0.1);
}
