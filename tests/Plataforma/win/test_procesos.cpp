/*
 * Exercises command-line splitting, process launching and waiting, and the opening of web and mail
 * addresses against real child processes. A command line is split into words, the first word is
 * started as the program with the rest as arguments, and the returned process id then serves for
 * waiting and for asking whether it still runs; an id of 0 means the start failed. The address
 * tests put a script named xdg-open in a scratch folder and point PATH at it, so no browser is
 * needed. PATH belongs to the whole test process, so those tests restore it at the end. Expected
 * messages are registered with the recorder before the call that shows them.
 */
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::ScratchDir;

namespace {

// A file that cannot be opened gives an empty list, so a caller can poll before another process
// has created it. Empty parts are skipped, so the final newline adds no entry.
QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Quotes group blanks but do not end a word, so pre"mitad junta"post stays one part. Inside quotes
// a doubled quote stands for one: in "dice ""hola""" the last three quotes are one literal quote
// and the closing one, giving dice "hola". Backslashes and shell characters are ordinary text, and
// an empty pair of quotes still yields an empty argument.
TEST(Procesos, SplitCommandLine)
{
    struct Case {
        const char* line;
        QStringList parts;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog \t a  ", {"prog", "a"}},
        {"\"/opt/mi programa/run\" -x \"a b\"", {"/opt/mi programa/run", "-x", "a b"}},
        {"prog \"\" b", {"prog", "", "b"}},
        {"prog \"dice \"\"hola\"\"\"", {"prog", "dice \"hola\""}},
        {"prog pre\"mitad junta\"post", {"prog", "premitad juntapost"}},
        {"C:\\Archivos\\app.exe /s", {"C:\\Archivos\\app.exe", "/s"}},
        {"prog $(rm -rf ~); `x` | y", {"prog", "$(rm", "-rf", "~);", "`x`", "|", "y"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::SplitCommandLine(c.line), c.parts) << c.line;
}

TEST(Procesos, PathAndArgumentsWithBlanksReachTheProgramIntact)
{
    ScratchDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file("carpeta con blancos")));
    const QString program = dir.file("carpeta con blancos/mi ayudante");
    ASSERT_TRUE(QFile::copy(WIN_AYUDANTE, program));
    const QString out = dir.file("salida.txt");

    // Both paths are quoted because the program's folder and name contain blanks. The semicolon
    // and $HOME must arrive as plain text, which shows that no shell interprets the line.
    const QStringList parts = win::SplitCommandLine(
        QString("\"%1\" args \"%2\" \"un argumento con blancos\" ; \"$HOME\" \"\" ñandú").arg(program, out));
    QString error;
    const qint64 pid = win::StartProgram(parts.first(), parts.mid(1), &error);
    ASSERT_NE(pid, 0) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // The helper may end before the wait begins (the wait is then false at once): its file is read
    // once it is no longer running.
    win::WaitForProcess(pid);
    QElapsedTimer clock;
    clock.start();
    while (win::IsProcessRunning(pid) && clock.elapsed() < 30000)
        QThread::msleep(10);
    ASSERT_FALSE(win::IsProcessRunning(pid));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The helper writes its own path and then each argument after the output path, one per line;
    // the empty argument is the blank line between $HOME and ñandú.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              program + QString::fromUtf8("\nun argumento con blancos\n;\n$HOME\n\nñandú\n"));
}

TEST(Procesos, MissingProgramIsAFailureNotACrash)
{
    QString error;
    EXPECT_EQ(win::StartProgram("/no/existe/programa", {"a"}, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(win::StartProgram("   ", {}, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    // The error pointer may be omitted; failure is still reported by the 0.
    EXPECT_EQ(win::StartProgram("programa_que_no_esta_en_el_path_1234", {}), 0);
}

TEST(Procesos, WaitRunsTheEventLoopUntilTheProgramEnds)
{
    int argc = 1;
    char name[] = "test_win";
    char* argv[] = {name, nullptr};
    // The application object gives the wait an event loop to run. It keeps references to argc and
    // argv, so both are declared before it and outlive it.
    QCoreApplication app(argc, argv);

    const qint64 pid = win::StartProgram(WIN_AYUDANTE, {"esperar", "600"});
    ASSERT_NE(pid, 0);
    EXPECT_TRUE(win::IsProcessRunning(pid));
    EXPECT_NE(win::MainWindowOfProcess(pid), 0);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(win::WaitForProcess(pid));
    // The clock starts after the program does, so part of its 600 ms may already have passed; 400
    // leaves room for that.
    EXPECT_GE(clock.elapsed(), 400);
    // A 50 ms timer could fire about 12 times in 600 ms; a blocking wait would leave the count at
    // 0.
    EXPECT_GE(ticks, 3); // the windows kept being served while it waited
    EXPECT_FALSE(win::IsProcessRunning(pid));
    EXPECT_EQ(win::MainWindowOfProcess(pid), 0);

    // Nothing to wait for: an ended or unknown process.
    EXPECT_FALSE(win::WaitForProcess(pid));
    EXPECT_FALSE(win::WaitForProcess(0));
}

// No application object exists here, so the wait has to work without an event loop and still last
// until the program ends.
TEST(Procesos, WaitWithoutAnEventLoopBlocks)
{
    const qint64 pid = win::StartProgram(WIN_AYUDANTE, {"esperar", "300"});
    ASSERT_NE(pid, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(win::WaitForProcess(pid));
    EXPECT_GE(clock.elapsed(), 200);
}

// Without a program that opens an address (no browser: the opener fails at once, or there is no
// opener at all) the user is told, with the address; an opener still at work (a browser it runs)
// has taken the address: the call comes back without waiting for it.
TEST(Procesos, ShellOpenSaysWhenNothingOpensTheAddress)
{
    ScratchDir dir;
    const QByteArray oldPath = qgetenv("PATH");
    const QString fake = dir.file("xdg-open");
    const auto abridor = [&](const char* cuerpo) {
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("#!/bin/sh\n") + cuerpo + "\n");
        // The script must be flushed and closed before it is run: Linux refuses to execute a file
        // that is still open for writing.
        f.close();
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    testing_support::MessageRecorder rec;
    // The opener of a desktop without a browser.
    abridor("echo 'xdg-open: no method available for opening' >&2; exit 3");
    // The scratch folder goes first so that its xdg-open is found before an installed one; the old
    // path stays so that the script can still find commands such as sleep.
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
    rec.Expect("No se ha podido abrir la página https://ejemplo.org/ayuda", vb::vbOK, QString("Ayuda"));
    EXPECT_FALSE(win::ShellOpen("https://ejemplo.org/ayuda", "Ayuda"));
    rec.VerifyAllShown();
    // No opener on the path at all.
    qputenv("PATH", QFile::encodeName(dir.file("vacia")));
    // The wording depends on the address: a web address is called a página, a mail address a
    // dirección.
    rec.Expect("No se ha podido abrir la dirección mailto:ayuda@ejemplo.org", vb::vbOK, QString("Ayuda"));
    EXPECT_FALSE(win::ShellOpen("mailto:ayuda@ejemplo.org", "Ayuda"));
    rec.VerifyAllShown();
    // A browser that stays open.
    abridor("exec sleep 5");
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
    EXPECT_TRUE(win::ShellOpen("https://ejemplo.org/ayuda", "Ayuda"));
    // Still the two messages of the failed openings: the opener that keeps running added none.
    EXPECT_EQ(rec.Count(), 2);
    qputenv("PATH", oldPath);
}

TEST(Procesos, ShellOpenOnlyOpensWebAndMailAddresses)
{
    ScratchDir dir;
    // A stand-in for the desktop's opener that writes down what it was given.
    const QString fake = dir.file("xdg-open");
    {
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One line per argument, so an address broken at a blank would show up as two lines.
        // Appending lets the separate runs share one file.
        f.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\n")
                    .arg(dir.file("abiertos.txt"))
                    .toUtf8());
    }
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);

    testing_support::MessageRecorder rec;
    // Covers other schemes, a bare path, an empty text, accepted schemes with nothing after them,
    // and a text that an opener could take for an option.
    const char* refused[] = {"file:///etc/passwd",
                             "/home/x/documento.pdf",
                             "ftp://servidor/f",
                             "javascript:alert(1)",
                             "",
                             "http://",
                             "mailto:",
                             "-h"};
    for (const char* a : refused) {
        rec.Expect("No se puede abrir", vb::vbOK, QString("Ayuda"));
        EXPECT_FALSE(win::ShellOpen(a, "Ayuda")) << a;
    }
    EXPECT_EQ(rec.Count(), int(std::size(refused)));
    EXPECT_EQ(rec.Last().style, int(vb::vbExclamation));

    EXPECT_TRUE(win::ShellOpen("https://www.ejemplo.org/ayuda?a=1&b=dos palabras"));
    EXPECT_TRUE(win::ShellOpen("  HTTP://ejemplo.org  "));
    EXPECT_TRUE(win::ShellOpen("mailto:ayuda@ejemplo.org"));
    QStringList opened;
    // ShellOpen may return before the script has written its line, so the file is polled for up to
    // 5 seconds (100 turns of 50 ms).
    for (int i = 0; i < 100 && opened.size() < 3; ++i) {
        QThread::msleep(50);
        opened = linesOf(dir.file("abiertos.txt"));
    }
    // The three openers are separate processes and may write in any order.
    opened.sort();
    EXPECT_EQ(opened, QStringList({"http://ejemplo.org", "https://www.ejemplo.org/ayuda?a=1&b=dos%20palabras",
                                   "mailto:ayuda@ejemplo.org"}));
    EXPECT_EQ(rec.Count(), int(std::size(refused))) << "an address opened shows nothing";
    qputenv("PATH", oldPath);
}
