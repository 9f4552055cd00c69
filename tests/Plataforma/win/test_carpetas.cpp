/*
 * Checks the `win` functions that find the Windows, program and temporary folders, form or create
 * temporary file names, recreate files, and read or set the read-only attribute. Folder tests
 * steer the lookups through environment variables, which EnvVar changes and puts back when its
 * scope ends. Tests that make files do so in a ScratchDir, and modeOf reads back the permission
 * bits to show that what was made is private. The test of names across processes runs the
 * WIN_AYUDANTE program twice at once on one folder and compares what both print.
 */
#include "support/TestEnv.h"
#include "win/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::ScratchDir;

namespace {

// Returns 0 when stat fails, so a comparison with 0600 or 0700 also proves that the path exists.
// stat follows links, so the mode of a link is that of its target.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Sets an environment variable for the length of a test.
class EnvVar {
public:
    // A null value unsets the variable, while an empty but non-null one sets it to empty text. The
    // old state is read in the initialisers, before the body changes anything. Just the pointer to
    // the name is kept, so the name must outlive the object, as a literal does.
    EnvVar(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvVar()
    {
        // m_had tells a variable that was unset from one that was set to empty, which m_old alone
        // could not.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(Carpetas, WindowsFolderFromTheEnvironment)
{
    ScratchDir dir;
    {
        // The value ends in a slash and the folder is expected without it. Nobody has made the
        // folder beforehand, so the isDir check shows that the lookup creates it.
        EnvVar windir("DEKOR_WINDIR", QFile::encodeName(dir.file("win/")));
        EXPECT_EQ(win::WindowsFolder(), dir.file("win"));
        EXPECT_EQ(win::SystemFolder(), dir.file("win"));
        EXPECT_TRUE(QFileInfo(dir.file("win")).isDir());
    }
    {
        // The null value unsets DEKOR_WINDIR, so the lookup falls through to XDG_CONFIG_HOME and
        // adds TZK to it.
        EnvVar windir("DEKOR_WINDIR", QByteArray());
        EnvVar config("XDG_CONFIG_HOME", QFile::encodeName(dir.file("Config Mixed")));
        EXPECT_EQ(win::WindowsFolder(), dir.file("Config Mixed/TZK"));
        EXPECT_TRUE(QFileInfo(dir.file("Config Mixed/TZK")).isDir());
    }
    {
        EnvVar windir("DEKOR_WINDIR", QByteArray());
        EnvVar config("XDG_CONFIG_HOME", QByteArray());
        EnvVar home("HOME", QFile::encodeName(dir.file("casa")));
        EXPECT_EQ(win::WindowsFolder(), dir.file("casa/.config/TZK"));
    }
}

TEST(Carpetas, ProgramFolderIsTheExecutablesFolder)
{
    EXPECT_EQ(win::ProgramFolder(), QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(win::ProgramFolder() + "/test_win"));
}

TEST(Carpetas, TempFolderIsPrivate)
{
    ScratchDir dir;
    EnvVar tmp("TMPDIR", QFile::encodeName(dir.path()));
    const QString folder = win::TempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(folder.startsWith(dir.path() + "/"));
    EXPECT_EQ(modeOf(folder), mode_t(0700));

    // A folder left open to others is closed again; a symbolic link in its place is refused.
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(win::TempFolder(), folder);
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    // TempFolder returns its path with a final slash, so chopped(1) is needed to put the link
    // under the folder's own name. The real folder has to go first or the link could not be made.
    QDir().rmdir(folder);
    QDir().mkdir(dir.file("otra"));
    QFile::link(dir.file("otra"), folder.chopped(1));
    EXPECT_EQ(win::TempFolder(), QString());
}

TEST(Carpetas, TempFileNames)
{
    ScratchDir dir;
    const QRegularExpression form("^TZK[0-9A-F]{1,4}\\.TMP$");

    // The prefix is cut to three letters: "TZKXYZ" must still match the form, where X, Y and Z are
    // no hexadecimal digits. The next call passes the folder with a final slash.
    const QString a = win::TempFileName(dir.path(), "TZKXYZ", 0);
    const QString b = win::TempFileName(dir.path() + "/", "TZK", 0);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& name : {a, b}) {
        EXPECT_EQ(QFileInfo(name).absolutePath(), dir.path());
        EXPECT_TRUE(form.match(QFileInfo(name).fileName()).hasMatch()) << name.toStdString();
        // A size of 0 is also what QFileInfo gives for a missing file; the mode check that follows
        // is what proves the file was created.
        EXPECT_EQ(QFileInfo(name).size(), 0);
        EXPECT_EQ(modeOf(name), mode_t(0600));
    }

    // A number of its own only forms the name (in a folder of its own: a random name above may be it).
    ScratchDir vacia;
    EXPECT_EQ(win::TempFileName(vacia.path(), "TZK", 0x1A2B), vacia.file("TZK1A2B.TMP"));
    // Just the low 16 bits of the number go into the name: 0x11A2B gives 1A2B.
    EXPECT_EQ(win::TempFileName(vacia.path(), "_$$", 0x11A2B), vacia.file("_$$1A2B.TMP"));
    EXPECT_FALSE(QFile::exists(vacia.file("TZK1A2B.TMP")));

    EXPECT_EQ(win::TempFileName(dir.file("no_existe"), "TZK", 0), QString());
    EXPECT_EQ(win::TempFileName(dir.file("no_existe"), "TZK", 5), QString());
}

// An empty folder is no folder: the name is never formed, nor the file made, in the current folder.
TEST(Carpetas, TempFileNameWithoutAFolderGivesNothing)
{
    ScratchDir dir;
    const QString before = QDir::currentPath();
    // The scratch folder becomes the current one so that a file made there by mistake would show
    // up in the listing. The current folder is put back before the results are checked.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString created = win::TempFileName(QString(), "_$$", 0);
    const QString formed = win::TempFileName(QString(), "_$$", 7);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QDir::setCurrent(before);
    EXPECT_EQ(created, QString());
    EXPECT_EQ(formed, QString());
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST(Carpetas, TempFileNamesDifferAcrossProcesses)
{
    ScratchDir dir;
    const int perProcess = 300;
    QProcess p1, p2;
    // Both processes are started before either is waited for, so that they draw names in the same
    // folder at the same time.
    for (QProcess* p : {&p1, &p2})
        p->start(WIN_AYUDANTE, {"temporales", dir.path(), QString::number(perProcess)});
    QSet<QString> names;
    for (QProcess* p : {&p1, &p2}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), perProcess);
        for (const QString& l : lines)
            names.insert(l);
    }
    // Two runs of 300 names must give 600 different ones; a name shared by both would make the set
    // smaller. The count of files then shows that each name has its file.
    EXPECT_EQ(names.size(), 2 * perProcess);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2 * perProcess);
}

TEST(Carpetas, RecreateFileEmptiesOrCreatesPrivately)
{
    ScratchDir dir;
    const QString f = dir.file("datos.TMP");
    ASSERT_TRUE(win::RecreateFile(f));
    EXPECT_EQ(modeOf(f), mode_t(0600));
    {
        QFile w(f);
        ASSERT_TRUE(w.open(QIODevice::Append));
        w.write("contenido");
    }
    ASSERT_TRUE(win::RecreateFile(f));
    EXPECT_EQ(QFileInfo(f).size(), 0);

    // A link planted in the name is not followed.
    const QString target = dir.file("ajeno");
    {
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("no tocar");
    }
    QFile::link(target, dir.file("enlace.TMP"));
    EXPECT_FALSE(win::RecreateFile(dir.file("enlace.TMP")));
    // The 8 bytes of "no tocar" are still there, so the refusal came before anything was emptied.
    EXPECT_EQ(QFileInfo(target).size(), 8);
    EXPECT_FALSE(win::RecreateFile(dir.file("no_existe/x.TMP")));
}

TEST(Carpetas, ReadOnlyAttributeIsTheWritePermission)
{
    ScratchDir dir;
    const QString f = dir.file("f.txt");
    ASSERT_TRUE(win::RecreateFile(f));
    EXPECT_FALSE(win::IsReadOnly(f));
    ASSERT_TRUE(win::SetReadOnly(f, true));
    EXPECT_TRUE(win::IsReadOnly(f));
    // The mask 0222 covers the write bits of owner, group and others, and none may remain.
    EXPECT_EQ(modeOf(f) & 0222, mode_t(0));
    ASSERT_TRUE(win::SetReadOnly(f, false));
    EXPECT_FALSE(win::IsReadOnly(f));
    EXPECT_FALSE(win::IsReadOnly(dir.file("no_existe")));
    EXPECT_FALSE(win::SetReadOnly(dir.file("no_existe"), false));
}

TEST(Carpetas, PathsKeepTheirCase)
{
    EXPECT_EQ(win::NativePath("C:\\Temp\\Mixed Case\\a.ini"), "C:/Temp/Mixed Case/a.ini");
    EXPECT_EQ(win::ShortPathName("/tmp/Long Name With Blanks.txt"), "/tmp/Long Name With Blanks.txt");
}
