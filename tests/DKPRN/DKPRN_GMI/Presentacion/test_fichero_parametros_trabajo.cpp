// The print module reads the parameter file the main program writes for it: every parameter the
// module requires is written, and a job's file passes the module's checks.
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN/DKPRN_GMI/ReferenciaImpresion.h"
#include "Presentacion/ClsPresentacionAcceso.h"
#include "support/MessageRecorder.h"
#include "win/ProfileIni.h"

#include <QFile>
#include <gtest/gtest.h>

using DEKOR_2012_Presentacion::ClsPresentacion;
using DEKOR_2012_Presentacion::ClsPresentacionAcceso;
using DKPRN_GMI::clsGestorParametros;

// Joins the two ends of the exchange: the presentation writes the job's file, and the manager
// loads and validates it against the shipped definitions. A key renamed on one side alone shows up
// here.
TEST(FicheroParametrosTrabajo, AnInternetJobsFileValidatesWithTheShippedRows)
{
    testing_support::ScratchDir dir;
    testing_support::MessageRecorder cajas;
    const QString parametros = dir.file(QStringLiteral("TZK_PAR.TMP"));
    {
        // The scope closes the file before the presentation writes to it.
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // the job's temporary file: exists, empty
    }
    ClsPresentacion presentacion;
    ClsPresentacionAcceso acceso{presentacion};
    // The language reaches the file from the presentation object, not from an argument, so it is
    // set before the write.
    presentacion.strIdioma = QStringLiteral("E");
    vb::Collection opciones;
    // The blank and the "ñ" in the name check that both sides agree on the file's encoding; the
    // path is compared whole below.
    opciones.Add(dir.file(QStringLiteral("349 año.349")), QStringLiteral("FIN"));
    acceso.WriteParameterFile(parametros, opciones, QStringLiteral("I"), dir.file(QStringLiteral("DATOS.TMP")),
                              dir.file(QStringLiteral("ERRORES.TMP")));

    dao::DBEngine motor;
    dao::DatabasePtr referencia = dkprn_test::AbrirReferencia(motor);
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(referencia, QStringLiteral("MI_PARAMETROS")));
    bool aceptado = false;
    // With a path given the parameters come from the file, and the load reports them as accepted.
    ASSERT_TRUE(g.booCargar_FicParametros(parametros, aceptado));
    EXPECT_TRUE(aceptado);
    QString error;
    EXPECT_TRUE(g.booValidarParametros(error)) << error.toStdString();

    EXPECT_EQ(g.strParametro(QStringLiteral("F_DATOS")), dir.file(QStringLiteral("DATOS.TMP")));
    EXPECT_EQ(g.strParametro(QStringLiteral("F_ERRORES")), dir.file(QStringLiteral("ERRORES.TMP")));
    EXPECT_EQ(g.strParametro(QStringLiteral("F_INTERNET")), dir.file(QStringLiteral("349 año.349")));
    EXPECT_EQ(g.strParametro(QStringLiteral("IDIOMA")), QStringLiteral("E"));
    EXPECT_EQ(g.strParametro(QStringLiteral("COP_INT")), QStringLiteral("0"));
    EXPECT_EQ(g.strParametro(QStringLiteral("COP_ADM")), QStringLiteral("0"));
    // Written empty or not written: the table's defaults.
    EXPECT_EQ(g.strParametro(QStringLiteral("TIPO_CARACTERES")), QStringLiteral("ANSI"));
    EXPECT_EQ(g.strParametro(QStringLiteral("SOLO_UN_DOC")), QStringLiteral("N"));
    EXPECT_EQ(g.strParametro(QStringLiteral("UNIDAD")), QString());
    EXPECT_EQ(g.strParametro(QStringLiteral("F_PDF")), QString());
    // The "I" passed to WriteParameterFile comes back as this parameter.
    EXPECT_EQ(g.strParametro(QStringLiteral("TIPO_ORIGEN")), QStringLiteral("I"));
    EXPECT_EQ(g.strParametro(QStringLiteral("tzk")), QStringLiteral("S"));
    EXPECT_FALSE(g.BooAbrirPDF());

    // Every required parameter is read from a key the main program writes.
    const QStringList escritas = win::ReadProfileKeys(parametros, QStringLiteral("Parametros"));
    // Takes the required keys from the shipped table itself, so a row newly marked 'S' is covered
    // without changing the test. Keys are compared without regard to case.
    auto rs = referencia->OpenRecordset(
        QStringLiteral("SELECT [ENTRADA_INI] FROM [MI_PARAMETROS] WHERE [OBLIGATORIO] = 'S' ORDER BY [SECUENCIA]"));
    int obligatorios = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++obligatorios)
        EXPECT_TRUE(escritas.contains(rs->Value(0).toString(), Qt::CaseInsensitive))
            << rs->Value(0).toString().toStdString();
    // Without this an empty result would pass, the loop having checked nothing.
    EXPECT_GT(obligatorios, 0);
    EXPECT_EQ(cajas.Count(), 0);
}
