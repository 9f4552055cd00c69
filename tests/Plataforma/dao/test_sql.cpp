// The Access SQL the program writes: every statement shape it uses runs, and the translated
// constructs give the engine's results.
#include "TestDatabase.h"

#include "vb/Conversions.h"
#include "vb/Currency.h"

#include <QDate>

using namespace dao;
using dao_test::errorOf;

namespace {

// Tables for the statements below, in the engine's own DDL.
const char* const kEsquema[] = {
    "CREATE TABLE [SIGLAS] ([CODIGO] TEXT(5) PRIMARY KEY, [TXT_CAS] TEXT(50), [TXT_EUS] TEXT(50))",
    "CREATE TABLE [T1] ([A] TEXT(20) PRIMARY KEY, [B] LONG, [C] TEXT(20))",
    "CREATE TABLE [OBJETOS] ([OBJETO] TEXT(50), [CAMPO] TEXT(50), [ORDEN] LONG, [DES_CAS] TEXT(255), "
    "[DES_EUS] TEXT(255), CONSTRAINT PK PRIMARY KEY ([OBJETO], [CAMPO]))",
    "CREATE TABLE [MENSAJES] ([OBJETO] TEXT(10), [CODIGO] LONG, [TXT_CAS] MEMO, [TXT_EUS] MEMO, "
    "PRIMARY KEY ([OBJETO], [CODIGO]))",
    "CREATE TABLE [LISTA_ERRORES] ([CODIGO] LONG PRIMARY KEY, [TXT_CAS] TEXT(255), [TXT_EUS] TEXT(255), "
    "[TIPO] TEXT(10), [ORDEN] LONG)",
    "CREATE TABLE [MAESTRO_OBJETOS] ([OBJETO] TEXT(50) PRIMARY KEY, [DES_CAS] TEXT(255), [DES_EUS] TEXT(255), [ORDEN] "
    "LONG)",
    "CREATE TABLE [T_VERSION] ([NUMERO] LONG PRIMARY KEY)",
    "CREATE TABLE [PRESENTADORES] ([NIF] TEXT(9) PRIMARY KEY, [TIPO] TEXT(20), [NIF_REPR] TEXT(9), [TIPO_CON] TEXT(1), "
    "[NOM_CONTACTO] TEXT(40), [TEL_CONTACTO] TEXT(12))",
    "CREATE TABLE [DECLARANTES] ([NIF] TEXT(9) PRIMARY KEY, [NIF_REPR] TEXT(9), [TIPO_CON] TEXT(1), "
    "[NOM_CONTACTO] TEXT(40), [TEL_CONTACTO] TEXT(12))",
    "CREATE TABLE [DECLARACIONES] ([NIF] TEXT(9), [EJERCICIO] LONG, [PERIODO] TEXT(2), [SECUENCIA] LONG, "
    "[NOMBRE] TEXT(40), [DES_CAS] TEXT(40), [DES_EUS] TEXT(40), [TXT_CAS] TEXT(40), [TXT_EUS] TEXT(40), "
    "[IMPORTE] CURRENCY, [PRESENTADA] YESNO, [FECHA] DATETIME, [NOTAS] MEMO, "
    "PRIMARY KEY ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]))",
    "CREATE TABLE [BLOQUEOS] ([OBJETO] TEXT(20), [VALOR] TEXT(50), [USUARIO] TEXT(50))",
    "CREATE TABLE [OPERACIONES] ([NIF_DECL] TEXT(9), [NIF_COM] TEXT(17), [COD_PAIS] TEXT(2), [NOMBRE] TEXT(40), "
    "[MARCA] TEXT(1))",
    "CREATE TABLE [OPERADORES] ([NIF_DECL] TEXT(9), [NIF] TEXT(17), [COD_PAIS] TEXT(2), [NOMBRE] TEXT(40))",
    "CREATE TABLE [RECTIFICACIONES] ([NIF_DECL] TEXT(9), [NIF_COM_D] TEXT(17), [COD_PAIS_D] TEXT(2), "
    "[NOMBRE_D] TEXT(40), [NIF_COM_R] TEXT(17), [COD_PAIS_R] TEXT(2), [NOMBRE_R] TEXT(40))",
    "CREATE TABLE [LISTAS_COLUMNAS] ([dgNombre] TEXT(20), [dgPosicion] LONG)",
    "CREATE TABLE [ABECEDARIO] ([CODIGO] TEXT(1) PRIMARY KEY)",
    "CREATE TABLE [DECLARACION_COMBOS] ([TIPO] TEXT(10), [VALOR] TEXT(40), [ORDEN] LONG)",
    "CREATE TABLE [MI_FORMATO_X] ([TIPO_REG] TEXT(2), [NOMBRE] TEXT(20), [ORDEN] LONG)",
    "CREATE TABLE [DA_CONCEPTOS] ([INDEX] LONG PRIMARY KEY, [CONC_CAS] TEXT(80), [CONC_EUS] TEXT(80), [MODELO] "
    "TEXT(3))",
    "CREATE TABLE [DA_ORGANO] ([INDEX] LONG PRIMARY KEY, [ORG_CAS] TEXT(80), [ORG_EUS] TEXT(80))",
    "CREATE TABLE [DA_MOD_EJ_PER] ([MODELO] TEXT(3), [EJERCICIO] LONG, [TIPO_PERIODO] TEXT(1))",
    "CREATE TABLE [LISTA_PERIODOS] ([VALOR] TEXT(2), [ORDEN] LONG, [DES_CAS] TEXT(20), [DES_EUS] TEXT(20))",
    "CREATE TABLE [DA_REQUERIMIENTO] ([SECUENCIA] LONG PRIMARY KEY)",
    "CREATE TABLE [X_REGISTROS_TRATABLES] ([TIPO_REG] TEXT(2))",
    "CREATE TABLE [IMPORTACION_ENTIDADES] ([ENTIDAD] TEXT(20), [ORDEN] LONG)",
    "CREATE TABLE [SELECCION_CAMPOS] ([CAMPO] TEXT(20), [ORDEN] LONG)",
};

// The tests below count these rows, so a row added or changed here alters their expected results.
// Some are chosen to tell things apart: DA_CONCEPTOS is filled in the order 2, 1 so that a missing
// sort shows, T_VERSION has 3 and 12, whose order differs between numbers and text, and 0.0001 is
// the smallest amount a currency column holds.
const char* const kFilas[] = {
    "INSERT INTO SIGLAS (CODIGO, TXT_CAS, TXT_EUS) VALUES ('CL', 'Calle', 'Kalea')",
    "INSERT INTO SIGLAS (CODIGO, TXT_CAS, TXT_EUS) VALUES ('AV', 'Avenida', 'Etorbidea')",
    "INSERT INTO MENSAJES (OBJETO, CODIGO, TXT_CAS, TXT_EUS) VALUES ('CON', 3, 'Tres', 'Hiru')",
    "INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN) VALUES ('DECLARANTE', 'NIF', 1)",
    "INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN) VALUES ('DECLARANTE', 'NOMBRE', 2)",
    "INSERT INTO PRESENTADORES (NIF, TIPO, NIF_REPR, TIPO_CON, NOM_CONTACTO, TEL_CONTACTO) "
    "VALUES ('11111111H', 'PRESENTADOR', '22222222J', 'P', 'ANA', '944000000')",
    "INSERT INTO DECLARACIONES (NIF, EJERCICIO, PERIODO, SECUENCIA, NOMBRE, IMPORTE, PRESENTADA, FECHA, NOTAS) "
    "VALUES ('11111111H', 2013, '1T', 1, 'UNO', 1234.5, True, '2013-04-20', NULL)",
    "INSERT INTO DECLARACIONES (NIF, EJERCICIO, PERIODO, SECUENCIA, NOMBRE, IMPORTE, PRESENTADA) "
    "VALUES ('11111111H', 2013, '1T', 2, 'DOS', 0.0001, False)",
    "INSERT INTO OPERADORES (NIF_DECL, NIF, COD_PAIS, NOMBRE) VALUES ('11111111H', 'FR123', 'FR', 'DUPONT')",
    "INSERT INTO OPERADORES (NIF_DECL, NIF, COD_PAIS, NOMBRE) VALUES ('11111111H', 'DE456', 'DE', 'D''ARC')",
    "INSERT INTO DA_CONCEPTOS ([INDEX], CONC_CAS, CONC_EUS, MODELO) VALUES (2, 'Dos', 'Bi', '349')",
    "INSERT INTO DA_CONCEPTOS ([INDEX], CONC_CAS, CONC_EUS, MODELO) VALUES (1, 'Uno', 'Bat', '349')",
    "INSERT INTO DA_MOD_EJ_PER (MODELO, EJERCICIO, TIPO_PERIODO) VALUES ('349', 2012, 'T')",
    "INSERT INTO DA_MOD_EJ_PER (MODELO, EJERCICIO, TIPO_PERIODO) VALUES ('349', 2012, 'M')",
    "INSERT INTO DA_MOD_EJ_PER (MODELO, EJERCICIO, TIPO_PERIODO) VALUES ('349', 2012, 'A')",
    "INSERT INTO LISTA_PERIODOS (VALOR, ORDEN, DES_CAS) VALUES ('0', 1, 'Anual')",
    "INSERT INTO LISTA_PERIODOS (VALOR, ORDEN, DES_CAS) VALUES ('1', 2, '1T')",
    "INSERT INTO LISTA_PERIODOS (VALOR, ORDEN, DES_CAS) VALUES ('2', 3, '2T')",
    "INSERT INTO LISTA_PERIODOS (VALOR, ORDEN, DES_CAS) VALUES ('M1', 4, 'Enero')",
    "INSERT INTO T_VERSION (NUMERO) VALUES (3)",
    "INSERT INTO T_VERSION (NUMERO) VALUES (12)",
};

// Each test gets the whole schema, its rows and the stored query LST06 afresh, so it may change or
// even reopen the database without minding the others.
class Sql : public dao_test::BaseDePrueba {
protected:
    void SetUp() override
    {
        // The base must come first, since db is used from the next line on.
        BaseDePrueba::SetUp();
        // The tables must exist before their rows. Execute is called without dbFailOnError here,
        // so what a failing row does is left to its default handling.
        for (const char* s : kEsquema)
            db->Execute(QString::fromUtf8(s));
        for (const char* s : kFilas)
            db->Execute(QString::fromUtf8(s));
        // LST06 renames PERIODO to PER_COD, and the tests read it both by that name and through
        // its list of nine columns. It selects from a table, so it is created after the schema.
        db->CreateQueryDef("LST06", "SELECT NIF, EJERCICIO, NOMBRE, PERIODO AS PER_COD, DES_CAS, DES_EUS, TXT_CAS, "
                                    "TXT_EUS, SECUENCIA FROM DECLARACIONES");
    }
    // The rows of a query, each value as text ("<null>" for Null, which the layer gives as vb::Null()).
    // The rows of a query, each value as text ("<null>" for Null).
    QList<QStringList> rows(const QString& sql, const QVariantList& params = {})
    {
        QList<QStringList> out;
        // One forward pass is all the loop below makes, so the record set need not be able to go
        // back.
        auto rs = db->OpenRecordset(sql, params, dbOpenSnapshot, dbForwardOnly);
        while (!rs->Eof()) {
            QStringList r;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Value(i);
                // Without the question for Null, a null value and an empty text would both come
                // out as "".
                r << (vb::IsNull(v) ? QStringLiteral("<null>") : v.toString());
            }
            out << r;
            rs->MoveNext();
        }
        return out;
    }
    QString value(const QString& sql, const QVariantList& params = {})
    {
        const auto r = rows(sql, params);
        return r.isEmpty() || r[0].isEmpty() ? QStringLiteral("<none>") : r[0][0];
    }
};

// Every SELECT shape the program sends, with the number of rows it gives here.
TEST_F(Sql, EverySelectShapeRuns)
{
    // The row count belongs to the data in kFilas, not to the statement alone.
    struct Case {
        const char* sql;
        int rows;
    };
    // Several shapes are here for one detail: 'declarante' in lower case finds the rows in upper
    // case, AND may follow a closing quote without a space, INDEX is a column name without
    // brackets, and a number column may be compared with text. MAX over an empty table still gives
    // one row, holding Null, hence the 1 for DA_REQUERIMIENTO.
    const Case cases[] = {
        {"SELECT DISTINCT [CODIGO],[TXT_CAS] FROM [SIGLAS]  ORDER BY [CODIGO]", 2},
        {"SELECT DISTINCT [CODIGO],[TXT_CAS],[TXT_EUS],[CODIGO] FROM [SIGLAS]", 2},
        {"SELECT DISTINCT [A], [B], [C] FROM [T1] WHERE A = 'X' ORDER BY B DESC, C ASC", 0},
        {"SELECT [A], [B] FROM [T1] WHERE [A]='X''Y'", 0},
        {"SELECT DISTINCT [OBJETO] FROM [OBJETOS] ORDER BY [OBJETO]", 1},
        {"SELECT * FROM [OBJETOS] WHERE [OBJETO]='declarante' ORDER BY [ORDEN]", 2},
        {"SELECT * FROM MENSAJES WHERE OBJETO='CON'", 1},
        {"SELECT * FROM MENSAJES WHERE OBJETO='CON' AND CODIGO=3", 1},
        {"SELECT TXT_CAS,TXT_EUS,CODIGO FROM MENSAJES", 1},
        {"SELECT CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN FROM LISTA_ERRORES ORDER BY ORDEN", 0},
        {"SELECT OBJETO, DES_CAS, DES_EUS, ORDEN FROM MAESTRO_OBJETOS ORDER BY ORDEN", 0},
        {"SELECT CAMPO, DES_CAS, DES_EUS, ORDEN FROM OBJETOS WHERE OBJETO = 'DECLARANTE' ORDER BY ORDEN", 2},
        {"SELECT MAX(NUMERO) FROM T_VERSION", 1},
        {"SELECT NIF FROM PRESENTADORES WHERE TIPO = 'PRESENTADOR'", 1},
        {"SELECT NIF as K_28, EJERCICIO as K_25, NOMBRE, PER_COD as K_26, DES_CAS, DES_EUS, "
         "TXT_CAS AS NOMBRE_LISTA_IMP, SECUENCIA FROM LST06",
         2},
        {"Select OPERADORES.COD_PAIS,OPERADORES.NOMBRE from OPERADORES where NIF_DECL = '11111111H' "
         "order by COD_PAIS ASC,NOMBRE ASC",
         2},
        {"SELECT * FROM LISTAS_COLUMNAS WHERE dgNombre='LISTA' ORDER BY dgPosicion", 0},
        {"SELECT [NIF] FROM [OPERADORES]  WHERE [NIF] = 'FR123' AND [COD_PAIS] = 'FR'", 1},
        {"SELECT *  FROM [PRESENTADORES] WHERE [NIF] = '11111111H'", 1},
        {"SELECT NIF FROM OPERADORES WHERE NIF_DECL = '11111111H'AND NIF = 'FR123'AND COD_PAIS = 'FR' AND NOMBRE = "
         "'DUPONT'",
         1},
        {"SELECT NIF_COM FROM OPERACIONES WHERE NIF_DECL = 'X'AND NIF_COM = 'Y'AND COD_PAIS = 'FR' AND NOMBRE = 'N'",
         0},
        {"SELECT NIF_COM_D FROM RECTIFICACIONES WHERE NIF_DECL = 'X' AND NIF_COM_D = 'Y' AND COD_PAIS_D = 'FR' AND "
         "NOMBRE_D = 'N'",
         0},
        {"SELECT NIF FROM DECLARANTES WHERE NIF ='X'", 0},
        {"SELECT CODIGO FROM ABECEDARIO ORDER BY CODIGO", 0},
        {"SELECT VALOR FROM DECLARACION_COMBOS WHERE TIPO = 'EJERCICIO' ORDER BY ORDEN", 0},
        {"SELECT VALOR, ORDEN FROM DECLARACION_COMBOS WHERE TIPO = 'PER_CAS' ORDER BY ORDEN", 0},
        {"SELECT SECUENCIA FROM DECLARACIONES WHERE NIF = '11111111H' AND EJERCICIO = 2013 AND PERIODO = '1T' ORDER BY "
         "SECUENCIA",
         2},
        {"SELECT DISTINCT [TIPO_REG] FROM [MI_FORMATO_X] ORDER BY [TIPO_REG]", 0},
        {"SELECT * FROM [MI_FORMATO_X]  WHERE [TIPO_REG]='1' ORDER BY [ORDEN]", 0},
        {"SELECT * FROM SELECCION_CAMPOS ORDER BY ORDEN", 0},
        {"SELECT A,B,C FROM T1 WHERE B='X' ORDER BY C,A", 0},
        {"SELECT DISTINCT NIF,NOMBRE FROM LST06 ORDER BY NIF", 2},
        {"SELECT INDEX, CONC_CAS, CONC_EUS, MODELO FROM DA_CONCEPTOS ORDER BY INDEX", 2},
        {"SELECT ORG_CAS, ORG_EUS FROM DA_ORGANO ORDER BY INDEX", 0},
        {"SELECT DISTINCT MODELO FROM DA_MOD_EJ_PER ORDER BY MODELO", 1},
        {"SELECT DISTINCT EJERCICIO FROM DA_MOD_EJ_PER WHERE MODELO = '349' ORDER BY EJERCICIO", 1},
        {"SELECT DISTINCT TIPO_PERIODO FROM DA_MOD_EJ_PER WHERE MODELO = '349' AND EJERCICIO = 2012", 3},
        {"SELECT DES_CAS,ORDEN FROM LISTA_PERIODOS WHERE VALOR = '0'", 1},
        {"SELECT DES_CAS,ORDEN FROM LISTA_PERIODOS WHERE VAL(VALOR) > '0' ORDER BY ORDEN", 2},
        {"SELECT DES_CAS,ORDEN FROM LISTA_PERIODOS WHERE NOT ISNUMERIC(VALOR) ORDER BY ORDEN", 1},
        {"SELECT DES_CAS FROM LISTA_PERIODOS WHERE ORDEN = 3", 1},
        {"SELECT MAX(SECUENCIA) FROM DA_REQUERIMIENTO", 1},
        {"SELECT * FROM X_REGISTROS_TRATABLES", 0},
        {"SELECT * FROM IMPORTACION_ENTIDADES ORDER BY ORDEN", 0},
        {"SELECT NOM_CONTACTO, TEL_CONTACTO FROM PRESENTADORES", 1},
        {"SELECT * FROM [SIGLAS] ORDER BY [CODIGO]", 2},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a statement that fails cannot pass for one that found 0 rows.
        int n = -1;
        const int err = errorOf([&] { n = int(rows(QString::fromUtf8(c.sql)).size()); });
        // EXPECT lets the loop go on, so one run reports every shape that fails, each with its
        // text.
        EXPECT_EQ(err, 0) << c.sql;
        EXPECT_EQ(n, c.rows) << c.sql;
    }
    // As text "3" would be the greater one; 12 shows that the column is compared as a number.
    EXPECT_EQ(value("SELECT MAX(NUMERO) FROM T_VERSION"), "12");
    // VAL gives a number and '0' is text, yet they compare by value: '1' and '2' pass, '0' does
    // not, and 'M1' has no leading number, so it gives 0 and drops out.
    EXPECT_EQ(rows("SELECT DES_CAS,ORDEN FROM LISTA_PERIODOS WHERE VAL(VALOR) > '0' ORDER BY ORDEN"),
              (QList<QStringList>{{"1T", "2"}, {"2T", "3"}}));
    // The rows were inserted as 2, 1, so this order comes from the ORDER BY on a column named like
    // a keyword.
    EXPECT_EQ(rows("SELECT INDEX, CONC_CAS FROM DA_CONCEPTOS ORDER BY INDEX"),
              (QList<QStringList>{{"1", "Uno"}, {"2", "Dos"}}));
    // DISTINCT without ORDER BY comes sorted by its columns.
    EXPECT_EQ(rows("SELECT DISTINCT TIPO_PERIODO FROM DA_MOD_EJ_PER WHERE MODELO = '349' AND EJERCICIO = 2012"),
              (QList<QStringList>{{"A"}, {"M"}, {"T"}}));
}

// Every change shape the program sends.
TEST_F(Sql, EveryChangeShapeRuns)
{
    // The order matters, because the statements build on each other: the row X'Y is inserted,
    // updated and at last deleted, and OLD becomes NEW and then NEW2. Among the details are NUll
    // in mixed case, doubled blanks and DELETE with a *.
    const char* const statements[] = {
        "INSERT INTO [T1] ([A], [B]) VALUES ('X''Y', NULL)",
        "UPDATE [T1] SET [B]=5, [C]='Z' WHERE [A]='X''Y'",
        "INSERT INTO BLOQUEOS (OBJETO,VALOR,USUARIO)  VALUES ('DECLARACION','1','PC1')",
        "DELETE FROM BLOQUEOS WHERE OBJETO='DECLARACION' AND VALOR='1'",
        "DELETE FROM BLOQUEOS WHERE OBJETO='DECLARACION' AND USUARIO='PC1'",
        "DELETE FROM BLOQUEOS WHERE USUARIO='PC1'",
        "DELETE FROM BLOQUEOS",
        "INSERT INTO OPERACIONES (NIF_DECL, NIF_COM, COD_PAIS, NOMBRE, MARCA) VALUES ('1', 'OLD', 'FR', 'N', '*')",
        "UPDATE [OPERACIONES] SET [NIF_COM] = 'NEW',  [MARCA] = NUll  WHERE [NIF_COM] = 'OLD'",
        "UPDATE [OPERACIONES] SET [NIF_COM] = 'NEW2' WHERE [NIF_COM] = 'NEW'",
        "DELETE FROM [OPERADORES]  WHERE [NIF] = 'NOBODY'",
        "INSERT INTO [DECLARANTES]  ([NIF],[NIF_REPR],[TIPO_CON]) VALUES ('33333333P',NULL,'P')",
        "DELETE FROM [T1] WHERE [A]='X''Y'",
        "DELETE * FROM [BLOQUEOS]",
    };
    // dbFailOnError makes a refused change raise, so that errorOf can see it.
    for (const char* s : statements)
        EXPECT_EQ(errorOf([&] { db->Execute(QString::fromUtf8(s), dbFailOnError); }), 0) << s;
    // What the chain leaves behind: one row that went through both renames, its MARCA cleared by
    // the first of them.
    EXPECT_EQ(rows("SELECT NIF_COM, MARCA FROM OPERACIONES"), (QList<QStringList>{{"NEW2", "<null>"}}));
    // An UPDATE that touches no row succeeds; RecordsAffected tells how many rows changed.
    db->Execute("UPDATE T1 SET B = 1 WHERE A = 'nadie'");
    // T1 is empty by now, since its one row was deleted above.
    EXPECT_EQ(db->RecordsAffected(), 0);
    db->Execute("UPDATE OPERADORES SET NOMBRE = NOMBRE");
    // Both rows of OPERADORES count as changed although each got the value it already had.
    EXPECT_EQ(db->RecordsAffected(), 2);
    // A SELECT is no statement to execute; a second statement after the first is refused.
    EXPECT_EQ(errorOf([&] { db->Execute("SELECT * FROM T1"); }), 3065);
    EXPECT_EQ(errorOf([&] { db->Execute("DELETE FROM T1; DROP TABLE SIGLAS"); }), 3142);
    // A statement without any text has its own error, not that of a misspelt one.
    EXPECT_EQ(errorOf([&] { db->Execute(""); }), 3129);
    // A column added later compares as the others do.
    db->Execute("ALTER TABLE [T1] ADD COLUMN [D] TEXT(5)");
    db->Execute("INSERT INTO T1 (A, D) VALUES ('k', 'Ñu')");
    EXPECT_EQ(value("SELECT A FROM T1 WHERE D = 'ñU'"), "k");
    // An unknown table gives 3078.
    EXPECT_EQ(errorOf([&] { db->Execute("DELETE FROM NO_EXISTE"); }), 3078);
    // An unknown column gives the error for a missing parameter, as in Access, where a name that
    // is no column is taken for a parameter.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset("SELECT NO_EXISTE FROM T1"); }), 3061);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset("SELEC * FROM T1"); }), 3000);
}

TEST_F(Sql, ExpressionsOfTheEngine)
{
    // The expected result is the text that value() gives, so numbers and dates are written as
    // QVariant prints them.
    struct Case {
        const char* expr;
        const char* result;
    };
    // Rules that are easy to break: & takes Null as empty text unless both sides are Null; + binds
    // before &, so 'N' & 1 + 2 is N3; a Null condition in IIf takes the second branch; Val skips
    // blanks, so ' 1 5.5x' is 15.5; CLng rounds halves to the even number, 2.5 to 2 and 3.5 to 4.
    // True is -1, but a LIKE that matches gives 1. In a pattern % and _ are ordinary characters.
    const Case cases[] = {
        {"'a' & NULL & 'b'", "ab"},
        {"'N' & 1 + 2", "N3"},
        {"NULL & NULL", "<null>"},
        {"Nz(NULL, 'x')", "x"},
        {"Nz(NULL)", ""},
        {"IIf(2 > 1, 'si', 'no')", "si"},
        {"IIf(NULL, 'si', 'no')", "no"},
        {"UCase('ñu')", "ÑU"},
        {"LCase('ÑU')", "ñu"},
        {"Left('abc', 2)", "ab"},
        {"Right('abc', 2)", "bc"},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('abcdef', 4)", "def"},
        {"Len('añb')", "3"},
        {"Trim('  a b  ')", "a b"},
        {"Val('12abc')", "12"},
        {"Val(' 1 5.5x')", "15.5"},
        {"IsNumeric('1.234,5')", "-1"},
        {"IsNumeric('M1')", "0"},
        {"IsNull(NULL)", "-1"},
        {"InStr('abcABC', 'C')", "3"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"True", "-1"},
        {"False", "0"},
        {"#01/31/2013#", "2013-01-31"},
        {"\"dice \"\"hola\"\"\"", "dice \"hola\""},
        {"'abc' LIKE 'A*'", "1"},
        {"'abc' LIKE 'a?c'", "1"},
        {"'abc' LIKE 'a?'", "0"},
        {"'a5' LIKE 'a#'", "1"},
        {"'ab' LIKE 'a[!a]'", "1"},
        {"'50%' LIKE '50%'", "1"},
        {"'500' LIKE '50%'", "0"},
        {"'a_c' LIKE 'abc'", "0"},
    };
    // Each expression is the one column of a SELECT without a table. The name R is there just to
    // complete the statement.
    for (const Case& c : cases)
        EXPECT_EQ(value(QStringLiteral("SELECT ") + QString::fromUtf8(c.expr) + QStringLiteral(" AS R")),
                  QString::fromUtf8(c.result))
            << c.expr;
    // The rows have SECUENCIA 1 and 2; TOP must apply after the sort, or it could give UNO.
    EXPECT_EQ(rows("SELECT TOP 1 NOMBRE FROM DECLARACIONES ORDER BY SECUENCIA DESC"), (QList<QStringList>{{"DOS"}}));
    // True reads as -1 in an expression, yet it must equal what the YESNO column stores for a true
    // value.
    EXPECT_EQ(value("SELECT COUNT(*) FROM DECLARACIONES WHERE PRESENTADA = True"), "1");
    // The doubled quote is one quote within the pattern, d'*, so DUPONT stays out.
    EXPECT_EQ(value("SELECT NOMBRE FROM OPERADORES WHERE NOMBRE LIKE 'd''*'"), "D'ARC");
    // Without the quote both names match, and the small d finds the capital one.
    EXPECT_EQ(value("SELECT COUNT(*) FROM OPERADORES WHERE NOMBRE LIKE 'd*'"), "2");
}

TEST_F(Sql, ValuesComeTypedByTheColumn)
{
    // Ordered by SECUENCIA, so the first row is UNO and the second DOS; the checks below follow
    // that order.
    auto rs = db->OpenRecordset("SELECT * FROM DECLARACIONES ORDER BY SECUENCIA");
    EXPECT_EQ(rs->Value("NIF").typeId(), QMetaType::QString);
    EXPECT_EQ(rs->Value("EJERCICIO"), QVariant(2013));
    // 1234.5 units are 12345000 ten-thousandths.
    EXPECT_EQ(rs->Value("IMPORTE").value<vb::Currency>(), vb::Currency::FromRaw(12345000));
    EXPECT_EQ(rs->Value("PRESENTADA"), QVariant(true));
    // The row was inserted with the date as text, '2013-04-20'; it is the type of the column that
    // makes it a QDate.
    EXPECT_EQ(rs->Value("FECHA"), QVariant(QDate(2013, 4, 20)));
    EXPECT_TRUE(rs->Value("NOTAS").isNull());
    rs->MoveNext();
    // 0.0001 is a single ten-thousandth, the smallest step of the type, which must not be rounded
    // away.
    EXPECT_EQ(rs->Value("IMPORTE").value<vb::Currency>(), vb::Currency::FromRaw(1));
    // Columns are found by name whatever the case.
    EXPECT_EQ(rs->Value("presentada"), QVariant(false));
    // Asking the record set for a name it lacks is 3265, unlike a name unknown inside a statement,
    // which is 3061.
    EXPECT_EQ(errorOf([&] { rs->Value("NO_EXISTE"); }), 3265);
    // Values from outside are bound, never spliced into the text.
    const QString hostile = QStringLiteral("x' OR '1'='1");
    // The whole text is compared with NIF and equals none. Placed between quotes in the statement
    // it would make the condition true for both rows.
    EXPECT_EQ(rows("SELECT NIF FROM DECLARACIONES WHERE NIF = ?", {hostile}).size(), 0);
    // A bound text follows the same rule as a literal: the small h finds the NIF that ends in a
    // capital H.
    EXPECT_EQ(rows("SELECT NIF FROM DECLARACIONES WHERE NIF = ? AND EJERCICIO = ?", {"11111111h", 2013}).size(), 2);
    // Two marks and one value: the missing one is reported, not taken as Null.
    EXPECT_EQ(errorOf([&] { rows("SELECT NIF FROM DECLARACIONES WHERE NIF = ? AND EJERCICIO = ?", {"x"}); }), 3061);
}

TEST_F(Sql, TablesOfAnotherFileAreReachedByName)
{
    const QString other = dir.file("DESTINO.MDB");
    {
        // The block ends the life of this handle before the statements below reach the file by its
        // name.
        auto d = engine.CreateDatabase(other);
        // The same tables with their columns in another order.
        d->Execute(
            "CREATE TABLE [PRESENTADORES] ([TEL_CONTACTO] TEXT(12), [NOM_CONTACTO] TEXT(40), [TIPO_CON] TEXT(1), "
            "[NIF_REPR] TEXT(9), [TIPO] TEXT(20), [NIF] TEXT(9) PRIMARY KEY)");
        // Here the order is exactly the reverse of the origin's, so a copy by position would put
        // NIF_DECL into NOMBRE.
        d->Execute(
            "CREATE TABLE [OPERADORES] ([NOMBRE] TEXT(40), [COD_PAIS] TEXT(2), [NIF] TEXT(17), [NIF_DECL] TEXT(9))");
    }
    // As the take-over of the previous exercise runs it: the origin open exclusively and read-only.
    db->Close();
    // Takes the place of the handle that SetUp left, on the same file. Being read-only concerns
    // this file alone: the statements below still write into the other one.
    db = engine.OpenDatabase(path(), true, true);
    // There is no column list, and the SELECT has an order that neither table has. The values must
    // therefore go by column name.
    db->Execute("INSERT INTO [PRESENTADORES]  IN '" + other +
                    "' SELECT TIPO, NIF, NIF_REPR, TIPO_CON, NOM_CONTACTO, TEL_CONTACTO FROM [PRESENTADORES]",
                dbFailOnError);
    // IN follows the bracket without a space, and the * must be opened into names before the
    // columns can be matched.
    db->Execute("INSERT INTO [OPERADORES]IN '" + other + "' SELECT * FROM [OPERADORES]", dbFailOnError);
    // A second copy repeats the key: nothing of it is written.
    EXPECT_EQ(errorOf([&] {
                  // 3022 is the error for a repeated key; NIF is the primary key of the
                  // destination too.
                  db->Execute("INSERT INTO [PRESENTADORES] IN '" + other + "' SELECT * FROM [PRESENTADORES]",
                              dbFailOnError);
              }),
              3022);
    // Still one row after the refused copy, with each value in the column of its name.
    EXPECT_EQ(rows("SELECT NIF, TIPO, NOM_CONTACTO, TEL_CONTACTO FROM [PRESENTADORES] IN '" + other + "'"),
              (QList<QStringList>{{"11111111H", "PRESENTADOR", "ANA", "944000000"}}));
    // Sorted by NIF, so DE456 comes before FR123. The quote in D'ARC made the trip as well.
    EXPECT_EQ(rows("SELECT NIF_DECL, NIF, COD_PAIS, NOMBRE FROM OPERADORES IN '" + other + "' ORDER BY NIF"),
              (QList<QStringList>{{"11111111H", "DE456", "DE", "D'ARC"}, {"11111111H", "FR123", "FR", "DUPONT"}}));
    EXPECT_EQ(errorOf([&] {
                  // Naming a file that does not exist is an error; the statement must not create
                  // it.
                  db->Execute("INSERT INTO [OPERADORES] IN '" + dir.file("NO.MDB") + "' SELECT * FROM OPERADORES");
              }),
              3024);
    // A column the destination lacks is named.
    try {
        // Caught by hand, not with errorOf, because the text of the error is checked along with
        // its number.
        db->Execute("INSERT INTO [OPERADORES] IN '" + other + "' SELECT NIF, NIF_DECL AS OTRA FROM OPERADORES");
        // Reached only when the insert raised nothing, which would otherwise pass in silence.
        ADD_FAILURE() << "an unknown column was inserted";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 3127);
        // The message must give the alias OTRA, the name looked for in the destination, not the
        // NIF_DECL it was taken from.
        EXPECT_TRUE(e.Description().contains("'OTRA'")) << qPrintable(e.Description());
    }
    // The file of the statement is no longer attached.
    auto d = engine.OpenDatabase(other, true, false);
    // The file was opened exclusively, which could not succeed while a statement still held it.
    // The failed insert just above must have let it go too.
    EXPECT_TRUE(d->IsOpen());
}

TEST_F(Sql, StoredQueriesWithParametersAndViews)
{
    // One parameter is declared in brackets with a blank before its size, the other plainly, so
    // both ways of writing them are read.
    db->CreateQueryDef("CONSULTA_NIF", "PARAMETERS [pNif] Text (9), pEjercicio Long; "
                                       "SELECT NOMBRE, SECUENCIA FROM DECLARACIONES WHERE NIF = [pNif] AND "
                                       "EJERCICIO = pEjercicio ORDER BY SECUENCIA");
    db->Execute("CREATE VIEW V_SIGLAS AS SELECT CODIGO, TXT_CAS FROM SIGLAS");
    // Gathers the names in the order the collection gives them.
    QStringList names;
    for (const auto& q : db->QueryDefs())
        names << q->Name();
    // A view made by a statement counts as a stored query next to those made by CreateQueryDef.
    // The names come sorted, not in the order of creation, as LST06 was made first.
    EXPECT_EQ(names, (QStringList{"CONSULTA_NIF", "LST06", "V_SIGLAS"}));

    auto q = db->QueryDef("consulta_nif");
    // Stops the test before it indexes a list that may be shorter.
    ASSERT_EQ(q->Parameters().size(), 2);
    // The type is given in one fixed form, although the declaration wrote Text (9).
    EXPECT_EQ(q->Parameters()[0].Type, "TEXT(9)");
    // Opened before its parameters have values, the query raises the same error as a statement
    // with too few of them.
    EXPECT_EQ(errorOf([&] { q->OpenRecordset(); }), 3061);
    // Parameters are found whatever the case, with or without the brackets, however they were
    // declared.
    q->SetParameter("PNIF", "11111111h");
    q->SetParameter("[pEjercicio]", 2013);
    // A name the query does not declare is refused at once, not when it is opened.
    EXPECT_EQ(errorOf([&] { q->SetParameter("pOtro", 1); }), 3265);
    // The options are separate flags, so adding them combines them.
    auto rs = q->OpenRecordset(dbOpenSnapshot, dbReadOnly + dbForwardOnly);
    QStringList got;
    for (; !rs->Eof(); rs->MoveNext())
        got << rs->Value("nombre").toString();
    // The order is that of SECUENCIA, 1 and then 2; sorted by name DOS would come first.
    EXPECT_EQ(got, (QStringList{"UNO", "DOS"}));

    auto view = db->FindQueryDef("lst06");
    // FindQueryDef answers an unknown name with an empty result, so it has to be tested before
    // use.
    ASSERT_TRUE(view);
    const QList<Field> f = view->Fields();
    // The nine columns of the SELECT in SetUp; the indexes below count in its order.
    ASSERT_EQ(f.size(), 9);
    EXPECT_EQ(f[0].Name, "NIF");
    EXPECT_EQ(f[0].Type, dbText);
    // The types come through from the columns of the table behind the query.
    EXPECT_EQ(f[1].Type, dbLong);
    // Column 3 goes by its alias, not by the PERIODO it reads.
    EXPECT_EQ(f[3].Name, "PER_COD");
    // A bare name opens a stored query as it would a table, again whatever the case.
    EXPECT_EQ(db->OpenRecordset("lst06")->RecordCount(), 2);
    EXPECT_FALSE(db->FindQueryDef("NINGUNA"));
    // Queries and tables share one set of names, so a query cannot take that of the table SIGLAS,
    // even in lower case.
    EXPECT_EQ(errorOf([&] { db->CreateQueryDef("siglas", "SELECT * FROM T1"); }), 3012);
    // A name that is neither table nor query gives the error for an unknown table.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset("NINGUNA"); }), 3078);
    // A temporary query definition opened as a dynaset.
    auto tmp = db->CreateQueryDef(
        "",
        "Select DECLARACIONES.NIF,DECLARACIONES.NOMBRE from DECLARACIONES where NIF = '11111111H' order by NOMBRE ASC");
    auto list = tmp->OpenRecordset(dbOpenDynaset, dbSeeChanges);
    // In DAO the RecordCount of a dynaset covers the rows visited so far, so callers go to the
    // last row and back before they read it. That sequence has to work here too.
    list->MoveLast();
    list->MoveFirst();
    EXPECT_EQ(list->RecordCount(), 2);
    // Sorted by NOMBRE, DOS precedes UNO, and index 1 is the second column of the SELECT.
    EXPECT_EQ(list->Value(1).toString(), "DOS");
}

TEST_F(Sql, TableDefinitionsGiveNamesTypesAndSizes)
{
    // Looked up in lower case; the definition found must still carry the name as it was created.
    auto t = db->FindTableDef("declaraciones");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Name, "DECLARACIONES");
    // The columns of the key come in the order in which the constraint lists them.
    EXPECT_EQ(t->PrimaryKey, (QStringList{"NIF", "EJERCICIO", "PERIODO", "SECUENCIA"}));
    struct Case {
        const char* name;
        int type;
        int size;
        bool required;
    };
    // NIF and EJERCICIO are required because they belong to the primary key; the DDL does not say
    // so itself. The size is the declared length for text, the bytes of the type for numbers,
    // dates and booleans, and 0 for a memo, which has no limit to give.
    const Case cases[] = {
        {"NIF", dbText, 9, true},          {"EJERCICIO", dbLong, 4, true},      {"NOMBRE", dbText, 40, false},
        {"IMPORTE", dbCurrency, 8, false}, {"PRESENTADA", dbBoolean, 1, false}, {"FECHA", dbDate, 8, false},
        {"NOTAS", dbMemo, 0, false},
    };
    for (const Case& c : cases) {
        const int i = t->FieldIndex(c.name);
        // A missing field gives a negative index, which must stop the test before Fields is read
        // with it.
        ASSERT_GE(i, 0) << c.name;
        EXPECT_EQ(t->Fields[i].Type, c.type) << c.name;
        EXPECT_EQ(t->Fields[i].Size, c.size) << c.name;
        EXPECT_EQ(t->Fields[i].Required, c.required) << c.name;
    }
    // A stored query is not a table and must not be found as one, although OpenRecordset takes
    // both by name.
    EXPECT_FALSE(db->FindTableDef("LST06"));
    bool listed = false;
    // The table MSysQueryDefs appears in the list beside those of the schema, so code that goes
    // through TableDefs meets more than its own tables.
    for (const TableDef& d : db->TableDefs())
        listed = listed || d.Name == "MSysQueryDefs";
    EXPECT_TRUE(listed);
}

} // namespace
