// Temporary files: unique, empty, in the temporary folder or the folder given.
#include "Comun/clsFicTemporal.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(clsFicTemporal, TwoCallsGiveTwoEmptyTzkFilesInTheTemporaryFolder)
{
    Comun::clsFicTemporal fic;
    const QString carpeta = fic.strGetTempPath();
    ASSERT_FALSE(carpeta.isEmpty());
    const QString a = fic.strCrear();
    const QString b = fic.strCrear();
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    // The first file is still on disk when the second is asked for, so the names have to differ
    // while both exist.
    EXPECT_NE(a, b);
    for (const QString& ruta : {a, b}) {
        const QFileInfo info(ruta);
        EXPECT_TRUE(info.isFile()) << ruta.toStdString();
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(ruta.startsWith(carpeta)) << ruta.toStdString();
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("TZK"))) << ruta.toStdString();
        EXPECT_TRUE(info.fileName().endsWith(QLatin1String(".TMP"))) << ruta.toStdString();
        QFile::remove(ruta);
    }
}

TEST(clsFicTemporal, AFolderThatCannotHoldFilesGivesEmptyTextWithoutABox)
{
    MessageRecorder rec;
    ScratchDir dir;
    // The folder is named inside the scratch directory but not created, so no file can be made in
    // it; the failure has to come back as empty text, with no box recorded.
    EXPECT_EQ(Comun::clsFicTemporal().strCrear(dir.file(QStringLiteral("no_existe"))), QString());
    EXPECT_EQ(rec.Count(), 0);
}

// The names the class gives, with their journals, go; a link goes itself, never what it points to.
TEST(clsFicTemporal, LeftOverTemporariesOfAFolderGoAndNothingElse)
{
    ScratchDir dir;
    ScratchDir fuera;
    // A failed assertion in here leaves only the lambda: the test is marked as failed but runs on.
    auto crear = [](const QString& ruta) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    Comun::clsFicTemporal fic;
    const QString propio = fic.strCrear(dir.path());
    ASSERT_FALSE(propio.isEmpty());
    crear(propio + QStringLiteral("-journal"));
    crear(fuera.file(QStringLiteral("TZK9.TMP")));
    // The link bears a name that matches, while its target lies in the other folder; a removal
    // that followed it would delete the target, checked further down.
    ASSERT_TRUE(QFile::link(fuera.file(QStringLiteral("TZK9.TMP")), dir.file(QStringLiteral("TZK9.TMP"))));
    // Each name misses the pattern in one place: a G after the prefix, nothing after it, text
    // after the extension, a letter before the prefix, a shortened extension.
    for (const char* otro : {"TZKG.TMP", "TZK.TMP", "TZK1.TMP-other", "XTZK1.TMP", "TZK1.TM"})
        crear(dir.file(QString::fromUtf8(otro)));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("TZK3.TMP"))));

    // The three are the file from strCrear, its journal and the link; the directory TZK3.TMP
    // matches by name but is not a file.
    EXPECT_EQ(fic.intBorrarAbandonados(dir.path()), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"TZK.TMP", "TZK1.TM", "TZK1.TMP-other", "TZK3.TMP", "TZKG.TMP", "XTZK1.TMP"}));
    EXPECT_TRUE(QFileInfo::exists(fuera.file(QStringLiteral("TZK9.TMP"))));
    EXPECT_EQ(fic.intBorrarAbandonados(dir.file(QStringLiteral("no_existe"))), 0);
    EXPECT_EQ(fic.intBorrarAbandonados(QString()), 0);
}

