// Transactions seen from a second connection: a deferred one lets another read the same values
// before either writes, an immediate one holds the database for writing from its start; a copy
// writing one transaction after another lets one waiting for the write lock take its turn.
#include "TestDatabase.h"

#include <QProcess>
#include <sqlite3.h>

using namespace dao;
using dao_test::errorOf;

namespace {

class Transacciones : public dao_test::BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        db->Execute("CREATE TABLE [DOC] ([SECUENCIA] LONG NOT NULL PRIMARY KEY)");
        otra = engine.OpenDatabase(path(), false, false);
        // Neither waits out the usual lock timeout.
        sqlite3_busy_timeout(db->Handle(), 50);
        sqlite3_busy_timeout(otra->Handle(), 50);
    }
    QString Maximo(Database& d)
    {
        auto rs = d.OpenRecordset("SELECT MAX(SECUENCIA) FROM DOC", dbOpenSnapshot, dbForwardOnly);
        return rs->Value(0).toString();
    }
    DatabasePtr otra;
};

TEST_F(Transacciones, TwoDeferredReadersSeeTheSameMaximumAnImmediateWriterHoldsTheOthersOff)
{
    const QString sp = db->BeginSavepoint();
    EXPECT_EQ(Maximo(*db), QString());
    EXPECT_EQ(Maximo(*otra), QString());
    db->ReleaseSavepoint(sp);

    db->BeginTransImmediate();
    // Others still read, but neither write nor take a transaction of their own.
    EXPECT_EQ(Maximo(*otra), QString());
    EXPECT_EQ(errorOf([&] { otra->Execute("INSERT INTO DOC (SECUENCIA) VALUES (1)"); }), 3260);
    EXPECT_EQ(errorOf([&] { otra->BeginTransImmediate(); }), 3260);
    db->Execute("INSERT INTO DOC (SECUENCIA) VALUES (1)");
    db->CommitTrans();
    // Once it has ended the other takes its turn and reads what it stored.
    otra->BeginTransImmediate();
    EXPECT_EQ(Maximo(*otra), QStringLiteral("1"));
    otra->Execute("INSERT INTO DOC (SECUENCIA) VALUES (2)");
    otra->CommitTrans();
    EXPECT_EQ(Maximo(*db), QStringLiteral("2"));
}

// A second copy writes one transaction after another, each holding the write lock 300 ms with hardly
// a moment between them, for as long as it is let: a write transaction begun meanwhile gets the lock
// between two of them, well before its wait runs out, and the copy takes its turn again after it.
TEST(Turnos, UnaCopiaQueEscribeSinPausaDejaPasarAQuienEspera)
{
    testing_support::ScratchDir dir;
    DBEngine engine;
    DatabasePtr db = engine.CreateDatabase(dir.file("PRUEBA.MDB"));
    db->Execute("CREATE TABLE [DOC] ([SECUENCIA] LONG NOT NULL PRIMARY KEY)");
    QProcess copia;
    copia.start(QStringLiteral(DAO_AYUDANTE_APERTURA), {QStringLiteral("escribir"), dir.file("PRUEBA.MDB"), "300"});
    // Its open, then its first transaction.
    QStringList vistas;
    while (vistas.size() < 2 && copia.waitForReadyRead(20000))
        while (copia.canReadLine())
            vistas << QString::fromUtf8(copia.readLine()).trimmed();
    ASSERT_EQ(vistas.mid(0, 2), QStringList({"0", "1"}));

    EXPECT_EQ(errorOf([&] { db->BeginTransImmediate(); }), 0);
    db->Execute("INSERT INTO [DOC] ([SECUENCIA]) VALUES (1000)");
    db->CommitTrans();
    // The copy goes on once this one has stored its row.
    const qsizetype antes = vistas.size();
    while (vistas.size() == antes && copia.waitForReadyRead(20000))
        while (copia.canReadLine())
            vistas << QString::fromUtf8(copia.readLine()).trimmed();
    copia.closeWriteChannel();
    ASSERT_TRUE(copia.waitForFinished(20000));
    vistas << QString::fromUtf8(copia.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(copia.exitCode(), 0) << vistas.join(u' ').toStdString();
    EXPECT_GT(vistas.size(), antes);
    auto rs = db->OpenRecordset("SELECT COUNT(*) FROM [DOC] WHERE [SECUENCIA] = 1000", dbOpenSnapshot, dbForwardOnly);
    EXPECT_EQ(rs->Value(0).toInt(), 1);
}

} // namespace
