// The caption walk sees the rules a window draws through its captions (a shape's side, the side of a
// frame with a border, not of one without) and a combo box too narrow for its text or an entry.
#include "forms/Forms.h"
#include "support/CaptionFit.h"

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

} // namespace
