// The automatic-backup program, run as a separate process with the path of an INI file.
#include "Plataforma/win/CorteRenombrar.h"
#include "support/Modes.h"
#include "support/Databases.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "win/ProfileIni.h"
#include "win/SafeFiles.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <zip.h>

using testing_support::ScratchDir;

namespace {

using testing_support::ModeOf;
using testing_support::Umask;

struct KtrRun {
    int exitCode = -1;
    QString standardError;
};

KtrRun RunKtr(const QStringList& arguments, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KTR_PROGRAM), arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the archive with one small entry for each name.
void WriteArchive(const QString& path, const QStringList& names)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const QString& name : names) {
        // The entry holds its own name; libzip frees the copy once the archive is written.
        const QByteArray body = name.toUtf8();
        void* copy = std::malloc(static_cast<size_t>(body.size()));
        std::memcpy(copy, body.constData(), static_cast<size_t>(body.size()));
        zip_source_t* s = zip_source_buffer(z, copy, static_cast<zip_uint64_t>(body.size()), 1);
        ASSERT_GE(zip_file_add(z, body.constData(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

QStringList EntryNames(const QString& path)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {QStringLiteral("<not an archive>")};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_discard(z);
    names.sort();
    return names;
}

QByteArray EntryBytes(const QString& path, const QString& entry)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(z, entry.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, entry.toUtf8().constData(), 0);
        bytes.resize(static_cast<qsizetype>(st.size));
        if (f) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return bytes;
}

class Ktr : public testing::Test {
protected:
    void SetUp() override
    {
        database = testing_support::CreateScratchDatabase(
            dir, QStringLiteral("ZEZUVI12.MDB"),
            {QStringLiteral("CREATE TABLE PERSONAS (NIF TEXT PRIMARY KEY, NOMBRE TEXT)"),
             QStringLiteral("INSERT INTO PERSONAS VALUES ('A1', 'UNO'), ('B2', 'DOS'), ('C3', 'TRES')")});
        archive = dir.file(QStringLiteral("DEKOR_2012.KTR"));
        ini = dir.file(QStringLiteral("DEKOR_2012.INI"));
        ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("KTR"), QStringLiteral("ArchivoKTR"), archive));
        ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("KTR_AGREGAR"), QStringLiteral("Archivo"), database));
    }

    // The files of the archive's folder other than the database, the archive, its lock file and the INI file.
    QStringList Leftovers() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& known : {QStringLiteral("ZEZUVI12.MDB"), QStringLiteral("DEKOR_2012.KTR"),
                                     QStringLiteral("DEKOR_2012.KTR.LCK"), QStringLiteral("DEKOR_2012.INI")})
            names.removeAll(known);
        return names;
    }

    ScratchDir dir;
    QString database, archive, ini;
};

TEST_F(Ktr, KeepsTheTenNewestCopiesAndEveryOtherEntry)
{
    QStringList older;
    for (int day = 1; day <= 12; ++day)
        older << QStringLiteral("ZEZUVI12_201301%1_093012.MDB").arg(day, 2, 10, QLatin1Char('0'));
    const QStringList others{QStringLiteral("LEEME.TXT"), QStringLiteral("ZEZUVI11_20120101_000000.MDB"),
                             QStringLiteral("ZEZUVI12_20100101_000000.TXT")};
    WriteArchive(archive, older + others);

    const QString before = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const KtrRun run = RunKtr({ini});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.isEmpty());

    const QStringList names = EntryNames(archive);
    const QRegularExpression dated(QStringLiteral("^ZEZUVI12_\\d{8}_\\d{6}\\.MDB$"));
    const QStringList copies = names.filter(dated);
    ASSERT_EQ(copies.size(), 10) << names.join(QLatin1Char(' ')).toStdString();
    // The nine newest older copies stay, the three oldest go.
    for (int i = 3; i < 12; ++i)
        EXPECT_TRUE(copies.contains(older[i])) << older[i].toStdString();
    const QString today = copies.last();
    const QString after = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(today.startsWith(QStringLiteral("ZEZUVI12_") + before) ||
                today.startsWith(QStringLiteral("ZEZUVI12_") + after))
        << today.toStdString();
    for (const QString& other : others)
        EXPECT_TRUE(names.contains(other)) << other.toStdString();
    EXPECT_EQ(names.size(), 13);

    // An outside tool finds the archive sound.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    ASSERT_FALSE(unzip.isEmpty());
    QProcess test;
    test.start(unzip, {QStringLiteral("-t"), archive});
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();

    // The new entry is a database with the same rows.
    const QString extracted = dir.file(QStringLiteral("restored.db"));
    QFile out(extracted);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(EntryBytes(archive, today));
    out.close();
    const QString query = QStringLiteral("SELECT NIF, NOMBRE FROM PERSONAS ORDER BY NIF");
    EXPECT_EQ(testing_support::ReadRows(extracted, query), testing_support::ReadRows(database, query));
    EXPECT_EQ(testing_support::ReadRows(extracted, query).size(), 3);
}

TEST_F(Ktr, CreatesTheArchiveWhenMissing)
{
    ASSERT_FALSE(QFile::exists(archive));
    const KtrRun run = RunKtr({ini});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QStringList names = EntryNames(archive);
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ZEZUVI12_\\d{8}_\\d{6}\\.MDB$")).match(names[0]).hasMatch())
        << names[0].toStdString();
}

TEST_F(Ktr, FailsWithOneLineAndLeavesTheArchiveAsItWas)
{
    WriteArchive(archive, {QStringLiteral("ZEZUVI12_20130101_093012.MDB"), QStringLiteral("LEEME.TXT")});
    const QByteArray original = ReadFile(archive);
    const QString otherIni = dir.file(QStringLiteral("OTRO.INI"));

    struct Case {
        const char* what;
        std::function<void()> prepare;
        QStringList arguments;
    };
    const std::vector<Case> cases{
        {"no argument", [] {}, {}},
        {"two arguments", [] {}, {ini, ini}},
        {"a missing INI file", [] {}, {dir.file(QStringLiteral("NINGUNO.INI"))}},
        {"no archive key",
         [&] { win::WriteProfileString(otherIni, QStringLiteral("KTR_AGREGAR"), QStringLiteral("Archivo"), database); },
         {otherIni}},
        {"no database key",
         [&] { win::WriteProfileString(otherIni, QStringLiteral("KTR"), QStringLiteral("ArchivoKTR"), archive); },
         {otherIni}},
        {"a missing database", [&] { QFile::remove(database); }, {ini}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(otherIni);
        c.prepare();
        const KtrRun run = RunKtr(c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(run.standardError.trimmed().isEmpty());
        EXPECT_EQ(run.standardError.trimmed().count(QLatin1Char('\n')), 0) << run.standardError.toStdString();
        EXPECT_EQ(ReadFile(archive), original);
    }
}

TEST_F(Ktr, AnArchiveItCannotWriteFailsAndStaysAsItWas)
{
    // An archive in a folder that does not exist, and a file that is not a zip archive.
    win::WriteProfileString(ini, QStringLiteral("KTR"), QStringLiteral("ArchivoKTR"),
                            dir.file(QStringLiteral("no/such/folder/DEKOR_2012.KTR")));
    KtrRun run = RunKtr({ini});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.standardError.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("no/such/folder/DEKOR_2012.KTR"))));

    QFile junk(archive);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive at all");
    junk.close();
    win::WriteProfileString(ini, QStringLiteral("KTR"), QStringLiteral("ArchivoKTR"), archive);
    run = RunKtr({ini});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.standardError.trimmed().isEmpty());
    EXPECT_EQ(ReadFile(archive), QByteArray("not an archive at all"));
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(QLatin1Char(' ')).toStdString();
}

// Two workstations starting together on one work folder: the second waits for the first, and
// each adds its own copy.
TEST_F(Ktr, TwoRunsAtOnceKeepBothCopies)
{
    const QRegularExpression dated(QStringLiteral("^ZEZUVI12_\\d{8}_\\d{6}\\.MDB$"));
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const QStringList before = EntryNames(archive).filter(dated);
        QProcess a, b;
        a.start(QStringLiteral(KTR_PROGRAM), {ini});
        b.start(QStringLiteral(KTR_PROGRAM), {ini});
        ASSERT_TRUE(a.waitForFinished(60000));
        ASSERT_TRUE(b.waitForFinished(60000));
        EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
        EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
        const QStringList after = EntryNames(archive).filter(dated);
        QStringList added = after;
        for (const QString& old : before)
            added.removeAll(old);
        EXPECT_EQ(added.size(), 2) << after.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(after.size(), std::min(2 * round, 10));
    }
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(QLatin1Char(' ')).toStdString();
}

// A clock once set forward left copies dated later than today's: today's copy still stays, with the
// nine newest of them.
TEST_F(Ktr, TheNewCopyStaysWhateverTheDatesOfTheOthers)
{
    QStringList future;
    for (int month = 1; month <= 10; ++month)
        future << QStringLiteral("ZEZUVI12_2099%1%2_120000.MDB").arg(month, 2, 10, QLatin1Char('0')).arg(1, 2, 10, QLatin1Char('0'));
    WriteArchive(archive, future);
    const KtrRun run = RunKtr({ini});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QStringList names = EntryNames(archive);
    ASSERT_EQ(names.size(), 10) << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(names.contains(future.first())); // the oldest of them goes
    for (int i = 1; i < future.size(); ++i)
        EXPECT_TRUE(names.contains(future[i])) << future[i].toStdString();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(names.first().startsWith(QStringLiteral("ZEZUVI12_") + today) ||
                names.first().startsWith(QStringLiteral("ZEZUVI12_") +
                                         QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"))))
        << names.first().toStdString();
}

// Runs killed at each of their renames (the zip library's inside the staging folder, and ours onto
// the archive) leave their staging folders, private from the start; the next run removes those of
// runs no longer running, and the temporary files of the older writing that are old enough to be
// nobody's, and leaves the archive whole throughout.
TEST_F(Ktr, TemporaryFilesOfKilledRunsGoAtTheNextRun)
{
    WriteArchive(archive, {QStringLiteral("ZEZUVI12_20130101_093012.MDB"), QStringLiteral("LEEME.TXT")});
    const QStringList original = EntryNames(archive);
    const QString log = dir.file(QStringLiteral("renames.log"));
    int kills = 0;
    for (int cut = 1; cut <= 2; ++cut) {
        for (int i = 0; i < 3; ++i) {
            QProcess p;
            p.setProcessEnvironment(corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), log, cut));
            p.start(QStringLiteral(KTR_PROGRAM), {ini});
            ASSERT_TRUE(p.waitForFinished(60000));
            if (p.exitStatus() == QProcess::CrashExit)
                ++kills;
            EXPECT_EQ(EntryNames(archive), original);
            // Cut at the zip library's rename, before the new archive's final mode: what it was
            // writing is its owner's only.
            if (cut == 1) {
                for (const QString& name : Leftovers()) {
                    if (!win::IsTemporaryName(QFile::encodeName(name)))
                        continue; // the watcher's log
                    const QDir inside(dir.file(name));
                    const QStringList files = inside.entryList(QDir::Files | QDir::Hidden);
                    EXPECT_FALSE(files.isEmpty());
                    for (const QString& file : files)
                        EXPECT_EQ(ModeOf(inside.filePath(file)), mode_t(0600)) << file.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(kills, 6);
    QFile::remove(log);
    // Each run removed what the killed run before it left: the last one's staging folder is left.
    QStringList left = Leftovers();
    ASSERT_EQ(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : left) {
        EXPECT_TRUE(win::IsTemporaryName(QFile::encodeName(name))) << name.toStdString();
        EXPECT_TRUE(QFileInfo(dir.file(name)).isDir()) << name.toStdString();
        EXPECT_EQ(ModeOf(dir.file(name)), mode_t(0700));
    }
    // Left long ago by the older writing; a fresh one may be another run's, and another archive's is
    // not this run's.
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : {QStringLiteral("DEKOR_2012.KTR.Old123"), QStringLiteral("DEKOR_2012.KTR.Old123.Zp9Qr2")}) {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    QFile fresh(dir.file(QStringLiteral("DEKOR_2012.KTR.Fresh1")));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    fresh.close();
    QFile other(dir.file(QStringLiteral("OTRO.KTR.Aa1234")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_TRUE(other.setFileTime(longAgo, QFileDevice::FileModificationTime));
    other.close();

    const KtrRun run = RunKtr({ini});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    left = Leftovers();
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("DEKOR_2012.KTR.Fresh1"), QStringLiteral("OTRO.KTR.Aa1234")}));
    EXPECT_EQ(EntryNames(archive).size(), 3);
}

// The new archive keeps the old one's permissions and a new one takes those of a new file of the
// user's; while it is written every file of it is private. A disk that fills up, at any size of the
// new archive, fails the run with the old archive byte for byte as it was and nothing left beside it.
TEST_F(Ktr, TheArchiveKeepsItsModeAndAFullDiskLeavesTheOldOneAndNoTemporary)
{
    const Umask mask(0);
    const KtrRun first = RunKtr({ini});
    ASSERT_EQ(first.exitCode, 0) << first.standardError.toStdString();
    EXPECT_EQ(ModeOf(archive), mode_t(0666));
    // An entry that does not compress makes the archive larger than the database's copy, so that the
    // disk may fill up while the old archive is copied and while the zip library writes the new one.
    {
        int zipError = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), 0, &zipError);
        ASSERT_NE(z, nullptr);
        QByteArray noise(1 << 16, Qt::Uninitialized);
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 2654435761u) >> 13);
        void* copy = std::malloc(static_cast<size_t>(noise.size()));
        std::memcpy(copy, noise.constData(), static_cast<size_t>(noise.size()));
        zip_source_t* source = zip_source_buffer(z, copy, static_cast<zip_uint64_t>(noise.size()), 1);
        ASSERT_GE(zip_file_add(z, "RUIDO.BIN", source, 0), 0);
        zip_set_file_compression(z, zip_uint64_t(zip_name_locate(z, "RUIDO.BIN", 0)), ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), 0640), 0);
    const QByteArray original = ReadFile(archive);
    ASSERT_GT(original.size(), QFileInfo(database).size());
    for (const rlim_t limit : {rlim_t(QFileInfo(database).size()), rlim_t(original.size() - 1), rlim_t(original.size())}) {
        SCOPED_TRACE(limit);
        QProcess p;
        testing_support::FileSizeLimit::ForChild(p, limit);
        p.start(QStringLiteral(KTR_PROGRAM), {ini});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_EQ(ReadFile(archive), original);
        EXPECT_EQ(ModeOf(archive), mode_t(0640));
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(QLatin1Char(' ')).toStdString();
    }
    const KtrRun run = RunKtr({ini});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(ModeOf(archive), mode_t(0640));
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(QLatin1Char(' ')).toStdString();
}

// The lock file left beside the archive may be written by whoever may write the folder: another
// workstation's user must be able to take it.
TEST_F(Ktr, TheLockFileIsForWhoeverMayWriteTheFolder)
{
    const QString lockFile = dir.file(QStringLiteral("DEKOR_2012.KTR.LCK"));
    for (const auto& [folderMode, lockMode] :
         {std::pair<mode_t, mode_t>{0700, 0600}, {0770, 0660}, {0777, 0666}, {0755, 0600}}) {
        SCOPED_TRACE(folderMode);
        QFile::remove(lockFile);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), folderMode), 0);
        const KtrRun run = RunKtr({ini});
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, lockMode);
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

// The new archive is on disk before it replaces the old one, and its folder entry after.
TEST_F(Ktr, TheArchiveIsSyncedAroundItsRename)
{
    WriteArchive(archive, {QStringLiteral("LEEME.TXT")});
    const QString log = dir.file(QStringLiteral("renames.log"));
    QProcess p;
    p.setProcessEnvironment(corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), log));
    p.start(QStringLiteral(KTR_PROGRAM), {ini});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(corte_renombrar::PuestoDuradero(log, archive, dir.path()));
}

} // namespace
