// The keys the tests type (support/Keys.h): a key for a window that the window manager has yet to
// activate waits for it, and a key for no window fails the test instead of aborting the program and
// closes the modal windows shown, so that the test ends instead of waiting in their loops.
#include "forms/Form.h"
#include "support/Keys.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window with a text box, the box focused.
struct VentanaConCaja {
    VentanaConCaja()
    {
        ventana.setObjectName(QStringLiteral("F_TECLAS"));
        auto* capa = new QVBoxLayout(&ventana);
        caja = new QLineEdit(&ventana);
        capa->addWidget(caja);
        caja->setFocus();
        ventana.resize(300, 80);
    }
    QWidget ventana;
    QLineEdit* caja;
};

// Typed at once after the window is shown, before the window manager has activated it.
TEST(Teclas, KeysForAWindowJustShownReachItsFocusedBox)
{
    {
        VentanaConCaja v;
        v.ventana.show();
        ASSERT_TRUE(testing_support::FocusKeyClicks(&v.ventana, QStringLiteral("ab")));
        EXPECT_TRUE(v.ventana.isActiveWindow());
        EXPECT_EQ(v.caja->text(), QStringLiteral("ab"));
    }
    {
        VentanaConCaja v;
        v.ventana.show();
        ASSERT_TRUE(testing_support::KeyClicks(nullptr, QStringLiteral("cd")));
        EXPECT_EQ(v.caja->text(), QStringLiteral("cd"));
        ASSERT_TRUE(testing_support::KeyClick(v.caja, Qt::Key_Backspace));
        EXPECT_EQ(v.caja->text(), QStringLiteral("c"));
    }
}

TEST(Teclas, AKeyForAWindowNotShownOrForNoWindowFailsTheTestNamingIt)
{
    VentanaConCaja v;
    bool enviada = true;
    EXPECT_NONFATAL_FAILURE(enviada = testing_support::KeyClick(v.caja, Qt::Key_A), "F_TECLAS is not shown");
    EXPECT_FALSE(enviada);
    EXPECT_NONFATAL_FAILURE(enviada = testing_support::FocusKeyClick(&v.ventana, Qt::Key_A), "F_TECLAS is not shown");
    EXPECT_FALSE(enviada);
    EXPECT_NONFATAL_FAILURE(enviada = testing_support::KeyClick(nullptr, Qt::Key_Escape), "no window is shown");
    EXPECT_FALSE(enviada);
    EXPECT_EQ(v.caja->text(), QString());
}

} // namespace

// A step in front of a modal form that fails (its key finds no window to take it) closes the modal
// form: the call that showed it returns and the test goes on to its end.
TEST(Teclas, AFailedKeyClosesTheModalWindowsAndTheCallThatShowedThemReturns)
{
    forms::Form dialogo(QStringLiteral("F_MODAL"));
    VentanaConCaja oculta;
    bool intentada = false, guardia = false;
    QObject paso; // the step goes with the test's locals
    QTimer::singleShot(0, &paso, [&] {
        EXPECT_NONFATAL_FAILURE(testing_support::KeyClick(oculta.caja, Qt::Key_A), "F_TECLAS is not shown");
        intentada = true;
    });
    // Had the failed key left it open, the test would wait here for ever: a guard ends the wait.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardia = true;
        dialogo.Hide();
    });
    guard.start(testing_support::kXServerWait);
    dialogo.Show(forms::vbModal);
    EXPECT_TRUE(intentada);
    EXPECT_FALSE(guardia) << "the failed key left the modal form open";
    EXPECT_FALSE(dialogo.IsVisible());
    dialogo.Unload();
}
