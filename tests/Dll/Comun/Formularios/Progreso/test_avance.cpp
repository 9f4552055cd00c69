// The simple progress window: steps, auto-reverse, fast finish, cancel, texts and placement.
#include "Comun/Formularios/F_AVANCE.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/ProgressBar.h"
#include "support/PictureButtons.h"
#include "vb/Conversions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

using Comun_Formularios::F_AVANCE;

// The bar opens at its minimum of 1, not 0, so 99 steps of one take it to 100.
TEST(Avance, StepsTakeTheBarToItsMaximumAndItStaysThere)
{
    F_AVANCE f;
    f.Show();
    EXPECT_EQ(f.Pgb().Min(), 1);
    EXPECT_EQ(f.Pgb().Max(), 100);
    EXPECT_EQ(f.Pgb().Value(), 1);
    for (int i = 0; i < 99; ++i)
        f.Avanzar();
    EXPECT_EQ(f.Pgb().Value(), 100);
    // Without auto-reverse, both ways of stepping must leave a full bar at 100, neither passing it
    // nor starting again.
    f.Avanzar();
    f.Incrementar(7);
    EXPECT_EQ(f.Pgb().Value(), 100);
    f.Descargar();
    EXPECT_FALSE(f.IsLoaded());
}

// Steps of 15 from 0 give 15, 30 and 45; the fourth would be 60 and is held at 50. Only the step
// after that goes round, to 0 + 15 = 15, so the bar stands full for one step first.
TEST(Avance, AStepPastTheMaximumStopsAtItAndAutoReverseStartsAgainFromTheMinimumPlusTheStep)
{
    F_AVANCE f;
    f.lngMinimo = 0;
    f.lngMaximo = 50;
    f.lngIncremento = 15;
    f.booAutoReverse = true;
    f.Show();
    for (int i = 0; i < 3; ++i)
        f.Avanzar();
    EXPECT_EQ(f.Pgb().Value(), 45);
    f.Avanzar();
    EXPECT_EQ(f.Pgb().Value(), 50);
    f.Avanzar();
    EXPECT_EQ(f.Pgb().Value(), 15);
    f.Descargar();
}

TEST(Avance, NothingHappensBeforeLoadingAndStoredTextsAppearAtLoad)
{
    F_AVANCE f;
    f.strTitulo(QStringLiteral("Generando informe"));
    f.strMensaje(QStringLiteral("Espere"));
    f.strCancelar(QStringLiteral("Cancelar"));
    // Before the load a step is dropped whole: the bar still opens at 1, not 41, and the message
    // does not replace the stored "Espere".
    f.Incrementar(40, QStringLiteral("no se guarda"));
    f.booHabilitarCancelar = true;
    f.Show();
    EXPECT_EQ(f.Pgb().Value(), 1);
    EXPECT_EQ(f.lblTitulo().Caption(), QStringLiteral("Generando informe"));
    EXPECT_EQ(f.lblMensaje().Caption(), QStringLiteral("Espere"));
    EXPECT_EQ(f.cmdCancelar().Caption(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(f.cmdCancelar().Enabled());
    EXPECT_TRUE(f.cmdCancelar().Visible());
    EXPECT_EQ(f.Caption(), QStringLiteral("Ostelmark"));
    f.Descargar();
}

// A cancel button given no text is not shown as a blank square; it shows when its text comes.
TEST(Avance, TheCancelButtonShowsOnlyWithItsText)
{
    F_AVANCE f;
    f.Show();
    EXPECT_FALSE(f.cmdCancelar().Visible());
    EXPECT_EQ(testing_support::BlankButtons(f.Window(), true), QStringList());
    f.strCancelar(QStringLiteral("Cancelar"));
    EXPECT_TRUE(f.cmdCancelar().Visible());
    f.booVisibleCancelar = false;
    f.strCancelar(QStringLiteral("Parar"));
    EXPECT_FALSE(f.cmdCancelar().Visible()) << "the caller's choice still hides it";
    f.Descargar();
}

TEST(Avance, TheNoMessageMarkKeepsTheMessage)
{
    F_AVANCE f;
    f.Show();
    f.strMensaje(QStringLiteral("primero"));
    // The mark still moves the bar but leaves the label alone, as a call with no message does.
    f.Avanzar(QStringLiteral("@@##~%"));
    EXPECT_EQ(f.lblMensaje().Caption(), QStringLiteral("primero"));
    f.Avanzar();
    EXPECT_EQ(f.lblMensaje().Caption(), QStringLiteral("primero"));
    f.Incrementar(1, QStringLiteral("segundo"));
    EXPECT_EQ(f.lblMensaje().Caption(), QStringLiteral("segundo"));
    EXPECT_EQ(f.Pgb().Value(), 4);
    f.Descargar();
}

// Adding the step could end the run only for 7 (50, 57 and so on to 99, then held at 100); 0 would
// stay at 50 and -3 would go down, so the finish must not depend on it.
TEST(Avance, AFastFinishReachesTheMaximumWithCancelDisabledWhateverTheStep)
{
    for (int paso : {7, 0, -3}) {
        SCOPED_TRACE(paso);
        F_AVANCE f;
        f.booHabilitarCancelar = true;
        f.booAutoReverse = true;
        f.Show();
        f.Incrementar(49);
        ASSERT_EQ(f.Pgb().Value(), 50);
        f.lngIncremento = paso;
        f.Descargar(true);
        EXPECT_EQ(f.Pgb().Value(), 100);
        EXPECT_FALSE(f.cmdCancelar().Enabled());
        EXPECT_FALSE(f.booAutoReverse);
        EXPECT_FALSE(f.IsLoaded());
    }
}

// The click neither closes the window nor stops the bar: the caller has to read booCancelarPulsado
// and act on it. The flag outlives the unload, so a window used again needs Clear to forget an
// earlier cancel.
TEST(Avance, CancelOnlySetsTheFlag)
{
    F_AVANCE f;
    f.booHabilitarCancelar = true;
    f.Show();
    f.cmdCancelar().PerformClick();
    EXPECT_TRUE(f.booCancelarPulsado);
    EXPECT_TRUE(f.IsLoaded());
    f.Avanzar();
    EXPECT_EQ(f.Pgb().Value(), 2);
    f.Descargar();
    // Shown again, it still reports the cancel; Clear puts everything back.
    f.Show();
    EXPECT_TRUE(f.booCancelarPulsado);
    EXPECT_EQ(f.Pgb().Value(), 1); // a new load starts the bar again
    f.Clear();
    EXPECT_FALSE(f.booCancelarPulsado);
    EXPECT_FALSE(f.booHabilitarCancelar);
    f.Avanzar(); // cleared: the shown window only stores values until its next load
    EXPECT_EQ(f.Pgb().Value(), 1);
    f.Unload();
}

TEST(Avance, StandsOneHeightAboveTheCentreOnTop)
{
    F_AVANCE f;
    f.Show();
    EXPECT_TRUE(f.TopMost());
    EXPECT_EQ(f.Left(), vb::CLng((forms::Screen::Width() - f.Width()) / 2.0));
    // With a screen 12000 high and a window of 2000, Top is 5000 - 2000 = 3000.
    EXPECT_EQ(f.Top(), vb::CLng((forms::Screen::Height() - f.Height()) / 2.0 - f.Height()));
    f.Descargar();
}

TEST(Avance, TheTimerAdvancesTheBarByItself)
{
    F_AVANCE f;
    f.booAutoIncremento = true;
    f.dblSegundos = 0.0129;
    f.Show();
    // 0.0129 seconds are 12.9 ms, and the interval keeps the whole milliseconds instead of
    // rounding to 13.
    EXPECT_EQ(f.Timer().Interval(), 12);
    EXPECT_TRUE(f.Timer().Enabled());
    // Timer ticks arrive only while events are processed, so the loop pumps them until the bar
    // gets from 1 to 3. The deadline makes a dead timer fail the test instead of hanging it.
    QDeadlineTimer plazo(10000);
    while (f.Pgb().Value() < 3 && !plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GE(f.Pgb().Value(), 3);
    f.Descargar();
    EXPECT_FALSE(f.Timer().Enabled());
}
