/*
 * Lists roots, folders and files from the disk in combo and list widgets. Paths given to the lists
 * first go through ListPath, so later checks can compare absolute, normalised paths as plain text.
 * The folder and file lists check a path with OpenableFolder before they change state, so a failed
 * assignment leaves the old contents; their fill methods then rebuild the entries with the
 * widget's signals blocked, and the setters emit their own event last. In the folder list, the
 * texts shown and m_entries run in parallel, which lets a row number be turned back into a full
 * path.
 */
#include "forms/FileSystemLists.h"

#include "forms/FormErrors.h"
#include "vb/RuntimeError.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace forms {

namespace {

// Mount points of the system's own file systems, which are no place for the user's data.
bool IsSystemMount(const QString& root)
{
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"}) {
        const QString p = QString::fromLatin1(prefix);
        // The added slash stops a mere name prefix from matching: "/dev/shm" is a system mount,
        // "/device" is not. Disks under "/run/media/" are let through although "/run" is listed.
        if (root == p || root.startsWith(p + QLatin1Char('/')))
            return !root.startsWith(QLatin1String("/run/media/"));
    }
    return false;
}

// A folder whose entries can be listed and entered.
bool IsOpenableFolder(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isDir() && fi.isReadable() && fi.isExecutable();
}

// The folder a list opens: error 76 when nothing is there, 68 when it is no folder that can be read.
QString OpenableFolder(const QString& path, const QString& control)
{
    const QString folder = ListPath(path);
    // Existence is tested before readability, so a missing path gives 76 and a plain file or a
    // locked folder gives 68.
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        vb::Raise(errListPathNotFound, control);
    if (!IsOpenableFolder(folder))
        vb::Raise(errDeviceUnavailable, QStringLiteral("Dispositivo no disponible"), control);
    return folder;
}

QString JoinPath(const QString& folder, const QString& name)
{
    // The root already ends in a slash: "/" and "etc" give "/etc", not "//etc".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString ListPath(const QString& path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty path stays empty here; made absolute, it would turn into the current folder. With
    // "/home/u" as the current folder, "..\datos" becomes "/home/datos".
    if (p.isEmpty())
        return p;
    return QDir::cleanPath(QDir::current().absoluteFilePath(p));
}

bool PathIsUnder(const QString& path, const QString& root)
{
    // The root needs its own case, since adding a slash to it would look for "//". Elsewhere the
    // slash keeps "/mnt/usb2" from counting as under "/mnt/usb".
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// ---- DriveListBox -----------------------------------------------------------------------------

DriveListBox::DriveListBox(const ControlInit& init) : ComboBox(init)
{
    SetStyle(vbComboDropdownList);
    // A drive list raises Change, not Click, when its selection changes.
    disconnect(Combo(), &QComboBox::currentIndexChanged, this, nullptr);
    // Has to follow the disconnect, which would remove this connection too.
    connect(Combo(), &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
    // Its entries are the machine's roots, not texts of the window: the walk of the windows' captions
    // leaves them unmeasured.
    Combo()->setProperty("EntradasDelSistema", true);
    DefineProperty(QStringLiteral("Drive"), &DriveListBox::Drive, &DriveListBox::SetDrive);
    DefineMethod(QStringLiteral("Refresh"), [this](const QVariantList&) -> QVariant {
        Refresh();
        return {};
    });
    Refresh();
}

QStringList DriveListBox::SystemRoots()
{
    QStringList roots{QStringLiteral("/")};
    const QString home = QDir::cleanPath(QDir::homePath());
    if (IsOpenableFolder(home) && !roots.contains(home))
        roots << home;
    // Volumes are gathered apart so that sorting them leaves "/" and the home folder in front; a
    // volume mounted at one of those two, or reported twice, is not repeated.
    QStringList volumes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(v.rootPath());
        if (!v.isValid() || !v.isReady() || IsSystemMount(root) || !IsOpenableFolder(root))
            continue;
        if (!roots.contains(root) && !volumes.contains(root))
            volumes << root;
    }
    volumes.sort();
    return roots + volumes;
}

void DriveListBox::Refresh()
{
    const QString selected = Drive();
    const QStringList roots = SystemRoots();
    {
        // While blocked, the combo reports neither the emptied list nor passing selections. If the
        // root has gone, indexOf gives -1, nothing is selected, and the comparison after the block
        // emits a single Change.
        QSignalBlocker block(Combo());
        Clear();
        for (const QString& r : roots)
            AddItem(r);
        Combo()->setCurrentIndex(int(roots.indexOf(selected)));
    }
    if (Drive() != selected)
        emit Change();
}

QString DriveListBox::Drive() const
{
    const int i = ListIndex();
    return i < 0 ? QString() : List(i);
}

QString DriveListBox::RootOf(const QString& path) const
{
    const QString target = ListPath(path);
    QString best;
    if (target.isEmpty())
        return best;
    // With "/", "/home/u" and "/mnt/usb" listed, "/mnt/usb/fotos" first matches "/" and then the
    // longer "/mnt/usb", which wins.
    for (int i = 0; i < ListCount(); ++i) {
        const QString root = List(i);
        if (PathIsUnder(target, root) && root.size() > best.size())
            best = root;
    }
    return best;
}

void DriveListBox::SetDrive(const QString& path)
{
    const QString root = RootOf(path);
    for (int i = 0; i < ListCount() && !root.isEmpty(); ++i) {
        if (List(i) == root) {
            SetListIndex(i);
            return;
        }
    }
    vb::Raise(errDeviceUnavailable, QStringLiteral("Dispositivo no disponible"), Name());
}

// ---- DirListBox -------------------------------------------------------------------------------

DirListBox::DirListBox(const ControlInit& init) : ListBox(init)
{
    // Its entries are the machine's folders, whatever the length of their names.
    ListWidget()->setProperty("EntradasDelSistema", true);
    connect(ListWidget(), &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The path is copied out before SetPath, which rebuilds m_entries and the widget's items.
        const QString target = EntryPath(ListWidget()->row(item));
        if (!target.isEmpty())
            SetPath(target);
    });
    DefineProperty(QStringLiteral("Path"), &DirListBox::Path, &DirListBox::SetPath);
    DefineMethod(QStringLiteral("Refresh"), [this](const QVariantList&) -> QVariant {
        Refresh();
        return {};
    });
    // Fills directly rather than through SetPath: no Change is emitted, and an unreadable current
    // folder leaves the list empty instead of raising an error.
    if (IsOpenableFolder(QDir::currentPath()))
        fill(QDir::cleanPath(QDir::currentPath()));
}

void DirListBox::SetPath(const QString& path)
{
    const QString folder = OpenableFolder(path, Name());
    const bool changed = folder != m_path;
    fill(folder);
    if (changed)
        emit Change();
}

void DirListBox::Refresh()
{
    if (!m_path.isEmpty() && IsOpenableFolder(m_path))
        fill(m_path);
}

// For "/home/u" the paths are "/", "/home" and "/home/u", shown with 0, 2 and 4 leading spaces;
// the open entry is index 2 and its sub-folders follow with 6.
void DirListBox::fill(const QString& folder)
{
    QStringList paths{QStringLiteral("/")};
    QStringList texts{QStringLiteral("/")};
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString chain;
    for (int i = 0; i < parts.size(); ++i) {
        chain += QLatin1Char('/') + parts.at(i);
        paths << chain;
        texts << QString(2 * (i + 1), QLatin1Char(' ')) + parts.at(i);
    }
    const int open = int(paths.size()) - 1;
    const QString indent(2 * (parts.size() + 1), QLatin1Char(' '));
    const QStringList children =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString& c : children) {
        paths << JoinPath(folder, c);
        texts << indent + c;
    }
    m_path = folder;
    m_entries = paths;
    // Blocked until the method returns, so the selection made at the end is not signalled by the
    // widget.
    QSignalBlocker block(ListWidget());
    Clear();
    for (const QString& t : texts)
        AddItem(t);
    SetListIndex(open);
}

// ---- FileListBox ------------------------------------------------------------------------------

FileListBox::FileListBox(const ControlInit& init) : ListBox(init)
{
    // Its entries are the machine's files, whatever the length of their names.
    ListWidget()->setProperty("EntradasDelSistema", true);
    DefineProperty(QStringLiteral("Path"), &FileListBox::Path, &FileListBox::SetPath);
    DefineProperty(QStringLiteral("Pattern"), &FileListBox::Pattern, &FileListBox::SetPattern);
    DefineProperty(QStringLiteral("FileName"), &FileListBox::FileName);
    DefineMethod(QStringLiteral("Refresh"), [this](const QVariantList&) -> QVariant {
        Refresh();
        return {};
    });
    if (IsOpenableFolder(QDir::currentPath()))
        m_path = QDir::cleanPath(QDir::currentPath());
    fill();
}

void FileListBox::SetPath(const QString& path)
{
    const QString folder = OpenableFolder(path, Name());
    const bool changed = folder != m_path;
    m_path = folder;
    fill();
    if (changed)
        emit PathChange();
}

void FileListBox::SetPattern(const QString& pattern)
{
    // The exact texts are compared: going from "*.txt" to "*.TXT" emits PatternChange though the
    // same files match.
    const bool changed = pattern != m_pattern;
    m_pattern = pattern;
    fill();
    if (changed)
        emit PatternChange();
}

QString FileListBox::FileName() const
{
    const int i = ListIndex();
    return i < 0 ? QString() : List(i);
}

void FileListBox::Refresh()
{
    fill();
}

void FileListBox::fill()
{
    QList<QRegularExpression> patterns;
    for (const QString& p : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        // Taken literally, "*.*" asks for a dot and would miss a name such as "README".
        const QString wildcard = t == QLatin1String("*.*") ? QStringLiteral("*") : t;
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(wildcard),
                                       QRegularExpression::CaseInsensitiveOption);
    }
    QStringList names;
    // A folder that can no longer be read gives an empty list, as does an empty Pattern, which
    // yields no expressions.
    if (!m_path.isEmpty() && IsOpenableFolder(m_path)) {
        const QStringList files = QDir(m_path).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
        for (const QString& f : files) {
            for (const QRegularExpression& re : patterns) {
                if (re.match(f).hasMatch()) {
                    names << f;
                    // One match is enough; without the break "a.txt" would appear twice under
                    // "*.txt;a*".
                    break;
                }
            }
        }
    }
    QSignalBlocker block(ListWidget());
    Clear();
    for (const QString& n : names)
        AddItem(n);
    SetListIndex(-1);
}

} // namespace forms
