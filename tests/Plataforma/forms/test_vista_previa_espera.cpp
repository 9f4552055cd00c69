// Key preview (the form sees its controls' characters first) and the caller's wait for a form shown
// without the modal flag.
#include "forms/Forms.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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

TEST(WaitUntilUnloaded, RunsTheWindowLoopUntilTheFormUnloads)
{
    F_TECLAS f;
    f.Show();
    QStringList orden;
    QObject::connect(&f, &forms::Form::Unloaded, [&] { orden << QStringLiteral("Unloaded"); });
    // The form's handlers run inside the wait: here a key typed, then the form unloads itself.
    QTimer::singleShot(0, [&] { QTest::keyClick(Linea(f, 0), Qt::Key_X); });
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
    auto* f = new F_TECLAS;
    f->Show();
    QTimer::singleShot(0, [f] { delete f; });
    f->WaitUntilUnloaded();
    SUCCEED();
}

} // namespace
