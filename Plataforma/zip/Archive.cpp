#include "zip/Archive.h"

#include "LibzipCalls.h"
#include "vb/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zip {

namespace {

QString Native(const QString& path)
{
    QString p = path;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Peers read the password as single-byte text.
QByteArray PasswordBytes(const QString& password)
{
    return vb::CodePage::ToWindows1252(password);
}

// The folder's real path and a path inside it: true when the path's nearest existing folder,
// links resolved, is the folder or lies under it.
bool Inside(const QString& realFolder, const QString& path)
{
    QFileInfo parent(QFileInfo(path).absolutePath());
    while (!parent.exists())
        parent = QFileInfo(parent.absolutePath());
    const QString real = parent.canonicalFilePath();
    return real == realFolder || real.startsWith(realFolder + QLatin1Char('/'));
}

} // namespace

bool IsSafeName(const QString& name)
{
    const QString n = Native(name);
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) ||
        QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(n).hasMatch())
        return false;
    for (const QString& part : n.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool Pack(const QString& archive, const QList<Entry>& entries, const QString& password)
{
    const QString path = Native(archive);
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        QFile::remove(path);
    if (entries.isEmpty())
        return false;
    QList<std::pair<QString, QString>> files;
    for (const Entry& e : entries)
        files.append({Native(e.Path), e.Name});
    return libzip_calls::Write(path, files, PasswordBytes(password));
}

bool List(const QString& archive, QStringList& names)
{
    return libzip_calls::Names(Native(archive), names);
}

bool Extract(const QString& archive, const QString& folder, const QString& password)
{
    QStringList names;
    if (!libzip_calls::Names(Native(archive), names) || !libzip_calls::OnlyFilesAndFolders(Native(archive)))
        return false;
    const QString base = QDir::cleanPath(QDir(Native(folder)).absolutePath());
    // The names are checked against the folder the link leads to: a link is never unpacked through.
    if (!QFileInfo(base).isDir() || QFileInfo(base).isSymLink())
        return false;
    const QString realBase = QFileInfo(base).canonicalFilePath();
    // Every name is checked before anything is written.
    QStringList targets;
    for (const QString& name : names) {
        if (!IsSafeName(name))
            return false;
        const QString target = QDir::cleanPath(base + QLatin1Char('/') + Native(name));
        if (!target.startsWith(base + QLatin1Char('/')))
            return false;
        targets << target;
    }
    QStringList files;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& target = targets[i];
        const bool isFolder = Native(names[i]).endsWith(QLatin1Char('/'));
        const QString folderToMake = isFolder ? target : QFileInfo(target).absolutePath();
        // A link already in the folder could lead outside it.
        if (!Inside(realBase, folderToMake + QStringLiteral("/x")) || !QDir().mkpath(folderToMake) ||
            !Inside(realBase, folderToMake + QStringLiteral("/x")))
            return false;
        if (!isFolder && QFileInfo(target).isSymLink())
            QFile::remove(target);
        files << (isFolder ? QString() : target);
    }
    return libzip_calls::ReadAll(Native(archive), PasswordBytes(password), files);
}

Unpacked ExtractFirstFile(const QString& archive, const QString& folder, const QString& password, qint64 maxBytes,
                          QString& path)
{
    path.clear();
    const QString base = QDir::cleanPath(QDir(Native(folder)).absolutePath());
    if (!QFileInfo(base).isDir() || QFileInfo(base).isSymLink())
        return Unpacked::Failed;
    // An archive with a name that would land outside is refused whole, as by Extract.
    QStringList names;
    if (!libzip_calls::Names(Native(archive), names))
        return Unpacked::Failed;
    for (const QString& n : names)
        if (!IsSafeName(n))
            return Unpacked::Failed;
    QString name;
    switch (libzip_calls::ReadFirstFile(Native(archive), PasswordBytes(password), base, maxBytes, name)) {
    case libzip_calls::ReadOutcome::Done:
        path = base + QLatin1Char('/') + name;
        return Unpacked::Done;
    case libzip_calls::ReadOutcome::TooLarge:
        return Unpacked::TooLarge;
    case libzip_calls::ReadOutcome::Failed:
        break;
    }
    return Unpacked::Failed;
}

} // namespace zip
