// The table list start-up registers with the database converter, against the template the build
// lays out, and an upgrade of a user database through it.
#include "DKLIB_GCS/ClsConversionBD.h"
#include "Inicio/UserDatabaseTables.h"
#include "dao/DBEngine.h"
#include "dao/Recordset.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

} // namespace

// Template names are put in capitals before the comparison while the registered names are taken as
// written, so the list itself has to be spelled in capitals for the two sets to match.
TEST(UserDatabaseTables, TheTemplateHoldsExactlyTheRegisteredTables)
{
    ScratchDir dir;
    const QString plantilla = FreshUserDatabase(dir);
    dao::DBEngine motor;
    QSet<QString> enPlantilla;
    // The engine's own system tables are passed over, as the converter's list does not name them.
    for (const dao::TableDef& t : motor.OpenDatabase(plantilla, false, true)->TableDefs())
        if (!t.System)
            enPlantilla.insert(t.Name.toUpper());
    QSet<QString> registradas;
    for (const auto& t : DEKOR_2012_Inicio::kUserDatabaseTables)
        registradas.insert(QString::fromLatin1(t.name));
    // A set drops repeats, so a table listed twice would still pass the comparison of names below;
    // the count against the list's length is what catches it.
    EXPECT_EQ(registradas.size(), int(DEKOR_2012_Inicio::kUserDatabaseTables.size()));
    EXPECT_EQ(enPlantilla, registradas);
}

TEST(UserDatabaseTables, AnUpgradeThroughTheListKeepsTheUsersRowsAndTheTemplatesVersion)
{
    MessageRecorder rec;
    ScratchDir dir;
    const QString usuario = FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB"));
    testing_support::ExecuteIn(
        usuario, {QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('11111111H', 'UNO')"),
                  QStringLiteral("INSERT INTO [OPERADORES] VALUES ('11111111H', 'FR', 'FR123', 'DUPONT')")});
    const QString nueva = FreshUserDatabase(dir, QStringLiteral("NUEVA.MDB"));
    // The new database differs from the user's in two ways that must outlast the transfer: the
    // version row 5 and a column EXTRA unknown to the old PERSONAS. The copied row has no value
    // for that column, so it has to take the default and read back as "11111111H|UNO|5".
    testing_support::ExecuteIn(nueva, {QStringLiteral("INSERT INTO [T_VERSION] VALUES (5)"),
                                       QStringLiteral("ALTER TABLE [PERSONAS] ADD COLUMN [EXTRA] LONG DEFAULT 5")});
    DKLIB_GCS::ClsConversionBD conversor;
    ASSERT_TRUE(DEKOR_2012_Inicio::RegisterUserDatabaseTables(conversor));
    ASSERT_TRUE(conversor.booTranspasarDatos(usuario, nueva));
    EXPECT_EQ(testing_support::ReadRows(nueva, QStringLiteral("SELECT NIF, NOMBRE, EXTRA FROM PERSONAS")),
              QStringList{QStringLiteral("11111111H|UNO|5")});
    EXPECT_EQ(
        testing_support::ReadRows(nueva, QStringLiteral("SELECT NIF_DECL, COD_PAIS, NIF, NOMBRE FROM OPERADORES")),
        QStringList{QStringLiteral("11111111H|FR|FR123|DUPONT")});
    EXPECT_EQ(conversor.lngVersionBD(nueva), 5);
    EXPECT_EQ(rec.Count(), 0);
}
