// The NIF replacement engine on the user database, configured as the declarants' front configures it:
// the search of the registered columns, the leftover person, the question, the copy of the person,
// the duplicate, and the one savepoint that leaves nothing behind when a change fails.
#include "Listas/clsModNifPublica.h"
#include "NifFixture.h"

#include <gtest/gtest.h>

namespace nif_tests {
namespace {

using DEKOR_2012_Listas::clsModNifPublica;
using testing_support::MessageRecorder;

// No row written by Datos uses this NIF, so a test that needs it in use, or left over, inserts it
// itself.
const QString kNuevo = QStringLiteral("X1234567L");
// Text handed to the engine as its duplicate message; finding it in mensaje tells a duplicate from
// other failures.
const QString kDup = QStringLiteral("duplicado");

// Holds one configured engine and the recorder of its boxes. Some tests call TearDown and SetUp by
// hand to run several cases; these members outlive that, so motor is configured again on the same
// object and recorded boxes stay until cajas.Clear.
class ModNifPublica : public NifFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(0));
        // These table and column pairs are where the engine looks for the new NIF already in use.
        // A NIF found only in PERSONAS is a leftover and is replaced without a question.
        motor.booAgregarTabla(QStringLiteral("PRESENTADORES"), QStringLiteral("NIF"));
        motor.booAgregarTabla(QStringLiteral("PRESENTADORES"), QStringLiteral("NIF_REPR"));
        motor.booAgregarTabla(QStringLiteral("DECLARANTES"), QStringLiteral("NIF"));
        motor.booAgregarTabla(QStringLiteral("DECLARANTES"), QStringLiteral("NIF_REPR"));
        // The counterparties are moved by the engine because they are registered here.
        // Declarations, operations and rectifications are not registered, yet the tests expect
        // them to follow the declarant.
        motor.AddDependentColumn(QStringLiteral("OPERADORES"), QStringLiteral("NIF_DECL"));
        motor.strMSG_NifCoincidente = QStringLiteral("Coincide:");
        motor.strMSG_DeseaContinuar = QStringLiteral("¿Continuar?");
        motor.strMSG_NifNoModificado = QStringLiteral("no modificado");
        motor.strTablaPersonas = QStringLiteral("PERSONAS");
        motor.strCampoNifPersonas = QStringLiteral("NIF");
        motor.strCampoNombrePersonas = QStringLiteral("NOMBRE");
    }
    // Runs the change from kViejo on the fixture's database. mensaje and existente start with
    // values that a successful change to an unused NIF must overwrite, so a result the engine
    // forgot to set shows up as a failure.
    bool Cambiar(const QString& nuevo, const QString& tabla = QStringLiteral("DECLARANTES"),
                 const QString& campo = QStringLiteral("NIF"), const QString& campoCondicion = QString(),
                 QVariant valorCondicion = QVariant(), const QString& campoMarca = QString(),
                 const QVariant& valorMarca = QVariant())
    {
        mensaje = QStringLiteral("sin tocar");
        existente = true;
        return motor.booModificacionNif(tabla, campo, kDup, kViejo, nuevo, g.objBDEscritura->Dtb, mensaje,
                                        campoCondicion, valorCondicion, campoMarca, valorMarca, existente);
    }
    // Gives empty text both for a Null column and for a missing person; tests compare NOMBRE with
    // an empty QString to check that no person was stored. The column name goes into the SQL text,
    // the NIF is bound.
    QString Persona(const QString& nif, const char* columna)
    {
        return Valor(QStringLiteral("SELECT [%1] FROM [PERSONAS] WHERE [NIF] = ?").arg(columna), {nif}).toString();
    }

    clsModNifPublica motor;
    MessageRecorder cajas;
    QString mensaje;
    bool existente = false;
};

TEST_F(ModNifPublica, NewNifOfNobodyCopiesThePersonAndTheDeclarantsRowsFollow)
{
    Datos();
    // Checks the starting rows first, so that the same figures under kNuevo below mean that
    // everything counted has moved.
    ASSERT_EQ(Filas(kViejo), QStringLiteral("1,2,2,1,2"));
    EXPECT_TRUE(Cambiar(kNuevo));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(mensaje, QString());
    EXPECT_FALSE(existente);
    EXPECT_EQ(Filas(kNuevo), QStringLiteral("1,2,2,1,2"));
    EXPECT_EQ(Filas(kViejo), QStringLiteral("0,0,0,0,0"));
    // Both person rows; the copy has the old one's data, its empty texts as Null.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [PERSONAS] WHERE [NIF] IN (?, ?)"), {kViejo, kNuevo}), 2);
    EXPECT_EQ(Persona(kNuevo, "NOMBRE"), QStringLiteral("GARCIA LOPEZ ANA"));
    EXPECT_EQ(Persona(kNuevo, "VIA"), QStringLiteral("MAYOR"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT [COD_MUNICIPIO] FROM [PERSONAS] WHERE [NIF] = ?"), {kNuevo}).toInt(), 20);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [PERSONAS] WHERE [NIF] = ? AND [TELEFONO] IS NULL"), {kNuevo}),
              1);
    // Another declarant's counterparties stay with it.
    EXPECT_EQ(Filas(kOtroDeclarante), QStringLiteral("1,1,0,0,1"));
}

// Counterparties left by a deleted declarant of the new NIF go before the declarant's own move in.
TEST_F(ModNifPublica, CounterpartiesLeftByADeletedDeclarantOfTheNewNifAreReplaced)
{
    Datos();
    // Copies the country and number of both counterparties to the new NIF, so the leftovers match
    // the very rows that are about to move in.
    Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) "
                            "SELECT ?, [COD_PAIS], [NIF], 'RESTO' FROM [OPERADORES] WHERE [NIF_DECL] = ?"),
             {kNuevo, kViejo});
    // This row matches none of the moving ones. Three leftovers go and two counterparties arrive,
    // so the last figure must be 2 and not 3.
    Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) "
                            "VALUES (?, 'PT', '999999990', 'RESTO')"),
             {kNuevo});
    EXPECT_TRUE(Cambiar(kNuevo));
    EXPECT_EQ(mensaje, QString());
    EXPECT_EQ(Filas(kNuevo), QStringLiteral("1,2,2,1,2"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [OPERADORES] WHERE [NOMBRE] = 'RESTO'")), 0);
    EXPECT_EQ(Filas(kOtroDeclarante), QStringLiteral("1,1,0,0,1"));
}

TEST_F(ModNifPublica, ALeftoverPersonOfTheNewNifIsReplacedByTheOldPersonsData)
{
    Datos();
    Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [VIA]) VALUES (?, 'RESTO', 'VIEJA')"), {kNuevo});
    EXPECT_TRUE(Cambiar(kNuevo));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(Persona(kNuevo, "NOMBRE"), QStringLiteral("GARCIA LOPEZ ANA"));
    EXPECT_EQ(Persona(kNuevo, "VIA"), QStringLiteral("MAYOR"));
    EXPECT_EQ(Filas(kNuevo), QStringLiteral("1,2,2,1,2"));
}

TEST_F(ModNifPublica, ANifInARegisteredColumnWithoutANamedPersonAsksNothing)
{
    Datos();
    // The new NIF is now in a registered column, but PERSONAS has no row for it and so there is no
    // name to show. The change goes on without a box, and existente ends false.
    Ejecutar(QStringLiteral("UPDATE [PRESENTADORES] SET [NIF_REPR] = ?"), {kNuevo});
    EXPECT_TRUE(Cambiar(kNuevo));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_FALSE(existente);
    EXPECT_EQ(Persona(kNuevo, "NOMBRE"), QStringLiteral("GARCIA LOPEZ ANA"));
}

TEST_F(ModNifPublica, ThePresentersNifAsksAndYesSharesItsPerson)
{
    struct Caso {
        int respuesta;
        bool cambia;
    };
    for (const Caso c : {Caso{vb::vbNo, false}, Caso{vb::vbCancel, false}, Caso{vb::vbYes, true}}) {
        SCOPED_TRACE(c.respuesta);
        // The framework has already called SetUp once and will call TearDown once more at the end,
        // so the pair has to run in this order to stay balanced. Datos then fills the tables anew
        // for each answer.
        TearDown();
        SetUp();
        Datos();
        const QString antes = Foto();
        // With Yes the declarant takes over the presenter's person as it is, so the number of
        // persons must not grow and the name must stay the presenter's.
        const int personas = Contar(QStringLiteral("SELECT COUNT(*) FROM [PERSONAS]"));
        cajas.Expect(QStringLiteral("Coincide:"), c.respuesta, QStringLiteral("Ostelmark"));
        EXPECT_EQ(Cambiar(kPresentador), c.cambia);
        cajas.VerifyAllShown();
        ASSERT_EQ(cajas.Count(), 1);
        EXPECT_EQ(cajas.Last().text, QStringLiteral("Coincide:\r\n\r\n") + kPresentador + QStringLiteral(" - ") +
                                         kNombrePresentador + QStringLiteral("\r\n\r\n¿Continuar?"));
        EXPECT_EQ(cajas.Last().style, vb::vbQuestion | vb::vbYesNoCancel);
        // Saying No or Cancel is not an error: the call returns false with an empty message,
        // unlike a duplicate or a refused update.
        EXPECT_EQ(mensaje, QString());
        EXPECT_EQ(existente, c.cambia);
        if (c.cambia) {
            EXPECT_EQ(Filas(kPresentador), QStringLiteral("1,2,2,1,2"));
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [PERSONAS]")), personas);
            EXPECT_EQ(Persona(kPresentador, "NOMBRE"), kNombrePresentador);
        } else {
            EXPECT_EQ(Foto(), antes);
        }
        // Without this the next case would find two boxes and fail the count of 1.
        cajas.Clear();
    }
}

TEST_F(ModNifPublica, AnotherDeclarantsNifGivesTheDuplicateMessage)
{
    Datos();
    const QString antes = Foto();
    // The question comes before the duplicate is found: the box names the other declarant, Yes
    // lets the change go on, and only then does it fail with kDup.
    cajas.Expect(QStringLiteral("OTRO DECLARANTE"), vb::vbYes, QStringLiteral("Ostelmark"));
    EXPECT_FALSE(Cambiar(kOtroDeclarante));
    EXPECT_EQ(mensaje, kDup);
    EXPECT_EQ(Foto(), antes);
}

// The change runs in one savepoint: a refused change takes back the leftover's removal and the copy.
TEST_F(ModNifPublica, ARefusedChangeLeavesEveryRowAsItWas)
{
    struct Caso {
        const char* nombre;
        const char* disparador;
    };
    // RAISE(ABORT) undoes only the statement that fired the trigger. Deletions and copies made by
    // earlier statements stay unless the engine rolls back its savepoint, which is what both cases
    // test at different depths.
    const Caso casos[] = {
        // The second run, once the person has been copied.
        {"segunda", "CREATE TRIGGER [rechazo] BEFORE UPDATE ON [DECLARANTES] WHEN EXISTS (SELECT 1 FROM [PERSONAS] "
                    "WHERE [NIF] = NEW.[NIF]) BEGIN SELECT RAISE(ABORT, 'rechazado'); END"},
        // The move of the counterparties, after both runs succeeded.
        {"operadores", "CREATE TRIGGER [rechazo] BEFORE UPDATE ON [OPERADORES] BEGIN SELECT RAISE(ABORT, "
                       "'rechazado'); END"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both triggers have the same name, so the second case needs a database in which the first
        // was never created.
        TearDown();
        SetUp();
        Datos();
        // Gives the change something to delete before it fails; the name RESTO at the end shows
        // that the deletion was taken back, and the copy with it.
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, 'RESTO')"), {kNuevo});
        ASSERT_NO_FATAL_FAILURE(EjecutarSQLite(c.disparador));
        const QString antes = Foto();
        EXPECT_FALSE(Cambiar(kNuevo));
        // A refusal other than a duplicate or a missing person is told with the database's description.
        EXPECT_TRUE(mensaje.contains(QStringLiteral("rechazado"))) << mensaje.toStdString();
        EXPECT_EQ(Foto(), antes);
        EXPECT_EQ(Persona(kNuevo, "NOMBRE"), QStringLiteral("RESTO"));
    }
}

// Another copy of the program changed the NIF first: the change of the NIF it no longer finds fails
// with its message, and every row stays under the NIF the other copy gave.
TEST_F(ModNifPublica, ANifAnotherCopyChangedFirstIsNotChangedAgain)
{
    Datos();
    const QString otroNuevo = QStringLiteral("Y1234567X");
    {
        // A second connection to the same user database plays the other copy. It has its own
        // message and flag, and it is closed before the fixture's connection tries its own change.
        dao::DBEngine motorBD;
        const dao::DatabasePtr otraCopia = motorBD.OpenDatabase(userDatabase);
        QString mensajeOtra;
        QVariant sinValor;
        bool existenteOtra = false;
        EXPECT_TRUE(motor.booModificacionNif(QStringLiteral("DECLARANTES"), QStringLiteral("NIF"), kDup, kViejo,
                                             otroNuevo, otraCopia, mensajeOtra, QString(), sinValor, QString(),
                                             QVariant(), existenteOtra));
        otraCopia->Close();
    }
    const QString antes = Foto();
    // DECLARANTES no longer has a row under kViejo, so the update changes nothing and the engine
    // answers with strMSG_NifNoModificado.
    EXPECT_FALSE(Cambiar(kNuevo));
    EXPECT_EQ(mensaje, QStringLiteral("no modificado"));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(Filas(otroNuevo), QStringLiteral("1,2,2,1,2"));
    // The old person is still stored under kViejo and could be copied, so this checks that the
    // failed change leaves no person under kNuevo.
    EXPECT_EQ(Persona(kNuevo, "NOMBRE"), QString());
}

TEST_F(ModNifPublica, ANameWithAnApostropheIsCopiedUnchanged)
{
    // An apostrophe would end a quoted SQL text early if the name were pasted in unescaped; two of
    // them must come through the copy intact.
    Datos(QStringLiteral("D'ANCONA O'NEILL MARIA"));
    EXPECT_TRUE(Cambiar(kNuevo));
    EXPECT_EQ(Persona(kNuevo, "NOMBRE"), QStringLiteral("D'ANCONA O'NEILL MARIA"));
}

TEST_F(ModNifPublica, TheErrorMarkIsClearedOnlyWithinTheExtraCondition)
{
    Datos();
    ASSERT_NO_FATAL_FAILURE(EjecutarSQLite("CREATE TABLE [MARCADOS] ([NIF] TEXT, [MARCA] TEXT, [EJ] INTEGER)"));
    // Two rows with the same NIF and mark, differing only in EJ, so that only the extra condition
    // can tell them apart.
    for (const auto& [marca, ej] : {std::pair{"E", 2013}, std::pair{"E", 2012}})
        Ejecutar(QStringLiteral("INSERT INTO [MARCADOS] VALUES (?, ?, ?)"), {kViejo, QString::fromLatin1(marca), ej});
    // With EJ = 2013 as the condition, the 2013 row takes the new NIF and its MARCA becomes Null,
    // while the 2012 row keeps both the old NIF and its "E".
    EXPECT_TRUE(Cambiar(kNuevo, QStringLiteral("MARCADOS"), QStringLiteral("NIF"), QStringLiteral("EJ"), 2013,
                        QStringLiteral("MARCA"), QStringLiteral("E")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [MARCADOS] WHERE [NIF] = ? AND [EJ] = 2013 AND [MARCA] IS "
                                    "NULL"),
                     {kNuevo}),
              1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [MARCADOS] WHERE [NIF] = ? AND [EJ] = 2012 AND [MARCA] = "
                                    "'E'"),
                     {kViejo}),
              1);
}

TEST_F(ModNifPublica, CopyingAPersonThatIsNotStoredFails)
{
    Datos();
    // Calls the copy directly with a source NIF that PERSONAS does not have: it returns false
    // without a box and creates no row for the new NIF.
    EXPECT_FALSE(motor.booDuplicarRegistro(g.objBDEscritura->Dtb, QStringLiteral("00000001R"), kNuevo));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(Persona(kNuevo, "NOMBRE"), QString());
}

} // namespace
} // namespace nif_tests
