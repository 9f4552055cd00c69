#include "Backup.h"

#include "win/FileLock.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace KTR {

namespace {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;

QString SqliteError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Copies the database page by page in one step, under one read transaction of the source: the copy
// is the database as it stood at one moment. A writer that holds the file keeps it busy for a while.
bool CopyDatabase(const QString& source, const QString& target, QString& error)
{
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("the database %1 does not exist").arg(source);
        return false;
    }
    sqlite3* raw = nullptr;
    const int rcOpen = sqlite3_open_v2(QFile::encodeName(source).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqlitePtr from(raw);
    if (rcOpen != SQLITE_OK) {
        error = QStringLiteral("cannot open the database %1: %2").arg(source, SqliteError(raw));
        return false;
    }
    sqlite3_busy_timeout(from.get(), 5000);
    raw = nullptr;
    const int rcTarget = sqlite3_open_v2(QFile::encodeName(target).constData(), &raw,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqlitePtr to(raw);
    if (rcTarget != SQLITE_OK) {
        error = QStringLiteral("cannot create the copy %1: %2").arg(target, SqliteError(raw));
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
        error = QStringLiteral("cannot copy the database %1: %2").arg(source, SqliteError(to.get()));
        return false;
    }
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 50; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = QStringLiteral("cannot copy the database %1: %2").arg(source, QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    return true;
}

QString ZipError(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

struct ZipDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// The dated entries of the archive that belong to the stem and extension, with their indexes.
std::vector<std::pair<QString, zip_uint64_t>> DatedEntries(zip_t* archive, const QString& stem, const QString& suffix)
{
    const QRegularExpression pattern(QStringLiteral("^%1_\\d{8}_\\d{6}%2$")
                                         .arg(QRegularExpression::escape(stem), QRegularExpression::escape(suffix)));
    std::vector<std::pair<QString, zip_uint64_t>> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        const QString entry = QString::fromUtf8(name);
        if (pattern.match(entry).hasMatch())
            entries.emplace_back(entry, static_cast<zip_uint64_t>(i));
    }
    return entries;
}

// The temporary files an archive's writing left beside it before it went through a staging folder:
// "<archive>.XXXXXX", and the one the zip library wrote beside that, "<archive>.XXXXXX.XXXXXX".
QRegularExpression TemporaryPattern(const QString& archiveName)
{
    return QRegularExpression(QStringLiteral("^%1\\.[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$")
                                  .arg(QRegularExpression::escape(archiveName)));
}

// Removes the temporary files of that older writing that no run is writing any more (see AddCopy).
void RemoveStaleTemporaries(const QString& archive)
{
    const QFileInfo info(archive);
    win::FolderHandle folder;
    QList<QByteArray> names;
    if (!folder.Open(info.absolutePath()) || !folder.Entries(names))
        return;
    const QRegularExpression pattern = TemporaryPattern(info.fileName());
    const std::time_t limit = std::time(nullptr) - kStaleTemporarySeconds;
    for (const QByteArray& name : names) {
        const win::FolderHandle::Kind kind = folder.KindOf(name);
        if ((kind == win::FolderHandle::Kind::File || kind == win::FolderHandle::Kind::Link) &&
            pattern.match(QFile::decodeName(name)).hasMatch() && folder.ModifiedAt(name) < limit)
            folder.RemoveFile(name);
    }
}

// A copy of the archive at `staged`, a new private file (mode 0600) of the staging folder; its
// permissions are those the new archive takes. When the archive does not exist nothing is copied and
// the new archive takes the mode of a new file of the user's.
bool CopyToStaging(const QString& archive, const QString& staged, win::StagingFolder& staging, QString& error)
{
    QFile source(archive);
    if (!source.exists())
        return true;
    if (!source.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the archive %1: %2").arg(archive, source.errorString());
        return false;
    }
    staging.SetFinalPermissions(source.permissions());
    QFile copy(staged);
    // Created anew, never through something already there.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = QStringLiteral("cannot create %1: %2").arg(staged, copy.errorString());
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError || copy.write(block) != block.size()) {
            error = QStringLiteral("cannot copy the archive %1: %2")
                        .arg(archive, source.error() != QFileDevice::NoError ? source.errorString() : copy.errorString());
            return false;
        }
    }
    if (!copy.flush()) {
        error = QStringLiteral("cannot copy the archive %1: %2").arg(archive, copy.errorString());
        return false;
    }
    return true;
}

bool HasEntry(zip_t* archive, const QString& entry)
{
    return zip_name_locate(archive, entry.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

} // namespace

QString EntryName(const QString& database, const QDateTime& when)
{
    const QString file = QFileInfo(QDir::fromNativeSeparators(database)).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? file : file.left(dot);
    const QString suffix = dot < 0 ? QString() : file.mid(dot);
    return stem + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + suffix;
}

QString LockFileName(const QString& archive)
{
    return QDir::fromNativeSeparators(archive) + QStringLiteral(".LCK");
}

bool AddCopy(const QString& archive, const QString& database, const std::function<QDateTime()>& now, QString& error)
{
    const QString source = QDir::fromNativeSeparators(database);
    const QString target = QDir::fromNativeSeparators(archive);

    // From reading the archive to its replacement no other run may write it: each would write its
    // own new archive from the same old one, and the last rename would lose the other's copy.
    win::FileLock lock;
    if (!lock.Lock(LockFileName(target))) {
        error = QStringLiteral("cannot lock the archive %1 through %2").arg(target, LockFileName(target));
        return false;
    }
    // Whoever may write the archive's folder (another workstation's user) may take the lock too.
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), &folder) == 0)
        ::fchmod(lock.Descriptor(), S_IRUSR | S_IWUSR | (folder.st_mode & (S_IWGRP | S_IWOTH)) |
                                        ((folder.st_mode & S_IWGRP) ? S_IRGRP : 0) |
                                        ((folder.st_mode & S_IWOTH) ? S_IROTH : 0));
    RemoveStaleTemporaries(target);
    // What runs cut short left of their staging folders for this archive: under the lock no other run
    // is writing one. The folder's other temporaries may be another workstation's.
    win::RemoveLeftoversOf(target);

    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot create a temporary folder: %1").arg(work.errorString());
        return false;
    }

    // The new archive is made in a private staging folder beside the archive, where the zip library
    // also writes its own temporary and renames it onto ours; only the commit gives it the archive's
    // name. The folder goes with what it holds on any failure.
    win::StagingFolder staging;
    if (!staging.Create(target)) {
        error = QStringLiteral("cannot create a temporary folder beside the archive %1").arg(target);
        return false;
    }
    const QString staged = staging.Path();
    if (!CopyToStaging(target, staged, staging, error))
        return false;

    int zipError = 0;
    std::unique_ptr<zip_t, ZipDiscarder> zip(zip_open(QFile::encodeName(staged).constData(), ZIP_CREATE, &zipError));
    if (!zip) {
        zip_error_t detail;
        zip_error_init_with_code(&detail, zipError);
        error = QStringLiteral("cannot open the archive %1: %2")
                    .arg(target, QString::fromUtf8(zip_error_strerror(&detail)));
        zip_error_fini(&detail);
        return false;
    }

    // Another run may have added a copy in this same second: this one takes the next second.
    QDateTime when = now();
    QString entry = EntryName(source, when);
    for (int attempt = 0; attempt < 3 && HasEntry(zip.get(), entry); ++attempt) {
        const qint64 untilNextSecond = 1000 - when.time().msec();
        QThread::msleep(static_cast<unsigned long>(untilNextSecond > 0 ? untilNextSecond : 1));
        when = now();
        entry = EntryName(source, when);
    }

    const QString copy = work.filePath(QStringLiteral("copy"));
    if (!CopyDatabase(source, copy, error))
        return false;

    zip_source_t* data = zip_source_file(zip.get(), QFile::encodeName(copy).constData(), 0, -1);
    if (!data) {
        error = QStringLiteral("cannot read the copy: %1").arg(ZipError(zip.get()));
        return false;
    }
    if (zip_file_add(zip.get(), entry.toUtf8().constData(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(data);
        error = QStringLiteral("cannot add %1 to the archive %2: %3").arg(entry, target, ZipError(zip.get()));
        return false;
    }

    // The new copy always stays, whatever the dates of the others (a clock once set forward); of
    // the others the newest stay, their dated names sorting as their dates.
    const QString file = QFileInfo(source).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    auto dated = DatedEntries(zip.get(), dot < 0 ? file : file.left(dot), dot < 0 ? QString() : file.mid(dot));
    dated.erase(std::remove_if(dated.begin(), dated.end(), [&](const auto& e) { return e.first == entry; }),
                dated.end());
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = kCopiesKept - 1; i < dated.size(); ++i) {
        if (zip_delete(zip.get(), dated[i].second) < 0) {
            error = QStringLiteral("cannot remove %1 from the archive %2: %3")
                        .arg(dated[i].first, target, ZipError(zip.get()));
            return false;
        }
    }

    zip_t* open = zip.release();
    if (zip_close(open) < 0) {
        error = QStringLiteral("cannot write the archive %1: %2").arg(target, ZipError(open));
        zip_discard(open);
        return false;
    }

    // What is put in place holds the new copy.
    std::unique_ptr<zip_t, ZipDiscarder> written(zip_open(QFile::encodeName(staged).constData(), ZIP_RDONLY, &zipError));
    if (!written || !HasEntry(written.get(), entry)) {
        error = QStringLiteral("the archive %1 written does not hold the copy %2").arg(target, entry);
        return false;
    }
    written.reset();

    if (!staging.Commit()) {
        error = QStringLiteral("cannot put the archive %1 in place").arg(target);
        return false;
    }
    return true;
}

} // namespace KTR
