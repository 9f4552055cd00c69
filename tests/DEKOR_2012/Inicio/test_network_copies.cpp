// Network mode between running copies of the program: separate processes sharing a users folder and
// a network file, ended normally or killed.
#include "NetworkFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using network_tests::NetworkPlace;
using network_tests::RunningCopy;

namespace {

// First part of a row as Rows() gives it: object, value and holder, as in
// DECLARANTE|11111111H|Usuario_0001.TXT. The expected lists are in text order, whatever the order
// in which the locks were taken.
const QString kDeclarante = QStringLiteral("DECLARANTE");

// Tries, from a process that is no copy of the program, to take an open file description lock on
// the whole file: true when it got it.
bool OutsideLockTaken(const QString& path)
{
    // The packed fields are the lock type, whence, start, length and pid. Start 0 with length 0
    // covers the file to its end, however long it grows, and an open file description lock
    // requires pid 0. F_OFD_SETLK does not wait: a conflicting lock raises OSError, which becomes
    // exit code 1.
    const QString script =
        QStringLiteral("import fcntl, os, struct, sys\n"
                       "fd = os.open(sys.argv[1], os.O_RDWR)\n"
                       "try:\n"
                       "    fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack('hhqqi', fcntl.F_WRLCK, 0, 0, 0, 0))\n"
                       "except OSError:\n"
                       "    sys.exit(1)\n"
                       "sys.exit(0)\n");
    QProcess py;
    // The path travels as sys.argv[1], so it needs no quoting inside the script. The lock goes
    // when the process exits, so the probe leaves nothing held.
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitStatus(), QProcess::NormalExit);
    return py.exitCode() == 0;
}

} // namespace

// A starting copy gets the lowest free number, not the one after the highest: the third copy
// becomes 0001 while 0002 is still running.
TEST(NetworkCopies, SlotsAreTakenInOrderAndTheSlotOfAnEndedCopyIsFreeAgain)
{
    NetworkPlace place;
    RunningCopy first(place);
    RunningCopy second(place);
    EXPECT_EQ(first.Start(), QStringLiteral("Usuario_0001.TXT"));
    EXPECT_EQ(second.Start(), QStringLiteral("Usuario_0002.TXT"));
    EXPECT_EQ(place.UserFiles(), QStringList({"Usuario_0001.TXT", "Usuario_0002.TXT"}));

    // A normal end removes the user file, which is what makes the number free again.
    first.End();
    EXPECT_EQ(place.UserFiles(), QStringList({"Usuario_0002.TXT"}));
    RunningCopy third(place);
    EXPECT_EQ(third.Start(), QStringLiteral("Usuario_0001.TXT"));
}

// Connecting to the network file is what clears the rows left under a copy's own number; taking
// the slot does not touch them. The two steps are therefore asked for one at a time here, instead
// of through Start().
TEST(NetworkCopies, AKilledCopyLeavesItsSlotAndRowsToTheNextCopyOfThatNumber)
{
    NetworkPlace place;
    {
        RunningCopy killed(place);
        ASSERT_EQ(killed.Start(), QStringLiteral("Usuario_0001.TXT"));
        ASSERT_EQ(killed.Lock(kDeclarante, "11111111H"), QStringLiteral("true\t"));
        ASSERT_EQ(killed.Lock(kDeclarante, "22222222J"), QStringLiteral("true\t"));
        // Nothing of the copy runs after this, so its user file and both of its rows stay behind.
        killed.Kill();
    }
    EXPECT_EQ(place.UserFiles(), QStringList({"Usuario_0001.TXT"}));
    EXPECT_EQ(place.Rows(),
              QStringList({"DECLARANTE|11111111H|Usuario_0001.TXT", "DECLARANTE|22222222J|Usuario_0001.TXT"}));

    RunningCopy next(place);
    // The file of the killed copy still exists, but no process holds it, so number 0001 is given
    // out again.
    EXPECT_EQ(next.Ask({"init"}), QStringLiteral("true\tUsuario_0001.TXT"));
    EXPECT_EQ(place.Rows().size(), 2); // the slot alone keeps the rows
    EXPECT_EQ(next.Ask({"shared"}), QStringLiteral("true"));
    EXPECT_EQ(place.Rows(), QStringList());
}

// A row blocks only while its holder runs. The copy that meets a stale row removes everything of
// that holder, including rows of other objects and the user file, and leaves the rows of running
// copies alone.
TEST(NetworkCopies, ACopyMeetingTheRowOfAKilledCopyClearsAllOfItsRowsAndTakesTheLock)
{
    NetworkPlace place;
    RunningCopy first(place);
    RunningCopy killed(place);
    RunningCopy third(place);
    ASSERT_EQ(first.Start(), QStringLiteral("Usuario_0001.TXT"));
    ASSERT_EQ(killed.Start(), QStringLiteral("Usuario_0002.TXT"));
    ASSERT_EQ(third.Start(), QStringLiteral("Usuario_0003.TXT"));
    ASSERT_EQ(first.Lock(kDeclarante, "33333333P"), QStringLiteral("true\t"));
    ASSERT_EQ(killed.Lock(kDeclarante, "11111111H"), QStringLiteral("true\t"));
    ASSERT_EQ(killed.Lock(QStringLiteral("DECLARACION"), "22222222J"), QStringLiteral("true\t"));
    killed.Kill();

    // The value is trimmed and upper-cased before it is compared, so "11111111h " meets the row
    // 11111111H. Clearing also takes the DECLARACION row of the killed copy, which this request
    // did not name.
    EXPECT_EQ(third.Lock(kDeclarante, "11111111h "), QStringLiteral("true\t"));
    EXPECT_EQ(place.Rows(),
              QStringList({"DECLARANTE|11111111H|Usuario_0003.TXT", "DECLARANTE|33333333P|Usuario_0001.TXT"}));
    EXPECT_EQ(place.UserFiles(), QStringList({"Usuario_0001.TXT", "Usuario_0003.TXT"}));
}

// The answer to a lock is the result, a tab and the user file of the copy in the way, which is
// empty if no copy has been met.
TEST(NetworkCopies, ALockOfARunningCopyIsRefusedNamingItUntilThatCopyEnds)
{
    NetworkPlace place;
    RunningCopy holder(place);
    RunningCopy other(place);
    ASSERT_EQ(holder.Start(), QStringLiteral("Usuario_0001.TXT"));
    ASSERT_EQ(other.Start(), QStringLiteral("Usuario_0002.TXT"));
    ASSERT_EQ(holder.Lock(kDeclarante, "12345678Z"), QStringLiteral("true\t"));

    EXPECT_EQ(other.Lock(kDeclarante, "12345678Z"), QStringLiteral("false\tUsuario_0001.TXT"));
    // Checking whether the holder is running must leave its user file in place.
    EXPECT_EQ(place.UserFiles(), QStringList({"Usuario_0001.TXT", "Usuario_0002.TXT"}));
    holder.End();
    // The ended copy took its row with it: the insert alone succeeds and strUsuarioenLinea stays.
    EXPECT_EQ(other.Lock(kDeclarante, "12345678Z"), QStringLiteral("true\tUsuario_0001.TXT"));
    EXPECT_EQ(place.Rows(), QStringList({"DECLARANTE|12345678Z|Usuario_0002.TXT"}));
}

// Removing by object alone is limited to the rows of the copy that asks, whereas object and value
// together identify one row regardless of its holder.
TEST(NetworkCopies, UnlockingAnObjectWithoutValueRemovesOnlyThisCopysRows)
{
    NetworkPlace place;
    RunningCopy mine(place);
    RunningCopy other(place);
    ASSERT_EQ(mine.Start(), QStringLiteral("Usuario_0001.TXT"));
    ASSERT_EQ(other.Start(), QStringLiteral("Usuario_0002.TXT"));
    // A lock without a value is a row of its own, stored with "-" as its value.
    ASSERT_EQ(mine.Lock(kDeclarante, ""), QStringLiteral("true\t"));
    ASSERT_EQ(mine.Lock(kDeclarante, "11111111H"), QStringLiteral("true\t"));
    ASSERT_EQ(mine.Lock(QStringLiteral("DECLARACION"), "11111111H"), QStringLiteral("true\t"));
    ASSERT_EQ(other.Lock(kDeclarante, "22222222J"), QStringLiteral("true\t"));
    EXPECT_TRUE(place.Rows().contains("DECLARANTE|-|Usuario_0001.TXT"));

    // The object name matches in any case. Both DECLARANTE rows of this copy go, the one with "-"
    // and the one with 11111111H; its DECLARACION row stays.
    EXPECT_EQ(mine.Ask({"unlock", "declarante", ""}), QStringLiteral("done"));
    EXPECT_EQ(place.Rows(),
              QStringList({"DECLARACION|11111111H|Usuario_0001.TXT", "DECLARANTE|22222222J|Usuario_0002.TXT"}));
    // With a value, the row goes whoever holds it.
    EXPECT_EQ(mine.Ask({"unlock", "DECLARANTE", "22222222J"}), QStringLiteral("done"));
    EXPECT_EQ(place.Rows(), QStringList({"DECLARACION|11111111H|Usuario_0001.TXT"}));
}

TEST(NetworkCopies, ExclusiveAccessIsRefusedWhileAnotherCopyIsConnected)
{
    NetworkPlace place;
    RunningCopy asker(place);
    RunningCopy other(place);
    ASSERT_EQ(asker.Start(), QStringLiteral("Usuario_0001.TXT"));
    ASSERT_EQ(other.Start(), QStringLiteral("Usuario_0002.TXT"));
    ASSERT_EQ(asker.Lock(kDeclarante, "11111111H"), QStringLiteral("true\t"));
    ASSERT_EQ(other.Lock(kDeclarante, "22222222J"), QStringLiteral("true\t"));

    EXPECT_EQ(asker.Ask({"exclusive"}), QStringLiteral("false"));
    // The refused request has cost the asker its own row, 11111111H, so a caller must take its
    // locks again after a refusal.
    EXPECT_EQ(place.Rows(), QStringList({"DECLARANTE|22222222J|Usuario_0002.TXT"}));
    // Connected shared again: its locks work and the other copy's are refused to it.
    EXPECT_EQ(asker.Lock(kDeclarante, "33333333P"), QStringLiteral("true\t"));
    EXPECT_EQ(asker.Lock(kDeclarante, "22222222J"), QStringLiteral("false\tUsuario_0002.TXT"));
    EXPECT_EQ(other.Lock(kDeclarante, "44444444A"), QStringLiteral("true\t"));
}

TEST(NetworkCopies, GrantedExclusiveAccessEmptiesTheLocksAndKeepsOtherCopiesOut)
{
    NetworkPlace place;
    {
        RunningCopy killed(place);
        ASSERT_EQ(killed.Start(), QStringLiteral("Usuario_0001.TXT"));
        ASSERT_EQ(killed.Lock(kDeclarante, "11111111H"), QStringLiteral("true\t"));
        killed.Kill();
    }
    // A row whose user number, 0007, has no copy and no file: exclusive access has to empty this
    // one too, not only the rows of number 0001.
    place.AddRow(kDeclarante, "22222222J", "Usuario_0007.TXT");
    RunningCopy alone(place);
    ASSERT_EQ(alone.Ask({"init"}), QStringLiteral("true\tUsuario_0001.TXT"));
    ASSERT_EQ(alone.Ask({"exclusive"}), QStringLiteral("true"));

    RunningCopy late(place);
    // The slot comes from the users folder, so a late copy still gets a number; it is the
    // connection to the network file that is refused.
    EXPECT_EQ(late.Ask({"init"}), QStringLiteral("true\tUsuario_0002.TXT"));
    EXPECT_EQ(late.Ask({"shared"}), QStringLiteral("false"));
    // Nothing follows the tab because the refusal comes from the missing connection, not from a
    // row with a holder.
    EXPECT_EQ(late.Lock(kDeclarante, "33333333P"), QStringLiteral("false\t"));
    EXPECT_EQ(late.Ask({"exclusive"}), QStringLiteral("false"));

    // Back to shared, the copy that was alone finds no row, and the late copy can connect.
    ASSERT_EQ(alone.Ask({"shared"}), QStringLiteral("true"));
    EXPECT_EQ(place.Rows(), QStringList());
    EXPECT_EQ(late.Ask({"shared"}), QStringLiteral("true"));
}

// The slot is held by a lock of the operating system, which drops it when the process dies. That
// is how a killed copy can be told from a running one although both have a user file.
TEST(NetworkCopies, AnOutsideProcessCannotLockASlotFileUntilItsCopyIsKilled)
{
    NetworkPlace place;
    RunningCopy copy(place);
    ASSERT_EQ(copy.Start(), QStringLiteral("Usuario_0001.TXT"));
    EXPECT_FALSE(OutsideLockTaken(place.SlotFile(1)));
    copy.Kill();
    EXPECT_TRUE(OutsideLockTaken(place.SlotFile(1)));
}

TEST(NetworkCopies, FifteenCopiesLockingAtOnce)
{
    NetworkPlace place;
    constexpr int kCopies = 15;
    std::vector<std::unique_ptr<RunningCopy>> copies;
    QStringList users;
    for (int i = 0; i < kCopies; ++i) {
        copies.push_back(std::make_unique<RunningCopy>(place));
        users << copies.back()->Start();
    }

    // One declarant: every copy asks before any answer is read.
    for (auto& c : copies)
        c->Send({"lock", kDeclarante, "12345678Z"});
    // The requests are already with all fifteen copies, so they compete for one row. The order in
    // which the answers are read does not decide the winner.
    int granted = 0;
    QString winner;
    for (int i = 0; i < kCopies; ++i) {
        const QString answer = copies[size_t(i)]->Answer();
        if (answer == QLatin1String("true\t")) {
            ++granted;
            winner = users[i];
        } else {
            // A loser is told false; the name after the tab is left unchecked.
            EXPECT_TRUE(answer.startsWith(QLatin1String("false\t"))) << answer.toStdString();
        }
    }
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(place.Rows(), QStringList({"DECLARANTE|12345678Z|" + winner}));

    // Fifteen declarants, one each.
    for (int i = 0; i < kCopies; ++i)
        copies[size_t(i)]->Send(
            {"lock", QStringLiteral("DECLARACION"), QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'))});
    // Padding to two digits keeps D02 before D10 in text order, and DECLARACION sorts before
    // DECLARANTE, so the winner's earlier row is appended last.
    QStringList expected;
    for (int i = 0; i < kCopies; ++i) {
        // Only the start is compared, because a copy refused in the first round may still carry
        // the name of the winner after the tab.
        EXPECT_TRUE(copies[size_t(i)]->Answer().startsWith(QLatin1String("true\t")));
        expected << QStringLiteral("DECLARACION|D%1|").arg(i, 2, 10, QLatin1Char('0')) + users[i];
    }
    expected << "DECLARANTE|12345678Z|" + winner;
    EXPECT_EQ(place.Rows(), expected);
}
