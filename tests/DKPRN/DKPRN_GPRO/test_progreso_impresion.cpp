// The print job's progress window: the bar and its percentage, the cancel question from the button
// and from the close box, the cancel button's language, the window's life and its look behind a box.
#include "DKPRN_GPRO/Formularios/clsGestorProgreso.h"
#include "DKPRN_GPRO/Formularios/frmProgreso.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/QtMessageService.h"
#include "support/Activation.h"
#include "support/DrawnDisabled.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using DKPRN_GPRO_Formularios::clsGestorProgreso;
using DKPRN_GPRO_Formularios::frmProgreso;
using testing_support::MessageRecorder;

namespace {

// Compared with the text the form asks, so it has to match to the letter; a test that sets another
// question through strMensajeCancelacion does not use it.
const QString kPregunta = QStringLiteral("¿Está Vd. seguro que desea cancelar el proceso?");
// VB colours hold blue in the high byte and red in the low one, so 0xFF0000 is pure blue.
constexpr qint64 kAzul = 0xFF0000;

// Presses Cancel from the keyboard: focus first, then Space, which a push button takes as a click.
// The question is asked and answered inside this call, so its answer must already be queued in the
// MessageRecorder.
void PulsarCancelar(frmProgreso& f)
{
    QPushButton* b = f.cmdCancelar().Button();
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Middle of a label in the coordinates of its container. Dividing by 2.0 keeps the half unit of an
// odd width, so the comparison does not add a rounding of its own.
double Centro(const forms::Label& l)
{
    return l.Left() + l.Width() / 2.0;
}

} // namespace

// Nothing is shown here: the form is compared with its control table as it stands after
// construction, before a manager has given it a title or a language.
TEST(ProgresoImpresion, IsBuiltFromItsTable)
{
    frmProgreso f;
    EXPECT_TRUE(testing_support::MatchesTable(f, frmProgreso::Controles));
    EXPECT_EQ(f.Caption(), QStringLiteral("Nombre de la aplicación"));
    // The bar grows inside this frame, so the manager's full width and the frame's have to agree;
    // if one changes alone, 100% would stop short of the edge or run past it.
    EXPECT_EQ(f.fraEtiqueta().Width(), clsGestorProgreso::kAnchoTotal);
    // Both labels sit in the same frame, which is what makes their Left values comparable in the
    // bar test.
    EXPECT_EQ(f.lblProgreso().Container(), &f.fraEtiqueta());
    EXPECT_EQ(f.lblPorcentajeProgreso().Container(), &f.fraEtiqueta());
    EXPECT_EQ(f.lblProgreso().BackColor(), kAzul);
    EXPECT_EQ(f.lblPorcentajeProgreso().ForeColor(), 0xFFFFFF);
    EXPECT_EQ(f.cmdCancelar().Caption(), QStringLiteral("&Cancelar"));
    EXPECT_FALSE(f.booCancelado);
}

// Walks the bar through 5, 6, 37.5, 150 and 0 per cent. After each value it checks the bar and its
// label, and what the property reads back, which comes from the drawn width and not from the
// number given.
TEST(ProgresoImpresion, TheBarAndItsPercentage)
{
    MessageRecorder cajas;
    clsGestorProgreso g;
    DKPRN_GPRO::IGestorProgreso& progreso = g; // as the job holds it
    progreso.strIdioma(QStringLiteral("C"));
    progreso.strTituloProceso(QStringLiteral("Ostelmark (2013) V.1.0"));
    progreso.curProgreso(vb::Currency());
    progreso.Mostrar();
    frmProgreso& f = g.Formulario();
    forms::Label& barra = f.lblProgreso();
    forms::Label& porcentaje = f.lblPorcentajeProgreso();

    // 5% of 4995 is 249.75, rounded to 250. The bar is still too short to carry its label, so the
    // text starts at the bar's left edge on the window's own background.
    progreso.curProgreso(vb::Currency::FromUnits(5));
    EXPECT_TRUE(barra.Visible());
    EXPECT_EQ(barra.Width(), vb::CLng(5 * 4995 / 100.0));
    EXPECT_EQ(porcentaje.Caption(), QStringLiteral("5%"));
    EXPECT_TRUE(porcentaje.Visible());
    EXPECT_EQ(porcentaje.Left(), barra.Left());
    EXPECT_EQ(porcentaje.BackColor(), forms::ColorToVB(QApplication::palette().color(QPalette::Window)));
    EXPECT_EQ(progreso.curProgreso(), vb::Currency::FromUnits(5));

    // The first whole percentage with the label over the bar: 6% of 4995 is 299.7, so the width is
    // 300, and the text is centred on the bar and takes its blue as background.
    progreso.curProgreso(vb::Currency::FromUnits(6));
    EXPECT_EQ(barra.Width(), vb::CLng(6 * 4995 / 100.0));
    EXPECT_EQ(porcentaje.Caption(), QStringLiteral("6%"));
    EXPECT_EQ(porcentaje.BackColor(), kAzul);
    // Positions are whole units, so two centres can differ by a fraction; one unit is the
    // tolerance.
    EXPECT_LE(std::abs(Centro(porcentaje) - Centro(barra)), 1.0);
    EXPECT_EQ(progreso.curProgreso(), vb::Currency::FromUnits(6));

    // A percentage with decimals is written as an amount is.
    progreso.curProgreso(vb::Currency::FromDouble(37.5));
    EXPECT_EQ(porcentaje.Caption(), QStringLiteral("37,5%"));
    EXPECT_EQ(progreso.curProgreso(), vb::Currency::FromUnits(37)); // 1873 of 4995 twips

    // Values over 100 are cut to 100 before drawing: width, caption and the value read back all
    // show the limit, not 150.
    progreso.curProgreso(vb::Currency::FromUnits(150));
    EXPECT_EQ(barra.Width(), 4995);
    EXPECT_EQ(porcentaje.Caption(), QStringLiteral("100%"));
    EXPECT_EQ(porcentaje.BackColor(), kAzul);
    EXPECT_LE(std::abs(Centro(porcentaje) - (barra.Left() + 4995 / 2.0)), 1.0);
    EXPECT_EQ(progreso.curProgreso(), vb::Currency::FromUnits(100));

    // Zero hides both labels and also resets them: the width goes to 0 and the percentage returns
    // to the left edge, with nothing left of the centred 100%.
    progreso.curProgreso(vb::Currency());
    EXPECT_FALSE(barra.Visible());
    EXPECT_FALSE(porcentaje.Visible());
    EXPECT_EQ(barra.Width(), 0);
    EXPECT_EQ(porcentaje.Left(), barra.Left());
    EXPECT_EQ(progreso.curProgreso(), vb::Currency());
    EXPECT_EQ(cajas.Count(), 0);
}

// Asks three times on the same window: No from the button, No from the close box, Yes from the
// button. The order matters, since the flag has to be still false when the last question is put.
TEST(ProgresoImpresion, NoToTheCancelQuestionKeepsTheWindowOpenAndYesCancels)
{
    MessageRecorder cajas;
    clsGestorProgreso g;
    g.strTituloProceso(QStringLiteral("Presentación"));
    g.Mostrar();
    frmProgreso& f = g.Formulario();

    // The process title set above heads the question box, so the third argument checks that it
    // reached the form.
    cajas.Expect(kPregunta, vb::vbNo, QStringLiteral("Presentación"));
    PulsarCancelar(f);
    EXPECT_FALSE(g.booCancelado());
    EXPECT_TRUE(f.IsVisible());
    EXPECT_EQ(cajas.Last().style, int(vb::vbYesNo | vb::vbQuestion));

    cajas.Expect(kPregunta, vb::vbNo);
    // Closing goes through the form's own close handling, which asks the same question; a No must
    // refuse the close, leaving the form loaded as well as visible.
    f.Window()->close(); // the close box
    EXPECT_FALSE(g.booCancelado());
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.IsVisible());

    cajas.Expect(kPregunta, vb::vbYes);
    PulsarCancelar(f);
    EXPECT_TRUE(g.booCancelado());
    EXPECT_TRUE(f.IsVisible()); // the caller decides when to stop
}

TEST(ProgresoImpresion, YesFromTheCloseBoxCancelsAndClosesAndTheQuestionCanChange)
{
    MessageRecorder cajas;
    clsGestorProgreso g;
    // Replaces the default question, so the box expected below carries this text and not
    // kPregunta.
    g.strMensajeCancelacion(QStringLiteral("¿Cancelar la presentación?"));
    g.Mostrar();
    cajas.Expect(QStringLiteral("¿Cancelar la presentación?"), vb::vbYes);
    // Unlike a Yes to the button, which leaves the window open, a Yes here lets the close go on
    // and the form unloads.
    g.Formulario().Window()->close();
    EXPECT_TRUE(g.booCancelado());
    // Reaching the form through the manager must not load it again, or this check would find it
    // loaded.
    EXPECT_FALSE(g.Formulario().IsLoaded());
}

TEST(ProgresoImpresion, TheCancelCaptionFollowsTheLanguageSetBeforeTheWindowLoads)
{
    // Case and surrounding spaces do not count: " C " and "c" both give Spanish. An empty language
    // gives the Basque caption, as "E" does.
    for (const auto& [idioma, caption] : {std::pair{"e", "&Utzi"},
                                          {"E", "&Utzi"},
                                          {"c", "&Cancelar"},
                                          {" C ", "&Cancelar"},
                                          {"", "&Utzi"}}) {
        // A new manager for each pass, because the caption is settled when its window loads and
        // would not follow a second language.
        clsGestorProgreso g;
        g.strIdioma(QString::fromUtf8(idioma));
        g.Mostrar();
        EXPECT_EQ(g.Formulario().cmdCancelar().Caption(), QString::fromUtf8(caption)) << idioma;
    }
    clsGestorProgreso g;
    g.strIdioma(QStringLiteral("E"));
    g.strProcesoEnCurso(QStringLiteral("Leyendo")); // the first touch loads the window
    // Too late for the caption: the window loaded under "E", so the button keeps "&Utzi" although
    // the language is now "C".
    g.strIdioma(QStringLiteral("C"));
    g.Mostrar();
    EXPECT_EQ(g.Formulario().cmdCancelar().Caption(), QStringLiteral("&Utzi"));
    EXPECT_EQ(g.Formulario().lblProceso().Caption(), QStringLiteral("Leyendo"));
}

TEST(ProgresoImpresion, ShownModelessCentredWithTheBusyPointerUntilItGoes)
{
    {
        // The manager lives in this inner block so that its end, and with it the window's, comes
        // before the pointer is checked below.
        clsGestorProgreso g;
        g.strTituloProceso(QStringLiteral("Ostelmark"));
        g.strProcesoGeneral(QStringLiteral("Declaración 3"));
        g.Mostrar();
        frmProgreso& f = g.Formulario();
        EXPECT_TRUE(f.IsVisible());
        EXPECT_FALSE(f.IsModal());
        EXPECT_EQ(forms::Screen::MousePointer(), int(forms::vbHourglass));
        EXPECT_EQ(f.Caption(), QStringLiteral("Ostelmark"));
        EXPECT_EQ(f.lblProcesoGeneral().Caption(), QStringLiteral("Declaración 3"));
        EXPECT_EQ(f.Left(), vb::CLng((forms::Screen::Width() - f.Width()) / 2.0));
        EXPECT_EQ(f.Top(), vb::CLng((forms::Screen::Height() - f.Height()) / 2.0));
        // No progress has been set yet, so the bar starts with no width.
        EXPECT_EQ(f.lblProgreso().Width(), 0);
    }
    EXPECT_EQ(forms::Screen::MousePointer(), int(forms::vbDefault));
}

// Behind the box that ends a job (the outputs written) the progress window waits greyed whole, its
// cancel button with it, and it takes input again once the box is answered.
TEST(ProgresoImpresion, BehindTheJobsClosingBoxTheWindowIsGreyedWhole)
{
    // The real Qt boxes are needed here, because a recorded answer opens no modal window to grey
    // the one behind. The previous service is kept and put back at the end.
    auto anterior = vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());
    {
        clsGestorProgreso g;
        g.strIdioma(QStringLiteral("C"));
        g.strTituloProceso(QStringLiteral("Ostelmark (2013) V.1.0"));
        g.Mostrar();
        frmProgreso& f = g.Formulario();
        bool mostrada = false;
        QStringList habilitados;
        // Context of the timer below: if it is destroyed first, Qt drops the pending call, which
        // holds references to the locals of this block.
        QObject contexto;
        // MsgBox does not return until the box is answered, so the look at the window is queued
        // beforehand and runs inside the box's own event loop.
        QTimer::singleShot(0, &contexto, [&] {
            auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            mostrada = testing_support::WaitUntilActive(caja) && caja->isEnabled();
            // The window waits greyed once the box has the keys.
            (void)QTest::qWaitFor([&] { return !f.Window()->isEnabled(); }, 5000);
            // Collected while the box is still open; once it is answered the window is enabled
            // again and the list would say nothing.
            habilitados = testing_support::DrawnEnabled(f.Window());
            // Ends the box, which lets MsgBox return and the checks after it run.
            caja->reject();
        });
        vb::MsgBox(QStringLiteral("Soporte generado correctamente: /tmp/A1234567"), vb::vbInformation,
                   QStringLiteral("Ostelmark"));
        EXPECT_TRUE(mostrada) << "no box was shown";
        EXPECT_TRUE(habilitados.isEmpty()) << "drawn as enabled behind the box:\n  "
                                           << habilitados.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(f.Window()->isEnabled());
        EXPECT_TRUE(f.cmdCancelar().Enabled());
    }
    vb::SetMessageService(std::move(anterior));
}
