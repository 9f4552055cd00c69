// The statements of named connections, the list query, the copy of a row into instances, the design
// list and the column of a property.
#include "ConnectionFixture.h"
#include "support/MessageRecorder.h"

using namespace gsql_pruebas;
using DKLIB_GSQL::clsGestorConexSQL;
using testing_support::MessageRecorder;

namespace {

// Rows give connection, table, column, key mark (S or N), object, property and database kind. The
// expected statements list columns and tables in this row order, so {"DOBLE", "T_A", "K", "S",
// "V", "S", "TXT"} makes [K] the first column and key of T_A, filled from V.S. A row added or
// moved also changes the design list expected further down, which covers all these connections.
const QList<FilaConexion> kConexiones = {
    {"DECL", "DECLARACIONES", "EJERCICIO", "S", "V", "L", "NUM"},
    {"DECL", "DECLARACIONES", "NIF", "S", "V", "S", "TXT"},
    {"DIRECCION", "DIRECCIONES", "CALLE", "N", "DIRECCION", "CALLE", "TXT"},
    {"DIRECCION", "DIRECCIONES", "NIF", "S", "PERSONA", "NIF", "TXT"},
    {"DOBLE", "T_A", "K", "S", "V", "S", "TXT"},
    {"DOBLE", "T_A", "Y", "N", "V", "B", "TXT"},
    {"DOBLE", "T_B", "K2", "S", "V", "L", "NUM"},
    {"DOBLE", "T_B", "X", "N", "V", "C", "NUM"},
    {"EJEMPLO", "T1", "A", "N", "V", "S", "TXT"},
    {"EJEMPLO", "T1", "B", "N", "V", "L", "NUM"},
    {"LISTA", "T1", "A", "N", "V", "S", "TXT"},
    {"LISTA", "T1", "B", "N", "V", "L", "NUM"},
    {"LISTA", "T1", "C", "N", "V", "C", "NUM"},
    {"PERSONA", "PERSONAS", "ACTIVO", "N", "PERSONA", "ACTIVO", "TXT"},
    {"PERSONA", "PERSONAS", "FECHA_ALTA", "N", "PERSONA", "FECHA_ALTA", "FEC"},
    {"PERSONA", "PERSONAS", "IMPORTE", "N", "PERSONA", "IMPORTE", "NUM"},
    {"PERSONA", "PERSONAS", "NIF", "S", "PERSONA", "NIF", "TXT"},
    {"PERSONA", "PERSONAS", "NOMBRE", "N", "PERSONA", "NOMBRE", "TXT"},
    {"PERSONA", "PERSONAS", "NUMERO", "N", "PERSONA", "NUMERO", "NUM"},
    {"RARO", "T_RARO", "P", "N", "RARO", "P", "TXT"},
    {"SIN_CLAVE", "T2", "A", "N", "V", "S", "TXT"},
    {"SOLO_CLAVES", "T3", "K1", "S", "V", "S", "TXT"},
    {"SOLO_CLAVES", "T3", "K2", "S", "V", "L", "NUM"},
};

using Generador = bool (clsGestorConexSQL::*)(const QString&, const vb::Collection&,
                                              const DKDOC_GOBJ::clsgestorObjetos&, vb::Collection&);

// Shared ground for the tests: a manager loaded with kConexiones, one instance per object the
// statements read, and helpers that run a generator, check its result and hand back the text.
// GoogleTest builds a new fixture for each test, so values one test sets do not reach the next.
class Sentencias : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against design
        // objects that did not load.
        ASSERT_TRUE(obj.Cargado());
        // The store is local and gone when SetUp returns; the tests depend on what the manager
        // loaded from it.
        AlmacenFalso almacen(kConexiones);
        ASSERT_TRUE(g.booCargarConexiones(almacen));
        v = obj.Nueva("V");
        persona = obj.Nueva("PERSONA");
        direccion = obj.Nueva("DIRECCION");
        // Keyed by object name, as the connection rows name them. The collection shares the
        // instances with v, persona and direccion, so a value a test sets later through those
        // pointers is what the generators read.
        datos = Datos({{"V", v}, {"PERSONA", persona}, {"DIRECCION", direccion}});
        Poner(persona, "NIF", QString("12345678Z"));
        Poner(persona, "NOMBRE", QString("O'NEIL"));
        // Memory holds dates as day-month-year; the statements are expected to write this one as
        // '2012-03-05'.
        Poner(persona, "FECHA_ALTA", QString("05-03-2012"));
        Poner(persona, "IMPORTE", Importe("1234.5"));
        // A logical value is expected in the database as a letter: true as 'S', false as 'N'.
        Poner(persona, "ACTIVO", true);
        Poner(persona, "NUMERO", qint32(42));
        Poner(direccion, "CALLE", QString("Kale Nagusia 1"));
    }

    // Runs a generator over datos and returns the statement texts even when the generator fails,
    // because a refusal at a second table leaves the first table's statement in the list. Pass
    // esperado as false for a refusal.
    QStringList Generar(Generador generador, const QString& conexion, bool esperado = true)
    {
        vb::Collection sql;
        EXPECT_EQ((g.*generador)(conexion, datos, obj.gestor, sql), esperado) << qPrintable(conexion);
        return Textos(sql);
    }

    // Runs the list query over datos and returns its text whatever the result, so that callers can
    // check what a failure leaves behind.
    QString Consulta(const QString& conexion, const vb::Collection& orden, const vb::Collection& donde,
                     bool esperado = true)
    {
        // A starting text that no query gives: a failure test expecting "" then proves that the
        // generator emptied the output, not that it left it alone.
        QString sql = QStringLiteral("sin tocar");
        EXPECT_EQ(g.booGenerarCONSULTA(conexion, datos, orden, donde, obj.gestor, sql), esperado);
        return sql;
    }

    const Objetos& obj = ObjetosDePrueba();
    clsGestorConexSQL g;
    // Handles to the same instances that datos holds; setting a property through them after SetUp
    // changes the next statement.
    vb::CollectionPtr v, persona, direccion;
    vb::Collection datos;
};

// ---- statements of a connection ------------------------------------------------------------------

struct Golden {
    // Becomes the last part of the test name, so it has to be unique in the suite and made of
    // letters, digits and underscores.
    const char* caso;
    Generador generador;
    const char* conexion;
    // One text per table of the connection, in table order: two for DOBLE, one for the others used
    // here.
    QStringList sentencias;
};

// Sentencias already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Goldens : public Sentencias, public ::testing::WithParamInterface<Golden> {};

TEST_P(Goldens, StatementTexts)
{
    const Golden& c = GetParam();
    // The quote must come out doubled, 'X''Y', and the 7 without quotes. V.B and V.C stay as
    // obj.Nueva made them, which is why DOBLE expects 'N' for [Y] and NULL for [X].
    Poner(v, "S", QString("X'Y"));
    Poner(v, "L", qint32(7));
    // No box is announced: these cases are expected to generate without a message, the ones on a
    // table without key included.
    MessageRecorder rec;
    EXPECT_EQ(Generar(c.generador, QString::fromUtf8(c.conexion)), c.sentencias);
}

// Short names for the four literal generators, which share one signature and so fit the same table
// of cases and the same loops.
const auto I = &clsGestorConexSQL::booGenerarINSERT;
const auto U = &clsGestorConexSQL::booGenerarUPDATE;
const auto S = &clsGestorConexSQL::booGenerarSELECT;
const auto D = &clsGestorConexSQL::booGenerarDELETE;

// An UPDATE sets the columns that are not keys and puts the keys in the WHERE: PERSONA sets five
// columns and filters by [NIF]. When a table has nothing but keys, as DECL and T3, the keys fill
// the SET too, since it cannot be empty. Connection names match without regard to case
// ("persona"), and a connection over two tables gives one statement for each. The lambda names
// each test after caso in place of a number.
INSTANTIATE_TEST_SUITE_P(
    Casos, Goldens,
    ::testing::Values(
        Golden{"insert",
               I,
               "PERSONA",
               {"INSERT INTO [PERSONAS] ([ACTIVO], [FECHA_ALTA], [IMPORTE], [NIF], [NOMBRE], [NUMERO]) "
                "VALUES ('S', '2012-03-05', 1234.50, '12345678Z', 'O''NEIL', 42)"}},
        Golden{"update",
               U,
               "PERSONA",
               {"UPDATE [PERSONAS] SET [ACTIVO]='S', [FECHA_ALTA]='2012-03-05', [IMPORTE]=1234.50, "
                "[NOMBRE]='O''NEIL', [NUMERO]=42 WHERE [NIF]='12345678Z'"}},
        Golden{"select",
               S,
               "PERSONA",
               {"SELECT [ACTIVO], [FECHA_ALTA], [IMPORTE], [NIF], [NOMBRE], [NUMERO] FROM [PERSONAS] "
                "WHERE [NIF]='12345678Z'"}},
        Golden{"delete", D, "PERSONA", {"DELETE FROM [PERSONAS] WHERE [NIF]='12345678Z'"}},
        Golden{"nombre_sin_mayusculas", D, "persona", {"DELETE FROM [PERSONAS] WHERE [NIF]='12345678Z'"}},
        Golden{"dos_objetos",
               I,
               "DIRECCION",
               {"INSERT INTO [DIRECCIONES] ([CALLE], [NIF]) VALUES ('Kale Nagusia 1', '12345678Z')"}},
        Golden{"dos_claves",
               U,
               "DECL",
               {"UPDATE [DECLARACIONES] SET [EJERCICIO]=7, [NIF]='X''Y' "
                "WHERE [EJERCICIO]=7 AND [NIF]='X''Y'"}},
        Golden{"sin_clave_update", U, "SIN_CLAVE", {"UPDATE [T2] SET [A]='X''Y' WHERE "}},
        Golden{"sin_clave_select", S, "SIN_CLAVE", {"SELECT [A] FROM [T2] WHERE "}},
        Golden{"sin_clave_delete", D, "SIN_CLAVE", {"DELETE FROM [T2] WHERE "}},
        Golden{"solo_claves_update",
               U,
               "SOLO_CLAVES",
               {"UPDATE [T3] SET [K1]='X''Y', [K2]=7 WHERE [K1]='X''Y' AND [K2]=7"}},
        Golden{"dos_tablas_insert",
               I,
               "DOBLE",
               {"INSERT INTO [T_A] ([K], [Y]) VALUES ('X''Y', 'N')", "INSERT INTO [T_B] ([K2], [X]) VALUES (7, NULL)"}},
        Golden{
            "dos_tablas_delete", D, "DOBLE", {"DELETE FROM [T_A] WHERE [K]='X''Y'", "DELETE FROM [T_B] WHERE [K2]=7"}}),
    [](const auto& param_info) { return std::string(param_info.param.caso); });

// The statements of the examples: a text holding a quote and a zero number.
TEST_F(Sentencias, ExampleInsertQuotesTextsAndWritesZeroAsNull)
{
    // V.L is left as the new instance has it, and its zero is what the INSERT writes as NULL in
    // [B].
    Poner(v, "S", QString("X'Y"));
    EXPECT_EQ(Generar(I, "EJEMPLO"), QStringList{"INSERT INTO [T1] ([A], [B]) VALUES ('X''Y', NULL)"});
}

// A connection name looked up by the generators is not trimmed.
TEST_F(Sentencias, AnUnknownConnectionWritesNothing)
{
    // A recorder per generator, so that each of the four has to show its own box; one shared
    // recorder could not tell which of them did.
    for (Generador gen : {I, U, S, D}) {
        MessageRecorder rec;
        rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("Generar SQL"));
        EXPECT_TRUE(Generar(gen, "NINGUNA", false).isEmpty());
    }
    MessageRecorder rec;
    // Same box as for a name that does not exist: the leading space is enough to miss PERSONA,
    // although a difference in case is not. The row copy, in contrast, is expected to accept "
    // persona ".
    rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("Generar SQL"));
    EXPECT_TRUE(Generar(I, " PERSONA", false).isEmpty());
}

// A key without value writes [KEY]=NULL, which matches no row: an UPDATE or DELETE would report success
// having touched nothing, so it is refused. The SELECT then finds nothing and the INSERT is refused by
// the database's NOT NULL key.
TEST_F(Sentencias, AKeyWithoutValue)
{
    // A text of blanks counts as no value, just as an empty one would.
    Poner(persona, "NIF", QString("   "));
    for (auto [gen, titulo] : {std::pair{U, "Generar Update"}, std::pair{D, "Generar Delete"}}) {
        MessageRecorder rec;
        rec.Expect("el campo clave [NIF] de la tabla [PERSONAS] (conexión PERSONA) no tiene valor", vb::vbOK,
                   QString::fromUtf8(titulo));
        // The list must be empty as well as the result false: a caller that ran whatever was in
        // the list would otherwise send a statement filtering by NULL.
        EXPECT_TRUE(Generar(gen, "PERSONA", false).isEmpty());
        EXPECT_EQ(rec.Last().style, vb::vbInformation);
    }
    // Declared after the loop's recorders have ended; the SELECT and the INSERT are expected to go
    // through with no box.
    MessageRecorder rec;
    EXPECT_EQ(Generar(S, "PERSONA"),
              QStringList{"SELECT [ACTIVO], [FECHA_ALTA], [IMPORTE], [NIF], [NOMBRE], [NUMERO] FROM [PERSONAS] "
                          "WHERE [NIF]=NULL"});
    EXPECT_EQ(Generar(I, "PERSONA"),
              QStringList{"INSERT INTO [PERSONAS] ([ACTIVO], [FECHA_ALTA], [IMPORTE], [NIF], [NOMBRE], [NUMERO]) "
                          "VALUES ('S', '2012-03-05', 1234.50, NULL, 'O''NEIL', 42)"});
}

// A zero whole number is no value either; the tables before the refused one keep their statements.
TEST_F(Sentencias, ASecondTableRefusedKeepsTheFirstStatement)
{
    // Gives T_A's key [K] a value so that its statement succeeds and the refusal can come from T_B
    // alone.
    Poner(v, "S", QString("k"));
    // V.L feeds [K2], the key of T_B.
    Poner(v, "L", qint32(0));
    MessageRecorder rec;
    rec.Expect("el campo clave [K2] de la tabla [T_B] (conexión DOBLE) no tiene valor", vb::vbOK,
               QString("Generar Update"));
    // False together with one statement in the list: a caller has to look at the result, because a
    // list that is not empty does not mean the whole connection was generated.
    EXPECT_EQ(Generar(U, "DOBLE", false), QStringList{"UPDATE [T_A] SET [Y]='N' WHERE [K]='k'"});
}

// ---- list query ----------------------------------------------------------------------------------

TEST_F(Sentencias, ListQueryOfTheExample)
{
    Poner(v, "S", QString("X"));
    vb::Collection orden;
    orden.Add(Entrada({{"CAMPO", "B"}, {"TIPO_ORDEN", "DESC"}}));
    orden.Add(Entrada({{"CAMPO", "C"}, {"TIPO_ORDEN", "ASC"}}));
    vb::Collection donde;
    // The value compared comes from the property mapped to the column, not from VALOR: [A] maps to
    // V.S, which holds X, so the condition reads A = 'X' and "otro" does not show up.
    donde.Add(Entrada({{"CAMPO", "A"}, {"OPERADOR", "="}, {"PROPIEDAD", "S"}, {"VALOR", "otro"}}));
    MessageRecorder rec;
    EXPECT_EQ(Consulta("LISTA", orden, donde),
              "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A = 'X' ORDER BY B DESC, C ASC");
}

struct ConsultaCaso {
    const char* caso;
    const char* conexion;
    QString s; // value of V.S
    // An item is either a plain column name or an entry with CAMPO and TIPO_ORDEN.
    QList<QVariant> orden;
    // Entries made by Cond. They carry no value; the query takes it from the instance.
    QList<QVariant> donde;
    const char* sql;
};

class Consultas : public Sentencias, public ::testing::WithParamInterface<ConsultaCaso> {};

// Runs the query with V.S from the case, V.C fixed at 2.5 and V.L left at zero, so a condition on
// a column fed by V.L counts as having no value.
TEST_P(Consultas, WhereAndOrderParts)
{
    const ConsultaCaso& c = GetParam();
    Poner(v, "S", c.s);
    Poner(v, "C", Importe("2.5"));
    vb::Collection orden, donde;
    // The case keeps its items in a QList and the generator takes vb::Collection, so they are
    // added one by one; their order decides the order of the conditions and of the ORDER BY.
    for (const QVariant& o : c.orden)
        orden.Add(o);
    for (const QVariant& d : c.donde)
        donde.Add(d);
    MessageRecorder rec;
    EXPECT_EQ(Consulta(QString::fromUtf8(c.conexion), orden, donde), QString::fromUtf8(c.sql));
}

// A condition with just column and operator. PROPIEDAD and VALOR are left out because the query
// finds the property through the connection's column.
QVariant Cond(const char* campo, const char* operador)
{
    return Entrada({{"CAMPO", QString::fromUtf8(campo)}, {"OPERADOR", QString::fromUtf8(operador)}});
}

// A condition whose property has no value is dropped, and with none left the WHERE goes too: with
// S empty and L zero, A = and B > leave the bare SELECT, while C >= stays as 2.50. A plain name in
// the order gets ASC. Columns are matched without regard to case but written as the caller spelt
// them, so "nif" finds [NIF] and gives WHERE nif = 'x'.
INSTANTIATE_TEST_SUITE_P(
    Casos, Consultas,
    ::testing::Values(
        ConsultaCaso{"sin_nada", "LISTA", "X", {}, {}, "SELECT DISTINCT [A], [B], [C] FROM [T1]"},
        ConsultaCaso{"valores_vacios",
                     "LISTA",
                     "",
                     {},
                     {Cond("A", "="), Cond("B", ">")},
                     "SELECT DISTINCT [A], [B], [C] FROM [T1]"},
        ConsultaCaso{"vacios_fuera",
                     "LISTA",
                     "",
                     {},
                     {Cond("A", "="), Cond("C", ">=")},
                     "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE C >= 2.50"},
        ConsultaCaso{"dos_condiciones",
                     "LISTA",
                     "O'NEIL",
                     {},
                     {Cond("A", "LIKE"), Cond("C", "<>")},
                     "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A LIKE 'O''NEIL' AND C <> 2.50"},
        ConsultaCaso{"nombres_de_orden",
                     "DECL",
                     "",
                     {QString("NIF"), QString("EJERCICIO")},
                     {},
                     "SELECT DISTINCT [EJERCICIO], [NIF] FROM [DECLARACIONES] ORDER BY NIF ASC, EJERCICIO ASC"},
        ConsultaCaso{
            "campos_como_vienen",
            "DECL",
            "x",
            {Entrada({{"CAMPO", "ejercicio"}, {"TIPO_ORDEN", "DESC"}})},
            {Cond("nif", "=")},
            "SELECT DISTINCT [EJERCICIO], [NIF] FROM [DECLARACIONES] WHERE nif = 'x' ORDER BY ejercicio DESC"}),
    [](const auto& param_info) { return std::string(param_info.param.caso); });

TEST_F(Sentencias, ListQueryFailuresLeaveTheTextEmpty)
{
    Poner(v, "S", QString("X"));
    vb::Collection nada, donde, orden, ordenMalo;
    // LISTA has columns A, B and C, so a condition on Z cannot be resolved. The order item B
    // beside it is valid, which leaves the condition as the cause of the failure.
    donde.Add(Cond("Z", "="));
    orden.Add(QString("B"));
    // Starts with the name of a real column; the whole item has to equal a column, not just its
    // beginning.
    ordenMalo.Add(QString("B; DROP TABLE T1"));
    {
        MessageRecorder rec;
        rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("Generar CONSULTA"));
        // "" and not "sin tocar": the output is emptied on failure, so no half-built query is left
        // for the caller.
        EXPECT_EQ(Consulta("LISTA", orden, donde, false), "");
    }
    {
        // Order items name columns of the connection as conditions do.
        MessageRecorder rec;
        rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("Generar CONSULTA"));
        EXPECT_EQ(Consulta("LISTA", ordenMalo, nada, false), "");
    }
    {
        // DOBLE spans T_A and T_B. The box is titled "Desarrollo" and not "Generar CONSULTA",
        // since the mistake lies in how the connection was chosen rather than in the data.
        MessageRecorder rec;
        rec.Expect("Solo pueden efectuarse consultas sobre conexiones con una sola tabla.", vb::vbOK,
                   QString("Desarrollo"));
        EXPECT_EQ(Consulta("DOBLE", nada, nada, false), "");
    }
    {
        MessageRecorder rec;
        rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("Generar CONSULTA"));
        EXPECT_EQ(Consulta("NINGUNA", nada, nada, false), "");
    }
}

// Operators and directions come from the caller: only the known ones reach the statement (trimmed,
// in capitals); anything else fails the list query after its box, and nothing is read.
TEST_F(Sentencias, ListQueryAcceptsOnlyKnownOperatorsAndDirections)
{
    Poner(v, "S", QString("X"));
    // Blanks around and small letters are accepted and come out normalised: " like " as LIKE, "
    // desc " as DESC. An empty direction writes ORDER BY B with no word after it, whereas an order
    // item given as a plain name gets ASC.
    const struct {
        const char *operador, *orden, *sql;
    } buenos[] = {
        {"=", "ASC", "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A = 'X' ORDER BY B ASC"},
        {" like ", " desc ", "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A LIKE 'X' ORDER BY B DESC"},
        {"<>", "", "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A <> 'X' ORDER BY B"},
        {"<", "Asc", "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A < 'X' ORDER BY B ASC"},
        {">", "ASC", "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A > 'X' ORDER BY B ASC"},
        {"<=", "ASC", "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A <= 'X' ORDER BY B ASC"},
        {">=", "ASC", "SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A >= 'X' ORDER BY B ASC"},
    };
    for (const auto& c : buenos) {
        vb::Collection donde, orden;
        donde.Add(Cond("A", c.operador));
        orden.Add(Entrada({{"CAMPO", "B"}, {"TIPO_ORDEN", QString::fromUtf8(c.orden)}}));
        MessageRecorder rec;
        EXPECT_EQ(Consulta("LISTA", orden, donde), QString::fromUtf8(c.sql)) << c.operador << " " << c.orden;
    }
    // Each row spoils one part and keeps the other valid, so the box can come from one check
    // alone. The box quotes the text as the caller gave it, and near misses such as "==" or "NOT
    // LIKE" are refused like any other.
    const struct {
        const char *operador, *orden, *texto;
    } malos[] = {
        {"= 'X' OR 1=1 OR NIF =", "ASC", "Operador de comparación no admitido: '= 'X' OR 1=1 OR NIF ='"},
        {"", "ASC", "Operador de comparación no admitido: ''"},
        {"==", "ASC", "Operador de comparación no admitido: '=='"},
        {"NOT LIKE", "ASC", "Operador de comparación no admitido: 'NOT LIKE'"},
        {"=", "DESC; DELETE FROM T1", "Orden no admitido: 'DESC; DELETE FROM T1'"},
        {"=", "ASC, A", "Orden no admitido: 'ASC, A'"},
    };
    for (const auto& c : malos) {
        vb::Collection donde, orden;
        donde.Add(Cond("A", c.operador));
        orden.Add(Entrada({{"CAMPO", "B"}, {"TIPO_ORDEN", QString::fromUtf8(c.orden)}}));
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(c.texto), vb::vbOK, QString("Generar CONSULTA"));
        // The empty text matters as much as the false: no part of a refused operator or direction
        // may stay in the output.
        EXPECT_EQ(Consulta("LISTA", orden, donde, false), "") << c.operador << " " << c.orden;
        EXPECT_EQ(rec.Last().style, vb::vbInformation);
    }
    // An operator is checked even when its condition has no value and is left out.
    Poner(v, "S", QString());
    // With V.S now empty the condition on A would be dropped, so the operator could not reach the
    // query; the refusal shows that the check comes before the dropping.
    vb::Collection donde, nada;
    donde.Add(Cond("A", "OR 1=1 --"));
    MessageRecorder rec;
    // The text stops before the quoted operator, which the cases above already compare in full.
    rec.Expect("Operador de comparación no admitido", vb::vbOK, QString("Generar CONSULTA"));
    EXPECT_EQ(Consulta("LISTA", nada, donde, false), "");
}

// ---- row copy ------------------------------------------------------------------------------------

struct CopiaCaso {
    // Property of V that receives the column; its declared kind and length decide the conversion.
    const char* propiedad;
    const char* tipoBas;
    const char* texto;
    // Compared by type as well as by value, so it has to be built with the exact memory type, such
    // as qint32 for a whole number.
    QVariant esperado;
};

// Adds the parameter to the fixture; datos still supplies the instance of V that receives the
// copy.
class Copias : public Sentencias, public ::testing::WithParamInterface<CopiaCaso> {};

TEST_P(Copias, ConvertsTheDatabaseTextToTheMemoryKind)
{
    const CopiaCaso& c = GetParam();
    // A connection of one column, built for the case and loaded into its own manager, so that each
    // property and database kind can be tried without adding rows to kConexiones.
    AlmacenFalso almacen({{"COPIA", "T", "C", "N", "V", QString::fromUtf8(c.propiedad), QString::fromUtf8(c.tipoBas)}});
    clsGestorConexSQL copia;
    ASSERT_TRUE(copia.booCargarConexiones(almacen));
    vb::Collection fila = Lista({QString::fromUtf8(c.texto)});
    MessageRecorder rec;
    EXPECT_TRUE(copia.booBAS_MEM("COPIA", fila, datos, obj.gestor));
    // datos holds the same instance as v, so what the copy wrote can be read here.
    const QVariant valor = v->Item(QString::fromUtf8(c.propiedad));
    // Equality alone is not enough: QVariant can hold two numbers of different types equal, and a
    // property left with the wrong numeric type would go unnoticed.
    EXPECT_EQ(valor.typeId(), c.esperado.typeId());
    EXPECT_EQ(valor, c.esperado) << c.texto;
}

// Text is trimmed and then cut to the property's length: the twelve letters of S keep ten, and
// "12345" keeps four digits in N and gives 1234. Amounts are rounded to two decimals, 10.555 to
// 10.56. Dates turn from year-month-day into day-month-year. Empty text gives each kind its empty
// value: 0, an amount of 0, "" or false. The letter for a logical value is read in either case, so
// " s " is true.
INSTANTIATE_TEST_SUITE_P(Casos, Copias,
                         ::testing::Values(CopiaCaso{"N", "NUM", "12345", qint32(1234)},
                                           CopiaCaso{"L", "NUM", "-15", qint32(-15)},
                                           CopiaCaso{"L", "NUM", "", qint32(0)},
                                           CopiaCaso{"C", "NUM", "10.555", Importe("10.56")},
                                           CopiaCaso{"C", "NUM", "", Importe("0")},
                                           CopiaCaso{"F", "FEC", "2012-03-05", QString("05-03-2012")},
                                           CopiaCaso{"F", "FEC", " ", QString("")},
                                           CopiaCaso{"S", "TXT", "  ABCDEFGHIJKL ", QString("ABCDEFGHIJ")},
                                           CopiaCaso{"B", "TXT", " s ", true}, CopiaCaso{"B", "TXT", "n", false},
                                           CopiaCaso{"B", "TXT", "", false}));

// A stored text that gives no value of the property's kind is not copied: its box, the copy fails,
// and the property keeps what it had, so that the next save cannot write the loss back. The other
// columns of the row are still copied.
TEST_F(Sentencias, RowCopyOfValuesThatDoNotRead)
{
    // clase is the part of the box that names the kind expected. 2012-02-30 has the right shape
    // but is no real day, and "SI" is refused although it starts with the S that would be
    // accepted.
    const struct {
        const char *propiedad, *tipoBas, *texto, *clase;
    } casos[] = {
        {"F", "FEC", "05/03/2012", "no es una fecha (AAAA-MM-DD)"},
        {"F", "FEC", "2012-02-30", "no es una fecha (AAAA-MM-DD)"},
        {"B", "TXT", "Verdadero", "no es un valor lógico (S o N)"},
        {"B", "TXT", "SI", "no es un valor lógico (S o N)"},
        {"B", "TXT", "-1", "no es un valor lógico (S o N)"},
        {"C", "NUM", "99999999999999999.5", "no es un importe"},
    };
    for (const auto& c : casos) {
        const QString propiedad = QString::fromUtf8(c.propiedad);
        // Column A takes the bad text and column B, fed into V.S, a good one, so one call shows
        // both the refusal and that the copy goes on after it.
        AlmacenFalso almacen({{"COPIA", "T", "A", "N", "V", propiedad, QString::fromUtf8(c.tipoBas)},
                              {"COPIA", "T", "B", "N", "V", "S", "TXT"}});
        clsGestorConexSQL copia;
        ASSERT_TRUE(copia.booCargarConexiones(almacen));
        // Starting values that differ from the empty ones: had the copy cleared a property on
        // failure, true would have turned to false and 7 to 0, and the comparison with antes would
        // show it.
        Poner(v, "F", QString("01-01-2000"));
        Poner(v, "B", true);
        Poner(v, "C", Importe("7"));
        Poner(v, "S", QString("antes"));
        const QVariant antes = v->Item(propiedad);
        MessageRecorder rec;
        // An amount too large shows a box of its own from the conversion, before the copy's box;
        // the other kinds show just the copy's.
        if (QString::fromUtf8(c.propiedad) == "C")
            rec.Expect("Importe demasiado grande", vb::vbOK, QString());
        // The arg overload taking all the texts at once fills the places in one pass, so a stored
        // value containing something like %2 would not be filled again.
        rec.Expect(QStringLiteral("El valor '%1' de la columna [A] de la tabla [T] (conexión COPIA) %2: no se copia en "
                                  "V.%3.")
                       .arg(QString::fromUtf8(c.texto), QString::fromUtf8(c.clase), propiedad),
                   vb::vbOK, QString("BAS->MEM"));
        // False even though V.S was copied: the result tells that some column failed, not that the
        // instance is untouched.
        EXPECT_FALSE(copia.booBAS_MEM("COPIA", Lista({QString::fromUtf8(c.texto), "despues"}), datos, obj.gestor))
            << c.texto;
        EXPECT_EQ(v->Item(propiedad), antes) << c.texto;
        EXPECT_EQ(v->Item("S"), QVariant(QString("despues"))) << c.texto;
        EXPECT_EQ(rec.Last().style, vb::vbInformation);
    }
}

// Items go to columns by position, whatever keys the row has.
TEST_F(Sentencias, RowCopyByPositionIntoEveryMappedObject)
{
    // The keys, such as "NUMERO2012-03-05", match no column, so a copy that looked items up by
    // name would fail. The texts follow PERSONA's columns: ACTIVO, FECHA_ALTA, IMPORTE, NIF,
    // NOMBRE, NUMERO.
    vb::Collection fila;
    for (const char* t : {"S", "2012-03-05", "1234.50", "12345678Z", "O'NEIL", "42"})
        fila.Add(QString::fromUtf8(t), QStringLiteral("NUMERO") + QString::fromUtf8(t));
    vb::CollectionPtr nueva = obj.Nueva("PERSONA");
    vb::Collection destino = Datos({{"PERSONA", nueva}});
    MessageRecorder rec;
    // The copy looks its connection up trimmed and without regard to case, unlike the generators,
    // which refuse " PERSONA".
    EXPECT_TRUE(g.booBAS_MEM(" persona ", fila, destino, obj.gestor));
    // The row holds in database form the values SetUp gave persona, so the new instance must end
    // up equal to it: "1234.50" as the amount 1234.5, "S" as true.
    for (const char* p : {"NIF", "NOMBRE", "FECHA_ALTA", "IMPORTE", "ACTIVO", "NUMERO"})
        EXPECT_EQ(nueva->Item(QString::fromUtf8(p)), persona->Item(QString::fromUtf8(p))) << p;
}

TEST_F(Sentencias, RowCopyFailures)
{
    // One instance serves the blocks below, so what an earlier block copied is still there in a
    // later one.
    vb::CollectionPtr nueva = obj.Nueva("PERSONA");
    vb::Collection destino = Datos({{"PERSONA", nueva}});
    {
        // A short row: one box per missing item; the columns that had an item are copied.
        MessageRecorder rec;
        // PERSONA has six columns and the row four items: NOMBRE and NUMERO are missing, hence two
        // boxes.
        rec.Expect("El subíndice está fuera del intervalo", vb::vbOK, QString("BAS->MEM"))
            .Expect("El subíndice está fuera del intervalo", vb::vbOK, QString("BAS->MEM"));
        vb::Collection corta = Lista({"S", "2012-03-05", "1.5", "X1"});
        EXPECT_FALSE(g.booBAS_MEM("PERSONA", corta, destino, obj.gestor));
        EXPECT_EQ(nueva->Item("NIF"), QVariant(QString("X1")));
        // Still the new instance's empty text: a column without an item leaves its property alone.
        EXPECT_EQ(nueva->Item("NOMBRE"), QVariant(QString("")));
    }
    {
        MessageRecorder rec;
        // Two boxes: the lookup of the connection fails, and then its use with no object set fails
        // as well.
        rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("BAS->MEM"))
            .Expect("Variable de objeto o bloque With no establecido", vb::vbOK, QString("BAS->MEM"));
        EXPECT_FALSE(g.booBAS_MEM("NINGUNA", Lista({"x"}), destino, obj.gestor));
    }
    {
        MessageRecorder rec;
        // The copy has the same limit of one table as the list query, with its own wording: a row
        // matched by position says nothing about which table an item belongs to.
        rec.Expect("Solo pueden efectuarse recuperaciones de datos conexiones con una sola tabla.", vb::vbOK,
                   QString("Desarrollo"));
        EXPECT_FALSE(g.booBAS_MEM("DOBLE", Lista({"a", "b"}), datos, obj.gestor));
    }
    {
        // The instance of a mapped object is missing from the targets.
        MessageRecorder rec;
        // DIRECCION fills two objects: CALLE goes to DIRECCION, absent here, and gives the box;
        // NIF goes to PERSONA and is copied, replacing the X1 of the first block.
        rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("BAS->MEM"));
        vb::Collection soloPersona = Datos({{"PERSONA", nueva}});
        EXPECT_FALSE(g.booBAS_MEM("DIRECCION", Lista({"Calle", "NIF2"}), soloPersona, obj.gestor));
        EXPECT_EQ(nueva->Item("NIF"), QVariant(QString("NIF2")));
    }
}

// A property whose memory kind the copy does not know: its message, and the empty text as its value.
TEST_F(Sentencias, RowCopyOfAnUnknownMemoryKind)
{
    // Built by hand with the one property that the connection RARO maps, holding a value so that
    // its replacement can be seen.
    vb::CollectionPtr raro = vb::Collection::New();
    raro->Add(QString("antes"), "P");
    vb::Collection destino = Datos({{"RARO", raro}});
    MessageRecorder rec;
    rec.Expect("Error en el tipo de la propiedad 'P' del objeto 'RARO', el tipo 'DAT' no es tratable.", vb::vbOK,
               QString("Gestor de Conexiones SQL"));
    // True in spite of the box, and the old value is lost: an unknown kind is not treated like a
    // text that does not read, which gives false and keeps the property.
    EXPECT_TRUE(g.booBAS_MEM("RARO", Lista({"x"}), destino, obj.gestor));
    EXPECT_EQ(raro->Item("P"), QVariant(QString("")));
}

// ---- design list and column of a property ---------------------------------------------------------

TEST_F(Sentencias, DesignListOfEveryTableLeavingOutTheExternalOnes)
{
    // Starts with an item that must be gone afterwards: the list is emptied before it is filled,
    // which also lets the second call below reuse it.
    vb::Collection lista = Lista({"resto"});
    g.DiseñoBaseDatos(lista);
    // The list has one entry for each table of each connection, not for each distinct table: T1
    // appears twice, with two columns from EJEMPLO and three from LISTA.
    EXPECT_EQ(Diseño(lista),
              (QStringList{"[DECLARACIONES]: [EJERCICIO], [NIF]", "[DIRECCIONES]: [CALLE], [NIF]", "[T_A]: [K], [Y]",
                           "[T_B]: [K2], [X]", "[T1]: [A], [B]", "[T1]: [A], [B], [C]",
                           "[PERSONAS]: [ACTIVO], [FECHA_ALTA], [IMPORTE], [NIF], [NOMBRE], [NUMERO]", "[T_RARO]: [P]",
                           "[T2]: [A]", "[T3]: [K1], [K2]"}));
    // External names are compared trimmed and without regard to case, so " t1 " takes out both
    // entries of T1. Brackets are not stripped: "[T2]" matches nothing and T2 stays in the list.
    g.colTablasExternas->Add(QString(" t1 "));
    g.colTablasExternas->Add(QString("PERSONAS"));
    g.colTablasExternas->Add(QString("[T2]"));
    g.DiseñoBaseDatos(lista);
    EXPECT_EQ(Diseño(lista),
              (QStringList{"[DECLARACIONES]: [EJERCICIO], [NIF]", "[DIRECCIONES]: [CALLE], [NIF]", "[T_A]: [K], [Y]",
                           "[T_B]: [K2], [X]", "[T_RARO]: [P]", "[T2]: [A]", "[T3]: [K1], [K2]"}));
}

TEST_F(Sentencias, ColumnOfAProperty)
{
    // No box is expected for the whole table: a property that is not found gives an empty text in
    // silence.
    MessageRecorder rec;
    // The connection matches without regard to case; object and property must match exactly, so
    // "persona" and "nif" give nothing. A column can belong to an object other than the one the
    // connection is named after, as PERSONA.NIF in DIRECCION. In DOBLE, V.B is found in the first
    // table as [Y], but V.C, mapped in the second, gives an empty text.
    const struct {
        const char *conexion, *objeto, *propiedad, *campo;
    } casos[] = {
        {"PERSONA", "PERSONA", "IMPORTE", "IMPORTE"},
        {"persona", "PERSONA", "NIF", "NIF"},
        {"DIRECCION", "PERSONA", "NIF", "NIF"},
        {"PERSONA", "persona", "NIF", ""},
        {"PERSONA", "PERSONA", "nif", ""},
        {"DOBLE", "V", "B", "Y"},
        {"DOBLE", "V", "C", ""},
        {"NINGUNA", "V", "S", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(g.strNombreCampoBas(c.conexion, c.objeto, c.propiedad), QString::fromUtf8(c.campo))
            << c.conexion << " " << c.objeto << "." << c.propiedad;
}

} // namespace

// ---- statements with bound values ----------------------------------------------------------------

namespace {

using GeneradorEnlazado = bool (clsGestorConexSQL::*)(const QString&, const vb::Collection&,
                                                      const DKDOC_GOBJ::clsgestorObjetos&,
                                                      QList<DKLIB_GSQL::SentenciaSQL>&);
// Counterparts of I, U and D that fill a list of SentenciaSQL, text and values apart, in place of
// a collection of finished texts.
const GeneradorEnlazado IE = &clsGestorConexSQL::booGenerarINSERTEnlazada;
const GeneradorEnlazado UE = &clsGestorConexSQL::booGenerarUPDATEEnlazada;
const GeneradorEnlazado DE = &clsGestorConexSQL::booGenerarDELETEEnlazada;

} // namespace

// The texts name the columns as the literal statements do, with a "?" per value; the values come in
// the placeholders' order: NULL for no value, numbers as numbers, texts (quotes and all) as they are.
TEST_F(Sentencias, BoundStatementsOfEveryKind)
{
    Poner(v, "S", QString("X'Y"));
    Poner(v, "L", qint32(7));
    Poner(persona, "NOMBRE", QString("O'BRIEN PEÑA"));
    // An invalid QVariant, whose type id is 0: what a value with nothing in it must be in the
    // list, not an empty text or a zero.
    const QVariant nulo;
    // valores has one list per statement, each in the order of the "?" marks. The UPDATE of
    // PERSONA therefore ends with the NIF, which stands in the WHERE, and the one of SOLO_CLAVES
    // gives both keys twice, once for the SET and once for the WHERE. Whole numbers come as qint64
    // although memory holds qint32, amounts as double, and dates as year-month-day text.
    const struct {
        const char* caso;
        GeneradorEnlazado generador;
        const char* conexion;
        QStringList textos;
        QList<QVariantList> valores;
    } casos[] = {
        {"insert",
         IE,
         "PERSONA",
         {"INSERT INTO [PERSONAS] ([ACTIVO], [FECHA_ALTA], [IMPORTE], [NIF], [NOMBRE], [NUMERO]) "
          "VALUES (?, ?, ?, ?, ?, ?)"},
         {{QString("S"), QString("2012-03-05"), 1234.5, QString("12345678Z"), QString("O'BRIEN PEÑA"), qint64(42)}}},
        {"update",
         UE,
         "PERSONA",
         {"UPDATE [PERSONAS] SET [ACTIVO]=?, [FECHA_ALTA]=?, [IMPORTE]=?, [NOMBRE]=?, [NUMERO]=? WHERE [NIF]=?"},
         {{QString("S"), QString("2012-03-05"), 1234.5, QString("O'BRIEN PEÑA"), qint64(42), QString("12345678Z")}}},
        {"delete", DE, "PERSONA", {"DELETE FROM [PERSONAS] WHERE [NIF]=?"}, {{QString("12345678Z")}}},
        {"solo_claves_update",
         UE,
         "SOLO_CLAVES",
         {"UPDATE [T3] SET [K1]=?, [K2]=? WHERE [K1]=? AND [K2]=?"},
         {{QString("X'Y"), qint64(7), QString("X'Y"), qint64(7)}}},
        {"dos_tablas_insert",
         IE,
         "DOBLE",
         {"INSERT INTO [T_A] ([K], [Y]) VALUES (?, ?)", "INSERT INTO [T_B] ([K2], [X]) VALUES (?, ?)"},
         {{QString("X'Y"), QString("N")}, {qint64(7), nulo}}},
        {"dos_tablas_delete",
         DE,
         "DOBLE",
         {"DELETE FROM [T_A] WHERE [K]=?", "DELETE FROM [T_B] WHERE [K2]=?"},
         {{QString("X'Y")}, {qint64(7)}}},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        // Twice: the second time the text comes from what the table kept.
        for (int vez = 0; vez < 2; ++vez) {
            // A new list for each round, so the sizes checked below are those of a single call.
            QList<DKLIB_GSQL::SentenciaSQL> sentencias;
            // Fatal checks here and on the sizes: the loops below index both lists, and going on
            // after a mismatch would read past an end.
            ASSERT_TRUE((g.*c.generador)(QString::fromUtf8(c.conexion), datos, obj.gestor, sentencias)) << c.caso;
            ASSERT_EQ(sentencias.size(), c.textos.size()) << c.caso;
            for (int i = 0; i < sentencias.size(); ++i) {
                EXPECT_EQ(sentencias[i].strSQL, c.textos[i]) << c.caso;
                ASSERT_EQ(sentencias[i].valores.size(), c.valores[i].size()) << c.caso;
                for (int j = 0; j < c.valores[i].size(); ++j) {
                    // The type is what tells the database driver how to bind the value, and
                    // QVariant equality could let a qint32 pass for a qint64.
                    EXPECT_EQ(sentencias[i].valores[j].typeId(), c.valores[i][j].typeId()) << c.caso << " " << j;
                    EXPECT_EQ(sentencias[i].valores[j], c.valores[i][j]) << c.caso << " " << j;
                }
            }
        }
    }
}

// The refusals of the literal statements, with the same boxes: a key without value in an UPDATE or
// DELETE, and a second table refused after the first one's statement.
TEST_F(Sentencias, BoundStatementsRefuseAsTheLiteralsDo)
{
    Poner(persona, "NIF", QString("   "));
    for (auto [gen, titulo] : {std::pair{UE, "Generar Update"}, std::pair{DE, "Generar Delete"}}) {
        MessageRecorder rec;
        rec.Expect("el campo clave [NIF] de la tabla [PERSONAS] (conexión PERSONA) no tiene valor", vb::vbOK,
                   QString::fromUtf8(titulo));
        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        // The gen of each pair is a pointer to member, so it is called on the fixture's manager,
        // with the same datos as the literal tests.
        EXPECT_FALSE((g.*gen)("PERSONA", datos, obj.gestor, sentencias));
        EXPECT_TRUE(sentencias.isEmpty());
    }
    Poner(v, "S", QString("k"));
    Poner(v, "L", qint32(0));
    MessageRecorder rec;
    rec.Expect("el campo clave [K2] de la tabla [T_B] (conexión DOBLE) no tiene valor", vb::vbOK,
               QString("Generar Update"));
    QList<DKLIB_GSQL::SentenciaSQL> sentencias;
    EXPECT_FALSE(g.booGenerarUPDATEEnlazada("DOBLE", datos, obj.gestor, sentencias));
    // Fatal, because the next line reads the first item. The statement of T_A stays although the
    // call failed at T_B, as with the literal UPDATE.
    ASSERT_EQ(sentencias.size(), 1);
    EXPECT_EQ(sentencias[0].strSQL, "UPDATE [T_A] SET [Y]=? WHERE [K]=?");

    // rec is still in scope, so the new expectation goes into a recorder of its own, declared
    // after it.
    MessageRecorder rec2;
    rec2.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("Generar SQL"));
    // The list still holds T_A's statement from the refused UPDATE; without this the check that
    // nothing was added could not be made.
    sentencias.clear();
    EXPECT_FALSE(g.booGenerarINSERTEnlazada("NINGUNA", datos, obj.gestor, sentencias));
    EXPECT_TRUE(sentencias.isEmpty());
}

// Each instance is read wherever its properties stand: the same connection over instances whose
// properties moved gives each one's values, and one lacking a property or its instance fails with
// the column's boxes as before.
TEST_F(Sentencias, BoundValuesFollowEachInstance)
{
    MessageRecorder rec;
    // Generates the INSERT of PERSONA over the given instances and returns its values. It uses
    // EXPECT because the fatal checks need a function returning void, and so it guards against an
    // empty list before taking the first statement.
    const auto valores = [&](const vb::Collection& instancias) {
        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        EXPECT_TRUE(g.booGenerarINSERTEnlazada("PERSONA", instancias, obj.gestor, sentencias));
        return sentencias.isEmpty() ? QVariantList() : sentencias.first().valores;
    };
    // The values SetUp gave persona, in column order; the test comes back to them after each
    // change of instance.
    const QVariantList primera{QString("S"), QString("2012-03-05"), 1234.5, QString("12345678Z"), QString("O'NEIL"),
                               qint64(42)};
    EXPECT_EQ(valores(datos), primera);

    // The columns not set here keep the values of a new instance; the check below skips those
    // three with mid(3) and compares from [NIF] on.
    const vb::CollectionPtr otra = obj.Nueva("PERSONA");
    Poner(otra, "NUMERO", qint32(9));
    Poner(otra, "NOMBRE", QString("B"));
    Poner(otra, "NIF", QString("X1"));
    // Changes where NOMBRE stands inside the instance without changing its value. Values taken by
    // a position remembered from persona would now land in the wrong columns.
    ASSERT_TRUE(otra->MoveToEnd("nombre", QVariant(QString("B"))));
    // [NIF], [NOMBRE], [NUMERO]
    EXPECT_EQ(valores(Datos({{"PERSONA", otra}})).mid(3), (QVariantList{QString("X1"), QString("B"), qint64(9)}));
    // Back to the first instance: positions found for otra must not be used for persona either.
    EXPECT_EQ(valores(datos), primera);

    otra->Remove("NIF");
    // First an instance without the property NIF, then a set of instances with no PERSONA at all.
    for (const vb::Collection& instancias : {Datos({{"PERSONA", otra}}), Datos({{"V", v}})}) {
        MessageRecorder fallo;
        // One pair of boxes in both cases: the failed read of the value, then the type '0' of what
        // came back. With no PERSONA all six columns would fail, so a single pair means that
        // generation stops at the first one.
        fallo.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("strValorBAS"))
            .Expect("Variable de tipo no tratable '0'", vb::vbOK, QString("DKLIB_GSQL"));
        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        EXPECT_FALSE(g.booGenerarINSERTEnlazada("PERSONA", instancias, obj.gestor, sentencias));
    }
    // The failures must leave nothing behind that spoils later calls over a complete instance.
    EXPECT_EQ(valores(datos), primera);
}
