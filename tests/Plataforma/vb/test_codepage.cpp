/*
 * Checks the conversions between text and the bytes of Windows-1252 and CP850, and those that go
 * from one code page straight to the other. A table of letters fixes single codes, and passes over
 * all 256 byte values show that nothing is lost on the way to text and back. The remaining tests
 * cover characters a page lacks, which become "?", and plain ASCII, which keeps its bytes.
 */
#include "vb/CodePage.h"

#include <gtest/gtest.h>

using namespace vb::CodePage;

namespace {
// Taking unsigned char lets codes above 0x7F stand in braces, where a signed char would be refused
// as narrowing.
QByteArray bytes(std::initializer_list<unsigned char> b)
{
    QByteArray out;
    for (unsigned char c : b)
        out.append(char(c));
    return out;
}
QString q(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(CodePage, SpanishLettersInBothCodePages)
{
    struct Case {
        const char* ch;
        unsigned char ansi;
        unsigned char oem;
    };
    const Case cases[] = {
        {"Ñ", 0xD1, 0xA5}, {"ñ", 0xF1, 0xA4}, {"á", 0xE1, 0xA0}, {"É", 0xC9, 0x90}, {"ü", 0xFC, 0x81},
        {"ç", 0xE7, 0x87}, {"º", 0xBA, 0xA7}, {"ª", 0xAA, 0xA6}, {"¿", 0xBF, 0xA8}, {"¡", 0xA1, 0xAD},
        {"A", 0x41, 0x41}, {"Ó", 0xD3, 0xE0}, {"·", 0xB7, 0xFA}, {"€", 0x80, '?'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromWindows1252(bytes({c.ansi})), q(c.ch)) << c.ch;
        EXPECT_EQ(ToWindows1252(q(c.ch)), bytes({c.ansi})) << c.ch;
        EXPECT_EQ(ToCP850(q(c.ch)), bytes({c.oem})) << c.ch;
        // CP850 has no "€", so its row expects "?"; reading that byte back gives a question mark
        // and not "€", so the way back is skipped.
        if (c.oem != '?') {
            EXPECT_EQ(FromCP850(bytes({c.oem})), q(c.ch)) << c.ch;
        }
        EXPECT_EQ(AnsiToOem(bytes({c.ansi})), bytes({c.oem})) << c.ch;
    }
}

TEST(CodePage, EveryWindows1252ByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QString text = FromWindows1252(all);
    // Byte 0 is part of the input, so a size of 256 also shows that a NUL does not end the
    // conversion.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToWindows1252(text), all);
    // Windows-1252 assigns these five bytes no character; each becomes the code point of its own
    // value, which lets it come back unchanged.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[b].unicode(), b);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    for (QChar c : text)
        EXPECT_TRUE(HasWindows1252(c));
}

TEST(CodePage, EveryCP850ByteRoundTripsAndMapsToADistinctCharacter)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QString text = FromCP850(all);
    ASSERT_EQ(text.size(), 256);
    // This also proves the characters distinct: if two bytes gave the same one, only one of them
    // could be restored.
    EXPECT_EQ(ToCP850(text), all);
    EXPECT_EQ(text[0xB3], QChar(0x2502));
    EXPECT_EQ(text[0xFF], QChar(0x00A0));
}

TEST(CodePage, CharactersWithoutFormBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(ToWindows1252(q("a€─b")), QByteArray("a\x80?b"));
    EXPECT_EQ(ToWindows1252(q("x😀y")), QByteArray("x?y")); // one character outside the 16-bit range
    EXPECT_EQ(ToCP850(q("Ω│")), QByteArray("?\xB3"));
    EXPECT_FALSE(HasWindows1252(QChar(0x2500)));
    // OEM box drawing has no ANSI form; the width holds.
    EXPECT_EQ(OemToAnsi(bytes({0xA5, 0xB3, 0x41})), bytes({0xD1, '?', 0x41}));
}

TEST(CodePage, TextsOfOneCodePageReadAsTheOther)
{
    // A line of CP850 bytes read as Windows-1252 shows "¥" for "Ñ"; converting it gives "Ñ".
    EXPECT_EQ(OemToAnsiText(q("PE¥A")), q("PEÑA"));
    // "Ñ" is 0xA5 in CP850, and 0xA5 read as Windows-1252 is "¥".
    EXPECT_EQ(AnsiToOemText(q("PEÑA")), q("PE¥A"));
    EXPECT_EQ(OemToAnsiText(AnsiToOemText(q("Ñandú, ¿sí?"))), q("Ñandú, ¿sí?"));
}

TEST(CodePage, ALineOfAsciiIsWrittenAsItStandsAndOneLetterBeyondItOnlyChangesItsByte)
{
    QByteArray ascii;
    for (int b = 0; b < 0x80; ++b)
        ascii.append(char(b));
    const QString texto = QString::fromLatin1(ascii);
    EXPECT_EQ(ToWindows1252(texto), ascii);
    EXPECT_EQ(ToCP850(texto), ascii);
    EXPECT_EQ(ToWindows1252(QString()), QByteArray());

    const QString linea = q("2B48000002 OPERADOR MUÑOZ 0000012345");
    // The hex escape ends at "O", which is no hex digit; a letter from A to F there would be taken
    // into it.
    EXPECT_EQ(ToWindows1252(linea), QByteArray("2B48000002 OPERADOR MU\xD1OZ 0000012345"));
    EXPECT_EQ(ToCP850(linea), QByteArray("2B48000002 OPERADOR MU\xA5OZ 0000012345"));
    // A character of neither page, and a lone surrogate, still come out as "?".
    EXPECT_EQ(ToWindows1252(q("A\u4E2DB")), QByteArray("A?B"));
    EXPECT_EQ(ToWindows1252(QString(QChar(0xD800)) + u'x'), QByteArray("?x"));
}
