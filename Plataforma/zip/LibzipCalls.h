#pragma once
// The calls into libzip, kept apart: its header declares a global "struct zip" that would clash
// with this layer's namespace.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace libzip_calls {

// Files (path, stored name) into a new archive; an empty password for none.
bool Write(const QString& archive, const QList<std::pair<QString, QString>>& files, const QByteArray& password);
bool Names(const QString& archive, QStringList& names);
// True when every entry is a plain file or a folder: an entry whose Unix mode marks it as a symbolic
// link, a device, a pipe or a socket makes it false.
bool OnlyFilesAndFolders(const QString& archive);
// Each entry's data to the path `target(index)` gives (an empty path: a folder entry, skipped).
bool ReadAll(const QString& archive, const QByteArray& password, const QStringList& targets);

enum class ReadOutcome { Done, Failed, TooLarge };
// The archive's first entry that is a file (folder entries are passed over) read into a new file of
// the folder named after the last part of its stored name, which `name` receives. An entry that is a
// link, a device or a pipe fails. TooLarge, with nothing of the entry left, when the entry declares
// more than `maxBytes` or gives more while it is read: no more than `maxBytes` bytes are written.
ReadOutcome ReadFirstFile(const QString& archive, const QByteArray& password, const QString& folder, qint64 maxBytes,
                          QString& name);

} // namespace libzip_calls
