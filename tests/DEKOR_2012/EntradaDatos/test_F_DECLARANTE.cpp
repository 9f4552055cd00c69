// The declarant's form: its table, the screen's settings, the work done when a field is left, the
// existing-person question, Cancel's question, Enter as Tab and the caller's wait.
#include "EntradaDatosFixture.h"

#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "EntradaDatos/F_DECLARANTE.h"
#include "support/FormTable.h"

#include <QTimer>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_DECLARANTE;
using testing_support::DialogDriver;
using Lista = DKLIB_GPAN::PickListWindow;

const QString kNif = QStringLiteral("12345678Z");

TEST(F_DECLARANTE_Tabla, TheFormIsBuiltFromItsTable)
{
    F_DECLARANTE f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_DECLARANTE::Controles));
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_TRUE(f.MDIChild());
    EXPECT_TRUE(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).Cancel());
}

class F_DECLARANTE_Test : public EntradaDatosFixture {
protected:
    F_DECLARANTE f;
};

TEST_F(F_DECLARANTE_Test, LoadSetsCaptionsAndTheBoundBoxes)
{
    f.strIdioma = QStringLiteral("E");
    Abrir(f);
    EXPECT_EQ(f.Caption(), QStringLiteral("Aitortzailearen datuak"));
    EXPECT_EQ(f.CtlAs<forms::Label>(QStringLiteral("Lbl"), 24).Caption(), QStringLiteral("Posta-kodea"));
    EXPECT_EQ(f.txt(0).lngMaxLength(), 9);
    EXPECT_EQ(f.txt(0).strCaracteresAceptados().size(), 64);
    EXPECT_EQ(f.txt(24).strFormato(), QStringLiteral("CODIGO"));
    EXPECT_EQ(f.txt(17).strFormato(), QStringLiteral("TEXTO"));
    // A new declarant: empty boxes, another person as contact, the NIF box editable.
    EXPECT_TRUE(f.Opt(2).Value());
    EXPECT_TRUE(f.txt(0).IsEnabled());
    f.Unload();
}

TEST_F(F_DECLARANTE_Test, StoredPersonAnsweredYesFillsTheFormAndAcceptSavesTheDeclarant)
{
    Persona(kNif, QStringLiteral("GARCIA LOPEZ ANA"), QStringLiteral("MAYOR"));
    Abrir(f);
    cajas.Expect(QStringLiteral("Ya existe una persona con este NIF"), vb::vbYes,
                 QStringLiteral("Datos del Declarante: NIF del declarante"));
    Teclear(f, 0, QStringLiteral("12345678z"));
    Tab();
    cajas.VerifyAllShown();
    EXPECT_EQ(f.txt(0).Text(), kNif);
    EXPECT_EQ(f.txt(1).Text(), QStringLiteral("GARCIA LOPEZ ANA"));
    EXPECT_FALSE(f.txt(0).IsEnabled());
    // Leaving other fields asks nothing more; a representative not stored yet is inserted.
    Teclear(f, 13, QStringLiteral("87654321X"));
    Tab();
    Teclear(f, 14, QStringLiteral("perez ruiz luis"));
    Teclear(f, 26, QStringLiteral("luis"));
    Teclear(f, 27, QStringLiteral("944000000"));
    Tab();
    EXPECT_EQ(cajas.Count(), 1);

    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(f.booAceptar);
    ASSERT_TRUE(f.colDatosGrabados);
    EXPECT_EQ(Filas(QStringLiteral("PERSONAS")), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NIF] FROM [DECLARANTES]")).toString(), kNif);
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NIF_REPR] FROM [DECLARANTES]")).toString(), QStringLiteral("87654321X"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT [TEL_CONTACTO] FROM [DECLARANTES]")).toString(), QStringLiteral("944000000"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS]")).toString(), QStringLiteral("GARCIA LOPEZ ANA"));
}

TEST_F(F_DECLARANTE_Test, StoredPersonAnsweredNoKeepsWhatWasTyped)
{
    Persona(kNif, QStringLiteral("GARCIA LOPEZ ANA"));
    Abrir(f);
    Teclear(f, 1, QStringLiteral("otro nombre"));
    cajas.Expect(QStringLiteral("Ya existe una persona con este NIF"), vb::vbNo);
    Teclear(f, 0, kNif);
    Tab();
    cajas.VerifyAllShown();
    EXPECT_EQ(f.txt(1).Text(), QStringLiteral("OTRO NOMBRE"));
    EXPECT_TRUE(f.txt(0).IsEnabled());
    f.Unload();
}

TEST_F(F_DECLARANTE_Test, ProvincePostalCodeAndStreetNumberWhenLeft)
{
    Abrir(f);
    const struct {
        int indice;
        const char* tecleado;
        const char* resultado;
    } casos[] = {{22, "ALB", "ALBACETE"}, {22, "bur", "BURGOS"},   {24, "1", "01000"},   {24, "28", "28000"},
                 {24, "123", "12300"},    {24, "1234", "01234"}, {24, "48001", "48001"}, {17, "00", ""},
                 {17, "12B", "12B"},      {17, "B", ""}};
    for (const auto& c : casos) {
        Teclear(f, c.indice, QString::fromUtf8(c.tecleado));
        Tab();
        EXPECT_EQ(f.txt(c.indice).Text(), QString::fromUtf8(c.resultado)) << c.indice << " " << c.tecleado;
    }
}

TEST_F(F_DECLARANTE_Test, AProvinceThatBeginsNoNameOpensThePickList)
{
    Abrir(f);
    {
        // The shipped list has no "OSTELIA", the name "VESTRAL" is looked up as.
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QStringLiteral("20"));
        Teclear(f, 22, QStringLiteral("VESTRAL"));
        Tab();
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_LISTA")});
    }
    EXPECT_EQ(f.txt(22).Text(), QStringLiteral("GUIPUZCOA"));
    EXPECT_EQ(f.txt(22).strCodigo(), QStringLiteral("20"));
    // The box took the focus back (it shows once the window is active again).
    EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    EXPECT_EQ(Foco(), Linea(f, 22));
    {
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QString());
        Teclear(f, 22, QStringLiteral("ZZ"));
        Tab();
    }
    EXPECT_EQ(f.txt(22).Text(), QString());
    f.Unload();
}

// "Málaga" typed (the box folds it to MALAGA) or CÁDIZ picked from the list: Tab keeps the province
// and moves on, with no list opened again; the record holds it once, with its code.
TEST_F(F_DECLARANTE_Test, AnAccentedProvinceTypedOrPickedStaysAndTabMovesOn)
{
    // The form with its reading of the screen at hand.
    struct Declarante : F_DECLARANTE {
        using F_DECLARANTE::LeerPantalla;
    } d;
    Abrir(d);
    {
        DialogDriver dialogos;
        Teclear(d, 22, QStringLiteral("Málaga"));
        Tab();
        EXPECT_EQ(dialogos.Shown(), QStringList()) << "the list opened";
    }
    // Shown as the screen keeps it once the field is left.
    EXPECT_EQ(d.txt(22).Text(), QStringLiteral("MALAGA"));
    EXPECT_NE(Foco(), Linea(d, 22));
    {
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QStringLiteral("11"));
        Pulsar(d, "cmdL", 3);
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_LISTA")});
    }
    EXPECT_EQ(d.txt(22).Text(), QStringLiteral("CÁDIZ"));
    ASSERT_TRUE(testing_support::ActivateAsAClick(d.Window()));
    EXPECT_EQ(Foco(), Linea(d, 22));
    {
        DialogDriver dialogos;
        Tab();
        EXPECT_EQ(dialogos.Shown(), QStringList()) << "the list opened again";
    }
    EXPECT_EQ(d.txt(22).Text(), QStringLiteral("CADIZ"));
    EXPECT_NE(Foco(), Linea(d, 22));
    // The representative's record: the province as the screens store it, and its code.
    auto leidos = vb::Collection::New();
    d.LeerPantalla(leidos);
    const vb::CollectionPtr representante = leidos->ItemCollection(QStringLiteral("REPRESENTANTE"));
    ASSERT_TRUE(representante);
    EXPECT_EQ(representante->ItemText(QStringLiteral("PRO")), QStringLiteral("CADIZ"));
    EXPECT_EQ(representante->Item(QStringLiteral("COD_PRO")).toInt(), 11);
    EXPECT_EQ(cajas.Count(), 0);
    d.Unload();
}

// The language changed while the form is open, as the main window's menu changes it for every open
// window: the representative's province and municipality typed in Basque are named in Spanish, with
// their codes, and in Basque again; the captions follow, what else was typed stays and the form still
// counts as changed.
TEST_F(F_DECLARANTE_Test, TheLanguageChangedWhileOpenNamesTheProvinceAndMunicipalityInIt)
{
    struct Declarante : F_DECLARANTE {
        using F_DECLARANTE::LeerPantalla;
    } d;
    d.strIdioma = QStringLiteral("E");
    Abrir(d);
    Teclear(d, 1, QStringLiteral("GARCIA LOPEZ ANA"));
    Tab();
    Teclear(d, 22, QStringLiteral("BIZKAIA"));
    Tab();
    Teclear(d, 23, QStringLiteral("BILBO"));
    Tab();
    const auto vista = [&] {
        auto leidos = vb::Collection::New();
        d.LeerPantalla(leidos);
        const vb::CollectionPtr representante = leidos->ItemCollection(QStringLiteral("REPRESENTANTE"));
        return QStringList{d.Caption(), d.txt(1).Text(), d.txt(22).Text(), d.txt(23).Text(),
                           representante ? representante->ItemText(QStringLiteral("COD_PRO")) : QString(),
                           representante ? representante->ItemText(QStringLiteral("COD_MUN")) : QString()};
    };
    const QStringList euskera{"Aitortzailearen datuak", "GARCIA LOPEZ ANA", "BIZKAIA", "BILBO", "48", "20"};
    ASSERT_EQ(vista(), euskera);
    DKLIB_GPAN::clsDefinicionPantalla::ReaplicarIdioma(QStringLiteral("C"));
    EXPECT_EQ(d.strIdioma, QStringLiteral("C"));
    EXPECT_EQ(vista(), QStringList({"Datos del Declarante", "GARCIA LOPEZ ANA", "VIZCAYA", "BILBAO", "48", "20"}));
    DKLIB_GPAN::clsDefinicionPantalla::ReaplicarIdioma(QStringLiteral("E"));
    EXPECT_EQ(vista(), euskera);
    cajas.Expect(QStringLiteral("Datuak aldatu dira. Aldaketak gorde nahi dituzu?"), vb::vbNo);
    Pulsar(d, "cmd", 1);
    cajas.VerifyAllShown();
    EXPECT_FALSE(d.IsLoaded());
}

TEST_F(F_DECLARANTE_Test, CancelRightAfterOpeningAsksNothing)
{
    Abrir(f);
    Pulsar(f, "cmd", 1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_FALSE(f.booAceptar);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_DECLARANTE_Test, EscInAChangedBoxAsksAndSoDoesCancelAfterLeavingIt)
{
    Abrir(f);
    Teclear(f, 1, QStringLiteral("nombre"));
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbCancel, QStringLiteral("Datos del Declarante"));
    Tecla(Qt::Key_Escape);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(Foco(), Linea(f, 1));

    // Leaving the field refreshes the screen; the change still counts, so Cancel asks too.
    Tab();
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo, QStringLiteral("Datos del Declarante"));
    Pulsar(f, "cmd", 1);
    cajas.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_EQ(cajas.Count(), 2);
}

TEST_F(F_DECLARANTE_Test, YesToTheSaveQuestionActsAsAcceptAndAnInvalidRecordKeepsTheForm)
{
    Abrir(f);
    Teclear(f, 1, QStringLiteral("nombre"));
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbYes).Expect(QString());
    Tecla(Qt::Key_Escape);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.booAceptar);
    EXPECT_FALSE(f.colDatosGrabados);
    // The faulty field, the missing NIF, has the focus.
    EXPECT_EQ(Foco(), Linea(f, 0));
    EXPECT_EQ(Filas(QStringLiteral("DECLARANTES")), 0);
    f.Unload();
}

TEST_F(F_DECLARANTE_Test, EnterMovesToTheNextField)
{
    Abrir(f);
    Teclear(f, 0, QString());
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), Linea(f, 1));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), Linea(f, 28));
    EXPECT_EQ(f.txt(1).Text(), QString());
    f.Unload();
}

TEST_F(F_DECLARANTE_Test, ContactOptions)
{
    Abrir(f);
    Teclear(f, 1, QStringLiteral("ana"));
    Teclear(f, 26, QStringLiteral("luis"));
    Teclear(f, 27, QStringLiteral("600"));
    f.Opt(1).SetValue(true);
    EXPECT_EQ(f.txt(26).Text(), QStringLiteral("ANA"));
    EXPECT_EQ(f.txt(27).Text(), QString());
    f.Opt(2).SetValue(true);
    EXPECT_EQ(f.txt(26).Text(), QString());
    f.Unload();
}

TEST_F(F_DECLARANTE_Test, TheCallerWaitsUntilTheFormHasUnloaded)
{
    Persona(kNif, QStringLiteral("GARCIA LOPEZ ANA"));
    auto* formulario = new F_DECLARANTE;
    cajas.Expect(QStringLiteral("Ya existe una persona"), vb::vbYes);
    QTimer::singleShot(0, [&] {
        Teclear(*formulario, 0, kNif);
        Tab();
        Teclear(*formulario, 13, QStringLiteral("87654321X"));
        Tab();
        Teclear(*formulario, 14, QStringLiteral("perez ruiz luis"));
        Teclear(*formulario, 26, QStringLiteral("luis"));
        Teclear(*formulario, 27, QStringLiteral("944000000"));
        Pulsar(*formulario, "cmd", 0);
    });
    formulario->Show();
    EXPECT_TRUE(formulario->booActivo);
    formulario->WaitUntilUnloaded();
    EXPECT_FALSE(formulario->booActivo);
    EXPECT_TRUE(formulario->booAceptar);
    ASSERT_TRUE(formulario->colDatosGrabados);
    EXPECT_EQ(formulario->colDatosGrabados->ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF")),
              kNif);
    delete formulario;
    EXPECT_EQ(Filas(QStringLiteral("DECLARANTES")), 1);
}

} // namespace
} // namespace entrada_tests
