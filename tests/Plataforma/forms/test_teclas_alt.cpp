// Alt with a character that no access key of the window takes types nothing in any control that takes
// text (the text box, the multi-line box, the combo's edit); the access key a button owns presses it, and plain keys, Ctrl's shortcuts and the characters of
// AltGr keep working. Offscreen the keys come through the window as the window system hands them over;
// on an X server (the x_session runs) they come from xdotool on a Spanish layout, as a user types them.
#include "forms/Forms.h"
#include "support/Activation.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A window with the three controls that take text and a button that owns Alt+A.
struct Ventana {
    forms::Form form{QStringLiteral("F_TECLAS_ALT")};
    forms::TextBox* txt = form.Add<forms::TextBox>(QStringLiteral("txtNombre"));
    forms::MultiLineTextBox* mlt = form.Add<forms::MultiLineTextBox>(QStringLiteral("txtNotas"));
    forms::ComboBox* cbo = form.Add<forms::ComboBox>(QStringLiteral("cboCiudad"));
    forms::CommandButton* cmd = form.Add<forms::CommandButton>(QStringLiteral("cmdAceptar"));
    int pulsaciones = 0;

    Ventana()
    {
        form.SetClientSize(4800, 2400);
        txt->Move(120, 120, 3000, 315);
        mlt->Move(120, 540, 3000, 600);
        cbo->Move(120, 1260, 3000, 315);
        cbo->AddItem(QStringLiteral("Bilbao"));
        cbo->AddItem(QStringLiteral("Irun"));
        cmd->SetCaption(QStringLiteral("&Aceptar"));
        cmd->Move(3360, 120, 1215, 405);
        QObject::connect(cmd, &forms::CommandButton::Click, [this] { ++pulsaciones; });
    }
};

// A control of the window that takes text: its widget, how its text is set and read.
struct Caja {
    const char* nombre;
    std::function<QWidget*(Ventana&)> widget;
    std::function<void(Ventana&, const QString&)> poner;
    std::function<QString(Ventana&)> texto;
};

const Caja kCajas[] = {
    {"text box", [](Ventana& v) -> QWidget* { return v.txt->Edit(); },
     [](Ventana& v, const QString& t) { v.txt->SetText(t); }, [](Ventana& v) { return v.txt->Text(); }},
    {"multi-line box", [](Ventana& v) -> QWidget* { return v.mlt->Edit(); },
     [](Ventana& v, const QString& t) { v.mlt->SetText(t); }, [](Ventana& v) { return v.mlt->Text(); }},
    {"combo's edit", [](Ventana& v) -> QWidget* { return v.cbo->Combo(); },
     [](Ventana& v, const QString& t) { v.cbo->SetText(t); }, [](Ventana& v) { return v.cbo->Text(); }},
};

// Puts "abc" in the box, the caret at its end, and the focus in it; false when the window does not
// take the keyboard or the box does not get the focus in time (a key sent then would find no focus).
bool Preparar(Ventana& v, const Caja& caja)
{
    caja.poner(v, QStringLiteral("abc"));
    QWidget* w = caja.widget(v);
    if (!v.form.Window()->isActiveWindow() && !testing_support::ActivateAsAClick(v.form.Window()))
        return false;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->end(false);
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->end(false);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->moveCursor(QTextCursor::End);
    return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, testing_support::kXServerWait);
}

// The presses of the button: its access key presses it as a click does, shown pressed a moment first.
void EsperarPulsaciones(Ventana& v, int esperadas)
{
    if (esperadas > 0)
        (void)QTest::qWaitFor([&] { return v.pulsaciones >= esperadas; }, testing_support::kXServerWait);
    EXPECT_EQ(v.pulsaciones, esperadas);
}

// ---- offscreen and everywhere: the keys as the window system hands them to the window -------------

struct Tecla {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString texto; // the text the key carries
};
struct Caso {
    const char* nombre;
    std::vector<Tecla> teclas;
    const char* resultado;
    int pulsaciones; // of the button that owns Alt+A
};

// Through the application, as the window system's keys come (the modifiers pressed first): the
// window's access keys and shortcuts first, then the focused control.
void Enviar(QWindow* ventana, const Tecla& t)
{
    QTest::sendKeyEvent(QTest::Click, ventana, t.key, t.texto, t.mods);
}

const Caso kCasos[] = {
    {"Alt+I", {{Qt::Key_I, Qt::AltModifier, "i"}}, "abc", 0},
    {"Alt+B", {{Qt::Key_B, Qt::AltModifier, "b"}}, "abc", 0},
    {"Alt+Shift+B", {{Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, "B"}}, "abc", 0},
    {"Alt+1", {{Qt::Key_1, Qt::AltModifier, "1"}}, "abc", 0},
    {"Alt+A, the button's", {{Qt::Key_A, Qt::AltModifier, "a"}}, "abc", 1},
    {"i", {{Qt::Key_I, Qt::NoModifier, "i"}}, "abci", 0},
    {"Shift+B", {{Qt::Key_B, Qt::ShiftModifier, "B"}}, "abcB", 0},
    // AltGr on X11 (a key of the third level, the group switch) and where it comes as Ctrl+Alt.
    {"AltGr+2 as the group switch", {{Qt::Key_At, Qt::GroupSwitchModifier, "@"}}, "abc@", 0},
    {"AltGr+3 as Ctrl+Alt", {{Qt::Key_NumberSign, Qt::ControlModifier | Qt::AltModifier, "#"}}, "abc#", 0},
    {"AltGr+E as the group switch", {{Qt::Key_E, Qt::GroupSwitchModifier, QStringLiteral("€")}}, "abc€", 0},
    {"Ctrl+A then x", {{Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")}, {Qt::Key_X, {}, "x"}}, "x", 0},
    {"Ctrl+A, Ctrl+C, End, Ctrl+V",
     {{Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")},
      {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")},
      {Qt::Key_End, {}, {}},
      {Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")}},
     "abcabc", 0},
};

TEST(TeclasAlt, AltWithACharacterNoAccessKeyTakesTypesNothingAndTheOtherKeysType)
{
    Ventana v;
    v.form.Show();
    for (const Caja& caja : kCajas)
        for (const Caso& c : kCasos) {
            SCOPED_TRACE(std::string(caja.nombre) + ": " + c.nombre);
            ASSERT_TRUE(Preparar(v, caja));
            v.pulsaciones = 0;
            for (const Tecla& t : c.teclas)
                Enviar(v.form.Window()->windowHandle(), t);
            QApplication::processEvents();
            EXPECT_EQ(caja.texto(v), QString::fromUtf8(c.resultado));
            EsperarPulsaciones(v, c.pulsaciones);
        }
    v.form.Unload();
}

// ---- on an X server: the keys from xdotool, on a Spanish layout -----------------------------------

// Runs xdotool (or setxkbmap) with those arguments; its output, or a null array when it failed.
QByteArray Herramienta(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QByteArray salida = p.readAllStandardOutput();
    return salida.isNull() ? QByteArray("") : salida;
}

// The layout of the server's keyboard while it lives, then the one before.
class Distribucion {
public:
    explicit Distribucion(const QString& nueva)
    {
        for (const QByteArray& linea : Herramienta(QStringLiteral("setxkbmap"), {QStringLiteral("-query")}).split('\n'))
            if (linea.startsWith("layout:"))
                m_anterior = QString::fromUtf8(linea.mid(7).trimmed());
        m_puesta = !m_anterior.isEmpty() && !Herramienta(QStringLiteral("setxkbmap"), {nueva}).isNull();
    }
    ~Distribucion()
    {
        if (m_puesta)
            Herramienta(QStringLiteral("setxkbmap"), {m_anterior});
    }
    bool Puesta() const { return m_puesta; }

private:
    QString m_anterior;
    bool m_puesta = false;
};

// Counts the presses of F12, which the tests send after their keys: once it came, every key before
// it has been handled. F12 types nothing and no control of the window takes it.
class Testigo : public QObject {
public:
    Testigo() { qApp->installEventFilter(this); }
    ~Testigo() override { qApp->removeEventFilter(this); }
    int Vistas() const { return m_vistas; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F12)
            ++m_vistas;
        return false;
    }

private:
    int m_vistas = 0;
};

struct CasoX {
    const char* teclas; // xdotool's key names, separated by spaces
    const char* resultado;
    int pulsaciones;
};

const CasoX kCasosX[] = {
    {"alt+i", "abc", 0},
    {"alt+b", "abc", 0},
    {"alt+shift+b", "abc", 0},
    {"alt+a", "abc", 1},
    {"i", "abci", 0},
    {"shift+b", "abcB", 0},
    // The third level of the Spanish layout, as AltGr gives it.
    {"ISO_Level3_Shift+2", "abc@", 0},
    {"ISO_Level3_Shift+3", "abc#", 0},
    {"ISO_Level3_Shift+e", "abc€", 0},
    {"ctrl+a x", "x", 0},
    {"ctrl+a ctrl+c End ctrl+v", "abcabc", 0},
};

TEST(TeclasAlt, OnAnXServerTheKeysOfXdotoolOnASpanishLayoutDoTheSame)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the keys of a real keyboard come only on an X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
        GTEST_SKIP() << "xdotool and setxkbmap are needed";
    const Distribucion espanol(QStringLiteral("es"));
    ASSERT_TRUE(espanol.Puesta());
    Ventana v;
    v.form.Show();
    Testigo testigo;
    for (const Caja& caja : kCajas)
        for (const CasoX& c : kCasosX) {
            SCOPED_TRACE(std::string(caja.nombre) + ": " + c.teclas);
            ASSERT_TRUE(Preparar(v, caja));
            v.pulsaciones = 0;
            const int antes = testigo.Vistas();
            QStringList argumentos{QStringLiteral("key")};
            argumentos << QString::fromLatin1(c.teclas).split(QLatin1Char(' ')) << QStringLiteral("F12");
            ASSERT_FALSE(Herramienta(QStringLiteral("xdotool"), argumentos).isNull());
            ASSERT_TRUE(QTest::qWaitFor([&] { return testigo.Vistas() > antes; }, testing_support::kXServerWait));
            QApplication::processEvents();
            EXPECT_EQ(caja.texto(v), QString::fromUtf8(c.resultado));
            EsperarPulsaciones(v, c.pulsaciones);
        }
    v.form.Unload();
}

} // namespace
