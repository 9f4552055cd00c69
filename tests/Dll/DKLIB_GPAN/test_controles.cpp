// Control access by control type: fetching, showing and reading screen texts, captions and the
// preparation of a bound control, on a form with a control of each type.
#include "DKLIB_GPAN/B_Controles.h"
#include "F_PRUEBA_GPAN.h"
#include "forms/TypeName.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

using namespace DKLIB_GPAN::B_Controles;

// The value starts as "antes", so a read that leaves its output untouched shows up as "antes"
// instead of passing for an empty text. Since the result comes back through the reference
// argument, a type with no readable value has to clear it.
QString Leer(forms::Object& c, const QString& tipo)
{
    QString v = QStringLiteral("antes");
    RecuperarValorControl(c, tipo, v);
    return v;
}

// The combo is chosen by the number stored as item data. A text that matches no item leaves the
// selection where it was.
TEST(Controles, ComboEligePorDatoDeEntrada)
{
    testing_support::MessageRecorder boxes;
    F_PRUEBA_GPAN f;
    // NewIndex gives the position of the item just added, so SetItemData has to follow its own
    // AddItem. The value 40000 does not fit in a signed 16-bit integer and checks that the data is
    // compared at a wider size.
    for (int dato : {1, 2, 3, 40000}) {
        f.cbo->AddItem(QString::number(dato));
        f.cbo->SetItemData(f.cbo->NewIndex(), dato);
    }
    EXPECT_EQ(Leer(*f.cbo, "COMBO"), "") << "sin selección";
    const struct {
        const char* texto;
        int indice;
    } casos[] = {{"2", 1}, {"7", 1}, {"", 1}, {"  ", 1}, {"abc", 1}, {"40000", 3}, {"1", 0}};
    // The cases share one combo and depend on their order. "2" selects index 1, then "7", the two
    // blank texts and "abc" match nothing and leave 1 in place. "40000" moves to 3 and "1" moves
    // to 0, which the checks after the loop rely on.
    for (const auto& c : casos) {
        AsignarValorControl(*f.cbo, QStringLiteral("combo"), QString::fromUtf8(c.texto));
        EXPECT_EQ(f.cbo->ListIndex(), c.indice) << c.texto;
    }
    EXPECT_EQ(Leer(*f.cbo, "COMBO"), "1");
    // Beyond 32 bits: the box, and the selection stays.
    boxes.Expect("", vb::vbOK, QStringLiteral("Control: Asignar Valor"));
    AsignarValorControl(*f.cbo, QStringLiteral("COMBO"), QStringLiteral("99999999999"));
    EXPECT_EQ(f.cbo->ListIndex(), 0);
}

TEST(Controles, CasillaYOpcion)
{
    testing_support::MessageRecorder boxes;
    F_PRUEBA_GPAN f;
    // The two controls treat other texts in opposite ways. A check box is marked by S alone, while
    // an option is cleared by N alone. The option is false after "n", so the true expected for the
    // empty text proves it was set and not merely kept.
    const struct {
        const char* texto;
        int casilla;
        bool opcion;
    } casos[] = {{"s", 1, true}, {" S ", 1, true}, {"N", 0, false}, {"n", 0, false}, {"", 0, true}, {"X", 0, true}};
    for (const auto& c : casos) {
        AsignarValorControl(*f.chk, QStringLiteral("CHECK"), QString::fromUtf8(c.texto));
        AsignarValorControl(*f.opt, QStringLiteral("OPTION"), QString::fromUtf8(c.texto));
        EXPECT_EQ(f.chk->Get(QStringLiteral("Value")).toInt(), c.casilla) << c.texto;
        EXPECT_EQ(forms::ToBool(f.opt->Get(QStringLiteral("Value"))), c.opcion) << c.texto;
        // Reading gives S or N whatever was written, so "X" comes back as "N" from the check box
        // and as "S" from the option.
        EXPECT_EQ(Leer(*f.chk, "check"), c.casilla == 1 ? "S" : "N");
        EXPECT_EQ(Leer(*f.opt, "OPTION"), c.opcion ? "S" : "N");
    }
    // A greyed box reads the same as an unmarked one, so the third state is lost when the value is
    // read and written back.
    f.chk->Set(QStringLiteral("Value"), 2); // greyed
    EXPECT_EQ(Leer(*f.chk, "CHECK"), "N");
}

TEST(Controles, TextosYEtiquetas)
{
    testing_support::MessageRecorder boxes;
    F_PRUEBA_GPAN f;
    // The type name is accepted in lower case and with a trailing blank. Writing keeps the blanks
    // of the text and reading trims them, so "  Ana  " is stored whole and read as "Ana".
    AsignarValorControl(*f.txt, QStringLiteral("textbox "), QStringLiteral("  Ana  "));
    EXPECT_EQ(f.txt->Get(QStringLiteral("Text")).toString(), "  Ana  ");
    EXPECT_EQ(Leer(*f.txt, "TEXTBOX"), "Ana");
    AsignarValorControl(*f.lbl, QStringLiteral("LABEL"), QStringLiteral(" 12,50 "));
    EXPECT_EQ(f.lbl->Get(QStringLiteral("Caption")).toString(), " 12,50 ");
    EXPECT_EQ(Leer(*f.lbl, "LABEL"), "12,50");
    AsignarValorControl(*f.sino, QStringLiteral("CUSTOM_SINO"), QStringLiteral("S"));
    EXPECT_EQ(Leer(*f.sino, "CUSTOM_SINO"), "S");
}

TEST(Controles, TiposSinValor)
{
    F_PRUEBA_GPAN f;
    // The object passed is the frame in all four rounds, so it is the type text that selects the
    // branch and not the real class of the control. Writing and reading give one box each, in that
    // order.
    for (const char* tipo : {"GRID", "FRAME", "BOTON", "FORM"}) {
        testing_support::MessageRecorder boxes;
        const QString texto = QStringLiteral("Tipo de control no tratable: '%1'").arg(QString::fromUtf8(tipo));
        boxes.Expect(texto, vb::vbOK, QStringLiteral("Asignar Valor"));
        boxes.Expect(texto, vb::vbOK, QStringLiteral("Recuperar Valor"));
        AsignarValorControl(*f.fra, QString::fromUtf8(tipo), QStringLiteral("x"));
        EXPECT_EQ(Leer(*f.fra, QString::fromUtf8(tipo)), "");
    }
}

TEST(Controles, Descripciones)
{
    testing_support::MessageRecorder boxes;
    F_PRUEBA_GPAN f;
    // The pairs hold pointers to the common base, which lets controls of different classes and the
    // form itself go through one loop.
    for (auto [control, tipo] : std::initializer_list<std::pair<forms::Object*, const char*>>{{f.lbl, "LABEL"},
                                                                                              {f.chk, "check "},
                                                                                              {f.opt, "OPTION"},
                                                                                              {f.fra, "FRAME"},
                                                                                              {f.cmd, "BOTON"},
                                                                                              {f.mnu, "MENU"},
                                                                                              {&f, "FORM"}}) {
        AsignarDescripcion(*control, QString::fromUtf8(tipo), QStringLiteral("Título"));
        EXPECT_EQ(control->Get(QStringLiteral("Caption")).toString(), "Título") << tipo;
    }
    // A text box has no caption but is still a known type: the call changes nothing and no box is
    // expected, unlike the unknown type below.
    AsignarDescripcion(*f.txt, QStringLiteral("TEXTBOX"), QStringLiteral("Título"));
    EXPECT_EQ(f.txt->Get(QStringLiteral("Text")).toString(), "");
    boxes.Expect("No se encuentra el tipo de control 'GRID' del control 'lblNombre'", vb::vbOK,
                 QStringLiteral("Asignar Descripcion"));
    // The control is a label that could take the caption, yet the type GRID is rejected first. The
    // label keeps the "Título" given to it in the loop.
    AsignarDescripcion(*f.lbl, QStringLiteral("GRID"), QStringLiteral("Otro"));
    EXPECT_EQ(f.lbl->Get(QStringLiteral("Caption")).toString(), "Título");
}

TEST(Controles, AsignarControlPorNombreEIndice)
{
    testing_support::MessageRecorder boxes;
    F_PRUEBA_GPAN f;
    forms::Object* c = nullptr;
    // An index of 0 or more picks an element of a control array, here txtCelda(2), and -1 stands
    // for a control outside an array.
    EXPECT_TRUE(booAsignarControl(f, QStringLiteral("txtCelda"), 2, QStringLiteral("TEXTBOX"), c));
    EXPECT_EQ(c, f.celdas[2]);
    // With the type FORM the name is not looked up and the form itself is returned.
    EXPECT_TRUE(booAsignarControl(f, QStringLiteral("cualquiera"), -1, QStringLiteral("FORM"), c));
    EXPECT_EQ(c, &f);
    boxes.Expect("", vb::vbOK, QStringLiteral("Asignar control"));
    // The lower-case "form" does not take the FORM branch, so the name is searched for and fails.
    // The pointer still held the form from the call before, so the null check proves that a
    // failure clears it.
    EXPECT_FALSE(booAsignarControl(f, QStringLiteral("txtFalta"), -1, QStringLiteral("form"), c));
    EXPECT_EQ(c, nullptr);
}

TEST(Controles, NombreDeClase)
{
    F_PRUEBA_GPAN f;
    EXPECT_EQ(forms::TypeName(*f.txt), "TextBox");
    EXPECT_EQ(forms::TypeName(*f.lbl), "Label");
    EXPECT_EQ(forms::TypeName(*f.ctl), "ctlTextBox");
    EXPECT_EQ(forms::TypeName(*f.sino), "ctlSiNo");
    // A form gives the general name "Form" and not the name of its own class, whereas the custom
    // controls give theirs.
    EXPECT_EQ(forms::TypeName(f), "Form");
}

TEST(Controles, Alineaciones)
{
    // Blanks and case are ignored, as in " der" and "cen ". An empty text gives 0, the same code
    // as IZQ.
    const std::pair<const char*, int> casos[] = {{" der", 1}, {"CEN", 2}, {"IZQ", 0}, {"", 0}, {"cen ", 2}};
    for (const auto& [texto, codigo] : casos)
        EXPECT_EQ(intAlineacion(QString::fromUtf8(texto)), codigo) << texto;
}

TEST(Controles, InicializarSoloReconoceElTipoExacto)
{
    testing_support::MessageRecorder boxes;
    F_PRUEBA_GPAN f;
    // The fixed arguments are, in order: alignment, format, sign, upper case, maximum length,
    // tooltip, decimals, maximum digits, any character, letters, digits, spaces, other characters
    // and forbidden characters. The calls differ just in control and type.
    auto inicializar = [&](forms::Object& c, const char* tipo) {
        InicializarControl(c, QString::fromUtf8(tipo), QStringLiteral(" der"), QStringLiteral("IMPORTE"), false, true,
                           12, QStringLiteral("Ayuda"), 2, 10, false, true, true, false, QStringLiteral("-"),
                           QStringLiteral("*"));
    };
    inicializar(*f.txt, "TEXTBOX");
    EXPECT_EQ(f.txt->MaxLength(), 12);
    EXPECT_EQ(f.txt->Alignment(), 1);
    EXPECT_EQ(f.txt->Get(QStringLiteral("ToolTipText")).toString(), "Ayuda");

    // Unlike the value functions, this one does not trim or upper-case the type. "textbox " misses
    // the text box branch, so length and alignment stay 0, but the tooltip is set all the same.
    inicializar(*f.celdas[0], "textbox ");
    EXPECT_EQ(f.celdas[0]->MaxLength(), 0);
    EXPECT_EQ(f.celdas[0]->Alignment(), 0);
    EXPECT_EQ(f.celdas[0]->Get(QStringLiteral("ToolTipText")).toString(), "Ayuda");

    inicializar(*f.ctl, "CUSTOM_TEXTBOX");
    const std::pair<const char*, QVariant> esperado[] = {
        {"lngMaxLength", 12},        {"strFormato", "IMPORTE"}, {"booSigno", false},
        {"booMayusculas", true},     {"lngDecimales", 2},       {"lngNumeroMaximoDigitos", 10},
        {"strToolTipText", "Ayuda"}, {"intAlineacion", 1},      {"booCualquierCaracter", false},
        {"booAlfabeticos", true},    {"booDigitos", true},      {"booEspacios", false},
        {"strOtrosCaracteres", "-"}, {"strProhibidos", "*"}};
    // Both sides are compared as text, which lets one table hold numbers, booleans and strings.
    for (const auto& [p, v] : esperado)
        EXPECT_EQ(f.ctl->Valor(QString::fromUtf8(p)).toString(), v.toString()) << p;

    // The yes/no control lacks most of them: a box for each missing one, the tooltip still set.
    inicializar(*f.sino, "CUSTOM_SINO");
    EXPECT_EQ(f.sino->m_tip, "Ayuda");
    EXPECT_EQ(boxes.Count(), 0);
    // A second form is needed because the first yes/no control already holds "Ayuda", which would
    // hide a tooltip that was not set.
    F_PRUEBA_GPAN g;
    boxes.AllowAny();
    inicializar(*g.sino, "CUSTOM_TEXTBOX");
    EXPECT_EQ(g.sino->m_tip, "Ayuda");
    EXPECT_EQ(boxes.Count(), 13); // every property but strToolTipText
    for (const auto& b : boxes.Boxes())
        EXPECT_EQ(b.title, "Inicializar Control");
}

} // namespace
