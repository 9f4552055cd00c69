// Completing an installation from a list of files with folder tokens.
#include "Inicio/clsInstalacion.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/MessageService.h"
#include "win/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::clsInstalacion;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Runs clsInstalacion on a list file written into a scratch folder, then checks which destination
// files exist and what they hold. Install writes list/LISTA.INI with {R} filled in and passes its
// folder and its name as two arguments to booCompletarInstalacion. SetUp lays down the source file
// and points DEKOR_WINDIR into the scratch root, so the system and Windows tokens resolve there
// and not in a real system folder. That must happen before a token is resolved.
class Instalacion : public testing::Test {
protected:
    void SetUp() override
    {
        savedWindir = qEnvironmentVariable("DEKOR_WINDIR");
        qputenv("DEKOR_WINDIR", root.file(QStringLiteral("win")).toUtf8());
        QDir().mkpath(root.file(QStringLiteral("src")));
        QDir().mkpath(root.file(QStringLiteral("dst")));
        QDir().mkpath(root.file(QStringLiteral("list")));
        Write(root.file(QStringLiteral("src/a.txt")), "new");
    }
    // The variable belongs to the whole process: left as it was, it would point later tests at
    // this scratch root.
    void TearDown() override { qputenv("DEKOR_WINDIR", savedWindir.toUtf8()); }

    // Returns void because ASSERT_TRUE needs that; a failed open leaves only this helper, not the
    // test that called it.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // An unreadable file gives "<missing>", so a comparison can't confuse it with an empty file.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The list file, {R} standing for the scratch root.
    bool Install(QByteArray list)
    {
        // The list is taken by value, so the replacement changes this call's own copy.
        Write(root.file(QStringLiteral("list/LISTA.INI")), list.replace("{R}", root.path().toUtf8()));
        return clsInstalacion().booCompletarInstalacion(root.file(QStringLiteral("list")), QStringLiteral("LISTA.INI"));
    }

    ScratchDir root;
    QString savedWindir;
};

TEST_F(Instalacion, TokensResolveAtTheStartInAnyCase)
{
    // The argument is both input and output: "($WINPATH)  Mixed.Ini" returns the Windows folder
    // plus "/Mixed.Ini" and leaves "Mixed.Ini" in the argument, with the token and the blanks cut
    // off.
    struct Case {
        QString given, resolved, trimmed;
    };
    const QString sys = win::SystemFolder();
    const QString win = win::WindowsFolder();
    const QString app = win::ProgramFolder();
    // In the fourth case the token follows an "x", so it is not at the start: only the outer
    // blanks go, and the backslash stays as given.
    const QList<Case> cases = {
        {"($syspath)\\a.dll", sys + "/a.dll", "\\a.dll"},
        {"  ($AppPath)/Sub/File.TXT  ", app + "/Sub/File.TXT", "/Sub/File.TXT"},
        {"($WINPATH)  Mixed.Ini", win + "/Mixed.Ini", "Mixed.Ini"},
        {" x($SYSPATH)\\a.dll ", "x($SYSPATH)\\a.dll", "x($SYSPATH)\\a.dll"},
        {"/opt/Plain.txt", "/opt/Plain.txt", "/opt/Plain.txt"},
    };
    MessageRecorder rec;
    clsInstalacion instalacion;
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.given));
        // A copy, since the call rewrites its argument and the table is const.
        QString argument = c.given;
        EXPECT_EQ(instalacion.strResolverFichero(argument), c.resolved);
        EXPECT_EQ(argument, c.trimmed);
    }
    EXPECT_EQ(sys, root.file(QStringLiteral("win")));
}

TEST_F(Instalacion, ListWithoutConfigurationCopiesNothing)
{
    MessageRecorder rec;
    // With no [Configuracion] there is no count, so section 1 is left alone although it is
    // complete, and the call still succeeds.
    EXPECT_TRUE(Install("[ArchivosInstalacion1]\nNombreOrigen={R}/src/a.txt\nNombreDestino1={R}/dst/a.txt\n"));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("dst/a.txt"))));
}

TEST_F(Instalacion, CopiesEachSourceToItsMissingDestinations)
{
    Write(root.file(QStringLiteral("dst/old.txt")), "old");
    MessageRecorder rec;
    // The count of 3 takes in sections 1 to 3. In section 1 the empty first destination ends the
    // list before skipped.txt. In section 2 the blanks round the source are dropped, destination 1
    // already exists, 2 and 3 are copied, and the absent 4 stops the search before 5. The missing
    // source of section 3 does not turn the result into a failure.
    EXPECT_TRUE(Install("[Configuracion]\nArchivosInstalacion=3\n"
                        "[ArchivosInstalacion1]\nNombreOrigen={R}/src/a.txt\nNombreDestino1=\n"
                        "NombreDestino2={R}/dst/skipped.txt\n"
                        "[ArchivosInstalacion2]\nNombreOrigen= {R}/src/a.txt \nNombreDestino1={R}/dst/old.txt\n"
                        "NombreDestino2=($winpath)\\copy.txt\nNombreDestino3={R}/dst/third.txt\n"
                        "NombreDestino5={R}/dst/after-gap.txt\n"
                        "[ArchivosInstalacion3]\nNombreOrigen={R}/src/missing.txt\nNombreDestino1={R}/dst/m.txt\n"
                        "[ArchivosInstalacion4]\nNombreOrigen={R}/src/a.txt\nNombreDestino1={R}/dst/fourth.txt\n"));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("dst/skipped.txt"))));
    EXPECT_EQ(Read(root.file(QStringLiteral("dst/old.txt"))), "old"); // never overwritten
    EXPECT_EQ(Read(root.file(QStringLiteral("win/copy.txt"))), "new");
    EXPECT_EQ(Read(root.file(QStringLiteral("dst/third.txt"))), "new");
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("dst/after-gap.txt"))));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("dst/m.txt"))));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("dst/fourth.txt")))); // beyond the count
}

TEST_F(Instalacion, TheHundredthDestinationIsNeverRead)
{
    QByteArray list = "[Configuracion]\nArchivosInstalacion=1\n[ArchivosInstalacion1]\nNombreOrigen={R}/src/a.txt\n";
    // Numbered without a gap, so only the upper limit can end the search: 99 is copied, 100 is
    // not.
    for (int j = 1; j <= 100; ++j)
        list += "NombreDestino" + QByteArray::number(j) + "={R}/dst/" + QByteArray::number(j) + ".txt\n";
    MessageRecorder rec;
    EXPECT_TRUE(Install(list));
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("dst/1.txt"))));
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("dst/99.txt"))));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("dst/100.txt"))));
}

TEST_F(Instalacion, ACountThatIsNotANumberIsAnError)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Completar Instalación"));
    // "dos" can't be read as a number, so the call returns false before section 1 copies its file.
    EXPECT_FALSE(Install("[Configuracion]\nArchivosInstalacion=dos\n"
                         "[ArchivosInstalacion1]\nNombreOrigen={R}/src/a.txt\nNombreDestino1={R}/dst/a.txt\n"));
    // A trapped failure: an error.
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("dst/a.txt"))));
}

} // namespace
