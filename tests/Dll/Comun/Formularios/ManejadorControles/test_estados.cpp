// Enabled states: saved, all disabled, restored.
#include "Comun/Formularios/clsManejadorControles.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using testing_support::MessageRecorder;

namespace {

// Controls in arrays and alone, one without an Enabled state (a line), a timer; some disabled.
struct Formulario {
    // The form holds seven controls, six of them with an Enabled state. The manager gets the form
    // again as an argument of each call, so the saved states are what it must carry from one call
    // to the next.
    forms::Form f{QStringLiteral("F_DECLARACION")};
    Comun_Formularios::clsManejadorControles m{vb::Componente::De(QStringLiteral("DEKOR_2012"))};
    Formulario()
    {
        for (int i = 0; i < 3; ++i)
            f.Add<forms::TextBox>(QStringLiteral("txt"), i);
        f.Add<forms::CommandButton>(QStringLiteral("cmdAceptar"));
        f.Add<forms::Line>(QStringLiteral("Line1"));
        f.Add<forms::CheckBox>(QStringLiteral("chk"), 5);
        f.Add<forms::Timer>(QStringLiteral("tmr"));
        // Two controls start disabled, so a restore that simply enabled everything would not
        // reproduce the initial list.
        f.Ctl(QStringLiteral("txt"), 1).Set(QStringLiteral("Enabled"), false);
        f.Ctl(QStringLiteral("cmdAceptar")).Set(QStringLiteral("Enabled"), false);
    }
    // Takes a picture of the form as text, one entry such as "txt(1)=false" for each control that
    // has an Enabled property; the line has none and is left out. Two pictures can be compared as
    // whole lists because both follow the order of the form's controls.
    QStringList Estados() const
    {
        QStringList l;
        for (forms::Control* c : f.Controls())
            if (c->HasProperty(QStringLiteral("Enabled")))
                l << QStringLiteral("%1(%2)=%3")
                         .arg(c->Name())
                         .arg(c->Index())
                         .arg(c->Get(QStringLiteral("Enabled")).toBool() ? QStringLiteral("true")
                                                                         : QStringLiteral("false"));
        return l;
    }
};

} // namespace

TEST(EstadosControles, SaveDisableRestoreGivesEveryControlItsStateBackTwice)
{
    Formulario t;
    MessageRecorder r;
    const QStringList antes = t.Estados();
    // Saved once, outside the loop: the second round works only if restoring does not use up the
    // saved states.
    t.m.GuardarEstadoControles(t.f);
    for (int vez = 0; vez < 2; ++vez) {
        t.m.DeshabilitarControles(t.f);
        for (const QString& e : t.Estados())
            EXPECT_TRUE(e.endsWith(QStringLiteral("=false"))) << e.toStdString();
        // txt(1) was disabled when the states were saved. Enabling it here shows that the restore
        // also turns controls off and does not merely re-enable them.
        t.f.Ctl(QStringLiteral("txt"), 1).Set(QStringLiteral("Enabled"), true); // changed in between
        t.m.RecuperarEstadoControles(t.f);
        EXPECT_EQ(t.Estados(), antes);
    }
    EXPECT_EQ(r.Count(), 0);
}

TEST(EstadosControles, RestoringWithoutASaveChangesNothingAndASaveReplacesTheLastOne)
{
    Formulario t;
    MessageRecorder r;
    // Disabling does not save anything by itself, so the restore below has nothing to apply and
    // must leave the form alone.
    t.m.DeshabilitarControles(t.f);
    // One enabled control among disabled ones makes the state recognisable: a restore that enabled
    // or disabled everything would change the list.
    t.f.Ctl(QStringLiteral("chk"), 5).Set(QStringLiteral("Enabled"), true);
    const QStringList desactivados = t.Estados();
    t.m.RecuperarEstadoControles(t.f);
    EXPECT_EQ(t.Estados(), desactivados);
    t.m.GuardarEstadoControles(t.f);
    t.m.GuardarEstadoControles(t.f);
    // Everything is enabled after the save, so the restore has to disable every control except
    // chk(5) to get back to the saved list.
    for (forms::Control* c : t.f.Controls())
        if (c->HasProperty(QStringLiteral("Enabled")))
            c->Set(QStringLiteral("Enabled"), true);
    t.m.RecuperarEstadoControles(t.f);
    EXPECT_EQ(t.Estados(), desactivados);
    EXPECT_EQ(r.Count(), 0);
}

TEST(EstadosControles, AControlNoLongerOnTheFormShowsTwoBoxes)
{
    Formulario t;
    MessageRecorder r;
    t.f.LoadControl(QStringLiteral("txt"), 4);
    t.m.GuardarEstadoControles(t.f);
    // Goes between the save and the restore, so that a saved state refers to a control the form no
    // longer has. Disabling is not affected, as it shows no box.
    t.f.UnloadControl(QStringLiteral("txt"), 4);
    t.m.DeshabilitarControles(t.f);
    r.Expect(QStringLiteral("'4'"), vb::vbOK, QStringLiteral("Restaurar Control"));
    r.Expect(QString(), vb::vbOK, QStringLiteral("Restaurar Control"));
    t.m.RecuperarEstadoControles(t.f);
    r.VerifyAllShown();
    // The controls that are still there get their states back in spite of the failure.
    EXPECT_EQ(t.f.Ctl(QStringLiteral("txt"), 0).Get(QStringLiteral("Enabled")).toBool(), true);
    EXPECT_EQ(t.f.Ctl(QStringLiteral("chk"), 5).Get(QStringLiteral("Enabled")).toBool(), true);
}
