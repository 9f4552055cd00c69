#include "win/SafeFiles.h"

#include "win/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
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

// 64 bits from the kernel's generator; a short read or an error falls back on the clock and the
// address space, never a fixed sequence.
quint64 randomBits()
{
    quint64 value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::getrandom(bytes + got, sizeof value - got, 0);
        if (n > 0) {
            got += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        struct timespec t {};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return value ^ (quint64(t.tv_nsec) << 20) ^ quint64(t.tv_sec) ^ quint64(reinterpret_cast<quintptr>(&t));
    }
    return value;
}

// The umask of the process, read without changing it.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    }
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

mode_t modeOf(FinalMode mode)
{
    return mode == FinalMode::OwnerOnly ? mode_t(0600) : mode_t(0666 & ~currentUmask());
}

mode_t modeOf(FinalMode mode, int permissions)
{
    return permissions >= 0 ? mode_t(permissions) : modeOf(mode);
}

// Renames an entry to a name of the same or another folder of the file system, never over an entry
// that is there.
bool renameNew(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system without the exclusive rename: a second name that fails when taken.
    if ((errno != EINVAL && errno != ENOSYS) || ::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) != 0)
        return false;
    ::unlinkat(fromFolder, from.constData(), 0);
    return true;
}

mode_t modeOfPermissions(QFileDevice::Permissions p)
{
    const uint bits = uint(p.toInt());
    return mode_t((((bits >> 12) & 7u) << 6) | (((bits >> 4) & 7u) << 3) | (bits & 7u));
}

// Whether a process of that id runs (one of another user's counts as running).
bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid == ::getpid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

std::function<bool(StagedFile::Step, const QString&)>& stepHook()
{
    static std::function<bool(StagedFile::Step, const QString&)> hook;
    return hook;
}

// Whether a test's hook lets the step of a commit towards `target` go on.
bool stepAllowed(StagedFile::Step s, const QString& target)
{
    const auto& hook = stepHook();
    return !hook || hook(s, target);
}

// The permissions of the regular file `name` of the folder, the entry itself; -1 when there is none.
int permissionsOfEntry(const FolderHandle& folder, const QByteArray& name)
{
    struct stat st {};
    if (!folder.IsOpen() || ::fstatat(folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return -1;
    return int(st.st_mode & 07777);
}

// A descriptor of the entry itself (never a link) with its data on the disk; -1 when it is not a
// regular file or cannot be synced. The file keeps its private mode: it takes its final one only once
// it has its name (takeFinalMode), so that a temporary a kill leaves behind is never readable by others.
int syncedEntry(const FolderHandle& folder, const QByteArray& name, const std::function<bool(StagedFile::Step)>& step)
{
    const int fd = ::openat(folder.Descriptor(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && step(StagedFile::Step::Sync) && syncDescriptor(fd);
    if (!ok) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The final mode of a file that has its name, on the descriptor kept from before its rename, which
// is closed. A mode that cannot be set is no failure: the file is in place, readable by its owner only.
void takeFinalMode(int& fd, mode_t mode, const std::function<bool(StagedFile::Step)>& step)
{
    if (fd < 0)
        return;
    if (step(StagedFile::Step::Mode))
        ::fchmod(fd, mode);
    ::close(fd);
    fd = -1;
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

bool FolderHandle::CreateNewFile(QFile& file, QByteArray& name, const QByteArray& forName) const
{
    name.clear();
    if (m_fd < 0)
        return false;
    const QByteArray stem = forName.isEmpty() ? QByteArray("dekor") : forName;
    for (int intento = 0; intento < 100; ++intento) {
        const QByteArray candidato = TemporaryNameFor(stem);
        const int fd =
            ::openat(m_fd, candidato.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

bool FolderHandle::CreateNewFolder(QByteArray& name, const QByteArray& forName) const
{
    name.clear();
    if (m_fd < 0)
        return false;
    for (int intento = 0; intento < 100; ++intento) {
        const QByteArray candidato = TemporaryNameFor(forName.isEmpty() ? QByteArray("dekor") : forName, true);
        if (::mkdirat(m_fd, candidato.constData(), 0700) == 0) {
            name = candidato;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool FolderHandle::RemoveTree(const QByteArray& name) const
{
    switch (KindOf(name)) {
    case Kind::Missing:
        return false;
    case Kind::Folder: {
        FolderHandle child;
        QList<QByteArray> names;
        if (!OpenChild(name, child) || !child.Entries(names))
            return false;
        bool all = true;
        for (const QByteArray& n : names)
            all = child.RemoveTree(n) && all;
        child.Close();
        return all && RemoveFolder(name);
    }
    default:
        return RemoveFile(name);
    }
}

bool FolderHandle::Sync() const
{
    return m_fd >= 0 && syncDescriptor(m_fd);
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

bool SyncDescriptor(int fd)
{
    return syncDescriptor(fd);
}

QByteArray TemporaryNameFor(const QByteArray& name, bool folder)
{
    char random[17];
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(randomBits()));
    return '.' + name.left(96) + ".dk-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray(random, 16) +
           (folder ? ".dir" : ".tmp");
}

bool IsTemporaryName(const QByteArray& entry, qint64* pid)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..*\\.dk-([1-9][0-9]{0,9})-[0-9a-f]{16}\\.(tmp|dir)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 keeps every byte of the name one character.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(entry));
    if (!match.hasMatch())
        return false;
    if (pid)
        *pid = match.captured(1).toLongLong();
    return true;
}

namespace {

// The leftovers of the folder whose names begin with `prefix` (all of ours when empty).
int removeLeftovers(const QString& folder, const QByteArray& prefix)
{
    FolderHandle dir;
    QList<QByteArray> names;
    if (folder.isEmpty() || !dir.Open(folder) || !dir.Entries(names))
        return 0;
    int removed = 0;
    for (const QByteArray& name : names) {
        qint64 pid = 0;
        if (!name.startsWith(prefix) || !IsTemporaryName(name, &pid) || processRuns(pid))
            continue;
        const FolderHandle::Kind kind = dir.KindOf(name);
        // A folder under a file's name, or a file under a folder's, is not one of ours.
        const bool folderName = name.endsWith(".dir");
        if (kind == FolderHandle::Kind::Folder ? !folderName
                                               : (kind != FolderHandle::Kind::Link && kind != FolderHandle::Kind::File))
            continue;
        if (dir.RemoveTree(name))
            ++removed;
    }
    if (removed > 0)
        dir.Sync();
    return removed;
}

} // namespace

int RemoveLeftovers(const QString& folder)
{
    return removeLeftovers(folder, QByteArray());
}

int RemoveLeftoversOf(const QString& target)
{
    const QFileInfo info(NativePath(target));
    const QByteArray name = QFile::encodeName(info.fileName());
    if (!FolderHandle::IsEntryName(name))
        return 0;
    return removeLeftovers(info.absolutePath(), '.' + name.left(96) + ".dk-");
}

// ---- StagedFile ----------------------------------------------------------------------------------

StagedFile::~StagedFile()
{
    Discard();
}

void StagedFile::SetStepHook(std::function<bool(Step, const QString&)> hook)
{
    stepHook() = std::move(hook);
}

bool StagedFile::step(Step s) const
{
    return stepAllowed(s, m_target);
}

bool StagedFile::Create(const QString& target, FinalMode mode)
{
    Discard();
    const QFileInfo info(target);
    const QByteArray name = QFile::encodeName(info.fileName());
    m_target = target;
    m_mode = mode;
    m_permissions = -1;
    m_finished = false;
    if (!m_folder.Open(info.absolutePath()) || !FolderHandle::IsEntryName(name) ||
        m_folder.KindOf(name) == FolderHandle::Kind::Folder || !step(Step::Create) ||
        !m_folder.CreateNewFile(m_file, m_temporary, name)) {
        const int error = m_folder.KindOf(name) == FolderHandle::Kind::Folder ? EISDIR : errno;
        m_temporary.clear();
        m_folder.Close();
        errno = error;
        return false;
    }
    m_name = name;
    return true;
}

QString StagedFile::TemporaryPath() const
{
    if (m_temporary.isEmpty())
        return QString();
    return QFileInfo(m_target).absoluteDir().filePath(QFile::decodeName(m_temporary));
}

bool StagedFile::Finish()
{
    if (m_temporary.isEmpty())
        return false;
    if (m_finished)
        return true;
    bool ok = !m_file.isOpen() || m_file.flush();
    ok = ok && m_file.error() == QFileDevice::NoError;
    m_file.close();
    ok = ok && m_file.error() == QFileDevice::NoError;
    // The descriptor of the entry as it is now: a writer that worked by path may have replaced it.
    if (ok)
        m_entry = syncedEntry(m_folder, m_temporary, [this](Step s) { return step(s); });
    ok = ok && m_entry >= 0;
    if (!ok) {
        const int error = errno;
        Discard();
        errno = error;
        return false;
    }
    m_finished = true;
    return true;
}

bool StagedFile::Commit()
{
    return commit(true);
}

bool StagedFile::CommitAsNew()
{
    return commit(false);
}

void StagedFile::SetFinalPermissions(QFileDevice::Permissions permissions)
{
    m_permissions = int(modeOfPermissions(permissions));
}

void StagedFile::KeepTargetPermissions()
{
    if (const int kept = permissionsOfEntry(m_folder, m_name); kept >= 0)
        m_permissions = kept;
}

bool StagedFile::commit(bool replace)
{
    if (!Finish())
        return false;
    const int fd = m_folder.Descriptor();
    if (!step(Step::Rename) || !(replace ? m_folder.Rename(m_temporary, m_name)
                                         : renameNew(fd, m_temporary, fd, m_name))) {
        const int error = errno;
        Discard();
        errno = error;
        return false;
    }
    m_temporary.clear();
    m_finished = false;
    takeFinalMode(m_entry, modeOf(m_mode, m_permissions), [this](Step s) { return step(s); });
    // The file is in place: a folder that cannot be synced is no failure any more.
    if (step(Step::SyncFolder))
        m_folder.Sync();
    m_folder.Close();
    return true;
}

void StagedFile::Discard()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_entry >= 0)
        ::close(std::exchange(m_entry, -1));
    if (!m_temporary.isEmpty())
        m_folder.RemoveFile(m_temporary);
    m_temporary.clear();
    m_finished = false;
    m_folder.Close();
}

// ---- StagingFolder -------------------------------------------------------------------------------

StagingFolder::~StagingFolder()
{
    Discard();
}

bool StagingFolder::Create(const QString& target, FinalMode mode)
{
    Discard();
    const QFileInfo info(target);
    const QByteArray name = QFile::encodeName(info.fileName());
    m_target = target;
    m_mode = mode;
    m_permissions = -1;
    if (!m_folder.Open(info.absolutePath()) || !FolderHandle::IsEntryName(name) ||
        m_folder.KindOf(name) == FolderHandle::Kind::Folder || !m_folder.CreateNewFolder(m_staging, name)) {
        m_staging.clear();
        m_folder.Close();
        return false;
    }
    m_name = name;
    return true;
}

QString StagingFolder::Path() const
{
    if (m_staging.isEmpty())
        return QString();
    return QFileInfo(m_target).absoluteDir().filePath(QFile::decodeName(m_staging) + QLatin1Char('/') +
                                                      QFile::decodeName(m_name));
}

bool StagingFolder::Commit()
{
    return commit(true);
}

bool StagingFolder::CommitAsNew()
{
    return commit(false);
}

bool StagingFolder::commit(bool replace)
{
    FolderHandle inner;
    const auto step = [this](StagedFile::Step s) { return stepAllowed(s, m_target); };
    int entry = -1;
    bool ok = IsStaged() && m_folder.OpenChild(m_staging, inner) &&
              inner.KindOf(m_name) == FolderHandle::Kind::File && (entry = syncedEntry(inner, m_name, step)) >= 0;
    ok = ok && step(StagedFile::Step::Rename) &&
         (replace ? ::renameat(inner.Descriptor(), m_name.constData(), m_folder.Descriptor(), m_name.constData()) == 0
                  : renameNew(inner.Descriptor(), m_name, m_folder.Descriptor(), m_name));
    if (ok) {
        takeFinalMode(entry, modeOf(m_mode, m_permissions), step);
        if (step(StagedFile::Step::SyncFolder))
            m_folder.Sync();
    } else if (entry >= 0) {
        const int error = errno;
        ::close(entry);
        errno = error;
    }
    const int error = errno;
    inner.Close();
    Discard();
    errno = error;
    return ok;
}

void StagingFolder::SetFinalPermissions(QFileDevice::Permissions permissions)
{
    m_permissions = int(modeOfPermissions(permissions));
}

void StagingFolder::KeepTargetPermissions()
{
    if (const int kept = permissionsOfEntry(m_folder, m_name); kept >= 0)
        m_permissions = kept;
}

void StagingFolder::Discard()
{
    if (!m_staging.isEmpty())
        m_folder.RemoveTree(m_staging);
    m_staging.clear();
    m_folder.Close();
}

namespace {

bool writeStaged(const QString& target, const std::function<bool(QFile&)>& write, FinalMode mode, int permissions)
{
    StagedFile staged;
    if (!staged.Create(target, mode))
        return false;
    if (permissions >= 0)
        staged.SetFinalPermissions(mode_t(permissions));
    if (!write(staged.File()))
        return false; // the temporary goes with the staged file
    return staged.Commit();
}

} // namespace

bool WriteFileInPlaceOf(const QString& target, const std::function<bool(QFile&)>& write, bool ownerOnly)
{
    return writeStaged(target, write, ownerOnly ? FinalMode::OwnerOnly : FinalMode::UserFile, -1);
}

bool WriteFileInPlaceOfWithPermissions(const QString& target, const std::function<bool(QFile&)>& write,
                                       mode_t permissions)
{
    return writeStaged(target, write, FinalMode::OwnerOnly, int(permissions & 07777));
}

} // namespace win
