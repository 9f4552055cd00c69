// The caption walk sees the rules a window draws through its captions (a shape's side, the side of a
// frame with a border, not of one without), a combo box too narrow for its text or an entry, and the
// cells of a grid that their column or row cuts.
#include "forms/FlexGrid.h"
#include "forms/Forms.h"
#include "support/CaptionFit.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kReglas[] = {
    {"shaCabecera", -1, Shape, {}, {120, 300, 4000, 315}},
    {"lblSobreLado", -1, Label, {}, {240, 240, 1500, 225}, {{"Caption", "3.012 bytes"}}},
    {"lblDentro", -1, Label, {}, {2400, 345, 1500, 225}, {{"Caption", "Dentro"}}},
    {"Fra", 0, Frame, {}, {120, 900, 4000, 600}, {{"Caption", "Con borde"}}},
    {"lblSobreBorde", -1, Label, {"Fra", 0}, {120, 480, 1500, 225}, {{"Caption", "Sobre el borde"}}},
    {"Fra", 1, Frame, {}, {120, 1650, 4000, 600}, {{"Caption", ""}, {"BorderStyle", 0}}},
    {"lblSinBorde", -1, Label, {"Fra", 1}, {120, 480, 1500, 225}, {{"Caption", "Sin borde"}}},
    {"cboCorto", -1, ComboBox, {}, {120, 2400, 1200, 315}, {{"Style", 2}}},
    {"cboAncho", -1, ComboBox, {}, {1500, 2400, 4000, 315}, {{"Style", 2}}},
};

TEST(RecorridoReglas, ARuleThroughACaptionAndANarrowComboBoxAreSeen)
{
    forms::Form f(QStringLiteral("F_REGLAS"));
    f.SetClientSize(5700, 3000);
    f.Build(kReglas);
    for (const char* nombre : {"cboCorto", "cboAncho"}) {
        auto& cbo = f.CtlAs<forms::ComboBox>(QString::fromLatin1(nombre));
        cbo.AddItem(QStringLiteral("ANSI"));
        cbo.AddItem(QStringLiteral("Formato oficial de importación del modelo 349"));
        cbo.SetListIndex(0);
    }
    f.Show();
    const QStringList hallados = testing_support::CutCaptions(f.Window());
    const QString todo = hallados.join(QLatin1Char('\n'));
    EXPECT_TRUE(hallados.contains(QStringLiteral("line F_REGLAS.shaCabecera drawn through F_REGLAS.lblSobreLado"))) << todo.toStdString();
    EXPECT_TRUE(hallados.contains(QStringLiteral("line F_REGLAS.Fra drawn through F_REGLAS.lblSobreBorde"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QLatin1String("lblDentro"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QLatin1String("lblSinBorde"))) << todo.toStdString();
    // The entry that may be chosen counts, not only the one shown.
    EXPECT_TRUE(todo.contains(QLatin1String("F_REGLAS.cboCorto: \"Formato oficial"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QLatin1String("cboAncho"))) << todo.toStdString();
    f.Unload();
}

constexpr forms::ControlDef kRejilla[] = {
    {"grd", -1, FlexGrid, {}, {120, 120, 4500, 1500}, {{"Cols", 3}, {"Rows", 3}, {"FixedRows", 0}, {"FixedCols", 0}}},
};

// A cell wider than its column, one that its lines make taller than its row, and one whose column runs
// past the grid's edge (a scroll bar is no room) are cut; cells that fit, and rows out of sight, are not.
TEST(RecorridoReglas, TheCellsOfAGridCutByTheirColumnOrRowAreSeen)
{
    forms::Form f(QStringLiteral("F_REJILLA"));
    f.SetClientSize(4800, 1800);
    f.Build(kRejilla);
    auto& g = f.CtlAs<forms::FlexGrid>(QStringLiteral("grd"));
    g.SetColWidth(0, 900);
    g.SetColWidth(1, 2400);
    g.SetColWidth(2, 2400);
    g.SetTextMatrix(0, 0, QStringLiteral("ENTREGAS INTRACOMUNITARIAS"));
    g.SetTextMatrix(0, 1, QStringLiteral("Cabe"));
    g.SetTextMatrix(1, 1, QStringLiteral("Primera línea\nSegunda línea"));
    g.SetTextMatrix(1, 2, QStringLiteral("Pasado el borde de la rejilla"));
    f.Show();
    const QString todo = testing_support::CutCaptions(f.Window()).join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QLatin1String("F_REJILLA.grd: row 0 column 0 \"ENTREGAS INTRACOMUNITARIAS\"")))
        << todo.toStdString();
    static const QRegularExpression alta(QStringLiteral("row 1 column 1 \"Primera línea\\|Segunda línea\" \\(\\d+ > \\d+ px high\\)"));
    EXPECT_TRUE(todo.contains(alta)) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QLatin1String("row 1 column 2 \"Pasado el borde"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QLatin1String("Cabe"))) << todo.toStdString();
    f.Unload();
}

} // namespace
