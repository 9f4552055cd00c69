#pragma once
// Macro PDF417 symbols of a byte string: every symbol with the same geometry (rows, data columns,
// error correction level), byte input, one series (symbols 1..n hold segment index 0..n-1, count n,
// one file ID), a file that fits in one symbol a series of one. Bitmaps: 1-bit BMP, module 3
// pixels, rows 3 modules high, a quiet zone of 2 modules.
#include <QByteArray>
#include <QList>
#include <QString>

namespace pdf417 {

struct Geometry {
    int Rows = 0;
    int Columns = 0;
    int EccLevel = 0;
};

// The geometry of a rows value 3 to 90: the most data columns (at most 30) that keep rows × columns
// within 928 codewords, and the smallest error correction level whose codewords are at least 10 %
// of them. False for any other value.
bool GeometryFor(int rows, Geometry& geometry);

// A file ID of two triplets (each 0 to 899) derived from the data.
QByteArray FileId(const QByteArray& data);

// The number of bytes of each symbol, in order, cutting the data into the fewest symbols found by
// trying the encoder (so the same data always gives the same cuts): one when our encoder puts all
// of it in a series of one; else a symbol holds what libzint puts in the geometry without a
// warning (a warning means it had to change the geometry), and when libzint puts all of it in the
// first of two, the last byte makes the second. Stops once more than `maxSymbols` are needed (the
// list then holds maxSymbols + 1 entries). False when the encoder refuses even a single byte.
bool Split(const QByteArray& data, const Geometry& geometry, const QByteArray& fileId, int maxSymbols,
           QList<qsizetype>& sizes);

// What a bitmap file is to its writer. Kept: a file that outlives the run, written as a private file
// beside the path, synced and put in its place by one rename (see win/SafeFiles.h). Scratch: a work
// file of this user's private temporary folder (win::TempFolder()), gone with the job: written at
// the path itself (or renamed to it, free, from a new file beside it), a link there refused, with no
// sync, nothing of it being wanted after a power cut; never emptied nor renamed over another file,
// which ext4 would write out to the disk for its deletion to wait on.
enum class BitmapFile { Kept, Scratch };

// Writes symbol `index` of `count` holding the bytes as a bitmap file (a series of one by our own
// encoder, see Macro.h; libzint the others).
bool WriteBitmap(const QByteArray& bytes, const Geometry& geometry, int index, int count, const QByteArray& fileId,
                 const QString& path, BitmapFile file = BitmapFile::Kept);

} // namespace pdf417
