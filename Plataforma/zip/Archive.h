#pragma once
// Zip archives: a new archive of files, the stored names of an archive's entries, and its entries
// unpacked into a folder. Paths take "\" as "/". Every operation answers false when it did not
// complete; nothing is shown.
#include <QList>
#include <QString>
#include <QStringList>

namespace zip {

// A file to pack: where it is read from and the name it is stored under.
struct Entry {
    QString Path;
    QString Name;
};

// Writes a new archive at `archive` (a file already there is deleted first) holding the entries,
// deflated, in the order given; with a password every entry gets the traditional PKWARE
// encryption. No entries: no archive, false.
bool Pack(const QString& archive, const QList<Entry>& entries, const QString& password);

// The stored names of the archive's entries in archive order.
bool List(const QString& archive, QStringList& names);

// Unpacks every entry to the folder joined with its stored name (its folders created). Encrypted
// entries (traditional or AES) are read with the password; it is ignored for the others. An
// archive with an unsafe name (see IsSafeName), or with an entry that is neither a file nor a folder
// (a symbolic link, a device), is refused before anything is written, and so is a folder that is a
// symbolic link: nothing is written through it.
bool Extract(const QString& archive, const QString& folder, const QString& password);

enum class Unpacked { Done, Failed, TooLarge };
// Unpacks one entry, the archive's first that is a file (folder entries are passed over), into the
// folder under the last part of its stored name; `path` receives the file's path. The password as for
// Extract. An entry that declares more than `maxBytes`, or gives more while it is unpacked (a declared
// size can lie), is TooLarge: no more than `maxBytes` bytes are ever written and nothing of it stays.
// An archive with an unsafe name, a folder that is a symbolic link, and an entry that is a link or a
// device, fail.
Unpacked ExtractFirstFile(const QString& archive, const QString& folder, const QString& password, qint64 maxBytes,
                          QString& path);

// False for a stored name that could land outside the folder it is unpacked into: empty, holding a
// ".." part, starting with "/" or "\", or with a drive letter.
bool IsSafeName(const QString& name);

} // namespace zip
