#pragma once
// A lock on a whole file, held by this object at most as long as the process lives: an open file
// description lock, which the system releases when the file is closed or the process ends, however
// it ends. Another object, in this process or another, cannot lock the file meanwhile.
#include <QString>

namespace win {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Opens the file for reading and writing (creating it exclusively when missing; an existing file
    // is never emptied) and locks it, waiting while someone else holds it. Releases what this object
    // held before. False when the file cannot be opened or locked.
    bool Lock(const QString& path);
    // The same, but false at once when someone else holds the lock.
    bool TryLock(const QString& path);
    // As TryLock, but never creates the file: false when it does not exist. For testing whether a
    // file is still held without leaving one behind.
    bool TryLockExisting(const QString& path);
    // Unlocks and closes the file. Nothing happens when nothing is held.
    void Release();

    bool IsLocked() const { return m_fd >= 0; }
    const QString& Path() const { return m_path; }
    // The open file while locked (-1 otherwise).
    int Descriptor() const { return m_fd; }
    // Empties the locked file; false when nothing is held or it fails.
    bool Truncate();

private:
    bool acquire(const QString& path, bool wait, bool create);

    int m_fd = -1;
    QString m_path;
};

} // namespace win
