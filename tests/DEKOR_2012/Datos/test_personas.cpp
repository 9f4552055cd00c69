// The person records on a fresh user database and the shipped reference database: declarants,
// their representatives and the presenter saved, loaded and deleted as the screens do it.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsPresentador.h"
#include "Datos/clsRepresentante.h"
#include "Inicio/VarGlobal.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using DEKOR_2012_Datos::clsDeclarante;
using DEKOR_2012_Datos::clsPresentador;
using DEKOR_2012_Datos::clsRepresentante;
using testing_support::MessageRecorder;

namespace {

// Title of the box shown when a write is refused by the database. The space at the end is part of
// it.
const QString kErrorGrabacion = QStringLiteral("Error de grabación en Base de Datos ");

// The globals as start-up creates them, on a fresh copy of the user database template.
class Personas : public testing_support::StartupGlobalsFixture {
protected:
    // The helpers and tests reach the database and the object manager through g. A fatal failure
    // in SetUp keeps gtest from running the test body, which would otherwise use globals that were
    // never created.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateGlobals(kMessages)); }
    // Runs SQLite's own text (triggers, renames) on the user database.
    void EjecutarSQLite(const char* sql)
    {
        // Goes straight to the SQLite handle instead of through the DAO layer. A failed assertion
        // only leaves this helper, not the test that called it.
        ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The first column of the query's rows joined by ",".
    QString Columna(const QString& sql, const QVariantList& valores = {})
    {
        // Rows keep the order of the query, so callers expecting several rows sort them in the
        // SQL. No rows and one row with an empty value both give an empty string.
        QStringList filas;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, valores, dao::dbOpenSnapshot);
        while (!rs->Eof()) {
            filas << rs->Value(0).toString();
            rs->MoveNext();
        }
        return filas.join(u',');
    }
    void Persona(const char* nif, const char* nombre, const char* cp = "")
    {
        // The postal code is stored exactly as given, which lets a test put in a four-digit one
        // and see what the load makes of it.
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [COD_POSTAL]) VALUES (?, ?, ?)"),
                 {QString::fromUtf8(nif), QString::fromUtf8(nombre), QString::fromUtf8(cp)});
    }
    // A declarant with its person, representative and one declaration with an operation and a
    // rectification.
    void Declarante(const char* nif, const char* nifRepr = "")
    {
        // The person's name is the fixed text DECLARANTE. Tests compare with it to see whether a
        // refused save touched the row.
        Persona(nif, "DECLARANTE");
        const QString n = QString::fromUtf8(nif);
        // Only the representative's identifier is written here. A test that needs the
        // representative's own person row inserts it separately.
        Ejecutar(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF], [NIF_REPR]) VALUES (?, ?)"),
                 {n, QString::fromUtf8(nifRepr)});
        // The key 2013, 1T, 1 is repeated in the two inserts that follow, so the operation and the
        // rectification hang from this declaration.
        Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES "
                                "(?, 2013, '1T', 1)"),
                 {n});
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE]) VALUES (?, 2013, '1T', 1, 'FR', 'FR123', 'E')"),
                 {n});
        Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], "
                                "[SECUENCIA], [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO]) VALUES "
                                "(?, 2013, '1T', 1, 'FR', 'FR123', 'E', 2012, '4T')"),
                 {n});
    }
    void Presentador(const char* nif, const char* nifRepr = "")
    {
        // Writes the role row alone, without a row in PERSONAS. A test that needs the presenter's
        // person adds it with Persona or Declarante.
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF], [NIF_REPR]) VALUES ('PRESENTADOR', ?, ?)"),
                 {QString::fromUtf8(nif), QString::fromUtf8(nifRepr)});
    }
    vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, const char*>> valores)
    {
        vb::CollectionPtr i = vb::Collection::New();
        // The object manager fills the collection with the properties of the named object, and the
        // given values then replace some of them. The check cannot be a fatal assertion, because
        // this function returns a value.
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i));
        for (const auto& [propiedad, valor] : valores)
            i->SetItem(QString::fromUtf8(propiedad), QString::fromUtf8(valor));
        return i;
    }
};

// ---- Declarant saves -------------------------------------------------------------------------

TEST_F(Personas, ANewDeclarantWhosePersonExistsUpdatesItAndLoadsBackWithAnApostrophe)
{
    // The future declarant is already known as a person because it is the presenter. Its new name
    // has to replace this one in the same row.
    Persona("B12345674", "PRESENTADOR S.A.");
    Presentador("B12345674");
    MessageRecorder rec;
    vb::Collection datos;
    datos.Add(
        vb::ToVariant(Instancia("DECLARANTE", {{"NIF", "B12345674"}, {"NOM", "O'BRIEN S.L."}, {"TIPO_CON", "D"}})),
        QStringLiteral("DECLARANTE"));
    clsDeclarante declarante;
    // The first flag marks a new declarant and the last one says its person is already stored. The
    // person row is therefore updated and only the role row is inserted.
    EXPECT_TRUE(declarante.booMEM_BAS(datos, true, QStringLiteral("C"), true));
    // One name and not two: the save changed the shared person row instead of adding another. The
    // apostrophe has to come through both the write and the load below.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS]")), QStringLiteral("O'BRIEN S.L."));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [DECLARANTES]")), QStringLiteral("B12345674"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [TIPO_CON] FROM [DECLARANTES]")), QStringLiteral("D"));

    vb::CollectionPtr cargado;
    // The identifier is looked up trimmed and in upper case, so " b12345674 " finds B12345674.
    EXPECT_TRUE(declarante.booBAS_MEM(cargado, QStringLiteral(" b12345674 ")));
    EXPECT_EQ(cargado->ItemText(QStringLiteral("NOM")), QStringLiteral("O'BRIEN S.L."));
    EXPECT_EQ(cargado->ItemText(QStringLiteral("TIPO_CON")), QStringLiteral("D"));
    EXPECT_TRUE(declarante.booExisteNifDecte(QStringLiteral("B12345674")));
    EXPECT_FALSE(declarante.booExisteNifDecte(QStringLiteral("X1234567L")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Personas, ANewDeclarantThatAlreadyIsOneShowsItsBoxAndChangesNothing)
{
    const struct {
        const char* idioma;
        const char* texto;
        const char* titulo;
    } casos[] = {{"C", "Ya existe una persona con este NIF.", "AVISO: Declarante"},
                 {"E", "Badago IFZ hau duen pertsona bat.", "OHARRA: Aitortzailea"}};
    // This declarant is stored without a contact type, so the P offered by the refused save would
    // be visible if it were written.
    Declarante("X1234567L");
    for (const auto& c : casos) {
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", "X1234567L"}, {"NOM", "OTRO"}, {"TIPO_CON", "P"}})),
                  QStringLiteral("DECLARANTE"));
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(c.texto), vb::vbOK, QString::fromUtf8(c.titulo));
        EXPECT_FALSE(clsDeclarante().booMEM_BAS(datos, true, QString::fromUtf8(c.idioma), true)) << c.idioma;
        rec.VerifyAllShown();
        EXPECT_EQ(rec.Count(), 1);
        // Name, role and contact type are all checked, since the save works on two tables and a
        // refusal must leave both as they were.
        EXPECT_EQ(Columna(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS]")), QStringLiteral("DECLARANTE"));
        EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [DECLARANTES]")), QStringLiteral("X1234567L"));
        EXPECT_EQ(Columna(QStringLiteral("SELECT [TIPO_CON] FROM [DECLARANTES]")), QString());
    }
    // Told that the person does not exist: its insert meets the duplicate, and no box of the class.
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", "X1234567L"}, {"NOM", "OTRO"}})),
              QStringLiteral("DECLARANTE"));
    MessageRecorder rec;
    // The last flag is the difference from the loop above: with false the save tries to insert the
    // person. It still returns false, but a caller gets no explanation from this class in that
    // case.
    EXPECT_FALSE(clsDeclarante().booMEM_BAS(datos, true, QStringLiteral("C"), false));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Personas, AFailedRoleRowUpdateLeavesThePersonRowAsItWas)
{
    Declarante("X1234567L");
    // RAISE(ABORT) undoes only the statement that fired the trigger. A person row already updated
    // by the save goes back to its old name only if the save rolls back its own transaction.
    EjecutarSQLite("CREATE TRIGGER [NO_DECLARANTES] BEFORE UPDATE ON [DECLARANTES] BEGIN SELECT RAISE(ABORT, "
                   "'refused'); END");
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", "X1234567L"}, {"NOM", "NUEVO NOMBRE"}})),
              QStringLiteral("DECLARANTE"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, kErrorGrabacion);
    EXPECT_FALSE(clsDeclarante().booMEM_BAS(datos, false, QStringLiteral("C")));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS]")), QStringLiteral("DECLARANTE"));
}

// Without a representative (an empty or blank identifier) the declarant's save stores its own rows,
// runs nothing for the representative and succeeds without a box.
TEST_F(Personas, ADeclarantWithoutARepresentativeSavesWithoutABox)
{
    for (const char* nifRepr : {"", "   "}) {
        // The quotes make the blank identifier distinguishable from the empty one in a failure
        // message.
        SCOPED_TRACE(std::string("representative '") + nifRepr + "'");
        // The second pass saves the same declarant as new again, so the rows of the first have to
        // go beforehand.
        Ejecutar(QStringLiteral("DELETE FROM [DECLARANTES]"));
        Ejecutar(QStringLiteral("DELETE FROM [PERSONAS]"));
        MessageRecorder rec;
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", "X1234567L"}, {"NOM", "SIN REPRESENTANTE"}})),
                  QStringLiteral("DECLARANTE"));
        // The representative's item is present in the collection, as it is for a real one; only
        // its identifier says that there is none.
        datos.Add(vb::ToVariant(Instancia("REPRESENTANTE", {{"NIF", nifRepr}})), QStringLiteral("REPRESENTANTE"));
        EXPECT_TRUE(clsDeclarante().booGuardarDeclaranteRepresentante(datos, true, false, false, QStringLiteral("C")));
        // A single person row proves that no row with an empty or blank identifier was stored for
        // the representative.
        EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] || '|' || [NOMBRE] FROM [PERSONAS]")),
                  QStringLiteral("X1234567L|SIN REPRESENTANTE"));
        EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [DECLARANTES]")), QStringLiteral("X1234567L"));
        // Saved again as a change, the same.
        EXPECT_TRUE(clsDeclarante().booGuardarDeclaranteRepresentante(datos, false, true, false, QStringLiteral("C")));
        EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS]")), QStringLiteral("X1234567L"));
        EXPECT_EQ(rec.Count(), 0);
    }
}

// A save nests in a transaction of its caller: rolling that back undoes the save.
TEST_F(Personas, ASaveInsideTheCallersTransactionGoesWithItsRollback)
{
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", "X1234567L"}, {"NOM", "NUEVO"}})),
              QStringLiteral("DECLARANTE"));
    datos.Add(vb::ToVariant(Instancia("REPRESENTANTE", {{"NIF", "Q0000001Q"}, {"NOM", "REPR"}})),
              QStringLiteral("REPRESENTANTE"));
    MessageRecorder rec;
    // The save called next opens and closes its own unit of work inside this one, so its success
    // is provisional until the outer transaction ends.
    g.objBDEscritura->Dtb->BeginTrans();
    EXPECT_TRUE(clsDeclarante().booGuardarDeclaranteRepresentante(datos, true, false, false, QStringLiteral("C")));
    // Seen from inside the transaction both persons are there, the declarant and its
    // representative, which proves that the rollback below has something to undo.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS] ORDER BY [NIF]")),
              QStringLiteral("Q0000001Q,X1234567L"));
    g.objBDEscritura->Dtb->Rollback();
    // Both tables are empty again, although the save had returned true.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS]")), QString());
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [DECLARANTES]")), QString());

    // The representative's delete expects two statements from its one-table connection: nothing goes.
    Persona("Q0000001Q", "REPR");
    // The collection still has the representative's item from the save, and its person was stored
    // again just above. The refused delete must leave that row and shows no box.
    EXPECT_FALSE(clsRepresentante().booELIMINAR(datos, QStringLiteral("C")));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS]")), QStringLiteral("Q0000001Q"));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Declarant deletes -----------------------------------------------------------------------

TEST_F(Personas, ADeletedDeclarantLeavesNoDeclarationsAndKeepsPersonsStillNeeded)
{
    // This person is the representative of X and has no role of its own. The end of the test looks
    // at whether it outlives X.
    Persona("Q0000001Q", "REPRESENTANTE DE X");
    Declarante("P0000001P"); // the presenter
    Declarante("R0000002R"); // the presenter's representative
    Presentador("P0000001P", "R0000002R");
    Declarante("A0000001A"); // another declarant's representative
    // B is the one declarant the loop does not delete. While it stays, the person A0000001A is
    // still needed as its representative.
    Declarante("B0000001B", "A0000001A");
    Declarante("X1234567L", "Q0000001Q"); // needed by nobody
    // The marks of X cover an exercise for which it has no declaration, 2012, so they have to be
    // found by the declarant and not by its declarations. The third mark has another identifier
    // and must stay.
    for (const char* marca : {"X1234567L20131T", "X1234567L20120A", "Y1234567X20131T"})
        Ejecutar(QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] ([IDENTIFICADOR]) VALUES (?)"),
                 {QString::fromUtf8(marca)});
    // Every declarant has a counterparty; nothing in the database ties them to it.
    for (const char* nif : {"P0000001P", "R0000002R", "A0000001A", "B0000001B", "X1234567L"})
        Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) "
                                "VALUES (?, 'FR', '12345678901', 'SOCIETE')"),
                 {QString::fromUtf8(nif)});

    // A person outlives its role as declarant while it is the presenter, the presenter's
    // representative or another declarant's representative. X is none of these, so its person goes
    // as well.
    const struct {
        const char* nif;
        bool personaQueda;
    } casos[] = {{"P0000001P", true}, {"R0000002R", true}, {"A0000001A", true}, {"X1234567L", false}};
    MessageRecorder rec;
    clsDeclarante declarante;
    for (const auto& c : casos) {
        const QString nif = QString::fromUtf8(c.nif);
        EXPECT_TRUE(declarante.booEliminarDeclaranteRepresentante(nif)) << c.nif;
        EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS] WHERE [NIF] = ?"), {nif}),
                  c.personaQueda ? nif : QString())
            << c.nif;
        // The role disappears in all four cases, also where the person is kept.
        EXPECT_FALSE(declarante.booExisteNifDecte(nif)) << c.nif;
        // Operations, rectifications and counterparties are looked up by declarant alone, so a row
        // left behind under any exercise, period or sequence would be found.
        for (const char* consulta : {"SELECT [NIF] FROM [DECLARACIONES] WHERE [NIF] = ?",
                                     "SELECT [NIF_DECL] FROM [OPERACIONES] WHERE [NIF_DECL] = ?",
                                     "SELECT [NIF_DECL] FROM [RECTIFICACIONES] WHERE [NIF_DECL] = ?",
                                     "SELECT [NIF_DECL] FROM [OPERADORES] WHERE [NIF_DECL] = ?"})
            EXPECT_EQ(Columna(QString::fromUtf8(consulta), {nif}), QString()) << c.nif << consulta;
    }
    EXPECT_EQ(rec.Count(), 0);
    // Only the declarant that was never deleted remains, with its own counterparty: the deletes
    // did not reach beyond the identifier they were given.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [DECLARANTES]")), QStringLiteral("B0000001B"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF_DECL] FROM [OPERADORES]")), QStringLiteral("B0000001B"));
    // The delete does not go on to the representative of the deleted declarant. Its person stays
    // even though nobody refers to it any more.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS] WHERE [NIF] = 'Q0000001Q'")),
              QStringLiteral("Q0000001Q"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION]")),
              QStringLiteral("Y1234567X20131T"));
}

TEST_F(Personas, booExisteNifDecteIsFalseWhenTheTableCannotBeRead)
{
    Declarante("X1234567L");
    // The declarant is stored, but its table no longer answers to the name the query uses. The
    // false below therefore comes from the failed read and not from a missing row.
    EjecutarSQLite("ALTER TABLE [DECLARANTES] RENAME TO [OTRA]");
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Existe Declarante"));
    // Callers get the same false as for an unknown identifier, so only the box tells them that the
    // table could not be read.
    EXPECT_FALSE(clsDeclarante().booExisteNifDecte(QStringLiteral("X1234567L")));
}

// ---- Obtaining records -----------------------------------------------------------------------

TEST_F(Personas, ObtainingAnUnstoredDeclarantGivesItsIdentifierAndASecondAdditionFails)
{
    vb::Collection datos;
    clsDeclarante declarante;
    MessageRecorder rec;
    // Not being stored is no error here: the call succeeds with a new instance that already has
    // the identifier, trimmed and in upper case, ready to be filled in.
    EXPECT_TRUE(declarante.booObtenerDeclarante(datos, QStringLiteral(" x1234567l ")));
    EXPECT_EQ(datos.ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF")),
              QStringLiteral("X1234567L"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Carga Declarante"));
    // The collection already has a DECLARANTE, so adding a second one under that key fails. The
    // first one stays, as the count of 1 shows.
    EXPECT_FALSE(declarante.booObtenerDeclarante(datos, QStringLiteral("X1234567L")));
    EXPECT_EQ(datos.Count(), 1);
}

TEST_F(Personas, WithoutAPresenterOnlyThePlainObtainAddsADefaultInstance)
{
    MessageRecorder rec;
    vb::Collection datos;
    clsPresentador presentador;
    // The combined load reports the missing presenter with false and leaves the collection alone,
    // whereas the plain one below succeeds with a default instance that already has its TIPO set.
    EXPECT_FALSE(presentador.booObtenerPresentadorRepresentante(datos));
    EXPECT_EQ(datos.Count(), 0);
    EXPECT_TRUE(presentador.booObtenerPresentador(datos));
    ASSERT_EQ(datos.Count(), 1);
    EXPECT_EQ(datos.ItemCollection(QStringLiteral("PRESENTADOR"))->ItemText(QStringLiteral("TIPO")),
              QStringLiteral("PRESENTADOR"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Personas, ARepresentativesPostalCodeLoadsInItsFiveCharacterForm)
{
    // Four digits, as a code looks once its leading zero is lost. Both ways of loading the
    // representative have to put it back: 4801 becomes 04801.
    Persona("Q0000001Q", "REPRESENTANTE", "4801");
    Declarante("X1234567L", "Q0000001Q");
    MessageRecorder rec;
    vb::Collection datos;
    // Only the declarant's identifier is passed. The representative is found through the one
    // stored in the declarant's row.
    EXPECT_TRUE(clsDeclarante().booObtenerDeclaranteRepresentante(datos, QStringLiteral("X1234567L")));
    EXPECT_EQ(datos.ItemCollection(QStringLiteral("REPRESENTANTE"))->ItemText(QStringLiteral("CPO")),
              QStringLiteral("04801"));
    vb::CollectionPtr representante;
    // The representative's own load is a separate path, and it accepts the identifier in lower
    // case too.
    EXPECT_TRUE(clsRepresentante().booBAS_MEM(representante, QStringLiteral("q0000001q")));
    EXPECT_EQ(representante->ItemText(QStringLiteral("NOM")), QStringLiteral("REPRESENTANTE"));
    EXPECT_EQ(representante->ItemText(QStringLiteral("CPO")), QStringLiteral("04801"));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Presenter saves -------------------------------------------------------------------------

TEST_F(Personas, APresenterWritesItsRepresentativeOnlyWhenItHasOne)
{
    MessageRecorder rec;
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia(
                  "PRESENTADOR",
                  {{"TIPO", "PRESENTADOR"}, {"NIF", "B12345674"}, {"NOM", "PRESENTADOR S.A."}, {"CPO", "48001"}})),
              QStringLiteral("PRESENTADOR"));
    // A default instance: the representative's item is there but names nobody, so the save has
    // only the presenter to write.
    datos.Add(vb::ToVariant(Instancia("REPRESENTANTE", {})), QStringLiteral("REPRESENTANTE"));
    clsPresentador presentador;
    EXPECT_TRUE(
        presentador.booGuardarPresentadorRepresentante(datos, QString(), true, false, false, QStringLiteral("C")));
    // One person only. A row for the unnamed representative would appear here as a second, empty
    // entry.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS]")), QStringLiteral("B12345674"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PRESENTADORES] WHERE [TIPO] = 'PRESENTADOR'")),
              QStringLiteral("B12345674"));

    // With a representative: the presenter's rows updated, the representative's person inserted.
    datos.ItemCollection(QStringLiteral("PRESENTADOR"))
        ->SetItem(QStringLiteral("NIF_REPR"), QStringLiteral("Q0000001Q"));
    // The identifier has to be set in both items: NIF_REPR links the presenter's row to the
    // representative, and NIF is the key of the representative's own person.
    datos.ItemCollection(QStringLiteral("REPRESENTANTE"))->SetItem(QStringLiteral("NIF"), QStringLiteral("Q0000001Q"));
    datos.ItemCollection(QStringLiteral("REPRESENTANTE"))->SetItem(QStringLiteral("CPO"), QStringLiteral("4801"));
    // The flags change along with the stored state: the presenter is no longer new and its person
    // exists, while the representative's person does not exist yet.
    EXPECT_TRUE(
        presentador.booGuardarPresentadorRepresentante(datos, QString(), false, true, false, QStringLiteral("C")));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS] ORDER BY [NIF]")),
              QStringLiteral("B12345674,Q0000001Q"));

    // A blank identifier is no representative either: nothing runs for it.
    datos.ItemCollection(QStringLiteral("REPRESENTANTE"))->SetItem(QStringLiteral("NIF"), QStringLiteral("   "));
    datos.ItemCollection(QStringLiteral("PRESENTADOR"))->SetItem(QStringLiteral("NIF_REPR"), QString());
    // The last flag now claims that the representative exists, yet the blank identifier takes
    // precedence and nothing is written for it.
    EXPECT_TRUE(
        presentador.booGuardarPresentadorRepresentante(datos, QString(), false, true, true, QStringLiteral("C")));
    // Dropping the representative from the presenter does not delete its person, so both rows are
    // still there.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS] ORDER BY [NIF]")),
              QStringLiteral("B12345674,Q0000001Q"));
    // The link is restored so that the load below can find the representative. Its own item still
    // has the blank identifier, so this save again writes only the presenter's side.
    datos.ItemCollection(QStringLiteral("PRESENTADOR"))
        ->SetItem(QStringLiteral("NIF_REPR"), QStringLiteral("Q0000001Q"));
    EXPECT_TRUE(
        presentador.booGuardarPresentadorRepresentante(datos, QString(), false, true, true, QStringLiteral("C")));

    vb::Collection cargado;
    // Into an empty collection, so the values checked come from the database and not from the
    // items edited above. The code saved as 4801 returns as 04801.
    EXPECT_TRUE(presentador.booObtenerPresentadorRepresentante(cargado));
    EXPECT_EQ(cargado.ItemCollection(QStringLiteral("PRESENTADOR"))->ItemText(QStringLiteral("NOM")),
              QStringLiteral("PRESENTADOR S.A."));
    EXPECT_EQ(cargado.ItemCollection(QStringLiteral("REPRESENTANTE"))->ItemText(QStringLiteral("CPO")),
              QStringLiteral("04801"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Personas, APresenterWhoseRoleRowIsRefusedLeavesNoPersonRow)
{
    // A presenter's role row is already stored, without a person. The new presenter's person would
    // be accepted, but its role row collides with this one.
    Presentador("P0000001P");
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("PRESENTADOR", {{"TIPO", "PRESENTADOR"}, {"NIF", "B12345674"}})),
              QStringLiteral("PRESENTADOR"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, kErrorGrabacion);
    EXPECT_FALSE(clsPresentador().booMEM_BAS(datos, QString(), true, false, QStringLiteral("C")));
    // The person of the refused presenter must not stay behind, so both inserts have to stand or
    // fall together.
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PERSONAS]")), QString());
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PRESENTADORES]")), QStringLiteral("P0000001P"));
}

TEST_F(Personas, APresenterWhosePersonIsADuplicateShowsItsBox)
{
    // The save below is told that this person does not exist, so it tries to insert it and meets
    // the duplicate.
    Persona("B12345674", "YA ESTABA");
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("PRESENTADOR", {{"TIPO", "PRESENTADOR"}, {"NIF", "B12345674"}})),
              QStringLiteral("PRESENTADOR"));
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Badago IFZ hau duen pertsona bat."), vb::vbOK, QStringLiteral("OHARRA: Aurkezlea"));
    // The presenter explains this duplicate with a box of its own, unlike the declarant, whose
    // save fails silently in the same situation.
    EXPECT_FALSE(clsPresentador().booMEM_BAS(datos, QString(), true, false, QStringLiteral("E")));
    EXPECT_EQ(Columna(QStringLiteral("SELECT [NIF] FROM [PRESENTADORES]")), QString());
}

// Another workstation deletes the record while its form is open: the save's UPDATE reaches no row.
// The save fails with its class's box and stores nothing, so the form keeps what was typed.
TEST_F(Personas, ASaveOfARecordDeletedMeanwhileFailsWithItsClassBox)
{
    const QString nif = QStringLiteral("X1234567L");
    // Builds what the open form would hold, with a name that differs from the stored one. The
    // presenter's record also needs its TIPO, which is not set for the others.
    const auto datosDe = [&](const char* objeto) {
        vb::Collection datos;
        vb::CollectionPtr registro = Instancia(objeto, {{"NIF", "X1234567L"}, {"NOM", "NUEVO"}});
        if (QLatin1String(objeto) == QLatin1String("PRESENTADOR"))
            registro->SetItem(QStringLiteral("TIPO"), QStringLiteral("PRESENTADOR"));
        datos.Add(vb::ToVariant(registro), QString::fromUtf8(objeto));
        return datos;
    };
    const struct {
        const char* caso;
        const char* borrado; // what the other workstation deletes
        const char* titulo;
        // The two classes take different arguments in their saves. Wrapping each call as a
        // function of the collection lets one loop run them all.
        std::function<bool(vb::Collection&)> guardar;
        const char* objeto;
    } casos[] = {
        {"declarant's person", "DELETE FROM [PERSONAS]", "(Declarante) MEM->BAS",
         [](vb::Collection& d) { return clsDeclarante().booMEM_BAS(d, false, QStringLiteral("C")); }, "DECLARANTE"},
        {"declarant's role", "DELETE FROM [DECLARANTES]", "(Declarante) MEM->BAS",
         [](vb::Collection& d) { return clsDeclarante().booMEM_BAS(d, false, QStringLiteral("C")); }, "DECLARANTE"},
        {"presenter's person", "DELETE FROM [PERSONAS]", "(Presentador) MEM->BAS",
         [](vb::Collection& d) { return clsPresentador().booMEM_BAS(d, QString(), false, true, QStringLiteral("C")); },
         "PRESENTADOR"},
        {"presenter's role", "DELETE FROM [PRESENTADORES]", "(Presentador) MEM->BAS",
         [](vb::Collection& d) { return clsPresentador().booMEM_BAS(d, QString(), false, true, QStringLiteral("C")); },
         "PRESENTADOR"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case deletes something different, so all three tables are emptied and filled again
        // before it. The role tables are emptied ahead of the persons they refer to.
        for (const char* tabla : {"DECLARANTES", "PRESENTADORES", "PERSONAS"})
            Ejecutar(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
        // The same identifier is stored as declarant and as presenter, so one set of rows serves
        // the four cases. The name ANTES can be told from the NUEVO that the save brings.
        Persona("X1234567L", "ANTES");
        Ejecutar(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES (?)"), {nif});
        Presentador("X1234567L");
        // The delete comes after the rows are stored and before the save, as it would while the
        // form is open. The UPDATE that follows is valid SQL and raises no error; it merely
        // changes no row.
        Ejecutar(QString::fromUtf8(c.borrado));
        vb::Collection datos = datosDe(c.objeto);
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QString::fromUtf8(c.titulo));
        // The save has to look at the number of rows changed. Going by the absence of an SQL error
        // it would report success and the typed data would be lost.
        EXPECT_FALSE(c.guardar(datos));
        rec.VerifyAllShown();
        EXPECT_EQ(rec.Count(), 1);
        // Nothing of the save stays: the person row, when still there, keeps its name.
        EXPECT_NE(Columna(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS]")), QStringLiteral("NUEVO"));
    }

    // The representative: its person deleted between the save's look-up and its UPDATE.
    for (const char* tabla : {"DECLARANTES", "PRESENTADORES", "PERSONAS"})
        Ejecutar(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
    // The representative's save looks the person up before writing, so deleting the row beforehand
    // would not reach the same path. The row has to be there for the look-up and be missed by the
    // UPDATE.
    Persona("Q0000001Q", "REPR");
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("REPRESENTANTE", {{"NIF", "Q0000001Q"}, {"NOM", "NUEVO"}})),
              QStringLiteral("REPRESENTANTE"));
    // The row is skipped as though it were gone by the time the UPDATE runs.
    EjecutarSQLite("CREATE TRIGGER [OTRO_PUESTO] BEFORE UPDATE ON [PERSONAS] BEGIN SELECT RAISE(IGNORE); END");
    // RAISE(IGNORE) skips the row without an error, so the statement ends normally with no row
    // changed, just as it would after a real delete.
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("(Representante) MEM->BAS"));
    EXPECT_FALSE(clsRepresentante().booMEM_BAS(datos, QStringLiteral("DEC_DATOS_REPRESENTANTE"), false,
                                               QStringLiteral("C")));
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Count(), 1);
}

// ---- Calculations ----------------------------------------------------------------------------

TEST_F(Personas, ContactFieldsFollowTheContactTypeExactly)
{
    MessageRecorder rec;
    // The presenter's contact differs from its own name and telephone, so the result shows which
    // pair was copied to the declarant.
    vb::CollectionPtr presentador = Instancia(
        "PRESENTADOR", {{"NOM", "PRES"}, {"TEL", "944000000"}, {"NOM_CONTACTO", "CONTACTO"}, {"TEL_CONTACTO", "1"}});
    // "P " takes the presenter's contact name and telephone, CONTACTO and 1. "D" takes the
    // declarant's own name and leaves the telephone at 9. A lower-case "p" or an empty type
    // matches neither and leaves both fields as they were.
    const struct {
        const char* tipo;
        const char* nombre;
        const char* telefono;
    } declarantes[] = {{"P ", "CONTACTO", "1"}, {"D", "DECL", "9"}, {"p", "X", "9"}, {"", "X", "9"}};
    for (const auto& c : declarantes) {
        // The contact fields start with X and 9, values of their own, so a field left alone can be
        // told from one that was overwritten.
        vb::CollectionPtr d = Instancia(
            "DECLARANTE", {{"NOM", "DECL"}, {"TIPO_CON", c.tipo}, {"NOM_CONTACTO", "X"}, {"TEL_CONTACTO", "9"}});
        EXPECT_TRUE(clsDeclarante().booCalcular(d, presentador));
        EXPECT_EQ(d->ItemText(QStringLiteral("NOM_CONTACTO")), QString::fromUtf8(c.nombre)) << c.tipo;
        EXPECT_EQ(d->ItemText(QStringLiteral("TEL_CONTACTO")), QString::fromUtf8(c.telefono)) << c.tipo;
    }
    // For the presenter the type that counts is "P" without a space; "P " leaves the contact name
    // empty. The declarant above accepts "P " with the space, so trimming or sharing the code
    // between the two classes would change the result.
    for (const char* tipo : {"P", "P "}) {
        vb::CollectionPtr p = Instancia("PRESENTADOR", {{"NOM", "PRES"}, {"TEL", "944"}, {"TIPO_CON", tipo}});
        EXPECT_TRUE(clsPresentador().booCalcular(p));
        EXPECT_EQ(p->ItemText(QStringLiteral("NOM_CONTACTO")), QLatin1String(tipo) == "P" ? "PRES" : "") << tipo;
    }
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
