#include "win/FileLock.h"

#include "win/Folders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace win {

namespace {

// A new file is created exclusively (when `create`); an existing one is opened as it is, never
// through a link.
int openForLock(const QByteArray& name, bool create)
{
    if (!create)
        return ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

bool lockWhole(int fd, bool wait)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0; // to the end of the file, however long it grows
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// True when the path still names the file that is open: the holder before us may have deleted it,
// or put another in its place, between our open and our lock.
bool stillNamed(int fd, const QByteArray& name)
{
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::lstat(name.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FileLock::~FileLock()
{
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool FileLock::Lock(const QString& path)
{
    return acquire(path, true, true);
}

bool FileLock::TryLock(const QString& path)
{
    return acquire(path, false, true);
}

bool FileLock::TryLockExisting(const QString& path)
{
    return acquire(path, false, false);
}

bool FileLock::acquire(const QString& path, bool wait, bool create)
{
    Release();
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(NativePath(path));
    // Each retry means another holder replaced the file meanwhile, so progress is being made; a
    // busy writer on a loaded machine can do that many times in a row before a waiter wakes up,
    // and giving up early would refuse a write that only had to wait.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        const int fd = openForLock(name, create);
        if (fd < 0)
            return false;
        if (!lockWhole(fd, wait)) {
            ::close(fd);
            return false;
        }
        if (stillNamed(fd, name)) {
            m_fd = fd;
            m_path = path;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void FileLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor of the description releases its lock
    m_fd = -1;
    m_path.clear();
}

bool FileLock::Truncate()
{
    return m_fd >= 0 && ::ftruncate(m_fd, 0) == 0;
}

} // namespace win
