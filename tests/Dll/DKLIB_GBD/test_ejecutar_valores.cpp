// Statements that change data with their values bound: values are data, never statement text, and
// a failure reports as an unbound statement does.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "StorageFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using DKLIB_GBD::clsInterfazAlmacDAO36;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

TEST(EjecucionConValores, LosValoresSonDatosYUnDuplicadoSeReportaComoSinEllos)
{
    ScratchDir dir;
    const QString ruta = gbd_pruebas::CreateScratchDatabase(
        dir, QStringLiteral("valores.mdb"),
        {QStringLiteral("CREATE TABLE CLIENTES (NIF TEXT(9) PRIMARY KEY, NOMBRE TEXT(40))"),
         QStringLiteral("INSERT INTO CLIENTES VALUES ('A1', 'UNO')")});
    clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(ruta, false, false, 2013));
    MessageRecorder rec;
    // The values are bound to the markers by position: NIF first, then NOMBRE.
    const QString insert = QStringLiteral("INSERT INTO CLIENTES (NIF, NOMBRE) VALUES (?, ?)");
    // Written into the text, the quote in either value would end its literal and the rest would be
    // read as SQL. Bound, both are stored as they are.
    EXPECT_TRUE(bd.booEjecutarSQL(insert, {QStringLiteral("O'1"), QStringLiteral("X'); DELETE FROM CLIENTES; --")},
                                  true, true));
    EXPECT_FALSE(bd.booClaveDuplicada());
    // A duplicate: silent when asked, with its box otherwise.
    EXPECT_FALSE(bd.booEjecutarSQL(insert, {QStringLiteral("a1"), QStringLiteral("OTRO")}, true, false));
    EXPECT_TRUE(bd.booClaveDuplicada());
    EXPECT_EQ(rec.Count(), 0);
    // The box is expected to hold the statement with its markers, not with the values put in.
    rec.Expect(insert, vb::vbOK, QStringLiteral("Error de grabación en Base de Datos "));
    EXPECT_FALSE(bd.booEjecutarSQL(insert, {QStringLiteral("O'1"), QStringLiteral("OTRO")}, true, true));
    EXPECT_TRUE(bd.booClaveDuplicada());
    rec.VerifyAllShown();

    // The rows are read straight from the database object, apart from the interface's own reading,
    // which strips blanks. Two rows prove three things: the DELETE inside the value did not run,
    // the text was stored whole, and neither duplicate was added.
    auto rs = bd.Dtb->OpenRecordset(QStringLiteral("SELECT NIF, NOMBRE FROM CLIENTES ORDER BY NIF"));
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas << rs->Value(0).toString() + u'|' + rs->Value(1).toString();
    EXPECT_EQ(filas.join(u','), QStringLiteral("A1|UNO,O'1|X'); DELETE FROM CLIENTES; --"));
    bd.CerrarBD();
}

} // namespace
