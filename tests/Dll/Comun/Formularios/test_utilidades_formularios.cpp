// Enter acting as Tab on a data-entry form, and the program's version in a window's title.
#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"

#include "forms/Forms.h"
#include "support/Activation.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Both helpers change what they are given: one clears the key code passed by reference and moves
// the focus, the other adds to the form's caption.
TEST(B_Utilidades_Comun, EnviarTecla_TabMovesTheFocusOnAndDropsTheKey)
{
    forms::Form f(QStringLiteral("F_DATOS"));
    for (int i = 0; i < 3; ++i)
        f.Add<forms::TextBox>(QStringLiteral("txt"), i);
    f.Ctl(QStringLiteral("txt"), 1).Set(QStringLiteral("Enabled"), false);
    f.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    f.Ctl(QStringLiteral("txt"), 0).Call(QStringLiteral("SetFocus"));
    // Lets pending focus events be delivered before the starting point is checked.
    QApplication::processEvents();
    const auto widget = [&](int i) { return static_cast<forms::TextBox&>(f.Ctl(QStringLiteral("txt"), i)).Widget(); };
    ASSERT_EQ(QApplication::focusWidget(), widget(0));

    // 13 is the code of the Enter key; 0 afterwards tells the caller's key handler that the key
    // was used up.
    int tecla = 13;
    B_Utilidades_Comun::EnviarTecla_Tab(tecla);
    EXPECT_EQ(tecla, 0);
    // The disabled box is passed over, as a Tab press passes it.
    EXPECT_EQ(QApplication::focusWidget(), widget(2));
    f.Unload();
}

TEST(B_Utilidades_Comun, MostrarVersionEnTituloAppendsOneSuffixPerCall)
{
    // The version belongs to the whole process, so it is put back at the end for later tests.
    const QString previa = QCoreApplication::applicationVersion();
    forms::Form f(QStringLiteral("MDI"));
    // A third part of 0 is dropped, any other marks a test version, and a two-part version is
    // shown as it is.
    const struct {
        const char* version;
        const char* titulo;
    } casos[] = {{"1.1.0", "Modelo 349 (v1.1)"}, {"1.1.3", "Modelo 349 (Test v1.1.3)"}, {"2.0", "Modelo 349 (v2.0)"}};
    for (const auto& c : casos) {
        QCoreApplication::setApplicationVersion(QString::fromUtf8(c.version));
        // Reset on each pass, because the suffix is added to whatever the caption holds.
        f.SetCaption(QStringLiteral("Modelo 349"));
        B_Utilidades_Comun::MostrarVersionEnTitulo(f);
        EXPECT_EQ(f.Caption(), QString::fromUtf8(c.titulo)) << c.version;
    }
    B_Utilidades_Comun::MostrarVersionEnTitulo(f);
    EXPECT_EQ(f.Caption(), QStringLiteral("Modelo 349 (v2.0) (v2.0)"));
    QCoreApplication::setApplicationVersion(previa);
}

} // namespace
