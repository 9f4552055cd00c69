/*
 * Exercises the free helper functions of FuncionesBasicas: text, alignment, rounding, cutting and
 * replacing, INI files, collections, code pages, folders and waiting. The text and number tests
 * walk tables of input and expected output, and the value streamed after an expectation tells
 * which row failed. Several helpers also answer through an argument passed by reference, such as a
 * list of parts, a remaining count or a collection pointer, so those tests check the return value
 * and the argument together. File tests work below a ScratchDir, and those that depend on the
 * environment set a variable first and put the old value back afterwards.
 */
#include "Comun/FuncionesBasicas.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace FuncionesBasicas;
using testing_support::ScratchDir;

TEST(FuncionesBasicas, BlankTextAndPathEnding)
{
    EXPECT_TRUE(booStrVacio(""));
    EXPECT_TRUE(booStrVacio("   "));
    // A tab counts as text: the empty string and plain blanks are what is taken as empty.
    EXPECT_FALSE(booStrVacio("\t"));
    EXPECT_FALSE(booStrVacio(" a "));

    // The letter case is part of a name here: it is never changed.
    const struct {
        // Outer blanks go first, then "/" is added unless the text already ends in "/" or "\". So
        // " c:\Temp " becomes "c:\Temp/", while "C:\TEMP\" stays as it is and an empty path turns
        // into the root "/".
        const char* in;
        const char* out;
    } paths[] = {
        {"  /home/Usuario/Datos  ", "/home/Usuario/Datos/"},
        {"/home/Usuario/Datos/", "/home/Usuario/Datos/"},
        {" c:\\Temp ", "c:\\Temp/"},
        {"C:\\TEMP\\", "C:\\TEMP\\"},
        {"", "/"},
    };
    for (const auto& p : paths)
        EXPECT_EQ(strAddBS(p.in).toStdString(), p.out) << p.in;
}

TEST(FuncionesBasicas, Alignment)
{
    using Fn = QString (*)(const QString&, int16_t, const QString&);
    // The number variants work around the sign: "-12" at width 5 gives "-0012" to the right and
    // "-1200" to the left. Text that is too long loses its far end, so "-12345" at width 4 keeps
    // the sign and the last three digits. Of a longer fill such as "0x" the first character alone
    // is used. When centring, the odd fill character changes side: it goes left at widths 3 and 7
    // but right at width 5, which agrees with half the width rounded to even (1.5 and 2.5 to 2,
    // 3.5 to 4).
    const struct {
        Fn fn;
        const char* name;
        const char* text;
        int width;
        const char* fill;
        const char* expected;
    } cases[] = {
        {strAlinNumeroDer, "NumDer", "-12", 5, "0", "-0012"},
        {strAlinNumeroDer, "NumDer", "12345", 3, "0", "345"},
        {strAlinNumeroDer, "NumDer", "+7", 3, "0", "+07"},
        {strAlinNumeroDer, "NumDer", "-12345", 4, "0", "-345"},
        {strAlinNumeroDer, "NumDer", "42", 2, "0", "42"},
        {strAlinNumeroDer, "NumDer", "42", 5, "0x", "00042"},
        {strAlinNumeroIzq, "NumIzq", "-12", 5, "0", "-1200"},
        {strAlinNumeroIzq, "NumIzq", "12345", 3, "0", "123"},
        {strAlinCadenaIzq, "CadIzq", "ab", 5, "*", "ab***"},
        {strAlinCadenaIzq, "CadIzq", "abcdef", 3, " ", "abc"},
        {strAlinCadenaDer, "CadDer", "ab", 5, "*", "***ab"},
        {strAlinCadenaDer, "CadDer", "abcdef", 3, " ", "def"},
        {strAlinCadenaCen, "CadCen", "ab", 3, "*", "*ab"},
        {strAlinCadenaCen, "CadCen", "ab", 5, "*", "*ab**"},
        {strAlinCadenaCen, "CadCen", "ab", 7, "*", "***ab**"},
        {strAlinCadenaCen, "CadCen", "ab", 6, "*", "**ab**"},
        {strAlinCadenaCen, "CadCen", "abcdef", 3, "*", "abc"},
        {strAlinCadenaCen, "CadCen", "abc", 3, "*", "abc"},
        // Without a fill character, or with a negative width, no fill is added.
        {strAlinCadenaIzq, "CadIzq", "ab", 5, "", "ab"},
        {strAlinCadenaCen, "CadCen", "ab", 5, "", "ab"},
        {strAlinNumeroDer, "NumDer", "12", 5, "", "12"},
        {strAlinCadenaDer, "CadDer", "ab", -1, "*", "ab"},
        {strAlinCadenaIzq, "CadIzq", "abc", 0, "*", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.text, int16_t(c.width), c.fill).toStdString(), c.expected)
            << c.name << "(" << c.text << ", " << c.width << ", '" << c.fill << "')";
}

TEST(FuncionesBasicas, RoundingAndTruncation)
{
    // Halves go up towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2,
    // and -2.51 gives -3. Negative decimals round left of the point, so 1250 at -2 gives 1300.
    // 1.005 gives 1 because the nearest double lies just below it.
    const struct {
        double value;
        int decimals;
        double expected;
    } rounds[] = {
        {2.5, 0, 3},      {-2.5, 0, -2},    {-2.51, 0, -3},     {0.125, 2, 0.13}, {1.005, 2, 1},
        {1234, -2, 1200}, {1250, -2, 1300}, {-1250, -2, -1200}, {7, 2, 7},        {-0.5, 0, 0},
        {2.25, 1, 2.3},   {-2.25, 1, -2.2}, {1.5, 0, 2},        {0.0004, 3, 0},
    };
    for (const auto& r : rounds)
        EXPECT_DOUBLE_EQ(dblRound(r.value, int16_t(r.decimals)), r.expected) << r.value << " @" << r.decimals;

    // The cut goes down, not towards zero: -2.571 at 2 decimals becomes -2.58, while 2.579 becomes
    // 2.57. Unlike dblRound, negative decimals take nothing off the tens: 25 at -1 stays 25.
    const struct {
        double value;
        int decimals;
        double expected;
    } truncs[] = {
        {2.579, 2, 2.57}, {-2.571, 2, -2.58}, {25, -1, 25}, {-2.57, 1, -2.6}, {2.99, 0, 2}, {-2, 3, -2},
    };
    for (const auto& t : truncs)
        EXPECT_DOUBLE_EQ(dblTruncar(t.value, int16_t(t.decimals)), t.expected) << t.value << " @" << t.decimals;

    // Building the value from text keeps it exact, with no double in between. The check inside has
    // to be an EXPECT, since an ASSERT returns without a value and cannot stand in a function that
    // gives one.
    auto cur = [](const char* text) {
        vb::Currency c;
        EXPECT_TRUE(vb::Currency::FromText(text, c)) << text;
        return c;
    };
    // Same rule for halves as dblRound, but on exact decimals, so 1.005 at 2 gives 1.01 here and 1
    // there. A scale that cannot be held gives 0 instead of raising an error.
    const struct {
        const char* value;
        int decimals;
        const char* expected;
    } curs[] = {
        {"2.5", 0, "3"},     {"-2.5", 0, "-2"},    {"1.005", 2, "1.01"}, // exact in currency
        {"-1.005", 2, "-1"}, {"1250", -2, "1300"}, {"-1250", -2, "-1200"}, {"12.3456", 3, "12.346"},
        {"7", 2, "7"},       {"123", -5, "0"}, // the scale is 0 as a currency value: the rounding fails
        {"123.5", 20, "0"},                    // the scale overflows
    };
    for (const auto& c : curs)
        EXPECT_EQ(curRound(cur(c.value), int16_t(c.decimals)), cur(c.expected)) << c.value << " @" << c.decimals;

    EXPECT_EQ(dblMax(2, 2.5), 2.5);
    EXPECT_EQ(dblMin(2, 2.5), 2);
}

TEST(FuncionesBasicas, CuttingALine)
{
    // A separator at the end opens no further part, so "a;" gives one part, while a leading or
    // doubled separator does give an empty one.
    const struct {
        const char* line;
        const char* sep;
        QStringList parts;
    } cases[] = {
        {"a;;b", ";", {"a", "", "b"}},
        {"a;", ";", {"a"}},
        {";a", ";", {"", "a"}},
        {"uno<>dos<>", "<>", {"uno", "dos"}},
        {"aXbxc", "x", {"aXb", "c"}}, // exact comparison
        {"sin separador", ";", {"sin separador"}},
        {"a;b", "", {"a;b"}}, // an empty separator does not cut
    };
    for (const auto& c : cases) {
        // The list starts with old entries to prove that they are replaced, not added to.
        QStringList parts{"previo", "x"};
        EXPECT_EQ(intTrocear(c.line, c.sep, parts), c.parts.size()) << c.line;
        EXPECT_EQ(parts, c.parts) << c.line;
    }
    // For an empty line the result and the list disagree: 0 is returned but the list holds one
    // empty string, so a caller cannot take the result as the list size here.
    QStringList parts{"previo"};
    EXPECT_EQ(intTrocear("", ";", parts), 0);
    EXPECT_EQ(parts, QStringList{""});
}

TEST(FuncionesBasicas, Replacement)
{
    // The count goes in as the limit and comes back as what is left. Each search lowers it by one,
    // also the last one that finds nothing: with 5 and two matches, three searches leave 2. An
    // empty text or search string returns at once with the count untouched. In the last row each
    // search meets the "a" just inserted: "aaa", "baaa", "bbaaa", "bbbaaa".
    const struct {
        const char* text;
        const char* find;
        const char* repl;
        bool cs;
        int count;
        const char* expected;
        int countAfter;
    } cases[] = {
        {"aXbXc", "X", "-", true, 1, "a-bXc", 0},
        {"aXbXc", "X", "-", true, -1, "a-b-c", -4}, // two found, one more search
        {"aXbXc", "X", "-", true, 5, "a-b-c", 2},
        {"aXbXc", "x", "-", false, 1, "a-bXc", 0},
        {"aXbXc", "x", "-", true, 1, "aXbXc", 0},
        {"aXbXc", "X", "-", true, 0, "aXbXc", 0},
        {"aXbXc", "", "-", true, 1, "aXbXc", 1},
        {"", "X", "-", true, 1, "", 1},
        {"aaa", "a", "ba", true, 3, "bbbaaa", 0}, // the replacement itself is searched again
    };
    for (const auto& c : cases) {
        int16_t count = int16_t(c.count);
        EXPECT_EQ(strSustituirString(c.text, c.find, c.repl, c.cs, count).toStdString(), c.expected) << c.text;
        EXPECT_EQ(count, c.countAfter) << c.text;
    }
    // A replacement holding what is searched, without limit, still ends.
    int16_t count = -1;
    // Each replacement adds one character, so 32769 characters mean 32768 replacements. The
    // int16_t count is what ends the run: 32767 steps take it from -1 to -32768, and the next one
    // can no longer be counted.
    EXPECT_EQ(strSustituirString("a", "a", "aa", true, count).size(), 32769);
}

TEST(FuncionesBasicas, IniFiles)
{
    ScratchDir dir;
    const QString ini = dir.file("prueba.ini");
    // 300 characters are written so that the read below shows its limit: 254 come back, with no
    // sign that the rest was cut. That read also finds section and key in another letter case.
    ASSERT_EQ(intEscribirINI(ini, "Sec", "A", QString(300, 'v')), 1);
    ASSERT_EQ(intEscribirINI(ini, "Sec", "B", "2"), 1);
    EXPECT_EQ(strLeerCadenaINI(ini, "SEC", "a", "").size(), 254);
    EXPECT_EQ(strLeerCadenaINI(ini, "Sec", "C", "def"), "def");

    QStringList keys;
    EXPECT_EQ(intLeerSeccionINI(ini, "sec", keys), 2);
    EXPECT_EQ(keys, QStringList({"A", "B"}));
    // A section that does not exist gives 0 and a list with one empty string, as intTrocear does
    // for an empty line.
    EXPECT_EQ(intLeerSeccionINI(ini, "Otra", keys), 0);
    EXPECT_EQ(keys, QStringList{""});
    // The missing folder is not created; the write reports 0.
    EXPECT_EQ(intEscribirINI(dir.file("no_existe/x.ini"), "S", "K", "V"), 0);
}

TEST(FuncionesBasicas, Collections)
{
    auto col = vb::Collection::New();
    col->Add(1);
    col->Add(2, "b");
    col->Add(3);
    // A second pointer to the same collection lets the test look at it after lngBorrarColeccion
    // has set col to null: the elements are gone for every holder, not just for the caller.
    vb::CollectionPtr same = col;
    EXPECT_EQ(lngClearColeccion(col), 3);
    EXPECT_EQ(col->Count(), 0);
    col->Add(1);
    col->Add(2);
    col->Add(3);
    EXPECT_EQ(lngBorrarColeccion(col), 3);
    EXPECT_EQ(col, nullptr);
    EXPECT_EQ(same->Count(), 0);
    EXPECT_EQ(lngBorrarColeccion(col), 0);
    EXPECT_EQ(lngClearColeccion(nullptr), 0);
}

// The byte strings are written in two pieces because the "a" after \xA4 or \xF1 is a hexadecimal
// digit and would otherwise be read as part of the escape.
TEST(FuncionesBasicas, OemAndAnsi)
{
    // CP850 0xA4 is "ñ", Windows-1252 0xF1; a character stands for its Windows-1252 byte.
    const QString oem = vb::CodePage::FromWindows1252(QByteArray("Espa\xA4"
                                                                 "a \xA5"));
    const QString ansi = strConvertir_OEM_ANSI(oem);
    EXPECT_EQ(vb::CodePage::ToWindows1252(ansi), QByteArray("Espa\xF1"
                                                            "a \xD1"));
    EXPECT_EQ(ansi, QString::fromUtf8("España Ñ"));
    EXPECT_EQ(strAnsiAOem(ansi), oem);

    // Every byte keeps one character.
    QByteArray all;
    // Byte 0 is left out. Further down just the lengths are compared, since CP850 and Windows-1252
    // do not hold the same characters and not each byte can survive a round trip.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = vb::CodePage::FromWindows1252(all);
    EXPECT_EQ(strConvertir_OEM_ANSI(text).size(), text.size());
    EXPECT_EQ(strAnsiAOem(text).size(), text.size());
}

TEST(FuncionesBasicas, FilesAndFolders)
{
    ScratchDir dir;
    const QString f = dir.file("Fichero Con Blancos.txt");
    {
        QFile w(f);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(booExisteFile(f));
    // Folders count as existing too, and the name in lower case below is not found, which relies
    // on a file system that tells case apart.
    EXPECT_TRUE(booExisteFile(dir.path()));
    EXPECT_FALSE(booExisteFile(dir.file("fichero con blancos.txt")));
    EXPECT_FALSE(booExisteFile("   "));
    EXPECT_EQ(strGetShortFileName(f), f);
    EXPECT_EQ(strGetShortFileName(" "), "");

    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // The result is a folder below TMPDIR, not TMPDIR itself, and it already exists on return with
    // access for its owner alone. The mask 0777 drops the file type bits before comparing.
    const QString tmp = strGetTempPath();
    EXPECT_TRUE(tmp.startsWith(dir.path() + "/"));
    EXPECT_TRUE(tmp.endsWith("/"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(tmp).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    qputenv("TMPDIR", oldTmp);

    const QByteArray oldWin = qgetenv("DEKOR_WINDIR");
    // Both folder functions answer from this variable, and the folder is never created here, so
    // its existence does not matter.
    qputenv("DEKOR_WINDIR", QFile::encodeName(dir.file("Win")));
    EXPECT_EQ(strGetWindowsDirectory(), dir.file("Win"));
    EXPECT_EQ(strGetSystemDirectory(), dir.file("Win"));
    // A folder longer than the system folder's buffer of 256 does not fit it.
    const QString longFolder = dir.file(QString(130, 'w') + "/" + QString(130, 'w'));
    qputenv("DEKOR_WINDIR", QFile::encodeName(longFolder));
    // The two names and the slash make 261 characters even before the scratch path. The system
    // folder then comes back empty, not cut short, while the Windows folder comes back whole.
    EXPECT_EQ(strGetSystemDirectory(), "");
    EXPECT_EQ(strGetWindowsDirectory(), longFolder);
    qputenv("DEKOR_WINDIR", oldWin);

    EXPECT_FALSE(strGetComputerName().isEmpty());

    QElapsedTimer clock;
    clock.start();
    Parar(60);
    // The limit is a little under the 60 asked for, to allow for timer granularity; there is no
    // upper limit, as a busy machine may take longer.
    EXPECT_GE(clock.elapsed(), 55);
}
