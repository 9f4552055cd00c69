#include "pdf417/Symbols.h"

#include "pdf417/Macro.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QFileInfo>

#include <zint.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace pdf417 {

namespace {

constexpr int kMaxCodewords = 928;
constexpr int kMaxColumns = 30;

struct Deleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, Deleter>;

// A symbol of the geometry, ready to encode: Macro when count is 2 or more (libzint refuses 1).
Symbol Make(const Geometry& g, int index, int count, const QByteArray& fileId)
{
    Symbol s(ZBarcode_Create());
    if (!s)
        return s;
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    s->option_1 = g.EccLevel;
    s->option_2 = g.Columns;
    s->option_3 = g.Rows;
    s->scale = 1.5f; // 3 pixels a module
    s->whitespace_width = 2;
    s->whitespace_height = 2;
    if (count >= 2) {
        s->structapp.index = index;
        s->structapp.count = count;
        std::strncpy(s->structapp.id, fileId.constData(), sizeof s->structapp.id - 1);
    }
    return s;
}

// Whether the encoder made the symbol of the geometry asked: a warning means it changed the geometry
// (more rows, another size) to hold the data, that is, the data does not fit.
bool Encoded(zint_symbol* s, int result, const Geometry& g)
{
    return result == 0 && s->rows == g.Rows;
}

bool Fits(const QByteArray& data, qsizetype from, qsizetype length, const Geometry& g, int index, int count,
          const QByteArray& fileId)
{
    Symbol s = Make(g, index, count, fileId);
    return s && Encoded(s.get(),
                        ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.constData() + from),
                                        int(length)),
                        g);
}

// The cuts for a given count: each symbol takes the most bytes the encoder accepts.
bool Cut(const QByteArray& data, const Geometry& g, const QByteArray& fileId, int count, int maxSymbols,
         QList<qsizetype>& sizes)
{
    sizes.clear();
    qsizetype from = 0;
    while (from < data.size()) {
        if (sizes.size() > maxSymbols)
            return true;
        const int index = int(sizes.size()) + 1;
        // A first guess of the count below the index gives way to the index: the next pass has
        // the count the cuts found.
        const int total = std::max(count, index);
        qsizetype low = 0, high = data.size() - from;
        if (!Fits(data, from, 1, g, index, total, fileId))
            return false;
        // The largest length that fits (low fits, high + 1 does not).
        low = 1;
        if (Fits(data, from, high, g, index, total, fileId)) {
            low = high;
        } else {
            while (high - low > 1) {
                const qsizetype mid = low + (high - low) / 2;
                if (Fits(data, from, mid, g, index, total, fileId))
                    low = mid;
                else
                    high = mid;
            }
        }
        sizes << low;
        from += low;
    }
    return true;
}

} // namespace

bool GeometryFor(int rows, Geometry& geometry)
{
    if (rows < 3 || rows > 90)
        return false;
    geometry.Rows = rows;
    geometry.Columns = std::min(kMaxColumns, kMaxCodewords / rows);
    const int total = rows * geometry.Columns;
    int level = 0;
    while ((2 << level) * 10 < total)
        ++level;
    geometry.EccLevel = level;
    return true;
}

QByteArray FileId(const QByteArray& data)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : data)
        h = (h ^ uint8_t(c)) * 16777619u;
    const uint32_t a = h % 900, b = (h / 900) % 900;
    return QByteArray::number(a).rightJustified(3, '0') + QByteArray::number(b).rightJustified(3, '0');
}

bool Split(const QByteArray& data, const Geometry& geometry, const QByteArray& fileId, int maxSymbols,
           QList<qsizetype>& sizes)
{
    sizes.clear();
    // A series of one is our own encoder's, the longer ones libzint's.
    if (data.isEmpty() || !MacroCodewords(data, geometry, 1, 1, fileId).isEmpty()) {
        sizes << data.size();
        return true;
    }
    // The series' count is part of every symbol: cut again until the count agrees with the cuts.
    int count = 2;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (!Cut(data, geometry, fileId, count, maxSymbols, sizes))
            return false;
        if (sizes.size() == 1) {
            // libzint packs the data into the first symbol of two (its compaction may beat ours, and
            // only the last symbol carries the terminator): the last byte makes the second.
            const qsizetype first = data.size() - 1;
            if (first < 1 || !Fits(data, 0, first, geometry, 1, 2, fileId) ||
                !Fits(data, first, 1, geometry, 2, 2, fileId))
                return false;
            sizes = {first, 1};
            return true;
        }
        if (sizes.size() > maxSymbols || int(sizes.size()) == count)
            return true;
        count = std::max(2, int(sizes.size()));
    }
    return int(sizes.size()) == count;
}

namespace {

// libzint does not report a write that failed (a full disk): the file it wrote must be as long as its
// header says.
bool WholeBitmap(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(6);
    if (head.size() != 6 || !head.startsWith("BM"))
        return false;
    const quint32 size = quint32(uchar(head[2])) | quint32(uchar(head[3])) << 8 | quint32(uchar(head[4])) << 16 |
                         quint32(uchar(head[5])) << 24;
    return file.size() == qint64(size);
}

// A scratch bitmap of libzint's, which opens its file by name with fopen(..., "wb"): a file that
// encoder empties, or one renamed over another, ext4 writes out to the disk when it is closed or
// renamed, and deleting it then waits for that. So the encoder writes a new file under the path's
// name and ".bmp" (the format is picked by the name's extension) in the private temporary folder,
// what was under that name and at the path removed first; made readable by its owner only, it is
// renamed to the path. A link at the path is refused; a failure leaves neither file.
bool WriteScratchSymbol(zint_symbol* s, const QByteArray& bytes, const Geometry& geometry, const QString& path)
{
    if (QFileInfo(path).isSymLink())
        return false;
    const QString bmp = path + QStringLiteral(".bmp");
    const QByteArray nombre = QFile::encodeName(bmp);
    const QByteArray destino = QFile::encodeName(path);
    if (nombre.size() >= qsizetype(sizeof s->outfile))
        return false;
    if (!Encoded(s, ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())),
                 geometry))
        return false;
    if ((::unlink(nombre.constData()) != 0 && errno != ENOENT) ||
        (::unlink(destino.constData()) != 0 && errno != ENOENT))
        return false;
    std::strcpy(s->outfile, nombre.constData());
    const bool ok = ZBarcode_Print(s, 0) < ZINT_ERROR && WholeBitmap(bmp) && ::chmod(nombre.constData(), 0600) == 0 &&
                    ::rename(nombre.constData(), destino.constData()) == 0;
    if (!ok)
        ::unlink(nombre.constData());
    return ok;
}

} // namespace

bool WriteBitmap(const QByteArray& bytes, const Geometry& geometry, int index, int count, const QByteArray& fileId,
                 const QString& path, BitmapFile file)
{
    if (count == 1)
        return WriteMacroBitmap(bytes, geometry, index, count, fileId, path, file);
    Symbol s = Make(geometry, index, count, fileId);
    if (!s)
        return false;
    if (file == BitmapFile::Scratch)
        return WriteScratchSymbol(s.get(), bytes, geometry, path);
    // The encoder opens its file by name and picks the format by the name's extension. A kept bitmap
    // is written in a private staging folder beside the path (win::StagingFolder), never through what
    // is at the path, and takes the path's place by one rename once synced.
    win::StagingFolder staging;
    if (!staging.Create(path, win::FinalMode::OwnerOnly))
        return false;
    const bool bmpName = path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    const QString bmp = bmpName ? staging.Path() : staging.Path() + QStringLiteral(".bmp");
    const QByteArray nombre = QFile::encodeName(bmp);
    if (nombre.size() >= qsizetype(sizeof s->outfile))
        return false;
    std::strcpy(s->outfile, nombre.constData());
    // Encoded first and checked: a symbol the encoder had to enlarge is not written.
    if (!Encoded(s.get(),
                 ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())),
                 geometry))
        return false;
    if (ZBarcode_Print(s.get(), 0) >= ZINT_ERROR || !WholeBitmap(bmp))
        return false;
    // Within the private folder only: the name the staging folder commits.
    if (!bmpName && !QFile::rename(bmp, staging.Path()))
        return false;
    return staging.Commit();
}

} // namespace pdf417
