#include "LibzipCalls.h"

#include "win/SafeFiles.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace libzip_calls {

namespace {

struct Closer {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archive = std::unique_ptr<zip_t, Closer>;

Archive Open(const QString& archive, int flags)
{
    int error = 0;
    return Archive(zip_open(QFile::encodeName(archive).constData(), flags, &error));
}

// False when the entry's Unix mode marks it as a symbolic link, a device, a pipe or a socket, or its
// attributes cannot be read.
bool PlainEntry(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys != ZIP_OPSYS_UNIX)
        return true;
    // The high half holds the Unix mode; a mode without a type is an ordinary file.
    const zip_uint32_t type = (attributes >> 16) & 0170000;
    return type == 0 || type == 0100000 || type == 0040000;
}

// The entry's data written to `target` (a path of an existing folder). Written as a new file of the
// target's folder, then renamed over the target: a link there is replaced, never followed, and a file
// with another name elsewhere is not written through. With `maxBytes` of 0 or more, data beyond that
// many bytes are never written: the entry is refused as too large and nothing of it stays.
ReadOutcome WriteEntry(zip_t* za, zip_uint64_t index, const QString& target, qint64 maxBytes)
{
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf)
        return ReadOutcome::Failed;
    bool tooLarge = false;
    bool closed = false;
    const bool done = win::WriteFileInPlaceOf(target, [&](QFile& out) {
        bool ok = true;
        qint64 written = 0;
        char buffer[1 << 16];
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(zf, buffer, sizeof buffer)) > 0) {
            if (maxBytes >= 0 && n > maxBytes - written) {
                tooLarge = true;
                break;
            }
            ok = out.write(buffer, n) == n;
            written += n;
        }
        // A read error (a wrong password shows as a bad checksum) ends in a negative count.
        const bool read = ok && !tooLarge && n == 0;
        closed = true;
        return zip_fclose(zf) == 0 && read;
    });
    if (!closed)
        zip_fclose(zf);
    if (done)
        return ReadOutcome::Done;
    return tooLarge ? ReadOutcome::TooLarge : ReadOutcome::Failed;
}

} // namespace

bool Write(const QString& archive, const QList<std::pair<QString, QString>>& files, const QByteArray& password)
{
    // Written in a private staging folder beside the archive, where the library makes its own
    // temporary and renames it onto ours; the archive takes the name only once whole and synced, with
    // the mode of a new file of the user's. On any failure the folder goes with what it holds.
    win::StagingFolder staging;
    if (!staging.Create(archive))
        return false;
    Archive za = Open(staging.Path(), ZIP_CREATE | ZIP_TRUNCATE);
    if (!za)
        return false;
    for (const auto& [path, name] : files) {
        zip_source_t* source = zip_source_file(za.get(), QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(za.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        if (zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
            return false;
        if (!password.isEmpty() &&
            zip_file_set_encryption(za.get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.constData()) != 0)
            return false;
    }
    // zip_close reads the sources and writes the archive in the staging folder.
    zip_t* raw = za.release();
    if (zip_close(raw) != 0) {
        zip_discard(raw);
        return false;
    }
    return staging.Commit();
}

bool Names(const QString& archive, QStringList& names)
{
    names.clear();
    Archive za = Open(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!za)
        return false;
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            return false;
        names << QString::fromUtf8(name);
    }
    return n >= 0;
}

bool OnlyFilesAndFolders(const QString& archive)
{
    Archive za = Open(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!za)
        return false;
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (!PlainEntry(za.get(), zip_uint64_t(i)))
            return false;
    return n >= 0;
}

bool ReadAll(const QString& archive, const QByteArray& password, const QStringList& targets)
{
    Archive za = Open(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!za)
        return false;
    if (zip_get_num_entries(za.get(), 0) != targets.size())
        return false;
    if (!password.isEmpty() && zip_set_default_password(za.get(), password.constData()) != 0)
        return false;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (!targets[i].isEmpty() && WriteEntry(za.get(), zip_uint64_t(i), targets[i], -1) != ReadOutcome::Done)
            return false;
    return true;
}

ReadOutcome ReadFirstFile(const QString& archive, const QByteArray& password, const QString& folder, qint64 maxBytes,
                          QString& name)
{
    name.clear();
    Archive za = Open(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!za || (!password.isEmpty() && zip_set_default_password(za.get(), password.constData()) != 0))
        return ReadOutcome::Failed;
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* stored = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!stored)
            return ReadOutcome::Failed;
        const QString entry = QString::fromUtf8(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (entry.endsWith(QLatin1Char('/')))
            continue;
        if (!PlainEntry(za.get(), zip_uint64_t(i)))
            return ReadOutcome::Failed;
        // What the archive declares is refused before anything is written.
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return ReadOutcome::Failed;
        if (st.size > zip_uint64_t(maxBytes))
            return ReadOutcome::TooLarge;
        const QString leaf = entry.section(QLatin1Char('/'), -1);
        const ReadOutcome r = WriteEntry(za.get(), zip_uint64_t(i), folder + QLatin1Char('/') + leaf, maxBytes);
        if (r == ReadOutcome::Done)
            name = leaf;
        return r;
    }
    return ReadOutcome::Failed;
}

} // namespace libzip_calls
