#pragma once
// INI files with the semantics of the Windows private-profile functions: "[section]" lines, then
// "key=value" lines. Section and key names are compared without regard to case and trimmed of blanks
// and tabs, values are trimmed; a missing file, section or key gives the caller's default, a key
// present with nothing after "=" gives "". Lines starting with ";" or "#" are comments.
// Files are UTF-8; a file that is not valid UTF-8 is read (and written back) as Windows-1252.
// Paths may use "\" as folder separator.
#include <QList>
#include <QString>
#include <QStringList>

namespace win {

// The value of `key` in `section` of `file`, as it comes back in a buffer of `bufferSize`
// characters: at most bufferSize - 1 characters (254 for the usual 255). A value in quotes, double
// or single, loses that one pair. The default loses its trailing blanks, as the service did.
QString ReadProfileString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                          int bufferSize = 255);

// The names of the keys of `section`, in file order; empty for a missing file or section.
// The list is cut where the names, each followed by a NUL and the whole by one more, no longer
// fit a buffer of `bufferSize` characters (the last name may come back cut).
QStringList ReadProfileKeys(const QString& file, const QString& section, int bufferSize = 4096);

// The names of the sections of `file`, in file order (each once, as first written); empty for a
// missing file.
QStringList ReadProfileSections(const QString& file);

// Whether `file` has a section of that name (without regard to case, trimmed).
bool HasProfileSection(const QString& file, const QString& section);

// Writes key=value into `section` of `file`, creating the file, the section and the key as needed;
// every other line stays as it was, byte for byte. False when the file cannot be written, when the
// section or key is empty, or when a name or the value holds a line break (which would add lines
// of its own), a section name holds "]", a key name holds "=" or begins with "[", ";" or "#" (it
// would read as a section or a comment), or a name has characters a Windows-1252 file cannot hold.
// The file is locked for the whole read-modify-write (other writers wait) and replaced through a
// new file in the same folder, with the old file's permissions, so it is never left half written.
bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value);

// One key=value of a section, for WriteProfileStrings.
struct ProfileEntry {
    QString section;
    QString key;
    QString value;
};

// Writes every entry, in order, as WriteProfileString writes one (a later entry of the same key
// wins), in one replacement of the whole file: a kill or a failure leaves the file with all of them
// or with none. False, with nothing written, when any entry would be refused by WriteProfileString
// or the file cannot be written. No entries: true, and the file is not touched.
bool WriteProfileStrings(const QString& file, const QList<ProfileEntry>& entries);

// While one lives, the reads above of `file` answer from a single reading of it, made at the first
// of them, instead of reading the whole file again for every key: a loader of many keys opens one
// for its load. A write through WriteProfileString or WriteProfileStrings drops that reading, so the
// next read sees the write. Scopes of the same file nest and share the reading.
class ProfileReadScope {
public:
    explicit ProfileReadScope(const QString& file);
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;

private:
    QString m_path;
};

} // namespace win
