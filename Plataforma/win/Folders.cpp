/*
 * Finds the folders the program works with, forms temporary names, and creates, empties or
 * write-protects files through direct system calls. Paths from callers have their backslashes
 * turned before the system sees them. The temporary folder has two levels: a private one per user,
 * and inside it an optional one per process, whose path and bare name are kept in two function
 * statics. While that path is empty TempFolder answers the user's folder; UseProcessTempFolder
 * fills both statics and ReleaseProcessTempFolder empties them.
 */
#include "win/Folders.h"

#include "win/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

QString withoutFinalSlash(QString path)
{
    // The size test keeps the root whole: "/" stays "/", while "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(NativePath(path));
}

} // namespace

QString NativePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString ProgramFolder()
{
    // The kernel's link names the running executable even before a QCoreApplication exists; the
    // application object and then the current folder serve only when it cannot be read.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!exe.isEmpty())
        return QFileInfo(exe).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return CurrentFolder();
}

QString CurrentFolder()
{
    return withoutFinalSlash(QDir::currentPath());
}

QString WindowsFolder()
{
    QString folder = qEnvironmentVariable("DEKOR_WINDIR");
    if (folder.isEmpty()) {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME counts as unset; otherwise the settings would move with the
        // current folder.
        if (config.isEmpty() || !QDir::isAbsolutePath(config))
            config = QDir::homePath() + QStringLiteral("/.config");
        folder = config + QStringLiteral("/TZK");
    }
    folder = withoutFinalSlash(QDir::cleanPath(NativePath(folder)));
    QDir().mkpath(folder);
    return folder;
}

QString SystemFolder()
{
    return WindowsFolder();
}

namespace {
// The folder of UseProcessTempFolder, ending in "/", and its name in the user's temporary folder.
QString& processTempFolder()
{
    static QString folder;
    return folder;
}
QByteArray& processTempName()
{
    static QByteArray name;
    return name;
}

QString userTempFolder();
} // namespace

QString TempFolder()
{
    if (!processTempFolder().isEmpty())
        return processTempFolder();
    return userTempFolder();
}

bool UseProcessTempFolder(const QByteArray& forName)
{
    // The folder of an earlier call goes first: its name is overwritten below, and this process
    // could no longer remove it.
    ReleaseProcessTempFolder();
    const QString folder = userTempFolder();
    if (folder.isEmpty())
        return false;
    RemoveLeftovers(folder);
    FolderHandle handle;
    QByteArray name;
    if (!handle.Open(folder) || !handle.CreateNewFolder(name, forName))
        return false;
    // Set only after the folder exists. The bare name is kept beside the path because RemoveTree
    // takes an entry of the opened parent folder.
    processTempName() = name;
    processTempFolder() = folder + QFile::decodeName(name) + QLatin1Char('/');
    return true;
}

void ReleaseProcessTempFolder()
{
    if (processTempName().isEmpty())
        return;
    FolderHandle handle;
    if (handle.Open(userTempFolder()))
        handle.RemoveTree(processTempName());
    processTempName().clear();
    processTempFolder().clear();
}

namespace {
QString userTempFolder()
{
    const QString folder = withoutFinalSlash(QDir::tempPath()) + QStringLiteral("/DEKOR-") + QString::number(geteuid());
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // An existing entry must be our own real folder, and nobody else's to read.
    struct stat st {};
    // lstat sees a link as a link, so S_ISDIR refuses it. This must come before chmod, which would
    // follow the link.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return QString();
    // Any group or other bit triggers the repair: 0755 & 077 is 055, so the mode becomes 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return QString();
    return folder + QLatin1Char('/');
}
} // namespace

QString TempFileName(const QString& folder, const QString& prefix, unsigned number)
{
    // No folder is no place for the file: never the current folder.
    QString dir = NativePath(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return QString();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QString start = dir + prefix.left(3);
    auto nameOf = [&](unsigned n) { return start + QString::number(n, 16).toUpper() + QStringLiteral(".TMP"); };

    // 0x12345 becomes 0x2345, but 0x10000 becomes 0 and so takes the path that creates a file.
    number &= 0xFFFF;
    if (number != 0)
        return nameOf(number);

    // A random start keeps processes that ask at the same moment apart; O_EXCL settles the rest.
    unsigned n = QRandomGenerator::global()->bounded(1u, 0x10000u);
    // Starting from 1 to 0xFFFF and wrapping past 0, the 0xFFFF tries visit each number once.
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        const QString candidate = nameOf(n);
        const QByteArray path = QFile::encodeName(candidate);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a taken name is worth another number; a different error, such as a denied folder,
        // ends the search.
        if (errno != EEXIST)
            return QString();
        n = n == 0xFFFF ? 1 : n + 1;
    }
    return QString();
}

bool RecreateFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = encoded(path);
    // The 0600 applies only to a file created here; one that is emptied keeps its mode.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString ShortPathName(const QString& path)
{
    return path;
}

bool IsReadOnly(const QString& path)
{
    struct stat st {};
    const QByteArray name = encoded(path);
    return !path.isEmpty() && ::stat(name.constData(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool SetReadOnly(const QString& path, bool readOnly)
{
    struct stat st {};
    const QByteArray name = encoded(path);
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    // The two directions are not inverses: 0664 becomes 0444, and then 0644, since only the
    // owner's bit returns.
    mode = readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    return ::chmod(name.constData(), mode) == 0;
}

} // namespace win
