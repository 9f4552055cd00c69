// Saving, switching and restoring the enabled states of a form's controls.
#include "Comun/Formularios/VUV_BAS_Formularios.h"

#include "forms/Forms.h"

#include <gtest/gtest.h>

namespace {

// States are saved from a form into a collection, the form is changed, and the saved states are
// applied again in full or by mode. Live states and saved items are both turned into the same
// "name(index)=state" text, so one list can be compared directly with the other. A save must come
// before any restore or mode that relies on it. Each test, and each mode tried, starts from a
// newly built form.
QString Texto(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// A form with a control array, single controls, a line (no enabled state) and a timer.
struct Formulario {
    forms::Form f{QStringLiteral("F_SELECCION")};
    Formulario()
    {
        for (int i = 0; i < 3; ++i)
            f.Add<forms::TextBox>(QStringLiteral("txt"), i);
        f.Add<forms::Label>(QStringLiteral("lblTitulo"));
        f.Add<forms::Line>(QStringLiteral("Line1"));
        f.Add<forms::CommandButton>(QStringLiteral("cmdAceptar"));
        f.Add<forms::CheckBox>(QStringLiteral("chk"), 4);
        f.Add<forms::Timer>(QStringLiteral("tmr"));
        f.Add<forms::Menu>(QStringLiteral("mnuArchivo"));
        // With two controls disabled the form holds both states, so code that saved or restored a
        // constant would be caught.
        f.Ctl(QStringLiteral("txt"), 1).Set(QStringLiteral("Enabled"), false);
        f.Ctl(QStringLiteral("cmdAceptar")).Set(QStringLiteral("Enabled"), false);
    }
    // Name(index)=enabled of every control that has an enabled state, in the form's order.
    QStringList Estados() const
    {
        QStringList list;
        // The line control has no Enabled property and is skipped here, just as the save is
        // expected to skip it. Single controls report index -1.
        for (forms::Control* c : f.Controls())
            if (c->HasProperty(QStringLiteral("Enabled")))
                list << QStringLiteral("%1(%2)=%3")
                            .arg(c->Name())
                            .arg(c->Index())
                            .arg(Texto(c->Get(QStringLiteral("Enabled")).toBool()));
        return list;
    }
};

// Each item must itself be a collection with the keys name, INDEX and Enabled, so this is not for
// a collection holding stray items.
QStringList Guardados(const vb::Collection& col)
{
    QStringList list;
    for (const QVariant& v : col) {
        vb::CollectionPtr e = vb::ToCollection(v);
        list << QStringLiteral("%1(%2)=%3")
                    .arg(e->ItemText(QStringLiteral("name")))
                    .arg(e->Item(QStringLiteral("INDEX")).toInt())
                    .arg(Texto(e->Item(QStringLiteral("Enabled")).toBool()));
    }
    return list;
}

} // namespace

TEST(EstadoControles, SavesEveryControlWithAnEnabledStateInTheFormsOrder)
{
    Formulario t;
    vb::Collection col;
    // An item left from earlier use: it must be gone after the save, since the expected list holds
    // nothing but controls.
    col.Add(QStringLiteral("antiguo"));
    // With false the controls are saved but not switched, which the comparison with the live
    // states below confirms.
    VUV_BAS::GuardarEstadoControlesFormulario(t.f, col, false);
    EXPECT_EQ(Guardados(col),
              (QStringList{"txt(0)=true", "txt(1)=false", "txt(2)=true", "lblTitulo(-1)=true", "cmdAceptar(-1)=false",
                           "chk(4)=true", "tmr(-1)=true", "mnuArchivo(-1)=true"}));
    EXPECT_EQ(Guardados(col), t.Estados());
    // Positions count from 1. The saved items carry no key and are reached by position.
    EXPECT_TRUE(col.KeyAt(1).isEmpty());
}

TEST(EstadoControles, DisableThenRestoreGivesBackExactlyTheSavedStates)
{
    Formulario t;
    // Taken before the save, because passing true also disables the controls.
    QStringList antes = t.Estados();
    vb::Collection col;
    // The states must be read before the controls are disabled; in the other order every item
    // would be saved as false.
    VUV_BAS::GuardarEstadoControlesFormulario(t.f, col, true);
    for (const QString& e : t.Estados())
        EXPECT_TRUE(e.endsWith(QStringLiteral("=false"))) << e.toStdString();
    // Whatever happens in between, restoring gives each control its saved state.
    t.f.Ctl(QStringLiteral("txt"), 1).Set(QStringLiteral("Enabled"), true);
    // chk(4) was saved enabled and txt(1) disabled, so the restore has to switch some controls on
    // and others off.
    t.f.Ctl(QStringLiteral("chk"), 4).Set(QStringLiteral("Enabled"), true);
    VUV_BAS::RecuperarEstadoControlesFormulario(t.f, col);
    EXPECT_EQ(t.Estados(), antes);
}

TEST(EstadoControles, ModesEnableDisableRestoreOrNothing)
{
    struct Case {
        int mode;
        const char* txt1; // state of txt(1), saved disabled
        const char* txt0; // state of txt(0), saved enabled
    };
    // Mode 1 enables, 2 disables and 3 restores the saved states; 0 and 7 leave the form as it
    // stands.
    const Case cases[] = {
        {1, "true", "true"}, {2, "false", "false"}, {3, "false", "true"}, {0, "true", "false"}, {7, "true", "false"}};
    for (const Case& c : cases) {
        Formulario t;
        vb::Collection col;
        VUV_BAS::GuardarEstadoControlesFormulario(t.f, col, false);
        // Before applying the mode, txt(1) is switched on and txt(0) off.
        t.f.Ctl(QStringLiteral("txt"), 1).Set(QStringLiteral("Enabled"), true);
        // Both boxes now hold the opposite of their saved state, so the outcomes differ: true/true
        // for mode 1, false/false for 2, false/true for 3 and true/false when nothing is done.
        t.f.Ctl(QStringLiteral("txt"), 0).Set(QStringLiteral("Enabled"), false);
        VUV_BAS::FijarEstadoControlesFormulario(t.f, col, c.mode);
        EXPECT_EQ(t.f.Ctl(QStringLiteral("txt"), 1).Get(QStringLiteral("Enabled")).toBool(),
                  QLatin1String(c.txt1) == QLatin1String("true"))
            << "mode " << c.mode;
        EXPECT_EQ(t.f.Ctl(QStringLiteral("txt"), 0).Get(QStringLiteral("Enabled")).toBool(),
                  QLatin1String(c.txt0) == QLatin1String("true"))
            << "mode " << c.mode;
    }
}

TEST(EstadoControles, ItemsWhoseControlIsGoneArePassedOver)
{
    Formulario t;
    // The extra box exists just long enough to be saved; unloading it leaves an item that names a
    // missing control.
    t.f.LoadControl(QStringLiteral("txt"), 3);
    vb::Collection col;
    VUV_BAS::GuardarEstadoControlesFormulario(t.f, col, false);
    t.f.UnloadControl(QStringLiteral("txt"), 3);
    // A stray item without the keys is passed over too.
    col.Add(QStringLiteral("no es un estado"));
    VUV_BAS::FijarEstadoControlesFormulario(t.f, col, 2);
    // The controls that still exist must be disabled in spite of the items that match nothing.
    EXPECT_FALSE(t.f.Ctl(QStringLiteral("txt"), 2).Get(QStringLiteral("Enabled")).toBool());
    EXPECT_FALSE(t.f.Ctl(QStringLiteral("tmr")).Get(QStringLiteral("Enabled")).toBool());
}
