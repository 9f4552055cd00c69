// Opening, the exclusive test, statements that change data and closing.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "StorageFixture.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace DKLIB_GBD;

using namespace gbd_pruebas;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// The blank at the end belongs to the title these tests expect.
const QString kTituloGrabacion = QStringLiteral("Error de grabación en Base de Datos ");

// Creates a database with one client, A1, and returns its path. NIF is the primary key, so a
// second A1 is the ready way to a duplicate in the tests below.
QString BaseClientes(const ScratchDir& dir, const QString& nombre = QStringLiteral("clientes.mdb"))
{
    return CreateScratchDatabase(
        dir, nombre,
        {QStringLiteral("CREATE TABLE CLIENTES (NIF TEXT(9) PRIMARY KEY, NOMBRE TEXT(40), IMPORTE DOUBLE)"),
         QStringLiteral("INSERT INTO CLIENTES VALUES ('A1', 'UNO', 10)")});
}

TEST(Conexion, SharedOpenOfMissingFileAsksRetryOrCancel)
{
    ScratchDir dir;
    const QString ruta = dir.file(QStringLiteral("falta.mdb"));
    clsInterfazAlmacDAO36 bd;
    {
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbCancel, QStringLiteral("Base de Datos"));
        EXPECT_FALSE(bd.booConectar(ruta, false, false, 2013));
        EXPECT_EQ(rec.Last().style, vb::vbExclamation + vb::vbRetryCancel);
        EXPECT_FALSE(rec.Last().text.isEmpty());
        // A failed open leaves no database object behind, so a null Dtb means not connected.
        EXPECT_EQ(bd.Dtb, nullptr);
    }
    // Retry while the file is still missing asks again; after it is put back the open succeeds.
    InstalarServicio s([&](const ServicioConAccion::Caja&, int vez) {
        // The first attempt fails and box 1 answers Retry with the file still missing. The second
        // attempt fails too, and box 2 creates the file before it answers, so the third attempt
        // opens it. That makes exactly two boxes.
        if (vez == 2)
            BaseClientes(dir, QStringLiteral("falta.mdb"));
        return vb::vbRetry;
    });
    EXPECT_TRUE(bd.booConectar(ruta, false, false, 2013));
    EXPECT_EQ(s.servicio->cajas.size(), 2);
    ASSERT_NE(bd.Dtb, nullptr);
    EXPECT_TRUE(bd.Dtb->IsOpen());
    bd.CerrarBD();
}

TEST(Conexion, ExclusiveOpenOfDatabaseHeldElsewhereFailsWithoutBox)
{
    ScratchDir dir;
    const QString ruta = BaseClientes(dir);
    // The constructor waits for the helper's answer, so the file is already held when the
    // exclusive open is tried. Abierta has to be checked first, because without the hold the test
    // would prove nothing.
    OtroProceso otro(ruta, QStringLiteral("compartida"));
    ASSERT_TRUE(otro.Abierta()) << otro.Respuesta().toStdString();
    // Nothing is expected of this recorder. The count of zero further down shows that both
    // exclusive failures kept quiet, where a shared open of a missing file asks.
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    EXPECT_FALSE(bd.booConectar(ruta, true, false, 2013));
    EXPECT_EQ(bd.Dtb, nullptr);
    // A missing file opened exclusively fails silently too.
    EXPECT_FALSE(bd.booConectar(dir.file(QStringLiteral("falta.mdb")), true, true, 0));
    EXPECT_EQ(rec.Count(), 0);
    // Soltar ends the helper's input, which makes it close the database, and then waits for the
    // process to finish. The exclusive open that follows therefore does not race with it.
    otro.Soltar();
    EXPECT_TRUE(bd.booConectar(ruta, true, false, 2013));
}

TEST(Conexion, ReconnectClosesTheDatabaseHeldBefore)
{
    ScratchDir dir;
    const QString primera = BaseClientes(dir, QStringLiteral("a.mdb"));
    const QString segunda = BaseClientes(dir, QStringLiteral("b.mdb"));
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    // The first open is exclusive on purpose: if reconnecting left it open, the other process
    // could not get the file at the end of the test.
    ASSERT_TRUE(bd.booConectar(primera, true, false, 2013));
    // A second reference to the first database object, kept so that its state can still be asked
    // once Dtb points to the second one.
    dao::DatabasePtr anterior = bd.Dtb;
    ASSERT_TRUE(bd.booConectar(segunda, false, false, 0));
    EXPECT_FALSE(anterior->IsOpen());
    // The first database is free again for an exclusive open by another process.
    OtroProceso otro(primera, QStringLiteral("exclusiva"));
    EXPECT_TRUE(otro.Abierta()) << otro.Respuesta().toStdString();
}

TEST(Conexion, ReadOnlyOpenRefusesChanges)
{
    ScratchDir dir;
    const QString ruta = BaseClientes(dir);
    clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(ruta, false, true, 2013));
    MessageRecorder rec;
    // The refusal comes back as a plain false. It must not count as a duplicate key, and reading
    // through the same connection still works afterwards.
    EXPECT_FALSE(bd.booEjecutarSQL(QStringLiteral("DELETE FROM CLIENTES"), false, false));
    EXPECT_FALSE(bd.booClaveDuplicada());
    vb::Collection filas;
    EXPECT_TRUE(bd.booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM CLIENTES"), filas));
    EXPECT_EQ(filas.Count(), 1);
}

// ---- booEjecutarSQL ---------------------------------------------------------------------------

struct CasoEjecucion {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* nombre;
    const char* sql;
    // Allows boxes at all. When it is false a duplicate stays silent even if mensajeSiDuplicado is
    // true, as in DuplicadoSinMensajes.
    bool mensajeError;
    // Matters for duplicate keys alone: false keeps their box away, while another error such as a
    // missing table still shows one.
    bool mensajeSiDuplicado;
    bool resultado;
    // Expected duplicate flag after the statement. It tells a duplicate key from another failure,
    // since both return false, and it is set whether or not a box was shown.
    bool claveDuplicada;
    bool caja;
};

class Ejecucion : public ::testing::TestWithParam<CasoEjecucion> {};

TEST_P(Ejecucion, ResultDuplicateFlagAndBox)
{
    const CasoEjecucion& c = GetParam();
    ScratchDir dir;
    clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(BaseClientes(dir), false, false, 2013));
    MessageRecorder rec;
    const QString sql = QString::fromUtf8(c.sql);
    // The expected text is a fragment: a blank line and then the statement. The later check that
    // the whole text does not begin with a line break shows that something, the error's
    // description, comes before it.
    if (c.caja)
        rec.Expect(QStringLiteral("\r\n\r\n") + sql, vb::vbOK, kTituloGrabacion);
    EXPECT_EQ(bd.booEjecutarSQL(sql, c.mensajeError, c.mensajeSiDuplicado), c.resultado);
    EXPECT_EQ(bd.booClaveDuplicada(), c.claveDuplicada);
    if (c.caja) {
        EXPECT_EQ(rec.Last().style, vb::vbCritical + vb::vbOKOnly);
        EXPECT_FALSE(rec.Last().text.startsWith(QStringLiteral("\r\n")));
    }
}

// The three INSERTs of A1 differ in their two message flags alone and give the same result and
// flag, so the flags govern the box and nothing else. An UPDATE that matches no row is a success,
// not an error.
INSTANTIATE_TEST_SUITE_P(
    Casos, Ejecucion,
    ::testing::Values(
        CasoEjecucion{"DuplicadoSilencioso", "INSERT INTO CLIENTES VALUES ('A1', 'OTRO', 1)", true, false, false, true,
                      false},
        CasoEjecucion{"DuplicadoPedido", "INSERT INTO CLIENTES VALUES ('A1', 'OTRO', 1)", true, true, false, true,
                      true},
        CasoEjecucion{"DuplicadoSinMensajes", "INSERT INTO CLIENTES VALUES ('A1', 'OTRO', 1)", false, true, false, true,
                      false},
        // Keys compare without regard to case.
        CasoEjecucion{"DuplicadoOtraCaja", "INSERT INTO CLIENTES VALUES ('a1', 'OTRO', 1)", true, false, false, true,
                      false},
        CasoEjecucion{"OtroError", "INSERT INTO NO_EXISTE VALUES (1)", true, false, false, false, true},
        CasoEjecucion{"OtroErrorSinMensajes", "INSERT INTO NO_EXISTE VALUES (1)", false, false, false, false, false},
        CasoEjecucion{"Correcta", "INSERT INTO CLIENTES VALUES ('B2', 'DOS', 2)", true, true, true, false, false},
        CasoEjecucion{"UpdateSinFilas", "UPDATE CLIENTES SET NOMBRE = 'X' WHERE NIF = 'ZZ'", true, true, true, false,
                      false}),
    [](const ::testing::TestParamInfo<CasoEjecucion>& i) { return std::string(i.param.nombre); });

// Plain tests may share the name Ejecucion with the parameterised class, because the instances of
// that class run under the prefix "Casos/".
TEST(Ejecucion, NextGoodStatementClearsTheDuplicateFlag)
{
    ScratchDir dir;
    clsInterfazAlmacDAO36 bd;
    MessageRecorder rec;
    // The flag can be asked before any connection or statement, and is then false.
    EXPECT_FALSE(bd.booClaveDuplicada());
    ASSERT_TRUE(bd.booConectar(BaseClientes(dir), false, false, 2013));
    EXPECT_FALSE(bd.booEjecutarSQL(QStringLiteral("INSERT INTO CLIENTES VALUES ('A1', 'OTRO', 1)"), true, false));
    EXPECT_TRUE(bd.booClaveDuplicada());
    EXPECT_TRUE(
        bd.booEjecutarSQL(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'NUEVO' WHERE NIF = 'A1'"), true, false));
    EXPECT_FALSE(bd.booClaveDuplicada());
    EXPECT_EQ(rec.Count(), 0);
}

TEST(Ejecucion, StatementThatFailsForOneRowChangesNothing)
{
    ScratchDir dir;
    clsInterfazAlmacDAO36 bd;
    MessageRecorder rec;
    ASSERT_TRUE(bd.booConectar(BaseClientes(dir), false, false, 2013));
    ASSERT_TRUE(bd.booEjecutarSQL(QStringLiteral("INSERT INTO CLIENTES VALUES ('B2', 'DOS', 2)"), true, true));
    // The statement gives both rows the key C3. One row alone could take it, but the second
    // collides, and the whole statement must then be undone: A1 and B2 are read back unchanged.
    EXPECT_FALSE(bd.booEjecutarSQL(QStringLiteral("UPDATE CLIENTES SET NIF = 'C3'"), true, false));
    EXPECT_TRUE(bd.booClaveDuplicada());
    vb::Collection filas;
    ASSERT_TRUE(bd.booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM CLIENTES ORDER BY NIF"), filas));
    EXPECT_EQ(FilasDe(filas), (QList<QStringList>{{"A1"}, {"B2"}}));
}

TEST(Ejecucion, WithoutDatabaseFailsSilently)
{
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    // Both message flags are on, yet no box appears: having no database is answered with false
    // before any error is reported.
    EXPECT_FALSE(bd.booEjecutarSQL(QStringLiteral("DELETE FROM CLIENTES"), true, true));
    ScratchDir dir;
    ASSERT_TRUE(bd.booConectar(BaseClientes(dir), false, false, 0));
    bd.CerrarBD();
    EXPECT_EQ(bd.Dtb, nullptr);
    // Closing twice must be harmless, since the first call has already set Dtb to null.
    bd.CerrarBD();
    EXPECT_FALSE(bd.booEjecutarSQL(QStringLiteral("DELETE FROM CLIENTES"), true, true));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- booModoExclusivo -------------------------------------------------------------------------

TEST(ModoExclusivo, FreeDatabaseGivesTrueWithoutBoxAndStaysFree)
{
    ScratchDir dir;
    QString ruta = BaseClientes(dir);
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    // Starts with the opposite of the expected value, so the check proves that the call writes it.
    bool cancel = true;
    EXPECT_TRUE(bd.booModoExclusivo(ruta, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(bd.Dtb, nullptr);
    // The test for exclusive use must let go of the file again. Another process can take it
    // exclusively while bd still exists.
    OtroProceso otro(ruta, QStringLiteral("exclusiva"));
    EXPECT_TRUE(otro.Abierta());
}

TEST(ModoExclusivo, HeldByAnotherProcessAndCancelled)
{
    ScratchDir dir;
    QString ruta = BaseClientes(dir);
    OtroProceso otro(ruta, QStringLiteral("compartida"));
    ASSERT_TRUE(otro.Abierta());
    MessageRecorder rec;
    const QString texto = QStringLiteral("No se ha podido abrir la base de datos \r\n") + ruta +
                          QStringLiteral("\r\nporque está siendo utilizada por otro usuario");
    // The answers are used in order. Retry finds the file still held and asks again with the same
    // text, and Cancel ends the loop.
    rec.Expect(texto, vb::vbRetry, QStringLiteral("Base de Datos"))
        .Expect(texto, vb::vbCancel, QStringLiteral("Base de Datos"));
    clsInterfazAlmacDAO36 bd;
    bool cancel = false;
    // The result is true although the user cancelled. A true result alone does not mean that the
    // database is free, so a caller has to look at cancel as well.
    EXPECT_TRUE(bd.booModoExclusivo(ruta, cancel));
    EXPECT_TRUE(cancel);
    ASSERT_EQ(rec.Count(), 2);
    EXPECT_EQ(rec.Last().text, texto);
    EXPECT_EQ(rec.Last().style, vb::vbExclamation + vb::vbRetryCancel);
}

TEST(ModoExclusivo, RetryAfterTheOtherProcessLetsGo)
{
    ScratchDir dir;
    QString ruta = BaseClientes(dir);
    OtroProceso otro(ruta, QStringLiteral("exclusiva"));
    ASSERT_TRUE(otro.Abierta());
    // The other process is let go while the box is up, before Retry is answered, so the second
    // attempt succeeds and one box is enough.
    InstalarServicio s([&](const ServicioConAccion::Caja&, int) {
        otro.Soltar();
        return vb::vbRetry;
    });
    clsInterfazAlmacDAO36 bd;
    bool cancel = true;
    EXPECT_TRUE(bd.booModoExclusivo(ruta, cancel));
    EXPECT_FALSE(cancel);
    ASSERT_EQ(s.servicio->cajas.size(), 1);
    EXPECT_TRUE(s.servicio->cajas[0].texto.contains(QStringLiteral("utilizada por otro usuario")));
}

TEST(ModoExclusivo, OtherFailureCancelledGivesFalse)
{
    ScratchDir dir;
    QString ruta = dir.file(QStringLiteral("falta.mdb"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbCancel, QStringLiteral("Base de Datos"));
    clsInterfazAlmacDAO36 bd;
    bool cancel = false;
    // Here the cause is a missing file and not another user, and cancelling gives false. Cancel is
    // true in both situations; the result tells them apart.
    EXPECT_FALSE(bd.booModoExclusivo(ruta, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(rec.Last().text.contains(QStringLiteral("otro usuario")));
}

} // namespace
