// The operation form on its own: its table, the completion of the member state and the
// counterparty's name when a box is left, the pick lists, Accept's save and its refusals, and
// Cancel's question, and the amounts typed into the taxable base.
#include "OperacionesFixture.h"

#include "Datos/clsOperacion.h"
#include "EntradaDatos/F_OPERACION.h"
#include "support/FormTable.h"
#include "support/RealBoxes.h"

#include <QGuiApplication>
#include <ostream>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_OPERACION;
using testing_support::DialogDriver;
using Lista = DKLIB_GPAN::PickListWindow;

TEST(F_OPERACION_Tabla, TheFormIsBuiltFromItsTable)
{
    F_OPERACION f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_OPERACION::Controles));
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_TRUE(f.MDIChild());
    EXPECT_TRUE(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).Cancel());
    EXPECT_EQ(f.Caption(), QString());
    EXPECT_EQ(f.strNombre, QStringLiteral("F_OPERACION"));
    EXPECT_FALSE(f.colDatosGrabados);
}

class F_OPERACION_Test : public OperacionesFixture {
protected:
    // Opens the form on the operation of that key (empty: a new one) of the declaration's records.
    void Abrir(bool alta, const char* pais = "", const char* nif = "", const char* clave = "",
               const char* periodo = "PRIMER TRIMESTRE")
    {
        datos = Datos(periodo);
        DEKOR_2012_Datos::clsOperacion operacion;
        operacion.booObtenerOperacion(*datos, QString::fromUtf8(pais), QString::fromUtf8(nif),
                                      QString::fromUtf8(clave), f.strIdioma);
        f.booAlta = alta;
        f.colDatos = datos;
        EntradaDatosFixture::Abrir(f);
    }

    // A new operation typed whole: France, 12345678901, SOCIETE OC, key E, and `base` typed into the
    // taxable base.
    void TeclearNueva(const char* base)
    {
        Abrir(true);
        Teclear(f, 0, QStringLiteral("fr"));
        Teclear(f, 1, QStringLiteral("12345678901"));
        Teclear(f, 2, QStringLiteral("societe oc"));
        Teclear(f, 4, QStringLiteral("e"));
        Teclear(f, 3, QString::fromUtf8(base));
    }

    vb::CollectionPtr datos;
    F_OPERACION f;
};

TEST_F(F_OPERACION_Test, LoadSetsCaptionsBindingsAndTheStoredOperation)
{
    Operacion("FR", "12345678901", "E", "SOCIETE OC", 1234.5);
    f.strIdioma = QStringLiteral("E");
    Abrir(false, "FR", "12345678901", "E");
    EXPECT_TRUE(f.booActivo);
    EXPECT_EQ(f.Caption(), QStringLiteral("Erkidego barruko eragiketaren datuak"));
    EXPECT_EQ(Etiqueta(f, "Lbl", 3), QStringLiteral("Zerga-oinarria"));
    EXPECT_EQ(f.txt(0).strFormato(), QStringLiteral("TEXTO"));
    EXPECT_EQ(f.txt(3).strFormato(), QStringLiteral("IMPORTE"));
    // Two letters of a member state, one of a key.
    EXPECT_EQ(f.txt(0).lngMaxLength(), 2);
    EXPECT_EQ(f.txt(4).lngMaxLength(), 1);
    EXPECT_EQ(f.txt(1).lngMaxLength(), 15);
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("FR"));
    EXPECT_EQ(f.txt(1).Text(), QStringLiteral("12345678901"));
    EXPECT_EQ(f.txt(2).Text(), QStringLiteral("SOCIETE OC"));
    EXPECT_EQ(f.txt(3).Text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f.txt(4).Text(), QStringLiteral("E"));
    EXPECT_EQ(Etiqueta(f, "LblDat", 4), QStringLiteral("FRANTZIA"));
    f.Unload();
    EXPECT_FALSE(f.booActivo);
}

// The filing record has no sign: the base box refuses a minus sign, typed or within the digits.
TEST_F(F_OPERACION_Test, TheBaseBoxRefusesAMinusSign)
{
    Abrir(true);
    Teclear(f, 3, QStringLiteral("-150,5"));
    EXPECT_FALSE(f.txt(3).Text().contains(u'-'));
    EXPECT_TRUE(f.txt(3).Text().startsWith(QStringLiteral("150")));
}

TEST_F(F_OPERACION_Test, LeavingTheCodeCompletesItAndShowsTheMemberState)
{
    Abrir(true);
    const struct {
        const char* tecleado;
        const char* codigo;
        const char* pais;
    } casos[] = {{"d", "DE", "ALEMANIA"}, {"fr", "FR", "FRANCIA"}, {"e", "EE", "ESTONIA"}, {"EL", "EL", "GRECIA"}};
    for (const auto& c : casos) {
        Teclear(f, 0, QString::fromUtf8(c.tecleado));
        Tab();
        EXPECT_EQ(f.txt(0).Text(), QString::fromUtf8(c.codigo)) << c.tecleado;
        EXPECT_EQ(Etiqueta(f, "LblDat", 4), QString::fromUtf8(c.pais)) << c.tecleado;
    }
    EXPECT_EQ(cajas.Count(), 0);
    f.Unload();
}

TEST_F(F_OPERACION_Test, TheStoredCounterpartysNameFillsAnEmptyNameBoxOnly)
{
    Operador("FR", "12345678901", "Societe Oc");
    Abrir(true);
    // The number first, then the code: leaving the code box brings the name.
    Teclear(f, 1, QStringLiteral("12345678901"));
    Tab();
    EXPECT_EQ(f.txt(2).Text(), QString());
    Teclear(f, 0, QStringLiteral("fr"));
    Tab();
    EXPECT_EQ(f.txt(2).Text(), QStringLiteral("SOCIETE OC"));

    // The code first, then the number: leaving the number box brings it.
    Borrar(f, 2);
    Teclear(f, 1, QStringLiteral("12345678901"));
    Tab();
    EXPECT_EQ(f.txt(2).Text(), QStringLiteral("SOCIETE OC"));

    // A typed name is never overwritten; an unknown counterparty leaves the name empty.
    Teclear(f, 2, QStringLiteral("otro nombre"));
    Teclear(f, 1, QStringLiteral("12345678901"));
    Tab();
    EXPECT_EQ(f.txt(2).Text(), QStringLiteral("OTRO NOMBRE"));
    Borrar(f, 2);
    Teclear(f, 1, QStringLiteral("99999999999"));
    Tab();
    EXPECT_EQ(f.txt(2).Text(), QString());
    f.Unload();
}

TEST_F(F_OPERACION_Test, ACodeNoListCodeBeginsWithOpensTheCountryList)
{
    Abrir(true);
    {
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QStringLiteral("FR"));
        Teclear(f, 0, QStringLiteral("zz"));
        Tab();
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_LISTA")});
    }
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("FR"));
    EXPECT_EQ(f.txt(0).strCodigo(), QStringLiteral("FR"));
    EXPECT_EQ(Etiqueta(f, "LblDat", 4), QStringLiteral("FRANCIA"));
    EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    {
        // Cancelled, the box stays as the completion left it: empty.
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QString());
        Teclear(f, 0, QStringLiteral("q"));
        Tab();
    }
    EXPECT_EQ(f.txt(0).Text(), QString());
    f.Unload();
}

TEST_F(F_OPERACION_Test, AKeyNotListedOpensTheKeyListAndAnEmptyKeyDoesNothing)
{
    Abrir(true);
    {
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QStringLiteral("S"));
        Teclear(f, 4, QStringLiteral("z"));
        Tab();
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_LISTA")});
    }
    EXPECT_EQ(f.txt(4).Text(), QStringLiteral("S"));
    EXPECT_EQ(Etiqueta(f, "LblDat", 5), QStringLiteral("PRESTACIONES INTRACOMUNITARIAS DE SERVICIOS"));
    EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    {
        // No dialog may appear for a listed or an empty key.
        DialogDriver dialogos;
        Teclear(f, 4, QStringLiteral("a"));
        Tab();
        Borrar(f, 4);
        Tab();
        EXPECT_TRUE(dialogos.Shown().isEmpty());
    }
    f.Unload();
}

// Fifteen digits typed into the base, a box of 13 digits with 2 decimals: the digits past the
// eleventh are refused as they are typed, and the amount stored is the one shown.
TEST_F(F_OPERACION_Test, TooManyDigitsInTheBaseStoreTheAmountShown)
{
    TeclearNueva("123456789012345");
    EXPECT_EQ(f.txt(3).Text(), QStringLiteral("12345678901"));
    Tab();
    const QString mostrado = f.txt(3).Text();
    EXPECT_TRUE(mostrado == QStringLiteral("12345678901") || mostrado == QStringLiteral("12.345.678.901,00"))
        << mostrado.toStdString();
    Pulsar(f, "cmd", 0);
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Operaciones(), QStringList{QStringLiteral("FR|12345678901|E|SOCIETE OC|12345678901|")});
}

// A third decimal typed into the base is refused as it is typed: the box never shows more than it
// stores, and leaving it cuts nothing.
TEST_F(F_OPERACION_Test, AThirdDecimalInTheBaseIsRefusedAsItIsTyped)
{
    TeclearNueva("300,255");
    EXPECT_EQ(f.txt(3).Text(), QStringLiteral("300,25"));
    Tab();
    EXPECT_EQ(f.txt(3).Text(), QStringLiteral("300,25"));
    Pulsar(f, "cmd", 0);
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(Operaciones(), QStringList{QStringLiteral("FR|12345678901|E|SOCIETE OC|300.25|")});
}

TEST_F(F_OPERACION_Test, AcceptStoresTheOperationUnmarkedAndItsCounterparty)
{
    TeclearNueva("1234,56");
    Tab();
    Pulsar(f, "cmd", 0);
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.booActivo);
    ASSERT_TRUE(f.colDatosGrabados);
    // The blank mark is stored as no mark.
    EXPECT_EQ(Operaciones(), QStringList{QStringLiteral("FR|12345678901|E|SOCIETE OC|1234.56|")});
    EXPECT_EQ(Operadores(), QStringList{QStringLiteral("B48000002|FR|12345678901|SOCIETE OC")});
    const vb::CollectionPtr grabada = DEKOR_2012_EntradaDatos::Registro(*f.colDatosGrabados, QStringLiteral("OPERACION"));
    ASSERT_TRUE(grabada);
    EXPECT_EQ(grabada->ItemText(QStringLiteral("NIF_COMEXT")), QStringLiteral("FR 12345678901"));
    EXPECT_EQ(grabada->ItemText(QStringLiteral("PAIS")), QStringLiteral("FRANCIA"));
    EXPECT_EQ(grabada->ItemText(QStringLiteral("NOM_CLAVE")), QStringLiteral("ENTREGAS INTRACOMUNITARIAS DE BIENES"));
}

TEST_F(F_OPERACION_Test, AModificationReplacesTheStoredOperationAndClearsItsMark)
{
    Operacion("FR", "12345678901", "E", "SOCIETE OC", 10, QStringLiteral("*"));
    Abrir(false, "FR", "12345678901", "E");
    Teclear(f, 4, QStringLiteral("s"));
    Tab();
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Operaciones(), QStringList{QStringLiteral("FR|12345678901|S|SOCIETE OC|10|")});
}

TEST_F(F_OPERACION_Test, ADuplicateOperationShowsItsBoxAndTheFormStaysOpen)
{
    Operacion("FR", "12345678901", "E", "SOCIETE OC", 10);
    Abrir(true);
    Teclear(f, 0, QStringLiteral("fr"));
    Teclear(f, 1, QStringLiteral("12345678901"));
    Teclear(f, 2, QStringLiteral("otra"));
    Teclear(f, 4, QStringLiteral("e"));
    Teclear(f, 3, QStringLiteral("5"));
    Tab();
    cajas.Expect(QStringLiteral("Esta operación ya existe en la declaración."), vb::vbOK,
                 QStringLiteral("Registro duplicado"));
    Pulsar(f, "cmd", 0);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_EQ(Operaciones(), QStringList{QStringLiteral("FR|12345678901|E|SOCIETE OC|10|")});
    f.Unload();
}

TEST_F(F_OPERACION_Test, AnInvalidOperationShowsTheFirstErrorAndSavesNothing)
{
    Abrir(true);
    Teclear(f, 0, QStringLiteral("fr"));
    Tab();
    cajas.Expect(QString());
    Pulsar(f, "cmd", 0);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_TRUE(Operaciones().isEmpty());
    f.Unload();
}

TEST_F(F_OPERACION_Test, APeriodTextNotListedKeepsTheDeclarationsPeriodCode)
{
    // The caller's declaration record holds a period text the list does not know: the operation is
    // saved under the period code it had, which the caller's record keeps.
    Abrir(true, "", "", "", "PERIODO DESCONOCIDO");
    Teclear(f, 0, QStringLiteral("fr"));
    Teclear(f, 1, QStringLiteral("12345678901"));
    Teclear(f, 2, QStringLiteral("societe"));
    Teclear(f, 4, QStringLiteral("e"));
    Teclear(f, 3, QStringLiteral("5"));
    Tab();
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(DEKOR_2012_EntradaDatos::Registro(*datos, QStringLiteral("DECLARACION"))->ItemText(QStringLiteral("COD_PERIODO")),
              QStringLiteral("1T"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT [PERIODO_DECL] FROM [OPERACIONES]")), QStringList{QStringLiteral("1T")});
}

TEST_F(F_OPERACION_Test, CancelRightAfterOpeningAsksNothing)
{
    Abrir(true);
    Pulsar(f, "cmd", 1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_OPERACION_Test, CancelAfterAnyTypingAsksEvenWhenTheTextWasTypedBack)
{
    Abrir(true);
    Teclear(f, 2, QStringLiteral("x"));
    Tab();
    Borrar(f, 2);
    Tab();
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbCancel);
    Pulsar(f, "cmd", 1);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo);
    Tecla(Qt::Key_Escape);
    cajas.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_TRUE(Operaciones().isEmpty());
}

// A point typed in the taxable base is its decimal point when it is the only separator typed, as
// the keypad's point is: the box then shows the amount with its comma and stores it so.
struct BaseTecleada {
    const char* tecleado;
    const char* mostrado;
    const char* guardado;
};
void PrintTo(const BaseTecleada& c, std::ostream* os) { *os << '"' << c.tecleado << '"'; }

class F_OPERACION_Base : public F_OPERACION_Test, public testing::WithParamInterface<BaseTecleada> {};

TEST_P(F_OPERACION_Base, APointTypedAloneIsTheDecimalPoint)
{
    const BaseTecleada& c = GetParam();
    TeclearNueva(c.tecleado);
    Tab();
    EXPECT_EQ(f.txt(3).Text(), QString::fromUtf8(c.mostrado));
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(Operaciones(),
              QStringList{QStringLiteral("FR|12345678901|E|SOCIETE OC|%1|").arg(QString::fromUtf8(c.guardado))});
}

INSTANTIATE_TEST_SUITE_P(Tecleos, F_OPERACION_Base,
                         testing::Values(BaseTecleada{"10.00", "10,00", "10"}, BaseTecleada{"0.5", "0,50", "0.5"},
                                         BaseTecleada{"1234.56", "1.234,56", "1234.56"},
                                         // With a comma, or with two points, the points group the thousands.
                                         BaseTecleada{"1.234,56", "1.234,56", "1234.56"},
                                         BaseTecleada{"1.234.567", "1.234.567,00", "1234567"},
                                         BaseTecleada{"1234,5", "1.234,50", "1234.5"}));

// The same by keys on an X server, with the real question over the form: "10.00" typed, Escape and
// Cancelar keep the form with the base as typed; Tab out of it shows ten, and Alt+A stores ten.
TEST_F(F_OPERACION_Test, APointTypedInTheBaseByKeysIsReadAsTheDecimalPointPastTheQuestion)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the program's real boxes are answered by keys on an X server";
    TeclearNueva("");
    Tab();
    Linea(f, 3)->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(testing_support::FocusKeyClicks(f.Window(), QStringLiteral("10.00")));
    {
        testing_support::RealBoxes reales;
        reales.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbCancel, testing_support::BoxKey::Escape);
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Escape));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reales.Pending() == 0 && !QApplication::activeModalWidget(); },
                                    testing_support::kXServerWait));
    }
    ASSERT_TRUE(f.IsLoaded()) << "Cancelar closed the form";
    // Back with the keys, the base has the focus and the text as typed: the question did not leave it.
    EXPECT_EQ(testing_support::FocusedWidgetForKeys(f.Window()), Linea(f, 3));
    EXPECT_EQ(f.txt(3).Text(), QStringLiteral("10.00"));
    // Leaving it shows what was read.
    ASSERT_TRUE(testing_support::FocusKeyClick(f.Window(), Qt::Key_Tab));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return f.txt(3).Text() == QLatin1String("10,00"); }, testing_support::kXServerWait))
        << f.txt(3).Text().toStdString();
    ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_A, Qt::AltModifier));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.IsLoaded(); }, testing_support::kXServerWait)) << "Alt+A saved nothing";
    EXPECT_EQ(Operaciones(), QStringList{QStringLiteral("FR|12345678901|E|SOCIETE OC|10|")});
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
} // namespace entrada_tests
