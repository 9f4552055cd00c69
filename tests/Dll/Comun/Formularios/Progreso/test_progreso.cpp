// The two-level progress window: units counted towards a total and drawn as a strip.
#include "Comun/Formularios/frmProgreso.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "vb/Conversions.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <gtest/gtest.h>

using Comun_Formularios::frmProgreso;

namespace {

// Counts the paints a widget receives.
class Pintados : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++n;
        return false;
    }
};

void EsperarEventos(int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms)
        forms::DoEvents();
}

} // namespace

TEST(Progreso, TheStripGrowsWithTheUnitsTowardsTheTotal)
{
    frmProgreso f;
    f.lngIncremento = 1;
    f.Show();
    ASSERT_EQ(f.fraEtiqueta().Width(), 4995);
    EXPECT_FALSE(f.lblProgreso().Visible());
    EXPECT_EQ(f.lblProgreso().Left(), 10);
    f.lngTotal(4);
    f.Avanzar();
    f.Avanzar();
    EXPECT_FLOAT_EQ(f.BarWidth(), 2447.5f);
    EXPECT_TRUE(f.lblProgreso().Visible());
    EXPECT_EQ(forms::ToPixels(f.lblProgreso().Width()), forms::ToPixels(2447.5));
    f.Avanzar();
    f.Avanzar();
    EXPECT_FLOAT_EQ(f.BarWidth(), 4895.0f);
    EXPECT_EQ(f.lblProgreso().Width(), 4895);
    f.Incrementar(3); // past the total: the frame's width less 50
    EXPECT_FLOAT_EQ(f.BarWidth(), 4945.0f);
    f.Descargar();
}

TEST(Progreso, ATotalOfZeroKeepsTheStripEmptyAndANegativeStepCountsNothing)
{
    frmProgreso f;
    f.lngIncremento = 1;
    f.Show();
    f.lngTotal(0);
    for (int i = 0; i < 5; ++i)
        f.Avanzar();
    EXPECT_EQ(f.BarWidth(), 0.0f);
    EXPECT_EQ(f.Units(), 5);

    f.lngTotal(4);
    f.Avanzar();
    EXPECT_FLOAT_EQ(f.BarWidth(), 1223.75f);
    f.Incrementar(-3, QStringLiteral("Paso negativo"));
    EXPECT_EQ(f.Units(), 1);
    EXPECT_FLOAT_EQ(f.BarWidth(), 1223.75f);
    EXPECT_EQ(f.lblProceso().Caption(), QStringLiteral("Paso negativo"));
    f.Descargar();
}

TEST(Progreso, WritingTheTotalRestartsAndAvanzarAddsNothingBeforeTheStepIsWritten)
{
    frmProgreso f;
    f.lngTotal(2);
    f.Show();
    f.Avanzar(QStringLiteral("sin paso"));
    EXPECT_EQ(f.Units(), 0);
    EXPECT_EQ(f.BarWidth(), 0.0f);
    EXPECT_TRUE(f.lblProgreso().Visible());
    f.Incrementar(1);
    EXPECT_FLOAT_EQ(f.BarWidth(), 2447.5f);
    f.lngTotal(10);
    EXPECT_EQ(f.Units(), 0);
    EXPECT_EQ(f.BarWidth(), 0.0f);
    EXPECT_EQ(f.lblProgreso().Width(), 0);
    EXPECT_EQ(f.lngTotal(), 10);
    f.Descargar();
}

TEST(Progreso, TextsBeforeLoadingAndTheGeneralProcess)
{
    frmProgreso f;
    f.strTitulo(QStringLiteral("Presentación"));
    f.strMensaje(QStringLiteral("Declaración 1"));
    f.strCancelar(QStringLiteral("Cancelar"));
    f.strProceso(QStringLiteral("no se guarda"));
    f.Incrementar(1);
    f.Show();
    EXPECT_EQ(f.Caption(), QStringLiteral("Presentación"));
    EXPECT_EQ(f.lblProceso().Caption(), QStringLiteral("Declaración 1"));
    EXPECT_EQ(f.cmdCancelar().Caption(), QStringLiteral("Cancelar"));
    EXPECT_EQ(f.lblProcesoGeneral().Caption(), QString());
    EXPECT_FALSE(f.cmdCancelar().Enabled());
    EXPECT_EQ(f.Units(), 0);
    f.strProceso(QStringLiteral("Operaciones"));
    EXPECT_EQ(f.lblProcesoGeneral().Caption(), QStringLiteral("Operaciones"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Presentación"));
    EXPECT_TRUE(f.TopMost());
    EXPECT_EQ(f.Top(), vb::CLng((forms::Screen::Height() - f.Height()) / 2.0 - f.Height()));
    f.Descargar();
}

TEST(Progreso, CancelClosingByTheTitleBarAndClear)
{
    frmProgreso f;
    f.booHabilitarCancelar = true;
    f.lngIncremento = 2;
    f.lngTotal(8);
    f.Show();
    f.cmdCancelar().PerformClick();
    EXPECT_TRUE(f.booCancelarPulsado);
    EXPECT_TRUE(f.IsLoaded());
    f.Window()->close(); // as Descargar
    EXPECT_FALSE(f.IsLoaded());
    f.Avanzar();
    EXPECT_EQ(f.Units(), 0);
    f.Clear();
    EXPECT_FALSE(f.booCancelarPulsado);
    EXPECT_FALSE(f.booHabilitarCancelar);
    EXPECT_EQ(f.lngIncremento, 2);
    EXPECT_EQ(f.lngTotal(), 8);
}

TEST(Progreso, TheMainProgramDrivesItByMemberName)
{
    frmProgreso f;
    f.Show();
    f.Set(QStringLiteral("lngincremento"), 1);
    f.Set(QStringLiteral("LNGTOTAL"), 4);
    f.Set(QStringLiteral("strProceso"), QStringLiteral("Declarante 1"));
    f.Call(QStringLiteral("Avanzar"));
    f.Call(QStringLiteral("avanzar"), {QStringLiteral("Registro 2")});
    EXPECT_FLOAT_EQ(f.BarWidth(), 2447.5f);
    EXPECT_EQ(f.lblProceso().Caption(), QStringLiteral("Registro 2"));
    EXPECT_EQ(f.lblProcesoGeneral().Caption(), QStringLiteral("Declarante 1"));
    EXPECT_FALSE(f.Get(QStringLiteral("booCancelarPulsado")).toBool());
    f.Call(QStringLiteral("Descargar"));
    EXPECT_FALSE(f.IsLoaded());
}

TEST(Progreso, AFastRunTakesEveryChangeAtOnceButIsPaintedOnlyNowAndThenAndItsLastStateAtRest)
{
    frmProgreso f;
    f.lngIncremento = 1;
    f.Show();
    f.lngTotal(3000);
    EsperarEventos(60);
    Pintados pintados;
    f.lblProceso().Widget()->installEventFilter(&pintados);
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 1; i <= 3000; ++i) {
        const QString mensaje = QStringLiteral("Registro ") + QString::number(i);
        f.Avanzar(mensaje);
        ASSERT_EQ(f.lblProceso().Caption(), mensaje);
        ASSERT_EQ(f.Units(), i);
    }
    const qint64 ms = reloj.elapsed();
    EXPECT_FLOAT_EQ(f.BarWidth(), 4895.0f);
    EXPECT_EQ(f.lblProgreso().Width(), 4895);
    // Painted now and then, not at every change (unlimited, each change's events paint it): far fewer
    // paints than changes, however long a loaded machine takes over them.
    EXPECT_LT(pintados.n, 3000 / 2) << ms << " ms";
    // Once the units stop the window is painted as it stands: at once when the last change came after the
    // interval (a slow machine), else by the rest timer, which paints the window again although a paint
    // it asked for while it was not to be painted was dropped.
    const bool pintadoAlMomento = f.Window()->updatesEnabled();
    const int antes = pintados.n;
    // The rest timer fires after 40 ms; a loaded machine may take longer to deliver it.
    QElapsedTimer espera;
    espera.start();
    while (!pintadoAlMomento && pintados.n == antes && espera.elapsed() < 5000)
        forms::DoEvents();
    EXPECT_TRUE(pintadoAlMomento || pintados.n > antes) << pintados.n << " paints";
    EXPECT_TRUE(f.Window()->updatesEnabled());
    // A general-process text is drawn at once even in the middle of a run.
    f.Avanzar(QStringLiteral("Uno más"));
    f.strProceso(QStringLiteral("Declarante 2"));
    EXPECT_TRUE(f.Window()->updatesEnabled());
    f.Descargar();
    EXPECT_TRUE(f.Window() == nullptr || f.Window()->updatesEnabled());
}
