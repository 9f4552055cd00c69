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

class FileSystemLists : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* d : {"Base/beta", "Base/Alfa", "Base/gamma/dentro", "Base/.oculta"})
            ASSERT_TRUE(QDir().mkpath(dir.file(QString::fromLatin1(d))));
        QFile f(dir.file(QStringLiteral("Base/fichero.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("Base/Alfa")), dir.file(QStringLiteral("Base/enlace"))));
        drive = form.Add<forms::DriveListBox>(QStringLiteral("Unidad"));
        folders = form.Add<forms::DirListBox>(QStringLiteral("Carpeta"));
    }
    QString Base() const { return dir.file(QStringLiteral("Base")); }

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
    const QStringList parts = Base().split('/', Qt::SkipEmptyParts);
    QStringList expected{"/"};
    QString chain;
    for (const QString& p : parts)
        expected << (chain += '/' + p);
    const int open = int(expected.size()) - 1;
    expected << Base() + "/Alfa" << Base() + "/beta" << Base() + "/gamma";
    EXPECT_EQ(folders->Entries(), expected);
    EXPECT_EQ(folders->ListCount(), expected.size());
    EXPECT_EQ(folders->ListIndex(), open);
    EXPECT_EQ(folders->List(open), QString(2 * parts.size(), ' ') + parts.last());
    EXPECT_EQ(folders->List(open + 1), QString(2 * parts.size() + 2, ' ') + "Alfa");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 0);

    // The same folder again, typed with "\" and a trailing separator, changes nothing.
    folders->SetPath(' ' + QString(Base()).replace('/', '\\') + "\\ ");
    EXPECT_EQ(changes.count(), 1);
    folders->SetPath(Base() + "/gamma/../beta");
    EXPECT_EQ(folders->Path(), Base() + "/beta");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(folders->Get("Path").toString(), Base() + "/beta");
}

TEST_F(FileSystemLists, SelectingByKeysClicksAndEnterOpensTheEntry)
{
    folders->SetPath(Base());
    QSignalSpy clicks(folders, &forms::Control::Click);
    QSignalSpy changes(folders, &forms::Control::Change);
    form.Show();
    folders->SetFocus();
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
    const QStringList before = folders->Entries();
    struct Case {
        QString path;
        int error;
    };
    for (const Case& c : {Case{Base() + "/falta", 76}, Case{"", 76}, Case{Base() + "/fichero.txt", 68}}) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(errorOf([&] { folders->SetPath(c.path); }), c.error);
        EXPECT_EQ(folders->Path(), Base());
        EXPECT_EQ(folders->Entries(), before);
    }
    // Refresh reads the folder again.
    ASSERT_TRUE(QDir().mkdir(Base() + "/delta"));
    folders->Refresh();
    EXPECT_EQ(folders->EntryPath(folders->ListIndex() + 3), Base() + "/delta");
}

TEST_F(FileSystemLists, TheDriveListHoldsTheRootsAndSelectsTheLongestThatHoldsAPath)
{
    ASSERT_GE(drive->ListCount(), 2);
    EXPECT_EQ(drive->List(0), QStringLiteral("/"));
    EXPECT_EQ(drive->List(1), QDir::homePath());
    EXPECT_EQ(drive->Drive(), QString());
    drive->AddItem(Base());
    QSignalSpy changes(drive, &forms::Control::Change);
    QSignalSpy clicks(drive, &forms::Control::Click);
    // Beside Base, the longest of the system's roots that holds it.
    QString outer;
    for (const QString& r : forms::DriveListBox::SystemRoots())
        if (forms::PathIsUnder(Base(), r) && r.size() > outer.size())
            outer = r;
    struct Case {
        QString path, root;
    };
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
        expectedChanges += drive->Drive() != c.root;
        drive->SetDrive(c.path);
        EXPECT_EQ(drive->Drive(), c.root);
    }
    EXPECT_EQ(changes.count(), expectedChanges);
    EXPECT_GE(expectedChanges, 2);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(errorOf([&] { drive->SetDrive(QString()); }), 68);
    EXPECT_EQ(drive->Drive(), QStringLiteral("/"));
    EXPECT_EQ(drive->RootOf(QString()), QString());

    // Refresh lists the system's roots again and keeps the selected one.
    drive->SetDrive(QDir::homePath());
    drive->Refresh();
    EXPECT_EQ(drive->Drive(), QDir::homePath());
    EXPECT_EQ(drive->RootOf(Base()), outer);
    EXPECT_EQ(drive->Get("Drive").toString(), QDir::homePath());
}

} // namespace
