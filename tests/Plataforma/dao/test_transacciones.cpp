// Transactions seen from a second connection: a deferred one lets another read the same values
// before either writes, an immediate one holds the database for writing from its start.
#include "TestDatabase.h"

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

} // namespace
