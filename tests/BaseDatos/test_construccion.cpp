// The builder of the databases we ship, run on a small folder of texts.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include "vb/Currency.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the builder executable as a separate process on a source folder and returns its exit code.
// What it wrote to standard error goes to `salida` when that is given, so a test can look for the
// reason of a failure.
int construir(const QString& carpeta, const QString& destino, QString* salida = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(CONSTRUIR_BASE_DATOS), {carpeta, destino});
    // False when the process did not start or is still running after a minute. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(p.waitForFinished(60000));
    if (salida)
        *salida = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// Copies the fixture folder so that a test may spoil its copy.
QString copiaDe(const testing_support::ScratchDir& dir)
{
    const QString origen = testing_support::Fixture(QStringLiteral("BaseDatos/fixtures/construccion"));
    const QString copia = dir.file(QStringLiteral("fuente"));
    for (const QString& sub : {QStringLiteral("schema"), QStringLiteral("rows"), QStringLiteral("queries")}) {
        // QFile::copy creates no folders, so the target must exist before its files are copied.
        QDir().mkpath(copia + QLatin1Char('/') + sub);
        for (const QString& f : QDir(origen + QLatin1Char('/') + sub).entryList(QDir::Files))
            QFile::copy(origen + QLatin1Char('/') + sub + QLatin1Char('/') + f,
                        copia + QLatin1Char('/') + sub + QLatin1Char('/') + f);
    }
    return copia;
}

TEST(Construccion, LaysOutTablesRowsAndQueries)
{
    testing_support::ScratchDir dir;
    // The test does not create `sub` itself; the database is expected there all the same.
    const QString destino = dir.file(QStringLiteral("sub/PRUEBA.MDB"));
    QString errores;
    ASSERT_EQ(construir(copiaDe(dir), destino, &errores), 0) << qPrintable(errores);
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(destino, false, true);
    // By code point Ñ (U+00D1) would come before "uno" in descending order. Getting "uno" first
    // shows that the database sorts Ñ as a letter next to N.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM TIPOS ORDER BY CODIGO DESC"));
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value("CODIGO").toString(), QStringLiteral("uno"));
    EXPECT_EQ(rs->Value("TEXTO").toString(), QStringLiteral("dos\tpartes\nen dos líneas"));
    EXPECT_EQ(rs->Value("NUMERO"), QVariant(-7));
    // The raw value of a Currency counts ten-thousandths, so 12345678 is 1234.5678.
    EXPECT_EQ(rs->Value("IMPORTE").value<vb::Currency>(), vb::Currency::FromRaw(12345678));
    EXPECT_EQ(rs->Value("MARCA"), QVariant(true));
    EXPECT_EQ(rs->Value("FECHA"), QVariant(QDate(2013, 2, 28)));
    rs->MoveNext();
    EXPECT_EQ(rs->Value("CODIGO").toString(), QStringLiteral("Ñ"));
    // An empty text must stay apart from null: this row has an empty TEXTO and a null NUMERO.
    EXPECT_FALSE(rs->Value("TEXTO").isNull());
    EXPECT_EQ(rs->Value("TEXTO").toString(), QString());
    EXPECT_TRUE(rs->Value("NUMERO").isNull());
    EXPECT_TRUE(rs->Value("FECHA").isNull());
    auto q = db->QueryDef(QStringLiteral("hijos_de"));
    // "N" finds nothing while "ñ" finds a row: the comparison ignores case but keeps the tilde.
    q->SetParameter(QStringLiteral("pCodigo"), QStringLiteral("N"));
    EXPECT_TRUE(q->OpenRecordset()->Eof());
    q->SetParameter(QStringLiteral("pCodigo"), QStringLiteral("ñ"));
    EXPECT_EQ(q->OpenRecordset()->Value(0), QVariant(2));
}

// Spoils one file of a good source folder per case and expects exit code 1, a message that names
// the culprit, and no database left behind, finished or half made.
TEST(Construccion, AFaultyRowLeavesNoDatabase)
{
    struct Case {
        const char* fichero;
        const char* texto;
        const char* mensaje;
    };
    // UNO and uno are the same key, hence the duplicate error 3022; NADIE has no parent row, hence
    // 3201; and 30 February is not a date.
    const Case cases[] = {
        {"rows/HIJOS.tsv", "CODIGO\tN\nUNO\t1\nuno\t1\n", "[3022]"},
        {"rows/HIJOS.tsv", "CODIGO\tN\nNADIE\t1\n", "[3201]"},
        {"rows/HIJOS.tsv", "CODIGO\tN\nUNO\tx\n", "'x'"},
        {"rows/HIJOS.tsv", "CODIGO\tNN\nUNO\t1\n", "NN"},
        {"rows/TIPOS.tsv", "CODIGO\tFECHA\nX\t2013-02-30\n", "FECHA"},
        {"rows/TIPOS.tsv", "CODIGO\nDEMASIADO\n", "5"},
        {"rows/OTRA.tsv", "A\n", "OTRA"},
        {"schema/B_MAL.sql", "CREATE TABLE X (", "B_MAL"},
    };
    for (const Case& c : cases) {
        // A new folder per case, so that one spoilt file does not reach the next case.
        testing_support::ScratchDir dir;
        const QString fuente = copiaDe(dir);
        QFile f(fuente + QLatin1Char('/') + QString::fromUtf8(c.fichero));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.texto);
        // Closing flushes the text to disk, where the builder, another process, reads it.
        f.close();
        const QString destino = dir.file(QStringLiteral("PRUEBA.MDB"));
        QString errores;
        EXPECT_EQ(construir(fuente, destino, &errores), 1) << c.texto;
        EXPECT_TRUE(errores.contains(QString::fromUtf8(c.mensaje))) << qPrintable(errores);
        EXPECT_FALSE(QFileInfo::exists(destino)) << c.texto;
        EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral(".nuevo"))) << c.texto;
    }
}

} // namespace

// Each test gets its own writable copy of the built template; writing to it leaves the template as it was.
TEST(Construccion, FreshUserDatabasesAreWritableCopiesOfTheTemplate)
{
    testing_support::ScratchDir dir;
    const QString first = testing_support::FreshUserDatabase(dir, QStringLiteral("A.MDB"));
    const QString second = testing_support::FreshUserDatabase(dir, QStringLiteral("B.MDB"));
    dao::DBEngine engine;
    {
        // The block ends the first connection before the other databases are opened.
        dao::DatabasePtr db = engine.OpenDatabase(first);
        db->Execute(QStringLiteral("CREATE TABLE [SOLO_EN_A] ([K] LONG PRIMARY KEY)"));
        db->Close();
    }
    // Both the sibling copy and the template itself must lack the table created in A.MDB.
    for (const QString& path : {second, testing_support::ProgramDir() + QStringLiteral("/ZEZUVI12VB.MDB")}) {
        dao::DatabasePtr db = engine.OpenDatabase(path, false, true);
        EXPECT_FALSE(db->FindTableDef(QStringLiteral("SOLO_EN_A")).has_value()) << path.toStdString();
        db->Close();
    }
}
