// The keys a user types on a real screen when a window opened from a button closes: the window that
// opened it, greyed behind it while it was a modal form or a box, is active again and the next key
// reaches the control that had the focus, whether the opener waited disabled (the whole window or
// control by control) or not, and whether the child was a modal form, a window of its own, an MDI
// child or a message box. A window opened from a button takes its access keys at once.
#include "OtroPrograma.h"
#include "XServer.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/QtMessageService.h"
#include "support/Activation.h"
#include "support/DrawnDisabled.h"
#include "support/KeyboardRule.h"
#include "vb/MessageService.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace {

using testing_support::TypeKey;

// How the child opens.
enum class Hijo { Modal, Ventana, HijoMdi, Mensaje };
// How the opener waits while the child is open.
enum class Espera { Nada, VentanaDeshabilitada, ControlesDeshabilitados };

struct Caso {
    const char* nombre;
    bool abridoraMdi; // the opener is an MDI child of the main window
    Hijo hijo;
    Espera espera;
};

// A form with a drop-down list first in its tab order (as the letters of the declarants list), a
// text box, a button "&Abrir" and, as a child, a button "&Nuevo" and a cancel button.
class Ventana : public forms::Form {
public:
    explicit Ventana(const QString& nombre) : Form(nombre)
    {
        SetClientSize(4500, 2400);
        cbo = Add<forms::ComboBox>(QStringLiteral("cbo"));
        cbo->Move(3360, 240, 1000, 315);
        cbo->SetStyle(forms::ComboBox::vbComboDropdownList);
        for (const char* letra : {"A", "N", "S"})
            cbo->AddItem(QString::fromLatin1(letra));
        txt = Add<forms::TextBox>(QStringLiteral("txt"));
        txt->Move(240, 240, 3000, 300);
        abrir = Add<forms::CommandButton>(QStringLiteral("cmdAbrir"));
        abrir->Move(240, 720, 1200, 375);
        abrir->SetCaption(QStringLiteral("&Abrir"));
        nuevo = Add<forms::CommandButton>(QStringLiteral("cmdNuevo"));
        nuevo->Move(1560, 720, 1200, 375);
        nuevo->SetCaption(QStringLiteral("&Nuevo"));
        cancelar = Add<forms::CommandButton>(QStringLiteral("cmdCancelar"));
        cancelar->Move(2880, 720, 1200, 375);
        cancelar->SetCaption(QStringLiteral("Cancelar"));
        cancelar->SetCancel(true);
        connect(nuevo, &forms::Control::Click, this, [this] { ++nuevos; });
        connect(cancelar, &forms::Control::Click, this, [this] { Unload(); });
    }
    forms::ComboBox* cbo;
    forms::TextBox* txt;
    forms::CommandButton* abrir;
    forms::CommandButton* nuevo;
    forms::CommandButton* cancelar;
    int nuevos = 0;
};

// Whether the form's window holds the keyboard: its top-level window is the active one and, for an
// MDI child, its window is the active child.
bool TieneElTeclado(forms::Form& f)
{
    QWidget* w = f.Window();
    if (!w || !w->isVisible() || QApplication::activeWindow() != w->window())
        return false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return true;
}

constexpr int kEsperaGenerosa = 20000;

class FocoAlCerrar : public ::testing::TestWithParam<Caso> {};

TEST_P(FocoAlCerrar, TheNextKeyReachesTheWindowThatOpenedTheClosedOne)
{
    const Caso& c = GetParam();
    std::unique_ptr<forms::MDIForm> mdi;
    if (c.abridoraMdi) {
        mdi = std::make_unique<forms::MDIForm>(QStringLiteral("MDI_PRUEBA"));
        mdi->Load();
        mdi->Move(600, 600, 15000, 11000);
        mdi->Show();
    }
    Ventana abridora(QStringLiteral("F_ABRIDORA"));
    abridora.SetMDIChild(c.abridoraMdi);
    abridora.Load();
    abridora.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(abridora.Window()->window()));
    abridora.txt->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return abridora.txt->Edit()->hasFocus(); }, kEsperaGenerosa));

    std::unique_ptr<vb::MessageService> servicio;
    if (c.hijo == Hijo::Mensaje)
        servicio = vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());

    int nuevosEnElHijo = -1;
    bool hijoActivo = false, cerrado = false;
    QString enfocadoEnElHijo;
    // What the opener's window shows enabled behind a modal child (a modal form or a box).
    QStringList habilitadosDetras;
    const auto detras = [&] {
        // It waits greyed once the child has the keys.
        QWidget* ventana = abridora.Window()->window();
        (void)QTest::qWaitFor([&] { return !ventana->isEnabled(); }, kEsperaGenerosa);
        habilitadosDetras = testing_support::DrawnEnabled(ventana);
    };
    // The button's handler opens the child and waits for it; the user's keys on the child come from
    // a timer, as they come from the keyboard while the handler waits.
    QObject::connect(abridora.abrir, &forms::Control::Click, &abridora, [&] {
        if (c.espera == Espera::VentanaDeshabilitada)
            abridora.SetEnabled(false);
        if (c.espera == Espera::ControlesDeshabilitados)
            for (forms::Control* control : abridora.Controls())
                control->Set(QStringLiteral("Enabled"), false);
        if (c.hijo == Hijo::Mensaje) {
            QTimer::singleShot(0, &abridora, [&] {
                const auto caja = [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); };
                hijoActivo =
                    QTest::qWaitFor([&] { return caja() && QApplication::activeWindow() == caja(); }, kEsperaGenerosa);
                detras();
                cerrado = hijoActivo && TypeKey(Qt::Key_Return) && QTest::qWaitFor([&] { return !caja(); }, 2000);
                // A box the key did not reach is closed all the same, so that the test goes on.
                if (QDialog* abierta = caja())
                    abierta->reject();
            });
            vb::MsgBox(QStringLiteral("Una pregunta"), vb::vbOKOnly, QStringLiteral("Prueba"));
        } else {
            Ventana hija(QStringLiteral("F_HIJA"));
            hija.SetMDIChild(c.hijo == Hijo::HijoMdi);
            QTimer::singleShot(0, &hija, [&] {
                hijoActivo = QTest::qWaitFor([&] { return TieneElTeclado(hija); }, kEsperaGenerosa);
                if (QWidget* foco = QApplication::focusWidget())
                    enfocadoEnElHijo = foco->objectName() + QLatin1Char(' ') + foco->metaObject()->className();
                if (c.hijo == Hijo::Modal)
                    detras();
                // Its access key at once, then Escape.
                if (hijoActivo && TypeKey(Qt::Key_N, Qt::AltModifier))
                    (void)QTest::qWaitFor([&] { return hija.nuevos > 0; }, 2000);
                nuevosEnElHijo = hija.nuevos;
                cerrado = TypeKey(Qt::Key_Escape);
            });
            if (c.hijo == Hijo::Modal) {
                hija.Show(forms::vbModal);
            } else {
                hija.Show();
                hija.WaitUntilUnloaded();
            }
        }
        if (c.espera == Espera::VentanaDeshabilitada)
            abridora.SetEnabled(true);
        if (c.espera == Espera::ControlesDeshabilitados)
            for (forms::Control* control : abridora.Controls())
                control->Set(QStringLiteral("Enabled"), true);
    });

    ASSERT_TRUE(TypeKey(Qt::Key_A, Qt::AltModifier)) << "no window has the keyboard";
    ASSERT_TRUE(QTest::qWaitFor([&] { return cerrado; }, 3 * kEsperaGenerosa)) << "the child was not closed";
    if (servicio)
        vb::SetMessageService(std::move(servicio));
    EXPECT_TRUE(hijoActivo) << "the child never had the keyboard";
    if (c.hijo != Hijo::Mensaje) {
        EXPECT_EQ(nuevosEnElHijo, 1) << "Alt+N did not reach the child; focus on " << enfocadoEnElHijo.toStdString();
    }
    // Behind a modal form or a box the opener's window waits greyed whole.
    if (c.hijo == Hijo::Modal || c.hijo == Hijo::Mensaje) {
        EXPECT_TRUE(habilitadosDetras.isEmpty())
            << "drawn as enabled behind the child:\n  " << habilitadosDetras.join(QStringLiteral("\n  ")).toStdString();
    }

    // The opener has the keyboard again, its text box the focus: the next key reaches it.
    const bool activa =
        QTest::qWaitFor([&] { return TieneElTeclado(abridora) && abridora.txt->Edit()->hasFocus(); }, kEsperaGenerosa);
    QWidget* foco = QApplication::focusWidget();
    EXPECT_TRUE(activa)
        << "active window "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : std::string("none"))
        << ", focus on "
        << (foco ? (foco->objectName() + QLatin1Char(' ') + foco->metaObject()->className()).toStdString()
                 : std::string("nothing"));
    abridora.txt->SetText(QString());
    EXPECT_TRUE(TypeKey(Qt::Key_X)) << "no window has the keyboard";
    EXPECT_EQ(abridora.txt->Text(), QStringLiteral("x"));

    abridora.Unload();
    if (mdi)
        mdi->Unload();
}

INSTANTIATE_TEST_SUITE_P(
    Cierres, FocoAlCerrar,
    ::testing::Values(Caso{"ModalSobreVentana", false, Hijo::Modal, Espera::Nada},
                      Caso{"ModalSobreHijoMdi", true, Hijo::Modal, Espera::Nada},
                      Caso{"ModalSobreHijoMdiDeshabilitado", true, Hijo::Modal, Espera::ControlesDeshabilitados},
                      Caso{"VentanaSobreVentanaDeshabilitada", false, Hijo::Ventana, Espera::VentanaDeshabilitada},
                      Caso{"VentanaSobreHijoMdi", true, Hijo::Ventana, Espera::Nada},
                      Caso{"HijoMdiSobreHijoMdi", true, Hijo::HijoMdi, Espera::Nada},
                      Caso{"HijoMdiSobreHijoMdiDeshabilitado", true, Hijo::HijoMdi, Espera::VentanaDeshabilitada},
                      Caso{"HijoMdiSobreHijoMdiConControlesDeshabilitados", true, Hijo::HijoMdi,
                           Espera::ControlesDeshabilitados},
                      Caso{"MensajeSobreVentana", false, Hijo::Mensaje, Espera::Nada},
                      Caso{"MensajeSobreHijoMdiDeshabilitado", true, Hijo::Mensaje, Espera::ControlesDeshabilitados}),
    [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.nombre); });

// A list that a button opens and leaves open (the declarants list of the main window, the
// declarations list of the declarants list) takes its access keys at once, its drop-down list having
// the focus: the first key the user types is Alt+N.
TEST(ListaAbiertaPorUnBoton, TakesItsAccessKeysAtOnce)
{
    for (const bool mdi : {true, false}) {
        SCOPED_TRACE(mdi ? "an MDI child" : "a window of its own");
        std::unique_ptr<forms::MDIForm> principal;
        if (mdi) {
            principal = std::make_unique<forms::MDIForm>(QStringLiteral("MDI_PRUEBA"));
            principal->Load();
            principal->Move(600, 600, 15000, 11000);
            principal->Show();
        }
        Ventana abridora(QStringLiteral("F_ABRIDORA"));
        abridora.SetMDIChild(mdi);
        abridora.Load();
        abridora.Show();
        ASSERT_TRUE(testing_support::ActivateAsAClick(abridora.Window()->window()));
        // The list is made as the user presses the button, and shown by its handler.
        auto lista = std::make_unique<Ventana>(QStringLiteral("F_LISTA"));
        lista->SetMDIChild(mdi);
        QObject::connect(abridora.abrir, &forms::Control::Click, &abridora, [&] { lista->Show(); });
        ASSERT_TRUE(TypeKey(Qt::Key_A, Qt::AltModifier)) << "no window has the keyboard";
        ASSERT_TRUE(QTest::qWaitFor([&] { return TieneElTeclado(*lista); }, kEsperaGenerosa))
            << "the list never had the keyboard";
        // The user looks at the list before typing.
        QTest::qWait(100);
        ASSERT_TRUE(TypeKey(Qt::Key_N, Qt::AltModifier)) << "no window has the keyboard";
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(QTest::qWaitFor([&] { return lista->nuevos == 1; }, 2000))
            << "Alt+N did not reach the list; focus on "
            << (foco ? (foco->objectName() + QLatin1Char(' ') + foco->metaObject()->className()).toStdString()
                     : std::string("nothing"));
        EXPECT_EQ(lista->cbo->Text(), QString()) << "the key went to the drop-down list";
        lista->Unload();
        abridora.Unload();
        if (principal)
            principal->Unload();
    }
}

} // namespace

// The opener that is to have the keys back once it can take them (it waits with its controls
// disabled as the window it opened closes) loses that claim when the user activates another of the
// program's windows through the window manager (Alt+Tab; here xdotool asks it as a pager does):
// that window keeps the keys as the opener is given its controls back.
TEST(FocoAlCerrarAltTab, TheWindowTheWindowManagerActivatesKeepsTheKeysOverTheWaitingOpener)
{
    Ventana tercera(QStringLiteral("F_TERCERA"));
    tercera.Load();
    tercera.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(tercera.Window()));
    Ventana otra(QStringLiteral("F_OTRA"));
    otra.Load();
    otra.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(otra.Window()));
    Ventana abridora(QStringLiteral("F_ABRIDORA"));
    abridora.Load();
    abridora.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(abridora.Window()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, kEsperaGenerosa));
    {
        Ventana hija(QStringLiteral("F_HIJA"));
        hija.Load();
        hija.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return TieneElTeclado(hija); }, kEsperaGenerosa));
        for (forms::Control* control : abridora.Controls())
            control->Set(QStringLiteral("Enabled"), false);
        hija.Unload();
    }
    // Another window has the keys meanwhile (the waiting opener takes none).
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QApplication::activeWindow() && QApplication::activeWindow()->isVisible(); }, kEsperaGenerosa));
    ASSERT_EQ(testing_support::WaitForKeyboardRule(), "");
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                              QString::number(tercera.Window()->winId())});
    ASSERT_TRUE(xdotool.waitForFinished(kEsperaGenerosa) && xdotool.exitCode() == 0)
        << xdotool.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TieneElTeclado(tercera); }, kEsperaGenerosa));
    for (forms::Control* control : abridora.Controls())
        control->Set(QStringLiteral("Enabled"), true);
    QTest::qWait(2500);
    EXPECT_TRUE(TieneElTeclado(tercera)) << "active window "
                                         << (QApplication::activeWindow()
                                                 ? QApplication::activeWindow()->objectName().toStdString()
                                                 : std::string("none"));
    abridora.Unload();
    otra.Unload();
    tercera.Unload();
}

// While it gives the keys to no program's window the window manager gives them to a window of its
// own (openbox does so as a box closes, before it activates the box's owner): a child of the main
// window that closes then held them all the same, so the child that opened it and waits on it has
// them back, not the other child that the area activates as the closed one goes.
TEST(FocoAlCerrarGestor, TheOpenerHasTheKeysBackWhenAWindowClosesWhileTheWindowManagerHoldsThem)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11) << "not on X";
    xcb_connection_t* c = x11->connection();
    const xcb_window_t gestor =
        testing_support::WindowManagersWindow(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
    ASSERT_NE(gestor, xcb_window_t(XCB_WINDOW_NONE)) << "no window manager";

    forms::MDIForm mdi(QStringLiteral("MDI_PRUEBA"));
    mdi.Load();
    mdi.Move(600, 600, 15000, 11000);
    mdi.Show();
    // The other child first: the area activates the first one as the last one goes.
    Ventana otra(QStringLiteral("F_OTRA"));
    otra.SetMDIChild(true);
    otra.Load();
    otra.Show();
    Ventana abridora(QStringLiteral("F_ABRIDORA"));
    abridora.SetMDIChild(true);
    abridora.Load();
    abridora.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(mdi.Window()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TieneElTeclado(abridora); }, kEsperaGenerosa));
    {
        Ventana hija(QStringLiteral("F_HIJA"));
        hija.SetMDIChild(true);
        hija.Load();
        hija.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return TieneElTeclado(hija); }, kEsperaGenerosa));
        for (forms::Control* control : abridora.Controls())
            control->Set(QStringLiteral("Enabled"), false);
        // The window manager may give the keys back to the main window at once: they go to its own
        // window again until Qt takes none of the program's windows for the active one.
        bool enElGestor = false;
        for (int intento = 0; intento < 20 && !enElGestor; ++intento) {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, gestor, XCB_CURRENT_TIME);
            xcb_flush(c);
            enElGestor = QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 1000);
        }
        ASSERT_TRUE(enElGestor) << "Qt did not see the keys go to the window manager";
        hija.Unload();
    }
    // The window manager activates the main window then, as it does the owner of a box that closed.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(mdi.Window()->winId())});
    ASSERT_TRUE(xdotool.waitForFinished(kEsperaGenerosa) && xdotool.exitCode() == 0)
        << xdotool.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mdi.Window(); }, kEsperaGenerosa));
    // The program settles before the opener stops waiting, as a list does once its editor's handler returns.
    ASSERT_EQ(testing_support::WaitForKeyboardRule(), "");
    for (forms::Control* control : abridora.Controls())
        control->Set(QStringLiteral("Enabled"), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return TieneElTeclado(abridora); }, kEsperaGenerosa))
        << "active window "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : std::string("none"))
        << ", active child "
        << (mdi.Area()->activeSubWindow() ? mdi.Area()->activeSubWindow()->widget()->objectName().toStdString()
                                          : std::string("none"));
    EXPECT_EQ(testing_support::WaitForKeyboardRule(), "");
    otra.Unload();
    abridora.Unload();
    mdi.Unload();
}

// Another program that takes the keys as a window of the program is shown keeps them: the program
// asks the window manager for its window again only while no other program holds them, so once the
// other program stops taking them back, they stay with it.
TEST(FocoDeOtroPrograma, AWindowShownAsAnotherProgramTakesTheKeysLeavesThemToIt)
{
    // The other program, which takes the keys back whenever they leave its window, for a while.
    OtroPrograma otroProg;
    ASSERT_NE(otroProg.suya, xcb_window_t(XCB_WINDOW_NONE)) << "no connection to the X server";
    xcb_connection_t* const otro = otroProg.conexion.get();
    const xcb_window_t suya = otroProg.suya;
    const auto foco = [&] { return otroProg.Foco(); };
    std::atomic<bool> fin{false};
    std::atomic<int> recuperados{0};
    std::thread otroPrograma([&] {
        while (!fin) {
            if (foco() != suya) {
                xcb_set_input_focus(otro, XCB_INPUT_FOCUS_POINTER_ROOT, suya, XCB_CURRENT_TIME);
                xcb_flush(otro);
                ++recuperados;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    Ventana ventana(QStringLiteral("F_NUEVA"));
    ventana.Load();
    std::atomic<int> activada{0};
    const QMetaObject::Connection vigia =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [&](QWindow* w) {
            if (w && w == ventana.Window()->windowHandle())
                ++activada;
        });
    ventana.Show();
    // The window manager gives the new window the keys, and the other program takes them back, past
    // the program's first retry.
    const bool dadas = QTest::qWaitFor([&] { return activada > 0; }, kEsperaGenerosa);
    QObject::disconnect(vigia);
    if (dadas)
        QTest::qWait(1500);
    fin = true;
    otroPrograma.join();
    const int tomados = recuperados;
    ASSERT_TRUE(dadas) << "the window manager never gave the new window the keys";
    // The program asks no more: the keys stay with the other program.
    QTest::qWait(2500);
    EXPECT_EQ(foco(), suya) << "the program took the keys back from another program (it lost them " << tomados
                            << " times meanwhile)";
    EXPECT_FALSE(QApplication::activeWindow());
    ventana.Unload();
}

// While no program's window has the keys, the window manager parks them in a window of its own: they
// are nobody's there, and the program asks for its window again. Another program takes the keys from
// the active window and parks them in the window manager's window, as the window manager does when it
// gives them to no program's window: once Qt sees that the window lost them, it has them again.
TEST(FocoAparcadoEnElGestor, AWindowWhoseKeysAreParkedInTheWindowManagersWindowHasThemAgain)
{
    OtroPrograma otroProg;
    ASSERT_NE(otroProg.suya, xcb_window_t(XCB_WINDOW_NONE)) << "no connection to the X server";
    xcb_connection_t* const otro = otroProg.conexion.get();
    const xcb_window_t suya = otroProg.suya;
    const xcb_window_t gestor = testing_support::WindowManagersWindow(otro, otroProg.pantalla->root);
    ASSERT_NE(gestor, xcb_window_t(XCB_WINDOW_NONE)) << "no window manager";
    const auto foco = [&] { return otroProg.Foco(); };

    Ventana ventana(QStringLiteral("F_NUEVA"));
    ventana.Load();
    ventana.Show();
    const xcb_window_t nuestra = xcb_window_t(ventana.Window()->winId());
    const auto laTiene = [&] { return foco() == nuestra && QApplication::activeWindow() == ventana.Window(); };
    ASSERT_TRUE(QTest::qWaitFor(laTiene, kEsperaGenerosa)) << "the window never had the keys";
    ASSERT_EQ(testing_support::WaitForKeyboardRule(), "");
    // The other program takes the keys and parks them.
    bool perdidas = false;
    const QMetaObject::Connection vigia =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [&](QWindow* w) { perdidas |= !w; });
    xcb_set_input_focus(otro, XCB_INPUT_FOCUS_POINTER_ROOT, suya, XCB_CURRENT_TIME);
    xcb_set_input_focus(otro, XCB_INPUT_FOCUS_POINTER_ROOT, gestor, XCB_CURRENT_TIME);
    xcb_flush(otro);
    // Qt sees them leave; or, when they are back with the window before Qt would have told of it (Qt
    // waits a moment on a loss of the keys for their return), the program already took them back.
    const bool vistas = QTest::qWaitFor([&] { return perdidas || foco() == nuestra; }, kEsperaGenerosa);
    QObject::disconnect(vigia);
    ASSERT_TRUE(vistas) << "Qt did not see the keys leave the window (focus on "
                        << (foco() == gestor ? std::string("the window manager's window") : std::to_string(foco()))
                        << ")";
    EXPECT_TRUE(QTest::qWaitFor(laTiene, kEsperaGenerosa))
        << "the keys stayed in the window manager's window (focus on "
        << (foco() == gestor ? std::string("the window manager's window") : std::to_string(foco())) << ")";
    EXPECT_EQ(testing_support::WaitForKeyboardRule(), "");
    ventana.Unload();
}
