#pragma once
// Work on the entries of one open folder by their names, never through a path rebuilt from a name:
// a name is whatever bytes the folder holds ("\" included), a name holding "/" is refused, and a
// symbolic link is never followed. And the one way a file is written in place of another: a new file
// of the target's folder, written, synced and renamed over the target, its folder synced after.
//
// The temporaries of that writing have names of our own, recognisable by a cleanup:
//   .<name>.dk-<pid>-<16 hex>.tmp   a file being written in place of <name> (the staged file)
//   .<name>.dk-<pid>-<16 hex>.dir   a staging folder for files written in place of <name>
// where <name> is the target's name cut to 96 bytes, <pid> the process that made it and the hex
// digits 64 random bits from the kernel (getrandom). A file is created O_EXCL with mode 0600 and a
// folder with mode 0700, so nobody else reads what is written, from its first byte.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <ctime>
#include <sys/types.h>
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

    // Creates a new, private file of this folder (mode 0600) under a fresh temporary name of ours for
    // `forName` ("dekor" when empty; never an entry that is there) and opens it for writing into
    // `file`, which closes it; `name` receives the entry's name. False when it cannot be made.
    bool CreateNewFile(QFile& file, QByteArray& name, const QByteArray& forName = QByteArray()) const;
    // Creates a new folder of this folder (mode 0700) under a fresh staging name of ours for
    // `forName`; `name` receives its name. False when it cannot be made.
    bool CreateNewFolder(QByteArray& name, const QByteArray& forName) const;
    // Removes the entry: a file or a link itself, or a real folder with everything it holds (links
    // inside removed as links, never followed). False when something of it is left.
    bool RemoveTree(const QByteArray& name) const;
    // Syncs the folder itself, so that the renames and removals made in it last. A file system that
    // cannot sync a folder is no failure.
    bool Sync() const;
    int Descriptor() const { return m_fd; }
    // Renames the entry `from` to `to` in this folder: what `to` was (a file, a link itself, never
    // what a link leads to, nor the other names of a file with several) is replaced. False when it
    // cannot be renamed.
    bool Rename(const QByteArray& from, const QByteArray& to) const;

    // A name that is one entry of a folder: not empty, not "." or "..", no "/" and no NUL.
    static bool IsEntryName(const QByteArray& name);

private:
    int m_fd = -1;
};

// Puts what was written through the descriptor on the disk (fsync), a call cut by a signal made again;
// a file system that cannot sync (EINVAL, EROFS) is no failure, there being nothing more to do.
bool SyncDescriptor(int fd);

// A fresh temporary name of ours for a file (`folder` false) or a staging folder written in place of
// `name`, as described above.
QByteArray TemporaryNameFor(const QByteArray& name, bool folder = false);
// Whether `entry` is a temporary name of ours; `pid` then receives the process that made it.
bool IsTemporaryName(const QByteArray& entry, qint64* pid = nullptr);
// Removes from `folder` the temporaries of ours (files, links, staging folders with what they hold)
// whose process is no longer running; those of a running process, this one among them, stay. Links
// are removed as links, never followed. The number of entries removed.
int RemoveLeftovers(const QString& folder);
// The same for the temporaries written in place of `target` only, in its folder: for a folder others
// may share (another workstation's processes are not seen running from here), where only the one who
// holds the target may judge its temporaries.
int RemoveLeftoversOf(const QString& target);

// The mode a written file takes once it has its name (private until then): readable by its owner
// only, or the mode a new file of the user's has (0666 less the umask).
enum class FinalMode { OwnerOnly, UserFile };

// A file written in place of a target, named only when it is committed: created in the target's
// folder as a private temporary (see above), filled through File() or, for a writer that needs a
// path, at TemporaryPath(); Commit() syncs it, renames it over the target (a link there is replaced,
// never followed), gives it its final mode and syncs the folder: a temporary a kill leaves is private. A staged file that is discarded,
// destroyed uncommitted or fails on the way is removed; the target is then as it was.
class StagedFile {
public:
    // The steps of a commit, in their order, for a test's seam (the mode is set once the file has
    // its name: a failure there leaves the file in place, readable by its owner only).
    enum class Step { Create, Sync, Rename, Mode, SyncFolder };

    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary of `target` (a path of an existing folder). False when the folder cannot
    // be opened, the target is a folder or the temporary cannot be made.
    bool Create(const QString& target, FinalMode mode = FinalMode::UserFile);
    // The temporary, open for writing, while it is staged and not finished.
    QFile& File() { return m_file; }
    QString TemporaryPath() const;
    QString Target() const { return m_target; }
    bool IsStaged() const { return !m_temporary.isEmpty(); }
    // Gives the file, at its commit, exactly these permissions in place of its final mode (those of
    // a file it replaces, for instance).
    void SetFinalPermissions(mode_t permissions) { m_permissions = int(permissions & 07777); }
    // Ends the writing: a write or a sync that failed is a failure, and the temporary is then
    // removed. The file keeps its temporary name and its private mode.
    bool Finish();
    // Finishes the file when not done, then renames it over the target and syncs the folder. False
    // when any step failed: nothing of the temporary is left and the target is as it was.
    bool Commit();
    // As Commit(), but never over an entry of the target's name: one there (made meanwhile by another
    // run) is a failure, and it stays as it was.
    bool CommitAsNew();
    // Removes the temporary; the target is untouched.
    void Discard();
    // The same as Qt's permissions (QFile::permissions() of the file replaced): the owner's, group's
    // and others' bits.
    void SetFinalPermissions(QFileDevice::Permissions permissions);
    // Gives the file, at its commit, the permissions of the regular file it replaces, read from the
    // entry itself (a link there is not followed); with none there, its final mode stays.
    void KeepTargetPermissions();

    // Called before each step of every staged file; a step it answers false for fails. For tests.
    static void SetStepHook(std::function<bool(Step, const QString& target)> hook);

private:
    bool step(Step s) const;
    bool commit(bool replace);

    FolderHandle m_folder;
    QFile m_file;
    QString m_target;
    QByteArray m_name;
    QByteArray m_temporary;
    FinalMode m_mode = FinalMode::UserFile;
    int m_permissions = -1; // set by SetFinalPermissions
    bool m_finished = false;
    int m_entry = -1; // the finished file's descriptor, kept to give it its mode once it has its name
};

// A staging folder beside a target, for files that a writer makes by path (and may itself replace
// there) and that take the target's name only when committed: the folder is made with a staging name
// of ours, Commit() syncs the file `Path()` names inside it, renames it over the target, gives it its
// final mode, syncs the target's folder and removes the staging folder. Discarded or destroyed
// uncommitted, the staging folder goes with what it holds.
class StagingFolder {
public:
    StagingFolder() = default;
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool Create(const QString& target, FinalMode mode = FinalMode::UserFile);
    bool IsStaged() const { return !m_staging.isEmpty(); }
    // The path to write the file at: the target's name inside the staging folder.
    QString Path() const;
    bool Commit();
    // As StagedFile's.
    bool CommitAsNew();
    void Discard();
    void SetFinalPermissions(mode_t permissions) { m_permissions = int(permissions & 07777); }
    void SetFinalPermissions(QFileDevice::Permissions permissions);
    // Gives the file, at its commit, the permissions of the regular file it replaces, read from the
    // entry itself (a link there is not followed); with none there, its final mode stays.
    void KeepTargetPermissions();

private:
    bool commit(bool replace);

    FolderHandle m_folder;
    QString m_target;
    QByteArray m_name;
    QByteArray m_staging;
    FinalMode m_mode = FinalMode::UserFile;
    int m_permissions = -1;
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
// elsewhere is not written through, and a kill or a full disk leaves the target as it was. The new
// file is readable by its owner only until it has its name; with `ownerOnly` it stays so, otherwise it
// then takes the mode of a new file of the user's. It is synced before the rename
// and its folder after (a StagedFile). False, with nothing left of the new file, when it cannot be
// made, when `write` answers false or a write failed, or when it cannot be synced or renamed.
bool WriteFileInPlaceOf(const QString& target, const std::function<bool(QFile&)>& write, bool ownerOnly = false);
// The same, the new file taking exactly `permissions` once it has its name (owner-only until then).
bool WriteFileInPlaceOfWithPermissions(const QString& target, const std::function<bool(QFile&)>& write,
                                       mode_t permissions);

} // namespace win
