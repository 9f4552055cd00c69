/*
 * Checks that a file lock excludes other processes and other objects of the same process, that it
 * ends with its holder, and what it does to the file. The other process is the helper program,
 * which prints BLOQUEADO once it holds the lock and keeps it until its standard input closes.
 * Waiting for that output puts the two processes in order before the test tries the lock itself.
 */
#include "support/TestEnv.h"
#include "win/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using testing_support::ScratchDir;

namespace {

// A helper that does not start or finish in time gives an empty string, neither SI nor NO, so the
// comparison fails instead of passing by chance.
QString tryInOtherProcess(const QString& path)
{
    QProcess p;
    p.start(WIN_AYUDANTE, {"intentar", path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(BloqueoFichero, ALockIsRefusedToAnotherProcessUntilTheFirstEnds)
{
    ScratchDir dir;
    const QString path = dir.file("Usuario_0001.TXT");
    QProcess holder;
    holder.start(WIN_AYUDANTE, {"bloquear", path});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), "BLOQUEADO");

    win::FileLock lock;
    EXPECT_FALSE(lock.TryLock(path));
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(tryInOtherProcess(path), "NO");

    // Closing its input ends the helper's reading loop. The wait for its exit must come before the
    // next attempt, or the lock could still be held.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_TRUE(lock.TryLock(path));
    EXPECT_EQ(lock.Path(), path);
}

TEST(BloqueoFichero, AProcessThatDiesLeavesNoLock)
{
    ScratchDir dir;
    const QString path = dir.file("slot.TXT");
    QProcess holder;
    holder.start(WIN_AYUDANTE, {"bloquear", path});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    win::FileLock lock;
    EXPECT_FALSE(lock.TryLock(path));
    // The kill gives the helper no chance to run its destructors, so the lock has to go with the
    // process itself.
    holder.kill();
    holder.waitForFinished(30000);
    EXPECT_TRUE(lock.TryLock(path));
}

TEST(BloqueoFichero, LockWaitsForTheHolderAndReleaseFreesIt)
{
    ScratchDir dir;
    const QString path = dir.file("espera.TXT");
    win::FileLock mine;
    ASSERT_TRUE(mine.Lock(path));
    EXPECT_EQ(tryInOtherProcess(path), "NO");

    // Another object of this same process is refused too.
    win::FileLock second;
    EXPECT_FALSE(second.TryLock(path));

    QProcess waiter;
    waiter.start(WIN_AYUDANTE, {"bloquear", path});
    ASSERT_TRUE(waiter.waitForStarted(30000));
    EXPECT_FALSE(waiter.waitForReadyRead(500)); // still waiting for our lock
    // Released by call while the object still lives; the waiting helper can then take the lock and
    // print its line.
    mine.Release();
    EXPECT_FALSE(mine.IsLocked());
    ASSERT_TRUE(waiter.waitForReadyRead(30000));
    EXPECT_EQ(waiter.readLine().trimmed(), "BLOQUEADO");
    waiter.closeWriteChannel();
    waiter.waitForFinished(30000);
}

TEST(BloqueoFichero, AnExistingFileIsNeverEmptiedByTheLock)
{
    ScratchDir dir;
    const QString path = dir.file("datos.TXT");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenido");
    }
    {
        win::FileLock lock;
        ASSERT_TRUE(lock.TryLock(path));
        // "contenido" is 9 bytes, so taking the lock left them alone; only the explicit Truncate
        // brings the size to 0.
        EXPECT_EQ(QFileInfo(path).size(), 9);
        EXPECT_TRUE(lock.Truncate());
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
    win::FileLock none;
    // Without a lock there is nothing to truncate, and a file in a missing folder cannot be
    // locked.
    EXPECT_FALSE(none.Truncate());
    EXPECT_FALSE(none.TryLock(dir.file("no_existe/x.TXT")));
    // Going out of scope released the first lock.
    EXPECT_TRUE(none.TryLock(path));
}

TEST(BloqueoFichero, TryLockExistingNeverCreatesTheFile)
{
    ScratchDir dir;
    const QString path = dir.file("Usuario_0001.TXT");
    win::FileLock probe;
    EXPECT_FALSE(probe.TryLockExisting(path));
    EXPECT_FALSE(QFileInfo::exists(path));

    win::FileLock holder;
    // TryLock, unlike TryLockExisting, creates the missing file.
    ASSERT_TRUE(holder.TryLock(path));
    EXPECT_FALSE(probe.TryLockExisting(path)); // held: refused, and the file stays
    EXPECT_TRUE(QFileInfo::exists(path));
    // Release leaves the file in place; were it deleted, the next attempt would be refused as the
    // first was.
    holder.Release();
    EXPECT_TRUE(probe.TryLockExisting(path)); // left behind, nobody holds it
    EXPECT_TRUE(probe.IsLocked());
    EXPECT_FALSE(holder.TryLock(path));
}
