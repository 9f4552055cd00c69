// The progress message window: its controls, the bar's steps and the message.
#include "Presentacion/F_MENSAJES.h"
#include "forms/Controls.h"
#include "forms/ProgressBar.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using DEKOR_2012_Presentacion::F_MENSAJES;

TEST(Mensajes, IsBuiltFromItsTable)
{
    F_MENSAJES f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_MENSAJES::Controles));
}

TEST(Mensajes, TheStepsFillTheBarAndAFullBarStaysFull)
{
    // Declared before the form so that a box raised at any step below is counted; the test ends by
    // requiring none.
    testing_support::MessageRecorder cajas;
    F_MENSAJES f;
    f.lngMaximo(3);
    f.Show();
    EXPECT_EQ(f.pgb().Min(), 0);
    EXPECT_EQ(f.pgb().Value(), 0);
    for (int paso = 1; paso <= 3; ++paso) {
        f.Incrementar();
        EXPECT_EQ(f.pgb().Value(), paso);
    }
    EXPECT_EQ(f.pgb().Value(), f.pgb().Max());
    // A fourth step on a maximum of 3: the value must stay 3 and no box may appear, so a caller
    // that counts one step too many does no harm.
    f.Incrementar();
    EXPECT_EQ(f.pgb().Value(), 3);
    EXPECT_EQ(cajas.Count(), 0);
    f.Unload();
}

TEST(Mensajes, TheMessageChangesAtOnceWhileShown)
{
    F_MENSAJES f;
    // Set before Show, so the caption has to survive the window being shown.
    f.strMensaje(QStringLiteral("Preparando"));
    f.Show();
    EXPECT_EQ(f.Lbl(0).Caption(), QStringLiteral("Preparando"));
    // No events are processed before the check, so the call itself must change the caption.
    f.strMensaje(QStringLiteral("Generando el fichero"));
    EXPECT_EQ(f.Lbl(0).Caption(), QStringLiteral("Generando el fichero"));
    f.Unload();
}
