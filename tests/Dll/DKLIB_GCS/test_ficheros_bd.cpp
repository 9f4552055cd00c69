// Temporary files and the check for a table or stored query in a database.
#include "DKLIB_GCS/booExisteObjetoBD.h"
#include "DKLIB_GCS/clsFicTemporal.h"
#include "dao/DBEngine.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace testing_support;
using DKLIB_GCS::booExisteObjetoBD;

TEST(clsFicTemporal, TwoCallsGiveTwoEmptyTzkFilesInTheTemporaryFolder)
{
    DKLIB_GCS::clsFicTemporal fic;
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
    EXPECT_EQ(DKLIB_GCS::clsFicTemporal().strCrear(dir.file(QStringLiteral("no_existe"))), QString());
    EXPECT_EQ(rec.Count(), 0);
}

// The names the class gives, with their journals, go; a link goes itself, never what it points to.
TEST(clsFicTemporal, LeftOverTemporariesOfAFolderGoAndNothingElse)
{
    ScratchDir dir;
    ScratchDir fuera;
    auto crear = [](const QString& ruta) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    DKLIB_GCS::clsFicTemporal fic;
    const QString propio = fic.strCrear(dir.path());
    ASSERT_FALSE(propio.isEmpty());
    crear(propio + QStringLiteral("-journal"));
    crear(fuera.file(QStringLiteral("TZK9.TMP")));
    ASSERT_TRUE(QFile::link(fuera.file(QStringLiteral("TZK9.TMP")), dir.file(QStringLiteral("TZK9.TMP"))));
    for (const char* otro : {"TZKG.TMP", "TZK.TMP", "TZK1.TMP-other", "XTZK1.TMP", "TZK1.TM"})
        crear(dir.file(QString::fromUtf8(otro)));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("TZK3.TMP"))));

    EXPECT_EQ(fic.intBorrarAbandonados(dir.path()), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"TZK.TMP", "TZK1.TM", "TZK1.TMP-other", "TZK3.TMP", "TZKG.TMP", "XTZK1.TMP"}));
    EXPECT_TRUE(QFileInfo::exists(fuera.file(QStringLiteral("TZK9.TMP"))));
    EXPECT_EQ(fic.intBorrarAbandonados(dir.file(QStringLiteral("no_existe"))), 0);
    EXPECT_EQ(fic.intBorrarAbandonados(QString()), 0);
}

TEST(booExisteObjetoBD, FindsTablesAndStoredQueriesEachUnderItsOwnKind)
{
    MessageRecorder rec;
    ScratchDir dir;
    const QString bd = FreshUserDatabase(dir);
    struct Caso {
        int16_t tipo;
        const char* nombre;
        bool esperado;
    };
    const Caso casos[] = {
        {2, "RESUMEN_DECLARANTES", true},
        {1, "RESUMEN_DECLARANTES", false},
        {1, "PERSONAS", true},
        {1, "personas", true},
        {2, "PERSONAS", false},
        {1, "NO_EXISTE", false},
        {3, "PERSONAS", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(booExisteObjetoBD(bd, c.tipo, QString::fromLatin1(c.nombre)), c.esperado)
            << c.nombre << " kind " << c.tipo;
    EXPECT_EQ(rec.Count(), 0);
}

TEST(booExisteObjetoBD, ADatabaseThatCannotBeOpenedExclusivelyIsShownAndNotFound)
{
    MessageRecorder rec;
    ScratchDir dir;
    const QString bd = FreshUserDatabase(dir);
    {
        dao::DBEngine motor;
        dao::DatabasePtr abierta = motor.OpenDatabase(bd);
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Comprobar Base de Datos"));
        EXPECT_FALSE(booExisteObjetoBD(bd, 1, QStringLiteral("PERSONAS")));
    }
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Comprobar Base de Datos"));
    EXPECT_FALSE(booExisteObjetoBD(dir.file(QStringLiteral("FALTA.MDB")), 1, QStringLiteral("PERSONAS")));
    // Released after the check: an exclusive open succeeds again.
    EXPECT_TRUE(booExisteObjetoBD(bd, 1, QStringLiteral("PERSONAS")));
    dao::DBEngine motor;
    EXPECT_NO_THROW(motor.OpenDatabase(bd, true)->Close());
}
