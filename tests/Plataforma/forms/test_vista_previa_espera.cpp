// Key preview (the form sees its controls' characters first) and the caller's wait for a form shown
// without the modal flag.
#include "forms/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Logs key presses and the unload in orden, so a test can compare the order in which form and box
// saw a key. The form's own events arrive through overridden virtuals; the two boxes share one
// handler, bound by name, which gets the box's index first.
class F_TECLAS : public forms::Form {
public:
    F_TECLAS() : Form(QStringLiteral("F_TECLAS"))
    {
        for (int i = 0; i < 2; ++i)
            Add<forms::TextBox>(QStringLiteral("txt"), i)->Move(0, i * 400, 2000, 300);
        On("txt_KeyPress", &F_TECLAS::txt_KeyPress);
    }
    QStringList orden;
    int sustituto = -1; // the character the form turns every key into; 0 drops it

protected:
    void Form_KeyPress(int& KeyAscii) override
    {
        // Logged before the replacement, so this entry holds the character typed and the box's
        // entry what the form made of it: with sustituto 'Z', a typed d gives form 100 and then
        // txt(1) 90. The default -1 leaves the character as it came.
        orden << QStringLiteral("form %1").arg(KeyAscii);
        if (sustituto >= 0)
            KeyAscii = sustituto;
    }
    void Form_Unload(int&) override { orden << QStringLiteral("Unload"); }

private:
    void txt_KeyPress(int Index, int& KeyAscii) { orden << QStringLiteral("txt(%1) %2").arg(Index).arg(KeyAscii); }
};

QLineEdit* Linea(forms::Form& f, int i)
{
    // The cast is unchecked, so i must be the index of a TextBox, here 0 or 1.
    return static_cast<forms::TextBox&>(f.Ctl(QStringLiteral("txt"), i)).Edit();
}

TEST(KeyPreview, TheFormSeesTheKeyBeforeTheControlAndMayDropOrReplaceIt)
{
    F_TECLAS f;
    EXPECT_FALSE(forms::ToBool(f.Get(QStringLiteral("KeyPreview"))));
    f.Show();
    QTest::keyClick(Linea(f, 0), Qt::Key_A);
    EXPECT_EQ(f.orden, QStringList{QStringLiteral("txt(0) 97")});

    f.orden.clear();
    f.Set(QStringLiteral("KeyPreview"), true);
    QTest::keyClick(Linea(f, 0), Qt::Key_B);
    EXPECT_EQ(f.orden, (QStringList{QStringLiteral("form 98"), QStringLiteral("txt(0) 98")}));

    f.orden.clear();
    f.sustituto = 0;
    // Return arrives as character 13. With 0 put in its place neither key reaches txt_KeyPress,
    // and the c does not get into the text.
    QTest::keyClick(Linea(f, 1), Qt::Key_Return);
    QTest::keyClick(Linea(f, 1), Qt::Key_C);
    EXPECT_EQ(f.orden, (QStringList{QStringLiteral("form 13"), QStringLiteral("form 99")}));
    EXPECT_EQ(Linea(f, 1)->text(), QString());

    f.orden.clear();
    f.sustituto = 'Z';
    QTest::keyClick(Linea(f, 1), Qt::Key_D);
    EXPECT_EQ(f.orden, (QStringList{QStringLiteral("form 100"), QStringLiteral("txt(1) 90")}));
    EXPECT_EQ(Linea(f, 1)->text(), QStringLiteral("Z"));
    f.Unload();
}

namespace {
// A form that turns Enter into Tab, with a box and the default Aceptar and Cancelar buttons.
class F_ENTER_TAB : public forms::Form {
public:
    F_ENTER_TAB() : Form(QStringLiteral("F_ENTER_TAB"))
    {
        Add<forms::TextBox>(QStringLiteral("txt"), 0)->Move(0, 0, 2000, 300);
        for (int i = 0; i < 2; ++i) {
            auto* b = Add<forms::CommandButton>(QStringLiteral("cmd"), i);
            b->Move(i * 1300, 600, 1200, 375);
            b->SetCaption(i == 0 ? QStringLiteral("Aceptar") : QStringLiteral("Cancelar"));
        }
        CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).SetDefault(true);
        SetKeyPreview(true);
        On("cmd_Click", &F_ENTER_TAB::cmd_Click);
    }
    QStringList orden;
    QPushButton* Boton(int i) { return static_cast<QPushButton*>(CtlAs<forms::CommandButton>(QStringLiteral("cmd"), i).Widget()); }

protected:
    void Form_KeyPress(int& KeyAscii) override
    {
        orden << QStringLiteral("form %1").arg(KeyAscii);
        if (KeyAscii == 13) {
            // sendEvent delivers at once and takes no ownership, so the event can live on the
            // stack. It goes to the window holding the focus, so some widget must have the focus
            // here.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget()->window(), &tab);
            // Zero drops the Enter, which would otherwise go on to the control after the Tab.
            KeyAscii = 0;
        }
    }

private:
    void cmd_Click(int Index) { orden << QStringLiteral("cmd(%1)").arg(Index); }
};
} // namespace

// Enter on a focused button presses that button, the default one or not, and is not turned into Tab.
TEST(KeyPreview, EnterOnAFocusedButtonPressesIt)
{
    F_ENTER_TAB f;
    f.Show();
    f.Window()->activateWindow();
    // focusWidget() is null while no window of the application is active, so the focus checks
    // below need the window active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    struct Case {
        int button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {1, Qt::Key_Return, Qt::NoModifier},
        {1, Qt::Key_Enter, Qt::KeypadModifier},
        {0, Qt::Key_Return, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        f.orden.clear();
        f.Boton(c.button)->setFocus();
        QTest::keyClick(f.Boton(c.button), c.key, c.modifiers);
        // The list must be exactly the click: a form 13 entry would mean that Form_KeyPress got
        // the Enter and sent a Tab, which the unmoved focus also rules out.
        EXPECT_EQ(f.orden, QStringList{QStringLiteral("cmd(%1)").arg(c.button)}) << c.button << " " << c.key;
        EXPECT_EQ(QApplication::focusWidget(), f.Boton(c.button));
    }
    f.Unload();
}

TEST(WaitUntilUnloaded, RunsTheWindowLoopUntilTheFormUnloads)
{
    F_TECLAS f;
    f.Show();
    QStringList orden;
    QObject::connect(&f, &forms::Form::Unloaded, [&] { orden << QStringLiteral("Unloaded"); });
    // The form's handlers run inside the wait: here a key typed, then the form unloads itself.
    QTimer::singleShot(0, [&] { QTest::keyClick(Linea(f, 0), Qt::Key_X); });
    // Both timers wait for an event loop, which WaitUntilUnloaded runs; the 0 ms one comes first,
    // so the x (120) is logged before Unload.
    QTimer::singleShot(10, [&] { f.Unload(); });
    f.WaitUntilUnloaded();
    orden << QStringLiteral("after the wait");
    EXPECT_EQ(f.orden, (QStringList{QStringLiteral("txt(0) 120"), QStringLiteral("Unload")}));
    EXPECT_EQ(orden, (QStringList{QStringLiteral("Unloaded"), QStringLiteral("after the wait")}));
    EXPECT_FALSE(f.IsLoaded());
    // A form that is not loaded is not waited for.
    f.WaitUntilUnloaded();
}

TEST(WaitUntilUnloaded, EndsWhenTheFormIsDestroyed)
{
    // On the heap because the timer deletes it during its own wait. Afterwards f dangles, so
    // nothing may touch it, and reaching SUCCEED is the whole check.
    auto* f = new F_TECLAS;
    f->Show();
    QTimer::singleShot(0, [f] { delete f; });
    f->WaitUntilUnloaded();
    SUCCEED();
}

} // namespace
