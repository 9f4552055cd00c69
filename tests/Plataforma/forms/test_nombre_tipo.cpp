// The class name the program's procedures see of a form or control.
#include "F_MUESTRA.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/TypeName.h"

#include <gtest/gtest.h>

namespace pruebas_nombre {

// A custom control in a namespace: its own class name, without the namespace.
class ctlFecha : public forms::UserControl {
    Q_OBJECT
public:
    using forms::UserControl::UserControl;
};

// Not a widget: no class name of its own.
class Suelto : public forms::Object {};

} // namespace pruebas_nombre

TEST(NombreTipo, CadaControlDaSuClaseYUnFormularioLaSuya)
{
    forms::Form f(QStringLiteral("F_NOMBRES"));
    const struct {
        forms::Control* control;
        const char* nombre;
    } casos[] = {
        {f.Add<forms::TextBox>(QStringLiteral("txt")), "TextBox"},
        {f.Add<forms::Label>(QStringLiteral("lbl")), "Label"},
        {f.Add<forms::ComboBox>(QStringLiteral("cbo")), "ComboBox"},
        {f.Add<forms::CheckBox>(QStringLiteral("chk")), "CheckBox"},
        {f.Add<forms::OptionButton>(QStringLiteral("opt")), "OptionButton"},
        {f.Add<forms::Frame>(QStringLiteral("fra")), "Frame"},
        {f.Add<forms::CommandButton>(QStringLiteral("cmd")), "CommandButton"},
        {f.Add<forms::Menu>(QStringLiteral("mnu")), "Menu"},
        {f.Add<forms::FlexGrid>(QStringLiteral("grd")), "FlexGrid"},
        {f.Add<pruebas_nombre::ctlFecha>(QStringLiteral("ctl")), "ctlFecha"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(forms::TypeName(*c.control), QString::fromUtf8(c.nombre));
    EXPECT_EQ(forms::TypeName(f), "Form");
    F_MUESTRA muestra;
    EXPECT_EQ(forms::TypeName(muestra), "F_MUESTRA");
    EXPECT_EQ(forms::TypeName(pruebas_nombre::Suelto()), "Object");
}

#include "test_nombre_tipo.moc"
