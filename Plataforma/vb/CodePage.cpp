/*
 * Converts text to and from two single-byte code pages by going through Unicode. Each page has one
 * Table, built on first use and then shared read-only, that pairs a 256-entry array for decoding
 * with a hash for encoding. The byte-to-byte conversions chain one page's decoder to the other's
 * encoder, and the text versions wrap that chain in Windows-1252 on both sides. A character that
 * the target page lacks becomes "?", so such a conversion cannot be undone.
 */
#include "vb/CodePage.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace vb::CodePage {

namespace {

// Bytes 0x80..0x9F of Windows-1252; 0xA0..0xFF are Latin-1 and 0x00..0x7F ASCII.
constexpr std::array<char16_t, 32> kWin1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x80..0xFF of CP850; 0x00..0x7F are ASCII.
constexpr std::array<char16_t, 128> kCP850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

struct Table {
    std::array<char16_t, 256> toUnicode{};
    QHash<char32_t, unsigned char> fromUnicode;

    // `high` gives bytes 0x80..0xFF; the lower half is ASCII.
    explicit Table(const char16_t* high)
    {
        for (int b = 0; b < 256; ++b)
            toUnicode[size_t(b)] = b < 0x80 ? char16_t(b) : high[b - 0x80];
        // The reverse map needs the 256 code points to be distinct: a repeated one would keep only
        // its last byte, and the earlier byte would no longer round-trip.
        for (int b = 0; b < 256; ++b)
            fromUnicode.insert(toUnicode[size_t(b)], static_cast<unsigned char>(b));
    }

    QString decode(const QByteArray& bytes) const
    {
        QString out(bytes.size(), Qt::Uninitialized);
        // The cast to unsigned char matters where char is signed: byte 0xE9 would otherwise be a
        // negative index. The loop fills every position, as the uninitialized string requires.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = QChar(toUnicode[static_cast<unsigned char>(bytes[i])]);
        return out;
    }

    QByteArray encode(const QString& text) const
    {
        // Both pages write ASCII as it is, and nothing else as an ASCII byte.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            return text.toLatin1();
        QByteArray out;
        out.reserve(text.size());
        // One byte for each character, a pair of surrogates included.
        for (char32_t c : text.toUcs4()) {
            // A pair such as U+1F600 arrives as one code point and gives a single "?", so the
            // result can be shorter than text.size().
            auto it = fromUnicode.constFind(c);
            out.append(it == fromUnicode.constEnd() ? '?' : char(it.value()));
        }
        return out;
    }
};

const Table& windows1252()
{
    static const Table t = [] {
        // Only 0x80..0x9F differ from Latin-1.
        std::array<char16_t, 128> high{};
        for (int b = 0x80; b < 0x100; ++b)
            high[size_t(b - 0x80)] = b < 0xA0 ? kWin1252High[size_t(b - 0x80)] : char16_t(b);
        // The constructor copies what it needs from the array, which ends with this lambda.
        return Table(high.data());
    }();
    return t;
}

const Table& cp850()
{
    static const Table t(kCP850High.data());
    return t;
}

} // namespace

QByteArray ToWindows1252(const QString& text)
{
    return windows1252().encode(text);
}
QString FromWindows1252(const QByteArray& bytes)
{
    return windows1252().decode(bytes);
}
QByteArray ToCP850(const QString& text)
{
    return cp850().encode(text);
}
QString FromCP850(const QByteArray& bytes)
{
    return cp850().decode(bytes);
}

// Byte 0x82 decodes to U+00E9 and comes out as 0xE9; the line-drawing byte 0xC4 decodes to U+2500,
// which Windows-1252 lacks, and comes out as "?".
QByteArray OemToAnsi(const QByteArray& oem)
{
    return ToWindows1252(FromCP850(oem));
}
QByteArray AnsiToOem(const QByteArray& ansi)
{
    return ToCP850(FromWindows1252(ansi));
}

// U+201A stands for byte 0x82, which is U+00E9 in CP850, so the text returned holds U+00E9.
QString OemToAnsiText(const QString& oemText)
{
    return FromWindows1252(OemToAnsi(ToWindows1252(oemText)));
}
QString AnsiToOemText(const QString& ansiText)
{
    return FromWindows1252(AnsiToOem(ToWindows1252(ansiText)));
}

// U+0081 counts as present but U+0080 does not, since byte 0x80 maps to U+20AC. Half of a
// surrogate pair is never found.
bool HasWindows1252(QChar c)
{
    return windows1252().fromUnicode.contains(c.unicode());
}

} // namespace vb::CodePage
