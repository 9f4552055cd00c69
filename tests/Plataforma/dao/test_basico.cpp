// Statements, record sets, errors and the engine's text semantics.
#include "TestDatabase.h"
#include "dao/JetFunctions.h"
#include "vb/Currency.h"

#include <sqlite3.h>

using namespace dao;
using dao_test::errorOf;

namespace {

class Basico : public dao_test::BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        db->Execute("CREATE TABLE [OBJETOS] ([OBJETO] TEXT(50), [CAMPO] TEXT(50), [ORDEN] LONG, "
                    "CONSTRAINT PK PRIMARY KEY ([OBJETO], [CAMPO]))");
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        auto rs = db->OpenRecordset(sql, dbOpenSnapshot, dbForwardOnly);
        while (!rs->Eof()) {
            out << rs->Value(0).toString();
            rs->MoveNext();
        }
        return out;
    }
};

TEST_F(Basico, KeysIgnoreCaseAndTextComparesWithoutCase)
{
    db->Execute("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO], [ORDEN]) VALUES ('CON', 'NIF', 1)");
    EXPECT_EQ(
        errorOf([&] { db->Execute("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO], [ORDEN]) VALUES ('con', 'nif', 2)"); }),
        3022);
    EXPECT_EQ(column("SELECT OBJETO FROM OBJETOS WHERE OBJETO='con'"), QStringList{"CON"});
}

TEST_F(Basico, EnyeSortsAfterNAndDistinctFoldsCase)
{
    int k = 0;
    for (const char* o : {"OA", "ÑA", "NZ", "ña"})
        db->Execute("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO]) VALUES (?, ?)",
                    {QString::fromUtf8(o), QString::number(++k)});
    const QStringList sorted = column("SELECT OBJETO FROM OBJETOS ORDER BY OBJETO");
    ASSERT_EQ(sorted.size(), 4);
    EXPECT_EQ(sorted[0], "NZ");
    EXPECT_EQ(sorted[1].toUpper(), QString::fromUtf8("ÑA"));
    EXPECT_EQ(sorted[2].toUpper(), QString::fromUtf8("ÑA"));
    EXPECT_EQ(sorted[3], "OA");
    // Without ORDER BY, DISTINCT still gives the rows sorted; "ñ" and "Ñ" are one value, also when
    // a function computes them.
    EXPECT_EQ(column("SELECT DISTINCT LEFT(OBJETO, 1) AS L FROM OBJETOS").size(), 3);
    const QStringList d2 = column("SELECT DISTINCT [OBJETO] FROM [OBJETOS]");
    ASSERT_EQ(d2.size(), 3);
    EXPECT_EQ(d2[0], "NZ");
    EXPECT_EQ(d2[1].toUpper(), QString::fromUtf8("ÑA"));
    EXPECT_EQ(d2[2], "OA");
}

// A bound text arrives as its UTF-8 form: accents, a sign of three bytes, a pair of surrogates, a lone
// surrogate (as QString::toUtf8 writes it) and a text longer than the short path.
TEST_F(Basico, BoundTextsArriveAsTheirUtf8Form)
{
    const QString textos[] = {QString(), QStringLiteral("NIF"), QString::fromUtf8("PEÑA O'NEILL €"),
                              QString::fromUtf8("\xF0\x9F\x98\x80 fin"), QString(QChar(0xD800)) + QStringLiteral("x"),
                              QString(300, QChar(0x00F1))};
    int k = 0;
    for (const QString& t : textos) {
        db->Execute("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO]) VALUES (?, ?)", {QString::number(++k), t});
        auto rs = db->OpenRecordset("SELECT [CAMPO] FROM [OBJETOS] WHERE [OBJETO] = ?", {QString::number(k)});
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Value(0).toString(), QString::fromUtf8(t.toUtf8())) << k;
    }
}

// The column collation orders texts of plain letters, digits and spaces by a shortcut: every pair of
// such texts (and of texts mixing in accents, "ñ" and punctuation, which take the full collator) must
// compare as the Spanish collator compares them.
TEST_F(Basico, TextCollationAgreesWithTheCollatorForEveryPair)
{
    const QStringList textos = {
        "", " ", "  ", "0", "9", "09", "A", "a", "Z", "z", "AB", "ab", "aB", "A B", "A  B", "AB ", "A0", "A9",
        "B12345674", "b12345674", "B1234567", "DE", "de", "DE 100000001", "DE100000001", "FR", "1T", "1t",
        "OPERADOR 1 GMBH", "operador 1 gmbh", "OPERADOR 10 GMBH", "OPERADOR1 GMBH", "N", "NZ", "O",
        QString::fromUtf8("Ñ"), QString::fromUtf8("ña"), QString::fromUtf8("É"), "E", "A-B", "A_B", "A.B",
        "A'B", "A,B", "A/B", "a~", "[", "`", "{", "AB\u0301", "A\x01", "A\x01" "B", " A", "a b"};
    sqlite3* h = db->Handle();
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT (?1 COLLATE JET) < ?2, (?1 COLLATE JET) = ?2", -1, &s, nullptr),
              SQLITE_OK);
    for (const QString& a : textos)
        for (const QString& b : textos) {
            const QByteArray x = a.toUtf8(), y = b.toUtf8();
            sqlite3_bind_text(s, 1, x.constData(), int(x.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, y.constData(), int(y.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            const int esperado = JetCompare(a, b);
            EXPECT_EQ(sqlite3_column_int(s, 0), esperado < 0 ? 1 : 0) << a.toStdString() << " | " << b.toStdString();
            EXPECT_EQ(sqlite3_column_int(s, 1), esperado == 0 ? 1 : 0) << a.toStdString() << " | " << b.toStdString();
            sqlite3_reset(s);
        }
    sqlite3_finalize(s);
}

TEST_F(Basico, MultiRowUpdateThatBreaksAKeyChangesNothing)
{
    for (int i = 1; i <= 3; ++i)
        db->Execute("INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN) VALUES ('A', ?, ?)", {QString("C%1").arg(i), i});
    // C1 -> X and C2 -> X collide on the second row.
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE OBJETOS SET CAMPO = 'X' WHERE ORDEN <= 2", dbFailOnError); }), 3022);
    EXPECT_EQ(column("SELECT CAMPO FROM OBJETOS ORDER BY ORDEN"), (QStringList{"C1", "C2", "C3"}));
}

TEST_F(Basico, AMissingColumnIsAnErrorNeverATextConstant)
{
    db->Execute("INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN) VALUES ('A', 'B', 1)");
    for (const char* sql : {"SELECT [NOEXISTE] FROM [OBJETOS]", "SELECT * FROM [OBJETOS] ORDER BY [NOEXISTE]",
                            "SELECT * FROM OBJETOS WHERE [NOEXISTE] = 'A'"})
        EXPECT_NE(errorOf([&] { column(QString::fromLatin1(sql)); }), 0) << sql;
    // Texts in double quotes, as the engine's own SQL writes them, are still texts.
    EXPECT_EQ(column("SELECT OBJETO FROM OBJETOS WHERE CAMPO = \"B\""), QStringList{"A"});
}

TEST_F(Basico, ScrollableRecordsetMovesAndCounts)
{
    for (int i = 1; i <= 5; ++i)
        db->Execute("INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN) VALUES ('A', ?, ?)", {QString("C%1").arg(i), i});
    auto rs = db->OpenRecordset("SELECT * FROM OBJETOS ORDER BY ORDEN", dbOpenDynaset);
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->MoveLast();
    EXPECT_EQ(rs->Value("orden").toInt(), 5);
    rs->Move(-2);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MovePrevious();
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(errorOf([&] { rs->Value(0); }), 3021);
    rs->MoveFirst();
    EXPECT_TRUE(rs->FindFirst(QStringList{"OBJETO", "CAMPO"}, {"a", "c4"}));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_FALSE(rs->FindFirst("CAMPO", "C9"));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->AbsolutePosition(), 3);
}

// A dynaset keeps its rows packed and makes the values when read: every type, Null, negative and
// large numbers, a real in a text column and a row larger than a storage block read as a snapshot's.
TEST_F(Basico, DynasetReadsTheValuesASnapshotReads)
{
    db->Execute("CREATE TABLE [TIPOS] ([ID] LONG PRIMARY KEY, [T] TEXT(255), [M] MEMO, [L] LONG, [C] CURRENCY, "
                "[D] DOUBLE, [F] DATETIME, [B] YESNO, [X] LONGBINARY)");
    const QString grande(600000, QChar(0x00F1)); // two bytes each: 1.2 MB in one row
    db->Execute("INSERT INTO [TIPOS] VALUES (1, 'Ñandú', ?, -5, 1234.5, -0.25, '2013-06-30', -1, ?)",
                {grande, QByteArray("\x00\x01z", 3)});
    db->Execute("INSERT INTO [TIPOS] VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    db->Execute("INSERT INTO [TIPOS] VALUES (3, 2.5, '', 9000000000, -0.0001, 1e300, '2013-06-30 10:11:12', 0, NULL)");
    const QString sql = "SELECT * FROM [TIPOS] ORDER BY [ID]";
    auto foto = db->OpenRecordset(sql, dbOpenSnapshot);
    auto dinamico = db->OpenRecordset(sql, dbOpenDynaset);
    ASSERT_EQ(dinamico->RecordCount(), 3);
    for (int r = 0; r < 3; ++r) {
        foto->SetAbsolutePosition(r);
        dinamico->SetAbsolutePosition(r);
        for (int i = 0; i < foto->FieldCount(); ++i) {
            const QVariant a = foto->Value(i), b = dinamico->Value(i);
            EXPECT_EQ(a.userType(), b.userType()) << r << " " << i;
            EXPECT_EQ(a, b) << r << " " << i << " " << qPrintable(b.toString().left(20));
        }
    }
    EXPECT_EQ(dinamico->Value("L").toLongLong(), 9000000000LL);
    dinamico->MoveFirst();
    EXPECT_EQ(dinamico->Value("M").toString(), grande);
    EXPECT_TRUE(dinamico->FindFirst("T", "ÑANDÚ"));
    EXPECT_EQ(dinamico->AbsolutePosition(), 0);
    EXPECT_TRUE(dinamico->FindFirst(QStringList{"L", "T"}, {9000000000LL, "2.5"}));
    EXPECT_EQ(dinamico->AbsolutePosition(), 2);
}

} // namespace

// Savepoints nest inside a transaction and inside each other: an inner rollback undoes only its own
// changes, and an outer rollback undoes what inner ones released.
TEST_F(Basico, SavepointsNestAndRollBackOnlyTheirOwnChanges)
{
    auto filas = [this] { return column("SELECT [CAMPO] FROM [OBJETOS] ORDER BY [CAMPO]").join(','); };
    const QString exterior = db->BeginSavepoint();
    db->Execute("INSERT INTO [OBJETOS] VALUES ('A', 'A', 1)");
    const QString interior = db->BeginSavepoint();
    EXPECT_NE(interior, exterior);
    db->Execute("INSERT INTO [OBJETOS] VALUES ('A', 'B', 2)");
    db->RollbackSavepoint(interior);
    EXPECT_EQ(filas(), QStringLiteral("A"));
    const QString otro = db->BeginSavepoint();
    db->Execute("INSERT INTO [OBJETOS] VALUES ('A', 'C', 3)");
    db->ReleaseSavepoint(otro);
    db->ReleaseSavepoint(exterior);
    EXPECT_EQ(filas(), QStringLiteral("A,C"));

    db->BeginTrans();
    const QString dentro = db->BeginSavepoint();
    db->Execute("DELETE FROM [OBJETOS]");
    db->ReleaseSavepoint(dentro);
    db->Rollback();
    EXPECT_EQ(filas(), QStringLiteral("A,C"));

    // A rolled-back savepoint ends: naming it again is an error.
    const QString fin = db->BeginSavepoint();
    db->RollbackSavepoint(fin);
    EXPECT_ANY_THROW(db->ReleaseSavepoint(fin));
}

// A write savepoint opens its own transaction holding the write lock (none other can take it) and
// commits when released; inside an open transaction it is a plain savepoint; its rollback after the
// transaction ended already is no error.
TEST_F(Basico, AWriteSavepointHoldsTheWriteLockAndCommitsOnRelease)
{
    auto filas = [this] { return column("SELECT [CAMPO] FROM [OBJETOS] ORDER BY [CAMPO]").join(','); };
    const QString propia = db->BeginWriteSavepoint();
    EXPECT_EQ(sqlite3_get_autocommit(db->Handle()), 0);
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(db->Name().toUtf8().constData(), &otra), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
    db->Execute("INSERT INTO [OBJETOS] VALUES ('A', 'A', 1)");
    const QString interior = db->BeginWriteSavepoint();
    db->Execute("INSERT INTO [OBJETOS] VALUES ('A', 'B', 2)");
    db->RollbackSavepoint(interior);
    db->ReleaseSavepoint(propia);
    EXPECT_NE(sqlite3_get_autocommit(db->Handle()), 0);
    EXPECT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otra);
    EXPECT_EQ(filas(), QStringLiteral("A"));

    const QString deshecha = db->BeginWriteSavepoint();
    db->Execute("DELETE FROM [OBJETOS]");
    db->RollbackSavepoint(deshecha);
    EXPECT_EQ(filas(), QStringLiteral("A"));
    const QString terminada = db->BeginWriteSavepoint();
    sqlite3_exec(db->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_NO_THROW(db->RollbackSavepoint(terminada));
}

// A text run again reuses its translation and its prepared statement: each run reads its own values,
// also after a run of it failed and while another use of it is still reading; a schema change
// translates it again (a number against a column that has become an amount is scaled), and closing
// the database with statements kept is clean.
TEST_F(Basico, RepeatedTextsRunWithTheirOwnValuesAndTheCurrentSchema)
{
    const QString insertar = QStringLiteral("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO], [ORDEN]) VALUES (?, ?, ?)");
    const QString leer = QStringLiteral("SELECT [CAMPO] FROM [OBJETOS] WHERE [ORDEN] >= ? ORDER BY [ORDEN]");
    for (int i = 1; i <= 3; ++i)
        db->Execute(insertar, {"A", QString("C%1").arg(i), i});
    EXPECT_EQ(errorOf([&] { db->Execute(insertar, {"a", "c2", 9}); }), 3022);
    EXPECT_EQ(errorOf([&] { db->Execute(insertar, {"B", "C4"}); }), 3061);
    db->Execute(insertar, {"B", "C4", 4});
    EXPECT_EQ(column("SELECT [CAMPO] FROM [OBJETOS] ORDER BY [ORDEN]"), (QStringList{"C1", "C2", "C3", "C4"}));

    auto abierto = db->OpenRecordset(leer, QVariantList{2}, dbOpenForwardOnly);
    auto otro = db->OpenRecordset(leer, QVariantList{4}, dbOpenForwardOnly);
    ASSERT_FALSE(otro->Eof());
    EXPECT_EQ(otro->Value(0).toString(), "C4");
    otro->Close();
    EXPECT_EQ(db->OpenRecordset(leer, QVariantList{3}, dbOpenForwardOnly)->Value(0).toString(), "C3");
    QStringList leidas;
    for (; !abierto->Eof(); abierto->MoveNext())
        leidas << abierto->Value(0).toString();
    EXPECT_EQ(leidas, (QStringList{"C2", "C3", "C4"}));

    const QString fijar = QStringLiteral("UPDATE [IMPORTES] SET [V] = 2.5");
    db->Execute("CREATE TABLE [IMPORTES] ([V] DOUBLE)");
    db->Execute("INSERT INTO [IMPORTES] VALUES (0)");
    db->Execute(fijar);
    EXPECT_EQ(db->OpenRecordset("SELECT [V] FROM [IMPORTES]")->Value(0).toDouble(), 2.5);
    db->Execute("DROP TABLE [IMPORTES]");
    db->Execute("CREATE TABLE [IMPORTES] ([V] CURRENCY)");
    db->Execute("INSERT INTO [IMPORTES] VALUES (0)");
    db->Execute(fijar);
    EXPECT_EQ(db->OpenRecordset("SELECT [V] FROM [IMPORTES]")->Value(0).value<vb::Currency>(),
              vb::Currency::FromRaw(25000));

    db->Close();
    db = engine.OpenDatabase(path(), false, false);
    EXPECT_EQ(column(QStringLiteral("SELECT [CAMPO] FROM [OBJETOS] WHERE [ORDEN] >= 4 ORDER BY [ORDEN]")),
              QStringList{"C4"});
}

namespace {
// The value of [V] of the only row of [IMPORTES] as stored (an amount in ten-thousandths).
double almacenado(const DatabasePtr& db)
{
    double v = -1;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db->Handle(), "SELECT V FROM IMPORTES", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    return v;
}
} // namespace

// Schema changes show in the texts run after them, kept or new, whoever made them: this connection
// inside a transaction (through the layer or straight on its handle), a savepoint rolled back, and
// another connection whose change this one first meets inside a read it already holds.
TEST_F(Basico, SchemaChangesShowInsideTransactionsAndFromOtherConnections)
{
    const QString fijar = QStringLiteral("UPDATE [IMPORTES] SET [V] = 2.5");
    db->Execute("CREATE TABLE [IMPORTES] ([V] DOUBLE)");
    db->Execute("INSERT INTO [IMPORTES] VALUES (0)");
    db->BeginTrans();
    db->Execute(fijar);
    EXPECT_EQ(db->OpenRecordset("SELECT [V] FROM [IMPORTES]")->Value(0).toDouble(), 2.5);
    db->Execute("DROP TABLE [IMPORTES]");
    db->Execute("CREATE TABLE [IMPORTES] ([V] CURRENCY)");
    db->Execute("INSERT INTO [IMPORTES] VALUES (0)");
    db->Execute(fijar);
    EXPECT_EQ(almacenado(db), 25000.0);
    // A column added on the handle, then a text never run before against it.
    ASSERT_EQ(sqlite3_exec(db->Handle(), "ALTER TABLE IMPORTES ADD COLUMN W CURRENCY", nullptr, nullptr, nullptr),
              SQLITE_OK);
    db->Execute("UPDATE [IMPORTES] SET [W] = 1.5");
    EXPECT_EQ(db->OpenRecordset("SELECT [W] FROM [IMPORTES]")->Value(0).value<vb::Currency>(),
              vb::Currency::FromRaw(15000));
    // A savepoint that made the column a plain number, rolled back: the amount is back.
    const QString sp = db->BeginSavepoint();
    db->Execute("DROP TABLE [IMPORTES]");
    db->Execute("CREATE TABLE [IMPORTES] ([V] DOUBLE)");
    db->Execute("INSERT INTO [IMPORTES] VALUES (0)");
    db->Execute(fijar);
    EXPECT_EQ(almacenado(db), 2.5);
    db->RollbackSavepoint(sp);
    db->Execute(fijar);
    EXPECT_EQ(almacenado(db), 25000.0);
    db->CommitTrans();
    EXPECT_TRUE(db->HasRows("SELECT [V] FROM [IMPORTES]", {}));

    // Another connection makes the column a plain number while this one holds no lock; this one then
    // begins a read on its handle (no statement of the layer in between) and runs the kept text.
    auto otra = engine.OpenDatabase(path(), false, false);
    otra->Execute("DROP TABLE [IMPORTES]");
    otra->Execute("CREATE TABLE [IMPORTES] ([V] DOUBLE)");
    otra->Execute("INSERT INTO [IMPORTES] VALUES (0)");
    sqlite3_stmt* lectura = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db->Handle(), "SELECT V FROM IMPORTES", -1, &lectura, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(lectura), SQLITE_ROW);
    db->Execute(fijar);
    EXPECT_EQ(db->OpenRecordset("SELECT [V] FROM [IMPORTES]")->Value(0).toDouble(), 2.5);
    sqlite3_finalize(lectura);
    // And back to an amount, met inside a transaction of this one.
    otra->Execute("DROP TABLE [IMPORTES]");
    otra->Execute("CREATE TABLE [IMPORTES] ([V] CURRENCY)");
    otra->Execute("INSERT INTO [IMPORTES] VALUES (0)");
    db->BeginTrans();
    db->Execute(fijar);
    db->CommitTrans();
    EXPECT_EQ(almacenado(db), 25000.0);
}

// A transaction the engine rolls back by itself (a conflict resolved by ROLLBACK) takes with it the
// table it created: the texts run after it read the schema as it is again.
TEST_F(Basico, ASchemaRolledBackByTheEngineShows)
{
    const QString fijar = QStringLiteral("UPDATE [SALDOS] SET [V] = 2.5");
    db->BeginTrans();
    db->Execute("CREATE TABLE [SALDOS] ([V] CURRENCY)");
    db->Execute("INSERT INTO [SALDOS] VALUES (0)");
    db->Execute(fijar);
    db->Execute("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO], [ORDEN]) VALUES ('A', 'B', 1)");
    EXPECT_EQ(db->OpenRecordset("SELECT [V] FROM [SALDOS]")->Value(0).value<vb::Currency>(),
              vb::Currency::FromRaw(25000));
    EXPECT_NE(sqlite3_exec(db->Handle(), "INSERT OR ROLLBACK INTO OBJETOS (OBJETO, CAMPO) VALUES ('A', 'B')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_NE(sqlite3_get_autocommit(db->Handle()), 0);
    db->Execute("CREATE TABLE [SALDOS] ([V] DOUBLE)");
    db->Execute("INSERT INTO [SALDOS] VALUES (0)");
    db->Execute(fijar);
    EXPECT_EQ(db->OpenRecordset("SELECT [V] FROM [SALDOS]")->Value(0).toDouble(), 2.5);
    EXPECT_TRUE(column("SELECT [CAMPO] FROM [OBJETOS]").isEmpty());
}

// A kept statement binds every value of each use afresh: more values than places, texts of every
// length in turn (the buffer they are bound from grows between uses), an empty text that stays a text,
// and a use whose binding fails half-way (an amount out of range) leaves nothing to the next.
TEST_F(Basico, KeptStatementsBindEachUseAfresh)
{
    db->Execute("CREATE TABLE [M] ([N] LONG PRIMARY KEY, [T] MEMO, [U] TEXT(50), [C] CURRENCY)");
    const QString insertar = QStringLiteral("INSERT INTO [M] ([N], [T], [U], [C]) VALUES (?, ?, ?, ?)");
    const QString leer = QStringLiteral("SELECT [T], [U], [C] FROM [M] WHERE [N] = ?");
    db->Execute(insertar, {0, QString(""), QVariant(), 1});
    db->Execute(insertar, {-1, QString(""), QVariant(QMetaType::fromType<QString>()), 1});
    EXPECT_EQ(column("SELECT [N] FROM [M] WHERE [T] = '' AND [U] IS NULL ORDER BY [N]"), (QStringList{"-1", "0"}));
    const int largos[] = {1, 40, 3, 250, 256, 257, 600, 2, 255, 90, 0, 256};
    int n = 0;
    for (const int largo : largos) {
        ++n;
        const QString t = QString(largo, QChar(0x00D1 + n % 3));
        const QString u = QStringLiteral("U%1").arg(n);
        if (n % 4 == 0) {
            EXPECT_EQ(errorOf([&] { db->Execute(insertar, {n, t, u, QStringLiteral("1e30")}); }), 6);
        }
        db->Execute(insertar, {n, t, u, n * 1.25, QStringLiteral("de más")});
        auto rs = db->OpenRecordset(leer, QVariantList{n}, dbOpenForwardOnly);
        ASSERT_FALSE(rs->Eof()) << n;
        EXPECT_EQ(rs->Value(0).toString(), t) << n;
        EXPECT_EQ(rs->Value(1).toString(), u) << n;
        EXPECT_EQ(rs->Value(2).value<vb::Currency>(), vb::Currency::FromRaw(n * 12500)) << n;
    }
    EXPECT_EQ(column("SELECT [N] FROM [M]").size(), n + 2);
    EXPECT_EQ(errorOf([&] { db->Execute(insertar, {99, "x", "y"}); }), 3061);
    EXPECT_FALSE(db->HasRows("SELECT [N] FROM [M] WHERE [N] = ?", {99}));
}

// A text is found in the cache by its characters, also when they are not the string's own: the same
// buffer rewritten between two runs gives each run its own statement.
TEST_F(Basico, TextsOverTheSameBufferAreTheirOwnStatements)
{
    db->Execute("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO], [ORDEN]) VALUES ('A', 'X', 1)");
    db->Execute("INSERT INTO [OBJETOS] ([OBJETO], [CAMPO], [ORDEN]) VALUES ('B', 'Y', 2)");
    QString texto = QStringLiteral("SELECT [CAMPO] FROM [OBJETOS] WHERE [ORDEN] = 1");
    std::vector<QChar> buffer(texto.begin(), texto.end());
    for (const char orden : {'1', '2', '1', '2'}) {
        buffer.back() = QLatin1Char(orden);
        const QString crudo = QString::fromRawData(buffer.data(), qsizetype(buffer.size()));
        EXPECT_EQ(column(crudo), QStringList{orden == '1' ? "X" : "Y"}) << orden;
        EXPECT_EQ(db->HasRows(crudo + QStringLiteral(" AND [OBJETO] = ?"), {orden == '1' ? "A" : "B"}), true);
    }
    // Equal texts in different strings share one translation; a copy finds it by its characters.
    const QString copia = texto;
    EXPECT_EQ(column(texto), QStringList{"X"});
    EXPECT_EQ(column(copia), QStringList{"X"});
    EXPECT_EQ(column(QString(texto).replace(QLatin1Char('1'), QLatin1Char('2'))), QStringList{"Y"});
}
