// The keys the tests type (support/Keys.h): a key for a window that the window manager has yet to
// activate waits for it, a key for no window fails the test instead of aborting the program and
// closes the modal windows shown, so that the test ends instead of waiting in their loops, and a key
// sent as the window system takes the keys away is typed again.
#include "OtroPrograma.h"
#include "forms/Form.h"
#include "support/Keys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A window with a text box, the box focused. The program's keyboard rule, which its first form sets
// up for every window, holds for it as it does for the program's own, whichever test runs first.
struct VentanaConCaja {
    VentanaConCaja()
    {
        {
            forms::Form primera(QStringLiteral("F_PRIMERA"));
        }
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

// The window system takes the keys away from the program for a moment now and then (the window
// manager re-focusing a window some time after it was asked, another program): a key sent then, after
// the window was seen holding them, reaches no window of the program, as on a user's screen, and is
// typed again once the window has the keys back. Here another program takes them as soon as the Alt
// of Alt+N is down and gives them back a moment later: the N reaches neither the box nor the button
// then, and the button is pressed once, by the key typed again.
TEST(Teclas, AKeySentAsTheWindowSystemTakesTheKeysAwayIsTypedAgainOnceTheWindowHasThem)
{
    VentanaConCaja v;
    auto* nuevo = new QPushButton(QStringLiteral("&Nuevo"), &v.ventana);
    v.ventana.layout()->addWidget(nuevo);
    int pulsado = 0;
    QObject::connect(nuevo, &QPushButton::clicked, [&] { ++pulsado; });
    v.ventana.show();
    ASSERT_TRUE(testing_support::FocusedWidgetForKeys(&v.ventana));
    OtroPrograma otro;
    ASSERT_NE(otro.suya, xcb_window_t(XCB_WINDOW_NONE)) << "no connection to the X server";
    std::atomic<bool> fin{false};
    std::thread ladron;
    bool quitadas = false;
    struct AlPulsarAlt : QObject {
        std::function<void()> paso;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt && paso)
                std::exchange(paso, nullptr)();
            return false;
        }
    } filtro;
    filtro.paso = [&] {
        // The other program takes the keys, and takes them back whenever they leave it, until Qt has
        // seen them gone; they come back to the window a moment later.
        ladron = std::thread([&] {
            while (!fin) {
                if (otro.Foco() != otro.suya) {
                    xcb_set_input_focus(otro.conexion.get(), XCB_INPUT_FOCUS_POINTER_ROOT, otro.suya, XCB_CURRENT_TIME);
                    xcb_flush(otro.conexion.get());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        quitadas =
            QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, testing_support::kXServerWait);
        QTimer::singleShot(300, &v.ventana, [&] {
            fin = true;
            ladron.join();
            v.ventana.activateWindow();
        });
    };
    v.caja->installEventFilter(&filtro);
    EXPECT_TRUE(testing_support::WindowKeyClick(&v.ventana, Qt::Key_N, Qt::AltModifier));
    EXPECT_TRUE(quitadas) << "the keys did not leave the window";
    // An access key presses its button a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado > 0; }, testing_support::kXServerWait)) << "Alt+N pressed nothing";
    QTest::qWait(300);
    EXPECT_EQ(pulsado, 1);
    EXPECT_EQ(v.caja->text(), QString()) << "the key sent while the keys were away reached the box";
    fin = true;
    if (ladron.joinable())
        ladron.join();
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
