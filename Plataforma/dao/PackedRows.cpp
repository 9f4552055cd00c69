/*
 * Packs the rows of a SQLite statement into large byte blocks and unpacks single values on demand.
 * Append writes a row as a run of values, each a type byte followed by its payload, and notes
 * where the row starts; Value goes to that start and steps over the earlier columns. The layout is
 * shared knowledge, so a change in Append needs the same change in skip and Value.
 */
#include "dao/PackedRows.h"

#include <cstring>

namespace dao::detail {

namespace {

// Seven bits go into each byte, lowest first, and a set high bit says that more follow: 300
// becomes AC 02.
void putVarint(QByteArray& out, uint64_t v)
{
    while (v >= 0x80) {
        out.append(char(v | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

uint64_t getVarint(const char*& p)
{
    uint64_t v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
}

// Skips one packed value and returns where the next begins.
const char* skip(const char* p)
{
    switch (*p++) {
    case SQLITE_INTEGER:
        getVarint(p);
        return p;
    case SQLITE_FLOAT:
        return p + sizeof(double);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const uint64_t n = getVarint(p);
        return p + n;
    }
    default:
        return p;
    }
}

} // namespace

void PackedRows::Append(sqlite3_stmt* st, int columns)
{
    m_row.clear();
    for (int i = 0; i < columns; ++i) {
        const int type = sqlite3_column_type(st, i);
        m_row.append(char(type));
        switch (type) {
        case SQLITE_INTEGER: {
            const auto v = uint64_t(sqlite3_column_int64(st, i));
            // The sign moves to the lowest bit: 0, -1, 1, -2 are written as 0, 1, 2, 3.
            putVarint(m_row, (v << 1) ^ (0 - (v >> 63))); // small magnitudes take few bytes either sign
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, i);
            m_row.append(reinterpret_cast<const char*>(&d), sizeof d);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* data =
                type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i)) : sqlite3_column_blob(st, i);
            // Asked after the pointer, so that the size is that of the form just fetched.
            const int n = sqlite3_column_bytes(st, i);
            putVarint(m_row, uint64_t(n));
            if (n > 0)
                m_row.append(static_cast<const char*>(data), n);
            break;
        }
        default:
            break;
        }
    }
    const size_t n = size_t(m_row.size());
    // A row never straddles two blocks, so Value can walk it with one pointer.
    if (m_used + n > kBlockSize || m_blocks.empty()) {
        m_blocks.push_back(std::make_unique<char[]>(n > kBlockSize ? n : kBlockSize));
        m_used = 0;
    }
    std::memcpy(m_blocks.back().get() + m_used, m_row.constData(), n);
    // Block 2, offset 5 gives 2097157; Value shifts and masks it back.
    m_starts.push_back((uint64_t(m_blocks.size() - 1) << kBlockBits) | m_used);
    m_used += n;
    if (n > kBlockSize)
        m_used = kBlockSize; // a row larger than a block has its block to itself
}

PackedValue PackedRows::Value(int row, int column) const
{
    const uint64_t start = m_starts[size_t(row)];
    const char* p = m_blocks[size_t(start >> kBlockBits)].get() + (start & (kBlockSize - 1));
    for (int i = 0; i < column; ++i)
        p = skip(p);
    PackedValue v;
    v.type = *p++;
    switch (v.type) {
    case SQLITE_INTEGER: {
        const uint64_t z = getVarint(p);
        v.integer = sqlite3_int64((z >> 1) ^ (0 - (z & 1)));
        break;
    }
    case SQLITE_FLOAT:
        // Copied bytewise because a packed double can begin at any address.
        std::memcpy(&v.real, p, sizeof v.real);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        v.size = int(getVarint(p));
        // Points into the block itself, which stays in place while rows are appended and is gone
        // after Clear.
        v.bytes = p;
        break;
    default:
        v.type = SQLITE_NULL;
        break;
    }
    return v;
}

void PackedRows::Clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_starts.clear();
    m_starts.shrink_to_fit();
    m_used = kBlockSize;
}

} // namespace dao::detail
