// The program associated with a file: a missing file, the desktop's answer through a stand-in
// "xdg-mime" on PATH (asked for the file's MIME type), no answer, and the fixed look-up of tests.
#include "support/TestEnv.h"
#include "win/ProgramAssociation.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::ScratchDir;

namespace {

// The file is flushed and closed when f leaves scope, so a script written here is complete before
// it is run. A failed open ends only this helper: the failure is recorded and the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs each test with its own bin folder first on PATH. That folder starts empty, so a test that
// needs a known answer calls desktopAnswers before the look-up.
class AsociacionPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkdir(QStringLiteral("bin"));
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))) + ":" + oldPath);
        writeBytes(dir.file(QStringLiteral("guia.pdf")), "%PDF-1.4\n%%EOF\n");
    }
    // PATH belongs to the whole process, so it is put back even after a failed test; otherwise
    // later tests would search a scratch folder.
    void TearDown() override { qputenv("PATH", oldPath); }
    // A stand-in "xdg-mime" that writes down its arguments and prints `answer`.
    void desktopAnswers(const QString& answer)
    {
        const QString fake = dir.file(QStringLiteral("bin/xdg-mime"));
        // The answer becomes printf's format, so the two characters "\n" in it print as a line
        // end, while a percent sign or a single quote would not come out as written. "$*" joins
        // the arguments with blanks, one call a line.
        writeBytes(fake, QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\nprintf '%2'\n")
                             .arg(dir.file(QStringLiteral("preguntas.txt")), answer)
                             .toUtf8());
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString asked() const
    {
        QFile f(dir.file(QStringLiteral("preguntas.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    ScratchDir dir;
    QByteArray oldPath;
};

} // namespace

TEST_F(AsociacionPrograma, AMissingFileIsCodeTwoWithoutAskingTheDesktop)
{
    desktopAnswers(QStringLiteral("visor.desktop\\n"));
    for (const QString& file : {dir.file(QStringLiteral("no_esta.pdf")), QString(), dir.path()}) {
        const win::Association a = win::FindAssociatedProgram(file);
        EXPECT_EQ(a.result, win::kAssociationFileNotFound) << file.toStdString();
        EXPECT_TRUE(a.program.isEmpty());
    }
    // A link is not followed.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("guia.pdf")), dir.file(QStringLiteral("enlace.pdf"))));
    EXPECT_EQ(win::FindAssociatedProgram(dir.file(QStringLiteral("enlace.pdf"))).result, win::kAssociationFileNotFound);
    EXPECT_EQ(asked(), QString());
}

TEST_F(AsociacionPrograma, ThePresentFileGetsTheDesktopEntryOfItsType)
{
    desktopAnswers(QStringLiteral("org.ejemplo.Visor.desktop\\n"));
    const win::Association a = win::FindAssociatedProgram(dir.file(QStringLiteral("guia.pdf")));
    EXPECT_GT(a.result, 32);
    EXPECT_EQ(a.program, QStringLiteral("org.ejemplo.Visor.desktop"));
    EXPECT_EQ(asked(), QStringLiteral("query default application/pdf"));
}

TEST_F(AsociacionPrograma, NoDefaultProgramOrNoDesktopToolIsCodeThirtyOne)
{
    // Here the tool runs but prints nothing; below it is not found at all. Both must give the same
    // code.
    desktopAnswers(QString());
    EXPECT_EQ(win::FindAssociatedProgram(dir.file(QStringLiteral("guia.pdf"))).result, win::kAssociationNone);
    QFile::remove(dir.file(QStringLiteral("bin/xdg-mime")));
    // PATH is cut down to the emptied bin folder, so that an xdg-mime installed on the system
    // cannot answer.
    qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))));
    const win::Association a = win::FindAssociatedProgram(dir.file(QStringLiteral("guia.pdf")));
    EXPECT_EQ(a.result, win::kAssociationNone);
    EXPECT_TRUE(a.program.isEmpty());
}

TEST_F(AsociacionPrograma, AnInstalledLookUpAnswersUntilRemoved)
{
    auto fixed = std::make_unique<win::FixedAssociationLookup>(win::Association{5, QString()});
    // Taken before the move, since the look-up is handed over on the next line.
    const auto asked = fixed->Asked();
    auto previous = win::SetAssociationLookup(std::move(fixed));
    EXPECT_EQ(win::FindAssociatedProgram(QStringLiteral("x/y.pdf")).result, 5);
    EXPECT_EQ(*asked, QStringList{QStringLiteral("x/y.pdf")});
    // The same path that gave 5 now gives file not found, which shows the earlier look-up is back.
    win::SetAssociationLookup(std::move(previous));
    EXPECT_EQ(win::FindAssociatedProgram(QStringLiteral("x/y.pdf")).result, win::kAssociationFileNotFound);
}
