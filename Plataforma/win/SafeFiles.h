#pragma once
// Work on the entries of one open folder by their names, never through a path rebuilt from a name:
// a name is whatever bytes the folder holds ("\" included), a name holding "/" is refused, and a
// symbolic link is never followed. And the durable replacement of a file by another of its folder.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <ctime>
#include <functional>

namespace win {

class FolderHandle {
public:
    enum class Kind { Missing, File, Folder, Link, Other };

    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;

    // Opens the folder the path names; links on the way are followed ("\" is read as "/"). False
    // when it is not a folder or cannot be opened.
    bool Open(const QString& path);
    // Opens the entry `name` of this folder into `child` when it is a real folder (a link is not
    // followed). False otherwise.
    bool OpenChild(const QByteArray& name, FolderHandle& child) const;
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    // The names of the folder's entries as stored, without "." and "..". False when it cannot be read.
    bool Entries(QList<QByteArray>& names) const;
    // What the entry is, the entry itself (a link is a Link whatever it points to).
    Kind KindOf(const QByteArray& name) const;
    // Last modification of the entry itself; 0 when it does not exist.
    std::time_t ModifiedAt(const QByteArray& name) const;
    // Removes the entry when it is a file or a link (the link itself). False otherwise, or when it
    // cannot be removed.
    bool RemoveFile(const QByteArray& name) const;
    // Removes the entry when it is an empty real folder.
    bool RemoveFolder(const QByteArray& name) const;
    // Gives the owner write permission back on a regular file (clears the read-only mark). False
    // for anything else: a link's target is never touched.
    bool ClearReadOnly(const QByteArray& name) const;

    // Creates a new, private file of this folder under a fresh name (never an entry that is there)
    // and opens it for writing into `file`, which closes it; `name` receives the entry's name. False
    // when it cannot be made.
    bool CreateNewFile(QFile& file, QByteArray& name) const;
    // Renames the entry `from` to `to` in this folder: what `to` was (a file, a link itself, never
    // what a link leads to, nor the other names of a file with several) is replaced. False when it
    // cannot be renamed.
    bool Rename(const QByteArray& from, const QByteArray& to) const;

    // A name that is one entry of a folder: not empty, not "." or "..", no "/" and no NUL.
    static bool IsEntryName(const QByteArray& name);

private:
    int m_fd = -1;
};

// Puts `source`, a file of the same file system, in place of `target` by one rename, so that a
// power cut leaves either file whole: the source's data reach the disk before the rename, and the
// folder's new entry after it. With `overwrite` false an existing target is never replaced: that is
// a failure. False with the reason in `error` when the source could not be synced or renamed; the
// target is then as it was.
bool ReplaceFileDurably(const QString& source, const QString& target, QString* error = nullptr,
                        bool overwrite = true);

// Writes `target` (a path of an existing folder) as a new file of its folder that `write` fills, then
// renames it over the target: a link there is replaced, never followed, a file with another name
// elsewhere is not written through, and a kill or a full disk leaves the target as it was. With
// `ownerOnly` the file is readable by its owner only from its creation. False, with nothing left of
// the new file, when it cannot be made, when `write` answers false or a write failed, or when it
// cannot be renamed.
bool WriteFileInPlaceOf(const QString& target, const std::function<bool(QFile&)>& write, bool ownerOnly = false);

} // namespace win
