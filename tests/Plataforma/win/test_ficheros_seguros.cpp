// Entries of an open folder by name, the durable replacement of a file, and the staged writing of a
// file in place of another with the cleanup of what a killed writer leaves.
#include "Plataforma/win/CorteRenombrar.h"
#include "support/Modes.h"
#include "support/TestEnv.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::ScratchDir;
using win::FolderHandle;

namespace {

using testing_support::ModeOf;
using testing_support::Umask;

// ASSERT_TRUE returns from this helper alone, which is why it is void; the calling test records
// the failure but goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A folder with a link to another folder and an entry whose name, read as a path, goes through it.
TEST(FolderHandle, ANameWithABackslashIsOneEntryNeverAPath)
{
    ScratchDir dir;
    const QString carpeta = dir.file(QStringLiteral("d"));
    const QString fuera = dir.file(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(QDir().mkpath(fuera));
    Write(fuera + QStringLiteral("/victim.txt"), "keep");
    // The victim is read-only so that a ClearReadOnly that went through the link would leave a
    // trace, as a removal would.
    ASSERT_TRUE(win::SetReadOnly(fuera + QStringLiteral("/victim.txt"), true));
    ASSERT_TRUE(QFile::link(fuera, carpeta + QStringLiteral("/l")));
    // If the backslash were turned into a slash, this name would become l/victim.txt and lead
    // through the link to the victim outside.
    Write(carpeta + QStringLiteral("/l\\victim.txt"), "");
    ASSERT_TRUE(QFileInfo::exists(carpeta + QStringLiteral("/l\\victim.txt")));

    FolderHandle h;
    ASSERT_TRUE(h.Open(carpeta));
    QList<QByteArray> nombres;
    ASSERT_TRUE(h.Entries(nombres));
    // A folder gives its entries in no fixed order, so they are sorted before the comparison.
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (QList<QByteArray>{"l", "l\\victim.txt"}));

    EXPECT_EQ(h.KindOf("l"), FolderHandle::Kind::Link);
    EXPECT_EQ(h.KindOf("l\\victim.txt"), FolderHandle::Kind::File);
    // The path l/victim.txt does lead to a real file, but a name with a slash is no entry of this
    // folder, so it counts as missing.
    EXPECT_EQ(h.KindOf("l/victim.txt"), FolderHandle::Kind::Missing);
    FolderHandle hijo;
    EXPECT_FALSE(h.OpenChild("l", hijo)); // a link to a folder is not entered
    EXPECT_FALSE(h.ClearReadOnly("l"));
    EXPECT_FALSE(h.ClearReadOnly("l/victim.txt"));
    EXPECT_FALSE(h.RemoveFile("l/victim.txt"));

    EXPECT_TRUE(h.ClearReadOnly("l\\victim.txt"));
    EXPECT_TRUE(h.RemoveFile("l\\victim.txt"));
    // Removing "l" takes away the link itself; the checks that follow show the victim behind it
    // with its content and its read-only attribute.
    EXPECT_TRUE(h.RemoveFile("l"));
    EXPECT_EQ(Read(fuera + QStringLiteral("/victim.txt")), QByteArray("keep"));
    EXPECT_TRUE(win::IsReadOnly(fuera + QStringLiteral("/victim.txt")));
    ASSERT_TRUE(h.Entries(nombres));
    EXPECT_TRUE(nombres.isEmpty());
}

TEST(FolderHandle, FoldersFilesAndNames)
{
    ScratchDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("sub/inner"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("empty"))));
    Write(dir.file(QStringLiteral("f.txt")), "x");
    ASSERT_TRUE(win::SetReadOnly(dir.file(QStringLiteral("f.txt")), true));

    FolderHandle h;
    // Open refuses a regular file and a missing path, and the same handle can still be opened on a
    // real folder afterwards.
    EXPECT_FALSE(h.Open(dir.file(QStringLiteral("f.txt"))));
    EXPECT_FALSE(h.Open(dir.file(QStringLiteral("none"))));
    ASSERT_TRUE(h.Open(dir.path()));
    EXPECT_FALSE(h.RemoveFile("sub"));      // a folder is not a file
    EXPECT_FALSE(h.RemoveFolder("sub"));    // not empty
    EXPECT_FALSE(h.RemoveFolder("f.txt"));  // not a folder
    EXPECT_FALSE(h.RemoveFile("none"));
    EXPECT_TRUE(h.RemoveFolder("empty"));
    FolderHandle sub;
    ASSERT_TRUE(h.OpenChild("sub", sub));
    EXPECT_EQ(sub.KindOf("inner"), FolderHandle::Kind::Folder);
    EXPECT_GT(h.ModifiedAt("f.txt"), 0);
    // Zero stands for an entry that is not there, so callers must not read it as a time.
    EXPECT_EQ(h.ModifiedAt("none"), 0);
    EXPECT_TRUE(h.ClearReadOnly("f.txt"));
    EXPECT_FALSE(win::IsReadOnly(dir.file(QStringLiteral("f.txt"))));

    // Only the exact names "." and ".." are refused for their dots: "..." and ".oculto" are
    // ordinary entries. A backslash is an ordinary character too, while a slash is refused
    // wherever it stands.
    for (const char* malo : {"", ".", "..", "a/b", "/"})
        EXPECT_FALSE(FolderHandle::IsEntryName(malo)) << malo;
    for (const char* bueno : {"a", "a\\b", "...", ".oculto", "niño"})
        EXPECT_TRUE(FolderHandle::IsEntryName(bueno)) << bueno;
}

TEST(ReplaceFileDurably, PutsTheFileInPlaceOrLeavesTheTargetAsItWas)
{
    ScratchDir dir;
    const QString nuevo = dir.file(QStringLiteral("nuevo"));
    const QString destino = dir.file(QStringLiteral("destino"));
    Write(destino, "old");
    QString error;
    // A missing source must fail before the target is touched, and the reason goes into error.
    EXPECT_FALSE(win::ReplaceFileDurably(dir.file(QStringLiteral("none")), destino, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(destino), QByteArray("old"));
    EXPECT_FALSE(win::ReplaceFileDurably(QString(), destino, &error));

    Write(nuevo, "new");
    ASSERT_TRUE(win::ReplaceFileDurably(nuevo, destino, &error)) << error.toStdString();
    // error still held the message of the failed call above, so this shows that a success clears
    // it.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Read(destino), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(nuevo));

    // Without overwriting: a new name only.
    Write(nuevo, "newer");
    // The last argument set to false forbids overwriting. On refusal both files stay, so the
    // caller still has the new content to place under another name.
    EXPECT_FALSE(win::ReplaceFileDurably(nuevo, destino, &error, false));
    EXPECT_EQ(Read(destino), QByteArray("new"));
    EXPECT_EQ(Read(nuevo), QByteArray("newer"));
    const QString libre = dir.file(QStringLiteral("libre"));
    ASSERT_TRUE(win::ReplaceFileDurably(nuevo, libre, &error, false)) << error.toStdString();
    EXPECT_EQ(Read(libre), QByteArray("newer"));
    EXPECT_FALSE(QFileInfo::exists(nuevo));
}

TEST(ReplaceFileDurably, SyncsTheFileBeforeTheRenameAndTheFolderAfter)
{
    ScratchDir dir;
    const QString nuevo = dir.file(QStringLiteral("nuevo"));
    const QString destino = dir.file(QStringLiteral("destino"));
    const QString registro = dir.file(QStringLiteral("registro.log"));
    Write(nuevo, "new");
    Write(destino, "old");
    QProcess p;
    // The replacement runs in a child process because the watcher is set up through the
    // environment of the program it observes; it writes what it sees to registro, which is read
    // once the child has ended.
    p.setProcessEnvironment(corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), registro));
    p.start(QStringLiteral(WIN_AYUDANTE), {QStringLiteral("sustituir"), nuevo, destino});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("OK\n")) << p.readAllStandardError().toStdString();
    EXPECT_EQ(Read(destino), QByteArray("new"));
    EXPECT_TRUE(corte_renombrar::PuestoDuradero(registro, destino, dir.path()));
}

TEST(ReplaceFileDurably, TheWatcherCutsTheProgramAtTheRenameItIsTold)
{
    ScratchDir dir;
    const QString nuevo = dir.file(QStringLiteral("nuevo"));
    const QString destino = dir.file(QStringLiteral("destino"));
    Write(nuevo, "new");
    Write(destino, "old");
    QProcess p;
    p.setProcessEnvironment(
        corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), dir.file(QStringLiteral("r.log")), 1));
    p.start(QStringLiteral(WIN_AYUDANTE), {QStringLiteral("sustituir"), nuevo, destino});
    ASSERT_TRUE(p.waitForFinished(30000));
    // CrashExit shows that the child was cut down and did not end by itself. With the rename not
    // done, both files keep their content under their own names.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Read(destino), QByteArray("old"));
    EXPECT_EQ(Read(nuevo), QByteArray("new"));
}

} // namespace

namespace {

// The entries of a folder, hidden ones too.
QStringList EntriesOf(const QString& folder)
{
    // Names of temporaries start with a dot, so without QDir::Hidden a leftover would go unseen
    // and the checks for an empty result would prove nothing. Sorting by name lets callers compare
    // with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Records the steps of every staged file and fails the one it is told to.
class Steps {
public:
    // The hook is shared by the whole class StagedFile, so one Steps at a time may be alive. It
    // captures this, so the object must stay where it was built. A step is recorded before its
    // result is decided, so the failed one is in seen as well; the default of -1 is for letting
    // them pass.
    explicit Steps(int fail = -1)
    {
        win::StagedFile::SetStepHook([this, fail](win::StagedFile::Step s, const QString&) {
            seen << int(s);
            return int(s) != fail;
        });
    }
    // Without this the hook would outlive the object it points to and be called by the next test.
    ~Steps() { win::StagedFile::SetStepHook(nullptr); }
    QList<int> seen;
};

} // namespace

TEST(StagedFile, TheTemporaryIsPrivateUntilItHasItsNameAndTheFileThenTakesItsFinalMode)
{
    ScratchDir dir;
    const Umask mask(0); // nothing narrows a mode the code asks for
    // The user's mode, the owner's only, or the permissions given (those of a replaced file).
    struct Caso {
        // A negative permissions value selects WriteFileInPlaceOf with ownerOnly; any other goes
        // to WriteFileInPlaceOfWithPermissions, where ownerOnly is not used.
        bool ownerOnly;
        int permissions;
        mode_t final;
    };
    // The rounds share one target, so from the second on a file is replaced. The 0666 file of the
    // first round ends as 0600 in the second, which shows that the mode comes from the call and
    // not from the file that was there.
    for (const Caso& c : {Caso{false, -1, 0666}, Caso{true, -1, 0600}, Caso{false, 0640, 0640}}) {
        SCOPED_TRACE(c.final);
        const QString destino = dir.file(QStringLiteral("destino.txt"));
        QString temporal;
        mode_t modoAlEscribir = 0;
        // The writer runs while the temporary exists, which makes it the place to learn its name:
        // it is the one entry that is not the target. Its return value reports success, here that
        // the 5 bytes of "datos" were accepted.
        const auto escribir = [&](QFile& out) {
            for (const QString& e : EntriesOf(dir.path()))
                if (e != QLatin1String("destino.txt"))
                    temporal = e;
            modoAlEscribir = ModeOf(dir.file(temporal));
            return out.write("datos") == 5;
        };
        // Right before the rename (where a kill leaves it) the temporary is still the owner's only.
        mode_t modoAlRenombrar = 0;
        // The hook is called before the step is carried out, so at Rename the temporary still has
        // its own name and its mode can be read.
        win::StagedFile::SetStepHook([&](win::StagedFile::Step s, const QString&) {
            if (s == win::StagedFile::Step::Rename)
                modoAlRenombrar = ModeOf(dir.file(temporal));
            return true;
        });
        const bool escrito = c.permissions < 0
                                 ? win::WriteFileInPlaceOf(destino, escribir, c.ownerOnly)
                                 : win::WriteFileInPlaceOfWithPermissions(destino, escribir, mode_t(c.permissions));
        // The hook refers to local variables of this loop, so it is taken off before ASSERT_TRUE
        // has a chance to leave the test.
        win::StagedFile::SetStepHook(nullptr);
        ASSERT_TRUE(escrito);
        EXPECT_TRUE(win::IsTemporaryName(QFile::encodeName(temporal))) << temporal.toStdString();
        EXPECT_TRUE(temporal.startsWith(QStringLiteral(".destino.txt.dk-"))) << temporal.toStdString();
        EXPECT_EQ(modoAlEscribir, mode_t(0600));
        EXPECT_EQ(modoAlRenombrar, mode_t(0600));
        EXPECT_EQ(ModeOf(destino), c.final);
        EXPECT_EQ(Read(destino), QByteArray("datos"));
        EXPECT_EQ(EntriesOf(dir.path()), QStringList{"destino.txt"});
    }
}

TEST(StagedFile, NoTemporaryNameRepeatsWithinARunOrBetweenRuns)
{
    ScratchDir dir;
    QSet<QString> nombres;
    // The part after the last dash is compared, without the pid before it, so that the 50 names
    // have to differ in the drawn part itself.
    for (int i = 0; i < 50; ++i)
        nombres.insert(QString::fromLatin1(win::TemporaryNameFor("x").split('-').last()));
    EXPECT_EQ(nombres.size(), 50);
    // Two runs of a program, the same pid or not, draw different names.
    QSet<QString> deProcesos;
    for (int i = 0; i < 2; ++i) {
        QProcess p;
        p.start(QStringLiteral(WIN_AYUDANTE), {QStringLiteral("escenificar"), dir.file(QStringLiteral("a.txt"))});
        // The child prints the path of its temporary and then holds it until its input is closed,
        // which closeWriteChannel does below.
        ASSERT_TRUE(p.waitForReadyRead(30000));
        const QString nombre = QFileInfo(QString::fromLocal8Bit(p.readLine().trimmed())).fileName();
        EXPECT_TRUE(win::IsTemporaryName(QFile::encodeName(nombre))) << nombre.toStdString();
        // Taking the part after the last dash drops the pid, which would make the two names differ
        // even if the drawn parts were equal.
        deProcesos.insert(nombre.section(QLatin1Char('-'), -1));
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
    }
    EXPECT_EQ(deProcesos.size(), 2);
}

TEST(StagedFile, EachStepInItsOrderAndAFailureAtAnyLeavesTheTargetAsItWasAndNoTemporary)
{
    using Step = win::StagedFile::Step;
    // The final mode comes after the rename, so the file is private as long as it has its
    // temporary name. The folder is synced last because that is what makes the rename itself
    // durable.
    const QList<int> orden{int(Step::Create), int(Step::Sync), int(Step::Rename), int(Step::Mode),
                           int(Step::SyncFolder)};
    {
        ScratchDir dir;
        const Steps pasos;
        ASSERT_TRUE(win::WriteFileInPlaceOf(dir.file(QStringLiteral("d")), [](QFile& f) { return f.write("n") == 1; }));
        EXPECT_EQ(pasos.seen, orden);
    }
    // A folder that cannot be synced after the rename is no failure: the file is in place.
    for (const Step falla : {Step::Create, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(int(falla));
        ScratchDir dir;
        const QString destino = dir.file(QStringLiteral("destino"));
        Write(destino, "anterior");
        // The hook returns false at this one step, and the writing must then give up, keep the
        // earlier file and remove its temporary.
        const Steps pasos{int(falla)};
        EXPECT_FALSE(win::WriteFileInPlaceOf(destino, [](QFile& f) { return f.write("nuevo") == 5; }));
        EXPECT_EQ(Read(destino), QByteArray("anterior"));
        EXPECT_EQ(EntriesOf(dir.path()), QStringList{"destino"});
    }
    // A mode that cannot be set once the file has its name: the file is in place, its owner's only.
    {
        ScratchDir dir;
        // With nothing masked, a mode set in spite of the failed step would show as 0666 instead
        // of 0600.
        const Umask mask(0);
        const QString destino = dir.file(QStringLiteral("destino"));
        Write(destino, "anterior");
        const Steps pasos{int(Step::Mode)};
        EXPECT_TRUE(win::WriteFileInPlaceOf(destino, [](QFile& f) { return f.write("nuevo") == 5; }));
        EXPECT_EQ(Read(destino), QByteArray("nuevo"));
        EXPECT_EQ(ModeOf(destino), mode_t(0600));
        EXPECT_EQ(EntriesOf(dir.path()), QStringList{"destino"});
    }
    // The deferred form: nothing takes the name before Commit, and a discarded one leaves nothing.
    ScratchDir dir;
    const QString destino = dir.file(QStringLiteral("destino"));
    Write(destino, "anterior");
    {
        win::StagedFile staged;
        ASSERT_TRUE(staged.Create(destino));
        staged.File().write("nuevo");
        // Finish completes the temporary without giving it the target's name, so both contents can
        // be read side by side. Leaving the block without Commit then removes the temporary.
        ASSERT_TRUE(staged.Finish());
        EXPECT_EQ(Read(destino), QByteArray("anterior"));
        EXPECT_EQ(Read(staged.TemporaryPath()), QByteArray("nuevo"));
    }
    EXPECT_EQ(EntriesOf(dir.path()), QStringList{"destino"});
    EXPECT_EQ(Read(destino), QByteArray("anterior"));
    win::StagedFile staged;
    ASSERT_TRUE(staged.Create(destino));
    staged.File().write("nuevo");
    // Commit works without an earlier call to Finish, and the temporary is gone although staged is
    // still alive.
    ASSERT_TRUE(staged.Commit());
    EXPECT_EQ(Read(destino), QByteArray("nuevo"));
    EXPECT_EQ(EntriesOf(dir.path()), QStringList{"destino"});
}

TEST(StagedFile, ALinkAtTheTargetIsReplacedNeverFollowed)
{
    ScratchDir dir;
    const QString ajeno = dir.file(QStringLiteral("ajeno"));
    Write(ajeno, "ajeno");
    const QString destino = dir.file(QStringLiteral("destino"));
    ASSERT_TRUE(QFile::link(ajeno, destino));
    // The rename puts the new file where the link was; if the target were opened for writing
    // instead, the bytes would end up in ajeno.
    ASSERT_TRUE(win::WriteFileInPlaceOf(destino, [](QFile& f) { return f.write("nuevo") == 5; }));
    EXPECT_FALSE(QFileInfo(destino).isSymLink());
    EXPECT_EQ(Read(destino), QByteArray("nuevo"));
    EXPECT_EQ(Read(ajeno), QByteArray("ajeno"));
    // A folder under the target's name is never replaced.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("carpeta"))));
    // The writer reports success without writing, so the folder under the name is the one reason
    // left for the failure.
    EXPECT_FALSE(win::WriteFileInPlaceOf(dir.file(QStringLiteral("carpeta")), [](QFile&) { return true; }));
}

TEST(StagedFile, SyncedBeforeTheRenameAndItsFolderAfterAndAKillAtTheRenameLeavesTheEarlierFile)
{
    ScratchDir dir;
    // The target has a folder of its own so that the watcher's logs, kept outside it, do not
    // appear among the entries checked later.
    const QString carpeta = dir.file(QStringLiteral("c"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destino = carpeta + QStringLiteral("/destino");
    const QString registro = dir.file(QStringLiteral("registro.log"));
    Write(destino, "anterior");
    QProcess p;
    p.setProcessEnvironment(corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), registro));
    p.start(QStringLiteral(WIN_AYUDANTE), {QStringLiteral("escribir"), destino, QStringLiteral("nuevo")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("OK\n")) << p.readAllStandardError().toStdString();
    EXPECT_EQ(Read(destino), QByteArray("nuevo"));
    // The rename is made in the open folder: the watcher logs the path it names through the folder.
    EXPECT_TRUE(corte_renombrar::PuestoDuradero(registro, destino, carpeta));

    // Killed at the rename: the earlier file whole, and a leftover the next cleanup recognises.
    QProcess cortado;
    // The second child is cut at its rename with "otro" written to the temporary. The target keeps
    // "nuevo", the text the first child put in place.
    cortado.setProcessEnvironment(
        corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), dir.file(QStringLiteral("r.log")), 1));
    cortado.start(QStringLiteral(WIN_AYUDANTE), {QStringLiteral("escribir"), destino, QStringLiteral("otro")});
    ASSERT_TRUE(cortado.waitForFinished(30000));
    EXPECT_EQ(cortado.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Read(destino), QByteArray("nuevo"));
    const QStringList restos = EntriesOf(carpeta).filter(QRegularExpression(QStringLiteral("^\\.destino\\.dk-")));
    ASSERT_EQ(restos.size(), 1) << EntriesOf(carpeta).join(u' ').toStdString();
    // waitForFinished has already collected the child, so its pid no longer belongs to a running
    // process and its temporary counts as a leftover.
    EXPECT_EQ(win::RemoveLeftovers(carpeta), 1);
    EXPECT_EQ(EntriesOf(carpeta), QStringList{"destino"});
}

TEST(RemoveLeftovers, OnlyOurNamesOfProcessesNoLongerRunningLinksAsLinks)
{
    ScratchDir dir;
    const QString carpeta = dir.file(QStringLiteral("c"));
    const QString fuera = dir.file(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(QDir().mkpath(fuera));
    Write(fuera + QStringLiteral("/victima"), "victima");

    // A staged file of a process killed while it held it.
    QProcess p;
    p.start(QStringLiteral(WIN_AYUDANTE), {QStringLiteral("escenificar"), carpeta + QStringLiteral("/a.txt")});
    ASSERT_TRUE(p.waitForReadyRead(30000));
    const QString muerto = QString::fromLocal8Bit(p.readLine().trimmed());
    // The pid has to be read while the child runs, since QProcess gives 0 once it has finished.
    const qint64 pidMuerto = p.processId();
    // While it runs its temporary stays.
    EXPECT_EQ(win::RemoveLeftovers(carpeta), 0);
    EXPECT_TRUE(QFileInfo::exists(muerto));
    // A kill leaves the child no chance to remove its temporary. Waiting for it afterwards
    // matters, as a process that has not been collected still holds its pid.
    p.kill();
    ASSERT_TRUE(p.waitForFinished(30000));

    // Builds a path in the form of our temporaries: base "b", pid 1234 and ending "tmp" give
    // "/.b.dk-1234-0123456789abcdef.tmp" inside carpeta.
    const auto nombre = [&](const char* base, qint64 pid, const char* final) {
        return carpeta + QStringLiteral("/.%1.dk-%2-0123456789abcdef.%3").arg(QLatin1String(base)).arg(pid).arg(
                             QLatin1String(final));
    };
    // A staging folder of the dead process with a file and a link inside, a link under a temporary's
    // name, the temporary of this (running) process, and names that are not ours.
    const QString preparacion = nombre("ENVIO.349", pidMuerto, "dir");
    ASSERT_TRUE(QDir().mkpath(preparacion + QStringLiteral("/sub")));
    Write(preparacion + QStringLiteral("/ENVIO.349"), "PK");
    // The cleanup empties the staging folder before removing it, and this link must go as an
    // entry, without a step into fuera.
    ASSERT_TRUE(QFile::link(fuera, preparacion + QStringLiteral("/enlace")));
    ASSERT_TRUE(QFile::link(fuera + QStringLiteral("/victima"), nombre("b", pidMuerto, "tmp")));
    Write(nombre("vivo", ::getpid(), "tmp"), "vivo");
    // The name and the dead pid fit, but the "tmp" ending is for files, so a folder that bears it
    // is left alone.
    ASSERT_TRUE(QDir().mkpath(nombre("carpeta", pidMuerto, "tmp")));
    // "xyz" does not have the form of the drawn part, so the name is not taken for ours even
    // though the rest of it fits.
    Write(carpeta + QStringLiteral("/.x.dk-12-xyz.tmp"), "ajeno");
    Write(carpeta + QStringLiteral("/usuario.txt"), "usuario");

    // The three are the temporary of the killed child, the staging folder, counted once whatever
    // it holds, and the link "b".
    EXPECT_EQ(win::RemoveLeftovers(carpeta), 3);
    EXPECT_FALSE(QFileInfo::exists(muerto));
    EXPECT_FALSE(QFileInfo::exists(preparacion));
    // isSymLink looks at the entry itself, while exists would follow the link and answer for its
    // target.
    EXPECT_FALSE(QFileInfo(nombre("b", pidMuerto, "tmp")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(nombre("vivo", ::getpid(), "tmp")));
    EXPECT_TRUE(QFileInfo(nombre("carpeta", pidMuerto, "tmp")).isDir());
    EXPECT_TRUE(QFileInfo::exists(carpeta + QStringLiteral("/.x.dk-12-xyz.tmp")));
    EXPECT_TRUE(QFileInfo::exists(carpeta + QStringLiteral("/usuario.txt")));
    EXPECT_EQ(Read(fuera + QStringLiteral("/victima")), QByteArray("victima"));
    // The folder outside still has its one file, so neither of the two links that led there was
    // followed.
    EXPECT_EQ(EntriesOf(fuera), QStringList{"victima"});
}

// The leftovers of one target only: those of other names in the same folder stay, whoever made them.
TEST(RemoveLeftovers, OfOneTargetOnlyItsOwnOfProcessesNoLongerRunning)
{
    ScratchDir dir;
    // A pid no process has: beyond the largest the kernel gives.
    const qint64 muerto = 4194305;
    const auto nombre = [&](const char* base, qint64 pid, const char* final) {
        return dir.file(QStringLiteral(".%1.dk-%2-0123456789abcdef.%3").arg(QLatin1String(base)).arg(pid).arg(
            QLatin1String(final)));
    };
    ASSERT_TRUE(QDir().mkpath(nombre("ARCHIVO.KTR", muerto, "dir")));
    Write(nombre("ARCHIVO.KTR", muerto, "dir") + QStringLiteral("/ARCHIVO.KTR"), "PK");
    Write(nombre("ARCHIVO.KTR", muerto, "tmp"), "a");
    Write(nombre("ARCHIVO.KTR", ::getpid(), "tmp"), "vivo");
    // This name begins with the whole name of the target, so matching by prefix alone would remove
    // it too.
    Write(nombre("ARCHIVO.KTR.2", muerto, "tmp"), "otro nombre");
    ASSERT_TRUE(QDir().mkpath(nombre("ZEZUVI12.MDB", muerto, "dir")));
    // The two removed are the staging folder and the file of the dead pid for ARCHIVO.KTR; the one
    // with this process's pid stays because its owner is running.
    EXPECT_EQ(win::RemoveLeftoversOf(dir.file(QStringLiteral("ARCHIVO.KTR"))), 2);
    // The expected list follows the order by name: after the common ".ARCHIVO.KTR." the 2 comes
    // before the d of "dk", and Z comes last.
    EXPECT_EQ(EntriesOf(dir.path()),
              (QStringList{QFileInfo(nombre("ARCHIVO.KTR.2", muerto, "tmp")).fileName(),
                           QFileInfo(nombre("ARCHIVO.KTR", ::getpid(), "tmp")).fileName(),
                           QFileInfo(nombre("ZEZUVI12.MDB", muerto, "dir")).fileName()}));
}

TEST(StagingFolder, TheFileMadeInsideTakesTheNameOnCommitAndTheFolderGoesEitherWay)
{
    ScratchDir dir;
    const Umask mask(0);
    const QString destino = dir.file(QStringLiteral("ENVIO.349"));
    Write(destino, "anterior");
    {
        win::StagingFolder staging;
        // Path names a file inside a new folder beside the target; the caller creates that file.
        // The folder's mode of 0700 keeps others out whatever mode the file inside is given.
        ASSERT_TRUE(staging.Create(destino));
        const QString carpeta = QFileInfo(staging.Path()).absolutePath();
        EXPECT_EQ(ModeOf(carpeta), mode_t(0700));
        EXPECT_TRUE(win::IsTemporaryName(QFile::encodeName(QFileInfo(carpeta).fileName())));
        Write(staging.Path(), "nuevo");
    }
    // The block ended without Commit, so the folder went with the object and the target was not
    // touched.
    EXPECT_EQ(Read(destino), QByteArray("anterior"));
    EXPECT_EQ(EntriesOf(dir.path()), QStringList{"ENVIO.349"});
    win::StagingFolder staging;
    ASSERT_TRUE(staging.Create(destino, win::FinalMode::UserFile));
    Write(staging.Path(), "nuevo");
    ASSERT_TRUE(staging.Commit());
    EXPECT_EQ(Read(destino), QByteArray("nuevo"));
    // UserFile asks for 0666 less the umask, which is 0 here, so the full mode shows.
    EXPECT_EQ(ModeOf(destino), mode_t(0666));
    EXPECT_EQ(EntriesOf(dir.path()), QStringList{"ENVIO.349"});
}

// The mode a caller asks for (that of the file replaced) instead of the FinalMode's, set at the commit
// of a staged file and of a staging folder alike; until then the file is private.
TEST(StagedFile, TheFinalPermissionsAskedForAreTheModeAfterTheCommit)
{
    ScratchDir dir;
    const Umask mask(0);
    // Owner read and write, group read and write, others read: 6, 6 and 4, the 0664 expected
    // below.
    const QFileDevice::Permissions compartido = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther;
    const QString destino = dir.file(QStringLiteral("BD.MDB"));
    win::StagedFile staged;
    // OwnerOnly alone would end in 0600, so the final 0664 shows that the permissions set
    // explicitly win over it.
    ASSERT_TRUE(staged.Create(destino, win::FinalMode::OwnerOnly));
    staged.SetFinalPermissions(compartido);
    // SetFinalPermissions just notes the mode; the temporary stays at 0600 until the commit.
    EXPECT_EQ(ModeOf(staged.TemporaryPath()), mode_t(0600));
    staged.File().write("a");
    ASSERT_TRUE(staged.Commit());
    EXPECT_EQ(ModeOf(destino), mode_t(0664));

    win::StagingFolder staging;
    ASSERT_TRUE(staging.Create(destino));
    staging.SetFinalPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    Write(staging.Path(), "b");
    ASSERT_TRUE(staging.Commit());
    // The target had 0664 from the first half, so 0640 shows that the mode asked for was applied
    // and not that of the file replaced.
    EXPECT_EQ(ModeOf(destino), mode_t(0640));
    EXPECT_EQ(Read(destino), QByteArray("b"));
}

// A commit as a new file never replaces what took the name meanwhile: the file there stays as it was
// and nothing of the temporary is left; with the name free it is put in place.
TEST(StagedFile, ACommitAsNewNeverReplacesAFileOrALinkThere)
{
    ScratchDir dir;
    const QString destino = dir.file(QStringLiteral("BD1.BAK"));
    const QString otro = dir.file(QStringLiteral("otro"));
    Write(otro, "otro");
    for (const bool enlace : {false, true}) {
        SCOPED_TRACE(enlace);
        // Clears what the previous round left under the name, so that the file or link made below
        // is the one that takes it after Create.
        QFile::remove(destino);
        win::StagedFile staged;
        ASSERT_TRUE(staged.Create(destino));
        staged.File().write("nuevo");
        // The name is taken between Create and the commit, so a check made just in Create could
        // not notice it; the commit itself has to refuse.
        if (enlace)
            ASSERT_TRUE(QFile::link(otro, destino));
        else
            Write(destino, "anterior");
        EXPECT_FALSE(staged.CommitAsNew());
        win::StagingFolder staging;
        ASSERT_TRUE(staging.Create(destino));
        Write(staging.Path(), "nuevo");
        EXPECT_FALSE(staging.CommitAsNew());
        // Read follows a link, so in the second round it gives the content of otro. Together with
        // isSymLink it shows that both the link and its target are as they were.
        EXPECT_EQ(Read(destino), QByteArray(enlace ? "otro" : "anterior"));
        EXPECT_EQ(QFileInfo(destino).isSymLink(), enlace);
        // Both staged objects are still alive here, so a refused commit removes its temporary at
        // once without waiting for the destructor.
        EXPECT_EQ(EntriesOf(dir.path()), (QStringList{"BD1.BAK", "otro"}));
    }
    QFile::remove(destino);
    win::StagedFile staged;
    ASSERT_TRUE(staged.Create(destino));
    staged.File().write("nuevo");
    ASSERT_TRUE(staged.CommitAsNew());
    EXPECT_EQ(Read(destino), QByteArray("nuevo"));
    EXPECT_EQ(EntriesOf(dir.path()), (QStringList{"BD1.BAK", "otro"}));
    QFile::remove(destino);
    win::StagingFolder staging;
    ASSERT_TRUE(staging.Create(destino));
    Write(staging.Path(), "carpeta");
    // The same holds for a staging folder: with the name free, the file inside takes it and the
    // folder disappears.
    ASSERT_TRUE(staging.CommitAsNew());
    EXPECT_EQ(Read(destino), QByteArray("carpeta"));
    EXPECT_EQ(EntriesOf(dir.path()), (QStringList{"BD1.BAK", "otro"}));
}

// A staged file that keeps the permissions of what it replaces takes those of the regular file there,
// never those of a file a link there leads to, and with nothing there the mode of a new file.
TEST(StagedFile, KeepsThePermissionsOfTheFileItReplacesNeverOfALinksTarget)
{
    ScratchDir dir;
    // A new file gets 0666 less 022, that is 0644, the mode expected when there is nothing to
    // keep.
    const Umask mask(022);
    const QString otro = dir.file(QStringLiteral("otro.txt"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement.
    ASSERT_TRUE(QFile(otro).open(QIODevice::WriteOnly));
    // 0604 differs from both 0644 and 0640, so a mode taken from the link's target could not pass
    // for one of the expected ones.
    ASSERT_EQ(::chmod(QFile::encodeName(otro).constData(), 0604), 0);
    struct Caso {
        const char* nombre;
        int modoAnterior; // -1 nothing there, -2 a link to `otro`
        mode_t final;
    };
    // With a link at the name there is no regular file whose mode could be kept, so "enlace"
    // expects 0644, the same as "nada".
    for (const Caso& c : {Caso{"nada", -1, 0644}, Caso{"fichero", 0640, 0640}, Caso{"enlace", -2, 0644}}) {
        SCOPED_TRACE(c.nombre);
        const QString destino = dir.file(QString::fromLatin1(c.nombre));
        if (c.modoAnterior == -2)
            ASSERT_TRUE(QFile::link(otro, destino));
        else if (c.modoAnterior >= 0) {
            ASSERT_TRUE(QFile(destino).open(QIODevice::WriteOnly));
            ASSERT_EQ(::chmod(QFile::encodeName(destino).constData(), mode_t(c.modoAnterior)), 0);
        }
        // The commit leaves a regular file at the target, so each round ends by setting up the
        // earlier state again; without that the staging folder would meet the staged file's result
        // in place of the link or the 0640 file.
        for (const bool carpeta : {false, true}) {
            SCOPED_TRACE(carpeta ? "staging folder" : "staged file");
            if (carpeta) {
                win::StagingFolder staged;
                ASSERT_TRUE(staged.Create(destino));
                staged.KeepTargetPermissions();
                QFile f(staged.Path());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("x");
                // Closing writes out QFile's buffer, so the byte is in the file before Commit
                // handles it by its path.
                f.close();
                ASSERT_TRUE(staged.Commit());
            } else {
                win::StagedFile staged;
                ASSERT_TRUE(staged.Create(destino));
                staged.KeepTargetPermissions();
                staged.File().write("x");
                ASSERT_TRUE(staged.Commit());
            }
            EXPECT_EQ(ModeOf(destino), c.final);
            ASSERT_TRUE(QFile::remove(destino));
            if (c.modoAnterior == -2)
                ASSERT_TRUE(QFile::link(otro, destino));
            else if (c.modoAnterior >= 0) {
                ASSERT_TRUE(QFile(destino).open(QIODevice::WriteOnly));
                ASSERT_EQ(::chmod(QFile::encodeName(destino).constData(), mode_t(c.modoAnterior)), 0);
            }
        }
        // Neither keeping permissions nor setting the final mode may act through the link, so otro
        // still has the 0604 it was given.
        EXPECT_EQ(ModeOf(otro), mode_t(0604)) << "the link's target is untouched";
    }
}
