#include "DKLIB_VAL7/clsFicheroTemporal.h"
#include "DKLIB_VAL7/clsFicheroUnico.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace DKLIB_VAL7;

using testing_support::ScratchDir;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Points the system's temporary folder at a scratch folder for one test.
class TempDirAt {
public:
    explicit TempDirAt(const QString& dir) : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(dir)); }
    ~TempDirAt() { qputenv("TMPDIR", m_old); }

private:
    QByteArray m_old;
};

} // namespace

TEST(clsFicheroTemporal, NamesInTheTemporaryFolder)
{
    ScratchDir dir;
    TempDirAt tmp(dir.path());
    clsFicheroTemporal t;
    EXPECT_FALSE(t.booCreado());
    EXPECT_FALSE(t.booReCrear());

    const QString a = t.strCrear();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), a);
    EXPECT_TRUE(QRegularExpression("^_\\$\\$[0-9A-F]{1,4}\\.TMP$").match(QFileInfo(a).fileName()).hasMatch())
        << a.toStdString();
    EXPECT_EQ(QFileInfo(a).size(), 0);
    EXPECT_EQ(modeOf(a), mode_t(0600));
    EXPECT_EQ(modeOf(QFileInfo(a).absolutePath()), mode_t(0700)); // the private temporary folder
    EXPECT_EQ(t.strPath(), QFileInfo(a).absolutePath() + "/");

    // A second name: the first file stays on disk, only the second is known. The folder argument no
    // longer counts once strPath is fixed.
    const QString b = t.strCrear(dir.file("otra"), "TZKX");
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(b).fileName().startsWith("TZK"));
    EXPECT_EQ(QFileInfo(b).absolutePath(), QFileInfo(a).absolutePath());
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(t.strNF_Temporal(), b);

    write(b, "datos");
    EXPECT_TRUE(t.booReCrear());
    EXPECT_EQ(QFileInfo(b).size(), 0);

    t.Borrar();
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_FALSE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), "");
    t.Borrar(); // nothing held: nothing happens
    EXPECT_TRUE(QFile::exists(a));
}

TEST(clsFicheroTemporal, GivenFolderAndNumber)
{
    ScratchDir dir;
    {
        clsFicheroTemporal t;
        // A number of its own only forms the name; booReCrear then creates the file, private.
        const QString n = t.strCrear(dir.path(), "TZK", 0x1A2B);
        EXPECT_EQ(n, dir.file("TZK1A2B.TMP"));
        EXPECT_FALSE(QFile::exists(n));
        EXPECT_TRUE(t.booReCrear());
        EXPECT_EQ(modeOf(n), mode_t(0600));
    }
    // The end of the object leaves the file.
    EXPECT_TRUE(QFile::exists(dir.file("TZK1A2B.TMP")));

    clsFicheroTemporal missing;
    EXPECT_EQ(missing.strCrear(dir.file("no_existe"), "TZK"), "");
    EXPECT_FALSE(missing.booCreado());
    EXPECT_EQ(missing.strPath(), dir.file("no_existe"));

    clsFicheroTemporal bad;
    EXPECT_EQ(bad.strCrear(dir.path(), "TZK", "no es un numero"), "");
    EXPECT_FALSE(bad.booCreado());
}

// A private temporary folder that cannot be had (a link stands in its place) gives no name at all,
// never one in the current folder.
TEST(clsFicheroTemporal, ARefusedTemporaryFolderGivesNoName)
{
    ScratchDir dir;
    TempDirAt tmp(dir.path());
    QDir().mkdir(dir.file("ajena"));
    ASSERT_TRUE(QFile::link(dir.file("ajena"), dir.file(QStringLiteral("DEKOR-%1").arg(::geteuid()))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.file("ajena")));
    clsFicheroTemporal t;
    const QString nombre = t.strCrear(QString(), "TZK", 0);
    const QStringList left = QDir(dir.file("ajena")).entryList(QDir::Files);
    QDir::setCurrent(before);
    EXPECT_EQ(nombre, "");
    EXPECT_FALSE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), "");
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST(clsFicheroUnico, ExtensionAndFolderSetters)
{
    clsFicheroUnico u;
    const struct {
        const char* set;
        const char* after;
    } exts[] = {
        {"TXT", ".TXT"}, {".txt", ".txt"}, {".", ".txt"}, {"   ", ".txt"}, {".a.b", ".txt"}, {"a.b", ".a.b"},
    };
    for (const auto& e : exts) {
        u.strFileExt(e.set);
        EXPECT_EQ(u.strFileExt().toStdString(), e.after) << e.set;
    }
    u.strPath(" /srv/Red/_Usuarios ");
    EXPECT_EQ(u.strPath(), "/srv/Red/_Usuarios/"); // case kept
    u.strPath("  ");
    EXPECT_EQ(u.strPath(), "/srv/Red/_Usuarios/");
}

TEST(clsFicheroUnico, TakesTheFirstFreeNumber)
{
    ScratchDir dir;
    const QString folder = dir.file("Carpeta Mixta");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString pa;
    {
        clsFicheroUnico a, b;
        pa = a.strCrear(folder, "Usuario_", 12, "TXT", 1);
        EXPECT_EQ(pa, folder + "/Usuario_0001.TXT");
        EXPECT_TRUE(a.booAbierto());
        EXPECT_EQ(a.strCodigo(), "0001");
        EXPECT_EQ(a.strFileName(), "Usuario_0001.TXT");

        // Held in this process too: the next object moves on.
        EXPECT_EQ(b.strCrear(folder, "Usuario_", 12, "TXT", 1), folder + "/Usuario_0002.TXT");

        // While a file is held, strCrear gives nothing and keeps it.
        EXPECT_EQ(a.strCrear(folder, "Otro_", 12), "");
        EXPECT_EQ(a.strFileName(), "Usuario_0001.TXT");
        EXPECT_EQ(a.strPrefijo, "Usuario_");

        // Closed, the name is free again, also for its own object; the start number is 0 when omitted.
        a.booCerrar();
        EXPECT_FALSE(a.booAbierto());
        EXPECT_TRUE(QFile::exists(pa));
        EXPECT_EQ(a.strCrear(QVariant(), QVariant(), QVariant(), QVariant(), 1), pa);
        EXPECT_TRUE(a.booCerrar());
        EXPECT_EQ(a.strCrear(), folder + "/Usuario_0000.TXT");
    }
    // The end of each object deletes the file it holds; the one closed before stays.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Usuario_0001.TXT"});
    QFile::remove(pa);

    clsFicheroUnico c;
    EXPECT_EQ(c.strCrear(dir.file("no_existe"), "P", 4), "");
    EXPECT_EQ(c.strCrear(folder, "ABCD", 4), "");
    EXPECT_EQ(c.strCrear(folder, "ABCD", 0), "");
    EXPECT_EQ(c.strCrear(folder, "P", 2, ".x", 9), folder + "/P9.x");
    c.booBorrar();
    EXPECT_FALSE(QFile::exists(folder + "/P9.x"));
    EXPECT_EQ(c.strFileName(), "P9.x"); // the name is kept
    // Only one digit: once 9 is taken there is no number left.
    clsFicheroUnico d, e;
    EXPECT_EQ(d.strCrear(folder, "P", 2, ".x", 9), folder + "/P9.x");
    EXPECT_EQ(e.strCrear(folder, "P", 2, ".x", 9), "");
}

TEST(clsFicheroUnico, AnExistingFileIsEmptiedOnlyOnceItIsHeld)
{
    ScratchDir dir;
    write(dir.file("U_01.txt"), "queda de antes");
    clsFicheroUnico a;
    EXPECT_EQ(a.strCrear(dir.path(), "U_", 4, "txt", 1), dir.file("U_01.txt"));
    EXPECT_EQ(QFileInfo(dir.file("U_01.txt")).size(), 0);
}

TEST(clsFicheroUnico, TwoProcessesGetDifferentFiles)
{
    ScratchDir dir;
    QProcess p1, p2;
    p1.start(GENERALES_AYUDANTE, {dir.path()});
    ASSERT_TRUE(p1.waitForReadyRead(30000));
    const QString first = QString::fromLocal8Bit(p1.readLine()).trimmed();
    p2.start(GENERALES_AYUDANTE, {dir.path()});
    ASSERT_TRUE(p2.waitForReadyRead(30000));
    const QString second = QString::fromLocal8Bit(p2.readLine()).trimmed();
    EXPECT_EQ(first, dir.file("Usuario_0001.TXT"));
    EXPECT_EQ(second, dir.file("Usuario_0002.TXT"));

    // This process moves on to the third; after the first holder ends, its number is free again.
    clsFicheroUnico mine;
    EXPECT_EQ(mine.strCrear(dir.path(), "Usuario_", 12, "TXT", 1), dir.file("Usuario_0003.TXT"));
    mine.booBorrar();
    p1.closeWriteChannel();
    ASSERT_TRUE(p1.waitForFinished(30000));
    EXPECT_EQ(mine.strCrear(dir.path(), "Usuario_", 12, "TXT", 1), dir.file("Usuario_0001.TXT"));

    // Deleting a closed name never removes a file that another holder has taken meanwhile.
    clsFicheroUnico old;
    old.strCrear(dir.path(), "Usuario_", 12, "TXT", 1); // gets 0003
    old.booCerrar();
    QProcess p3;
    p3.start(GENERALES_AYUDANTE, {dir.path()});
    ASSERT_TRUE(p3.waitForReadyRead(30000));
    EXPECT_EQ(QString::fromLocal8Bit(p3.readLine()).trimmed(), dir.file("Usuario_0003.TXT"));
    old.booBorrar();
    EXPECT_TRUE(QFile::exists(dir.file("Usuario_0003.TXT")));

    for (QProcess* p : {&p2, &p3}) {
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(30000));
    }
}
