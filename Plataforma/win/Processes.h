#pragma once
// Starting programs and waiting for them, as Shell, OpenProcess and WaitForSingleObject did, and
// the shell's "open" of web and mail addresses. A program always starts with an argument list,
// never through a shell, so no character of an argument can change what runs.
#include <QString>
#include <QStringList>

namespace win {

// Cuts a command line into the program and its arguments as Windows reads one: blanks and tabs
// separate, double quotes group (the quotes themselves go), "" inside quotes is one quote.
// "\"/opt/my prog/run\" -x \"a b\"" gives /opt/my prog/run, -x, a b.
QStringList SplitCommandLine(const QString& commandLine);

// Starts the program with the arguments and returns its process identifier, or 0 when it could not
// be started (the reason in `error` when given). The program runs on its own: it is not ended
// when this process ends.
qint64 StartProgram(const QString& program, const QStringList& arguments, QString* error = nullptr);

// Waits until the process of that identifier has ended. While it waits, a running event loop keeps
// the program's windows painted and refuses them keyboard and mouse input. False, at once, when the
// process cannot be waited for (it has already ended, or does not exist).
bool WaitForProcess(qint64 pid);

// How a program started by RunProgramAndWait ended.
struct ProgramOutcome {
    bool started = false; // false: it could not be started (`error` says why)
    bool crashed = false; // ended by a signal, not by its own exit
    int exitCode = -1;    // its exit code when it exited by itself
    QString error;
    // Started, and ended by its own exit with code 0.
    bool Succeeded() const { return started && !crashed && exitCode == 0; }
};

// Starts the program with the arguments and waits, without a time limit, until it has ended, as
// WaitForProcess does (windows painted, their input held back); then tells how it ended.
ProgramOutcome RunProgramAndWait(const QString& program, const QStringList& arguments);

// True while the process of that identifier exists and has not ended.
bool IsProcessRunning(qint64 pid);

// The main window of a process that the program started, as a number other than 0 while the process
// runs (its identifier), 0 otherwise: this system offers no window list to QtCore programs.
qint64 MainWindowOfProcess(qint64 pid);

// Opens a web or mail address (http, https, mailto) with the user's preferred program, through
// "xdg-open" given the address as its one argument. Any other address is refused with an
// information box titled `boxTitle` ("No se puede abrir ...") and gives false. So is an address that
// nothing opens (no opener, or one that fails at once: no browser), with a box that names it.
bool ShellOpen(const QString& address, const QString& boxTitle = QString());

} // namespace win
