// The operation record on a fresh user database: saves, modifications that move an operation to a
// new key as one unit, loads, lists and deletes, with the counterparties kept in step.
#include "Datos/clsDeclaracion.h"
#include "Datos/clsOperacion.h"
#include "OperacionesFixture.h"
#include "support/MessageRecorder.h"

#include <QProcess>
#include <sqlite3.h>

using DEKOR_2012_Datos::clsDeclaracion;
using DEKOR_2012_Datos::clsOperacion;
using testing_support::MessageRecorder;

namespace {

// The texts of the duplicate box for language "C"; the pair for "E" stands in the test that tries
// both languages.
const QString kDuplicadaTexto = QStringLiteral("Esta operación ya existe en la declaración.");
const QString kDuplicadaTitulo = QStringLiteral("Registro duplicado");
// The trailing blank belongs to the title.
const QString kErrorGrabacion = QStringLiteral("Error de grabación en Base de Datos ");

// Alta and Modificar drive booMEM_BAS in its two modes: the third argument is true for a new
// operation and false for a modification, where the first collection holds the old state and the
// second the new one.
class RegistroOperacion : public OperacionesFixture {
protected:
    // Refuses, from now on, every operation row written with that key.
    void RechazarClave(const char* clave)
    {
        // RAISE(ABORT) undoes the refused statement but leaves an open transaction open, so
        // keeping the old row is up to the code that saves. Deletes, updates and inserts with
        // another key pass. The trigger's name is fixed, so a second call on the same database
        // fails.
        const QString sql = QStringLiteral("CREATE TRIGGER [rechazo] BEFORE INSERT ON [OPERACIONES] WHEN NEW.[CLAVE] = "
                                           "'%1' BEGIN SELECT RAISE(ABORT, 'rechazada'); END")
                                .arg(QString::fromLatin1(clave));
        ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // Saves a new operation as the data-entry form does: the same collection twice.
    bool Alta(const vb::CollectionPtr& operacion, const QString& idioma = QStringLiteral("C"))
    {
        // The collection holds the caller's instance itself, not a copy, so what the save writes
        // into the operation can be read through the pointer passed in.
        vb::Collection datos = Datos(operacion);
        return clsOperacion().booMEM_BAS(datos, datos, true, idioma);
    }
    // Loads the stored operation of that key, changes it and saves it as a modification.
    bool Modificar(const char* pais, const char* nif, const char* clave, const vb::CollectionPtr& nueva)
    {
        // This collection ends up with the operation as stored, and is where the save learns the
        // old key; the other one knows just the new values.
        vb::Collection antiguos = Datos();
        vb::CollectionPtr leida;
        EXPECT_TRUE(clsOperacion().booBAS_MEM(antiguos, leida, kNif, QString::fromUtf8(pais), QString::fromUtf8(nif),
                                              QString::fromUtf8(clave)));
        // The load hands the operation back through its reference argument and leaves the
        // collection without it, so it is added here before the save.
        antiguos.Add(vb::ToVariant(leida), QStringLiteral("OPERACION"));
        vb::Collection datos = Datos(nueva);
        return clsOperacion().booMEM_BAS(antiguos, datos, false, QStringLiteral("C"));
    }
};

// ---- Saves ---------------------------------------------------------------------------------------

TEST_F(RegistroOperacion, ANewOperationIsStoredWithItsCounterpartyAndLoadsBackByPaddedLowerCaseKeys)
{
    MessageRecorder rec;
    vb::CollectionPtr op = Op("FR", "12345678901", "E", "SOCIETE D'OC", "-1234.56");
    // Op has no argument for the mark, so it is set on the finished instance.
    op->SetItem(QStringLiteral("MARCA"), QStringLiteral("*"));
    ASSERT_TRUE(Alta(op));
    EXPECT_EQ(Operaciones(), QStringList{u"2013|1T|FR|12345678901|E|SOCIETE D'OC|-1234.56|*"_qs});
    EXPECT_EQ(Operadores(), QStringList{u"FR|12345678901|SOCIETE D'OC"_qs});
    // The test never sets this property: the save fills it with country, blank and number, and it
    // shows here because the instance is shared.
    EXPECT_EQ(op->ItemText(QStringLiteral("NIF_COMEXT")), QStringLiteral("FR 12345678901"));

    vb::Collection datos = Datos();
    vb::CollectionPtr leida;
    // The key is asked for as " fr ", " 12345678901" and "e ", so the load must trim and
    // capitalise before it looks; the next lines expect "FR" and "E".
    ASSERT_TRUE(clsOperacion().booBAS_MEM(datos, leida, kNif, u" fr "_qs, u" 12345678901"_qs, u"e "_qs));
    EXPECT_EQ(leida->ItemText(QStringLiteral("COD_PAIS")), QStringLiteral("FR"));
    EXPECT_EQ(leida->ItemText(QStringLiteral("CLAVE")), QStringLiteral("E"));
    EXPECT_EQ(leida->ItemText(QStringLiteral("NOM")), QStringLiteral("SOCIETE D'OC"));
    EXPECT_EQ(leida->ItemText(QStringLiteral("MARCA")), QStringLiteral("*"));
    // Compared as currency values, so the stored amount must come back exactly, sign and cents
    // included.
    EXPECT_EQ(leida->Item(QStringLiteral("BASE_IMP")).value<vb::Currency>(), Importe("-1234.56"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, LoadingWithAnEmptyKeyValueGivesDefaultsAndAnUnstoredKeyFails)
{
    Operacion("FR", "12345678901", "E", "SOCIETE", "10");
    MessageRecorder rec;
    // The first three cases leave one part of the key blank and count as a new operation, which
    // succeeds although the other two parts match the stored row. The last two are complete keys
    // that differ from it in one part, and fail.
    const struct {
        const char *pais, *nif, *clave;
        bool resultado;
    } casos[] = {
        {" ", "12345678901", "E", true},   {"FR", "", "E", true},
        {"FR", "12345678901", "  ", true}, {"FR", "12345678901", "S", false},
        {"DE", "12345678901", "E", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + "/" + c.nif + "/" + c.clave);
        vb::Collection datos = Datos();
        // The instance passed in is already filled, so the checks below prove that the load clears
        // it: neither "PREVIO" nor the base of 5 may survive, whether the load succeeds or fails.
        vb::CollectionPtr leida = Op("IT", "X", "T", "PREVIO", "5");
        EXPECT_EQ(clsOperacion().booBAS_MEM(datos, leida, kNif, QString::fromUtf8(c.pais), QString::fromUtf8(c.nif),
                                            QString::fromUtf8(c.clave)),
                  c.resultado);
        EXPECT_EQ(leida->ItemText(QStringLiteral("NOM")), QString());
        EXPECT_EQ(leida->Item(QStringLiteral("BASE_IMP")).value<vb::Currency>(), vb::Currency());
        // The country is checked for the successful cases alone; what a failed load leaves in the
        // key is not fixed by this test.
        if (c.resultado) {
            EXPECT_EQ(leida->ItemText(QStringLiteral("COD_PAIS")), QString());
        }
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, ADuplicateNewOperationShowsItsBoxChangesNothingAndRecordsTheCounterparty)
{
    // Written by SQL, so no counterparty is stored yet; the one found after the refused save was
    // recorded by that save.
    Operacion("FR", "12345678901", "E", "SOCIETE", "10");
    // The second round meets the counterparty left by the first and must still end with a single
    // entry.
    for (const auto& [idioma, texto, titulo] :
         {std::tuple{"C", kDuplicadaTexto, kDuplicadaTitulo},
          std::tuple{"E", u"Eragiketa hau badago aitorpenean."_qs, u"Erregistro bikoiztua"_qs}}) {
        // A recorder for each round keeps the count at one box per language.
        MessageRecorder rec;
        rec.Expect(texto, vb::vbOK, titulo);
        EXPECT_FALSE(Alta(Op("FR", "12345678901", "E", "SOCIETE", "99"), QString::fromLatin1(idioma)));
        rec.VerifyAllShown();
        EXPECT_EQ(rec.Count(), 1);
        // The mask keeps the icon bits of the message box style and drops the button bits, so the
        // check holds whatever buttons are combined with the exclamation icon.
        EXPECT_EQ(rec.Last().style & 0x70, vb::vbExclamation);
        // The base is still 10, not the 99 of the refused operation.
        EXPECT_EQ(Operaciones(), QStringList{u"2013|1T|FR|12345678901|E|SOCIETE|10|"_qs});
        EXPECT_EQ(Operadores(), QStringList{u"FR|12345678901|SOCIETE"_qs});
    }
}

TEST_F(RegistroOperacion, AnOperationOfAnotherDeclarationWithTheSameKeyIsNoDuplicate)
{
    // Country, number and key equal those saved below; exercise and period differ, and that is
    // enough to make it another operation.
    Operacion("FR", "12345678901", "E", "SOCIETE", "10", 2012, "4T");
    MessageRecorder rec;
    EXPECT_TRUE(Alta(Op("FR", "12345678901", "E", "SOCIETE", "20")));
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as one
    // between macro arguments.
    EXPECT_EQ(Operaciones(),
              (QStringList{u"2012|4T|FR|12345678901|E|SOCIETE|10|"_qs, u"2013|1T|FR|12345678901|E|SOCIETE|20|"_qs}));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Modifications -------------------------------------------------------------------------------

TEST_F(RegistroOperacion, AModificationMovesTheOperationToItsNewKeyAndItsCounterpartyWithIt)
{
    MessageRecorder rec;
    ASSERT_TRUE(Alta(Op("FR", "12345678901", "E", "SOCIETE", "10")));
    // The three parts of the key change at once, so the row has to leave its old key and appear
    // under the new one, not beside it.
    ASSERT_TRUE(Modificar("FR", "12345678901", "E", Op("DE", "123456789", "S", "GMBH", "20.5")));
    EXPECT_EQ(Operaciones(), QStringList{u"2013|1T|DE|123456789|S|GMBH|20.5|"_qs});
    // Nothing names the French counterparty after the move, so its entry goes, and the German one
    // takes its place.
    EXPECT_EQ(Operadores(), QStringList{u"DE|123456789|GMBH"_qs});
    // The same key with other values stays one row.
    ASSERT_TRUE(Modificar("DE", "123456789", "S", Op("DE", "123456789", "S", "GMBH", "30")));
    // Here the old and the new key are equal. The save must not take the operation's own row for a
    // duplicate: the base goes from 20.5 to 30 and the count stays at one.
    EXPECT_EQ(Operaciones(), QStringList{u"2013|1T|DE|123456789|S|GMBH|30|"_qs});
    EXPECT_EQ(Operadores(), QStringList{u"DE|123456789|GMBH"_qs});
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, AModificationOntoAnotherStoredKeyKeepsBothOperationsAsTheyWere)
{
    MessageRecorder rec;
    ASSERT_TRUE(Alta(Op("FR", "12345678901", "E", "SOCIETE", "10")));
    ASSERT_TRUE(Alta(Op("DE", "123456789", "S", "GMBH", "20")));
    // Both tables are noted before the attempt, so any change the refused move leaves behind shows
    // as a difference.
    const QStringList antes = Operaciones();
    const QStringList operadores = Operadores();
    rec.Expect(kDuplicadaTexto, vb::vbOK, kDuplicadaTitulo);
    // The target key belongs to the second operation. Its base must stay 20, not become 99, and
    // the first operation must still be there under its old key.
    EXPECT_FALSE(Modificar("FR", "12345678901", "E", Op("DE", "123456789", "S", "GMBH", "99")));
    rec.VerifyAllShown();
    EXPECT_EQ(Operaciones(), antes);
    EXPECT_EQ(Operadores(), operadores);
}

TEST_F(RegistroOperacion, AModificationWhoseInsertIsRefusedLeavesTheOldRowAndCounterparty)
{
    MessageRecorder rec;
    ASSERT_TRUE(Alta(Op("FR", "12345678901", "E", "SOCIETE", "10")));
    // Set after the first save, and for "S" alone: the stored operation has key "E", so the
    // refusal strikes just the row the modification tries to insert.
    RechazarClave("S");
    rec.Expect(QString(), vb::vbOK, kErrorGrabacion);
    EXPECT_FALSE(Modificar("FR", "12345678901", "E", Op("IT", "12345678901", "S", "SPA", "99")));
    rec.VerifyAllShown();
    // Whatever the save had done to the old row before the refused insert must be undone, or the
    // operation would be lost under both keys.
    EXPECT_EQ(Operaciones(), QStringList{u"2013|1T|FR|12345678901|E|SOCIETE|10|"_qs});
    // The counterparty of the refused operation is recorded all the same.
    EXPECT_EQ(Operadores(), (QStringList{u"FR|12345678901|SOCIETE"_qs, u"IT|12345678901|SPA"_qs}));
}

// ---- Existence, lists and deletes ----------------------------------------------------------------

TEST_F(RegistroOperacion, TheExistenceQueryTakesQuotesAsPartOfTheValues)
{
    // The apostrophe stands in the number itself, so a query that pasted values into its text
    // would break or match the wrong rows.
    Operacion("IE", "12'4567T", "E", "O'NEILL", "10");
    MessageRecorder rec;
    const struct {
        const char *pais, *nif, *clave;
        bool existe;
    } casos[] = {
        {"IE", "12'4567T", "E", true},      {"IE", "12'4567T", "S", false},
        {"IE", "x' OR '1'='1", "E", false}, {" IE", "12'4567T", "E", false}, // as the instance holds it, not trimmed
        {"ie", "12'4567T", "e", true},                                       // texts compare without case
    };
    // The instances carry an empty name and a base of 0, unlike the stored row, so a match depends
    // on the key and not on the other values.
    for (const auto& c : casos)
        EXPECT_EQ(clsOperacion().booExisteOperacion(Datos(Op(c.pais, c.nif, c.clave, "", "0"))), c.existe)
            << c.pais << "/" << c.nif << "/" << c.clave;
    // The key is the stored one, but asked for in the 2012 declaration, where no such operation
    // exists.
    EXPECT_FALSE(clsOperacion().booExisteOperacion(Datos(Op("IE", "12'4567T", "E", "", "0"), 2012, "4T")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, ADeclarationWithoutOperationsGetsAnEmptyList)
{
    // The only row belongs to the other declaration, so a list that ignored exercise and period
    // would not be empty.
    Operacion("FR", "12345678901", "E", "SOCIETE", "10", 2012, "4T");
    MessageRecorder rec;
    vb::Collection datos = Datos();
    EXPECT_TRUE(clsOperacion().booObtenerRelacionOperaciones(datos, QStringLiteral("C")));
    ASSERT_TRUE(datos.Contains(QStringLiteral("OPERACIONES")));
    // No operations is a success with an empty collection under the key, not a missing key, so
    // callers can go through the list without a check.
    EXPECT_EQ(datos.ItemCollection(QStringLiteral("OPERACIONES"))->Count(), 0);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, TheListHoldsTheDeclarationsOperationsInTheOrderOfTheView)
{
    // The rows go in as IT, FR with "S", FR with "A", so the expected order FR "A", FR "S", IT
    // cannot come from insertion. The German row is of 2012 and must stay out.
    Operacion("IT", "12345678901", "E", "SPA", "1");
    Operacion("FR", "12'45678901", "S", "SOCIETE", "2");
    Operacion("FR", "12'45678901", "A", "SOCIETE", "3");
    Operacion("DE", "123456789", "E", "GMBH", "4", 2012, "4T");
    MessageRecorder rec;
    vb::Collection datos = Datos();
    ASSERT_TRUE(clsOperacion().booObtenerRelacionOperaciones(datos, QStringLiteral("C")));
    const vb::CollectionPtr lista = datos.ItemCollection(QStringLiteral("OPERACIONES"));
    QStringList leidas;
    // The collection counts from 1, so the last position is Count() itself.
    for (int i = 1; i <= lista->Count(); ++i) {
        const vb::CollectionPtr op = lista->ItemCollection(i);
        leidas << op->ItemText(QStringLiteral("COD_PAIS")) + u'|' + op->ItemText(QStringLiteral("NIF_COM")) + u'|' +
                      op->ItemText(QStringLiteral("CLAVE")) + u'|' + op->ItemText(QStringLiteral("NOM"));
    }
    EXPECT_EQ(leidas, (QStringList{u"FR|12'45678901|A|SOCIETE"_qs, u"FR|12'45678901|S|SOCIETE"_qs,
                                   u"IT|12345678901|E|SPA"_qs}));
    // The list is added once: a second addition is a failure reported in its box.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("(Modelo349) Recuperar operaciones"));
    // The same collection is used again on purpose: it already holds the key "OPERACIONES" from
    // the first load.
    EXPECT_FALSE(clsOperacion().booObtenerRelacionOperaciones(datos, QStringLiteral("C")));
    rec.VerifyAllShown();
}

// ---- The list read at once, against the operations' own loads ----------------------------------------

// An instance as its entries in order, each "KEY=type:value" (amounts by their plain text).
QStringList Entradas(const vb::CollectionPtr& instancia)
{
    // The type's name is part of the text, so an exercise held as a number, "int:2013", and one
    // held as text, "QString:2013", do not compare equal.
    QStringList entradas;
    // A missing instance gets a mark of its own, since an existing but empty one gives an empty
    // list.
    if (!instancia)
        return {u"(ninguna)"_qs};
    // The iterator is kept in sight because the key comes from it; a range loop would give the
    // values alone.
    for (auto it = instancia->begin(); it != instancia->end(); ++it) {
        const QVariant& v = *it;
        const QString valor = v.metaType() == QMetaType::fromType<vb::Currency>()
                                  ? v.value<vb::Currency>().ToPlainText()
                                  : QString::fromLatin1(v.typeName()) + u':' + v.toString();
        entradas << it.key() + u'=' + valor;
    }
    return entradas;
}

// What a list load left: its answer, the operations listed, the declarant and declaration instances
// after it and the boxes it showed.
struct Carga {
    // Starts as false, so a result that was never filled in cannot pass for a successful load.
    bool correcto = false;
    // One entry list for each operation, in the order of the load, so order, keys, types and
    // values are compared together.
    QList<QStringList> operaciones;
    // The two instances are kept because a load could also change what it was given; the boxes are
    // kept because a refusal may be told to the user on one path and not on the other.
    QStringList declarante, declaracion, cajas;
};

// The load of the whole list left what the loads one by one left.
void EsperarLaMismaCarga(const Carga& leida, const Carga& esperada)
{
    // These are EXPECT checks, so one run shows every part in which the two loads differ.
    EXPECT_EQ(leida.correcto, esperada.correcto);
    EXPECT_EQ(leida.operaciones, esperada.operaciones);
    EXPECT_EQ(leida.declarante, esperada.declarante);
    EXPECT_EQ(leida.declaracion, esperada.declaracion);
    EXPECT_EQ(leida.cajas, esperada.cajas);
}

// Reads the same list in two ways, DeUnaVez through booObtenerRelacionOperaciones and UnaAUna
// through a booObtenerOperacion for each key, and brings both to a Carga. The second is the
// measure for the first.
class ListaOperaciones : public RegistroOperacion {
protected:
    // Rows written as they stand, past the data layer: (country, VAT number, key, name, base) as SQL
    // literals.
    void Filas(std::initializer_list<const char*> valores)
    {
        // The text is pasted in as SQL, so NULL, blanks and small letters reach the table as
        // written, and '12''45678901' is stored with one apostrophe. In this class the function
        // hides the fixture's query helper of the same name.
        for (const char* v : valores)
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES ('B48000002', "
                                    "2013, '1T', 1, ") +
                     QString::fromUtf8(v) + u')');
    }
    static Carga Resultado(bool correcto, const vb::Collection& datos, const vb::CollectionPtr& lista,
                           const MessageRecorder& rec)
    {
        Carga c;
        c.correcto = correcto;
        // Without a list the operations stay empty, so here a missing list and an empty one look
        // the same; the answer in "correcto" tells a failed load apart.
        if (lista)
            for (int i = 1; i <= lista->Count(); ++i)
                c.operaciones << Entradas(lista->ItemCollection(i));
        c.declarante = Entradas(datos.ItemCollection(u"DECLARANTE"_qs));
        c.declaracion = Entradas(datos.ItemCollection(u"DECLARACION"_qs));
        // Title and text are joined, so both paths must show the same boxes in the same order.
        for (const auto& b : rec.Boxes())
            c.cajas << b.title + QStringLiteral(": ") + b.text;
        return c;
    }
    // The list as booObtenerRelacionOperaciones reads it.
    Carga DeUnaVez(const std::function<void(vb::Collection&)>& preparar = {})
    {
        MessageRecorder rec;
        // Boxes are allowed because some cases are meant to fail; they are not judged here but
        // collected and compared between the two paths.
        rec.AllowAny();
        vb::Collection datos = Datos();
        // The change is made after the collection is built and before the load, so the load sees
        // the altered declaration.
        if (preparar)
            preparar(datos);
        const bool correcto = clsOperacion().booObtenerRelacionOperaciones(datos, u"C"_qs);
        return Resultado(correcto, datos, datos.ItemCollection(u"OPERACIONES"_qs), rec);
    }
    // The list as each operation's own load gives it, over the keys of the view in its order,
    // stopping at the first that is refused.
    Carga UnaAUna(const std::function<void(vb::Collection&)>& preparar = {})
    {
        MessageRecorder rec;
        rec.AllowAny();
        // A collection of its own, built like the one in DeUnaVez, so neither load can see what
        // the other left.
        vb::Collection datos = Datos();
        if (preparar)
            preparar(datos);
        const vb::CollectionPtr lista = vb::Collection::New();
        bool correcto = true;
        const vb::CollectionPtr declaracion = datos.ItemCollection(u"DECLARACION"_qs);
        // The declaration's values go in as they are held, so a sequence kept as the text " 1"
        // reaches the query as text and not as the number 1.
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(
            u"SELECT [COD_PAIS], [NIF_COM], [CLAVE] FROM [CONSULTA_OPERACIONES] WHERE [NIF_DECL] = ? AND "
            "[EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [SECUENCIA] = ?"_qs,
            {datos.ItemCollection(u"DECLARANTE"_qs)->ItemText(u"NIF"_qs), declaracion->Item(u"EJERCICIO"_qs),
             declaracion->ItemText(u"COD_PERIODO"_qs), declaracion->Item(u"SECUENCIA"_qs)},
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            // A new collection for each row, since "OPERACION" can be added just once. The
            // declaration and declarant inside are those of datos, so a change made by a load
            // shows in the final result.
            vb::Collection una;
            una.Add(datos.Item(u"DECLARACION"_qs), u"DECLARACION"_qs);
            una.Add(datos.Item(u"DECLARANTE"_qs), u"DECLARANTE"_qs);
            // The key goes in as the view gives it, so a number stored with a leading blank is
            // trimmed by the load and then not found.
            if (!clsOperacion().booObtenerOperacion(una, rs->Value(0).toString(), rs->Value(1).toString(),
                                                    rs->Value(2).toString(), u"C"_qs)) {
                // Operations loaded before the refusal stay in the list; those after it are not
                // tried.
                correcto = false;
                break;
            }
            lista->Add(una.Item(u"OPERACION"_qs));
        }
        return Resultado(correcto, datos, lista, rec);
    }
};

TEST_F(ListaOperaciones, TheListReadAtOnceIsTheListOfTheOperationsOwnLoads)
{
    // Each case states its answer and count itself, so two loads that agree on a wrong result
    // still fail. In the two refused cases the bad row sorts first, "DE" or "AT" before "FR", so
    // the load stops with 0 operations.
    const struct {
        const char* caso;
        std::initializer_list<const char*> filas;
        bool correcto;
        int operaciones;
        const char* despues = nullptr; // run past the data layer after the rows are in
    } casos[] = {
        {"plain rows, quotes, no name or base, amounts finer than cents",
         {"'FR', '12''45678901', 'S', 'SOCIETE D''OC', 2.5", "'DE', '123456789', 'E', NULL, NULL",
          "'IT', '12345678901', 'A', 'SPA', -100.0055", "'AT', 'U12345678', 'E', 'GMBH', 1234.5678"},
         true,
         4},
        // The own load looks for the key in capitals, which the database compares without case.
        {"a key in small letters",
         {"'DE', '123456789', 'E', 'PRIMERA', 100", "'FR', '12345678901', 'e', 'MINUSCULA', 100",
          "'IT', '12345678901', 'E', 'DESPUES', 100"},
         true,
         3},
        {"a VAT number stored with a blank",
         {"'DE', ' 123456789', 'E', 'BLANCO', 100", "'FR', '12345678901', 'E', 'SOCIETE', 100"},
         false,
         0},
        {"a VAT number longer than the property",
         {"'AT', '1234567890123456789', 'E', 'LARGO', 100", "'FR', '12345678901', 'E', 'SOCIETE', 100"},
         false,
         0},
        // An empty key value gives the new operation without reading it.
        {"a blank key", {"'FR', '12345678901', ' ', 'SIN CLAVE', 100", "'IT', '12345678901', 'E', 'SPA', 1"}, true, 2},
        {"a base that is no amount reads as 0",
         {"'DE', '123456789', 'E', 'GMBH', 100", "'FR', '12345678901', 'E', 'SOCIETE', 1"},
         true,
         2,
         "UPDATE OPERACIONES SET BASE_IMP = 'abc' WHERE NOMBRE = 'SOCIETE'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases reuse the same keys in the same declaration, so the rows of the previous one
        // have to go first.
        Ejecutar(u"DELETE FROM [OPERACIONES]"_qs);
        Filas(c.filas);
        if (c.despues) {
            // Runs on the raw handle, so a text such as 'abc' can be put into the base, which the
            // data layer might not let through.
            ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), c.despues, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        const Carga esperada = UnaAUna();
        // The reference is checked first and ends the test if wrong: agreeing with a bad reference
        // would prove nothing.
        ASSERT_EQ(esperada.correcto, c.correcto);
        ASSERT_EQ(esperada.operaciones.size(), c.operaciones);
        EsperarLaMismaCarga(DeUnaVez(), esperada);
    }
}

TEST_F(ListaOperaciones, ADeclarationKeyHeldOtherwiseReadsAsTheOperationsOwnLoadsRead)
{
    Filas({"'FR', '12345678901', 'E', 'SOCIETE', 100", "'DE', '123456789', 'E', 'GMBH', 100"});
    // The cases change the type or the spelling of one part of the declaration's key. No outcome
    // is stated, as the rule tested is just that both loads treat it alike, be it as found or as
    // not found.
    const struct {
        const char* caso;
        const char* propiedad;
        QVariant valor;
    } casos[] = {
        {"an exercise held as a text", "EJERCICIO", u"2013"_qs},
        {"a sequence held as a text", "SECUENCIA", u" 1"_qs},
        {"a period in small letters", "COD_PERIODO", u"1t"_qs},
        {"a period with a blank", "COD_PERIODO", u"1T "_qs},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Called once for each load on a newly built collection, so both start from the same
        // altered declaration.
        const auto preparar = [&](vb::Collection& datos) {
            datos.ItemCollection(u"DECLARACION"_qs)->SetItem(QString::fromLatin1(c.propiedad), c.valor);
        };
        const Carga esperada = UnaAUna(preparar);
        EsperarLaMismaCarga(DeUnaVez(preparar), esperada);
    }
}

TEST_F(ListaOperaciones, TheDeclarationHandsOnTheListItsTotalsWereCountedFrom)
{
    // The third decimal of 100.005 matters: 100.005 - 20.25 is 79.755, while rounding to cents
    // first would give 79.75 or 79.76.
    Filas({"'FR', '12345678901', 'E', 'SOCIETE', 100.005", "'DE', '123456789', 'A', 'GMBH', -20.25"});
    MessageRecorder rec;
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
    vb::CollectionPtr operaciones = vb::Collection::New();
    // The last argument is the way out for the list; without it a caller gets the count and the
    // total alone.
    ASSERT_TRUE(clsDeclaracion().booObtenerDeclaracion(datos, 2013, u"1T"_qs, 1, u"C"_qs, &operaciones));
    ASSERT_TRUE(operaciones);
    const vb::CollectionPtr declaracion = datos.ItemCollection(u"DECLARACION"_qs);
    EXPECT_EQ(declaracion->Item(u"NUM_OPER"_qs).toInt(), 2);
    // The bases as the operations hold them, ten-thousandths included.
    EXPECT_EQ(declaracion->Item(u"TOT_BASE_OPER"_qs).value<vb::Currency>(), Importe("79.755"));
    const Carga otra = DeUnaVez();
    QList<QStringList> entregadas;
    for (int i = 1; i <= operaciones->Count(); ++i)
        entregadas << Entradas(operaciones->ItemCollection(i));
    // The list handed on has to equal a separate load in entries, types and order, so a caller can
    // use it instead of reading again.
    EXPECT_EQ(entregadas, otra.operaciones);
    // The list leaves through the pointer and not through the collection, so a later
    // booObtenerRelacionOperaciones on the same collection can still add its key.
    EXPECT_FALSE(datos.Contains(u"OPERACIONES"_qs));

    // A declaration that is not stored hands on nothing.
    vb::Collection ninguna;
    ninguna.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
    // The pointer still holds the first declaration's list at this point. The failed load has to
    // empty it, or the caller would take those operations for the new declaration's.
    EXPECT_FALSE(clsDeclaracion().booObtenerDeclaracion(ninguna, 2013, u"2T"_qs, 1, u"C"_qs, &operaciones));
    EXPECT_FALSE(operaciones);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, AnOperationComesWithItsStatesAndKeysTextsInCapitals)
{
    Operacion("FR", "12345678901", "E", "SOCIETE", "10");
    // A text of the list in small letters still comes in capitals.
    g.colListas->ItemCollection(u"PAISES"_qs)->ItemCollection(u"K_FR"_qs)->SetItem(u"DES_CAS"_qs, u"Francia"_qs);
    MessageRecorder rec;
    // The same stored operation is asked for in both languages, so a difference in the texts can
    // come from the language alone.
    const struct {
        const char *idioma, *pais, *clave;
    } casos[] = {
        {"C", "FRANCIA", "ENTREGAS INTRACOMUNITARIAS DE BIENES"},
        {"E", "FRANTZIA", "ONDASUNEN ERKIDEGOBARRUKO EMATEAK"},
    };
    for (const auto& c : casos) {
        // A new collection for each language, because the operation can be added to one just once.
        vb::Collection datos = Datos();
        EXPECT_TRUE(clsOperacion().booObtenerOperacion(datos, u"FR"_qs, u"12345678901"_qs, u"E"_qs,
                                                       QString::fromLatin1(c.idioma)));
        const vb::CollectionPtr op = datos.ItemCollection(QStringLiteral("OPERACION"));
        EXPECT_EQ(op->ItemText(QStringLiteral("PAIS")), QString::fromUtf8(c.pais));
        EXPECT_EQ(op->ItemText(QStringLiteral("NOM_CLAVE")), QString::fromUtf8(c.clave));
        // The name comes from the stored row and does not depend on the language.
        EXPECT_EQ(op->ItemText(QStringLiteral("NOM")), QStringLiteral("SOCIETE"));
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, AnUnstoredOperationIsStillAddedWithItsKeyAndTexts)
{
    MessageRecorder rec;
    vb::Collection datos = Datos();
    // The answer is false as nothing is stored, yet the operation is added with the cleaned key, "
    // fr" as "FR" and "e" as "E", and the texts are looked up with that key. A caller can show it
    // without a second load.
    EXPECT_FALSE(clsOperacion().booObtenerOperacion(datos, u" fr"_qs, u"12345678901"_qs, u"e"_qs, u"C"_qs));
    ASSERT_TRUE(datos.Contains(QStringLiteral("OPERACION")));
    const vb::CollectionPtr op = datos.ItemCollection(QStringLiteral("OPERACION"));
    EXPECT_EQ(op->ItemText(QStringLiteral("COD_PAIS")), QStringLiteral("FR"));
    EXPECT_EQ(op->ItemText(QStringLiteral("NIF_COM")), QStringLiteral("12345678901"));
    EXPECT_EQ(op->ItemText(QStringLiteral("CLAVE")), QStringLiteral("E"));
    EXPECT_EQ(op->ItemText(QStringLiteral("PAIS")), QStringLiteral("FRANCIA"));
    EXPECT_EQ(op->ItemText(QStringLiteral("NOM_CLAVE")), QStringLiteral("ENTREGAS INTRACOMUNITARIAS DE BIENES"));
    // A code in no list gives empty texts.
    vb::Collection otros = Datos();
    // A second collection, because the first already holds its operation.
    EXPECT_FALSE(clsOperacion().booObtenerOperacion(otros, u"GR"_qs, u"1"_qs, u"Z"_qs, u"C"_qs));
    EXPECT_EQ(otros.ItemCollection(QStringLiteral("OPERACION"))->ItemText(QStringLiteral("PAIS")), QString());
    EXPECT_EQ(otros.ItemCollection(QStringLiteral("OPERACION"))->ItemText(QStringLiteral("NOM_CLAVE")), QString());
    // Added once: a second addition is a failure reported in its box.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("(Modelo349) Recuperar operación"));
    // The answer would be false in any case, since the operation is not stored; the box is what
    // tells the refused addition from the silent failure above.
    EXPECT_FALSE(clsOperacion().booObtenerOperacion(datos, u"FR"_qs, u"12345678901"_qs, u"E"_qs, u"C"_qs));
    rec.VerifyAllShown();
}

TEST_F(RegistroOperacion, DeletingByTheFullKeyNeedsTheDeclarantTheDeclarationAndTheOperation)
{
    MessageRecorder rec;
    ASSERT_TRUE(Alta(Op("FR", "12345678901", "E", "SOCIETE", "10")));
    const QStringList antes = Operaciones();
    // Each case differs from the stored operation in one part, so a failure can be put down to
    // that part. Country and number are the same throughout.
    const struct {
        const char* nif;
        int ejercicio;
        const char* periodo;
        int secuencia;
        const char* clave;
    } fallidos[] = {
        {"X1234567L", 2013, "1T", 1, "E"}, // a declarant that is not stored
        {"B48000002", 2013, "2T", 1, "E"}, // a declaration that is not stored
        {"B48000002", 2013, "1T", 2, "E"},
        {"B48000002", 2013, "1T", 1, "S"}, // an operation that is not stored
    };
    for (const auto& f : fallidos) {
        EXPECT_FALSE(clsOperacion().booEliminarOperacion(QString::fromLatin1(f.nif), f.ejercicio,
                                                         QString::fromLatin1(f.periodo), f.secuencia, u"FR"_qs,
                                                         u"12345678901"_qs, QString::fromLatin1(f.clave), u"C"_qs))
            << f.nif << " " << f.periodo << " " << f.secuencia << " " << f.clave;
        // Checked after every attempt, so a delete that fails but still removes the row is caught
        // at the case that did it.
        EXPECT_EQ(Operaciones(), antes);
    }
    // The complete key, after the near misses, shows that the refusals were not due to the call
    // itself.
    EXPECT_TRUE(
        clsOperacion().booEliminarOperacion(kNif, 2013, u"1T"_qs, 1, u"FR"_qs, u"12345678901"_qs, u"E"_qs, u"C"_qs));
    EXPECT_EQ(Operaciones(), QStringList());
    // Nothing else named the counterparty, so it goes with the operation.
    EXPECT_EQ(Operadores(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Validation and the declaration's totals --------------------------------------------------------

TEST_F(RegistroOperacion, ValidatingShowsTheFirstErrorEvenWhenNotAskedTo)
{
    MessageRecorder rec;
    vb::Collection correcta = Datos(Op("DE", "136695976", "E", "GMBH", "10"));
    // A marker value: a validation that finds nothing must leave the caller's variable as it was.
    QString propiedad = QStringLiteral("SIN TOCAR");
    EXPECT_TRUE(clsOperacion().booVALIDAR(correcta, u"C"_qs, &propiedad, true));
    EXPECT_EQ(propiedad, QStringLiteral("SIN TOCAR"));
    EXPECT_EQ(rec.Count(), 0);

    // A key H in the first quarter of 2011, and no name: the name's field comes first.
    vb::Collection datos = Datos(Op("DE", "136695976", "H", "", "10"), 2011, "1T");
    rec.Expect(QStringLiteral("Falta un dato obligatorio."));
    // The last argument is false and the box is still expected, unlike what the argument suggests;
    // a caller cannot use it to validate in silence.
    EXPECT_FALSE(clsOperacion().booVALIDAR(datos, u"C"_qs, &propiedad, false));
    rec.VerifyAllShown();
    EXPECT_EQ(propiedad, QStringLiteral("NOM"));
    // Without a field to receive the property.
    rec.Expect(QStringLiteral("Falta un dato obligatorio."));
    // The property's argument can be left out, and the box is then the only sign of which error
    // was found.
    EXPECT_FALSE(clsOperacion().booVALIDAR(datos, u"C"_qs));
    rec.VerifyAllShown();
}

TEST_F(RegistroOperacion, ALoadedDeclarationCountsAndSumsItsOperations)
{
    // The two rows of 2013 give 100.50 - 20.25 = 80.25. The 1000 of the 2012 row would show at
    // once if the total took in another declaration.
    Operacion("FR", "12345678901", "E", "SOCIETE", "100.50");
    Operacion("DE", "123456789", "A", "GMBH", "-20.25");
    Operacion("IT", "12345678901", "S", "SPA", "1000", 2012, "4T");
    MessageRecorder rec;
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
    ASSERT_TRUE(clsDeclaracion().booObtenerDeclaracion(datos, 2013, u"1T"_qs, 1, u"C"_qs));
    const vb::CollectionPtr declaracion = datos.ItemCollection(QStringLiteral("DECLARACION"));
    EXPECT_EQ(declaracion->Item(QStringLiteral("NUM_OPER")).toInt(), 2);
    EXPECT_EQ(declaracion->Item(QStringLiteral("TOT_BASE_OPER")).value<vb::Currency>(), Importe("80.25"));
    // The declaration's own collection receives no list.
    EXPECT_FALSE(datos.Contains(QStringLiteral("OPERACIONES")));

    vb::Collection vacia;
    vacia.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
    // Empties the other declaration while its own record stays, so the load below succeeds with no
    // operations to count.
    Ejecutar(u"DELETE FROM [OPERACIONES] WHERE [EJER_DECL] = 2012"_qs);
    ASSERT_TRUE(clsDeclaracion().booObtenerDeclaracion(vacia, 2012, u"4T"_qs, 1, u"C"_qs));
    EXPECT_EQ(vacia.ItemCollection(QStringLiteral("DECLARACION"))->Item(QStringLiteral("NUM_OPER")).toInt(), 0);
    // Without operations the total is a currency of zero and not a null, so callers can read it in
    // the same way.
    EXPECT_EQ(vacia.ItemCollection(QStringLiteral("DECLARACION"))
                  ->Item(QStringLiteral("TOT_BASE_OPER"))
                  .value<vb::Currency>(),
              vb::Currency());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroOperacion, DeletingAnOperationRemovesItsRowAndItsCounterpartyOnceUnnamed)
{
    MessageRecorder rec;
    // Two operations name one counterparty and differ in the key alone, so the first delete leaves
    // it in use and the second does not.
    ASSERT_TRUE(Alta(Op("FR", "12345678901", "E", "SOCIETE", "10")));
    ASSERT_TRUE(Alta(Op("FR", "12345678901", "S", "SOCIETE", "20")));
    // The instance has a base of 0 and the row one of 10: the delete finds its row by key, not by
    // the other values.
    vb::Collection primera = Datos(Op("FR", "12345678901", "E", "SOCIETE", "0"));
    EXPECT_TRUE(clsOperacion().booELIMINAR(primera));
    EXPECT_EQ(Operaciones(), QStringList{u"2013|1T|FR|12345678901|S|SOCIETE|20|"_qs});
    // The operation with key "S" still names the counterparty, so removing the entry now would
    // leave that operation without it.
    EXPECT_EQ(Operadores(), QStringList{u"FR|12345678901|SOCIETE"_qs});
    vb::Collection segunda = Datos(Op("FR", "12345678901", "S", "SOCIETE", "0"));
    EXPECT_TRUE(clsOperacion().booELIMINAR(segunda));
    EXPECT_EQ(Operaciones(), QStringList());
    EXPECT_EQ(Operadores(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

// The counterparties as the sqlite3 command line reads them from the user database's file.
QStringList OperadoresSegunSqlite3(const QString& fichero)
{
    // A separate process reads the file, so it sees committed data alone; a change left in an open
    // transaction of the test's connection would be missing here.
    QProcess sqlite3;
    // Opened read-only, so the check cannot change the data. The columns are joined in SQL, where
    // one null makes the whole text null; such a row prints as an empty line and is dropped below.
    sqlite3.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-readonly"), fichero,
                   QStringLiteral("SELECT NIF_DECL || '|' || COD_PAIS || '|' || NIF || '|' || NOMBRE FROM OPERADORES "
                                  "ORDER BY 1")});
    // Also false when the program could not be started, so a machine without the sqlite3 command
    // line fails here.
    EXPECT_TRUE(sqlite3.waitForFinished(30000)) << "sqlite3 did not run";
    EXPECT_EQ(sqlite3.exitCode(), 0) << sqlite3.readAllStandardError().toStdString();
    return QString::fromUtf8(sqlite3.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A counterparty is its declarant, country and number; a second operation naming it under another
// name renames it, and it stays until no operation or rectification of the declarant names it.
TEST_F(RegistroOperacion, ACounterpartyNamedTwiceTakesTheLastNameAndStaysWhileNamed)
{
    MessageRecorder rec;
    ASSERT_TRUE(Alta(Op("FR", "12345678901", "E", "ACME", "10")));
    EXPECT_EQ(OperadoresSegunSqlite3(userDatabase), QStringList{u"B48000002|FR|12345678901|ACME"_qs});
    // The same country and number under another name is accepted without a box: the entry is
    // renamed, not doubled.
    EXPECT_TRUE(Alta(Op("FR", "12345678901", "S", "ACME SARL", "20")));
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_EQ(OperadoresSegunSqlite3(userDatabase), QStringList{u"B48000002|FR|12345678901|ACME SARL"_qs});

    // This operation was saved as "ACME", before the rename. Deleting it must neither remove the
    // entry, which "S" still names, nor bring the old name back.
    vb::Collection primera = Datos(Op("FR", "12345678901", "E", "ACME", "0"));
    EXPECT_TRUE(clsOperacion().booELIMINAR(primera));
    EXPECT_EQ(OperadoresSegunSqlite3(userDatabase), QStringList{u"B48000002|FR|12345678901|ACME SARL"_qs});
    vb::Collection segunda = Datos(Op("FR", "12345678901", "S", "ACME SARL", "0"));
    EXPECT_TRUE(clsOperacion().booELIMINAR(segunda));
    EXPECT_EQ(OperadoresSegunSqlite3(userDatabase), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

// A rectification naming the country and number on either side, under any name, keeps the entry.
TEST_F(RegistroOperacion, ARectificationUnderAnotherNameKeepsTheCounterparty)
{
    // The rectifications belong to the 2012 declaration and the operation to that of 2013, so the
    // search for remaining uses has to cover the declarant's other declarations. In the second
    // case the declared side names "DE", so just the rectified side can keep the French entry.
    const struct {
        const char* lado;
        const char* insercion;
    } casos[] = {
        {"declared side",
         "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
         "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D]) VALUES ('B48000002', 2012, '4T', 1, 'FR', "
         "'12345678901', 'E', 2011, '4T', 'ACME SOCIETE')"},
        {"rectified side",
         "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
         "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [COD_PAIS_R], [NIF_COM_R], [CLAVE_R], "
         "[NOMBRE_R]) VALUES ('B48000002', 2012, '4T', 1, 'DE', '123456789', 'E', 2011, '4T', 'X', 'FR', "
         "'12345678901', 'E', 'ACME SOCIETE')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lado);
        MessageRecorder rec;
        ASSERT_TRUE(Alta(Op("FR", "12345678901", "E", "ACME", "10")));
        // Inserted after the operation is saved and past the record class, so the counterparty
        // keeps the name "ACME" that the last check expects.
        Ejecutar(QString::fromUtf8(c.insercion));
        vb::Collection operacion = Datos(Op("FR", "12345678901", "E", "ACME", "0"));
        // The last operation naming the counterparty goes here; from now on the rectification
        // alone holds the entry.
        EXPECT_TRUE(clsOperacion().booELIMINAR(operacion));
        EXPECT_EQ(OperadoresSegunSqlite3(userDatabase), QStringList{u"B48000002|FR|12345678901|ACME"_qs});
        // Both rounds share one database. The rectification would keep holding the entry in the
        // next round, and since a delete by SQL does not go through the record class, the entry is
        // removed by hand as well.
        Ejecutar(QStringLiteral("DELETE FROM [RECTIFICACIONES]"));
        Ejecutar(QStringLiteral("DELETE FROM [OPERADORES]"));
        EXPECT_EQ(rec.Count(), 0);
    }
}

} // namespace
