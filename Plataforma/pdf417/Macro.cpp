#include "pdf417/Macro.h"

#include "win/SafeFiles.h"

#include "pdf417/Patterns.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdf417 {

namespace {

constexpr int kGf = 929;
constexpr int kByteLatch = 901;  // byte compaction, a count of bytes not a multiple of 6
constexpr int kByteLatch6 = 924; // byte compaction, a multiple of 6 bytes
constexpr int kPad = 900;
constexpr int kMacroBlock = 928;    // start of the control block
constexpr int kOptionalField = 923; // an optional field follows, its designator next
constexpr int kSegmentCountField = 1;
constexpr int kLastSegment = 922;
constexpr uint32_t kStartPattern = 0x1fea8; // 17 modules
constexpr uint32_t kStopPattern = 0x3fa29;  // 18 modules
constexpr int kPixelsPerModule = 3;
constexpr int kModulesPerRow = 3; // the height of a row
constexpr int kQuietZone = 2;     // modules on every side

// A number below 900² written as two base-900 codewords, as numeric compaction writes the
// control block's numbers ("1" followed by five digits).
void AppendNumber(QList<int>& out, int value)
{
    out << value / 900 << value % 900;
}

bool AppendFileId(QList<int>& out, const QByteArray& fileId)
{
    if (fileId.isEmpty() || fileId.size() % 3 != 0)
        return false;
    for (qsizetype i = 0; i < fileId.size(); i += 3) {
        int triplet = 0;
        for (qsizetype j = i; j < i + 3; ++j) {
            const char c = fileId[j];
            if (c < '0' || c > '9')
                return false;
            triplet = triplet * 10 + (c - '0');
        }
        if (triplet >= 900)
            return false;
        out << triplet;
    }
    return true;
}

// Byte compaction: six bytes as five base-900 codewords, the bytes left over one codeword each.
void AppendBytes(QList<int>& out, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    out << (bytes.size() % 6 == 0 ? kByteLatch6 : kByteLatch);
    qsizetype i = 0;
    for (; i + 6 <= bytes.size(); i += 6) {
        uint64_t value = 0;
        for (qsizetype j = i; j < i + 6; ++j)
            value = value << 8 | uint8_t(bytes[j]);
        int group[5];
        for (int k = 4; k >= 0; --k) {
            group[k] = int(value % 900);
            value /= 900;
        }
        for (int g : group)
            out << g;
    }
    for (; i < bytes.size(); ++i)
        out << int(uint8_t(bytes[i]));
}

// The error correction codewords of the stream: the remainder of stream·x^k by the generator
// (x - 3)(x - 3²)…(x - 3^k) over GF(929), negated, highest power first.
QList<int> ErrorCorrection(const QList<int>& stream, int k)
{
    // The generator's coefficients, g[k] = 1.
    std::vector<int> g(k + 1, 0);
    g[0] = 1;
    int root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % kGf;
        // g · (x - root)
        for (int j = i; j >= 1; --j)
            g[j] = (g[j - 1] + (kGf - root) * g[j] % kGf) % kGf;
        g[0] = (kGf - root) * g[0] % kGf;
    }
    // Division by the generator; r[k - 1] the highest power.
    std::vector<int> r(k, 0);
    for (int c : stream) {
        const int t = (c + r[k - 1]) % kGf;
        for (int j = k - 1; j >= 1; --j)
            r[j] = (r[j - 1] + kGf - t * g[j] % kGf) % kGf;
        r[0] = (kGf - t * g[0] % kGf) % kGf;
    }
    QList<int> out;
    for (int j = k - 1; j >= 0; --j)
        out << (kGf - r[j]) % kGf;
    return out;
}

void AppendLittleEndian(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i) & 0xff);
}

// The modules of every row, a true module dark.
std::vector<std::vector<bool>> Modules(const QList<int>& codewords, const Geometry& g)
{
    const int width = 17 * (g.Columns + 4) + 1;
    std::vector<std::vector<bool>> rows(g.Rows, std::vector<bool>());
    for (int r = 0; r < g.Rows; ++r) {
        std::vector<bool>& m = rows[r];
        m.reserve(width);
        auto append = [&m](uint32_t pattern, int length) {
            for (int b = length - 1; b >= 0; --b)
                m.push_back(pattern >> b & 1);
        };
        const int cluster = r % 3;
        const int base = 30 * (r / 3);
        const int rowsPart = (g.Rows - 1) / 3;
        const int levelPart = g.EccLevel * 3 + (g.Rows - 1) % 3;
        const int columnsPart = g.Columns - 1;
        const int left[3] = {rowsPart, levelPart, columnsPart};
        const int right[3] = {columnsPart, rowsPart, levelPart};
        append(kStartPattern, 17);
        append(kPatterns[cluster][base + left[cluster]], 17);
        for (int c = 0; c < g.Columns; ++c)
            append(kPatterns[cluster][codewords[r * g.Columns + c]], 17);
        append(kPatterns[cluster][base + right[cluster]], 17);
        append(kStopPattern, 18);
    }
    return rows;
}

// A 1-bit bitmap file, bottom row first, colour 0 white and 1 black.
QByteArray Bitmap(const std::vector<std::vector<bool>>& modules)
{
    const int moduleWidth = int(modules.front().size());
    const int width = (moduleWidth + 2 * kQuietZone) * kPixelsPerModule;
    const int height = (int(modules.size()) * kModulesPerRow + 2 * kQuietZone) * kPixelsPerModule;
    const int stride = (width + 31) / 32 * 4;
    constexpr int kHeader = 14 + 40 + 8;
    QByteArray out;
    out.reserve(kHeader + stride * height);
    out += "BM";
    AppendLittleEndian(out, uint32_t(kHeader + stride * height), 4);
    AppendLittleEndian(out, 0, 4);
    AppendLittleEndian(out, kHeader, 4);
    AppendLittleEndian(out, 40, 4);
    AppendLittleEndian(out, uint32_t(width), 4);
    AppendLittleEndian(out, uint32_t(height), 4);
    AppendLittleEndian(out, 1, 2); // planes
    AppendLittleEndian(out, 1, 2); // bits a pixel
    AppendLittleEndian(out, 0, 4); // no compression
    AppendLittleEndian(out, 0, 4); // image size (may be 0 uncompressed)
    AppendLittleEndian(out, 0, 4); // horizontal resolution
    AppendLittleEndian(out, 0, 4); // vertical resolution
    AppendLittleEndian(out, 2, 4); // colours used
    AppendLittleEndian(out, 2, 4); // colours important
    AppendLittleEndian(out, 0x00ffffff, 4);
    AppendLittleEndian(out, 0x00000000, 4);
    const int top = kQuietZone * kPixelsPerModule;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray line(stride, '\0');
        const int moduleRow = (y - top) / (kModulesPerRow * kPixelsPerModule);
        if (y >= top && moduleRow < int(modules.size())) {
            const std::vector<bool>& m = modules[moduleRow];
            for (int i = 0; i < moduleWidth; ++i) {
                if (!m[i])
                    continue;
                for (int p = 0; p < kPixelsPerModule; ++p) {
                    const int x = (kQuietZone + i) * kPixelsPerModule + p;
                    line[x / 8] = char(uint8_t(line[x / 8]) | 0x80 >> (x % 8));
                }
            }
        }
        out += line;
    }
    return out;
}

// A scratch bitmap written at its path: the file there (a private one of the temporary folder, as a
// temporary name is made) written over and cut to the bitmap's length, or a new one readable by its
// owner only; a link at the path is refused, never written through. The file is never emptied
// first: ext4 writes a file emptied by its opening out to the disk when it is closed, and deleting
// it then waits for that.
bool WriteScratchFile(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
    struct stat st {};
    const bool ok =
        left == 0 && ::fstat(fd, &st) == 0 && (st.st_size <= bytes.size() || ::ftruncate(fd, off_t(bytes.size())) == 0);
    return ::close(fd) == 0 && ok;
}

} // namespace

QList<int> MacroCodewords(const QByteArray& bytes, const Geometry& geometry, int index, int count,
                          const QByteArray& fileId)
{
    if (geometry.Rows < 3 || geometry.Rows > 90 || geometry.Columns < 1 || geometry.Columns > 30 ||
        geometry.Rows * geometry.Columns > 928 || geometry.EccLevel < 0 || geometry.EccLevel > 8 || count < 1 ||
        count > 99999 || index < 1 || index > count)
        return {};
    QList<int> control{kMacroBlock};
    AppendNumber(control, 100000 + index - 1);
    if (!AppendFileId(control, fileId))
        return {};
    control << kOptionalField << kSegmentCountField;
    AppendNumber(control, 100000 + count);
    if (index == count)
        control << kLastSegment;

    const int eccCount = 2 << geometry.EccLevel;
    const int dataCount = geometry.Rows * geometry.Columns - eccCount;
    QList<int> data;
    AppendBytes(data, bytes);
    const qsizetype used = 1 + data.size() + control.size();
    if (used > dataCount)
        return {};
    QList<int> stream{dataCount};
    stream << data << QList<int>(dataCount - used, kPad) << control;
    stream << ErrorCorrection(stream, eccCount);
    return stream;
}

bool WriteMacroBitmap(const QByteArray& bytes, const Geometry& geometry, int index, int count, const QByteArray& fileId,
                      const QString& path, BitmapFile file)
{
    const QList<int> codewords = MacroCodewords(bytes, geometry, index, count, fileId);
    if (codewords.isEmpty())
        return false;
    const QByteArray bitmap = Bitmap(Modules(codewords, geometry));
    if (file == BitmapFile::Scratch)
        return WriteScratchFile(path, bitmap);
    // Written as a new private file beside the path (win::StagedFile), synced and then put in its place
    // by one rename: nothing already at that name (a link) is written through, and a failure leaves
    // no temporary and the path as it was.
    win::StagedFile staged;
    if (!staged.Create(path, win::FinalMode::OwnerOnly) || staged.File().write(bitmap) != bitmap.size())
        return false;
    return staged.Commit();
}

} // namespace pdf417
