/*
 * Exercises files that are opened, written, read and closed through a number instead of an object.
 * A typical path is FreeFile, Open with a mode, then Print or Input calls, and Close. The table of
 * open numbers is shared by the whole process, so each test must close what it opens or a later
 * FreeFile would answer something else. Contents are checked with ReadBytes, outside the numbered
 * files, and misuse is checked by the error number that errorOf returns.
 */
#include "vb/NumberedFiles.h"

#include "support/ErrorNumber.h"
#include "support/Files.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

using testing_support::errorOf;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

namespace {

// Every line of a file read through a numbered file.
QStringList readLines(const QString& path)
{
    // The number is not passed to the caller, so this function must also close it before
    // returning.
    const int n = vb::FreeFile();
    vb::Open(path, vb::FileMode::Input, n);
    QStringList lines;
    // Eof is asked before each read because LineInput raises error 62 when no line is left.
    while (!vb::Eof(n))
        lines << vb::LineInput(n);
    vb::Close(n);
    return lines;
}

} // namespace

TEST(NumberedFiles, FreeFileGivesTheLowestNumberNotOpen)
{
    ScratchDir dir;
    EXPECT_EQ(vb::FreeFile(), 1);
    vb::Open(dir.file("a.txt"), vb::FileMode::Output, 1);
    vb::Open(dir.file("b.txt"), vb::FileMode::Output, 3);
    // With 1 and 3 open the gap at 2 is answered; once 2 is taken the next is 4, and closing 1
    // makes it the lowest again.
    EXPECT_EQ(vb::FreeFile(), 2);
    vb::Open(dir.file("c.txt"), vb::FileMode::Output, 2);
    EXPECT_EQ(vb::FreeFile(), 4);
    vb::Close(1);
    EXPECT_EQ(vb::FreeFile(), 1);
    EXPECT_FALSE(vb::IsOpen(1));
    EXPECT_TRUE(vb::IsOpen(2));
    vb::Close(2);
    vb::Close(3);
}

TEST(NumberedFiles, LinesAreWrittenInWindows1252WithCrLf)
{
    ScratchDir dir;
    const QString path = dir.file("salida.txt");
    const int n = vb::FreeFile();
    vb::Open(path, vb::FileMode::Output, n);
    vb::PrintLine(n, QString::fromUtf8("Ñandú €"));
    vb::PrintText(n, QStringLiteral("<a>"));
    // This character does not exist in Windows-1252 and is written as a question mark. PrintText
    // adds no line end, so it shares a line with "<a>" until the empty PrintLine closes it.
    vb::PrintText(n, QString::fromUtf8("中"));
    vb::PrintLine(n, QString());
    vb::PrintLine(n, QStringLiteral("fin"));
    vb::Close(n);
    // The literal is split after \xD1 because the "a" that follows is a hexadecimal digit and
    // would be taken into the escape.
    EXPECT_EQ(ReadBytes(path), QByteArray("\xD1"
                                          "and\xFA \x80\r\n<a>?\r\nfin\r\n"));
}

TEST(NumberedFiles, OutputEmptiesAndAppendAddsAfterTheLastByte)
{
    ScratchDir dir;
    const QString path = dir.file("f.txt");
    WriteBytes(path, "viejo\r\n");
    const int n = vb::FreeFile();
    vb::Open(path, vb::FileMode::Output, n);
    vb::PrintLine(n, QStringLiteral("uno"));
    vb::Close(n);
    EXPECT_EQ(ReadBytes(path), QByteArray("uno\r\n"));

    // A number can be used again, with another mode, once it has been closed.
    vb::Open(path, vb::FileMode::Append, n);
    vb::PrintLine(n, QStringLiteral("dos"));
    vb::Close(n);
    EXPECT_EQ(ReadBytes(path), QByteArray("uno\r\ndos\r\n"));

    // Append creates a missing file.
    const QString nuevo = dir.file("nuevo.txt");
    vb::Open(nuevo, vb::FileMode::Append, n);
    vb::PrintText(n, QStringLiteral("x"));
    vb::Close(n);
    EXPECT_EQ(ReadBytes(nuevo), QByteArray("x"));

    // Backslashes in a path are folder separators.
    vb::Open(QString(dir.path() + QStringLiteral("\\g.txt")), vb::FileMode::Output, n);
    vb::Close(n);
    EXPECT_TRUE(QFile::exists(dir.file("g.txt")));
}

TEST(NumberedFiles, ReadingAcceptsEveryLineEnd)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // CR, LF and CR LF each end one line. In "a\r\r\nb" the first CR stands alone and the next two
    // bytes are a pair, which leaves one empty line between; LF followed by CR is two ends. A line
    // end at the very end of the file adds no empty line after it.
    const Case cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"", {}},
        {"\xD1"
         "a\xF1"
         "a\r\n",
         {QString::fromUtf8("Ñaña")}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const QString path = dir.file("l.txt");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(readLines(path), c.lines) << c.bytes.toStdString();
    }
}

TEST(NumberedFiles, ACrLfSplitBetweenTwoReadsIsOneLineEnd)
{
    ScratchDir dir;
    const QString path = dir.file("largo.txt");
    // These lengths put the line end around multiples of 65536 bytes. After 65535 letters the CR
    // is byte 65536 and the LF opens the next block; after 65534 both still fit in the first.
    // Counting the two halves separately would give an extra empty line.
    for (int length : {65535, 65536, 65534, 131071}) {
        WriteBytes(path, QByteArray(length, 'x') + "\r\ny\r\n");
        const QStringList lines = readLines(path);
        // ASSERT stops here on a wrong count, since the next checks index the list.
        ASSERT_EQ(lines.size(), 2) << length;
        EXPECT_EQ(lines[0].size(), length);
        EXPECT_EQ(lines[1], QStringLiteral("y"));
    }
}

TEST(NumberedFiles, ReadingAfterTheLastLineIsError62)
{
    ScratchDir dir;
    const QString path = dir.file("l.txt");
    WriteBytes(path, "uno\r\n");
    const int n = vb::FreeFile();
    vb::Open(path, vb::FileMode::Input, n);
    EXPECT_FALSE(vb::Eof(n));
    EXPECT_EQ(vb::LineInput(n), QStringLiteral("uno"));
    EXPECT_TRUE(vb::Eof(n));
    EXPECT_EQ(errorOf([&] { vb::LineInput(n); }), 62);
    vb::Close(n);
}

TEST(NumberedFiles, ANumberThatIsNotOpenIsError52)
{
    // Nothing has opened 7 at this point, so every operation on it must be refused, even Eof.
    EXPECT_EQ(errorOf([] { vb::Close(7); }), 52);
    EXPECT_EQ(errorOf([] { vb::PrintLine(7, QStringLiteral("x")); }), 52);
    EXPECT_EQ(errorOf([] { vb::PrintText(7, QStringLiteral("x")); }), 52);
    EXPECT_EQ(errorOf([] { vb::LineInput(7); }), 52);
    EXPECT_EQ(errorOf([] { vb::Eof(7); }), 52);

    ScratchDir dir;
    const QString path = dir.file("a.txt");
    // Valid numbers run from 1 to 511, and both neighbours of that range are refused. An empty
    // path gives the same error with a valid number.
    EXPECT_EQ(errorOf([&] { vb::Open(path, vb::FileMode::Output, 0); }), 52);
    EXPECT_EQ(errorOf([&] { vb::Open(path, vb::FileMode::Output, 512); }), 52);
    EXPECT_EQ(errorOf([&] { vb::Open(QString(), vb::FileMode::Output, 1); }), 52);
    // A closed number is not open any more.
    vb::Open(path, vb::FileMode::Output, 7);
    vb::Close(7);
    EXPECT_EQ(errorOf([] { vb::Close(7); }), 52);
    EXPECT_EQ(errorOf([] { vb::PrintLine(7, QStringLiteral("x")); }), 52);
}

TEST(NumberedFiles, OpenAndModeErrors)
{
    ScratchDir dir;
    const QString path = dir.file("a.txt");
    WriteBytes(path, "a\r\n");
    QDir(dir.path()).mkdir(QStringLiteral("carpeta"));
    // The link leads to a file that can be opened by its own name, so the refusals expected below
    // are due to the link.
    QFile::link(path, dir.file("enlace.txt"));

    struct Case {
        QString path;
        vb::FileMode mode;
        int error;
    };
    // Error 53 is a missing file in a folder that exists, 76 a folder on the way that is missing
    // or is really a file, and 75 a path that is itself a folder or a link.
    const Case cases[] = {
        {dir.file("falta.txt"), vb::FileMode::Input, 53},
        {QStringLiteral("falta_en_la_carpeta_actual.txt"), vb::FileMode::Input, 53},
        {dir.file("no/falta.txt"), vb::FileMode::Input, 76},
        {dir.file("no/nuevo.txt"), vb::FileMode::Output, 76},
        {dir.file("no/nuevo.txt"), vb::FileMode::Append, 76},
        {dir.file("a.txt/b.txt"), vb::FileMode::Output, 76},
        {dir.file("carpeta"), vb::FileMode::Output, 75},
        {dir.file("carpeta"), vb::FileMode::Input, 75},
        {dir.file("enlace.txt"), vb::FileMode::Input, 75},
        {dir.file("enlace.txt"), vb::FileMode::Append, 75},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { vb::Open(c.path, c.mode, 5); }), c.error) << c.path.toStdString();
        // A failed Open must leave its number free, and the next row uses 5 again.
        EXPECT_FALSE(vb::IsOpen(5));
    }
    // The attempts through the link and below a.txt must not have touched the file.
    EXPECT_EQ(ReadBytes(path), QByteArray("a\r\n"));

    vb::Open(path, vb::FileMode::Input, 5);
    // A second Open on a number in use is refused with 55 and leaves the first one working: the
    // reads below still start at the first line. Error 54 is an operation that the mode does not
    // allow.
    EXPECT_EQ(errorOf([&] { vb::Open(dir.file("b.txt"), vb::FileMode::Output, 5); }), 55);
    EXPECT_EQ(errorOf([] { vb::PrintLine(5, QStringLiteral("x")); }), 54);
    EXPECT_EQ(vb::LineInput(5), QStringLiteral("a"));
    vb::Close(5);

    vb::Open(path, vb::FileMode::Append, 6);
    EXPECT_EQ(errorOf([] { vb::LineInput(6); }), 54);
    EXPECT_EQ(errorOf([] { vb::Eof(6); }), 54);
    vb::Close(6);
}

TEST(NumberedFiles, EveryNumberOpenIsError67)
{
    ScratchDir dir;
    const QString path = dir.file("a.txt");
    // The same path may be open under many numbers at once, here all 511, which leaves FreeFile
    // nothing to answer.
    for (int n = 1; n <= 511; ++n)
        vb::Open(path, vb::FileMode::Append, n);
    EXPECT_EQ(errorOf([] { vb::FreeFile(); }), 67);
    for (int n = 1; n <= 511; ++n)
        vb::Close(n);
    EXPECT_EQ(vb::FreeFile(), 1);
}

TEST(NumberedFiles, AWrittenLineIsInTheFileBeforeItIsClosed)
{
    ScratchDir dir;
    const QString path = dir.file("registro.txt");
    const int n = vb::FreeFile();
    vb::Open(path, vb::FileMode::Output, n);
    vb::PrintLine(n, QStringLiteral("primera"));
    // The file is read while still open, so each Print call must have handed its text over before
    // returning and not wait for Close.
    EXPECT_EQ(ReadBytes(path), QByteArray("primera\r\n"));
    vb::PrintText(n, QStringLiteral("seg"));
    EXPECT_EQ(ReadBytes(path), QByteArray("primera\r\nseg"));
    vb::Close(n);
}

TEST(NumberedFiles, ACrashLeavesEveryLineWrittenBeforeIt)
{
    ScratchDir dir;
    const QString path = dir.file("registro.txt");
    WriteBytes(path, "antes\r\n");
    QProcess p;
    // A separate program writes the lines and crashes, since a crash here would end the tests too.
    // Its path comes from the build as a macro.
    p.start(QStringLiteral(VB_AYUDANTE_FICHEROS), {path, QStringLiteral("uno"), QString::fromUtf8("dós")});
    ASSERT_TRUE(p.waitForFinished(20000));
    // Confirms that the helper really crashed; a normal exit could have closed the file and proved
    // nothing.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadBytes(path), QByteArray("antes\r\nuno\r\nd\xF3s\r\n"));
}

TEST(NumberedFiles, BytesAreWrittenAndReadAsTheyStand)
{
    ScratchDir dir;
    const QString path = dir.file("bytes.bin");
    QByteArray all;
    // As 7 is odd, every 256 steps run through all the byte values, line ends and zeros among
    // them, so any translation of the bytes would show.
    for (int i = 0; i < 200000; ++i)
        all.append(char(i * 7 % 256));
    const int n = vb::FreeFile();
    vb::Open(path, vb::FileMode::Output, n);
    vb::PrintBytes(n, all.left(100));
    vb::PrintBytes(n, all.mid(100));
    vb::Close(n);
    EXPECT_EQ(ReadBytes(path), all);

    vb::Open(path, vb::FileMode::Input, n);
    QByteArray read;
    // The first four pieces take 173001 bytes, so the last asks for 50000 and gets the 26999 that
    // remain.
    for (qsizetype piece : {1, 3000, 70000, 100000, 50000}) {
        const QByteArray b = vb::InputBytes(n, piece);
        EXPECT_EQ(b.size(), std::min<qsizetype>(piece, all.size() - read.size()));
        read += b;
    }
    EXPECT_TRUE(vb::Eof(n));
    // At the end InputBytes gives an empty array, whereas LineInput raises error 62.
    EXPECT_TRUE(vb::InputBytes(n, 10).isEmpty());
    EXPECT_EQ(errorOf([&] { vb::PrintBytes(n, "x"); }), 54);
    vb::Close(n);
    EXPECT_EQ(read, all);
    EXPECT_EQ(errorOf([&] { vb::InputBytes(n, 1); }), 52);
}
