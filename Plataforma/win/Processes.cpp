#include "win/Processes.h"

#include "vb/MessageService.h"
#include "win/Folders.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace win {

namespace {

// A descriptor that becomes readable when the process ends; -1 when the process cannot be opened
// (errno tells why: ESRCH when it does not exist, ENOSYS when the system has no process descriptors).
int openProcess(qint64 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

bool canRunEventLoop()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Lets the event loop paint and run timers for a moment, with keyboard and mouse input held back.
void pumpWithoutInput(int milliseconds)
{
    if (canRunEventLoop())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, milliseconds);
    QThread::msleep(milliseconds);
}

} // namespace

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    bool inPart = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                current += c;
            else if (i + 1 < commandLine.size() && commandLine.at(i + 1) == QLatin1Char('"'))
                current += commandLine.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inPart)
                parts.append(current);
            current.clear();
            inPart = false;
        } else {
            inPart = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    if (inPart)
        parts.append(current);
    return parts;
}

qint64 StartProgram(const QString& program, const QStringList& arguments, QString* error)
{
    if (error)
        error->clear();
    if (program.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No se ha indicado el programa");
        return 0;
    }
    QProcess process;
    process.setProgram(NativePath(program));
    process.setArguments(arguments);
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        if (error)
            *error = process.errorString();
        return 0;
    }
    return pid;
}

bool IsProcessRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A process that has ended but not yet been collected by its parent is no longer running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && (line.at(close + 2) == 'Z' || line.at(close + 2) == 'X'))
            return false;
    }
    return true;
}

bool WaitForProcess(qint64 pid)
{
    if (!IsProcessRunning(pid))
        return false;
    const int fd = openProcess(pid);
    if (fd < 0) {
        if (errno != ENOSYS || !IsProcessRunning(pid))
            return false;
        while (IsProcessRunning(pid))
            pumpWithoutInput(50);
        return true;
    }
    if (canRunEventLoop()) {
        QEventLoop loop;
        QSocketNotifier ended(fd, QSocketNotifier::Read);
        QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 0)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
    }
    ::close(fd);
    return true;
}

ProgramOutcome RunProgramAndWait(const QString& program, const QStringList& arguments)
{
    ProgramOutcome outcome;
    if (program.trimmed().isEmpty()) {
        outcome.error = QStringLiteral("No se ha indicado el programa");
        return outcome;
    }
    QProcess process;
    process.setProgram(NativePath(program));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) {
        outcome.error = process.errorString();
        return outcome;
    }
    outcome.started = true;
    if (canRunEventLoop()) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = outcome.crashed ? -1 : process.exitCode();
    return outcome;
}

qint64 MainWindowOfProcess(qint64 pid)
{
    return IsProcessRunning(pid) ? pid : 0;
}

bool ShellOpen(const QString& address, const QString& boxTitle)
{
    const QString text = address.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool mail = scheme == QLatin1String("mailto");
    if (!url.isValid() || !(web || mail) || (web && url.host().isEmpty()) || (mail && url.path().isEmpty())) {
        vb::MsgBox(
            QStringLiteral("No se puede abrir \"%1\": sólo se abren direcciones http, https y mailto.").arg(address),
            vb::vbInformation, boxTitle);
        return false;
    }
    return StartProgram(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}) != 0;
}

} // namespace win
