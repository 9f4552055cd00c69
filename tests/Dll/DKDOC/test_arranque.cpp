// Start-up and shutdown of the attached documents' library for one document.
#include "DKDOC/clsGestorPeriodos.h"
#include "DocumentFixture.h"

using namespace dkdoc_test;
using DKDOC::PRINCIPAL::booInicializar;
using DKDOC::PRINCIPAL::Finalizar;

namespace {

// Adds nothing to DocumentosTest: documento, procesador, pantallas and the paths used below all
// come from that base.
class Arranque : public DocumentosTest {};

// A full start with no box, checked from the connections to the catalogue, and then the shutdown
// that undoes it.
TEST_F(Arranque, EveryManagerStartsOnItsDatabaseAndTheCatalogueLoads)
{
    testing_support::MessageRecorder rec;
    ASSERT_TRUE(booInicializar(true, QStringLiteral("REP"), QStringLiteral("E"), documento));
    EXPECT_EQ(rec.Count(), 0);
    // The write connection opens the database the document names, while the read connection is
    // always expected on DED12.MDB under the program folder.
    EXPECT_EQ(G().objBDEscritura->Dtb->Name(), escritura);
    EXPECT_EQ(G().objBDLectura->Dtb->Name(), programa + QStringLiteral("/_DA/DED12.MDB"));
    ASSERT_TRUE(G().objGestorMensajes && G().objGestorObjetos && G().objGestorConexSQL);
    // The three documents and the rows of their three stored-documents lists.
    EXPECT_EQ(G().objGestorObjetos->lngNumObjetos(), 6);
    EXPECT_EQ(G().objGestorPantallas, pantallas);
    EXPECT_EQ(pantallas->cargas, QList<int32_t>{2012});
    // The processor: the definitions database, the library's own version and the test flag as 1.
    EXPECT_TRUE(procesador->booDtbAbierta);
    const vb::Componente& dkdoc = DKDOC::VARGLOBAL::Componente();
    // The order matters here: the processor gets the language before the kind of document, the
    // reverse of booInicializar, so "REP", "E" arrives as "E", "REP".
    EXPECT_EQ(procesador->argumentos,
              (QStringList{"E", "REP", programa + QStringLiteral("/_DA/_WMF"), "VU12", QString::number(dkdoc.Major),
                           QString::number(dkdoc.Minor), "1", "MI_DEFIMP_DOCUMENTOS", "MI_DEFIMP_PAGINAS",
                           "MI_DEFIMP_CAMPOS", "MI_DEFIMP_LISTAS", "MI_MENSAJES_PROIMP", "PARTIDAS MAESTRO"}));
    EXPECT_EQ(dkdoc.Nombre, QStringLiteral("DKDOC"));
    // The list above takes the version from the component itself and would follow any change to
    // it. These literals pin it, so a new version has to be entered here too.
    EXPECT_EQ(std::make_pair(dkdoc.Major, dkdoc.Minor), std::make_pair(1, 2));
    // The catalogue, in the document's language.
    EXPECT_EQ(documento.objPeriodo->strDescripcionOrgano(QStringLiteral("E")),
              QStringLiteral("Ostelmarkeko Zerga Zerbitzua"));
    EXPECT_EQ(documento.objPeriodo->strObtenerModeloporIndice(0), QStringLiteral("349"));

    Finalizar();
    EXPECT_EQ(procesador->terminados, 1);
    // One check covers all seven pointers: the chain is false only when every one of them has been
    // released.
    EXPECT_FALSE(G().objBDEscritura || G().objBDLectura || G().objGestorMensajes || G().objGestorPantallas ||
                 G().objGestorObjetos || G().objGestorConexSQL || G().objProcesadorImpresion);
    EXPECT_EQ(rec.Count(), 0);
}

// Two blanks count as no path, so the start falls back to ROD12.MDB in the program folder instead
// of trying to open a file with a blank name.
TEST_F(Arranque, AnEmptyWritePathOpensRod12AndARealBuildPassesZero)
{
    testing_support::MessageRecorder rec;
    documento.strBDEscrituraQJ = QStringLiteral("  ");
    ASSERT_TRUE(booInicializar(false, QStringLiteral("REQ"), QStringLiteral("C"), documento));
    EXPECT_EQ(G().objBDEscritura->Dtb->Name(), programa + QStringLiteral("/_DA/ROD12.MDB"));
    // Position 6 is the test flag, which the full start above received as 1. On a shorter list
    // value() gives an empty string, so the check fails without reading past the end.
    EXPECT_EQ(procesador->argumentos.value(6), QStringLiteral("0"));
    // ROD12 is the template: the documents' tables are there.
    vb::Collection filas;
    // MAX without grouping answers even for a table with no rows, so this proves that DA_RECURSO
    // exists and not that it holds anything.
    EXPECT_TRUE(
        G().objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT MAX(SECUENCIA) FROM DA_RECURSO"), filas));
}

// Two things are wrong at once, the write path and the catalogue parameter, and each must show its
// own box, in this order.
TEST_F(Arranque, ARefusedWriteDatabaseCreatesNoManagerYetAnEmptyCatalogueStillComplains)
{
    testing_support::MessageRecorder rec;
    documento.strBDEscrituraQJ = dir.file(QStringLiteral("falta/NADA.MDB"));
    documento.strBDZuvozazaZazaz.clear();
    rec.Expect(QString(), vb::vbCancel, QStringLiteral("Base de Datos"));
    rec.Expect(QStringLiteral("Falta pasar el parámetro de la base de datos"), vb::vbOK, QStringLiteral("DKDOC"));
    EXPECT_FALSE(booInicializar(false, QStringLiteral("REQ"), QStringLiteral("C"), documento));
    rec.VerifyAllShown();
    ASSERT_TRUE(G().objBDLectura);
    // The read connection object exists but was never opened. A pointer that is set is therefore
    // no proof of an open database; Dtb has to be looked at as well.
    EXPECT_FALSE(G().objBDLectura->Dtb);
    EXPECT_FALSE(G().objGestorMensajes || G().objGestorPantallas || G().objGestorObjetos || G().objGestorConexSQL ||
                 G().objProcesadorImpresion);
    EXPECT_EQ(procesadoresCreados, 0);
    EXPECT_TRUE(pantallas->cargas.isEmpty());

    // The shutdown of a partial start releases what exists and shows nothing.
    rec.Clear();
    // The record was emptied just before, so the count below covers the shutdown alone.
    Finalizar();
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_FALSE(G().objBDLectura || G().objBDEscritura);
}

// The write path stays valid here, so only the catalogue step can fail, and that alone makes the
// whole start return false.
TEST_F(Arranque, AnEmptyCatalogueParameterFailsAFullStartAndLoadsNoCatalogue)
{
    testing_support::MessageRecorder rec;
    documento.strBDZuvozazaZazaz.clear();
    rec.Expect(QStringLiteral("Falta pasar el parámetro de la base de datos"));
    EXPECT_FALSE(booInicializar(false, QStringLiteral("REQ"), QStringLiteral("C"), documento));
    EXPECT_EQ(documento.objPeriodo->strDescripcionOrgano(QStringLiteral("C")), QString());
    EXPECT_TRUE(G().objProcesadorImpresion); // everything before the catalogue started
}

TEST_F(Arranque, AProcessorThatIsNotReadyFailsTheStartAndIsStillEnded)
{
    testing_support::MessageRecorder rec;
    procesador->respuesta = false;
    EXPECT_FALSE(booInicializar(false, QStringLiteral("REC"), QStringLiteral("C"), documento));
    EXPECT_EQ(rec.Count(), 0);
    // Nothing failed before: the catalogue is not loaded after a failed step.
    EXPECT_EQ(documento.objPeriodo->strDescripcionOrgano(QStringLiteral("C")), QString());
    // The processor that answered false is still held by the library, which is why the shutdown
    // can end it, exactly once.
    Finalizar();
    EXPECT_EQ(procesador->terminados, 1);
}

TEST_F(Arranque, WithoutScreenManagerOrPrintEngineInstalledTheStartGoesOn)
{
    testing_support::MessageRecorder rec;
    // Empty factories take both installed objects away. The screen manager then stays null, yet
    // the library still holds a print processor, so code that uses it finds one.
    DKDOC::IGestorPantallasDoc::Instalar({});
    DKDOC::IProcesadorImpresion::Instalar({});
    ASSERT_TRUE(booInicializar(false, QStringLiteral("REQ"), QStringLiteral("C"), documento));
    EXPECT_FALSE(G().objGestorPantallas);
    ASSERT_TRUE(G().objProcesadorImpresion);
    Finalizar();
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Arranque, AMissingDefinitionsDatabaseStopsBeforeTheManagers)
{
    testing_support::MessageRecorder rec;
    ASSERT_TRUE(QFile::remove(programa + QStringLiteral("/_DA/DED12.MDB")));
    rec.Expect(QString(), vb::vbCancel, QStringLiteral("Base de Datos"));
    EXPECT_FALSE(booInicializar(false, QStringLiteral("REQ"), QStringLiteral("C"), documento));
    // The write database is opened first and stays open when the definitions database fails. The
    // catalogue parameter is still filled, so only the connection's box is expected.
    EXPECT_TRUE(G().objBDEscritura && G().objBDEscritura->Dtb);
    EXPECT_FALSE(G().objGestorMensajes || G().objGestorObjetos);
    EXPECT_EQ(procesadoresCreados, 0);
}

} // namespace
