// Proportional layout: controls that follow the form's change in size by a fraction of it.
#include "Comun/Formularios/clsManejadorControles.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using testing_support::MessageRecorder;

namespace {

const QString kComponente = QStringLiteral("DKLIB_DEZI");

// Fixture for every test here: a form of 6000 x 4000 with three controls at known places, and the
// manager under test. The manager is neither initialised nor given a control yet, because the
// tests differ in when and how they do that. The control pointers come from the form's Add and are
// not deleted here.
struct Formulario {
    forms::Form f{QStringLiteral("F_SELECCION")};
    Comun_Formularios::clsManejadorControles m{vb::Componente::De(kComponente)};
    forms::WidgetControl* lst;
    forms::WidgetControl* cmd;
    forms::WidgetControl* lbl;
    Formulario()
    {
        lst = f.Add<forms::ListBox>(QStringLiteral("lst"));
        lst->Move(120, 300, 3000, 1500);
        cmd = f.Add<forms::CommandButton>(QStringLiteral("cmd"), 0);
        cmd->Move(100, 1900, 1000, 400);
        lbl = f.Add<forms::Label>(QStringLiteral("lbl"));
        lbl->Move(120, 2000, 900, 255);
        // This size is the reference behind the expected numbers: a test that calls
        // InicializarFormularioNormal and then resizes to 7000 x 4500 works with a change of +1000
        // and +500.
        f.Move(0, 0, 6000, 4000);
    }
    // Sizes the form, then calls Resize by hand, since this bare form has no resize handler of its
    // own to do it. The size is checked first, so that a form that did not take it is not mistaken
    // for a layout error. ASSERT_EQ leaves only this helper; the calling test goes on.
    void Tamano(int ancho, int alto)
    {
        f.Move(0, 0, ancho, alto);
        ASSERT_EQ(f.Width(), ancho);
        ASSERT_EQ(f.Height(), alto);
        m.Resize(f);
    }
};

} // namespace

TEST(Disposicion, ControlsGrowAndMoveByTheirShareOfTheFormsChange)
{
    Formulario t;
    MessageRecorder r;
    t.m.InicializarFormularioNormal(t.f);
    // The four flags select width, height, left and top, in that order. The two numbers divide the
    // change of the form: the first for the width, the second for the height.
    t.m.AsignarControlAdaptable(*t.lst, true, false, false, false, 2, 1);
    t.m.AsignarControlAdaptable(*t.cmd, false, false, true, false);
    t.m.AsignarControlAdaptable(*t.lbl, false, false, false, true);
    t.Tamano(7000, 4500);
    // 3000 + 1000 / 2 = 3500. The height flag is off, so the 500 the form gained in height leave
    // 1500 as it was.
    EXPECT_EQ(t.lst->Width(), 3500);
    EXPECT_EQ(t.lst->Height(), 1500);
    // No proportion was given for the button, so it takes the whole change: 100 + 1000 = 1100. The
    // label's top does the same with the height: 2000 + 500 = 2500.
    EXPECT_EQ(t.cmd->Left(), 1100);
    EXPECT_EQ(t.cmd->Top(), 1900);
    EXPECT_EQ(t.lbl->Top(), 2500);
    EXPECT_EQ(t.lbl->Left(), 120);
    // Always from the sizes at registration: back to the initial size gives the initial layout.
    t.Tamano(6000, 4000);
    EXPECT_EQ(t.lst->Width(), 3000);
    EXPECT_EQ(t.cmd->Left(), 100);
    EXPECT_EQ(t.lbl->Top(), 2000);
    EXPECT_EQ(r.Count(), 0);
}

TEST(Disposicion, HalvesRoundToEvenAndValuesOfZeroOrLessAreNotApplied)
{
    Formulario t;
    MessageRecorder r;
    // Must come before the registration, which takes the width as the base for later layouts. With
    // a base as small as 100, a moderate shrink is enough to reach zero and negative results.
    t.lst->SetWidth(100);
    t.m.InicializarFormularioNormal(t.f);
    t.m.AsignarControlAdaptable(*t.lst, true, false, false, false, 2, 1);
    t.m.AsignarControlAdaptable(*t.cmd, false, false, true, false);
    t.Tamano(6005, 4000); // 100 + 5 / 2 = 102.5
    // A tie goes to the even neighbour: 102.5 gives 102 here and 103.5 gives 104 below. Rounding
    // halves up would give 103 and 104, so the pair of sizes tells the two rules apart.
    EXPECT_EQ(t.lst->Width(), 102);
    t.Tamano(6007, 4000); // 103.5
    EXPECT_EQ(t.lst->Width(), 104);
    t.Tamano(6050, 4000);
    EXPECT_EQ(t.cmd->Left(), 150);
    // The change is -100: left 100 - 100 = 0 is refused, while width 100 - 100 / 2 = 50 is
    // applied. Each value is judged by itself.
    t.Tamano(5900, 4000); // left 0 and width 50: the left keeps its last value
    EXPECT_EQ(t.cmd->Left(), 150);
    EXPECT_EQ(t.lst->Width(), 50);
    // 100 - 1000 / 2 = -400, so the list box keeps the 50 of the previous resize and does not
    // return to its registered 100.
    t.Tamano(5000, 4000); // width -400
    EXPECT_EQ(t.lst->Width(), 50);
    EXPECT_EQ(r.Count(), 0);
}

TEST(Disposicion, RegisteringBeforeInitialisingRegistersNothing)
{
    Formulario t;
    MessageRecorder r;
    t.m.Resize(t.f); // nothing registered: no check, no box
    r.Expect(QStringLiteral("No ha inicializado todavía el control"), vb::vbOK, QStringLiteral("Desarrollo"));
    // The refused call leaves no trace: after the later initialisation the form grows by 3000 x
    // 2000 and the list box still has its 3000, with no second box.
    t.m.AsignarControlAdaptable(*t.lst, true, true, true, true);
    r.VerifyAllShown();
    EXPECT_EQ(vb::MsgBoxIcon(r.Last().style), vb::vbInformation);
    t.m.InicializarFormularioNormal(t.f);
    t.Tamano(9000, 6000);
    EXPECT_EQ(t.lst->Width(), 3000);
    EXPECT_EQ(r.Count(), 1);
}

TEST(Disposicion, EachInitialisationIsForItsKindOfForm)
{
    Formulario t;
    MessageRecorder r;
    // The same form serves both halves of the test. As an MDI child it is refused by the normal
    // initialisation, and the refusal leaves the manager uninitialised, which is why the
    // registration after it shows its own box.
    t.f.SetMDIChild(true);
    r.Expect(QStringLiteral("Lo formularios MDIChild deben inicilizarse con la función InicializarFormularioMDIChild"),
             vb::vbOK, kComponente);
    t.m.InicializarFormularioNormal(t.f);
    r.Expect(QStringLiteral("No ha inicializado todavía el control"), vb::vbOK, QStringLiteral("Desarrollo"));
    t.m.AsignarControlAdaptable(*t.lst, true, true, false, false);
    r.VerifyAllShown();
    EXPECT_EQ(r.Boxes()[0].style, vb::vbExclamation);
    EXPECT_EQ(
        r.Boxes()[0].text,
        QStringLiteral("Lo formularios MDIChild deben inicilizarse con la función InicializarFormularioMDIChild"));

    // An MDI child takes the size its parent gives it at load.
    t.m.InicializarFormularioMdiChild(t.f, 5000, 3000);
    // The base is the 5000 x 3000 passed to the initialisation, not the form's real 6000 x 4000.
    // Resizing to 6000 therefore counts as +1000 and gives 3000 + 1000 = 4000; measured from the
    // real size, the width would stay at 3000.
    t.m.AsignarControlAdaptable(*t.lst, true, false, false, false);
    t.Tamano(6000, 4000);
    EXPECT_EQ(t.lst->Width(), 4000);

    // The opposite mismatch needs a second fixture, because the first form is now marked as an MDI
    // child.
    Formulario normal;
    r.Expect(QStringLiteral("Lo formularios Normales (no MDIchild) deben inicilizarse con la función "
                            "InicializarFormularioNormal"),
             vb::vbOK, kComponente);
    normal.m.InicializarFormularioMdiChild(normal.f, 5000, 3000);
    r.VerifyAllShown();
    EXPECT_EQ(r.Count(), 3);
}

TEST(Disposicion, AProportionOfZeroAndAVanishedControlShowTheirBoxes)
{
    Formulario t;
    MessageRecorder r;
    // Element 3 is loaded at run time next to element 0, so that it can be unloaded again once it
    // is registered.
    t.f.LoadControl(QStringLiteral("cmd"), 3).Set(QStringLiteral("Left"), 500);
    t.m.InicializarFormularioNormal(t.f);
    // A width proportion of 0 makes the division fail at layout time; the registration itself
    // accepts it without a box.
    t.m.AsignarControlAdaptable(*t.lst, true, true, false, false, 0, 1);
    t.m.AsignarControlAdaptable(t.f.Ctl(QStringLiteral("cmd"), 3), false, false, true, false);
    t.m.AsignarControlAdaptable(*t.lbl, false, false, false, true);
    // Unloading after the registration leaves the manager with an entry whose control can no
    // longer be found on the form.
    t.f.UnloadControl(QStringLiteral("cmd"), 3);
    // The boxes come in the order of registration: one for the list box's division, then two for
    // the button that is gone.
    r.Expect(QStringLiteral("División por cero"), vb::vbOK, QStringLiteral("Resize Control"));
    r.Expect(QStringLiteral("'3'"), vb::vbOK, QStringLiteral("Resize Control"));
    r.Expect(QStringLiteral("No se pudo recuperar el control 'cmd' de índice '3'."), vb::vbOK, kComponente);
    t.Tamano(7000, 4500);
    r.VerifyAllShown();
    EXPECT_EQ(t.lst->Width(), 3000);  // the width failed
    // 1500 + 500 / 1 = 2000: the failed width does not stop the other dimension of the same
    // control.
    EXPECT_EQ(t.lst->Height(), 2000); // the height still followed
    EXPECT_EQ(t.lbl->Top(), 2500);    // the controls after the vanished one are laid out
}
