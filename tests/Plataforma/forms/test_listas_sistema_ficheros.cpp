// The drive list and the folder list: the roots and the root that holds a path, the folders listed,
// their order and what is left out, opening by keys, and the errors of paths that cannot be opened.
#include "forms/FileSystemLists.h"
#include "forms/Forms.h"
#include "support/ErrorNumber.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::errorOf;
using testing_support::ScratchDir;

namespace {

// Gives each test a folder tree on disk and a form with both lists. Base holds three ordinary
// folders and one of each thing a folder list must leave out: a hidden folder, a plain file and a
// link to a folder.
class FileSystemLists : public testing::Test {
protected:
    void SetUp() override
    {
        // mkpath also makes the parents, so Base and gamma need no entry of their own. The capital
        // in Alfa sets an order that ignores case apart from one by character codes.
        for (const char* d : {"Base/beta", "Base/Alfa", "Base/gamma/dentro", "Base/.oculta"})
            ASSERT_TRUE(QDir().mkpath(dir.file(QString::fromLatin1(d))));
        // Opening for writing is enough to create the file; it stays, empty, when `f` is
        // destroyed.
        QFile f(dir.file(QStringLiteral("Base/fichero.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("Base/Alfa")), dir.file(QStringLiteral("Base/enlace"))));
        drive = form.Add<forms::DriveListBox>(QStringLiteral("Unidad"));
        folders = form.Add<forms::DirListBox>(QStringLiteral("Carpeta"));
    }
    QString Base() const { return dir.file(QStringLiteral("Base")); }

    // Declared before the form, so it is destroyed after it and the folders outlive the controls
    // that list them.
    ScratchDir dir;
    forms::Form form{QStringLiteral("F_LISTAS")};
    forms::DriveListBox* drive = nullptr;
    forms::DirListBox* folders = nullptr;
};

TEST_F(FileSystemLists, AFolderListsItsChainThenItsFoldersByNameWithoutLinksOrHiddenOnes)
{
    QSignalSpy changes(folders, &forms::Control::Change);
    QSignalSpy clicks(folders, &forms::Control::Click);
    folders->SetPath(Base());
    EXPECT_EQ(folders->Path(), Base());
    // For a base of /tmp/x/Base there are three parts, and the chain becomes "/", "/tmp", "/tmp/x"
    // and "/tmp/x/Base". `open` is then 3, the index of the folder that is open.
    const QStringList parts = Base().split('/', Qt::SkipEmptyParts);
    QStringList expected{"/"};
    QString chain;
    for (const QString& p : parts)
        expected << (chain += '/' + p);
    const int open = int(expected.size()) - 1;
    // Only direct children are listed, so gamma/dentro does not appear.
    expected << Base() + "/Alfa" << Base() + "/beta" << Base() + "/gamma";
    EXPECT_EQ(folders->Entries(), expected);
    EXPECT_EQ(folders->ListCount(), expected.size());
    EXPECT_EQ(folders->ListIndex(), open);
    // Entries gives full paths, List the text shown: the last name, indented two spaces for each
    // level below the root. In /tmp/x/Base, Base has 6 spaces before it and Alfa has 8.
    EXPECT_EQ(folders->List(open), QString(2 * parts.size(), ' ') + parts.last());
    EXPECT_EQ(folders->List(open + 1), QString(2 * parts.size() + 2, ' ') + "Alfa");
    // A path set by code raises Change once and no Click.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 0);

    // The same folder again, typed with "\" and a trailing separator, changes nothing.
    folders->SetPath(' ' + QString(Base()).replace('/', '\\') + "\\ ");
    EXPECT_EQ(changes.count(), 1);
    // The ".." is resolved before the path is kept, so Path never shows gamma.
    folders->SetPath(Base() + "/gamma/../beta");
    EXPECT_EQ(folders->Path(), Base() + "/beta");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(folders->Get("Path").toString(), Base() + "/beta");
}

TEST_F(FileSystemLists, SelectingByKeysClicksAndEnterOpensTheEntry)
{
    folders->SetPath(Base());
    // The spies are attached after SetPath, so opening Base is not counted.
    QSignalSpy clicks(folders, &forms::Control::Click);
    QSignalSpy changes(folders, &forms::Control::Change);
    form.Show();
    folders->SetFocus();
    // Base is selected when it opens, so Down goes to its first child, Alfa. Moving raises Click
    // but leaves Path alone until Enter opens the entry.
    QTest::keyClick(folders->ListWidget(), Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(folders->Path(), Base());
    QTest::keyClick(folders->ListWidget(), Qt::Key_Return);
    EXPECT_EQ(folders->Path(), Base() + "/Alfa");
    EXPECT_EQ(changes.count(), 1);
    // Up twice reaches the parent of Base; Enter opens it.
    QTest::keyClick(folders->ListWidget(), Qt::Key_Up);
    QTest::keyClick(folders->ListWidget(), Qt::Key_Up);
    QTest::keyClick(folders->ListWidget(), Qt::Key_Return);
    EXPECT_EQ(folders->Path(), dir.path());
    form.Unload();
}

TEST_F(FileSystemLists, PathsThatCannotBeOpenedRaiseAndLeaveTheListAsItWas)
{
    folders->SetPath(Base());
    // A copy of the list, to show that a failed SetPath changes neither the path nor the entries.
    const QStringList before = folders->Entries();
    struct Case {
        QString path;
        int error;
    };
    // A missing folder and an empty path give 76, path not found; a path that exists but is a
    // plain file gives 68.
    for (const Case& c : {Case{Base() + "/falta", 76}, Case{"", 76}, Case{Base() + "/fichero.txt", 68}}) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(errorOf([&] { folders->SetPath(c.path); }), c.error);
        EXPECT_EQ(folders->Path(), Base());
        EXPECT_EQ(folders->Entries(), before);
    }
    // Refresh reads the folder again.
    ASSERT_TRUE(QDir().mkdir(Base() + "/delta"));
    folders->Refresh();
    // Base stays selected after the refresh, with Alfa, beta, delta and gamma after it, so the new
    // folder is third.
    EXPECT_EQ(folders->EntryPath(folders->ListIndex() + 3), Base() + "/delta");
}

TEST_F(FileSystemLists, TheDriveListHoldsTheRootsAndSelectsTheLongestThatHoldsAPath)
{
    ASSERT_GE(drive->ListCount(), 2);
    EXPECT_EQ(drive->List(0), QStringLiteral("/"));
    EXPECT_EQ(drive->List(1), QDir::homePath());
    // Nothing is selected until a drive is set.
    EXPECT_EQ(drive->Drive(), QString());
    // Adds Base as a root of its own, longer than any system root that holds it.
    drive->AddItem(Base());
    QSignalSpy changes(drive, &forms::Control::Change);
    QSignalSpy clicks(drive, &forms::Control::Click);
    // Beside Base, the longest of the system's roots that holds it.
    QString outer;
    // "/" is among the roots and holds every absolute path, so `outer` does not stay empty.
    for (const QString& r : forms::DriveListBox::SystemRoots())
        if (forms::PathIsUnder(Base(), r) && r.size() > outer.size())
            outer = r;
    struct Case {
        QString path, root;
    };
    // The third path begins with the same characters as Base but is a sibling of it, so its root
    // must be `outer`: roots are compared by whole folder names.
    const QList<Case> cases = {
        {Base() + "/gamma/dentro", Base()},
        {QString(Base()).replace('/', '\\'), Base()},
        {Base() + "x", outer},
        {"/", "/"},
    };
    int expectedChanges = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(drive->RootOf(c.path), c.root);
        // Read before SetDrive, as a change is due only when the root differs from the one
        // selected. From nothing to Base counts, Base again does not, `outer` does, and "/" does
        // unless `outer` is already "/". That makes 2 or 3.
        expectedChanges += drive->Drive() != c.root;
        drive->SetDrive(c.path);
        EXPECT_EQ(drive->Drive(), c.root);
    }
    EXPECT_EQ(changes.count(), expectedChanges);
    EXPECT_GE(expectedChanges, 2);
    EXPECT_EQ(clicks.count(), 0);
    // SetDrive refuses an empty path and keeps the selection, while RootOf answers it with an
    // empty string.
    EXPECT_EQ(errorOf([&] { drive->SetDrive(QString()); }), 68);
    EXPECT_EQ(drive->Drive(), QStringLiteral("/"));
    EXPECT_EQ(drive->RootOf(QString()), QString());

    // Refresh lists the system's roots again and keeps the selected one.
    drive->SetDrive(QDir::homePath());
    drive->Refresh();
    EXPECT_EQ(drive->Drive(), QDir::homePath());
    // Reading the system's roots again drops the item added by hand, so Base falls back to
    // `outer`.
    EXPECT_EQ(drive->RootOf(Base()), outer);
    EXPECT_EQ(drive->Get("Drive").toString(), QDir::homePath());
}

} // namespace

namespace {

// A form that records the file list's events through handlers wired by name.
class F_ARCHIVOS : public forms::Form {
public:
    F_ARCHIVOS() : Form(QStringLiteral("F_ARCHIVOS"))
    {
        archivo = Add<forms::FileListBox>(QStringLiteral("Archivo"));
        // Handlers are wired in the constructor, under the control's name and the event's, so the
        // first SetPath of a test is already recorded.
        On("Archivo_PathChange", &F_ARCHIVOS::Archivo_PathChange);
        On("Archivo_PatternChange", &F_ARCHIVOS::Archivo_PatternChange);
        On("Archivo_Click", &F_ARCHIVOS::Archivo_Click);
    }
    forms::FileListBox* archivo;
    QStringList eventos;

private:
    void Archivo_PathChange() { eventos << "PathChange"; }
    void Archivo_PatternChange() { eventos << "PatternChange"; }
    // The file name is read inside the handler, which shows that the selection is in place by the
    // time Click is raised.
    void Archivo_Click() { eventos << "Click:" + archivo->FileName(); }
};

// Reads the rows through ListCount and List, in the order shown.
QStringList Entradas(const forms::ListControl& l)
{
    QStringList out;
    for (int i = 0; i < l.ListCount(); ++i)
        out << l.List(i);
    return out;
}

} // namespace

TEST(FileListBox, ListsThePlainFilesThatMatchThePatternWithoutRegardToCase)
{
    ScratchDir dir;
    for (const char* f : {"b.tzk", "A.TZK", "Copia.Tzk", "nota.txt", "LEEME", ".oculta.tzk", "c.tzk.bak"}) {
        QFile file(dir.file(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder and a link whose names fit the patterns: they must be left out for what they are,
    // not for their names.
    ASSERT_TRUE(QDir().mkdir(dir.file(QStringLiteral("carpeta.tzk"))));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("b.tzk")), dir.file(QStringLiteral("enlace.tzk"))));

    F_ARCHIVOS f;
    f.archivo->SetPath(dir.path());
    EXPECT_EQ(f.eventos, QStringList{"PathChange"});
    // The order ignores case, and "c.tzk.bak" comes before "Copia.Tzk" because "." sorts before
    // "o".
    EXPECT_EQ(Entradas(*f.archivo), (QStringList{"A.TZK", "b.tzk", "c.tzk.bak", "Copia.Tzk", "LEEME", "nota.txt"}));
    struct Caso {
        QString pattern;
        QStringList names;
    };
    // A pattern may hold several parts split by ";". It must match the whole name, so "*.TZK"
    // leaves out c.tzk.bak, and "?" stands for exactly one character, which leaves out Copia.Tzk.
    // "*" also takes LEEME, which has no extension.
    const QList<Caso> casos = {
        {"*.TZK", {"A.TZK", "b.tzk", "Copia.Tzk"}},
        {"*.tzk;*.TXT", {"A.TZK", "b.tzk", "Copia.Tzk", "nota.txt"}},
        {"?.tzk", {"A.TZK", "b.tzk"}},
        {"*", {"A.TZK", "b.tzk", "c.tzk.bak", "Copia.Tzk", "LEEME", "nota.txt"}},
        {"nada", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pattern.toStdString());
        f.archivo->SetPattern(c.pattern);
        EXPECT_EQ(Entradas(*f.archivo), c.names);
        EXPECT_EQ(f.archivo->ListIndex(), -1);
        EXPECT_EQ(f.archivo->FileName(), QString());
    }
    // Each of the five patterns differs from the one before it, so each raises one event; setting
    // "nada" a second time raises none.
    EXPECT_EQ(f.eventos.count("PatternChange"), casos.size());
    f.archivo->SetPattern(QStringLiteral("nada"));
    EXPECT_EQ(f.eventos.count("PatternChange"), casos.size());
}

TEST(FileListBox, SelectionGivesTheFileNameAndAReadClearsIt)
{
    ScratchDir dir;
    for (const char* f : {"uno.tzk", "dos.tzk"}) {
        QFile file(dir.file(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    F_ARCHIVOS f;
    f.archivo->SetPath(dir.path());
    f.Show();
    f.archivo->SetFocus();
    // With nothing selected, the first Down takes the first row, dos.tzk, which is first by name
    // although it was created last.
    QTest::keyClick(f.archivo->ListWidget(), Qt::Key_Down);
    EXPECT_EQ(f.archivo->FileName(), QStringLiteral("dos.tzk"));
    QTest::keyClick(f.archivo->ListWidget(), Qt::Key_Down);
    EXPECT_EQ(f.archivo->FileName(), QStringLiteral("uno.tzk"));
    // mid(1) skips the PathChange that SetPath recorded.
    EXPECT_EQ(f.eventos.mid(1), (QStringList{"Click:dos.tzk", "Click:uno.tzk"}));
    // Reading again, another folder or a missing one.
    f.archivo->Refresh();
    // Both files are still there, yet reading the folder again clears the selection.
    EXPECT_EQ(f.archivo->FileName(), QString());
    EXPECT_EQ(errorOf([&] { f.archivo->SetPath(dir.file(QStringLiteral("falta"))); }), 76);
    EXPECT_EQ(errorOf([&] { f.archivo->SetPath(dir.file(QStringLiteral("uno.tzk"))); }), 68);
    // Neither failed SetPath moved the list: the path and its two files are as they were.
    EXPECT_EQ(f.archivo->Path(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(f.archivo->ListCount(), 2);
    EXPECT_EQ(f.archivo->Get("FileName").toString(), QString());
    f.Unload();
}
