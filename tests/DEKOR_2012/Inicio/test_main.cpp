// Start-up of the main program, linked from its library as the program links it.
#include "Inicio/DEKOR_MAIN.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>

TEST(DEKOR_MAIN, MainShowsTheMdiWindow)
{
    ASSERT_EQ(DEKOR_MAIN::Mdi(), nullptr);
    DEKOR_MAIN::Main();
    QMainWindow* mdi = DEKOR_MAIN::Mdi();
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_EQ(mdi->windowTitle(), QStringLiteral("Modelo 349"));
    EXPECT_NE(qobject_cast<QMdiArea*>(mdi->centralWidget()), nullptr);
    DEKOR_MAIN::End();
    EXPECT_EQ(DEKOR_MAIN::Mdi(), nullptr);
}
