// The databases we ship, as the build laid them out, checked against the rules every one of them
// keeps. A rule is a small function; a new rule is one more entry in its table.
#include "Dao.h"
#include "TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace {

const char* const kBases[] = {"REZIRE12.DOZ", "ZEZUVI12VB.MDB", "_DA/DED12.MDB", "ROVUZU12.MDB"};

// ---- rules of one table ------------------------------------------------------------------------------
using ReglaTabla = void (*)(dao::Database& db, const dao::TableDef& t, QStringList& faltas);

void tieneClavePrincipal(dao::Database&, const dao::TableDef& t, QStringList& faltas)
{
    if (t.PrimaryKey.isEmpty())
        faltas << QStringLiteral("%1 no tiene clave principal").arg(t.Name);
}

void clavesNoNulas(dao::Database&, const dao::TableDef& t, QStringList& faltas)
{
    for (const QString& k : t.PrimaryKey)
        if (!t.Fields[t.FieldIndex(k)].Required)
            faltas << QStringLiteral("%1.%2 es clave y admite Null").arg(t.Name, k);
}

void clavesUnicas(dao::Database& db, const dao::TableDef& t, QStringList& faltas)
{
    if (t.PrimaryKey.isEmpty())
        return;
    const QString cols = QLatin1Char('[') + t.PrimaryKey.join(QStringLiteral("], [")) + QLatin1Char(']');
    auto rs = db.OpenRecordset(QStringLiteral("SELECT %1, COUNT(*) FROM [%2] GROUP BY %1 HAVING COUNT(*) > 1")
                                   .arg(cols, t.Name),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    if (!rs->Eof())
        faltas << QStringLiteral("%1 repite la clave %2").arg(t.Name, rs->Value(0).toString());
}

void textosConColacionJet(dao::Database& db, const dao::TableDef& t, QStringList& faltas)
{
    for (const dao::Field& f : t.Fields) {
        if (f.Type != dao::dbText && f.Type != dao::dbMemo)
            continue;
        const char* collation = nullptr;
        const QByteArray table = t.Name.toUtf8(), column = f.Name.toUtf8();
        if (sqlite3_table_column_metadata(db.Handle(), "main", table.constData(), column.constData(), nullptr,
                                          &collation, nullptr, nullptr, nullptr) != SQLITE_OK
            || QString::fromUtf8(collation) != QLatin1String("JET"))
            faltas << QStringLiteral("%1.%2 no compara con la colación JET").arg(t.Name, f.Name);
    }
}

struct Regla {
    const char* nombre;
    ReglaTabla comprobar;
};

const Regla kReglasTabla[] = {
    {"clave principal", tieneClavePrincipal},
    {"claves no nulas", clavesNoNulas},
    {"claves únicas", clavesUnicas},
    {"textos con colación JET", textosConColacionJet},
};

// ---- rules of a whole database (relations between its tables) ----------------------------------------
using ReglaBase = void (*)(dao::Database& db, const QString& fichero, QStringList& faltas);
const std::vector<ReglaBase> kReglasBase = {};

class BasesEnviadas : public ::testing::TestWithParam<const char*> {
protected:
    QString fichero() const { return QDir(testing_support::ProgramDir()).filePath(QString::fromUtf8(GetParam())); }
};

TEST_P(BasesEnviadas, CumplenLasReglas)
{
    ASSERT_TRUE(QFileInfo(fichero()).isFile()) << qPrintable(fichero());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(fichero(), false, true);
    QStringList faltas;
    for (const dao::TableDef& t : db->TableDefs()) {
        if (t.System)
            continue;
        for (const Regla& r : kReglasTabla)
            r.comprobar(*db, t, faltas);
    }
    for (ReglaBase r : kReglasBase)
        r(*db, fichero(), faltas);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Todas, BasesEnviadas, ::testing::ValuesIn(kBases));

// The rules see the faults they are written for.
TEST(Reglas, SenalanLasFaltas)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    db->Execute("CREATE TABLE [SIN_CLAVE] ([A] TEXT(5))");
    // Made without the database layer, so without its collation and NOT NULL.
    sqlite3_exec(db->Handle(), "CREATE TABLE CRUDA (K TEXT PRIMARY KEY, N LONG)", nullptr, nullptr, nullptr);
    sqlite3_exec(db->Handle(), "INSERT INTO CRUDA VALUES (NULL, 1), (NULL, 2)", nullptr, nullptr, nullptr);
    QStringList faltas;
    for (const dao::TableDef& t : db->TableDefs())
        for (const Regla& r : kReglasTabla)
            r.comprobar(*db, t, faltas);
    EXPECT_EQ(faltas, (QStringList{"CRUDA.K es clave y admite Null", "CRUDA repite la clave ",
                                   "CRUDA.K no compara con la colación JET", "SIN_CLAVE no tiene clave principal"}));
}

TEST(BaseReferencia, TieneLasTablasDeMetadatosYNoAdmiteEscrituras)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
    for (const char* t : {"OBJETOS", "MI_OBJETOS", "MAESTRO_OBJETOS", "INTERFACES_BAS", "MENSAJES", "LISTA_ERRORES"})
        EXPECT_TRUE(db->FindTableDef(t)) << t;
    int numero = 0;
    try {
        db->Execute("DELETE FROM MENSAJES");
    } catch (const vb::RuntimeError& e) {
        numero = e.Number();
    }
    EXPECT_EQ(numero, 3027);
}

TEST(BaseDocumentos, TieneSusDefiniciones)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("_DA/DED12.MDB"), false, true);
    for (const char* t : {"OBJETOS", "INTERFACES_BAS", "MENSAJES"})
        EXPECT_TRUE(db->FindTableDef(t)) << t;
}

} // namespace
