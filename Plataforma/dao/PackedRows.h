#pragma once
// The rows of a dynaset, packed: each value as the engine returned it (its storage class and bytes),
// one row after another in blocks of one mebibyte, with the place where each row begins. A row's values
// are turned into QVariants only when a field is read, so a large result costs little more memory than
// its bytes and no work for the rows that are never shown.
#include <sqlite3.h>

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

namespace dao::detail {

// One value of a packed row as the engine gave it.
struct PackedValue {
    int type = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    sqlite3_int64 integer = 0;
    double real = 0;
    const char* bytes = nullptr; // UTF-8 text or blob
    int size = 0;
};

class PackedRows {
public:
    // Appends the current row of the statement (its `columns` first columns).
    void Append(sqlite3_stmt* st, int columns);
    int Count() const { return int(m_starts.size()); }
    // The value of column `column` (0-based) of row `row`; valid while the rows are kept.
    PackedValue Value(int row, int column) const;
    void Clear();

private:
    static constexpr int kBlockBits = 20;
    static constexpr size_t kBlockSize = size_t(1) << kBlockBits;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_used = kBlockSize;     // bytes taken in the last block; full before the first row
    std::vector<uint64_t> m_starts; // block << kBlockBits | offset in the block
    QByteArray m_row;               // the row being packed
};

} // namespace dao::detail
