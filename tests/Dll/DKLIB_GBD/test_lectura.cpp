// Rows from a SELECT text, from collections of fields, tables, conditions and order, from a stored
// parameter query, and the bounded load.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GBD/clsSGBD.h"
#include "StorageFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace DKLIB_GBD;

using namespace gbd_pruebas;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Gives every test a new database file and a shared connection to it. The three persons cover the
// awkward values: X1 has a name with blanks around it and a fraction, X2 has nulls, X3 has a quote
// in the name. NUMEROS starts empty, for reads without records and for the bounded load.
class Lectura : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString ruta = CreateScratchDatabase(
            dir, QStringLiteral("datos.mdb"),
            {QStringLiteral(
                 "CREATE TABLE PERSONAS (NIF TEXT(9) PRIMARY KEY, NOMBRE TEXT(40), EJERCICIO LONG, IMPORTE DOUBLE)"),
             QStringLiteral("INSERT INTO PERSONAS VALUES ('X1', '  ABC ', 2013, 1.5)"),
             QStringLiteral("INSERT INTO PERSONAS VALUES ('X2', NULL, 2012, NULL)"),
             QStringLiteral("INSERT INTO PERSONAS VALUES ('X3', 'D''ARC', 2013, 3)"),
             QStringLiteral("CREATE TABLE NUMEROS (N LONG PRIMARY KEY)")});
        // CrearConsulta stores the query through a connection of its own and closes it before bd
        // opens the file.
        CrearConsulta(ruta, QStringLiteral("POR_EJERCICIO"),
                      QStringLiteral("PARAMETERS [pEjercicio] Long; "
                                     "SELECT NIF, NOMBRE FROM PERSONAS WHERE EJERCICIO = [pEjercicio] ORDER BY NIF"));
        // A fatal failure here keeps the test body from running, so the tests may take the
        // connection for granted.
        ASSERT_TRUE(bd.booConectar(ruta, false, false, 2013));
    }

    // Declared before bd, so it is destroyed after it: the connection object goes first and the
    // directory that holds its file goes last.
    ScratchDir dir;
    clsInterfazAlmacDAO36 bd;
};

TEST_F(Lectura, SqlRowsAreStrippedTextsInRecordOrder)
{
    MessageRecorder rec;
    vb::Collection filas;
    // A row from an earlier read. The read must empty the collection first, or four rows would
    // come back instead of three.
    filas.Add(QStringLiteral("resto de una lectura anterior"));
    ASSERT_TRUE(bd.booRecuperarDatosSQL(
        QStringLiteral("SELECT NIF, NOMBRE, EJERCICIO, IMPORTE FROM PERSONAS ORDER BY NIF"), filas));
    // Values arrive as texts: "  ABC " loses its blanks, nulls become empty, the double 1.5 is
    // written with a decimal comma and the double 3 without decimals.
    EXPECT_EQ(FilasDe(filas),
              (QList<QStringList>{{"X1", "ABC", "2013", "1,5"}, {"X2", "", "2012", ""}, {"X3", "D'ARC", "2013", "3"}}));
    // Without the third argument the values of a row have no key and can be reached by position
    // only.
    EXPECT_EQ(vb::ToCollection(filas.Item(1))->KeyAt(1), QString());
}

TEST_F(Lectura, IndexedRowsAreKeyedByFieldNameWithoutCase)
{
    MessageRecorder rec;
    vb::Collection filas;
    // The third argument asks for keys. They come from the field names of the record set, so the
    // alias counts, and they are found in any case.
    ASSERT_TRUE(bd.booRecuperarDatosSQL(QStringLiteral("SELECT NIF, NOMBRE AS Nombre FROM PERSONAS WHERE NIF = 'X1'"),
                                        filas, true));
    ASSERT_EQ(filas.Count(), 1);
    const vb::CollectionPtr fila = vb::ToCollection(filas.Item(1));
    EXPECT_EQ(fila->ItemText(QStringLiteral("nif")), QStringLiteral("X1"));
    EXPECT_EQ(fila->ItemText(QStringLiteral("NIF")), fila->ItemText(1));
    EXPECT_EQ(fila->ItemText(QStringLiteral("NOMBRE")), QStringLiteral("ABC"));
}

TEST_F(Lectura, NoRecordsGiveEmptyRowsAndTrue)
{
    MessageRecorder rec;
    vb::Collection filas;
    // Put there so that the count of zero shows the collection was emptied, and not merely left
    // alone.
    filas.Add(1);
    EXPECT_TRUE(bd.booRecuperarDatosSQL(QStringLiteral("SELECT * FROM PERSONAS WHERE NIF = 'NADIE'"), filas));
    EXPECT_EQ(filas.Count(), 0);
    vb::Collection campos = Textos({"N"});
    filas.Add(1);
    // The same rule holds when the statement is built from collections: no records is a success
    // with no rows.
    EXPECT_TRUE(bd.booRecuperarDatos(campos, Textos({"NUMEROS"}), vb::Collection(), Textos({"N"}), filas));
    EXPECT_EQ(filas.Count(), 0);
    // The worker fills an empty field list from the record set, and only when there is a record.
    clsSGBD sgbd(clsInterfazAlmacDAO36::ComponenteDKLIB());
    vb::Collection vacia;
    // With a statement text given, the rows come from it, although the tables, the condition and
    // the order are empty. No record is found here, so the field list stays empty.
    EXPECT_TRUE(sgbd.booRecuperarDatos(bd.Dtb, vacia, vb::Collection(), QString(), vb::Collection(), filas,
                                       QStringLiteral("SELECT N FROM NUMEROS")));
    EXPECT_EQ(vacia.Count(), 0);
    // Now one record matches. The list receives the two field names in the order of the statement,
    // and the row follows that same order.
    EXPECT_TRUE(sgbd.booRecuperarDatos(bd.Dtb, vacia, vb::Collection(), QString(), vb::Collection(), filas,
                                       QStringLiteral("SELECT NIF, EJERCICIO FROM PERSONAS WHERE NIF = 'X2'")));
    EXPECT_EQ(TextosDe(vacia), (QStringList{"NIF", "EJERCICIO"}));
    EXPECT_EQ(FilasDe(filas), (QList<QStringList>{{"X2", "2012"}}));
}

// Rows handed over as they are read are the rows of the whole read, by this interface and by the
// one that reads them all first; a name given twice reads its first field, as by name.
TEST_F(Lectura, RowsHandedOverOneByOneAreTheRowsOfTheWholeRead)
{
    MessageRecorder rec;
    // One statement brings nulls and blanks, one a field name given twice in descending order, and
    // one no rows at all, so the ways of reading are compared on the edge cases too.
    for (const QString& sql :
         {QStringLiteral("SELECT NIF, NOMBRE, EJERCICIO, IMPORTE FROM PERSONAS ORDER BY NIF"),
          QStringLiteral("SELECT NIF, NOMBRE AS NIF, EJERCICIO FROM PERSONAS ORDER BY NIF DESC"),
          QStringLiteral("SELECT * FROM PERSONAS WHERE NIF = 'NADIE'")}) {
        vb::Collection filas;
        ASSERT_TRUE(bd.booRecuperarDatosSQL(sql, filas)) << sql.toStdString();
        QList<QStringList> leidas, leidasBase;
        // The texts are copied inside the call, so the test does not depend on the row after the
        // function returns.
        EXPECT_TRUE(bd.booRecorrerDatosSQL(sql, [&](const vb::Collection& f) {
            leidas << TextosDe(f);
            EXPECT_EQ(f.KeyAt(1), QString());
        }));
        // Naming the base class runs its own version instead of the one in clsInterfazAlmacDAO36.
        // Both have to hand over the same texts in the same order.
        EXPECT_TRUE(bd.IInterfazAlmacenamiento::booRecorrerDatosSQL(
            sql, [&](const vb::Collection& f) { leidasBase << TextosDe(f); }));
        EXPECT_EQ(leidas, FilasDe(filas)) << sql.toStdString();
        EXPECT_EQ(leidasBase, leidas) << sql.toStdString();
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Lectura, RowsHandedOverFromAStatementTheDatabaseRefusesShowConsultaSql)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta SQL"));
    int filas = 0;
    EXPECT_FALSE(bd.booRecorrerDatosSQL(QStringLiteral("SELECT NADA FROM NO_EXISTE"),
                                        [&](const vb::Collection&) { ++filas; }));
    // The function is not called at all for a statement that fails, so a caller has no partial
    // rows to undo.
    EXPECT_EQ(filas, 0);
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
}

TEST_F(Lectura, StatementsTheDatabaseRefusesShowConsultaSql)
{
    for (const QString& sql : {QString(), QStringLiteral("SELECT NADA FROM NO_EXISTE")}) {
        // A new recorder for each statement, so each one has to show a box of its own.
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta SQL"));
        vb::Collection filas;
        filas.Add(1);
        EXPECT_FALSE(bd.booRecuperarDatosSQL(sql, filas)) << sql.toStdString();
        // The old row is gone although the read failed: a caller cannot take earlier rows for the
        // result.
        EXPECT_EQ(filas.Count(), 0);
        EXPECT_EQ(rec.Last().style, vb::vbCritical);
    }
}

TEST_F(Lectura, RowsFromCollectionsFollowTheFieldList)
{
    MessageRecorder rec;
    // The order differs from that of the table on purpose: a row follows this list, so NOMBRE
    // comes first in the results.
    vb::Collection campos = Textos({"NOMBRE", "NIF"});
    vb::Collection opciones;
    // NUMERICO has the value written without quotes, to be compared with a LONG field. X1 and X3
    // have the year 2013, and X2 has 2012.
    opciones.Add(Condicion(QStringLiteral("EJERCICIO"), QStringLiteral("NUMERICO"), QStringLiteral("2013")));
    vb::Collection filas;
    ASSERT_TRUE(bd.booRecuperarDatos(campos, Textos({"PERSONAS"}), opciones, Textos({"NIF"}), filas));
    EXPECT_EQ(FilasDe(filas), (QList<QStringList>{{"ABC", "X1"}, {"D'ARC", "X3"}}));

    // A text condition with a quote inside.
    opciones.Clear();
    opciones.Add(Condicion(QStringLiteral("NOMBRE"), QStringLiteral("TEXTO"), QStringLiteral("D'ARC")));
    ASSERT_TRUE(bd.booRecuperarDatos(campos, Textos({"PERSONAS"}), opciones, vb::Collection(), filas));
    EXPECT_EQ(FilasDe(filas), (QList<QStringList>{{"D'ARC", "X3"}}));

    // "numerico" is no number type: the value is quoted, and the engine compares it as text.
    opciones.Clear();
    opciones.Add(Condicion(QStringLiteral("NIF"), QStringLiteral("numerico"), QStringLiteral("X2")));
    ASSERT_TRUE(bd.booRecuperarDatos(campos, Textos({"PERSONAS"}), opciones, vb::Collection(), filas));
    // The type is matched with case, so "numerico" is treated as text. NIF is a text field, so the
    // quoted comparison finds X2, whose null name reads as an empty text.
    EXPECT_EQ(FilasDe(filas), (QList<QStringList>{{"", "X2"}}));
}

TEST_F(Lectura, RepeatedRecordsCountOnce)
{
    MessageRecorder rec;
    vb::Collection campos = Textos({"EJERCICIO"});
    vb::Collection filas;
    // Three persons share two years: 2013 belongs to X1 and X3 but comes back once, because the
    // built statement says SELECT DISTINCT.
    ASSERT_TRUE(bd.booRecuperarDatos(campos, Textos({"PERSONAS"}), vb::Collection(), Textos({"EJERCICIO"}), filas));
    EXPECT_EQ(FilasDe(filas), (QList<QStringList>{{"2012"}, {"2013"}}));
}

TEST_F(Lectura, ConditionThatCannotBeBuiltReadsNothing)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Construir Where"));
    // This condition has no TIPO, so there is no telling whether its value should be quoted.
    vb::CollectionPtr incompleta = vb::Collection::New();
    incompleta->Add(QStringLiteral("NIF"), QStringLiteral("CAMPO"));
    incompleta->Add(QStringLiteral("X1"), QStringLiteral("VALOR"));
    vb::Collection opciones;
    opciones.Add(vb::ToVariant(incompleta));
    vb::Collection campos = Textos({"NIF"});
    vb::Collection filas;
    // The failed condition stops the read. Going on without it would return every person instead
    // of none.
    EXPECT_FALSE(bd.booRecuperarDatos(campos, Textos({"PERSONAS"}), opciones, vb::Collection(), filas));
    EXPECT_EQ(filas.Count(), 0);
}

TEST_F(Lectura, NameListThatCannotBeBuiltReadsNothing)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Lista Campos"));
    vb::Collection orden;
    // An element that is itself a collection cannot be written as a field name. The order list
    // goes through the same name writing as fields and tables, hence the title "Lista Campos".
    orden.Add(vb::ToVariant(vb::Collection::New()));
    vb::Collection campos = Textos({"NIF"});
    vb::Collection filas;
    EXPECT_FALSE(bd.booRecuperarDatos(campos, Textos({"PERSONAS"}), vb::Collection(), orden, filas));
    EXPECT_EQ(filas.Count(), 0);
}

// Values and names from outside never reach the statement as SQL: a number condition whose value is
// no plain number, or a bracketed name holding "]", fails the read after its box and reads nothing.
TEST_F(Lectura, HostileConditionsAndNamesReadNothing)
{
    struct Caso {
        // Names the case in the failure messages.
        const char* caso;
        QStringList campos, tablas;
        const char *campo, *tipo, *valor;
        const char *texto, *titulo;
    };
    // Each case has one bad part, so the box can have one cause only. In the first three the lists
    // are good and the condition is not; in the last two the condition is good and a field or
    // table name is not. The title tells which step refused: "Construir Where" for conditions,
    // "Lista Campos" for names.
    const Caso casos[] = {
        {"numero_con_or",
         {"NIF"},
         {"PERSONAS"},
         "EJERCICIO",
         "NUMERICO",
         "1 OR 1=1",
         "El valor '1 OR 1=1' de una condición numérica no es un número.",
         "Construir Where"},
        {"numero_vacio",
         {"NIF"},
         {"PERSONAS"},
         "EJERCICIO",
         "NUMERICO",
         "",
         "El valor '' de una condición numérica no es un número.",
         "Construir Where"},
        {"campo_con_corchete",
         {"NIF"},
         {"PERSONAS"},
         "NIF]<>'' OR [NIF",
         "TEXTO",
         "X1",
         "El nombre 'NIF]<>'' OR [NIF' no puede escribirse entre corchetes.",
         "Construir Where"},
        {"lista_con_corchete",
         {"NIF] FROM PERSONAS --"},
         {"PERSONAS"},
         "NIF",
         "TEXTO",
         "X1",
         "El nombre 'NIF] FROM PERSONAS --' no puede escribirse entre corchetes.",
         "Lista Campos"},
        {"tabla_con_corchete",
         {"NIF"},
         {"PERSONAS] WHERE 1=1 --"},
         "NIF",
         "TEXTO",
         "X1",
         "El nombre 'PERSONAS] WHERE 1=1 --' no puede escribirse entre corchetes.",
         "Lista Campos"},
    };
    for (const Caso& c : casos) {
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(c.texto), vb::vbOK, QString::fromUtf8(c.titulo));
        vb::Collection opciones;
        opciones.Add(Condicion(QString::fromUtf8(c.campo), QString::fromUtf8(c.tipo), QString::fromUtf8(c.valor)));
        vb::Collection campos = Textos(c.campos);
        vb::Collection filas;
        // Must be gone afterwards: a refused read leaves the collection empty, not as it was.
        filas.Add(QStringLiteral("resto"));
        EXPECT_FALSE(bd.booRecuperarDatos(campos, Textos(c.tablas), opciones, vb::Collection(), filas)) << c.caso;
        EXPECT_EQ(filas.Count(), 0) << c.caso;
        // The mask keeps the icon part of the box style (16, 32, 48 or 64), so the check does not
        // depend on the buttons or other options.
        EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical) << c.caso;
    }
}

TEST_F(Lectura, FieldMissingFromTheRecordSetStopsTheReading)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booObtenerValores 'EDAD'"));
    // The worker is called directly because it takes the field list and the statement separately,
    // which lets them disagree. Through the interface the statement would be built from the list.
    clsSGBD sgbd(clsInterfazAlmacDAO36::ComponenteDKLIB());
    vb::Collection campos = Textos({"NIF", "EDAD"});
    vb::Collection filas;
    // NIF could be read but EDAD is not in the record set. The row is dropped whole, not handed
    // over half filled, and the title of the box names the field.
    EXPECT_FALSE(sgbd.booRecuperarDatos(bd.Dtb, campos, vb::Collection(), QString(), vb::Collection(), filas,
                                        QStringLiteral("SELECT NIF FROM PERSONAS")));
    EXPECT_EQ(filas.Count(), 0);
}

// ---- Statement texts ----------------------------------------------------------------------------

struct CasoSelect {
    QStringList campos, tablas;
    // The condition goes in without the word WHERE, which the builder adds. A text of blanks alone
    // counts as no condition.
    const char* where;
    QStringList orden;
    // The whole statement, compared character by character, blanks included.
    const char* sql;
};

class Sentencia : public ::testing::TestWithParam<CasoSelect> {};

TEST_P(Sentencia, SelectText)
{
    const CasoSelect& c = GetParam();
    MessageRecorder rec;
    clsSGBD sgbd(clsInterfazAlmacDAO36::ComponenteDKLIB());
    EXPECT_EQ(sgbd.strConstruirSELECT(Textos(c.campos), Textos(c.tablas), QString::fromUtf8(c.where), Textos(c.orden)),
              QString::fromUtf8(c.sql));
}

// The parts are joined with blanks even when one is empty. Without a condition, two blanks stand
// before ORDER BY, and with empty lists two stand between DISTINCT and FROM, but none is left at
// the end. A change to the joining has to keep these texts or change them here.
INSTANTIATE_TEST_SUITE_P(
    Formas, Sentencia,
    ::testing::Values(CasoSelect{{"CODIGO", "TXT_CAS"},
                                 {"SIGLAS"},
                                 "",
                                 {"CODIGO"},
                                 "SELECT DISTINCT [CODIGO],[TXT_CAS] FROM [SIGLAS]  ORDER BY [CODIGO]"},
                      CasoSelect{{"A"}, {"T"}, "", {}, "SELECT DISTINCT [A] FROM [T]"},
                      CasoSelect{{"A"}, {"T"}, "[A]=1", {}, "SELECT DISTINCT [A] FROM [T] WHERE [A]=1"},
                      CasoSelect{{"A", "B"},
                                 {"T", "U"},
                                 "[A]=1",
                                 {"B", "A"},
                                 "SELECT DISTINCT [A],[B] FROM [T],[U] WHERE [A]=1 ORDER BY [B],[A]"},
                      CasoSelect{{"A"}, {"T"}, "   ", {}, "SELECT DISTINCT [A] FROM [T]"},
                      CasoSelect{{}, {}, "", {}, "SELECT DISTINCT  FROM"}));

TEST(Sentencia, ConditionText)
{
    MessageRecorder rec;
    // This object is never connected: building a condition text needs no database.
    clsInterfazAlmacDAO36 bd;
    vb::Collection opciones;
    bool error = false;
    // No conditions give an empty text and no error.
    EXPECT_EQ(bd.strConstruirWhere(opciones, error), QString());
    opciones.Add(Condicion(QStringLiteral("NIF"), QStringLiteral("TEXTO"), QStringLiteral("X1")));
    opciones.Add(Condicion(QStringLiteral("EJERCICIO"), QStringLiteral("NUMERICO"), QStringLiteral("2013")));
    opciones.Add(Condicion(QStringLiteral("NOMBRE"), QStringLiteral("TEXTO"), QStringLiteral("D'ARC 'O'")));
    // Conditions are joined with AND in the order they were added. In a text value each quote is
    // doubled, so D'ARC 'O' becomes D''ARC ''O'', and the closing quote makes three at the end.
    // The number stays bare.
    EXPECT_EQ(bd.strConstruirWhere(opciones, error),
              QStringLiteral("[NIF]='X1' AND [EJERCICIO]=2013 AND [NOMBRE]='D''ARC ''O'''"));
    EXPECT_FALSE(error);
}

// A number condition is written bare only when its value is a plain number: digits, at most one
// decimal point or comma (written as a point), an optional leading sign, blanks around it dropped.
TEST(Sentencia, NumberConditionValues)
{
    // The accepted values keep their form except for the blanks and the comma: "1,5" becomes 1.5,
    // while "+5", ".5" and "5." stay as written. Two separators are refused even when they differ,
    // as in "1,2.3", and so are a sign or point without digits, exponents, hexadecimal and digits
    // outside 0 to 9.
    const struct {
        const char* valor;
        const char* condicion; // "" when refused
    } casos[] = {
        {"2013", "[N]=2013"},
        {"-5", "[N]=-5"},
        {"+5", "[N]=+5"},
        {"1.5", "[N]=1.5"},
        {"1,5", "[N]=1.5"},
        {" 7 ", "[N]=7"},
        {".5", "[N]=.5"},
        {"5.", "[N]=5."},
        {"", ""},
        {"-", ""},
        {".", ""},
        {"1.2.3", ""},
        {"1,2.3", ""},
        {"1e3", ""},
        {"0x10", ""},
        {"--1", ""},
        {"1 OR 1=1", ""},
        {"1;DELETE", ""},
        {"1 2", ""},
        {"١٢", ""},
    };
    for (const auto& c : casos) {
        MessageRecorder rec;
        // An empty expected text marks a refused value. That one mark decides both whether a box
        // is expected and what the error flag must be.
        const bool refused = *c.condicion == '\0';
        if (refused)
            rec.Expect(QString(), vb::vbOK, QStringLiteral("Construir Where"));
        clsInterfazAlmacDAO36 bd;
        vb::Collection opciones;
        opciones.Add(Condicion(QStringLiteral("N"), QStringLiteral("NUMERICO"), QString::fromUtf8(c.valor)));
        bool error = false;
        // A refused value gives an empty text, the same as having no conditions. The error flag is
        // the one thing that tells them apart, so a caller must check it before using the text, or
        // it would read without a filter.
        EXPECT_EQ(bd.strConstruirWhere(opciones, error), QString::fromUtf8(c.condicion)) << c.valor;
        EXPECT_EQ(error, refused) << c.valor;
    }
}

// ---- Stored parameter query ---------------------------------------------------------------------

TEST_F(Lectura, StoredQueryWithParametersKeepsBlanks)
{
    MessageRecorder rec;
    // A parameter is a keyed collection with its name under PARAMETRO, without the brackets of the
    // query text, and its value under VALOR.
    vb::CollectionPtr parametro = vb::Collection::New();
    parametro->Add(QStringLiteral("pEjercicio"), QStringLiteral("PARAMETRO"));
    parametro->Add(2013, QStringLiteral("VALOR"));
    vb::Collection parametros;
    parametros.Add(vb::ToVariant(parametro));
    vb::Collection resultado;
    // Must not be counted afterwards: the two rows expected are X1 and X3.
    resultado.Add(1);
    ASSERT_TRUE(bd.booObtenerDatosQuery(QStringLiteral("POR_EJERCICIO"), parametros, resultado));
    ASSERT_EQ(resultado.Count(), 2);
    const vb::CollectionPtr primera = vb::ToCollection(resultado.Item(1));
    EXPECT_EQ(primera->ItemText(QStringLiteral("NIF")), QStringLiteral("X1"));
    // Unlike booRecuperarDatosSQL, this read keeps the blanks around a text. Its rows are keyed by
    // field name without being asked, and are found in any case.
    EXPECT_EQ(primera->ItemText(QStringLiteral("nombre")), QStringLiteral("  ABC "));

    // The list holds this same collection and not a copy, so changing the value here is enough for
    // the next call to use 2012. That year has X2 alone, whose null name reads as an empty text.
    parametro->SetItem(QStringLiteral("VALOR"), 2012);
    ASSERT_TRUE(bd.booObtenerDatosQuery(QStringLiteral("POR_EJERCICIO"), parametros, resultado));
    ASSERT_EQ(resultado.Count(), 1);
    EXPECT_EQ(vb::ToCollection(resultado.Item(1))->ItemText(QStringLiteral("NOMBRE")), QString());
}

TEST_F(Lectura, StoredQueryFailures)
{
    vb::CollectionPtr parametro = vb::Collection::New();
    parametro->Add(QStringLiteral("pOtro"), QStringLiteral("PARAMETRO"));
    parametro->Add(1, QStringLiteral("VALOR"));
    vb::Collection desconocido;
    desconocido.Add(vb::ToVariant(parametro));
    // Two ways to fail at different steps: a query that does not exist, and an existing query
    // given a parameter name, pOtro, that it does not declare.
    struct {
        const char* consulta;
        // Null stands for a call without parameters.
        vb::Collection* parametros;
    } casos[] = {{"NO_EXISTE", nullptr}, {"POR_EJERCICIO", &desconocido}};
    for (const auto& c : casos) {
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("booObtenerDatosQuery"));
        // Rows of an earlier read are not left behind, whatever step fails.
        vb::Collection resultado;
        resultado.Add(QStringLiteral("fila anterior"));
        const vb::Collection vacia;
        EXPECT_FALSE(
            bd.booObtenerDatosQuery(QString::fromUtf8(c.consulta), c.parametros ? *c.parametros : vacia, resultado))
            << c.consulta;
        EXPECT_EQ(resultado.Count(), 0);
    }
}

// ---- Bounded load -------------------------------------------------------------------------------

TEST_F(Lectura, BoundedLoad)
{
    MessageRecorder rec;
    // The rows are 1 to 25, so a limit can lie below or above their number.
    for (int n = 1; n <= 25; ++n)
        ASSERT_TRUE(bd.booEjecutarSQL(QStringLiteral("INSERT INTO NUMEROS VALUES (%1)").arg(n), true, true));
    QString sql = QStringLiteral("SELECT n FROM NUMEROS ORDER BY N");
    struct {
        // Zero and negative values mean no limit, and a limit above the number of rows gives what
        // there is: 30 still loads 25.
        int maximo;
        int filas;
    } casos[] = {{10, 10}, {0, 25}, {-1, 25}, {30, 25}};
    for (const auto& c : casos) {
        vb::Collection filas;
        ASSERT_TRUE(bd.booCargarColeccion(filas, sql, c.maximo));
        EXPECT_EQ(filas.Count(), c.filas) << c.maximo;
        // The rows are keyed although no argument asks for it. The key is N even though the
        // statement writes n.
        EXPECT_EQ(vb::ToCollection(filas.Item(1))->KeyAt(1), QStringLiteral("N"));
    }
    QString nombres = QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'X1'");
    vb::Collection filas;
    ASSERT_TRUE(bd.booCargarColeccion(filas, nombres, 0));
    // Blanks are kept here, as with the stored query: the bounded load does not strip texts
    // either.
    EXPECT_EQ(vb::ToCollection(filas.Item(1))->ItemText(QStringLiteral("NOMBRE")), QStringLiteral("  ABC "));

    // The box of this load has a title of its own, different from the "Consulta SQL" that
    // booRecuperarDatosSQL shows for the same kind of failure.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    QString mala = QStringLiteral("SELECT * FROM NO_EXISTE");
    EXPECT_FALSE(bd.booCargarColeccion(filas, mala, 0));
}

} // namespace
