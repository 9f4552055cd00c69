// The marks of imported declarations on a scratch database: marking, unmarking by identifier and by
// prefix, the table's check and the marks file.
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/ProfileIni.h"

#include <QFile>
#include <gtest/gtest.h>

using DKLIB_GIMP::clsGestorMarImpQJ;
using testing_support::MessageRecorder;

namespace {

// Gives each test an open scratch database with an empty marks table. A test that needs another
// table closes db and calls Abrir with its own statements.
class Marcas : public ::testing::Test {
protected:
    void SetUp() override { Abrir({QStringLiteral("CREATE TABLE [MARCAS_IMPORTACION] ([IDENTIFICADOR] TEXT(50))")}); }
    void TearDown() override
    {
        // db is still null if opening failed in SetUp, and TearDown runs even so when SetUp
        // stopped on a fatal failure.
        if (db)
            db->Close();
    }
    // Replaces db without closing the previous database, so callers close it first. The counter
    // gives each database its own file, MARCAS1.MDB and then MARCAS2.MDB, so a second one never
    // lands on the first.
    void Abrir(const QStringList& sentencias)
    {
        const QString ruta =
            testing_support::CreateScratchDatabase(dir, QStringLiteral("MARCAS%1.MDB").arg(++bases), sentencias);
        db = motor.OpenDatabase(ruta, false, false);
    }
    // Writes rows directly and not through booMarcar, so the table holds exactly the given text.
    // The bound parameter keeps characters such as % and _ out of the SQL.
    void Insertar(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            db->Execute(QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] ([IDENTIFICADOR]) VALUES (?)"),
                        {QString::fromUtf8(id)});
    }
    QString Filas()
    {
        QStringList filas;
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION] ORDER BY [IDENTIFICADOR]"));
        while (!rs->Eof()) {
            filas << rs->Value(0).toString();
            rs->MoveNext();
        }
        // Sorted again by character code, so the expected strings do not depend on the database's
        // collation: A%1 comes before AB120131T, and that before A_120131T.
        filas.sort();
        return filas.join(u',');
    }

    // Members are destroyed in reverse order, so the database handle goes before the engine and
    // the directory goes last. Keep this order when adding members.
    testing_support::ScratchDir dir;
    dao::DBEngine motor;
    dao::DatabasePtr db;
    int bases = 0;
    clsGestorMarImpQJ marcas;
};

TEST_F(Marcas, MarkingKeepsOneTrimmedUpperCasedRowAndIgnoresBlankIdentifiers)
{
    MessageRecorder rec;
    EXPECT_TRUE(marcas.booMarcar(QStringLiteral("  x1234567l20131t "), db));
    // The same identifier once trimmed and upper-cased: marking it again succeeds but adds no
    // second row.
    EXPECT_TRUE(marcas.booMarcar(QStringLiteral("X1234567L20131T"), db));
    EXPECT_EQ(Filas(), QStringLiteral("X1234567L20131T"));
    EXPECT_TRUE(marcas.booMarcado(QStringLiteral("x1234567l20131t"), db));
    // A stored identifier that merely begins with the text does not count as marked.
    EXPECT_FALSE(marcas.booMarcado(QStringLiteral("X1234567L"), db));
    // Marking and unmarking a blank identifier succeed without touching the table, while asking
    // about one answers false.
    for (const char* vacio : {"", "   "}) {
        EXPECT_TRUE(marcas.booMarcar(QString::fromUtf8(vacio), db));
        EXPECT_TRUE(marcas.booDesMarcar(QString::fromUtf8(vacio), db));
        EXPECT_FALSE(marcas.booMarcado(QString::fromUtf8(vacio), db));
    }
    EXPECT_EQ(Filas(), QStringLiteral("X1234567L20131T"));
    EXPECT_TRUE(marcas.booDesMarcar(QStringLiteral("x1234567l20131t"), db));
    EXPECT_EQ(Filas(), QString());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Marcas, UnmarkingByPrefixMatchesItsCharactersLiterally)
{
    // The cases run in order on one table, so quedan lists what is left after this prefix and all
    // those before it.
    const struct {
        const char* prefijo;
        const char* quedan;
    } casos[] = {
        {"X1234567L", "A%1,AB120131T,A_120131T,Y1234567X20131T"},
        {"A_1", "A%1,AB120131T,Y1234567X20131T"},
        {"%", "A%1,AB120131T,Y1234567X20131T"},
        {"a%", "AB120131T,Y1234567X20131T"},
        {"Y1234567X20131T", "AB120131T"},
    };
    // AB120131T is the control row: it would go with A_1 if _ stood for any character, and with a%
    // if % stood for any text. The lone % must remove nothing, since no row begins with it.
    Insertar({"X1234567L20131T", "X1234567L20120A", "Y1234567X20131T", "AB120131T", "A_120131T", "A%1"});
    MessageRecorder rec;
    for (const auto& c : casos) {
        bool todos = true;
        EXPECT_TRUE(marcas.booDesMarcar(QString::fromUtf8(c.prefijo), db, todos)) << c.prefijo;
        EXPECT_EQ(Filas(), QString::fromUtf8(c.quedan)) << c.prefijo;
    }
    // Without the flag only the whole identifier goes.
    Insertar({"AB1"});
    // Succeeds although nothing matches: AB is only the start of the two rows that stay.
    EXPECT_TRUE(marcas.booDesMarcar(QStringLiteral("AB"), db));
    EXPECT_EQ(Filas(), QStringLiteral("AB1,AB120131T"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Marcas, TheCheckAcceptsTheColumnInAnyCaseAndAsksBeforeDroppingATableWithoutIt)
{
    MessageRecorder rec;
    EXPECT_TRUE(marcas.booComprobarBD(db));
    db->Close();
    // The table name is in lower case too, and the column comes second, so neither case nor
    // position may matter to the check.
    Abrir({QStringLiteral("CREATE TABLE [marcas_importacion] ([OTRA] TEXT(5), [identificador] TEXT(50))")});
    EXPECT_TRUE(marcas.booComprobarBD(db));
    EXPECT_EQ(rec.Count(), 0);

    db->Close();
    Abrir({QStringLiteral("CREATE TABLE [MARCAS_IMPORTACION] ([OTRA] TEXT(5))"),
           QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES ('X')")});
    const QString pregunta = QStringLiteral("Ya existe la tabla 'MARCAS_IMPORTACION' ¿Desea eliminarla?");
    rec.Expect(pregunta, vb::vbNo);
    // Answering No makes the check fail and leaves the table alone, as the OTRA column still at
    // position 0 shows.
    EXPECT_FALSE(marcas.booComprobarBD(db));
    EXPECT_EQ(db->FindTableDef(QStringLiteral("MARCAS_IMPORTACION"))->FieldIndex(QStringLiteral("OTRA")), 0);
    rec.Expect(pregunta, vb::vbYes);
    // Answering Yes replaces the table by one that has the identifier column. The user's row is
    // lost with the old table, which is why the question comes first.
    EXPECT_TRUE(marcas.booComprobarBD(db));
    EXPECT_GE(db->FindTableDef(QStringLiteral("MARCAS_IMPORTACION"))->FieldIndex(QStringLiteral("IDENTIFICADOR")), 0);

    db->Close();
    Abrir({QStringLiteral("CREATE TABLE [OTRA] ([A] TEXT(5))")});
    // With no marks table at all there is nothing to drop and so no question; the mark stored next
    // shows that the table can then be used.
    EXPECT_TRUE(marcas.booComprobarBD(db));
    EXPECT_TRUE(marcas.booMarcar(QStringLiteral("ABC"), db));
}

TEST_F(Marcas, TheMarksFileHoldsTheSortedMarksAndItsPathGoesToTheParameterFile)
{
    db->Close();
    Abrir({QStringLiteral("CREATE TABLE [MARCAS_IMPORTACION] ([IDENTIFICADOR] TEXT(50))"),
           QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES ('b2')"),
           QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES (NULL)"),
           QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES ('  ')"),
           QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES ('A1ñ')")});
    MessageRecorder rec;
    const QString fichero = dir.file(QStringLiteral("marcas.txt"));
    const QString parametros = dir.file(QStringLiteral("PARAM.INI"));
    EXPECT_TRUE(marcas.booGenerarFicheroMarcas(db, fichero, parametros));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The NULL and blank rows are left out, and the others are upper-cased and sorted. Each mark
    // ends in CR LF, the last one too, and Ñ is the single byte D1, not its two-byte UTF-8 form.
    EXPECT_EQ(f.readAll(), QByteArray("A1\xD1\r\nB2\r\n"));
    EXPECT_EQ(win::ReadProfileString(parametros, QStringLiteral("TZK"), QStringLiteral("FicheroMarcasImportacion"),
                                     QString()),
              fichero);

    // A file that cannot be made: the box, and the key keeps its value.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booGenerarFicheroMarcas"));
    // The folder no/hay does not exist, so the file cannot be created. The key must change only
    // after the file has been written, or it would point to a file that is not there.
    EXPECT_FALSE(marcas.booGenerarFicheroMarcas(db, dir.file(QStringLiteral("no/hay/m.txt")), parametros));
    EXPECT_EQ(win::ReadProfileString(parametros, QStringLiteral("TZK"), QStringLiteral("FicheroMarcasImportacion"),
                                     QString()),
              fichero);

    // A parameter file that cannot be written: the box and False, for the print module would not find
    // the marks.
    rec.Expect(QStringLiteral("Error de acceso a la ruta o el archivo: ") + dir.file(QStringLiteral("no/PARAM.INI")),
               vb::vbOK, QStringLiteral("booGenerarFicheroMarcas"));
    // The marks path is good this time and only the parameter file fails, so this result comes
    // from the second step alone.
    EXPECT_FALSE(marcas.booGenerarFicheroMarcas(db, fichero, dir.file(QStringLiteral("no/PARAM.INI"))));
    EXPECT_EQ(rec.Count(), 2);
}

} // namespace
