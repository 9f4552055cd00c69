// Where a window manager shows a dialog: centred on the window that opened it (given as its owner or
// the window active when it opens) or on the screen, as its StartUpPosition says, whatever place its
// design gave it; and in front of that window. MDI children open at their design's size and place,
// or maximised, and keep them when another child closes.
#include "forms/Form.h"
#include "support/Activation.h"
#include "support/OnScreen.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::DescribeRect;
using testing_support::Framed;

QPoint Centro(const QRect& r)
{
    return r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
}

struct Caso {
    const char* nombre;
    int posicion;     // the dialog's StartUpPosition
    bool conPropietario; // shown with its owner named, or with the owner only active
    bool enPantalla; // centred on the screen rather than on the owner
    bool sinTitulo = false; // a window without title bar, which gets no frame
    bool sinEspera = false; // shown without the modal flag, its opener waiting for it
    bool sinActiva = false; // shown while no window is active yet, as the window system may leave it
};

class Colocacion : public ::testing::TestWithParam<Caso> {};

TEST_P(Colocacion, TheDialogIsCentredAndInFrontOfItsOwner)
{
    const Caso& c = GetParam();
    forms::Form propietario(QStringLiteral("F_PROPIETARIO"));
    propietario.SetClientSize(9000, 6000);
    propietario.Load();
    propietario.Move(3000, 1500, 9000, 6000); // away from the screen's centre
    propietario.Show();
    ASSERT_TRUE(Framed(propietario.Window()));
    ASSERT_TRUE(testing_support::ActivateAsAClick(propietario.Window()));

    forms::Form dialogo(QStringLiteral("F_DIALOGO"));
    dialogo.SetClientSize(4000, 2000);
    dialogo.SetStartUpPosition(c.posicion);
    dialogo.Load();
    dialogo.Move(0, 0, 4000, 2000); // the design's place, at the screen's corner
    if (c.sinTitulo)
        dialogo.Window()->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    QRect marco, sobre;
    QWindow* padre = nullptr;
    bool delante = false;
    QTimer::singleShot(0, &dialogo, [&] {
        if (Framed(dialogo.Window())) {
            // The places once both have settled.
            marco = testing_support::FrameOf(dialogo.Window());
            sobre = c.enPantalla ? propietario.Window()->screen()->availableGeometry()
                                 : testing_support::FrameOf(propietario.Window());
            padre = dialogo.Window()->windowHandle()->transientParent();
            delante = testing_support::WaitUntilActive(dialogo.Window());
        }
        dialogo.Unload();
    });
    // Between the close of one window and the activation of the next, no window is active.
    if (c.sinActiva)
        QApplication::setActiveWindow(nullptr);
    if (c.sinEspera) {
        dialogo.Show(forms::vbModeless, c.conPropietario ? &propietario : nullptr);
        dialogo.WaitUntilUnloaded();
    } else {
        dialogo.Show(forms::vbModal, c.conPropietario ? &propietario : nullptr);
    }

    ASSERT_TRUE(marco.isValid()) << "the dialog was not framed";
    const QPoint d = Centro(marco) - Centro(sobre);
    // The window manager may settle a transient window by up to its title bar; one without a frame
    // stays where it was put.
    const int titulo =
        c.sinTitulo ? 0 : propietario.Window()->geometry().top() - propietario.Window()->frameGeometry().top();
    const std::string donde = QStringLiteral("dialog %1 over %2").arg(DescribeRect(marco), DescribeRect(sobre)).toStdString();
    EXPECT_LE(std::abs(d.x()), 4) << donde;
    EXPECT_LE(std::abs(d.y()), titulo + 2) << donde;
    EXPECT_EQ(padre, propietario.Window()->windowHandle());
    EXPECT_TRUE(delante);
    propietario.Unload();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogos, Colocacion,
    ::testing::Values(Caso{"SobreElPropietario", forms::vbStartUpOwner, true, false},
                      Caso{"SobreLaVentanaActiva", forms::vbStartUpOwner, false, false},
                      Caso{"PorDefectoSobreLaVentanaActiva", forms::vbStartUpWindowsDefault, false, false},
                      Caso{"EnLaPantalla", forms::vbStartUpScreen, true, true},
                      Caso{"SinTituloSobreElPropietario", forms::vbStartUpOwner, true, false, true},
                      Caso{"SinEsperaSobreLaVentanaActiva", forms::vbStartUpWindowsDefault, false, false, false, true},
                      Caso{"SinEsperaSobreElPropietario", forms::vbStartUpOwner, true, false, false, true},
                      Caso{"SobreLaVentanaQueTuvoElTeclado", forms::vbStartUpOwner, false, false, false, false, true},
                      Caso{"SinEsperaSobreLaVentanaQueTuvoElTeclado", forms::vbStartUpWindowsDefault, false, false,
                           false, true, true}),
    [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.nombre); });

struct Borde {
    const char* nombre;
    QRect propietario;    // the owner's place and size, in twips (empty: no owner)
    int posicion;         // the dialog's StartUpPosition
    QRect dialogo;        // the dialog's place (Move) and size, in twips
    bool arribaIzquierda; // larger than the screen: at the free area's top left corner
};

class EnLaPantalla : public ::testing::TestWithParam<Borde> {};

// Wherever its owner stands and whatever place it gives itself, a window opens with its frame inside
// the screen's free area: centred as its StartUpPosition says, then moved back from any edge it would
// cross; a window larger than the screen at the area's top left corner.
TEST_P(EnLaPantalla, TheWindowOpensWhollyInsideTheScreen)
{
    const Borde& c = GetParam();
    std::unique_ptr<forms::Form> propietario;
    if (!c.propietario.isEmpty()) {
        propietario = std::make_unique<forms::Form>(QStringLiteral("F_PROPIETARIO"));
        propietario->Load();
        propietario->Move(c.propietario.x(), c.propietario.y(), c.propietario.width(), c.propietario.height());
        propietario->Show();
        ASSERT_TRUE(Framed(propietario->Window()));
        ASSERT_TRUE(testing_support::ActivateAsAClick(propietario->Window()));
    }
    forms::Form dialogo(QStringLiteral("F_DIALOGO"));
    dialogo.SetStartUpPosition(c.posicion);
    dialogo.Load();
    dialogo.Move(c.dialogo.x(), c.dialogo.y(), c.dialogo.width(), c.dialogo.height());
    QRect marco;
    QTimer::singleShot(0, &dialogo, [&] {
        if (Framed(dialogo.Window()))
            marco = testing_support::FrameOf(dialogo.Window());
        dialogo.Unload();
    });
    dialogo.Show(forms::vbModal, propietario.get());

    ASSERT_TRUE(marco.isValid()) << "the dialog was not framed";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string donde = QStringLiteral("dialog %1 in %2").arg(DescribeRect(marco), DescribeRect(area)).toStdString();
    if (c.arribaIzquierda)
        EXPECT_EQ(marco.topLeft(), area.topLeft()) << donde;
    else
        EXPECT_TRUE(area.contains(marco)) << donde;
    if (propietario)
        propietario->Unload();
}

// The screen is 1280 by 1024 pixels: 19200 by 15360 twips.
INSTANTIATE_TEST_SUITE_P(
    Bordes, EnLaPantalla,
    ::testing::Values(Borde{"SobreUnPropietarioEnLaEsquinaInferiorDerecha", QRect(15000, 12000, 4000, 3000),
                            forms::vbStartUpOwner, QRect(0, 0, 9000, 7000), false},
                      Borde{"SobreUnPropietarioPequenoEnLaEsquinaSuperiorIzquierda", QRect(0, 0, 3000, 1500),
                            forms::vbStartUpWindowsDefault, QRect(0, 0, 11205, 7155), false},
                      Borde{"ConSuPropioSitioFueraDeLaPantalla", QRect(), forms::vbStartUpManual,
                            QRect(15000, 13000, 9600, 6780), false},
                      Borde{"MasGrandeQueLaPantalla", QRect(), forms::vbStartUpScreen, QRect(0, 0, 21000, 16500),
                            true}),
    [](const ::testing::TestParamInfo<Borde>& p) { return std::string(p.param.nombre); });

// A window that its own code placed (as a progress window places itself above the screen's centre)
// opens there, with or without an owner, unless its StartUpPosition centres it.
TEST(SuPropioSitio, AWindowPlacedByItsCodeOpensThere)
{
    forms::Form propietario(QStringLiteral("F_PROPIETARIO"));
    propietario.Load();
    propietario.Move(3000, 1500, 9000, 6000);
    propietario.Show();
    ASSERT_TRUE(Framed(propietario.Window()));
    ASSERT_TRUE(testing_support::ActivateAsAClick(propietario.Window()));
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "without the modal flag");
        forms::Form avance(QStringLiteral("F_AVANCE_PRUEBA"));
        avance.SetClientSize(5235, 1860);
        avance.Load();
        avance.Move(6000, 4500); // its own place
        const QPoint sitio(400, 300);
        QRect marco;
        QTimer::singleShot(0, &avance, [&] {
            if (Framed(avance.Window()))
                marco = testing_support::FrameOf(avance.Window());
            avance.Unload();
        });
        if (modal) {
            avance.Show(forms::vbModal);
        } else {
            avance.Show();
            avance.WaitUntilUnloaded();
        }
        ASSERT_TRUE(marco.isValid()) << "the window was not framed";
        EXPECT_EQ(marco.topLeft(), sitio) << DescribeRect(marco).toStdString();
    }
    propietario.Unload();
}

// The window inside an MDI child, in the main window's client area: its place and size in pixels.
QRect EnElArea(forms::Form& hijo)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(hijo.Window()->parentWidget());
    return sub ? QRect(sub->pos(), hijo.Window()->size()) : QRect();
}

TEST(HijosMdi, OpenAtTheirDesignSizeAndKeepItWhenAnotherCloses)
{
    forms::MDIForm mdi(QStringLiteral("MDI"));
    mdi.Load();
    mdi.Move(0, 0, 15000, 11000);
    mdi.Show();
    ASSERT_TRUE(Framed(mdi.Window()));

    forms::Form lista(QStringLiteral("F_LISTA_PRUEBA"));
    lista.SetMDIChild(true);
    lista.Load();
    lista.Move(600, 300, 9000, 6000);
    lista.Show();
    QTest::qWait(100);
    const QRect diseno(40, 20, 600, 400);
    EXPECT_EQ(EnElArea(lista).size(), diseno.size());
    EXPECT_EQ(EnElArea(lista).topLeft(), diseno.topLeft());

    // A child sized only by its client area opens at that size too.
    forms::Form editor(QStringLiteral("F_EDITOR_PRUEBA"));
    editor.SetMDIChild(true);
    editor.SetClientSize(6000, 4500);
    editor.Load();
    editor.Show();
    QTest::qWait(100);
    EXPECT_EQ(EnElArea(editor).size(), QSize(400, 300));
    EXPECT_EQ(editor.ScaleWidth(), 6000);

    editor.Unload();
    QTest::qWait(100);
    EXPECT_EQ(EnElArea(lista), diseno) << "the list changed when the editor closed";
    EXPECT_EQ(lista.ScaleWidth(), 9000);

    // A child that asks to be maximised before it is shown opens maximised.
    forms::Form grande(QStringLiteral("F_GRANDE_PRUEBA"));
    grande.SetMDIChild(true);
    grande.SetClientSize(3000, 2000);
    grande.Load();
    grande.SetWindowState(forms::vbMaximized);
    grande.Show();
    QTest::qWait(100);
    EXPECT_EQ(grande.WindowState(), forms::vbMaximized);
    grande.Unload();
    mdi.Unload();
}

// A child whose place would take it across the main window's work area opens moved back into it, as
// far as it fits; one larger than the work area opens at its top left corner and the area scrolls to
// the rest of it.
TEST(HijosMdi, AChildTheWorkAreaCannotShowWholeIsMovedIntoItOrReachedByScrolling)
{
    forms::MDIForm mdi(QStringLiteral("MDI"));
    mdi.Load();
    mdi.Move(0, 0, 9000, 7500);
    mdi.Show();
    ASSERT_TRUE(Framed(mdi.Window()));
    QMdiArea* area = mdi.Area();
    const auto visible = [&](QMdiSubWindow* sub) {
        return QRect(QPoint(), area->viewport()->size()).contains(sub->geometry());
    };

    // Placed by its code below the work area (centred on a screen taller than the main window).
    forms::Form bajo(QStringLiteral("F_BAJO_PRUEBA"));
    bajo.SetMDIChild(true);
    bajo.SetClientSize(6000, 3000);
    bajo.Load();
    bajo.Move(1500, 6000, 6000, 3000);
    bajo.Show();
    QTest::qWait(100);
    auto* sub = qobject_cast<QMdiSubWindow*>(bajo.Window()->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(visible(sub)) << DescribeRect(sub->geometry()).toStdString() << " in "
                              << DescribeRect(QRect(QPoint(), area->viewport()->size())).toStdString();
    EXPECT_EQ(sub->x(), 100) << "moved across although it fitted";
    EXPECT_EQ(bajo.Window()->size(), QSize(400, 200));
    bajo.Unload();

    // Larger than the work area: its bottom right corner is reached by scrolling.
    forms::Form grande(QStringLiteral("F_GRANDE_PRUEBA"));
    grande.SetMDIChild(true);
    grande.SetClientSize(12000, 9000);
    grande.Load();
    grande.Show();
    QTest::qWait(100);
    sub = qobject_cast<QMdiSubWindow*>(grande.Window()->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(grande.Window()->size(), QSize(800, 600));
    ASSERT_TRUE(area->verticalScrollBar()->isVisible() && area->horizontalScrollBar()->isVisible());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    QTest::qWait(50);
    const QPoint esquina = sub->geometry().bottomRight();
    EXPECT_TRUE(QRect(QPoint(), area->viewport()->size()).contains(esquina))
        << DescribeRect(sub->geometry()).toStdString() << " in "
        << DescribeRect(QRect(QPoint(), area->viewport()->size())).toStdString();
    grande.Unload();
    mdi.Unload();
}

} // namespace
