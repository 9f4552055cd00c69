// The program's clock: the system's unless fixed, and given back when the fixed clock is removed.
#include "vb/Clock.h"

#include <gtest/gtest.h>

TEST(Reloj, NowIsTheSystemsClockUnlessFixed)
{
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime ahora = vb::Now();
    EXPECT_LE(antes, ahora);
    EXPECT_LE(ahora, QDateTime::currentDateTime());
    const QDateTime fija(QDate(2013, 6, 30), QTime(23, 59, 58));
    vb::SetNow([fija] { return fija; });
    EXPECT_EQ(vb::Now(), fija);
    vb::SetNow({});
    EXPECT_GE(vb::Now(), ahora);
}
