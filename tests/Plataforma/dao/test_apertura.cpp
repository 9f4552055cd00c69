// Opening databases: exclusive and shared opens between processes, read-only opens, files that are
// missing or are no database, foreign keys and the journal.
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace dao;
using dao_test::errorOf;

namespace {

// The helper process: opens the file and prints the error number of the open.
int openElsewhere(const QString& file, bool exclusive)
{
    QProcess p;
    // "abrir" is not one of the modes in which the helper stays open, so it prints its result and
    // exits, ending its own open before this function returns.
    p.start(QStringLiteral(DAO_AYUDANTE_APERTURA),
            {QStringLiteral("abrir"), file, exclusive ? QStringLiteral("exclusiva") : QStringLiteral("compartida")});
    // Output that never came would convert to 0, the same as a successful open, so this check is
    // what tells the two apart.
    EXPECT_TRUE(p.waitForFinished(20000));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
}

// A helper process that keeps the file open until it is released.
class Holder {
public:
    Holder(const QString& file, bool exclusive)
    {
        m_p.start(
            QStringLiteral(DAO_AYUDANTE_APERTURA),
            {QStringLiteral("retener"), file, exclusive ? QStringLiteral("exclusiva") : QStringLiteral("compartida")});
        // The helper prints only after its open was tried, so once the line is here the file is
        // already held or refused.
        m_p.waitForReadyRead(20000);
        m_result = QString::fromUtf8(m_p.readLine()).trimmed().toInt();
    }
    ~Holder() { Release(); }
    int Result() const { return m_result; }
    void Release()
    {
        // Release may run twice, once from a test and again from the destructor; the second call
        // finds the process ended and does nothing.
        if (m_p.state() == QProcess::NotRunning)
            return;
        // End of input ends the helper's fgets loop. Waiting for its exit afterwards means its
        // open is gone when Release returns.
        m_p.closeWriteChannel();
        m_p.waitForFinished(20000);
    }

private:
    QProcess m_p;
    int m_result = -1;
};

// Makes a file one that no process may write: read-only by its permissions and, for a process that
// writes whatever the permissions say (root), immutable; undone when it ends.
class OnlyReadable {
public:
    explicit OnlyReadable(const QString& file) : m_name(QFile::encodeName(file))
    {
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // The permission bits do not bind root, so a real open decides whether the immutable flag
        // is needed too.
        if (writable())
            setImmutable(true);
    }
    ~OnlyReadable()
    {
        // The flag has to go first, because the kernel refuses to change the permissions of an
        // immutable file.
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(QFile::decodeName(m_name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Tries a real read-write open, which changes nothing in the file. Call it before this process
    // opens the database: closing any descriptor of a file drops the POSIX record locks the
    // process holds on it.
    bool writable() const
    {
        const int fd = ::open(m_name.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }

private:
    void setImmutable(bool on)
    {
        // A read-only descriptor is enough for the flag calls, and the permissions may no longer
        // allow another.
        const int fd = ::open(m_name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Only the immutable bit changes; the file's other flags are written back as read.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            // True only after the flag was really set, so the destructor clears nothing it did not
            // set. Where the file system refuses the flag, the file stays writable and writable()
            // tells the test.
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
        }
        ::close(fd);
    }

    QByteArray m_name;
    bool m_immutable = false;
};

// Leaves a closed database with one row in T, so each test starts with no open of the fixture's in
// the way of an exclusive one.
class Apertura : public dao_test::BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        db->Execute("CREATE TABLE T ([K] TEXT(10) PRIMARY KEY, [V] LONG)");
        db->Execute("INSERT INTO T (K, V) VALUES ('a', 1)");
        db->Close();
    }
};

TEST_F(Apertura, ExclusiveOpenHereKeepsOtherProcessesOutUntilClosed)
{
    auto mine = engine.OpenDatabase(path(), true, false);
    EXPECT_EQ(openElsewhere(path(), false), 3356);
    EXPECT_EQ(openElsewhere(path(), true), 3356);
    mine->Close();
    // Each helper has exited before the next starts, so this shared open cannot block the
    // exclusive one below.
    EXPECT_EQ(openElsewhere(path(), false), 0);
    EXPECT_EQ(openElsewhere(path(), true), 0);
}

TEST_F(Apertura, OpenOfAnotherProcessDecidesWhatThisOneMayDo)
{
    {
        Holder other(path(), true);
        ASSERT_EQ(other.Result(), 0);
        EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), false, false); }), 3356);
        EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), true, true); }), 3356);
        other.Release();
        EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), true, false)->Close(); }), 0);
    }
    {
        Holder shared(path(), false);
        ASSERT_EQ(shared.Result(), 0);
        // Shared opens live together; an exclusive one waits for every other to close.
        EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), false, true)->Close(); }), 0);
        EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), true, false); }), 3356);
    }
}

// An exclusive open of a file this process may only read holds the exclusive lock as well.
TEST_F(Apertura, ExclusiveOpenOfAFileThatCanOnlyBeReadIsExclusive)
{
    OnlyReadable readOnly(path());
    if (readOnly.writable())
        GTEST_SKIP() << "this process writes the file whatever its permissions";
    {
        // The block ends the shared holder before the exclusive open that follows it.
        Holder shared(path(), false);
        ASSERT_EQ(shared.Result(), 0);
        EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), true, true); }), 3356);
        EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), true, false); }), 3356);
    }
    auto mine = engine.OpenDatabase(path(), true, true);
    EXPECT_EQ(openElsewhere(path(), false), 3356);
    EXPECT_EQ(openElsewhere(path(), true), 3356);
    EXPECT_EQ(mine->OpenRecordset("SELECT V FROM T")->Value(0).toInt(), 1);
    mine->Close();
    EXPECT_EQ(openElsewhere(path(), false), 0);
}

TEST_F(Apertura, OpensInThisProcessFollowTheSameRules)
{
    auto a = engine.OpenDatabase(path(), false, false);
    auto b = engine.OpenDatabase(path(), false, true);
    // POSIX record locks do not conflict within one process, so this refusal is a separate case
    // from those met through the helper.
    EXPECT_EQ(errorOf([&] { engine.OpenDatabase(path(), true, false); }), 3356);
    // Closing one shared open leaves the other working.
    b->Close();
    auto rs = a->OpenRecordset("SELECT V FROM T");
    EXPECT_EQ(rs->Value(0).toInt(), 1);
}

TEST_F(Apertura, ReadOnlyRefusesEveryChange)
{
    auto ro = engine.OpenDatabase(path(), false, true);
    for (const char* sql : {"INSERT INTO T (K, V) VALUES ('b', 2)", "UPDATE T SET V = 3", "DELETE FROM T",
                            "CREATE TABLE U (X LONG)", "DROP TABLE T"})
        EXPECT_EQ(errorOf([&] { ro->Execute(sql); }), 3027) << sql;
    // The count shows both that T survived the DROP and that its single row is still there.
    EXPECT_EQ(ro->OpenRecordset("SELECT COUNT(*) FROM T")->Value(0).toInt(), 1);
}

TEST_F(Apertura, FilesThatCannotBeOpenedGiveClearErrors)
{
    EXPECT_EQ(errorOf([&] { engine.OpenDatabase(dir.file("NO_EXISTE.MDB")); }), 3024);

    // SQLite itself takes a file of zero length as a new, empty database; here it must be refused.
    QFile empty(dir.file("VACIO.MDB"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(errorOf([&] { engine.OpenDatabase(empty.fileName()); }), 3343);

    QFile text(dir.file("TEXTO.MDB"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_EQ(errorOf([&] { engine.OpenDatabase(text.fileName()); }), 3343);

    // A database whose pages were overwritten after its header.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The SQLite header fills the first 100 bytes, so it stays valid while bytes 100 to 8099 are
    // overwritten.
    file.seek(100);
    file.write(QByteArray(8000, '\xA5'));
    file.close();
    // The damage may show at the open or only at the query, so both run inside the call and either
    // number passes.
    const int n = errorOf([&] {
        auto broken = engine.OpenDatabase(path());
        broken->OpenRecordset("SELECT * FROM T");
    });
    EXPECT_TRUE(n == 3343 || n == 3049) << n;

    // TEXTO.MDB exists from the step above: creating a database does not replace a file.
    EXPECT_EQ(errorOf([&] { engine.CreateDatabase(dir.file("TEXTO.MDB")); }), 3204);
}

TEST_F(Apertura, RelationsAreEnforcedAndTheJournalIsRolledBack)
{
    auto w = engine.OpenDatabase(path());
    w->Execute("CREATE TABLE H ([K] TEXT(10) NOT NULL REFERENCES T ([K]), [N] LONG)");
    EXPECT_EQ(errorOf([&] { w->Execute("INSERT INTO H (K, N) VALUES ('zz', 1)"); }), 3201);
    // 'A' finds its parent 'a', since keys compare without case.
    w->Execute("INSERT INTO H (K, N) VALUES ('A', 1)");
    EXPECT_EQ(errorOf([&] { w->Execute("DELETE FROM T"); }), 3200);
    // A NULL satisfies a foreign key, so it is the NOT NULL of the column that refuses this row.
    EXPECT_EQ(errorOf([&] { w->Execute("INSERT INTO H (K, N) VALUES (NULL, 1)"); }), 3058);
    auto mode = w->OpenRecordset("PRAGMA journal_mode");
    EXPECT_EQ(mode->Value(0).toString(), "delete");
}

} // namespace
