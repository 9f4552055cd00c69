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

} // namespace libzip_calls
