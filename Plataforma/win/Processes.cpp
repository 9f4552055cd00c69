#include "win/Processes.h"

#include "vb/MessageService.h"
#include "win/Folders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Starts the program on its own (a grandchild of init, so that it outlives this process as the
// browser it starts must) and waits up to `milliseconds`, the windows painted, for its end. Its exit
// code when it ended by then (127: it could not be run), -1 while it still runs.
int StartOnItsOwnAndWatch(const QString& program, const QStringList& arguments, int milliseconds)
{
    // Everything the children use is made before the fork: after it they make only async-signal-safe
    // calls.
    QList<QByteArray> partes{QFile::encodeName(program)};
    for (const QString& a : arguments)
        partes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& p : partes)
        argv.push_back(p.data());
    argv.push_back(nullptr);
    int tubo[2];
    if (program.isEmpty() || ::pipe2(tubo, O_CLOEXEC) != 0)
        return 127;
    const pid_t primero = ::fork();
    if (primero < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        return 127;
    }
    if (primero == 0) {
        // The watcher, left to init once the first child is gone: runs the program and writes its
        // exit code into the pipe (nobody reads it once the wait is over).
        ::close(tubo[0]);
        const pid_t vigia = ::fork();
        if (vigia != 0)
            ::_exit(vigia < 0 ? 1 : 0);
        ::setsid();
        struct sigaction ignorar = {};
        ignorar.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignorar, nullptr);
        const pid_t abridor = ::fork();
        if (abridor == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int estado = 0;
        unsigned char codigo = 127;
        if (abridor > 0) {
            while (::waitpid(abridor, &estado, 0) < 0 && errno == EINTR) {
            }
            codigo = WIFEXITED(estado) ? static_cast<unsigned char>(WEXITSTATUS(estado)) : 128;
        }
        [[maybe_unused]] const ssize_t escrito = ::write(tubo[1], &codigo, 1);
        ::_exit(0);
    }
    ::close(tubo[1]);
    int estado = 0;
    while (::waitpid(primero, &estado, 0) < 0 && errno == EINTR) {
    }
    int resultado = -1;
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        pollfd p{tubo[0], POLLIN, 0};
        const int listo = ::poll(&p, 1, 20);
        if (listo > 0) {
            unsigned char codigo = 0;
            resultado = ::read(tubo[0], &codigo, 1) == 1 ? int(codigo) : 127;
            break;
        }
        if (listo < 0 && errno != EINTR)
            break;
        if (reloj.elapsed() >= milliseconds)
            break;
        if (canRunEventLoop())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    ::close(tubo[0]);
    return resultado;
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
            vb::vbExclamation, boxTitle);
        return false;
    }
    // The opener ends at once, with a failure, when no program opens the address (no browser): that is
    // told. One that is still at work after a moment has handed the address on.
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const int codigo =
        abridor.isEmpty() ? 127 : StartOnItsOwnAndWatch(abridor, {url.toString(QUrl::FullyEncoded)}, 3000);
    if (codigo > 0) {
        vb::MsgBox(QStringLiteral("No se ha podido abrir la %1 %2: no hay ningún programa que la abra.")
                       .arg(web ? QStringLiteral("página") : QStringLiteral("dirección"), url.toString()),
                   vb::vbCritical, boxTitle);
        return false;
    }
    return true;
}

} // namespace win
