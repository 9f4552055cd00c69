#pragma once
// Our own Macro PDF417 encoder, for the symbol libzint will not make: a series of one (libzint wants
// a count of 2 or more). It lays a symbol out as libzint lays out its Macro symbols, so that a
// series of one looks like any symbol of a longer series: byte compaction of the data, padding,
// then the control block (segment index, file ID, segment count, and the last segment's
// terminator), Reed-Solomon error correction at the geometry's level, the same row indicators,
// module size, row height and quiet zone, the same 1-bit bitmap.
#include "pdf417/Symbols.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pdf417 {

// The codewords of symbol `index` (1-based) of `count` holding the bytes, row by row: the length
// descriptor, the data, the padding, the control block and the error correction codewords. Empty
// when the bytes do not fit the geometry, or when the index, count or file ID (digits in groups of
// three, each 000 to 899) is not valid.
QList<int> MacroCodewords(const QByteArray& bytes, const Geometry& geometry, int index, int count,
                          const QByteArray& fileId);

// Writes that symbol as a bitmap file at the path (see BitmapFile). False when it does not fit or is
// not written.
bool WriteMacroBitmap(const QByteArray& bytes, const Geometry& geometry, int index, int count, const QByteArray& fileId,
                      const QString& path, BitmapFile file = BitmapFile::Kept);

} // namespace pdf417
