#pragma once
// The automatic backup: a consistent copy of a database added to a zip archive under a dated name,
// the newest copies of that database kept.
#include <QDateTime>
#include <QString>

namespace KTR {

// How many dated copies of one database an archive keeps.
inline constexpr int kCopiesKept = 10;

// The archive entry of a copy of `database` taken at `when`: the file name's stem, "_", the
// date and time as yyyyMMdd_HHmmss and the extension ("ZEZUVI12_20130415_093012.MDB").
QString EntryName(const QString& database, const QDateTime& when);

// Adds to `archive` (created when missing) a copy of the SQLite database `database` taken through
// SQLite's backup, so that a writer meanwhile cannot tear it, as the entry EntryName(database,
// when); an entry of that name is replaced. Then removes the oldest dated entries of the same stem
// and extension beyond kCopiesKept; other entries stay. The archive is written as a new file that
// replaces the old one only when complete. False with the reason in `error` when it could not; the
// archive is then as it was.
bool AddCopy(const QString& archive, const QString& database, const QDateTime& when, QString& error);

} // namespace KTR
