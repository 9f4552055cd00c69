// The check for a table or stored query in a database.
#include "DKLIB_GCS/booExisteObjetoBD.h"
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

// Kind 1 looks among tables and kind 2 among stored queries; another kind, such as 3, finds
// nothing even for a name that exists. Table names match without regard to case.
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
    // Not finding an object is an ordinary answer and shows no box, unlike a database that cannot
    // be opened.
    EXPECT_EQ(rec.Count(), 0);
}

// The check opens the database exclusively, so another open handle is enough to make it fail. The
// answer is then false with a box, which the return value alone does not tell from a missing
// object.
TEST(booExisteObjetoBD, ADatabaseThatCannotBeOpenedExclusivelyIsShownAndNotFound)
{
    MessageRecorder rec;
    ScratchDir dir;
    const QString bd = FreshUserDatabase(dir);
    {
        // The handle lives until the end of this block; closing it there lets the later checks
        // open the same file.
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
    // A handle left open by the check would make this exclusive open throw.
    EXPECT_NO_THROW(motor.OpenDatabase(bd, true)->Close());
}
