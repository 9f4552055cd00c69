// Temporary files: unique, empty, in the temporary folder or the folder given.
#include "Comun/clsFicTemporal.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QFile>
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
    EXPECT_EQ(Comun::clsFicTemporal().strCrear(dir.file(QStringLiteral("no_existe"))), QString());
    EXPECT_EQ(rec.Count(), 0);
}
