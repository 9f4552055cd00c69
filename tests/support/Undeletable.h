#pragma once
// A file that no process can delete or change while the object lives, root included: immutable
// where the file system allows it (as root), else its folder made read-only. Header only.
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testing_support {

class Undeletable {
public:
    explicit Undeletable(const QString& file) : m_file(file), m_folder(QFileInfo(file).absolutePath())
    {
        m_immutable = setImmutable(true);
        if (!m_immutable) {
            m_folderPermissions = QFile::permissions(m_folder);
            QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            m_readOnlyFolder = true;
        }
    }
    ~Undeletable()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_readOnlyFolder)
            QFile::setPermissions(m_folder, m_folderPermissions);
    }
    Undeletable(const Undeletable&) = delete;
    Undeletable& operator=(const Undeletable&) = delete;

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = false;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_file;
    QString m_folder;
    bool m_immutable = false;
    bool m_readOnlyFolder = false;
    QFileDevice::Permissions m_folderPermissions;
};

} // namespace testing_support
