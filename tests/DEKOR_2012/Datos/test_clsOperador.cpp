// The counterparties table on a fresh user database: entries added and removed as the operation and
// rectification records store and delete, the records themselves written here by SQL.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Inicio/VarGlobal.h"
#include "Datos/clsOperador.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QDir>
#include <sqlite3.h>
#include <optional>
#include <gtest/gtest.h>

using DEKOR_2012_Datos::clsOperador;
using testing_support::MessageRecorder;

namespace {

// Each record built by the fixture helpers belongs to this declarant unless a step replaces it.
// Some SQL literals further down spell the same number out, one of them in lower case, so a change
// here must be made there too.
const QString kNif = QStringLiteral("B48000002");

// Fixture that keeps two sides in step by hand. Operacion and Ejecutar write the rows of
// OPERACIONES and RECTIFICACIONES, Datos builds the collection that is handed to clsOperador, and
// Entradas reads back what ended up in OPERADORES. Whether a removal keeps an entry depends on the
// stored rows, not on the collection, so a test must write or delete the row before the call that
// should notice it.
class Operadores : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside CreateGlobals only leaves that function; the macro makes SetUp
        // stop as well, before the next line uses the globals.
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(0));
        // 2013 1T is the declaration that Datos names; 2012 4T is there to hold the rows that name
        // a counterparty from another exercise.
        DeclaranteConDeclaraciones(kNif, QStringLiteral("CONSERVAS ONDARROA SL"), {{2013, "1T"}, {2012, "4T"}});
    }
    // The entries of OPERADORES as "country|number|name", in key order.
    QStringList Entradas()
    {
        // The declarant is checked per row rather than put in the text, so a test compares short
        // strings such as "FR|12345678901|SOCIETE BASQUE".
        QStringList filas;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(
            QStringLiteral("SELECT [NIF_DECL], [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY [COD_PAIS], "
                           "[NIF], [NOMBRE]"),
            {}, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            // An entry under another declarant fails here, since the returned text would not show
            // it. The check is not fatal, so the rest of the list is still gathered.
            EXPECT_EQ(rs->Value(0).toString(), kNif);
            filas << rs->Value(1).toString() + u'|' + rs->Value(2).toString() + u'|' + rs->Value(3).toString();
        }
        return filas;
    }
    // Writes the row of an operation without touching OPERADORES. SECUENCIA is fixed at 1, the
    // same value Datos gives its declaration, so a row for 2013 1T belongs to the declaration the
    // collections describe.
    void Operacion(int ejercicio, const char* periodo, const char* pais, const char* nif, const char* clave,
                   const QString& nombre)
    {
        // The values are bound, not spliced into the text, so a name such as O'NEILL & SONS LTD
        // needs no escaping.
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE]) VALUES (?, ?, ?, 1, ?, ?, ?, ?)"),
                 {kNif, ejercicio, QString::fromLatin1(periodo), QString::fromLatin1(pais), QString::fromLatin1(nif),
                  QString::fromLatin1(clave), nombre});
    }
    // Deletes by CLAVE alone, across declarations and counterparties. That is enough while a test
    // stores one row per clave, as "E" and "S" in the first test.
    void BorrarOperacion(const char* clave)
    {
        Ejecutar(QStringLiteral("DELETE FROM [OPERACIONES] WHERE [CLAVE] = ?"), {QString::fromLatin1(clave)});
    }
    // Lets the object manager fill an empty collection with the named object's properties, then
    // overwrites those listed in valores; the others stay as the manager left them.
    vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        vb::CollectionPtr i = vb::Collection::New();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. After a failure the test is marked failed but runs on.
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i));
        for (const auto& [propiedad, valor] : valores)
            i->SetItem(QString::fromUtf8(propiedad), valor);
        return i;
    }
    // The data of a record of the 2013 declaration: the declarant, the declaration and the record.
    vb::Collection Datos(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        // Three items under fixed keys: DECLARANTE, DECLARACION and the record under its own
        // object name, OPERACION or RECTIFICACION. The tests fetch the record again by that last
        // key to read what clsOperador wrote into it.
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
        datos.Add(
            vb::ToVariant(Instancia(
                "DECLARACION", {{"EJERCICIO", qint32(2013)}, {"COD_PERIODO", u"1T"_qs}, {"SECUENCIA", qint32(1)}})),
            QStringLiteral("DECLARACION"));
        datos.Add(vb::ToVariant(Instancia(objeto, valores)), QString::fromUtf8(objeto));
        return datos;
    }
    // CLAVE is "E" whatever the stored row has: in the first test the second collection says "E"
    // while its row was written with "S".
    vb::Collection DatosOperacion(const char* pais, const char* nif, const QString& nombre)
    {
        return Datos("OPERACION", {{"COD_PAIS", QString::fromLatin1(pais)},
                                   {"NIF_COM", QString::fromLatin1(nif)},
                                   {"CLAVE", u"E"_qs},
                                   {"NOM", nombre}});
    }

    // Kind passed for an operation, as against "RD" and "RR" for the two sides of a rectification.
    // Case matters: AnUnknownKindReadsNothingAndFails expects a lower-case "o" to be refused.
    QString O = QStringLiteral("O");
};

// Two rows, claves E and S, name the same counterparty and share one entry. Deleting the E row
// leaves the S row to hold the entry; only after that row goes too does the removal empty the
// table.
TEST_F(Operadores, TwoOperationsNamingOneCounterpartyKeepItUntilTheLastGoes)
{
    MessageRecorder rec;
    clsOperador operador;
    Operacion(2013, "1T", "FR", "12345678901", "E", u"SOCIETE BASQUE"_qs);
    vb::Collection primera = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    EXPECT_TRUE(operador.booMEM_BAS(primera, O));
    // Storing also writes the combined key back into the record: country, one blank, number.
    EXPECT_EQ(primera.ItemCollection(u"OPERACION"_qs)->ItemText(u"NIF_COMEXT"_qs), u"FR 12345678901"_qs);
    Operacion(2013, "1T", "FR", "12345678901", "S", u"SOCIETE BASQUE"_qs);
    vb::Collection segunda = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    EXPECT_TRUE(operador.booMEM_BAS(segunda, O));
    EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE"_qs});

    // The row goes before booELIMINAR is called. In the opposite order the operation's own row
    // would still name the counterparty and keep the entry.
    BorrarOperacion("E");
    EXPECT_TRUE(operador.booELIMINAR(primera, O));
    EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE"_qs});
    BorrarOperacion("S");
    EXPECT_TRUE(operador.booELIMINAR(segunda, O));
    EXPECT_EQ(Entradas(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

// Whatever names the counterparty, in any declaration of the declarant, keeps its entry.
TEST_F(Operadores, ACounterpartyStillNamedElsewhereStays)
{
    // Each statement leaves exactly one row naming FR 12345678901, in the 2012 declaration. In the
    // last case the declared side names DE 123456789 instead, so only the rectified columns can
    // keep the entry.
    const struct {
        const char* caso;
        const char* insercion;
    } casos[] = {
        {"an operation of another exercise",
         "INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], [NIF_COM], "
         "[CLAVE], [NOMBRE]) VALUES ('B48000002', 2012, '4T', 1, 'FR', '12345678901', 'A', 'SOCIETE BASQUE')"},
        {"the declared side of a rectification of another exercise",
         "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
         "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D]) VALUES ('B48000002', 2012, '4T', 1, 'FR', "
         "'12345678901', 'E', 2011, '4T', 'SOCIETE BASQUE')"},
        {"the rectified side of a rectification of another exercise",
         "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
         "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [COD_PAIS_R], [NIF_COM_R], [CLAVE_R], "
         "[NOMBRE_R]) VALUES ('B48000002', 2012, '4T', 1, 'DE', '123456789', 'E', 2011, '4T', 'X', 'FR', "
         "'12345678901', 'E', 'SOCIETE BASQUE')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MessageRecorder rec;
        clsOperador operador;
        Ejecutar(QString::fromUtf8(c.insercion));
        // No operation of 2013 is written to the table, so the row inserted above is the only
        // thing that can hold the entry.
        vb::Collection datos = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
        EXPECT_TRUE(operador.booMEM_BAS(datos, O));
        // The result is true although the entry stays: it reports that the call went well, not
        // that something was deleted.
        EXPECT_TRUE(operador.booELIMINAR(datos, O));
        EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE"_qs});
        // Both tables are emptied whichever one the case used. This frees the entry for the second
        // removal and leaves the next case a clean start.
        Ejecutar(u"DELETE FROM [OPERACIONES]"_qs);
        Ejecutar(u"DELETE FROM [RECTIFICACIONES]"_qs);
        // The same call with the same data now removes the entry, which shows that the row alone
        // had kept it.
        EXPECT_TRUE(operador.booELIMINAR(datos, O));
        EXPECT_EQ(Entradas(), QStringList());
        EXPECT_EQ(rec.Count(), 0);
    }
}

TEST_F(Operadores, ANameWithAnApostropheIsStoredFoundAndRemoved)
{
    MessageRecorder rec;
    clsOperador operador;
    // Placed unescaped between single quotes in SQL, this name would end the literal right after
    // the O. Storing, finding and removing each have to cope with it.
    const QString nombre = u"O'NEILL & SONS LTD"_qs;
    Operacion(2013, "1T", "IE", "1234567T", "E", nombre);
    vb::Collection datos = DatosOperacion("IE", "1234567T", nombre);
    EXPECT_TRUE(operador.booMEM_BAS(datos, O));
    // Stored a second time, the entry is found: no duplicate is attempted.
    EXPECT_TRUE(operador.booMEM_BAS(datos, O));
    EXPECT_EQ(Entradas(), QStringList{u"IE|1234567T|O'NEILL & SONS LTD"_qs});
    // The row with clave E still exists, so this removal must match the name with its apostrophe
    // and leave the entry.
    EXPECT_TRUE(operador.booELIMINAR(datos, O));
    EXPECT_EQ(Entradas(), QStringList{u"IE|1234567T|O'NEILL & SONS LTD"_qs});
    BorrarOperacion("E");
    EXPECT_TRUE(operador.booELIMINAR(datos, O));
    EXPECT_EQ(Entradas(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

// The data is complete and valid, so the kind is the only reason for the calls to fail.
TEST_F(Operadores, AnUnknownKindReadsNothingAndFails)
{
    MessageRecorder rec;
    clsOperador operador;
    vb::Collection datos = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    // "R" is only the start of "RD" and "RR", "o" differs from "O" in case, and the last one is a
    // null string.
    for (QString tipo : {u"R"_qs, u"o"_qs, QString()}) {
        EXPECT_FALSE(operador.booMEM_BAS(datos, tipo)) << qPrintable(tipo);
        EXPECT_FALSE(operador.booELIMINAR(datos, tipo)) << qPrintable(tipo);
    }
    // An empty combined key shows that the kind is refused before the record is changed. The
    // message count below shows that the refusal is silent, leaving the caller just the false
    // result.
    EXPECT_EQ(datos.ItemCollection(u"OPERACION"_qs)->ItemText(u"NIF_COMEXT"_qs), QString());
    EXPECT_EQ(Entradas(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

// No row is written to RECTIFICACIONES here, so nothing holds either entry and each removal takes
// effect at once.
TEST_F(Operadores, BothSidesOfARectificationAreCounterpartiesOfTheirOwn)
{
    MessageRecorder rec;
    clsOperador operador;
    // "RD" works on the properties ending in _D and "RR" on those ending in _R, all in the same
    // RECTIFICACION record.
    QString rd = u"RD"_qs, rr = u"RR"_qs;
    // Declared and rectified sides differ: two entries, each with its combined key in capitals.
    vb::Collection datos = Datos("RECTIFICACION", {{"COD_PAIS_D", u"pt"_qs},
                                                   {"NIF_COM_D", u"501234567"_qs},
                                                   {"NOM_D", u"LISBOA LDA"_qs},
                                                   {"COD_PAIS_R", u"PT"_qs},
                                                   {"NIF_COM_R", u"502345678"_qs},
                                                   {"NOM_R", u"PORTO SA"_qs}});
    EXPECT_TRUE(operador.booMEM_BAS(datos, rd));
    EXPECT_TRUE(operador.booMEM_BAS(datos, rr));
    const vb::CollectionPtr r = datos.ItemCollection(u"RECTIFICACION"_qs);
    // The country was given as "pt": the combined key has it in capitals, while the entry checked
    // below keeps it as typed.
    EXPECT_EQ(r->ItemText(u"NIF_COMEXT_D"_qs), u"PT 501234567"_qs);
    EXPECT_EQ(r->ItemText(u"NIF_COMEXT_R"_qs), u"PT 502345678"_qs);
    // "pt" coming before "PT" relies on the database ordering both as equal, so that the numbers
    // 501234567 and 502345678 decide. A byte-wise order would list "PT" first.
    EXPECT_EQ(Entradas(), (QStringList{u"pt|501234567|LISBOA LDA"_qs, u"PT|502345678|PORTO SA"_qs}));
    // Removing the declared side leaves the rectified one.
    EXPECT_TRUE(operador.booELIMINAR(datos, rd));
    EXPECT_EQ(Entradas(), QStringList{u"PT|502345678|PORTO SA"_qs});
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Operadores, ARectificationWithTheSameCounterpartyOnBothSidesLeavesOneEntry)
{
    MessageRecorder rec;
    clsOperador operador;
    QString rd = u"RD"_qs, rr = u"RR"_qs;
    // Both sides carry equal country, number and name, so the second store must find the entry
    // made by the first.
    vb::Collection datos = Datos("RECTIFICACION", {{"COD_PAIS_D", u"PT"_qs},
                                                   {"NIF_COM_D", u"501234567"_qs},
                                                   {"NOM_D", u"LISBOA LDA"_qs},
                                                   {"COD_PAIS_R", u"PT"_qs},
                                                   {"NIF_COM_R", u"501234567"_qs},
                                                   {"NOM_R", u"LISBOA LDA"_qs}});
    EXPECT_TRUE(operador.booMEM_BAS(datos, rd));
    EXPECT_TRUE(operador.booMEM_BAS(datos, rr));
    EXPECT_EQ(Entradas(), QStringList{u"PT|501234567|LISBOA LDA"_qs});
    // The rectified side of the same collection doesn't hold the shared entry; only stored rows
    // count, and there are none.
    EXPECT_TRUE(operador.booELIMINAR(datos, rd));
    EXPECT_EQ(Entradas(), QStringList());
    // Removing an entry that is already gone still succeeds, so the two sides can be removed one
    // after the other without a check in between.
    EXPECT_TRUE(operador.booELIMINAR(datos, rr));
    EXPECT_EQ(rec.Count(), 0);
}

// The row already has the new name when the old data is removed and the new data stored. Only the
// end state is checked, so the test does not tell whether the removal or the later store replaced
// the old name.
TEST_F(Operadores, ARenamedCounterpartyLeavesOnlyItsNewEntry)
{
    MessageRecorder rec;
    clsOperador operador;
    vb::Collection antigua = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    EXPECT_TRUE(operador.booMEM_BAS(antigua, O));
    Operacion(2013, "1T", "FR", "12345678901", "E", u"SOCIETE BASQUE SARL"_qs);
    vb::Collection nueva = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE SARL"_qs);
    EXPECT_TRUE(operador.booELIMINAR(antigua, O));
    EXPECT_TRUE(operador.booMEM_BAS(nueva, O));
    EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE SARL"_qs});
    EXPECT_EQ(rec.Count(), 0);
}

// A record stored while an import's memory is in use finds its counterparty as the table would: the
// same statements (insert or update), the same entries and names, the same results and boxes, for
// entries stored before, other case, blanks, letters outside ASCII, numbers cut to their length,
// other declarants, a store the database refuses and a removal in between.
TEST_F(Operadores, WithTheImportMemoryTheTableGivesTheSameAnswers)
{
    // One call to clsOperador: the kind and the values that are put into the record before it.
    struct Paso {
        const char* tipo; // "O", "RD", "RR"; "-" removes the operation's entry
        QString decl, pais, nif, nombre;
    };
    const QString otro = u"A58818501"_qs;
    // An empty decl stands for kNif, so only the steps of other declarants have to name one.
    const auto op = [&](const QString& pais, const QString& nif, const QString& nombre, QString decl = {}) {
        return Paso{"O", decl.isEmpty() ? kNif : decl, pais, nif, nombre};
    };
    const auto rect = [&](const char* lado, const QString& pais, const QString& nif, const QString& nombre) {
        return Paso{lado, kNif, pais, nif, nombre};
    };
    // No expected results are written down: the run without memory supplies them. The steps are
    // chosen so that a key compared in memory could easily part from the table's own comparison,
    // such as "ie" with "1234567t" against "IE" with "1234567T", or a 16-digit number against its
    // first 15 digits. The order within pasos matters, since later steps meet what earlier ones
    // stored.
    const struct {
        const char* caso;
        // These go straight to the engine through motor, which is what allows one of them to
        // create a trigger.
        QStringList antes; // statements run first
        QList<Paso> pasos;
    } casos[] = {
        {"an entry stored by an earlier declaration",
         {u"INSERT INTO [OPERADORES] VALUES ('B48000002', 'FR', '12345678901', 'VIEJO')"_qs},
         {op(u"FR"_qs, u"12345678901"_qs, u"NUEVO"_qs), op(u"DE"_qs, u"136695976"_qs, u"MÜLLER"_qs),
          op(u"DE"_qs, u"136695976"_qs, u"MÜLLER GMBH"_qs)}},
        {"an entry of another case of the declarant's number",
         {u"INSERT INTO [OPERADORES] VALUES ('b48000002', 'FR', '12345678901', 'VIEJO')"_qs},
         {op(u"FR"_qs, u"12345678901"_qs, u"NUEVO"_qs)}},
        {"blanks at either end of a number",
         {},
         {op(u"IE"_qs, u"1234567T "_qs, u"UNO"_qs), op(u"ie"_qs, u"1234567t"_qs, u"DOS"_qs),
          op(u"IE"_qs, u"1234567T"_qs, u"TRES"_qs), op(u"IE"_qs, u" 1234567T"_qs, u"CUATRO"_qs),
          op(u"IE"_qs, u"1234567 T"_qs, u"CINCO"_qs)}},
        {"the same counterparty in other case",
         {},
         {op(u"ie"_qs, u"1234567t"_qs, u"UNO"_qs), op(u"IE"_qs, u"1234567T"_qs, u"DOS"_qs),
          op(u"Ie"_qs, u"1234567 T"_qs, u"TRES"_qs), op(u"IE"_qs, u"1234567 t"_qs, u"CUATRO"_qs)}},
        {"a blank before the country", {}, {op(u" IE"_qs, u"2234567T"_qs, u"UNO"_qs), op(u"IE"_qs, u"2234567T"_qs, u"DOS"_qs)}},
        {"a country longer than the property",
         {},
         {op(u"DEU"_qs, u"136695976"_qs, u"DEU"_qs), op(u"DE"_qs, u"136695976"_qs, u"DE"_qs)}},
        {"letters outside ASCII",
         {},
         {op(u"ES"_qs, u"13669597Ñ"_qs, u"PEÑA"_qs), op(u"ES"_qs, u"13669597ñ"_qs, u"PEÑA SL"_qs),
          op(u"ES"_qs, u"13669597N"_qs, u"PENA"_qs), op(u"ES"_qs, u"13669597n"_qs, u"PENA SL"_qs)}},
        {"a combining accent", {}, {op(u"ES"_qs, u"13669597N\u0303"_qs, u"UNO"_qs), op(u"ES"_qs, u"13669597Ñ"_qs, u"DOS"_qs)}},
        {"a soft hyphen", {}, {op(u"ES"_qs, u"1366\u00AD9597"_qs, u"UNO"_qs), op(u"ES"_qs, u"13669597"_qs, u"DOS"_qs)}},
        {"a number longer than the property",
         {},
         {op(u"FR"_qs, u"1234567890123456"_qs, u"LARGO"_qs), op(u"FR"_qs, u"123456789012345"_qs, u"CORTO"_qs),
          op(u"FR"_qs, u"1234567890123456"_qs, u"LARGO OTRA VEZ"_qs)}},
        {"two declarants",
         {},
         {op(u"DE"_qs, u"136695976"_qs, u"UNO"_qs), op(u"DE"_qs, u"136695976"_qs, u"OTRO UNO"_qs, otro),
          op(u"DE"_qs, u"136695976"_qs, u"DOS"_qs), op(u"DE"_qs, u"136695976"_qs, u"OTRO DOS"_qs, otro),
          op(u"DE"_qs, u"136695976"_qs, u"OTRO TRES"_qs, u"a58818501"_qs)}},
        {"a store the database refuses",
         {u"CREATE TEMP TRIGGER RECHAZO BEFORE INSERT ON OPERADORES WHEN NEW.NOMBRE = 'MAL' "
          "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"_qs},
         {op(u"DE"_qs, u"136695976"_qs, u"MAL"_qs), op(u"DE"_qs, u"136695976"_qs, u"BIEN"_qs),
          op(u"DE"_qs, u"136695976"_qs, u"OTRA VEZ"_qs), op(u"FR"_qs, u"12345678901"_qs, u"FR"_qs),
          op(u"FR"_qs, u"12345678901"_qs, u"FR DOS"_qs)}},
        {"the sides of rectifications naming an operation's counterparty",
         {},
         {op(u"PT"_qs, u"501234567"_qs, u"LISBOA"_qs), rect("RD", u"pt"_qs, u"501234567"_qs, u"LISBOA LDA"_qs),
          rect("RR", u"PT"_qs, u"502345678"_qs, u"PORTO"_qs), rect("RD", u"PT"_qs, u"502345678"_qs, u"PORTO SA"_qs),
          rect("RR", u"PT"_qs, u"501234567"_qs, u"LISBOA SA"_qs)}},
        {"a removal in between",
         {},
         {op(u"DE"_qs, u"136695976"_qs, u"UNO"_qs), Paso{"-", kNif, u"DE"_qs, u"136695976"_qs, u"UNO"_qs},
          op(u"DE"_qs, u"136695976"_qs, u"DOS"_qs), op(u"DE"_qs, u"136695976"_qs, u"TRES"_qs)}},
    };
    // Plays one case and returns all that can be observed as text: a line per result, then the
    // rows, then the message boxes. A null memoria means that each step works against the table
    // alone. The parameter c is auto because the type of casos has no name.
    const auto correr = [&](const auto& c, clsOperador::Memoria* memoria) {
        // Each case is played twice, so the entries left by the first run must go before the
        // second.
        Ejecutar(u"DELETE FROM [OPERADORES]"_qs);
        // Run by the engine itself: the statements of the program's dialect know no triggers.
        const auto motor = [&](const QString& sql) {
            // A fatal failure here returns from motor only; correr goes on with the remaining
            // statements and steps.
            ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), sql.toUtf8().constData(), nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK)
                << sql.toStdString();
        };
        // A temporary trigger lasts as long as the connection. Left in place, it would make the
        // CREATE fail in the second run of its case and could refuse stores in later ones.
        motor(u"DROP TRIGGER IF EXISTS RECHAZO"_qs);
        for (const QString& sql : c.antes)
            motor(sql);
        MessageRecorder rec;
        // Boxes are part of the answer being compared, so showing one is no failure in itself.
        rec.AllowAny();
        QStringList r;
        // Held in an optional so that the run without memory never opens the scope. Once opened it
        // lasts until correr returns and covers all the steps.
        std::optional<clsOperador::Memoria::Ambito> ambito;
        if (memoria)
            ambito.emplace(*memoria);
        for (const Paso& p : c.pasos) {
            // tipo is a plain char pointer; wrapping the literal in QLatin1String compares the
            // characters and not the addresses.
            const bool operacion = p.tipo == QLatin1String("O") || p.tipo == QLatin1String("-");
            // "RD" gives "D" and then "_D", so the country goes into COD_PAIS_D; an operation has
            // no suffix and uses COD_PAIS.
            const QString sufijo = operacion ? QString() : QString::fromLatin1(p.tipo).right(1).prepend(u'_');
            vb::Collection datos = Datos(operacion ? "OPERACION" : "RECTIFICACION", {});
            // Datos always fills in kNif; the step's own declarant replaces it here.
            datos.ItemCollection(u"DECLARANTE"_qs)->SetItem(u"NIF"_qs, p.decl);
            const vb::CollectionPtr registro = datos.ItemCollection(operacion ? u"OPERACION"_qs : u"RECTIFICACION"_qs);
            registro->SetItem(u"COD_PAIS"_qs + sufijo, p.pais);
            registro->SetItem(u"NIF_COM"_qs + sufijo, p.nif);
            registro->SetItem(u"NOM"_qs + sufijo, p.nombre);
            // "-" exists only in this test. It becomes kind "O" and selects booELIMINAR below.
            QString tipo = p.tipo == QLatin1String("-") ? u"O"_qs : QString::fromLatin1(p.tipo);
            // A new clsOperador serves each step, so nothing held in an object's own fields passes
            // from one step to the next.
            const bool hecho = p.tipo == QLatin1String("-") ? clsOperador().booELIMINAR(datos, tipo)
                                                             : clsOperador().booMEM_BAS(datos, tipo);
            r << QString::number(hecho);
        }
        // The declarant is part of the text here, unlike in Entradas, because some cases store for
        // several. The rows are read while the memory's scope is still open, so an entry kept only
        // in memory would show up as missing.
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(
            u"SELECT [NIF_DECL], [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY 1, 2, 3, 4"_qs, {},
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->Value(0).toString() + u'|' + rs->Value(1).toString() + u'|' + rs->Value(2).toString() + u'|' +
                     rs->Value(3).toString();
        for (const auto& caja : rec.Boxes())
            r << caja.title + u": "_qs + caja.text;
        return r.join(u'\n').toStdString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string tabla = correr(c, nullptr);
        // A new memory for each case: correr empties the table first, and entries remembered from
        // an earlier case would no longer match it.
        clsOperador::Memoria memoria;
        EXPECT_EQ(correr(c, &memoria), tabla);
    }
}

} // namespace
