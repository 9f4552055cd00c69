#include "Backup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>
#include <sqlite3.h>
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

} // namespace

QString EntryName(const QString& database, const QDateTime& when)
{
    const QString file = QFileInfo(QDir::fromNativeSeparators(database)).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? file : file.left(dot);
    const QString suffix = dot < 0 ? QString() : file.mid(dot);
    return stem + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + suffix;
}

bool AddCopy(const QString& archive, const QString& database, const QDateTime& when, QString& error)
{
    const QString source = QDir::fromNativeSeparators(database);
    const QString target = QDir::fromNativeSeparators(archive);

    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot create a temporary folder: %1").arg(work.errorString());
        return false;
    }
    const QString copy = work.filePath(QStringLiteral("copy"));
    if (!CopyDatabase(source, copy, error))
        return false;

    int zipError = 0;
    std::unique_ptr<zip_t, ZipDiscarder> zip(zip_open(QFile::encodeName(target).constData(), ZIP_CREATE, &zipError));
    if (!zip) {
        zip_error_t detail;
        zip_error_init_with_code(&detail, zipError);
        error = QStringLiteral("cannot open the archive %1: %2")
                    .arg(target, QString::fromUtf8(zip_error_strerror(&detail)));
        zip_error_fini(&detail);
        return false;
    }

    const QString entry = EntryName(source, when);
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

    // The dated names sort as their dates: the first kCopiesKept, newest first, stay.
    const QString file = QFileInfo(source).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    auto dated = DatedEntries(zip.get(), dot < 0 ? file : file.left(dot), dot < 0 ? QString() : file.mid(dot));
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = kCopiesKept; i < dated.size(); ++i) {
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
    return true;
}

} // namespace KTR
