// Pending tasks of PROG_TASKS.TXT, kept inside the program and work folders.
#include "Inicio/VarGlobal.h"
#include "Inicio/clsProcesadorTareas.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using DEKOR_2012_Inicio::clsProcesadorTareas;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Gives clsProcesadorTareas a PROG_TASKS.TXT and checks both the folders and the task file
// afterwards. A line that was carried out, or whose command is unknown, leaves the file; a line
// that failed stays, and with no line left the file is deleted. Targets must lie inside the
// program folder, passed to the constructor, or the work folder, read from the global
// strCarpetaTrabajo. The fixture puts both beside an "outside" folder under one scratch root, so a
// test can tell when a task reaches too far. Files and the global must be in place before Run is
// called.
class TareasPendientes : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("work"));
        QDir(root.path()).mkpath(QStringLiteral("outside"));
        prog = root.file(QStringLiteral("prog"));
        work = root.file(QStringLiteral("work"));
        outside = root.file(QStringLiteral("outside"));
        VarGlobal::Instance().strCarpetaTrabajo = work;
    }
    // The global outlives the fixture, so it is cleared lest a later test take this scratch path
    // for its work folder.
    void TearDown() override { VarGlobal::Instance().strCarpetaTrabajo.clear(); }

    QString TaskFile() const { return prog + QStringLiteral("/PROG_TASKS.TXT"); }
    // {P}, {W} and {O} stand for the program, work and outside folders.
    QByteArray Expand(QByteArray text) const
    {
        return text.replace("{P}", prog.toUtf8()).replace("{W}", work.toUtf8()).replace("{O}", outside.toUtf8());
    }
    // A path under the scratch root; a final "/" makes a folder, else a file holding "x".
    void Make(const QString& relative) const
    {
        const QString path = root.file(relative);
        if (relative.endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(QDir().mkpath(path));
            return;
        }
        // Parent folders are made on the way, so "prog/d/f.txt" alone is enough to have prog/d.
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFile(path, "x");
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // nullopt means the file can't be opened, which keeps a deleted task file apart from one left
    // empty.
    static std::optional<QByteArray> ReadFile(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }
    bool Exists(const QString& relative) const
    {
        // exists() follows a link, so a dangling one would count as absent; isSymLink() makes the
        // link itself count.
        const QFileInfo fi(root.file(relative));
        return fi.exists() || fi.isSymLink();
    }
    // A new object for each run, so nothing but the files and the global carries over from one run
    // to the next.
    void Run() const { clsProcesadorTareas(prog).QJ_ProcesarTareasPendientes(); }

    ScratchDir root;
    QString prog, work, outside;
};

TEST_F(TareasPendientes, NoFileDoesNothingAndCreatesNone)
{
    MessageRecorder rec;
    Run();
    EXPECT_FALSE(QFileInfo::exists(TaskFile()));
    // The folder must stay wholly empty, so a leftover of another name would be noticed too.
    EXPECT_EQ(QDir(prog).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

// One run of the processor. Names in "make" follow the rule of Make, where a final "/" means a
// folder, and "remaining" is compared byte for byte once its tokens are expanded.
struct TaskCase {
    const char* name;
    QByteArray content;                  // the task file; {P} {W} {O} expanded
    QStringList make;                    // made first, under the scratch root ("RO:" read-only)
    std::optional<QByteArray> remaining; // the task file afterwards; nullopt: deleted
    QStringList gone;                    // under the scratch root
    QStringList kept;
};

TEST_F(TareasPendientes, EdgeCases)
{
    // In "second of three fails", a.txt is deleted, the folder "full" holds x.txt and so is not
    // empty, and b.txt is still deleted after that failure: only the middle line is left. In the
    // last case the first line loses its blanks, and the final one, which had no line end, gets CR
    // LF. A simple folder with a sub-folder must keep f.txt as well, so the refusal comes before
    // anything in it is deleted.
    const QList<TaskCase> cases = {
        {"only empty lines", "\r\n   \r\n\n\t\r\n", {}, std::nullopt, {}, {}},
        {"lower case, blanks around the bar",
         " delete_file | {P}/a.txt \r\n",
         {"prog/a.txt"},
         std::nullopt,
         {"prog/a.txt"},
         {}},
        {"read-only file", "DELETE_FILE|{P}/ro.txt\r\n", {"RO:prog/ro.txt"}, std::nullopt, {"prog/ro.txt"}, {}},
        {"missing file counts as done", "DELETE_FILE|{P}/none.txt\r\n", {}, std::nullopt, {}, {}},
        {"simple folder with a sub-folder is kept",
         "DELETE_SIMPLE_FOLDER|{P}/d\r\n",
         {"prog/d/f.txt", "prog/d/sub/"},
         QByteArray("DELETE_SIMPLE_FOLDER|{P}/d\r\n"),
         {},
         {"prog/d/f.txt", "prog/d/sub"}},
        {"simple folder without sub-folders goes",
         "DELETE_SIMPLE_FOLDER|{P}/d\r\n",
         {"prog/d/f.txt", "RO:prog/d/g.txt"},
         std::nullopt,
         {"prog/d"},
         {}},
        {"unknown command is dropped", "RENAME_FILE|{P}/a.txt\r\n", {"prog/a.txt"}, std::nullopt, {}, {"prog/a.txt"}},
        {"second of three fails",
         "DELETE_FILE|{P}/a.txt\r\nDELETE_EMPTY_FOLDER|{P}/full\r\nDELETE_FILE|{P}/b.txt\r\n",
         {"prog/a.txt", "prog/full/x.txt", "prog/b.txt"},
         QByteArray("DELETE_EMPTY_FOLDER|{P}/full\r\n"),
         {"prog/a.txt", "prog/b.txt"},
         {"prog/full/x.txt"}},
        {"LF line ends, work folder, empty folder",
         "DELETE_FILE|{W}/a.txt\nDELETE_EMPTY_FOLDER|{W}/e\n",
         {"work/a.txt", "work/e/"},
         std::nullopt,
         {"work/a.txt", "work/e"},
         {}},
        {"Windows-1252 file",
         "DELETE_FILE|{P}/caf\xe9.txt\r\n",
         {"prog/café.txt"},
         std::nullopt,
         {"prog/café.txt"},
         {}},
        {"failed lines come back in order, trimmed, with CR LF",
         "  DELETE_EMPTY_FOLDER|{P}/f1 \nDELETE_FILE|{P}/a.txt\nDELETE_EMPTY_FOLDER|{P}/f2",
         {"prog/f1/x", "prog/f2/x", "prog/a.txt"},
         QByteArray("DELETE_EMPTY_FOLDER|{P}/f1\r\nDELETE_EMPTY_FOLDER|{P}/f2\r\n"),
         {"prog/a.txt"},
         {"prog/f1/x", "prog/f2/x"}},
    };
    for (const TaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse names such as prog/a.txt and prog/d, so both folders start empty each
        // time; otherwise a file left by one case could decide the next.
        QDir(prog).removeRecursively();
        QDir(work).removeRecursively();
        QDir().mkpath(prog);
        QDir().mkpath(work);
        // Taken by value, since the "RO:" prefix is cut off below.
        for (QString m : c.make) {
            const bool readOnly = m.startsWith(QLatin1String("RO:"));
            if (readOnly)
                m = m.mid(3);
            Make(m);
            if (readOnly) {
                // The mark is set only after Make has written the file, as the mark is there to
                // refuse writing.
                ASSERT_TRUE(win::SetReadOnly(root.file(m), true));
            }
        }
        // Comes after the folders were emptied, because the task file lies in the program folder
        // itself.
        WriteFile(TaskFile(), Expand(c.content));
        MessageRecorder rec;
        Run();
        const std::optional<QByteArray> after = ReadFile(TaskFile());
        if (c.remaining)
            EXPECT_EQ(after.value_or("<deleted>"), Expand(*c.remaining));
        else
            EXPECT_FALSE(after.has_value()) << after->constData();
        // Exists also sees links, so a link left behind would count as not gone.
        for (const QString& g : c.gone)
            EXPECT_FALSE(Exists(g)) << qPrintable(g);
        for (const QString& k : c.kept)
            EXPECT_TRUE(Exists(k)) << qPrintable(k);
    }
}

// Every way out of the two folders: an outside path, "..", a symbolic link as the target or on the
// way, a relative path, the program folder itself.
TEST_F(TareasPendientes, PathsOutsideTheFoldersAreNeverTouched)
{
    // Real targets for the lines below: without them a line would name a missing file, which
    // counts as done, and the test could not tell a refusal from a deletion that found nothing.
    Make(QStringLiteral("outside/secret.txt"));
    Make(QStringLiteral("outside/dir/x.txt"));
    Make(QStringLiteral("outside/empty/"));
    Make(QStringLiteral("prog/keep.txt"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), prog + QStringLiteral("/link")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dir"), prog + QStringLiteral("/linkdir")));
    ASSERT_TRUE(QFile::link(outside, work + QStringLiteral("/linkout")));
    // The current folder is shared by the process, so it is put back right after Run, before the
    // checks.
    const QString savedCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path())); // a relative path would name a real file
    const QByteArray lines = Expand("DELETE_FILE|{O}/secret.txt\r\n"
                                    "DELETE_FILE|{P}/../outside/secret.txt\r\n"
                                    "DELETE_FILE|{W}/../outside/dir/x.txt\r\n"
                                    "DELETE_EMPTY_FOLDER|{P}/../outside/empty\r\n"
                                    "DELETE_FILE|{P}/linkdir/../secret.txt\r\n" // lexically inside
                                    "DELETE_FILE|{P}/link\r\n"
                                    "DELETE_FILE|{P}/linkdir/x.txt\r\n"
                                    "DELETE_SIMPLE_FOLDER|{P}/linkdir\r\n"
                                    "DELETE_SIMPLE_FOLDER|{W}/linkout/dir\r\n"
                                    "DELETE_EMPTY_FOLDER|{W}/linkout/empty\r\n"
                                    "DELETE_FILE|outside/secret.txt\r\n"
                                    "DELETE_EMPTY_FOLDER|outside/empty\r\n"
                                    "DELETE_FILE|prog/keep.txt\r\n"
                                    "DELETE_SIMPLE_FOLDER|{P}\r\n"
                                    "DELETE_FILE|\r\n");
    WriteFile(TaskFile(), lines);
    MessageRecorder rec;
    Run();
    QDir::setCurrent(savedCurrent);
    // The lines have no outer blanks and end in CR LF, so if each of them fails the file matches
    // the input exactly; a single line taken as done would show.
    EXPECT_EQ(ReadFile(TaskFile()).value_or("<deleted>"), lines);
    // The links are in this list too: a task that names a link directly must leave both the link
    // and its target.
    for (const char* k : {"outside/secret.txt", "outside/dir/x.txt", "outside/empty", "prog/link", "prog/linkdir",
                          "work/linkout", "prog/keep.txt"})
        EXPECT_TRUE(Exists(QString::fromUtf8(k))) << k;
}

// A link may not be named as the target, but one found among the entries of a simple folder is
// removed as an entry. The link to a folder does not count as a sub-folder, or prog/d would have
// been kept.
TEST_F(TareasPendientes, LinksInsideASimpleFolderAreRemovedThemselves)
{
    Make(QStringLiteral("outside/secret.txt"));
    Make(QStringLiteral("outside/dir/x.txt"));
    // Removing a read-only entry can mean clearing its mark first, and doing that through the link
    // would change this file outside. The mark is checked again at the end.
    ASSERT_TRUE(win::SetReadOnly(outside + QStringLiteral("/secret.txt"), true));
    Make(QStringLiteral("prog/d/f.txt"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), prog + QStringLiteral("/d/tofile")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dir"), prog + QStringLiteral("/d/todir")));
    // Points at nothing. If it were passed over as missing, prog/d would not be empty and could
    // not be removed.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/none"), prog + QStringLiteral("/d/dangling")));
    WriteFile(TaskFile(), Expand("DELETE_SIMPLE_FOLDER|{P}/d\r\n"));
    MessageRecorder rec;
    Run();
    EXPECT_FALSE(QFileInfo::exists(TaskFile()));
    EXPECT_FALSE(Exists(QStringLiteral("prog/d")));
    EXPECT_TRUE(Exists(QStringLiteral("outside/secret.txt")));
    EXPECT_TRUE(win::IsReadOnly(outside + QStringLiteral("/secret.txt"))); // the mark was not cleared through the link
    EXPECT_TRUE(Exists(QStringLiteral("outside/dir/x.txt")));
}

// A name that read as a path would go through a link inside the folder: the program, the work
// folder and a folder of the work folder alike.
TEST_F(TareasPendientes, ABackslashInANameNeverReachesThroughALink)
{
    Make(QStringLiteral("outside/victim.txt"));
    Make(QStringLiteral("outside/ro.txt"));
    ASSERT_TRUE(win::SetReadOnly(outside + QStringLiteral("/ro.txt"), true));
    // The same layout in three places, because the program folder, the work folder and a deeper
    // folder of it could each be reached in a different way.
    for (const char* d : {"prog/d", "work/d", "work/sub/d"}) {
        const QString carpeta = root.file(QString::fromUtf8(d));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_TRUE(QFile::link(outside, carpeta + QStringLiteral("/l")));
        // Here a backslash is an ordinary character in a file name, so this entry lies in the
        // folder beside the link "l". Turned into a slash, its name would read l/victim.txt and
        // lead through the link to outside/victim.txt.
        WriteFile(carpeta + QStringLiteral("/l\\victim.txt"), "");
        WriteFile(carpeta + QStringLiteral("/l\\ro.txt"), "");
        Make(QString::fromUtf8(d) + QStringLiteral("/own.txt"));
    }
    WriteFile(TaskFile(), Expand("DELETE_SIMPLE_FOLDER|{P}/d\r\nDELETE_SIMPLE_FOLDER|{W}/d\r\n"
                                 "DELETE_SIMPLE_FOLDER|{W}/sub/d\r\n"));
    MessageRecorder rec;
    Run();
    // The odd names must not stop the work either: the three folders go and no line is left.
    EXPECT_FALSE(QFileInfo::exists(TaskFile()));
    for (const char* d : {"prog/d", "work/d", "work/sub/d"})
        EXPECT_FALSE(Exists(QString::fromUtf8(d))) << d;
    // The entries in the folders were written empty and the outside file holds "x", so this shows
    // that the outside one was neither deleted nor replaced.
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/victim.txt")).value_or("<deleted>"), QByteArray("x"));
    EXPECT_TRUE(Exists(QStringLiteral("outside/ro.txt")));
    EXPECT_TRUE(win::IsReadOnly(outside + QStringLiteral("/ro.txt")));
}

// Each line read on its own; a line that names a missing file as read, but an existing one read the
// other way, stays as it was.
TEST_F(TareasPendientes, EachLineIsReadInItsOwnEncoding)
{
    Make(QStringLiteral("prog/café.txt"));
    Make(QStringLiteral("prog/niño.txt"));
    Make(QStringLiteral("prog/niÃ±a.txt")); // what the UTF-8 bytes of "niña" read as Windows-1252
    Make(QStringLiteral("prog/cañas/x.txt"));
    // Read as UTF-8 this names niña.txt, which does not exist; read as Windows-1252 it names
    // niÃ±a.txt, which does. The two readings disagree, so the line is neither carried out nor
    // counted as done. The literal is split because a hex escape takes in as many hex digits as
    // follow, and the "a" would become part of it.
    const QByteArray dudosa = Expand("DELETE_FILE|{P}/ni\xc3\xb1" "a.txt");
    // The byte F1 followed by "as" is not valid UTF-8, so the line reads as Windows-1252 and names
    // cañas. That folder holds x.txt, so the line fails as not empty.
    const QByteArray fallida = Expand("DELETE_EMPTY_FOLDER|{P}/ca\xf1" "as");
    // The first line is Windows-1252 and the second UTF-8, so one encoding chosen for the whole
    // file would miss one of the two files.
    WriteFile(TaskFile(), Expand("DELETE_FILE|{P}/caf\xe9.txt\r\nDELETE_FILE|{P}/ni\xc3\xb1o.txt\r\n") + dudosa +
                              "\r\n" + fallida + "\r\n");
    MessageRecorder rec;
    Run();
    EXPECT_FALSE(Exists(QStringLiteral("prog/café.txt")));
    EXPECT_FALSE(Exists(QStringLiteral("prog/niño.txt")));
    EXPECT_TRUE(Exists(QStringLiteral("prog/niÃ±a.txt")));
    EXPECT_TRUE(Exists(QStringLiteral("prog/cañas/x.txt")));
    // The lines kept are the bytes that were read.
    EXPECT_EQ(ReadFile(TaskFile()).value_or("<deleted>"), dudosa + "\r\n" + fallida + "\r\n");
}

// The root, the system's folders and the user's home (or a folder above it) are no place for a task,
// as the work folder or as the program folder.
TEST_F(TareasPendientes, TheRootOrASystemFolderHoldsNoTask)
{
    Make(QStringLiteral("outside/x.txt"));
    // A link to the root has an ordinary name, so the folder must be judged by where it leads, not
    // by its spelling.
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), root.file(QStringLiteral("toroot"))));
    const QString savedHome = qEnvironmentVariable("HOME");
    // The home is moved under the scratch root, so the home and the folders above it can be tried
    // without touching the real one. The scratch root is then itself a folder above the home,
    // which is why it is in the list too.
    qputenv("HOME", root.file(QStringLiteral("home/user")).toUtf8());
    // The file lies below "/" and below the scratch root, so with either as the work folder a
    // check for being inside would pass; only refusing the folder itself keeps the file.
    const QByteArray linea = Expand("DELETE_FILE|{O}/x.txt\r\n");
    for (const QString& trabajo :
         {QStringLiteral("/"), QStringLiteral("/usr"), QStringLiteral("/etc"), QStringLiteral("/home"),
          QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/usr/./"), QStringLiteral("\\"),
          root.file(QStringLiteral("toroot")), root.file(QStringLiteral("home")), root.file(QStringLiteral("home/user")),
          root.path()}) {
        SCOPED_TRACE(trabajo.toStdString());
        VarGlobal::Instance().strCarpetaTrabajo = trabajo;
        // Written anew for each folder, so one wrong run does not spoil the next.
        WriteFile(TaskFile(), linea);
        MessageRecorder rec;
        Run();
        EXPECT_EQ(ReadFile(TaskFile()).value_or("<deleted>"), linea);
        EXPECT_TRUE(Exists(QStringLiteral("outside/x.txt")));
    }
    // The home as the program folder: its own file stays too.
    VarGlobal::Instance().strCarpetaTrabajo = work;
    ASSERT_TRUE(QDir().mkpath(root.file(QStringLiteral("home/user"))));
    Make(QStringLiteral("home/user/a.txt"));
    const QString tareas = root.file(QStringLiteral("home/user/PROG_TASKS.TXT"));
    // The full path is spelled out, since none of the three tokens stands for the home.
    const QByteArray propia = "DELETE_FILE|" + root.file(QStringLiteral("home/user/a.txt")).toUtf8() + "\r\n";
    WriteFile(tareas, propia);
    {
        MessageRecorder rec;
        clsProcesadorTareas(root.file(QStringLiteral("home/user"))).QJ_ProcesarTareasPendientes();
    }
    EXPECT_EQ(ReadFile(tareas).value_or("<deleted>"), propia);
    EXPECT_TRUE(Exists(QStringLiteral("home/user/a.txt")));
    qputenv("HOME", savedHome.toUtf8());
    // An ordinary work folder still works.
    VarGlobal::Instance().strCarpetaTrabajo = outside;
    // The same line that was refused above is now carried out, which shows that the work folder
    // made the difference and not the line.
    WriteFile(TaskFile(), linea);
    MessageRecorder rec;
    Run();
    EXPECT_FALSE(QFileInfo::exists(TaskFile()));
    EXPECT_FALSE(Exists(QStringLiteral("outside/x.txt")));
}

TEST_F(TareasPendientes, WzseFoldersAreOfferedAndRemovedOnYesOnly)
{
    const QString savedTmp = qEnvironmentVariable("TMPDIR");
    // Moves the temporary folder under the scratch root before it is asked for, so the real one is
    // neither searched nor emptied.
    qputenv("TMPDIR", root.file(QStringLiteral("tmp")).toUtf8());
    QDir().mkpath(root.file(QStringLiteral("tmp")));
    const QString temp = win::TempFolder();
    // Ends the test if the move did not take effect, before anything is created or deleted there.
    ASSERT_TRUE(temp.startsWith(root.path()));
    // "No" goes first, since it leaves the folders in place; the second round removes them.
    for (const int answer : {vb::vbNo, vb::vbYes}) {
        SCOPED_TRACE(answer);
        // Two of the four make up the number in the question: WZSE0001.TMP, and wzse0002.tmp
        // because case does not matter. WZSE0003.TMP holds a file and OTHER.TMP has another name,
        // so neither is offered.
        for (const char* d : {"WZSE0001.TMP", "wzse0002.tmp", "WZSE0003.TMP", "OTHER.TMP"})
            QDir().mkpath(temp + QString::fromUtf8(d));
        WriteFile(temp + QStringLiteral("WZSE0003.TMP/held.txt"), "x");
        WriteFile(TaskFile(), "DELETE_WZSE_FOLDERS\r\n");
        {
            MessageRecorder rec;
            rec.Expect(QStringLiteral("¿Desea eliminar las 2 carpetas temporales vacías creadas en el proceso de "
                                      "instalación?"),
                       answer, QStringLiteral("Ostelmark"));
            Run();
            EXPECT_EQ(rec.Last().style, vb::vbYesNo | vb::vbQuestion);
        }
        // Holds for both answers: a "No" counts as the task done, and the question does not come
        // back at the next run.
        EXPECT_FALSE(QFileInfo::exists(TaskFile()));
        EXPECT_EQ(QFileInfo::exists(temp + QStringLiteral("WZSE0001.TMP")), answer == vb::vbNo);
        EXPECT_EQ(QFileInfo::exists(temp + QStringLiteral("wzse0002.tmp")), answer == vb::vbNo);
        EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("WZSE0003.TMP/held.txt")));
        EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("OTHER.TMP")));
    }
    qputenv("TMPDIR", savedTmp.toUtf8());
}

TEST_F(TareasPendientes, UnreadableFileShowsABoxAndStaysAsItWas)
{
    Make(QStringLiteral("prog/a.txt"));
    const QByteArray content = Expand("DELETE_FILE|{P}/a.txt\r\n");
    WriteFile(TaskFile(), content);
    // Mode 0000 stops an ordinary user but not root. As root the test keeps the file at 0600 and
    // reads it under another user id, and the folders get 0711 so that this user can pass through
    // them to the file.
    const bool root0 = geteuid() == 0;
    ::chmod(QFile::encodeName(root.path()).constData(), 0711);
    ::chmod(QFile::encodeName(prog).constData(), 0711);
    ::chmod(QFile::encodeName(TaskFile()).constData(), root0 ? 0600 : 0000);
    {
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("QJ_ProcesarTareasPendientes"));
        if (root0) {
            ASSERT_EQ(::seteuid(65534), 0); // root reads any file: read as nobody
        }
        Run();
        // The original id comes back before the checks, because the chmod and the reading below
        // need the owner's rights.
        if (root0) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        // A trapped failure: an error.
        EXPECT_EQ(rec.Last().style, vb::vbCritical);
    }
    ::chmod(QFile::encodeName(TaskFile()).constData(), 0600);
    // A file that can't be read is not an empty one: it is neither deleted nor rewritten, and its
    // task is not run.
    EXPECT_EQ(ReadFile(TaskFile()).value_or("<deleted>"), content);
    EXPECT_TRUE(Exists(QStringLiteral("prog/a.txt")));
}

// The lines that failed are written back as a private temporary of ours beside the file (mode 0600
// whatever the umask), synced and renamed over it, and the file keeps its permissions; a failure at
// any step of that shows a box and leaves the file byte for byte as it was and no temporary.
TEST_F(TareasPendientes, TheFailedLinesAreWrittenPrivatelyAndAFailureLeavesTheFileAsItWas)
{
    // With no mask in force, a mode of 0600 can only come from the code that creates the
    // temporary. The call returns the old mask, which is put back later.
    const mode_t mask = ::umask(0);
    Make(QStringLiteral("prog/full/x.txt"));
    // One line that fails and one that is dropped, so the new contents differ from the old: an
    // untouched file and a rewritten one can be told apart.
    const QByteArray content = Expand("DELETE_EMPTY_FOLDER|{P}/full\r\nRENAME_FILE|{P}/a.txt\r\n");
    // Hidden entries are included because the temporary's name begins with a dot.
    const auto entries = [&] {
        return QDir(prog).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    // Keeps only the permission bits, without the file type. lstat looks at the entry itself and
    // not at a link's target, and an entry that can't be read gives 0.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
    };
    // One round for each step made to fail: before there is a temporary, once it is written, and
    // when it is about to replace the file.
    for (const win::StagedFile::Step fail :
         {win::StagedFile::Step::Create, win::StagedFile::Step::Sync,
          win::StagedFile::Step::Rename}) {
        SCOPED_TRACE(int(fail));
        WriteFile(TaskFile(), content);
        ASSERT_EQ(::chmod(QFile::encodeName(TaskFile()).constData(), 0640), 0);
        // The hook answers false for the chosen step, which makes that step fail, and true for the
        // others.
        win::StagedFile::SetStepHook([&](win::StagedFile::Step step, const QString&) { return step != fail; });
        {
            MessageRecorder rec;
            rec.Expect(QString(), vb::vbOK, QStringLiteral("QJ_ProcesarTareasPendientes"));
            Run();
        }
        // The hook is static and would act on later writes too, and its lambda refers to the
        // loop's variable, so it is removed within the round.
        win::StagedFile::SetStepHook(nullptr);
        EXPECT_EQ(ReadFile(TaskFile()).value_or("<deleted>"), content);
        EXPECT_EQ(mode(TaskFile()), mode_t(0640));
        // Nothing but the two original entries: the temporary is gone even when the failure came
        // after it was made.
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("PROG_TASKS.TXT"), QStringLiteral("full")}));
    }
    QStringList seen;
    // Looks into the folder at the Sync step, when the temporary exists under its own name and has
    // not yet been renamed. Base 8 makes mode 0600 appear as "600" after the name.
    win::StagedFile::SetStepHook([&](win::StagedFile::Step step, const QString&) {
        if (step == win::StagedFile::Step::Sync)
            for (const QString& e : entries())
                if (win::IsTemporaryName(QFile::encodeName(e)))
                    seen << QStringLiteral("%1 %2").arg(e).arg(mode(prog + QLatin1Char('/') + e), 0, 8);
        return true;
    });
    Run();
    win::StagedFile::SetStepHook(nullptr);
    ::umask(mask);
    // Exactly one temporary at one sync; the lines below read the first entry, so an empty list
    // must end the test here.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().startsWith(QStringLiteral(".PROG_TASKS.TXT.dk-"))) << seen.first().toStdString();
    EXPECT_TRUE(seen.first().endsWith(QStringLiteral(".tmp 600"))) << seen.first().toStdString();
    EXPECT_EQ(ReadFile(TaskFile()).value_or("<deleted>"), Expand("DELETE_EMPTY_FOLDER|{P}/full\r\n"));
    // The temporary had 0600, so the file's own 0640 was carried over to it and not lost in the
    // rename.
    EXPECT_EQ(mode(TaskFile()), mode_t(0640));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("PROG_TASKS.TXT"), QStringLiteral("full")}));
}

TEST_F(TareasPendientes, RegisteringTheFolderRemovalAppendsALine)
{
    const QString other = root.file(QStringLiteral("other"));
    QDir().mkpath(other);
    MessageRecorder rec;
    // The folder to be removed is the one given here; the argument of the call only says where the
    // task file is written.
    clsProcesadorTareas tareas(prog);
    tareas.ACTTZK_RegistrarBorradoCarpetaEjecucion(other);
    const QByteArray line = "DELETE_EMPTY_FOLDER|" + prog.toUtf8() + "\r\n";
    EXPECT_EQ(ReadFile(other + QStringLiteral("/PROG_TASKS.TXT")).value_or("<missing>"), line);
    // A second call adds the same line again: earlier lines are kept and duplicates are not
    // filtered out.
    tareas.ACTTZK_RegistrarBorradoCarpetaEjecucion(other);
    EXPECT_EQ(ReadFile(other + QStringLiteral("/PROG_TASKS.TXT")).value_or("<missing>"), line + line);
    // A folder that does not exist: passed over silently.
    tareas.ACTTZK_RegistrarBorradoCarpetaEjecucion(root.file(QStringLiteral("missing")));
    // The missing folder is not created just to hold the task file.
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("missing"))));
}

TEST_F(TareasPendientes, WzseListingNamesFoldersOnly)
{
    // Only this entry qualifies. WZSE2.TMP is a file, XWZSE3.TMP does not begin with WZSE, and
    // WZSE4.TMP is a link, even though it leads to a folder.
    Make(QStringLiteral("prog/WZSE1.TMP/"));
    Make(QStringLiteral("prog/WZSE2.TMP"));
    Make(QStringLiteral("prog/XWZSE3.TMP/"));
    ASSERT_TRUE(QFile::link(outside, prog + QStringLiteral("/WZSE4.TMP")));
    MessageRecorder rec;
    vb::Collection lista;
    // Left in on purpose: the listing must clear what the collection held, or the count would be
    // 2.
    lista.Add(QStringLiteral("stale"));
    EXPECT_TRUE(clsProcesadorTareas(prog).booOLC_WZSE(prog, lista));
    // Ends the test unless there is one entry, since the next line reads it; the collection counts
    // from 1.
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.ItemText(1), QStringLiteral("WZSE1.TMP"));

    // A folder that does not exist holds none.
    EXPECT_TRUE(clsProcesadorTareas(prog).booOLC_WZSE(root.file(QStringLiteral("missing")), lista));
    EXPECT_EQ(lista.Count(), 0);
}

} // namespace
