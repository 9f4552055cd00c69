// A window that does not lay its controls out again when resized keeps at least the size its design
// (or its own code) gave it: the window manager cannot shrink it until its buttons vanish. One that
// lays itself out (a Resize handler) may be made smaller.
#include "forms/ControlKinds.h"
#include "forms/Form.h"
#include "support/Activation.h"

#include <QMainWindow>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kDialogo[] = {
    {"cmd", 0, CommandButton, {}, {3000, 1500, 1200, 375}, {{"Caption", "&Aceptar"}}},
};

class F_FIJA : public forms::Form {
public:
    F_FIJA() : Form(QStringLiteral("F_FIJA"))
    {
        SetClientSize(4500, 2200);
        Build(kDialogo);
    }
};

class F_ADAPTABLE : public forms::Form {
public:
    F_ADAPTABLE() : Form(QStringLiteral("F_ADAPTABLE"))
    {
        SetClientSize(4500, 2200);
        Build(kDialogo);
    }
    int redimensiones = 0;

protected:
    void Form_Resize() override { ++redimensiones; }
};

bool Enmarcada(QWidget* w)
{
    return QTest::qWaitForWindowExposed(w) &&
           QTest::qWaitFor([&] { return w->windowHandle() && !w->windowHandle()->frameMargins().isNull(); }, 10000);
}

// Asks for the window `menos` pixels smaller each way, as a drag of its corner would, and returns the
// size it has once the request has been handled.
QSize Encoger(QMainWindow* w, int menos)
{
    const QSize pedido = w->size() - QSize(menos, menos);
    w->windowHandle()->resize(pedido);
    (void)QTest::qWaitFor([&] { return w->size() == pedido; }, 1000);
    return w->size();
}

TEST(TamanoMinimo, AWindowWithoutLayoutIsNotShrunkBelowItsDesign)
{
    F_FIJA f;
    f.Show();
    QMainWindow* w = f.Window();
    ASSERT_TRUE(Enmarcada(w));
    const QSize diseno = w->size();
    EXPECT_EQ(w->minimumSize(), diseno);
    EXPECT_EQ(w->windowHandle()->minimumSize(), diseno) << "the window manager is told the minimum";
    EXPECT_EQ(Encoger(w, 60), diseno);
    // It may still grow.
    w->resize(diseno + QSize(30, 20));
    // The window takes a size at once; the window manager's answer comes later.
    EXPECT_TRUE(testing_support::WaitUntilSettled(w));
    EXPECT_EQ(w->size(), diseno + QSize(30, 20));

    // A smaller size given by the form's code is its new design.
    f.Move(f.Left(), f.Top(), 3900, 2000);
    const QSize nuevo(3900 / 15, 2000 / 15);
    EXPECT_TRUE(testing_support::WaitUntilSettled(w));
    EXPECT_EQ(w->size(), nuevo) << w->width() << "x" << w->height();
    EXPECT_EQ(w->minimumSize(), nuevo);
    EXPECT_EQ(Encoger(w, 40), nuevo);
    f.Unload();
}

TEST(TamanoMinimo, AWindowThatLaysItselfOutMayBeShrunk)
{
    F_ADAPTABLE f;
    f.Show();
    QMainWindow* w = f.Window();
    ASSERT_TRUE(Enmarcada(w));
    const QSize diseno = w->size();
    EXPECT_LT(w->minimumSize().width(), diseno.width());
    EXPECT_EQ(Encoger(w, 60), diseno - QSize(60, 60));
    EXPECT_GT(f.redimensiones, 0);
    f.Unload();
}

} // namespace
