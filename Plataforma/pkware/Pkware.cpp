#include "pkware/Pkware.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace pkware {

namespace {

constexpr int kMaxCopy = 518; // longest copy; the length 519 ends the stream
constexpr int kEndLength = 519;
constexpr int kMaxDictionary = 4096;
constexpr int kChunk = 1 << 16; // bytes read or written per device call

// The format's three fixed codes, given as the bit length of each symbol in symbol order, each byte
// a run: low four bits the length, high four bits the repeat count less one.
constexpr unsigned char kLiteralLengths[] = {
    11, 124, 8,  7,  28, 7,  188, 13,  76,  4,   10,  8,   12, 10, 12, 10, 8,  23, 8,  9,  7,  6,  7,  8,  7,
    6,  55,  8,  23, 24, 12, 11,  7,   9,   11,  12,  6,   7,  22, 5,  7,  24, 6,  11, 9,  6,  7,  22, 7,  11,
    38, 7,   9,  8,  25, 11, 8,   11,  9,   12,  8,   12,  5,  38, 5,  38, 5,  11, 7,  5,  6,  21, 6,  10, 53,
    8,  7,   24, 10, 27, 44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
constexpr unsigned char kLengthLengths[] = {2, 35, 36, 53, 38, 23};
constexpr unsigned char kDistanceLengths[] = {2, 20, 53, 230, 247, 151, 248};

// Copy lengths: the symbol's base plus as many extra bits as it carries.
constexpr std::array<int, 16> kLengthBase = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
constexpr std::array<int, 16> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

constexpr int kLiteralBits = 13; // longest code of each table
constexpr int kLengthBits = 7;
constexpr int kDistanceBits = 8;

// One symbol's code as it stands in the stream: `bits` in the order they are written, first bit in
// the least significant place.
struct Code {
    uint16_t bits = 0;
    uint8_t length = 0;
};

// The codes are canonical (shorter codes first, then in symbol order) and stored with every bit
// inverted, the code's first bit written first.
template <std::size_t N>
void buildCode(const unsigned char* runs, std::size_t runCount, std::array<Code, N>& codes)
{
    std::array<uint8_t, N> lengths{};
    std::size_t symbol = 0;
    for (std::size_t r = 0; r < runCount; ++r)
        for (int k = (runs[r] >> 4) + 1; k > 0; --k)
            lengths[symbol++] = uint8_t(runs[r] & 15);
    int next = 0;
    for (int len = 1; len <= 15; ++len) {
        for (std::size_t s = 0; s < N; ++s) {
            if (lengths[s] != len)
                continue;
            const unsigned inverted = ~unsigned(next++) & ((1u << len) - 1);
            unsigned reversed = 0;
            for (int b = 0; b < len; ++b)
                reversed |= ((inverted >> (len - 1 - b)) & 1u) << b;
            codes[s] = Code{uint16_t(reversed), uint8_t(len)};
        }
        next <<= 1;
    }
}

// A decoding table indexed by the next `bits` bits of the stream: the symbol in the low byte, its
// code's length above. Every table of the format is a complete code, so every entry is filled.
template <std::size_t N, std::size_t Size>
void buildDecoder(const std::array<Code, N>& codes, std::array<uint16_t, Size>& table)
{
    for (std::size_t s = 0; s < N; ++s)
        for (std::size_t i = codes[s].bits; i < Size; i += std::size_t(1) << codes[s].length)
            table[i] = uint16_t(s | (std::size_t(codes[s].length) << 8));
}

struct Tables {
    std::array<Code, 256> literal;
    std::array<Code, 16> length;
    std::array<Code, 64> distance;
    std::array<uint16_t, 1 << kLiteralBits> literalDecoder{};
    std::array<uint16_t, 1 << kLengthBits> lengthDecoder{};
    std::array<uint16_t, 1 << kDistanceBits> distanceDecoder{};
    // The flag 1, the length's code and its extra bits of each copy length 2..519, as one put.
    std::array<uint32_t, kEndLength + 1> copyBits{};
    std::array<uint8_t, kEndLength + 1> copyCount{};

    Tables()
    {
        buildCode(kLiteralLengths, sizeof kLiteralLengths, literal);
        buildCode(kLengthLengths, sizeof kLengthLengths, length);
        buildCode(kDistanceLengths, sizeof kDistanceLengths, distance);
        buildDecoder(literal, literalDecoder);
        buildDecoder(length, lengthDecoder);
        buildDecoder(distance, distanceDecoder);
        for (int s = 0; s < 16; ++s)
            for (int extra = 0; extra < (1 << kLengthExtra[s]); ++extra) {
                const int len = kLengthBase[s] + extra;
                copyBits[len] = 1u | uint32_t(length[s].bits) << 1 | uint32_t(extra) << (1 + length[s].length);
                copyCount[len] = uint8_t(1 + length[s].length + kLengthExtra[s]);
            }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Implode

class BitWriter {
public:
    explicit BitWriter(QIODevice& device) : m_device(device) {}

    // Appends the low `count` bits of `bits` (at most 32 - 7).
    void put(uint32_t bits, int count)
    {
        m_acc |= uint64_t(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            const uint32_t word = uint32_t(m_acc);
            m_buffer[m_used] = uint8_t(word);
            m_buffer[m_used + 1] = uint8_t(word >> 8);
            m_buffer[m_used + 2] = uint8_t(word >> 16);
            m_buffer[m_used + 3] = uint8_t(word >> 24);
            m_used += 4;
            m_acc >>= 32;
            m_count -= 32;
            if (m_used + 4 > kChunk)
                flush();
        }
    }

    // Writes the last bits, padded with zeros to a whole byte, and everything buffered.
    bool finish()
    {
        while (m_count > 0) {
            m_buffer[m_used++] = uint8_t(m_acc);
            m_acc >>= 8;
            m_count = std::max(0, m_count - 8);
            if (m_used == kChunk)
                flush();
        }
        flush();
        return m_ok;
    }

private:
    void flush()
    {
        if (m_used > 0 && m_ok && m_device.write(reinterpret_cast<const char*>(m_buffer.data()), m_used) != m_used)
            m_ok = false;
        m_used = 0;
    }

    QIODevice& m_device;
    uint64_t m_acc = 0;
    int m_count = 0;
    std::array<uint8_t, kChunk> m_buffer;
    int m_used = 0;
    bool m_ok = true;
};

// The match finder: the input in a buffer that keeps the dictionary's worth of bytes behind the
// current position and at least one longest copy and one byte ahead of it; chains of earlier
// positions by a hash of their first three bytes, and the last position of each pair of bytes for
// copies of two. Positions are counted from the start of the input.
class Imploder {
public:
    Imploder(QIODevice& input, QIODevice& output, int dictionary, Mode mode)
        : m_input(input), m_writer(output), m_dictionary(dictionary), m_mode(mode),
          m_dictBits(dictionary == 1024   ? 4
                     : dictionary == 2048 ? 5
                                          : 6),
          m_t(tables())
    {
        m_head3.fill(-1);
        m_head2.fill(-1);
    }

    Result run()
    {
        m_writer.put(uint32_t(m_mode), 8);
        m_writer.put(uint32_t(m_dictBits), 8);
        if (!fill())
            return Result::ReadError;
        int64_t cur = m_base;
        if (cur < m_end) {
            int len = 0;
            int dist = 0;
            find(cur, len, dist);
            while (cur < m_end) {
                if (len >= 2 && worthCopying(cur, len, dist)) {
                    if (len < kLazyLimit && cur + 1 < m_end) {
                        int nextLen = 0;
                        int nextDist = 0;
                        find(cur + 1, nextLen, nextDist);
                        if (nextLen > len && worthCopying(cur + 1, nextLen, nextDist)) {
                            putLiteral(cur);
                            ++cur;
                            len = nextLen;
                            dist = nextDist;
                            if (!fill(cur))
                                return Result::ReadError;
                            continue;
                        }
                    }
                    putCopy(len, dist);
                    cur += len;
                } else {
                    putLiteral(cur);
                    ++cur;
                }
                if (!fill(cur))
                    return Result::ReadError;
                if (cur < m_end)
                    find(cur, len, dist);
            }
        }
        m_writer.put(m_t.copyBits[kEndLength], m_t.copyCount[kEndLength]);
        return m_writer.finish() ? Result::Ok : Result::WriteError;
    }

private:
    static constexpr int kLazyLimit = 64; // a copy this long is taken without looking one byte on
    static constexpr int kMaxChain = 48;  // candidates tried per position
    static constexpr int kRing = 8192;    // chain links kept: more than the largest dictionary
    static constexpr int kBufferSize = kMaxDictionary + 2 * kChunk;

    uint8_t at(int64_t pos) const { return m_buffer[std::size_t(pos - m_base)]; }
    const uint8_t* ptr(int64_t pos) const { return m_buffer.data() + (pos - m_base); }

    static unsigned hash3(const uint8_t* p)
    {
        return ((unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]) * 2654435761u) >> 17;
    }

    // Reads more input once fewer than a longest copy and one byte are left ahead of `cur`.
    bool fill(int64_t cur = -1)
    {
        if (cur < 0)
            cur = m_base;
        if (m_eof || m_end - cur > kMaxCopy + 1)
            return true;
        if (int64_t(kBufferSize) - (m_end - m_base) < kChunk) {
            // Slide: keep the dictionary behind the current position and what lies ahead of it.
            const int64_t keepFrom = std::max(m_base, cur - m_dictionary);
            std::memmove(m_buffer.data(), ptr(keepFrom), std::size_t(m_end - keepFrom));
            m_base = keepFrom;
        }
        while (!m_eof && m_end - cur <= kMaxCopy + 1) {
            const qint64 space = int64_t(kBufferSize) - (m_end - m_base);
            const qint64 n = m_input.read(reinterpret_cast<char*>(m_buffer.data() + (m_end - m_base)),
                                          std::min<qint64>(space, kChunk));
            if (n < 0)
                return false;
            if (n == 0)
                m_eof = true;
            m_end += n;
        }
        return true;
    }

    // Adds every position before `pos` to the chains.
    void insertUpTo(int64_t pos)
    {
        for (; m_inserted < pos; ++m_inserted) {
            if (m_inserted + 2 >= m_end) {
                m_inserted = pos;
                return;
            }
            const uint8_t* p = ptr(m_inserted);
            const unsigned h = hash3(p);
            m_prev[std::size_t(m_inserted & (kRing - 1))] = m_head3[h];
            m_head3[h] = m_inserted;
            m_head2[unsigned(p[0]) | unsigned(p[1]) << 8] = m_inserted;
        }
    }

    // The longest copy for `pos` within the dictionary (the nearest of equal length), or 0.
    void find(int64_t pos, int& bestLen, int& bestDist)
    {
        insertUpTo(pos);
        bestLen = 0;
        bestDist = 0;
        const int maxLen = int(std::min<int64_t>(kMaxCopy, m_end - pos));
        if (maxLen < 2)
            return;
        const uint8_t* here = ptr(pos);
        const int64_t limit = pos - m_dictionary;
        if (maxLen >= 3) {
            int64_t cand = m_head3[hash3(here)];
            for (int chain = kMaxChain; cand >= 0 && cand >= limit && chain > 0; --chain) {
                const uint8_t* there = ptr(cand);
                if (there[bestLen] == here[bestLen] && there[0] == here[0] && there[1] == here[1]) {
                    int len = 2;
                    while (len < maxLen && there[len] == here[len])
                        ++len;
                    if (len > bestLen) {
                        bestLen = len;
                        bestDist = int(pos - cand);
                        if (len == maxLen)
                            break;
                    }
                }
                cand = m_prev[std::size_t(cand & (kRing - 1))];
            }
            if (bestLen < 3)
                bestLen = 0;
        }
        if (bestLen == 0) {
            // A copy of two reaches 256 bytes back at most.
            const int64_t cand = m_head2[unsigned(here[0]) | unsigned(here[1]) << 8];
            if (cand >= 0 && pos - cand <= 256 && pos - cand <= m_dictionary) {
                bestLen = 2;
                bestDist = int(pos - cand);
            }
        }
    }

    int copyCost(int len, int dist) const
    {
        const int extra = len == 2 ? 2 : m_dictBits;
        return m_t.copyCount[len] + m_t.distance[std::size_t((dist - 1) >> extra)].length + extra;
    }

    // A short copy can cost more than its literals in the ASCII mode.
    bool worthCopying(int64_t pos, int len, int dist) const
    {
        if (len > 4)
            return true;
        int literals = 0;
        for (int i = 0; i < len; ++i)
            literals += 1 + (m_mode == Mode::Binary ? 8 : m_t.literal[at(pos + i)].length);
        return copyCost(len, dist) < literals;
    }

    void putLiteral(int64_t pos)
    {
        const uint8_t b = at(pos);
        if (m_mode == Mode::Binary)
            m_writer.put(uint32_t(b) << 1, 9);
        else
            m_writer.put(uint32_t(m_t.literal[b].bits) << 1, 1 + m_t.literal[b].length);
    }

    void putCopy(int len, int dist)
    {
        m_writer.put(m_t.copyBits[std::size_t(len)], m_t.copyCount[std::size_t(len)]);
        const int extra = len == 2 ? 2 : m_dictBits;
        const unsigned d = unsigned(dist - 1);
        const Code& c = m_t.distance[d >> extra];
        m_writer.put(uint32_t(c.bits) | (d & ((1u << extra) - 1)) << c.length, c.length + extra);
    }

    QIODevice& m_input;
    BitWriter m_writer;
    const int m_dictionary;
    const Mode m_mode;
    const int m_dictBits;
    const Tables& m_t;

    std::array<uint8_t, kBufferSize> m_buffer;
    int64_t m_base = 0; // position of m_buffer[0]
    int64_t m_end = 0;  // position after the last byte read
    bool m_eof = false;
    int64_t m_inserted = 0;
    std::array<int64_t, 1 << 15> m_head3;
    std::array<int64_t, 1 << 16> m_head2;
    std::array<int64_t, kRing> m_prev;
};

// ---------------------------------------------------------------------------------------------
// Explode

class Exploder {
public:
    Exploder(QIODevice& input, QIODevice& output) : m_input(input), m_output(output), m_t(tables()) {}

    Result run()
    {
        int header[2];
        for (int& h : header) {
            if (m_pos == m_avail && !readMore())
                return m_readFailed ? Result::ReadError : Result::BadHeader;
            h = m_in[m_pos++];
        }
        if (header[0] > 1 || header[1] < 4 || header[1] > 6)
            return Result::BadHeader;
        const bool ascii = header[0] == 1;
        const int dictBits = header[1];

        for (;;) {
            if (m_count < 32)
                refill();
            if (m_readFailed)
                return Result::ReadError;
            if (m_count == 0 || (m_count < 8 && m_inputDone && (m_acc & 1) == 0))
                return Result::MissingEnd; // nothing but the padding of the last byte
            if (m_outUsed + kEndLength > kWindowSize && !flush())
                return Result::WriteError;
            if ((m_acc & 1) == 0) {
                int byte;
                if (!ascii) {
                    if (m_count < 9)
                        return Result::Truncated;
                    byte = int((m_acc >> 1) & 0xFF);
                    drop(9);
                } else {
                    drop(1);
                    const uint16_t e = m_t.literalDecoder[m_acc & ((1u << kLiteralBits) - 1)];
                    if ((e >> 8) > m_count)
                        return Result::Truncated;
                    byte = e & 0xFF;
                    drop(e >> 8);
                }
                m_window[m_outUsed++] = uint8_t(byte);
                ++m_total;
                continue;
            }
            drop(1);
            const uint16_t le = m_t.lengthDecoder[m_acc & ((1u << kLengthBits) - 1)];
            if ((le >> 8) > m_count)
                return Result::Truncated;
            drop(le >> 8);
            const int symbol = le & 0xFF;
            const int extra = kLengthExtra[std::size_t(symbol)];
            if (extra > m_count)
                return Result::Truncated;
            const int len = kLengthBase[std::size_t(symbol)] + int(m_acc & ((1u << extra) - 1));
            drop(extra);
            if (len == kEndLength)
                return flush() ? Result::Ok : Result::WriteError;
            const uint16_t de = m_t.distanceDecoder[m_acc & ((1u << kDistanceBits) - 1)];
            if ((de >> 8) > m_count)
                return Result::Truncated;
            drop(de >> 8);
            const int low = len == 2 ? 2 : dictBits;
            if (low > m_count)
                return Result::Truncated;
            const int dist = ((de & 0xFF) << low | int(m_acc & ((1u << low) - 1))) + 1;
            drop(low);
            if (dist > m_total)
                return Result::BadDistance;
            uint8_t* to = m_window.data() + m_outUsed;
            const uint8_t* from = to - dist;
            if (dist >= len) {
                std::memcpy(to, from, std::size_t(len));
            } else {
                for (int i = 0; i < len; ++i)
                    to[i] = from[i];
            }
            m_outUsed += len;
            m_total += len;
        }
    }

private:
    // The output window: the bytes not yet written and the dictionary's worth before them.
    static constexpr int kWindowSize = kMaxDictionary + kChunk + kEndLength;

    void drop(int n)
    {
        m_acc >>= n;
        m_count -= n;
    }

    bool readMore()
    {
        if (m_inputDone)
            return false;
        const qint64 n = m_input.read(reinterpret_cast<char*>(m_in.data()), kChunk);
        if (n <= 0) {
            m_inputDone = true;
            m_readFailed = n < 0;
            return false;
        }
        m_pos = 0;
        m_avail = int(n);
        return true;
    }

    void refill()
    {
        while (m_count <= 56) {
            if (m_pos == m_avail && !readMore())
                return;
            m_acc |= uint64_t(m_in[std::size_t(m_pos++)]) << m_count;
            m_count += 8;
        }
    }

    // Writes what is new in the window and keeps the dictionary's worth of bytes at its start.
    bool flush()
    {
        if (m_outUsed > m_outWritten && m_output.write(reinterpret_cast<const char*>(m_window.data() + m_outWritten),
                                                       m_outUsed - m_outWritten) != m_outUsed - m_outWritten)
            return false;
        const int keep = std::min(m_outUsed, kMaxDictionary);
        std::memmove(m_window.data(), m_window.data() + (m_outUsed - keep), std::size_t(keep));
        m_outUsed = m_outWritten = keep;
        return true;
    }

    QIODevice& m_input;
    QIODevice& m_output;
    const Tables& m_t;

    std::array<uint8_t, kChunk> m_in;
    int m_pos = 0;
    int m_avail = 0;
    bool m_inputDone = false;
    bool m_readFailed = false;
    uint64_t m_acc = 0;
    int m_count = 0;

    std::array<uint8_t, kWindowSize> m_window;
    int m_outUsed = 0;
    int m_outWritten = 0;
    int64_t m_total = 0;
};

} // namespace

Result implode(QIODevice& input, QIODevice& output, int dictionary, Mode mode)
{
    if (dictionary != 1024 && dictionary != 2048 && dictionary != 4096)
        return Result::BadDictionary;
    auto imploder = std::make_unique<Imploder>(input, output, dictionary, mode);
    return imploder->run();
}

Result explode(QIODevice& input, QIODevice& output)
{
    auto exploder = std::make_unique<Exploder>(input, output);
    return exploder->run();
}

const char* describe(Result result)
{
    switch (result) {
    case Result::Ok:
        return "ok";
    case Result::BadDictionary:
        return "dictionary size not 1024, 2048 or 4096";
    case Result::BadHeader:
        return "not an implode stream header";
    case Result::Truncated:
        return "stream truncated";
    case Result::MissingEnd:
        return "stream without its end code";
    case Result::BadDistance:
        return "copy from before the start of the data";
    case Result::ReadError:
        return "input could not be read";
    case Result::WriteError:
        return "output could not be written";
    }
    return "unknown";
}

} // namespace pkware
