#include "vb/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, AFixedMomentHoldsUntilTheComputersClockIsGivenBack)
{
    const QDateTime fijo(QDate(2013, 2, 28), QTime(23, 59, 58));
    vb::SetNow(fijo);
    EXPECT_EQ(vb::Now(), fijo);
    EXPECT_EQ(vb::Now(), fijo);
    vb::SetNow(QDateTime());
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime ahora = vb::Now();
    EXPECT_GE(ahora, antes);
    EXPECT_LE(ahora, QDateTime::currentDateTime());
}
