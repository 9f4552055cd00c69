// Entries of an open folder by name, and the durable replacement of a file.
#include "Plataforma/win/CorteRenombrar.h"
#include "support/TestEnv.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using testing_support::ScratchDir;
using win::FolderHandle;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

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
    ASSERT_TRUE(win::SetReadOnly(fuera + QStringLiteral("/victim.txt"), true));
    ASSERT_TRUE(QFile::link(fuera, carpeta + QStringLiteral("/l")));
    Write(carpeta + QStringLiteral("/l\\victim.txt"), "");
    ASSERT_TRUE(QFileInfo::exists(carpeta + QStringLiteral("/l\\victim.txt")));

    FolderHandle h;
    ASSERT_TRUE(h.Open(carpeta));
    QList<QByteArray> nombres;
    ASSERT_TRUE(h.Entries(nombres));
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (QList<QByteArray>{"l", "l\\victim.txt"}));

    EXPECT_EQ(h.KindOf("l"), FolderHandle::Kind::Link);
    EXPECT_EQ(h.KindOf("l\\victim.txt"), FolderHandle::Kind::File);
    EXPECT_EQ(h.KindOf("l/victim.txt"), FolderHandle::Kind::Missing);
    FolderHandle hijo;
    EXPECT_FALSE(h.OpenChild("l", hijo)); // a link to a folder is not entered
    EXPECT_FALSE(h.ClearReadOnly("l"));
    EXPECT_FALSE(h.ClearReadOnly("l/victim.txt"));
    EXPECT_FALSE(h.RemoveFile("l/victim.txt"));

    EXPECT_TRUE(h.ClearReadOnly("l\\victim.txt"));
    EXPECT_TRUE(h.RemoveFile("l\\victim.txt"));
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
    EXPECT_EQ(h.ModifiedAt("none"), 0);
    EXPECT_TRUE(h.ClearReadOnly("f.txt"));
    EXPECT_FALSE(win::IsReadOnly(dir.file(QStringLiteral("f.txt"))));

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
    EXPECT_FALSE(win::ReplaceFileDurably(dir.file(QStringLiteral("none")), destino, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(destino), QByteArray("old"));
    EXPECT_FALSE(win::ReplaceFileDurably(QString(), destino, &error));

    Write(nuevo, "new");
    ASSERT_TRUE(win::ReplaceFileDurably(nuevo, destino, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Read(destino), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(nuevo));

    // Without overwriting: a new name only.
    Write(nuevo, "newer");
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
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Read(destino), QByteArray("old"));
    EXPECT_EQ(Read(nuevo), QByteArray("new"));
}

} // namespace
