#pragma once
// The permissions of files as the tests check them, and the umask a test sets for itself.
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace testing_support {

// The permission bits of the entry itself (a link's own); 0 when it does not exist.
inline mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
}

// Sets the umask for a test (and the programs it starts) and gives the earlier one back.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

} // namespace testing_support
