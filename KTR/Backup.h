#pragma once
// The automatic backup: a consistent copy of a database added to a zip archive under a dated name,
// the newest copies of that database kept.
#include <QDateTime>
#include <QString>

#include <functional>

namespace KTR {

// How many dated copies of one database an archive keeps.
inline constexpr int kCopiesKept = 10;

// The archive entry of a copy of `database` taken at `when`: the file name's stem, "_", the
// date and time as yyyyMMdd_HHmmss and the extension ("ZEZUVI12_20130415_093012.MDB").
QString EntryName(const QString& database, const QDateTime& when);

// Seconds after which a temporary file of an archive's writing is left over from a run that ended
// without finishing: longer than any run lasts.
inline constexpr int kStaleTemporarySeconds = 600;

// The lock file beside the archive that one run holds from reading the archive to its replacement.
QString LockFileName(const QString& archive);

// Adds to `archive` (created when missing) a copy of the SQLite database `database` taken through
// SQLite's backup, so that a writer meanwhile cannot tear it, as the entry EntryName(database,
// now()). The archive is held through its lock file (LockFileName) for the whole run, a run that
// finds it held waiting for it; the time is taken once it is held, and while an entry of that name
// is in the archive already (another run in the same second) the next second is waited for, at
// most a few times, before that entry is replaced. Keeps the new copy and the newest kCopiesKept - 1
// other dated entries of the same stem and extension; other entries stay. The staging folders of
// the archive that runs cut short left beside it, and older temporary files of this archive older
// than kStaleTemporarySeconds, left by a run that was cut short, are removed first. The archive is
// written in a private staging folder beside it (win::StagingFolder) and replaces the old one only
// when complete and on disk, with the old one's permissions.
// False with the reason in `error` when it could not; the archive is then as it was.
bool AddCopy(const QString& archive, const QString& database, const std::function<QDateTime()>& now,
             QString& error);

} // namespace KTR
