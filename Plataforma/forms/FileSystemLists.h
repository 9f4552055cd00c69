#pragma once
// The file-system lists: a drive list, a folder list and a file list, which a window links through
// their events (a drive chosen opens its root in the folder list, a folder opened becomes the file
// list's path). Paths use "/"; a "\" given to them reads "/". What the platform calls a drive is
// here a root the user can reach: the file system's root, the home folder and the mounted volumes.
// Their kinds for the tables of windows are forms::kind::DriveListBox, DirListBox and FileListBox.
#include "forms/ControlTable.h"
#include "forms/Controls.h"

#include <QString>
#include <QStringList>

namespace forms {

// The errors of the lists' paths: a root or folder that cannot be read, one that is not there.
constexpr int errDeviceUnavailable = 68;
constexpr int errListPathNotFound = 76;

// A drop-down list of roots. Change is raised whenever the selected root changes (by the user, by
// Drive or by ListIndex).
class DriveListBox : public ComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(const ControlInit& init);
    // The selected root; empty when none is selected.
    QString Drive() const;
    // Selects the root that holds `path` (the longest such root of the list); error 68 when none does.
    void SetDrive(const QString& path);
    // The root of the list that holds `path`, the longest one; empty when none does.
    QString RootOf(const QString& path) const;
    // Lists the system's roots again, keeping the selected one when it is still there.
    void Refresh();
    // "/", the home folder, then the mounted volumes a user can enter (not the system's own), by name.
    static QStringList SystemRoots();
};

// A folder list: the folders from "/" down to the open one (Path), each indented by its depth, then
// the open folder's sub-folders by name without regard to case. Symbolic links are not listed. The
// entry of the open folder is the selected one after each opening. Selecting an entry raises Click;
// activating it (a double click, or Enter) opens it. Change is raised when Path changes.
class DirListBox : public ListBox {
    Q_OBJECT
public:
    explicit DirListBox(const ControlInit& init);
    QString Path() const { return m_path; }
    // Opens a folder (relative paths from the process's current folder): error 76 when nothing is
    // there, 68 when what is there is not a folder that can be read.
    void SetPath(const QString& path);
    // The full path of each entry, in the list's order.
    const QStringList& Entries() const { return m_entries; }
    // The full path of entry `index`; empty outside the entries.
    QString EntryPath(int index) const { return m_entries.value(index); }
    // Reads the open folder again; the list stays as it was when the folder can no longer be read.
    void Refresh();

private:
    void fill(const QString& folder);
    QString m_path;
    QStringList m_entries;
};

// A file list: the plain files of a folder (Path) whose names match Pattern without regard to case
// ("*.TZK"; several patterns separated by ";"; "*.*" matches every name), by name without regard to
// case; names beginning "." and symbolic links are not listed. No entry is selected after the list
// is read. Selecting an entry raises Click; PathChange and PatternChange follow changes of Path and
// Pattern.
class FileListBox : public ListBox {
    Q_OBJECT
public:
    explicit FileListBox(const ControlInit& init);
    QString Path() const { return m_path; }
    // Lists another folder: errors 76 and 68 as the folder list's.
    void SetPath(const QString& path);
    QString Pattern() const { return m_pattern; }
    void SetPattern(const QString& pattern);
    // The selected file's name; empty when none is selected.
    QString FileName() const;
    // Reads the folder again; the selection is cleared.
    void Refresh();

signals:
    void PathChange();
    void PatternChange();

private:
    void fill();
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// The normalised absolute form of a path given to the lists: trimmed, "\" read as "/", relative
// to the process's current folder, "." and ".." resolved (no link followed), no trailing "/".
QString ListPath(const QString& path);

// True when `path` is `root` or lies under it (both normalised).
bool PathIsUnder(const QString& path, const QString& root);

} // namespace forms

namespace forms::kind {

inline constexpr ControlKind DriveListBox = KindOf<forms::DriveListBox>("DriveListBox");
inline constexpr ControlKind DirListBox = KindOf<forms::DirListBox>("DirListBox");
inline constexpr ControlKind FileListBox = KindOf<forms::FileListBox>("FileListBox");

} // namespace forms::kind
