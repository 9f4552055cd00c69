#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::ScratchDir;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kSample = "; settings of the program\r\n"
                           "[Instalacion]\r\n"
                           "PrimeraVez = N \r\n"
                           "Ruta=\t/home/x/datos\t\r\n"
                           "Vacia=\r\n"
                           "SinIgual\r\n"
                           "; a comment = not a key\r\n"
                           "\r\n"
                           "[Impresion]\r\n"
                           "Copias=2\r\n"
                           "PrimeraVez=otra seccion\r\n"
                           "[instalacion]\r\n"
                           "Repetida=la segunda seccion no cuenta\r\n";

} // namespace

TEST(PerfilIni, ReadsWithProfileSemantics)
{
    ScratchDir dir;
    const QString ini = dir.file("prueba.ini");
    writeBytes(ini, kSample);

    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    } cases[] = {
        {"Instalacion", "PrimeraVez", "S", "N"},                   // value trimmed
        {"INSTALACION", "primeravez", "S", "N"},                   // names without case
        {" Instalacion ", " PrimeraVez ", "S", "N"},               // names trimmed
        {"Instalacion", "Ruta", "", "/home/x/datos"},              // tabs trimmed too
        {"Instalacion", "Vacia", "def", ""},                       // present and empty
        {"Instalacion", "SinIgual", "def", ""},                    // a key without "="
        {"Instalacion", "NoEsta", "def", "def"},                   // missing key
        {"Instalacion", "; a comment", "def", "def"},              // comments are no keys
        {"NoEsta", "PrimeraVez", "def", "def"},                    // missing section
        {"Impresion", "PrimeraVez", "", "otra seccion"},           // each section its own keys
        {"Instalacion", "Repetida", "def", "def"},                 // only the first section of a name
        {"Instalacion", "NoEsta", "con blancos  ", "con blancos"}, // default loses trailing blanks
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::ReadProfileString(ini, c.section, c.key, c.def).toStdString(), c.expected)
            << c.section << "/" << c.key;

    EXPECT_EQ(win::ReadProfileString(dir.file("no_existe.ini"), "Instalacion", "PrimeraVez", "S"), "S");
}

// A value in quotes loses one pair of them, as the profile service returned it; writing keeps them.
TEST(PerfilIni, QuotedValuesLoseOnePairOfQuotes)
{
    ScratchDir dir;
    const QString ini = dir.file("comillas.ini");
    writeBytes(ini, "[S]\r\n"
                    "Ruta=\"/a b/\"\r\n"
                    "Simple= 'x y' \r\n"
                    "Dobles=\"\"dos\"\"\r\n"
                    "Mezcla=\"a'\r\n"
                    "Sola=\"\r\n"
                    "Vacias=''\r\n"
                    "Dentro=a \"b\" c\r\n");
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Ruta", "/a b/"}, {"Simple", "x y"}, {"Dobles", "\"dos\""},   {"Mezcla", "\"a'"},
        {"Sola", "\""},    {"Vacias", ""},    {"Dentro", "a \"b\" c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::ReadProfileString(ini, "S", c.key, "def").toStdString(), c.expected) << c.key;
    ASSERT_TRUE(win::WriteProfileString(ini, "S", "Nueva", "\"q\""));
    EXPECT_TRUE(readBytes(ini).endsWith("Nueva=\"q\"\r\n"));
    EXPECT_EQ(win::ReadProfileString(ini, "S", "Nueva", ""), "q");
}

// A line ending in CR CR LF: every CR belongs to the line end, and the line is written back as it was.
TEST(PerfilIni, ValueOfALineEndingInTwoCarriageReturns)
{
    ScratchDir dir;
    const QString ini = dir.file("cr.ini");
    writeBytes(ini, "[S]\r\r\nA=1\r\r\nB=2\r\n");
    EXPECT_EQ(win::ReadProfileString(ini, "S", "A", ""), "1");
    EXPECT_EQ(win::ReadProfileKeys(ini, "S"), QStringList({"A", "B"}));
    ASSERT_TRUE(win::WriteProfileString(ini, "S", "B", "3"));
    EXPECT_EQ(readBytes(ini), QByteArray("[S]\r\r\nA=1\r\r\nB=3\r\n"));
}

// Every name written reads back: a key that would read as a section or a comment is refused, as is
// a name a Windows-1252 file cannot hold.
TEST(PerfilIni, NamesThatWouldNotReadBackAreRefused)
{
    ScratchDir dir;
    const QString ini = dir.file("nombres.ini");
    writeBytes(ini, "[A]\nx=1\n[B]\ny=2\n");
    const QByteArray before = readBytes(ini);
    for (const char* key : {"[B]", ";x", "#x", " [B]", "\t;x"})
        EXPECT_FALSE(win::WriteProfileString(ini, "A", QString::fromUtf8(key), "v")) << key;
    EXPECT_EQ(readBytes(ini), before);
    EXPECT_EQ(win::ReadProfileString(ini, "B", "y", ""), "2");
    // Such characters inside a name are no trouble.
    ASSERT_TRUE(win::WriteProfileString(ini, "A", "x;y[#]", "v"));
    EXPECT_EQ(win::ReadProfileString(ini, "A", "x;y[#]", ""), "v");

    const QString ansi = dir.file("ansi.ini");
    writeBytes(ansi, "[A]\r\nA\xF1o=1\r\n");
    const QByteArray ansiBefore = readBytes(ansi);
    EXPECT_FALSE(win::WriteProfileString(ansi, "A", QString::fromUtf8("Ключ"), "v"));
    EXPECT_FALSE(win::WriteProfileString(ansi, QString::fromUtf8("Секция"), "K", "v"));
    EXPECT_EQ(readBytes(ansi), ansiBefore);
    // A UTF-8 file holds them.
    const QString utf = dir.file("utf.ini");
    ASSERT_TRUE(win::WriteProfileString(utf, "A", QString::fromUtf8("Ключ"), "v"));
    EXPECT_EQ(win::ReadProfileString(utf, "A", QString::fromUtf8("ключ"), ""), "v");
}

// Two processes writing into one file at once keep every key each wrote.
TEST(PerfilIni, TwoWritersLoseNothing)
{
    ScratchDir dir;
    const QString ini = dir.file("compartido.ini");
    const int n = 200;
    QProcess a, b;
    a.start(WIN_AYUDANTE, {"ini", ini, "a", QString::number(n)});
    b.start(WIN_AYUDANTE, {"ini", ini, "b", QString::number(n)});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(QString::fromUtf8(a.readAllStandardOutput()).trimmed(), QString::number(n));
    EXPECT_EQ(QString::fromUtf8(b.readAllStandardOutput()).trimmed(), QString::number(n));
    const QStringList keys = win::ReadProfileKeys(ini, "S", 1 << 16);
    EXPECT_EQ(keys.size(), 2 * n);
    for (const char* prefix : {"a", "b"})
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(win::ReadProfileString(ini, "S", prefix + QString::number(i), ""), QString::number(i))
                << prefix << i;
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"compartido.ini"}));
}

TEST(PerfilIni, ValueIsCutToTheBuffer)
{
    ScratchDir dir;
    const QString ini = dir.file("largo.ini");
    const QString value(300, QLatin1Char('x'));
    ASSERT_TRUE(win::WriteProfileString(ini, "S", "K", value));
    EXPECT_EQ(win::ReadProfileString(ini, "S", "K", "").size(), 254);
    EXPECT_EQ(win::ReadProfileString(ini, "S", "K", "", 256).size(), 255);
    EXPECT_EQ(win::ReadProfileString(ini, "S", "K", "", 1024), value);
    EXPECT_EQ(win::ReadProfileString(ini, "S", "NoEsta", QString(300, QLatin1Char('d'))).size(), 254);
}

TEST(PerfilIni, ListsTheKeysOfASection)
{
    ScratchDir dir;
    const QString ini = dir.file("prueba.ini");
    writeBytes(ini, kSample);
    EXPECT_EQ(win::ReadProfileKeys(ini, "instalacion"), QStringList({"PrimeraVez", "Ruta", "Vacia", "SinIgual"}));
    EXPECT_EQ(win::ReadProfileKeys(ini, "Impresion"), QStringList({"Copias", "PrimeraVez"}));
    EXPECT_TRUE(win::ReadProfileKeys(ini, "NoEsta").isEmpty());
    EXPECT_TRUE(win::ReadProfileKeys(dir.file("no_existe.ini"), "Impresion").isEmpty());
    // "PrimeraVez\0Ruta\0" fills 16 characters of a buffer of 20; the cut name and the two final
    // NULs take the rest.
    EXPECT_EQ(win::ReadProfileKeys(ini, "Instalacion", 20), QStringList({"PrimeraVez", "Ruta", "Va"}));
    EXPECT_EQ(win::ReadProfileKeys(ini, "Instalacion", 17), QStringList({"PrimeraVez", "Ruta"}));
}

TEST(PerfilIni, WriteKeepsEveryOtherLine)
{
    ScratchDir dir;
    const QString ini = dir.file("prueba.ini");
    writeBytes(ini, kSample);

    // An existing key (found without case) keeps its name and its line end.
    ASSERT_TRUE(win::WriteProfileString(ini, "instalacion", "PRIMERAVEZ", "S"));
    QByteArray expected = kSample;
    expected.replace("PrimeraVez = N \r\n", "PrimeraVez=S\r\n");
    EXPECT_EQ(readBytes(ini), expected);

    // A new key goes after the last key of its section, before the comment and the blank line.
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "Nueva", "valor con blancos"));
    expected.replace("SinIgual\r\n", "SinIgual\r\nNueva=valor con blancos\r\n");
    EXPECT_EQ(readBytes(ini), expected);

    // A new section goes at the end, after a blank line.
    ASSERT_TRUE(win::WriteProfileString(ini, "Red", "Activa", "N"));
    expected += "\r\n[Red]\r\nActiva=N\r\n";
    EXPECT_EQ(readBytes(ini), expected);
    EXPECT_EQ(win::ReadProfileString(ini, "Red", "Activa", ""), "N");
}

TEST(PerfilIni, WriteCreatesTheFileAndRefusesWhatWouldAddLines)
{
    ScratchDir dir;
    const QString ini = dir.file("nuevo.ini");
    ASSERT_TRUE(win::WriteProfileString(ini, "Seccion", "Clave", "Valor"));
    EXPECT_EQ(readBytes(ini), QByteArray("[Seccion]\nClave=Valor\n"));

    // A file without a final line end gets one before the next line.
    writeBytes(ini, "[A]\nx=1");
    ASSERT_TRUE(win::WriteProfileString(ini, "A", "y", "2"));
    EXPECT_EQ(readBytes(ini), QByteArray("[A]\nx=1\ny=2\n"));

    const QByteArray before = readBytes(ini);
    EXPECT_FALSE(win::WriteProfileString(ini, "A", "z", "1\n[B]\nw=2"));
    EXPECT_FALSE(win::WriteProfileString(ini, "A]x", "z", "1"));
    EXPECT_FALSE(win::WriteProfileString(ini, "A", "z=w", "1"));
    EXPECT_FALSE(win::WriteProfileString(ini, "", "z", "1"));
    EXPECT_FALSE(win::WriteProfileString(ini, "A", " ", "1"));
    EXPECT_EQ(readBytes(ini), before);

    EXPECT_FALSE(win::WriteProfileString(dir.file("no_existe/x.ini"), "A", "b", "c"));
}

TEST(PerfilIni, WindowsPathsAreAccepted)
{
    ScratchDir dir;
    QString ini = dir.file("barras.ini");
    ini.replace('/', '\\');
    ASSERT_TRUE(win::WriteProfileString(ini, "S", "K", "V"));
    EXPECT_TRUE(QFile::exists(dir.file("barras.ini")));
    EXPECT_EQ(win::ReadProfileString(ini, "S", "K", ""), "V");
}

TEST(PerfilIni, FileNotInUtf8IsReadAndWrittenAsWindows1252)
{
    ScratchDir dir;
    const QString ini = dir.file("ansi.ini");
    writeBytes(ini, "[Espa\xF1"
                    "a]\r\nA\xF1o=Mu\xF1oz\r\nOtra=\xE9t\xE9\r\n");
    EXPECT_EQ(win::ReadProfileString(ini, QString::fromUtf8("España"), QString::fromUtf8("AÑO"), ""),
              QString::fromUtf8("Muñoz"));
    ASSERT_TRUE(win::WriteProfileString(ini, QString::fromUtf8("España"), "Nueva", QString::fromUtf8("Ibáñez")));
    EXPECT_EQ(readBytes(ini), QByteArray("[Espa\xF1"
                                         "a]\r\nA\xF1o=Mu\xF1oz\r\nOtra=\xE9t\xE9\r\nNueva=Ib\xE1\xF1"
                                         "ez\r\n"));

    // UTF-8, with or without a byte order mark, stays UTF-8.
    const QString utf = dir.file("utf8.ini");
    writeBytes(utf, "\xEF\xBB\xBF[Espa\xC3\xB1"
                    "a]\nA\xC3\xB1o=Mu\xC3\xB1oz\n");
    EXPECT_EQ(win::ReadProfileString(utf, QString::fromUtf8("ESPAÑA"), QString::fromUtf8("año"), ""),
              QString::fromUtf8("Muñoz"));
    ASSERT_TRUE(win::WriteProfileString(utf, QString::fromUtf8("España"), QString::fromUtf8("Año"),
                                        QString::fromUtf8("Núñez")));
    EXPECT_EQ(readBytes(utf), QByteArray("\xEF\xBB\xBF[Espa\xC3\xB1"
                                         "a]\nA\xC3\xB1o=N\xC3\xBA\xC3\xB1"
                                         "ez\n"));
}

TEST(PerfilIni, PythonConfigparserReadsWhatWeWrite)
{
    ScratchDir dir;
    const QString ini = dir.file("python.ini");
    writeBytes(ini, "; kept\n[Primera]\nuno=1\n");
    ASSERT_TRUE(win::WriteProfileString(ini, "Primera", "dos", QString::fromUtf8("dos y más")));
    ASSERT_TRUE(win::WriteProfileString(ini, "PRIMERA", "UNO", "100%"));
    ASSERT_TRUE(win::WriteProfileString(ini, QString::fromUtf8("Sección"), "Ruta", "/tmp/a b/c"));
    ASSERT_TRUE(win::WriteProfileString(ini, "Vacia", "clave", ""));

    const char* script = "import configparser, sys\n"
                         "c = configparser.ConfigParser(interpolation=None)\n"
                         "c.read(sys.argv[1], encoding='utf-8')\n"
                         "for s in c.sections():\n"
                         "    for k, v in c.items(s):\n"
                         "        print(f'{s}|{k}|{v}')\n";
    QProcess py;
    py.start("python3", {"-c", script, ini});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
              QString::fromUtf8("Primera|uno|100%\nPrimera|dos|dos y más\nSección|ruta|/tmp/a b/c\nVacia|clave|\n"));
}

// Within a read scope the file is read once: a change made behind the reads' back is not seen until
// the scope ends, while a write through the profile functions is seen at once. Sections, keys and
// values read from the kept reading are those of a fresh one, names without case included.
TEST(PerfilIni, AReadScopeReadsTheFileOnce)
{
    ScratchDir dir;
    const QString ini = dir.file("prueba.ini");
    writeBytes(ini, kSample);
    const QString otro = dir.file("otro.ini");
    writeBytes(otro, "[A]\nx=1\n");
    {
        const win::ProfileReadScope lectura(ini);
        EXPECT_EQ(win::ReadProfileString(ini, "INSTALACION", "primeravez", "S"), "N");
        writeBytes(ini, "[Instalacion]\r\nPrimeraVez=S\r\n[Nueva]\r\n");
        EXPECT_EQ(win::ReadProfileString(ini, "Instalacion", "PrimeraVez", "?"), "N");
        EXPECT_EQ(win::ReadProfileString(ini, "impresion", "COPIAS", "?"), "2");
        EXPECT_EQ(win::ReadProfileSections(ini), (QStringList{"Instalacion", "Impresion"}));
        EXPECT_TRUE(win::HasProfileSection(ini, " IMPRESION "));
        EXPECT_FALSE(win::HasProfileSection(ini, "Nueva"));
        EXPECT_EQ(win::ReadProfileKeys(ini, "Impresion"), (QStringList{"Copias", "PrimeraVez"}));
        {
            // A nested scope of the same file shares the reading.
            const win::ProfileReadScope otraLectura(ini);
            EXPECT_EQ(win::ReadProfileString(ini, "Instalacion", "PrimeraVez", "?"), "N");
        }
        EXPECT_EQ(win::ReadProfileString(ini, "Instalacion", "PrimeraVez", "?"), "N");
        // Another file is read as ever.
        EXPECT_EQ(win::ReadProfileString(otro, "A", "x", "?"), "1");
        writeBytes(otro, "[A]\nx=2\n");
        EXPECT_EQ(win::ReadProfileString(otro, "A", "x", "?"), "2");
        // A write through the profile functions drops the reading: the file as it now is.
        ASSERT_TRUE(win::WriteProfileString(ini, "Nueva", "Clave", "valor"));
        EXPECT_EQ(win::ReadProfileString(ini, "Instalacion", "PrimeraVez", "?"), "S");
        EXPECT_EQ(win::ReadProfileString(ini, "Nueva", "Clave", "?"), "valor");
        EXPECT_EQ(win::ReadProfileSections(ini), (QStringList{"Instalacion", "Nueva"}));
    }
    // Once the scope ends every read reads the file again.
    writeBytes(ini, "[Instalacion]\r\nPrimeraVez=X\r\n");
    EXPECT_EQ(win::ReadProfileString(ini, "Instalacion", "PrimeraVez", "?"), "X");
    // A file missing at the first read stays missing for the scope.
    const QString nuevo = dir.file("nuevo.ini");
    const win::ProfileReadScope lectura(nuevo);
    EXPECT_EQ(win::ReadProfileString(nuevo, "A", "x", "def"), "def");
    writeBytes(nuevo, "[A]\nx=3\n");
    EXPECT_EQ(win::ReadProfileString(nuevo, "A", "x", "def"), "def");
    EXPECT_TRUE(win::ReadProfileSections(nuevo).isEmpty());
    EXPECT_FALSE(win::HasProfileSection(nuevo, "A"));
}

// Several keys written in one replacement of the file, each as WriteProfileString writes one: the
// file as it was (none: missing), the entries in order, the file as it must be.
TEST(PerfilIni, SeveralKeysAreWrittenAsOneKeyAtATimeWouldWriteThem)
{
    QByteArray sampleReplaced = kSample;
    sampleReplaced.replace("PrimeraVez = N \r\n", "PrimeraVez=S\r\n").replace("Copias=2\r\n", "Copias=3\r\n");
    QByteArray sampleByName = kSample;
    sampleByName.replace("PrimeraVez = N \r\n", "PrimeraVez=la segunda\r\n")
        .replace("SinIgual\r\n", "SinIgual=x\r\n")
        .replace("SinIgual=x\r\n", "SinIgual=x\r\nnueva=1\r\n");
    const struct {
        const char* what;
        const char* before; // null: no file
        QList<win::ProfileEntry> entries;
        QByteArray after;
    } cases[] = {
        {"new file", nullptr, {{"S", "a", "1"}, {"S", "b", "2"}, {"T", "c", "3"}}, "[S]\na=1\nb=2\n\n[T]\nc=3\n"},
        {"new section, CRLF and no final line end kept",
         "[A]\r\nx=1",
         {{"B", "y", "2"}, {"B", "z", ""}},
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\nz=\r\n"},
        {"keys replaced, every other line byte for byte",
         kSample.constData(),
         {{"Instalacion", "PrimeraVez", "S"}, {"Impresion", "Copias", "3"}},
         sampleReplaced},
        {"names without regard to case and blanks, the later entry winning",
         kSample.constData(),
         {{" instalacion ", "PRIMERAVEZ\t", "la primera"},
          {"INSTALACION", " primeravez", "la segunda"},
          {"Instalacion", "sinigual", "x"},
          {"\tinstalacion", "nueva", "1"}},
         sampleByName},
        {"Windows-1252 file kept in its code page",
         "[Espa\xF1"
         "a]\r\nA\xF1o=1\r\n",
         {{QString::fromUtf8("ESPAÑA"), QString::fromUtf8("año"), QString::fromUtf8("Muñoz")},
          {QString::fromUtf8("Sección"), "K", QString::fromUtf8("é")}},
         "[Espa\xF1"
         "a]\r\nA\xF1o=Mu\xF1oz\r\n\r\n[Secci\xF3n]\r\nK=\xE9\r\n"},
        {"byte order mark and CRLF kept",
         "\xEF\xBB\xBF[S]\r\nk=1\r\n",
         {{"S", "k", QString::fromUtf8("dós")}, {"T", "u", "3"}},
         "\xEF\xBB\xBF[S]\r\nk=d\xC3\xB3s\r\n\r\n[T]\r\nu=3\r\n"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const QString ini = dir.file("varias.ini");
        if (c.before)
            writeBytes(ini, c.before);
        ASSERT_TRUE(win::WriteProfileStrings(ini, c.entries)) << c.what;
        EXPECT_EQ(readBytes(ini), c.after) << c.what;
        // Only the file itself is left in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"varias.ini"})) << c.what;

        // The same entries one at a time give the same bytes.
        const QString unaAUna = dir.file("una_a_una.ini");
        if (c.before)
            writeBytes(unaAUna, c.before);
        for (const win::ProfileEntry& e : c.entries)
            ASSERT_TRUE(win::WriteProfileString(unaAUna, e.section, e.key, e.value)) << c.what;
        EXPECT_EQ(readBytes(unaAUna), c.after) << c.what;
    }
}

// An entry WriteProfileString would refuse, wherever it stands among the entries, refuses them all:
// the file stays byte for byte (a missing one is not made).
TEST(PerfilIni, SeveralKeysWithOneRefusedWriteNothing)
{
    const win::ProfileEntry buena{"A", "x", "2"};
    const struct {
        const char* what;
        win::ProfileEntry refused;
    } cases[] = {
        {"value with a line break", {"A", "z", "1\n[B]\nw=2"}},
        {"value with a carriage return", {"A", "z", "1\r"}},
        {"section with ]", {"A]x", "z", "1"}},
        {"key with =", {"A", "z=w", "1"}},
        {"key like a comment", {"A", ";z", "1"}},
        {"empty section", {" ", "z", "1"}},
        {"empty key", {"A", "", "1"}},
        {"name the file's code page cannot hold", {"A", QString::fromUtf8("Ключ"), "1"}},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const QString ini = dir.file("ansi.ini");
        writeBytes(ini, "[A]\r\nA\xF1o=1\r\nx=1\r\n");
        const QByteArray before = readBytes(ini);
        EXPECT_FALSE(win::WriteProfileStrings(ini, {buena, c.refused, buena})) << c.what;
        EXPECT_FALSE(win::WriteProfileStrings(ini, {buena, c.refused})) << c.what;
        EXPECT_EQ(readBytes(ini), before) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ansi.ini"})) << c.what;
    }
    ScratchDir dir;
    const QString nuevo = dir.file("nuevo.ini");
    EXPECT_FALSE(win::WriteProfileStrings(nuevo, {buena, {"A", "z", "1\n"}}));
    EXPECT_FALSE(QFile::exists(nuevo));
    // No entries: nothing to write, and nothing is made.
    EXPECT_TRUE(win::WriteProfileStrings(nuevo, {}));
    EXPECT_FALSE(QFile::exists(nuevo));
}

// The new file keeps the old one's permissions; a write the disk cannot take leaves the old file byte
// for byte and nothing beside it; a read scope sees the keys written at once.
TEST(PerfilIni, SeveralKeysKeepTheModeAndAFailedWriteLeavesTheFileAsItWas)
{
    ScratchDir dir;
    const QString ini = dir.file("modo.ini");
    writeBytes(ini, kSample);
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    {
        const win::ProfileReadScope lectura(ini);
        EXPECT_EQ(win::ReadProfileString(ini, "Impresion", "Copias", "?"), "2");
        ASSERT_TRUE(win::WriteProfileStrings(ini, {{"Impresion", "Copias", "3"}, {"Red", "Activa", "S"}}));
        EXPECT_EQ(win::ReadProfileString(ini, "Impresion", "Copias", "?"), "3");
        EXPECT_EQ(win::ReadProfileString(ini, "Red", "Activa", "?"), "S");
    }
    struct stat estado {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 07777, 0640u);

    const QByteArray before = readBytes(ini);
    {
        testing_support::FileSizeLimit disco(rlim_t(before.size() + 2));
        EXPECT_FALSE(win::WriteProfileStrings(ini, {{"Impresion", "Copias", "4"}, {"Red", "Ruta", "/tmp/x"}}));
    }
    EXPECT_EQ(readBytes(ini), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"modo.ini"}));
    EXPECT_EQ(win::ReadProfileString(ini, "Impresion", "Copias", "?"), "3");
}
