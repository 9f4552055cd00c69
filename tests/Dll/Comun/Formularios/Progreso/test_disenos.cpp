// The progress windows and the viewer are built as designed: each control's kind, container and
// place in twips.
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/F_MOSTRAR.h"
#include "Comun/Formularios/frmProgreso.h"
#include "forms/Controls.h"
#include "forms/ProgressBar.h"
#include "support/FormTable.h"
#include "support/PictureButtons.h"

#include <gtest/gtest.h>

namespace {

// One expected row. The fields are filled by position from the braces in the tests, so their order
// must stay name, container, left, top, width, height.
struct Diseno {
    const char* nombre;
    const char* contenedor; // "" for the form
    int left, top, width, height;
};

// "name in container at left,top width x height" of every control of the form, in its order.
QStringList Construidos(const forms::Form& f)
{
    QStringList l;
    for (forms::Control* c : f.Controls()) {
        // Controls that are not widgets have no place to compare and are skipped, which is why the
        // Timer of F_AVANCE has no row in its test.
        auto* w = dynamic_cast<forms::WidgetControl*>(c);
        if (!w)
            continue;
        // A control directly on the form has a null container and gives an empty name, so the bar
        // of F_AVANCE reads "Pgb in  at 0,1170 4740x375", with two spaces.
        l << QStringLiteral("%1 in %2 at %3,%4 %5x%6")
                 .arg(c->Name(), c->Container() ? c->Container()->Name() : QString())
                 .arg(w->Left())
                 .arg(w->Top())
                 .arg(w->Width())
                 .arg(w->Height());
    }
    return l;
}

// Writes the expected rows with the same pattern as Construidos; the two must match to the
// character. The lists are compared in order, so a control created in another position fails too.
QStringList Esperados(std::initializer_list<Diseno> tabla)
{
    QStringList l;
    for (const Diseno& d : tabla)
        l << QStringLiteral("%1 in %2 at %3,%4 %5x%6")
                 .arg(QLatin1String(d.nombre), QLatin1String(d.contenedor))
                 .arg(d.left)
                 .arg(d.top)
                 .arg(d.width)
                 .arg(d.height);
    return l;
}

} // namespace

TEST(Disenos, F_AVANCE)
{
    Comun_Formularios::F_AVANCE f;
    EXPECT_TRUE(testing_support::MatchesTable(f, Comun_Formularios::F_AVANCE::Controles));
    // These literal rows do not come from Controles, so a change to that table shows up here. The
    // bar fills the bottom edge: 1170 + 375 = 1545, the inner height, and it is 4740 wide like the
    // form.
    EXPECT_EQ(Construidos(f), Esperados({{"lblTitulo", "", 90, 150, 4485, 255},
                                         {"lblMensaje", "", 180, 600, 3015, 375},
                                         {"cmdCancelar", "", 3360, 570, 1125, 435},
                                         {"Pgb", "", 0, 1170, 4740, 375}}));
    EXPECT_EQ(f.ScaleWidth(), 4740);
    EXPECT_EQ(f.ScaleHeight(), 1545);
    EXPECT_TRUE(f.cmdCancelar().Cancel());
    EXPECT_TRUE(f.lblTitulo().Font().bold());
    EXPECT_FALSE(f.Timer().Enabled());
}

TEST(Disenos, frmProgreso)
{
    Comun_Formularios::frmProgreso f;
    EXPECT_TRUE(testing_support::MatchesTable(f, Comun_Formularios::frmProgreso::Controles));
    // Places are relative to the container: lblProgreso at 15,165 lies in fraEtiqueta at 150,660,
    // so 165,825 within Frame1. This is the place before Show; test_progreso.cpp expects Left 10
    // afterwards.
    EXPECT_EQ(Construidos(f), Esperados({{"Frame1", "", 0, 0, 5265, 1245},
                                         {"lblProceso", "Frame1", 240, 180, 4875, 345},
                                         {"fraEtiqueta", "Frame1", 150, 660, 4995, 540},
                                         {"lblProgreso", "fraEtiqueta", 15, 165, 15, 315},
                                         {"lblProcesoGeneral", "", 180, 1350, 3315, 405},
                                         {"cmdCancelar", "", 3660, 1350, 1485, 435}}));
    EXPECT_EQ(f.ScaleWidth(), 5235);
    EXPECT_EQ(f.ScaleHeight(), 1860);
    // VB colours keep red in the lowest byte and blue in the highest, the reverse of the usual RGB
    // notation.
    EXPECT_EQ(f.lblProgreso().BackColor(), 0xFF0000); // pure blue
    EXPECT_EQ(f.fraEtiqueta().BackColor(), 0xE0E0E0);
    EXPECT_EQ(f.lblProceso().Alignment(), forms::vbCenter);
    EXPECT_FALSE(f.cmdCancelar().Cancel());
}

TEST(Disenos, F_MOSTRAR)
{
    Comun_Formularios::F_MOSTRAR f;
    EXPECT_TRUE(testing_support::MatchesTable(f, Comun_Formularios::F_MOSTRAR::Controles));
    EXPECT_TRUE(testing_support::NoBlankButtons(f.Window())); // the print button's picture
    // txtMensajes and lstMensajes share the place 90,630 and nearly the same size, so both have to
    // start hidden, as checked below.
    EXPECT_EQ(Construidos(f), Esperados({{"Fra", "", 0, 0, 6045, 4695},
                                         {"cboImpresoras", "Fra", 120, 210, 5145, 315},
                                         {"cmd", "Fra", 5370, 180, 405, 375},
                                         {"txtMensajes", "Fra", 90, 630, 5685, 3855},
                                         {"lstMensajes", "Fra", 90, 630, 5685, 3840}}));
    EXPECT_EQ(f.ScaleWidth(), 6045);
    EXPECT_EQ(f.ScaleHeight(), 4710);
    EXPECT_EQ(f.cboImpresoras().Style(), forms::ComboBox::vbComboDropdownList);
    EXPECT_TRUE(f.txtMensajes().Locked());
    EXPECT_FALSE(f.txtMensajes().Visible());
    EXPECT_FALSE(f.lstMensajes().Visible());
    // 8.25 has an exact binary value, so plain equality works here.
    EXPECT_EQ(f.lstMensajes().Font().pointSizeF(), 8.25);
}
