// The connection manager against real databases: connections read from INTERFACES_BAS through the
// storage interface, an instance saved, read back, changed and deleted with the generated statements,
// and the start-up design check of a user database with the manager's design list.
#include "ConnectionFixture.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "support/MessageRecorder.h"

using namespace DKLIB_GBD;

using namespace gsql_pruebas;
using DKLIB_GSQL::clsGestorConexSQL;
using testing_support::MessageRecorder;

namespace {

// Rows in no particular order: the load gets them sorted by connection, table and column.
const QList<FilaConexion> kMapeo = {
    {"PERSONA", "PERSONAS", "NUMERO", "N", "PERSONA", "NUMERO", "NUM"},
    {"DIRECCION", "DIRECCIONES", "NIF", "S", "PERSONA", "NIF", "TXT"},
    {"persona", "PERSONAS", "NIF", "S", "PERSONA", "NIF", "TXT"},
    {"PERSONA", "PERSONAS", "ACTIVO", "N", "PERSONA", "ACTIVO", "TXT"},
    {"PERSONA", "PERSONAS", "NOMBRE", "N", "PERSONA", "NOMBRE", "TXT"},
    {"DIRECCION", "DIRECCIONES", "CALLE", "N", "DIRECCION", "CALLE", "TXT"},
    {"PERSONA", "PERSONAS", "IMPORTE", "N", "PERSONA", "IMPORTE", "NUM"},
    {"Persona", "PERSONAS", "FECHA_ALTA", "N", "PERSONA", "FECHA_ALTA", "FEC"},
    {"DIRECCION", "DIR_HISTORICO", "NIF", "S", "PERSONA", "NIF", "TXT"},
    {"DIRECCION", "DIR_HISTORICO", "CALLE", "N", "DIRECCION", "CALLE", "TXT"},
};

// Column order differs from the manager's sorted order, so generated statements must name their
// columns instead of relying on position. ACTIVO is a one-letter text because a flag in a "TXT"
// column is written as 'S' or 'N'.
const QString kPersonas = QStringLiteral(
    "CREATE TABLE [PERSONAS] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [NOMBRE] TEXT(40), [FECHA_ALTA] TEXT(10), "
    "[IMPORTE] CURRENCY, [ACTIVO] TEXT(1), [NUMERO] LONG)");
// Same table less NUMERO, so a design check against the full mapping has exactly one column to
// miss.
const QString kPersonasSinNumero = QStringLiteral(
    "CREATE TABLE [PERSONAS] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [NOMBRE] TEXT(40), [FECHA_ALTA] TEXT(10), "
    "[IMPORTE] CURRENCY, [ACTIVO] TEXT(1))");
// Holds the same two columns as DIR_HISTORICO: the connection DIRECCION maps both tables, and one
// pair of values has to fill each of them.
const QString kDirecciones =
    QStringLiteral("CREATE TABLE [DIRECCIONES] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [CALLE] TEXT(30))");
const QString kHistorico =
    QStringLiteral("CREATE TABLE [DIR_HISTORICO] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [CALLE] TEXT(30))");

// Runs each test with a new manager and new scratch files, while the object definitions are loaded
// once and shared as const. SetUp fills only the manager; a test that needs a user database must
// call AbrirUsuario before Leer or Ejecutar, which both work on that connection.
class BaseReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with missing
        // object definitions.
        ASSERT_TRUE(obj.Cargado());
        QStringList sentencias = EsquemaEnviado(QStringLiteral("REZIRE12/schema/INTERFACES_BAS.sql"));
        // EsquemaEnviado gives an empty list when it cannot open the schema file; without this
        // check the failure would only show later, as inserts into a table that was not created.
        ASSERT_FALSE(sentencias.isEmpty());
        // Turns each mapping row into an INSERT without a column list, so the seven texts must
        // follow the column order of INTERFACES_BAS. The texts are quoted as they are, with no
        // doubling of apostrophes: a row added to kMapeo must not contain one.
        for (const FilaConexion& f : kMapeo) {
            QStringList valores;
            for (const QString& t : f)
                valores << QLatin1Char('\'') + t + QLatin1Char('\'');
            // The first row gives VALUES ('PERSONA', 'PERSONAS', 'NUMERO', 'N', 'PERSONA',
            // 'NUMERO', 'NUM').
            sentencias
                << QStringLiteral("INSERT INTO [INTERFACES_BAS] VALUES (%1)").arg(valores.join(QStringLiteral(", ")));
        }
        const QString referencia = CreateScratchDatabase(dir.file(QStringLiteral("REF.MDB")), sentencias);
        // Local to SetUp: the reference connection ends here, and the tests use only what the
        // manager kept from the load.
        clsInterfazAlmacDAO36 lectura;
        ASSERT_TRUE(lectura.booConectar(referencia, false, true, 2013));
        ASSERT_TRUE(g.booCargarConexiones(lectura));
    }

    // A user database of the tables given, open read-write.
    void AbrirUsuario(const QStringList& tablas)
    {
        // Lives beside REF.MDB under another name, so user data and mapping rows stay in separate
        // databases.
        const QString ruta = CreateScratchDatabase(dir.file(QStringLiteral("USUARIO.MDB")), tablas);
        ASSERT_TRUE(usuario.booConectar(ruta, false, false, 2013));
    }

    // The rows a SELECT of the connection finds for the instance.
    vb::Collection Leer(const QString& conexion, const vb::Collection& datos)
    {
        // Meant for connections of one table: it expects a single statement and runs the first.
        // The checks are EXPECT because gtest's ASSERT macros need a function that returns void.
        vb::Collection sql, filas;
        EXPECT_TRUE(g.booGenerarSELECT(conexion, datos, obj.gestor, sql));
        EXPECT_EQ(sql.Count(), 1);
        EXPECT_TRUE(usuario.booRecuperarDatosSQL(sql.ItemText(1), filas));
        return filas;
    }

    // Runs what a literal generator writes; the member pointer lets INSERT, UPDATE and DELETE
    // share this path. False means either that the generator refused, in which case nothing ran,
    // or that a statement failed. Statements run before the failing one are not undone here.
    bool Ejecutar(bool (clsGestorConexSQL::*generador)(const QString&, const vb::Collection&,
                                                       const DKDOC_GOBJ::clsgestorObjetos&, vb::Collection&),
                  const QString& conexion, const vb::Collection& datos)
    {
        vb::Collection sql;
        if (!(g.*generador)(conexion, datos, obj.gestor, sql))
            return false;
        for (const QVariant& s : sql)
            if (!usuario.booEjecutarSQL(s.toString(), true, false))
                return false;
        return true;
    }

    // Compares the types apart from the values because QVariant equality converts between numeric
    // types: a qint32 5 equals a qint64 5, and a property that came back with another type would
    // pass unnoticed.
    void EsperarIguales(const vb::CollectionPtr& a, const vb::CollectionPtr& b)
    {
        for (const char* p : {"NIF", "NOMBRE", "FECHA_ALTA", "IMPORTE", "ACTIVO", "NUMERO"}) {
            const QVariant va = a->Item(QString::fromUtf8(p)), vb_ = b->Item(QString::fromUtf8(p));
            EXPECT_EQ(va.typeId(), vb_.typeId()) << p;
            EXPECT_EQ(va, vb_) << p;
        }
    }

    const Objetos& obj = ObjetosDePrueba();
    // Declared before the user connection so that it outlives it: members are destroyed in reverse
    // order, and the folder must still be there while the database is open.
    testing_support::ScratchDir dir;
    clsGestorConexSQL g;
    clsInterfazAlmacDAO36 usuario;
};

TEST_F(BaseReal, ConnectionsComeSortedAndMergedByName)
{
    vb::Collection lista;
    g.DiseñoBaseDatos(lista);
    // The rows spelled "persona", "PERSONA" and "Persona" end up in one table entry. DIR_HISTORICO
    // precedes DIRECCIONES although "_" (95) has a higher character code than "E" (69), so the
    // expected order is the database's text order, not a plain comparison of codes.
    EXPECT_EQ(Diseño(lista), (QStringList{"[DIR_HISTORICO]: [CALLE], [NIF]", "[DIRECCIONES]: [CALLE], [NIF]",
                                          "[PERSONAS]: [ACTIVO], [FECHA_ALTA], [IMPORTE], [NIF], [NOMBRE], [NUMERO]"}));
}

TEST_F(BaseReal, AnInstanceSavedReadBackChangedAndDeleted)
{
    AbrirUsuario({kPersonas});
    MessageRecorder rec;
    vb::CollectionPtr persona = obj.Nueva("PERSONA");
    Poner(persona, "NIF", QString("12345678Z"));
    // The apostrophe has to be doubled in the literal, 'O''NEIL', and come back single.
    Poner(persona, "NOMBRE", QString("O'NEIL"));
    // A leap day, valid only in a leap year. The "FEC" column stores it as 2012-02-29 and the copy
    // back must restore the day-first form.
    Poner(persona, "FECHA_ALTA", QString("29-02-2012"));
    Poner(persona, "IMPORTE", Importe("-1234.56"));
    Poner(persona, "ACTIVO", true);
    Poner(persona, "NUMERO", qint32(-7));
    // The collection refers to the same instance as persona, so the changes made to persona
    // further down reach the UPDATE without building this again.
    vb::Collection datos = Datos({{"PERSONA", persona}});
    ASSERT_TRUE(Ejecutar(&clsGestorConexSQL::booGenerarINSERT, "PERSONA", datos));

    // Read back with only the key set in a fresh instance.
    vb::CollectionPtr clave = obj.Nueva("PERSONA");
    // The WHERE takes only the key columns, so the other properties can stay at their defaults
    // without narrowing the search.
    Poner(clave, "NIF", QString("12345678Z"));
    vb::Collection filas = Leer("PERSONA", Datos({{"PERSONA", clave}}));
    ASSERT_EQ(filas.Count(), 1);
    vb::CollectionPtr leida = obj.Nueva("PERSONA");
    vb::Collection destino = Datos({{"PERSONA", leida}});
    // Writes into leida through destino, which is why the comparison below looks at leida.
    EXPECT_TRUE(g.booBAS_MEM("PERSONA", *filas.ItemCollection(1), destino, obj.gestor));
    EsperarIguales(persona, leida);

    // Changed: a flag off, a zero amount (stored as Null) and another name.
    Poner(persona, "ACTIVO", false);
    // leida still holds -1234.56 from the first copy. It can only match afterwards if a Null
    // amount read from the row sets the property to zero instead of leaving it alone.
    Poner(persona, "IMPORTE", Importe("0"));
    Poner(persona, "NOMBRE", QString("D'ARTAGNAN"));
    ASSERT_TRUE(Ejecutar(&clsGestorConexSQL::booGenerarUPDATE, "PERSONA", datos));
    // Shows that the WHERE found the row: an UPDATE that matches nothing also runs without an
    // error.
    EXPECT_EQ(usuario.Dtb->RecordsAffected(), 1);
    filas = Leer("PERSONA", datos);
    ASSERT_EQ(filas.Count(), 1);
    EXPECT_TRUE(g.booBAS_MEM("PERSONA", *filas.ItemCollection(1), destino, obj.gestor));
    EsperarIguales(persona, leida);

    ASSERT_TRUE(Ejecutar(&clsGestorConexSQL::booGenerarDELETE, "PERSONA", datos));
    EXPECT_EQ(Leer("PERSONA", datos).Count(), 0);
}

// An UPDATE whose key property is empty is refused instead of reporting a success that changed nothing.
TEST_F(BaseReal, AnUpdateWithAnEmptyKeyIsRefused)
{
    AbrirUsuario({kPersonas, QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('1', 'ANTES')")});
    // NIF stays at its default, an empty text, whose literal is NULL. A comparison with NULL
    // matches no row, so the statement would run and change nothing.
    vb::CollectionPtr persona = obj.Nueva("PERSONA");
    Poner(persona, "NOMBRE", QString("DESPUES"));
    MessageRecorder rec;
    rec.Expect("el campo clave [NIF] de la tabla [PERSONAS] (conexión PERSONA) no tiene valor", vb::vbOK,
               QString("Generar Update"));
    EXPECT_FALSE(Ejecutar(&clsGestorConexSQL::booGenerarUPDATE, "PERSONA", Datos({{"PERSONA", persona}})));
    vb::Collection filas;
    ASSERT_TRUE(usuario.booRecuperarDatosSQL("SELECT [NOMBRE] FROM [PERSONAS]", filas));
    // The generator's refusal is not enough on its own; the stored name shows that no statement
    // reached the table.
    EXPECT_EQ(filas.ItemCollection(1)->ItemText(1), "ANTES");
}

// An instance that lacks a mapped property gives no UPDATE: the stored row keeps its values instead of
// getting NULL in that column.
TEST_F(BaseReal, AnUpdateWithAMissingValueLeavesTheRowAsItWas)
{
    AbrirUsuario({kPersonas, QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [NUMERO]) "
                                            "VALUES ('1', 'ANTES', 5)")});
    vb::CollectionPtr persona = obj.Nueva("PERSONA");
    Poner(persona, "NIF", QString("1"));
    // A valid new value beside the missing one: if a partial UPDATE were written, the stored 5
    // would become 6.
    Poner(persona, "NUMERO", qint32(6));
    // Removing the property differs from emptying it: an empty text is a value and is stored as
    // NULL, while an absent property makes the generator fail.
    persona->Remove("NOMBRE");
    MessageRecorder rec;
    rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("strValorBAS"))
        .Expect("Variable de tipo no tratable '0'", vb::vbOK, QString("DKLIB_GSQL"));
    EXPECT_FALSE(Ejecutar(&clsGestorConexSQL::booGenerarUPDATE, "PERSONA", Datos({{"PERSONA", persona}})));
    vb::Collection filas;
    ASSERT_TRUE(usuario.booRecuperarDatosSQL("SELECT [NOMBRE], [NUMERO] FROM [PERSONAS]", filas));
    EXPECT_EQ(Textos(*filas.ItemCollection(1)), (QStringList{"ANTES", "5"}));
}

// A date stored in a date-and-time column comes back in the regional form, which is no stored date
// of a "FEC" column: the copy fails instead of emptying the property.
TEST_F(BaseReal, ADateTimeColumnFailsTheRowCopy)
{
    AbrirUsuario({QStringLiteral("CREATE TABLE [PERSONAS] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [NOMBRE] TEXT(40), "
                                 "[FECHA_ALTA] DATETIME, [IMPORTE] CURRENCY, [ACTIVO] TEXT(1), [NUMERO] LONG)"),
                  QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [FECHA_ALTA]) VALUES ('1', #2012-03-05#)")});
    vb::CollectionPtr clave = obj.Nueva("PERSONA");
    Poner(clave, "NIF", QString("1"));
    MessageRecorder rec;
    vb::Collection filas = Leer("PERSONA", Datos({{"PERSONA", clave}}));
    ASSERT_EQ(filas.Count(), 1);
    // Columns come in the connection's sorted order, ACTIVO then FECHA_ALTA, so the date is the
    // second item.
    const QString guardada = filas.ItemCollection(1)->ItemText(2);
    EXPECT_EQ(guardada, "05/03/2012");
    vb::CollectionPtr leida = obj.Nueva("PERSONA");
    // A date unlike both the stored one and the empty default, so that an untouched property can
    // be told from one overwritten or emptied.
    Poner(leida, "FECHA_ALTA", QString("01-01-2000"));
    vb::Collection destino = Datos({{"PERSONA", leida}});
    rec.Expect("El valor '" + guardada + "' de la columna [FECHA_ALTA]", vb::vbOK, QString("BAS->MEM"));
    EXPECT_FALSE(g.booBAS_MEM("PERSONA", *filas.ItemCollection(1), destino, obj.gestor));
    EXPECT_EQ(leida->Item("FECHA_ALTA"), QVariant(QString("01-01-2000")));
    // NIF comes after FECHA_ALTA in the row and is still copied: a column that fails makes the
    // result false but does not stop the others. A caller that gets false may therefore hold a
    // partly filled instance.
    EXPECT_EQ(leida->Item("NIF"), QVariant(QString("1")));
}

// A two-table connection writes one statement per table, in table order, and both run.
TEST_F(BaseReal, ATwoTableConnectionFillsBothTables)
{
    AbrirUsuario({kDirecciones, kHistorico});
    // The connection draws on two instances, NIF from PERSONA and CALLE from DIRECCION, so both
    // must be in the collection under their object names.
    vb::CollectionPtr persona = obj.Nueva("PERSONA");
    vb::CollectionPtr direccion = obj.Nueva("DIRECCION");
    Poner(persona, "NIF", QString("X1"));
    Poner(direccion, "CALLE", QString("Kale Nagusia 1"));
    MessageRecorder rec;
    ASSERT_TRUE(Ejecutar(&clsGestorConexSQL::booGenerarINSERT, "DIRECCION",
                         Datos({{"PERSONA", persona}, {"DIRECCION", direccion}})));
    // Reads the tables directly because Leer accepts only one statement and this connection gives
    // two.
    for (const char* tabla : {"DIRECCIONES", "DIR_HISTORICO"}) {
        vb::Collection filas;
        ASSERT_TRUE(usuario.booRecuperarDatosSQL(QStringLiteral("SELECT [NIF], [CALLE] FROM [%1]").arg(tabla), filas));
        ASSERT_EQ(filas.Count(), 1) << tabla;
        EXPECT_EQ(Textos(*filas.ItemCollection(1)), (QStringList{"X1", "Kale Nagusia 1"})) << tabla;
    }
}

// The start-up check: the user database must hold every mapped table and column.
TEST_F(BaseReal, DesignCheckOfTheUserDatabase)
{
    vb::Collection lista;
    AbrirUsuario({kPersonas, kDirecciones, kHistorico});
    g.DiseñoBaseDatos(lista);
    MessageRecorder rec;
    EXPECT_TRUE(usuario.booValidarDiseñoBaseDatos(lista));
    // The same interface object is connected to another database below, so the first one is closed
    // before that.
    usuario.CerrarBD();

    testing_support::ScratchDir otro;
    const QString ruta =
        CreateScratchDatabase(otro.file(QStringLiteral("FALTA.MDB")), {kPersonasSinNumero, kDirecciones, kHistorico});
    ASSERT_TRUE(usuario.booConectar(ruta, false, false, 2013));
    g.DiseñoBaseDatos(lista);
    // The other tables are complete, so the one box expected names the only column left out.
    rec.Expect("No existe el campo 'NUMERO' en la Tabla 'PERSONAS' de la base de datos.", vb::vbOK,
               QString("Comprobación del diseño de la Base de Datos"));
    EXPECT_FALSE(usuario.booValidarDiseñoBaseDatos(lista));
}

// The statements with bound values store, find and delete what the literal ones do: each row stored
// both ways holds the same values of the same storage classes (quotes, "Ñ", amounts in the currency
// column, zeros and empty texts as NULL), also while the object definitions are fixed.
TEST_F(BaseReal, BoundStatementsStoreWhatTheLiteralsStore)
{
    AbrirUsuario({kPersonas});
    MessageRecorder rec;
    // The second case turns its date, amount and number into NULL, and its name carries a "?" that
    // must stay text although the bound statements use that sign as their placeholder. 2147483647
    // is the largest 32-bit whole number.
    const struct {
        const char* nombre;
        const char* fecha;
        const char* importe;
        bool activo;
        qint32 numero;
    } casos[] = {
        {"O'BRIEN", "29-02-2012", "-1234.56", true, -7},
        {"PEÑA ''X'' \\ ?", "", "0", false, 0},
        {"", "31-12-2013", "0.01", true, 2147483647},
        {"Ñ", "01-01-2000", "99999999999.99", false, 1},
    };
    // Builds a new instance for each call, so the literal and the bound row get equal values and
    // differ only in their key.
    const auto persona = [&](const QString& nif, const auto& c) {
        vb::CollectionPtr p = obj.Nueva("PERSONA");
        Poner(p, "NIF", nif);
        Poner(p, "NOMBRE", QString::fromUtf8(c.nombre));
        Poner(p, "FECHA_ALTA", QString::fromUtf8(c.fecha));
        Poner(p, "IMPORTE", Importe(c.importe));
        Poner(p, "ACTIVO", c.activo);
        Poner(p, "NUMERO", c.numero);
        return p;
    };
    // Counterpart of Ejecutar for bound statements: each one carries its text and its values, and
    // both go to the storage interface together.
    const auto enlazada = [&](auto generador, const vb::Collection& datos) {
        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        if (!(g.*generador)("PERSONA", datos, obj.gestor, sentencias))
            return false;
        for (const auto& s : sentencias)
            if (!usuario.booEjecutarSQL(s.strSQL, s.valores, true, false))
                return false;
        return true;
    };
    // Each column's storage class and value, of the row of the NIF.
    const auto fila = [&](const QString& nif) {
        // Textos turns the values into strings, where NULL and an empty text look alike; SQLite's
        // typeof keeps them apart, and also a number from the same digits stored as text. NIF is
        // left out because it differs between the two rows on purpose.
        vb::Collection filas;
        EXPECT_TRUE(usuario.booRecuperarDatosSQL(
            "SELECT typeof([NOMBRE]), [NOMBRE], typeof([FECHA_ALTA]), [FECHA_ALTA], typeof([IMPORTE]), [IMPORTE], "
            "typeof([ACTIVO]), [ACTIVO], typeof([NUMERO]), [NUMERO] FROM [PERSONAS] WHERE [NIF] = '" +
                nif + "'",
            filas));
        // An empty list stands for no single row found. Two missing rows would compare as equal,
        // hence the separate check after the INSERT that the literal row is there.
        return filas.Count() == 1 ? Textos(*filas.ItemCollection(1)) : QStringList();
    };
    // The first round generates with the definitions not fixed, the second with them fixed; both
    // must store the same.
    for (int fijado = 0; fijado < 2; ++fijado) {
        if (fijado)
            g.FijarObjetos(obj.gestor);
        for (int i = 0; i < int(std::size(casos)); ++i) {
            // The literal rows are not deleted, so the key carries both the round and the case to
            // stay unique: round 1, case 2 gives L12 and B12.
            const QString literal = QStringLiteral("L%1%2").arg(fijado).arg(i);
            const QString enlazado = QStringLiteral("B%1%2").arg(fijado).arg(i);
            vb::Collection datosL = Datos({{"PERSONA", persona(literal, casos[i])}});
            vb::Collection datosB = Datos({{"PERSONA", persona(enlazado, casos[i])}});
            ASSERT_TRUE(Ejecutar(&clsGestorConexSQL::booGenerarINSERT, "PERSONA", datosL)) << i;
            ASSERT_TRUE(enlazada(&clsGestorConexSQL::booGenerarINSERTEnlazada, datosB)) << i;
            EXPECT_FALSE(fila(literal).isEmpty()) << i;
            EXPECT_EQ(fila(enlazado), fila(literal)) << i;

            // Changed to the next case's values, each row its own way.
            const auto& otro = casos[(i + 1) % std::size(casos)];
            // The keys stay the same, so the UPDATE finds the rows just inserted. Taking the next
            // case, with the last wrapping to the first, makes values turn into NULL (case 0 to 1)
            // and NULLs into values (case 1 to 2).
            datosL = Datos({{"PERSONA", persona(literal, otro)}});
            datosB = Datos({{"PERSONA", persona(enlazado, otro)}});
            ASSERT_TRUE(Ejecutar(&clsGestorConexSQL::booGenerarUPDATE, "PERSONA", datosL)) << i;
            ASSERT_TRUE(enlazada(&clsGestorConexSQL::booGenerarUPDATEEnlazada, datosB)) << i;
            // Counts the rows of the latest statement, the bound UPDATE. One row also means that
            // its key did not touch the literal twin.
            EXPECT_EQ(usuario.Dtb->RecordsAffected(), 1) << i;
            EXPECT_EQ(fila(enlazado), fila(literal)) << i;

            ASSERT_TRUE(enlazada(&clsGestorConexSQL::booGenerarDELETEEnlazada, datosB)) << i;
            EXPECT_EQ(usuario.Dtb->RecordsAffected(), 1) << i;
            EXPECT_TRUE(fila(enlazado).isEmpty()) << i;
        }
        // Ends each round, also the one in which nothing was fixed, so the manager is released
        // before the test leaves.
        g.SoltarObjetos();
    }
}

// The databases the build ships: their connections load and the template holds what they map.
TEST(BasesEnviadas, ConnectionsLoadAndTheTemplatePassesTheDesignCheck)
{
    const QDir programa(testing_support::ProgramDir());
    clsInterfazAlmacDAO36 plantilla;
    // One template serves both reference databases: the tables and columns mapped by either must
    // exist in it.
    ASSERT_TRUE(plantilla.booConectar(programa.filePath("ZEZUVI12VB.MDB"), false, true, 2013));
    const struct {
        const char* fichero;
        vb::Componente componente;
    } bases[] = {{"REZIRE12.DOZ", clsGestorConexSQL::ComponenteDKLIB()},
                 {"_DA/DED12.MDB", clsGestorConexSQL::ComponenteDKDOC()}};
    MessageRecorder rec;
    for (const auto& b : bases) {
        clsInterfazAlmacDAO36 referencia;
        ASSERT_TRUE(referencia.booConectar(programa.filePath(QString::fromUtf8(b.fichero)), false, true, 2013));
        // A new manager for each database, built with that database's component, so each design
        // list holds only its own connections.
        clsGestorConexSQL g(b.componente);
        EXPECT_TRUE(g.booCargarConexiones(referencia)) << b.fichero;
        vb::Collection lista;
        g.DiseñoBaseDatos(lista);
        EXPECT_TRUE(plantilla.booValidarDiseñoBaseDatos(lista)) << b.fichero;
    }
}

} // namespace
