#include "win/SafeFiles.h"

#include "win/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace win {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// fsync, where a file system that cannot sync (EINVAL) is not an error: there is nothing more to do.
bool syncDescriptor(int fd)
{
    for (;;) {
        if (::fsync(fd) == 0)
            return true;
        if (errno == EINTR)
            continue;
        return errno == EINVAL || errno == EROFS;
    }
}

} // namespace

FolderHandle::~FolderHandle()
{
    Close();
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void FolderHandle::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FolderHandle::Open(const QString& path)
{
    Close();
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(NativePath(path));
    m_fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_fd >= 0;
}

bool FolderHandle::OpenChild(const QByteArray& name, FolderHandle& child) const
{
    child.Close();
    if (m_fd < 0 || !IsEntryName(name))
        return false;
    child.m_fd = ::openat(m_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return child.m_fd >= 0;
}

bool FolderHandle::Entries(QList<QByteArray>& names) const
{
    names.clear();
    if (m_fd < 0)
        return false;
    // The listing takes a descriptor of its own, from the start of the folder.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names << n;
        errno = 0;
    }
    const bool correcto = errno == 0;
    ::closedir(dir);
    return correcto;
}

FolderHandle::Kind FolderHandle::KindOf(const QByteArray& name) const
{
    struct stat st {};
    if (m_fd < 0 || !IsEntryName(name) || ::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    return Kind::Other;
}

std::time_t FolderHandle::ModifiedAt(const QByteArray& name) const
{
    struct stat st {};
    if (m_fd < 0 || !IsEntryName(name) || ::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    return st.st_mtime;
}

bool FolderHandle::RemoveFile(const QByteArray& name) const
{
    const Kind kind = KindOf(name);
    if (kind == Kind::Missing || kind == Kind::Folder)
        return false;
    return ::unlinkat(m_fd, name.constData(), 0) == 0;
}

bool FolderHandle::RemoveFolder(const QByteArray& name) const
{
    if (KindOf(name) != Kind::Folder)
        return false;
    return ::unlinkat(m_fd, name.constData(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::ClearReadOnly(const QByteArray& name) const
{
    if (m_fd < 0 || !IsEntryName(name))
        return false;
    // Opened without following a link and without blocking on a fifo; the mode is changed on what
    // was opened, so a swap of the entry meanwhile changes nothing else.
    const int fd = ::openat(m_fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool correcto = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (correcto && (st.st_mode & S_IWUSR) == 0)
        correcto = ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR) == 0;
    ::close(fd);
    return correcto;
}

bool FolderHandle::CreateNewFile(QFile& file, QByteArray& name) const
{
    name.clear();
    if (m_fd < 0)
        return false;
    for (int intento = 0; intento < 100; ++intento) {
        const QByteArray candidato =
            ".dekor-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(quint32(std::rand()), 36) + ".tmp";
        const int fd =
            ::openat(m_fd, candidato.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlinkat(m_fd, candidato.constData(), 0);
            return false;
        }
        name = candidato;
        return true;
    }
    return false;
}

bool FolderHandle::Rename(const QByteArray& from, const QByteArray& to) const
{
    if (m_fd < 0 || !IsEntryName(from) || !IsEntryName(to))
        return false;
    return ::renameat(m_fd, from.constData(), m_fd, to.constData()) == 0;
}

bool FolderHandle::IsEntryName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

bool ReplaceFileDurably(const QString& source, const QString& target, QString* error, bool overwrite)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QByteArray from = QFile::encodeName(NativePath(source));
    const QByteArray to = QFile::encodeName(NativePath(target));
    if (from.isEmpty() || to.isEmpty())
        return fail(QStringLiteral("no file given"));

    const int fd = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errnoText(errno));
    const bool synced = syncDescriptor(fd);
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        return fail(errnoText(syncError));

    if (overwrite) {
        if (::rename(from.constData(), to.constData()) != 0)
            return fail(errnoText(errno));
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // A file system without the exclusive rename: a new name that fails when taken, then the old goes.
        if (errno != EINVAL && errno != ENOSYS)
            return fail(errnoText(errno));
        if (::link(from.constData(), to.constData()) != 0)
            return fail(errnoText(errno));
        ::unlink(from.constData());
    }

    // The rename itself lasts once the folder is synced; the file is in place already, so a folder
    // that cannot be synced is not a failure.
    const QByteArray folder = QFile::encodeName(QFileInfo(NativePath(target)).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        syncDescriptor(dir);
        ::close(dir);
    }
    if (error)
        error->clear();
    return true;
}

bool WriteFileInPlaceOf(const QString& target, const std::function<bool(QFile&)>& write, bool ownerOnly)
{
    const QFileInfo info(target);
    FolderHandle folder;
    const QByteArray name = QFile::encodeName(info.fileName());
    QFile out;
    QByteArray temporary;
    if (!folder.Open(info.absolutePath()) || !FolderHandle::IsEntryName(name) ||
        folder.KindOf(name) == FolderHandle::Kind::Folder || !folder.CreateNewFile(out, temporary))
        return false;
    bool ok = !ownerOnly || ::fchmod(out.handle(), 0600) == 0;
    ok = ok && write(out);
    out.close();
    if (!ok || out.error() != QFileDevice::NoError || !folder.Rename(temporary, name)) {
        folder.RemoveFile(temporary); // no half-written file
        return false;
    }
    return true;
}

} // namespace win
