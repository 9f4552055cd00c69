// The presenter's form: its table, the new and the stored presenter, the contact kind and the
// representative's NIF question.
#include "EntradaDatosFixture.h"

#include "Datos/clsPresentador.h"
#include "EntradaDatos/F_PRESENTADOR.h"
#include "support/FormTable.h"

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_PRESENTADOR;

TEST(F_PRESENTADOR_Tabla, TheFormIsBuiltFromItsTable)
{
    F_PRESENTADOR f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_PRESENTADOR::Controles));
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_FALSE(f.MDIChild());
}

class F_PRESENTADOR_Test : public EntradaDatosFixture {
protected:
    // A stored presenter with its person, loaded as the main window's presenter command does.
    void PresentadorGuardado(const QString& tipoContacto)
    {
        Persona(QStringLiteral("12345678Z"), QStringLiteral("GOMEZ NORTE JUAN"));
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF], [TIPO_CON], [NOM_CONTACTO], "
                                "[TEL_CONTACTO]) VALUES ('PRESENTADOR', '12345678Z', ?, 'JUAN', '944111222')"),
                 {tipoContacto});
        DEKOR_2012_Datos::clsPresentador presentador;
        ASSERT_TRUE(presentador.booObtenerPresentadorRepresentante(*f.colDatos));
        f.strNif = QStringLiteral("12345678Z");
    }
    F_PRESENTADOR f;
};

TEST_F(F_PRESENTADOR_Test, WithNoStoredPresenterItOpensEmptyAndAcceptStoresIt)
{
    Abrir(f);
    // The load of the stored presenter failed: empty boxes and no contact option chosen.
    EXPECT_EQ(f.txt(0).Text(), QString());
    EXPECT_FALSE(f.Opt(0).Value());
    EXPECT_FALSE(f.Opt(1).Value());
    Teclear(f, 0, QStringLiteral("87654321x"));
    Tab();
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("87654321X"));
    Teclear(f, 1, QStringLiteral("asesores del sur"));
    Teclear(f, 26, QStringLiteral("maria"));
    Teclear(f, 27, QStringLiteral("944222333"));
    Tab();
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    ASSERT_TRUE(f.colDatosGrabados);
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NIF] FROM [PRESENTADORES] WHERE [TIPO] = 'PRESENTADOR'")).toString(),
              QStringLiteral("87654321X"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS] WHERE [NIF] = '87654321X'")).toString(),
              QStringLiteral("ASESORES DEL SUR"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_PRESENTADOR_Test, AStoredContactKindDShowsAsThePresenterAndSavesAsP)
{
    ASSERT_NO_FATAL_FAILURE(PresentadorGuardado(QStringLiteral("D")));
    Abrir(f);
    EXPECT_TRUE(f.Opt(0).Value());
    EXPECT_EQ(f.txt(1).Text(), QStringLiteral("GOMEZ NORTE JUAN"));
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("12345678Z"));
    EXPECT_TRUE(f.txt(0).IsEnabled());
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Filas(QStringLiteral("PRESENTADORES")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT [TIPO_CON] FROM [PRESENTADORES]")).toString(), QStringLiteral("P"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NOM_CONTACTO] FROM [PRESENTADORES]")).toString(),
              QStringLiteral("GOMEZ NORTE JUAN"));
}

TEST_F(F_PRESENTADOR_Test, AStoredOtherContactShowsItsNameAndTheFormIsUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(PresentadorGuardado(QString()));
    Abrir(f);
    EXPECT_TRUE(f.Opt(1).Value());
    EXPECT_EQ(f.txt(26).Text(), QStringLiteral("JUAN"));
    Pulsar(f, "cmd", 1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_PRESENTADOR_Test, LeavingTheRepresentativesNifAsksEveryTimeWhileItIsAStoredPerson)
{
    Persona(QStringLiteral("87654321X"), QStringLiteral("PEREZ RUIZ LUIS"));
    Abrir(f);
    cajas.Expect(QStringLiteral("Ya existe una persona"), vb::vbNo, QStringLiteral("Datos del Presentador: NIF del presentador"));
    Teclear(f, 13, QStringLiteral("87654321X"));
    Tab();
    cajas.VerifyAllShown();
    cajas.Expect(QStringLiteral("Ya existe una persona"), vb::vbYes);
    Linea(f, 13)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    Tab();
    cajas.VerifyAllShown();
    EXPECT_EQ(f.txt(14).Text(), QStringLiteral("PEREZ RUIZ LUIS"));
    f.Unload();
}

TEST_F(F_PRESENTADOR_Test, ChoosingAnotherPersonEmptiesTheContact)
{
    Abrir(f);
    Teclear(f, 1, QStringLiteral("gestoria"));
    Teclear(f, 12, QStringLiteral("944"));
    f.Opt(0).SetValue(true);
    EXPECT_EQ(f.txt(26).Text(), QStringLiteral("GESTORIA"));
    EXPECT_EQ(f.txt(27).Text(), QStringLiteral("944"));
    f.Opt(1).SetValue(true);
    EXPECT_EQ(f.txt(26).Text(), QString());
    EXPECT_EQ(f.txt(27).Text(), QString());
    f.Unload();
}

} // namespace
} // namespace entrada_tests
