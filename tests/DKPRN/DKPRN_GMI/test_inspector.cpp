// The data-file inspector and its test for mark H, the statistical mark and the file writer.
#include "DKPRN_GMI/clsInspectorFicheros.h"
#include "DKPRN_GMI/clsManejadorFichero.h"
#include "DKPRN_GMI/clsMarcasEspeciales.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/NumberedFiles.h"

#include <gtest/gtest.h>

using DKPRN_GMI::clsInspectorFicheros;
using DKPRN_GMI::clsManejadorFichero;
using DKPRN_GMI::clsMarcasEspeciales;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// A data file of those lines, each ended as given (CR LF unless the line says otherwise).
QString Fichero(const ScratchDir& dir, const QByteArray& contenido)
{
    static int n = 0;
    const QString ruta = dir.file(QStringLiteral("DATOS%1.TXT").arg(++n));
    testing_support::WriteBytes(ruta, contenido);
    return ruta;
}

// A presentation without presenter: "1", then `operaciones` records of types "2" and "9" with "6",
// "8" and blank lines among them, every line ended by CR LF.
QByteArray Declaracion(int operaciones)
{
    QByteArray datos = "1DECLARANTE\r\n\r\n8FIRMA\r\n";
    for (int i = 1; i <= operaciones; ++i) {
        datos += i % 3 ? "2OPERACION\r\n" : "9RECTIFICACION\r\n";
        if (i % 1000 == 0)
            datos += "6REPRESENTANTE\r\n   \r\n8FIRMA\r\n";
    }
    return datos;
}

TEST(MarcaH, MoreThanTheLimitOfCountedRecordsAfterADeclarantRecord)
{
    ScratchDir dir;
    MessageRecorder cajas;
    clsInspectorFicheros inspector;
    // 1 + 49999 records: not above 50000; one more "2" is.
    const QString justo = Fichero(dir, Declaracion(49999));
    EXPECT_FALSE(inspector.booCalculoGeneral_MarcaH(justo));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 50000);
    const QString uno_mas = Fichero(dir, Declaracion(49999) + "2OPERACION\r\n");
    EXPECT_TRUE(inspector.booCalculoGeneral_MarcaH(uno_mas));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 50001);
    // Reading stops at the limit + 1.
    EXPECT_TRUE(inspector.booCalculoGeneral_MarcaH(Fichero(dir, Declaracion(60000))));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 50001);
    // A presenter record first answers False at once, whatever the size.
    EXPECT_FALSE(inspector.booCalculoGeneral_MarcaH(Fichero(dir, "0PRESENTADOR\r\n" + Declaracion(60000))));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 0);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(MarcaH, TheLimitTheFirstRecordAndTheWaysLinesEnd)
{
    ScratchDir dir;
    MessageRecorder cajas;
    struct Caso {
        QByteArray datos;
        int32_t tope;
        bool marca;
        int32_t contados;
    };
    const Caso casos[] = {
        {Declaracion(10), 10, true, 11},
        {Declaracion(9), 10, false, 10},
        {Declaracion(60000), 0, true, 50001},
        {Declaracion(60000), -5, true, 50001},
        // A blank line before the declarant's record is passed over; LF and CR alone end lines too.
        {"  \r\n1D\n2\r2\r\n2\n", 3, true, 4},
        {"1D\r\n2\r\n2\r\n", 3, false, 3},
        // A first counted record of another type, or a presenter anywhere before the stop.
        {"6R\r\n2\r\n2\r\n2\r\n2\r\n", 3, false, 1},
        {"1D\r\n2\r\n0P\r\n2\r\n2\r\n", 3, false, 2},
        // "06" is of type "0"; " 6 " is of type "6" after trimming.
        {"1D\r\n06\r\n2\r\n2\r\n2\r\n", 3, false, 1},
        {"1D\r\n 6 \r\n2\r\n2\r\n2\r\n", 3, true, 4},
        {"", 3, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.datos.left(40).toStdString() + " " + std::to_string(c.tope));
        clsInspectorFicheros inspector;
        EXPECT_EQ(inspector.booCalculoGeneral_MarcaH(Fichero(dir, c.datos), c.tope), c.marca);
        EXPECT_EQ(inspector.lngRegistrosProcesados(), c.contados);
    }
    clsInspectorFicheros inspector;
    EXPECT_FALSE(inspector.booCalculoGeneral_MarcaH(dir.file(QStringLiteral("NO_EXISTE.TXT"))));
    EXPECT_FALSE(inspector.booCalculoGeneral_MarcaH(dir.path()));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(InspectorFicheros, TypesJoinTheirListOnceAndClearResetsEverything)
{
    ScratchDir dir;
    MessageRecorder cajas;
    clsInspectorFicheros inspector;
    inspector.AgregarTipoRegistroIgnorable(QStringLiteral(" 6 "));
    inspector.AgregarTipoRegistroIgnorable(QStringLiteral("6"));
    inspector.AgregarTipoRegistroIgnorable(QStringLiteral("ab"));
    inspector.AgregarTipoRegistroExcluyente(QStringLiteral("x"));
    // Blank lines counted (not ignored); "6" and "Ab..." not; "x" stops the reading, uncounted.
    const QString f = Fichero(dir, "6\r\n\r\n6 6\r\nAbc\r\n2\r\nXY\r\n2\r\n");
    EXPECT_FALSE(inspector.booProcesarFichero(f));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 2);
    // The most records to count.
    inspector.Clear();
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 0);
    EXPECT_TRUE(inspector.booProcesarFichero(f, 3));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 3);
    EXPECT_TRUE(inspector.booProcesarFichero(f));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 7);
    // The expected first type is compared as given: " 6" never matches a trimmed line.
    inspector.strPrimerRegistroEsperado = QStringLiteral(" 6");
    EXPECT_FALSE(inspector.booProcesarFichero(f));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 1);
    inspector.strPrimerRegistroEsperado = QStringLiteral("6");
    inspector.booIgnorarRegistrosEnBlanco = true;
    EXPECT_TRUE(inspector.booProcesarFichero(f));
    EXPECT_EQ(inspector.lngRegistrosProcesados(), 6);
    inspector.Clear();
    EXPECT_TRUE(inspector.strPrimerRegistroEsperado.isEmpty());
    EXPECT_FALSE(inspector.booIgnorarRegistrosEnBlanco);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(MarcasEspeciales, TheMarkByOriginAndImport)
{
    struct Caso {
        bool tzk;
        const char* origen;
        bool importado;
        const char* marca;
    };
    const Caso casos[] = {
        {false, "C", true, "M"}, {false, "", false, "M"}, {true, "C", true, "U"}, {true, " c ", true, "U"},
        {true, "C", false, "V"}, {true, "I", true, "W"},  {true, "", false, "X"}, {true, "CC", false, "X"},
    };
    const clsMarcasEspeciales marcas;
    for (const Caso& c : casos)
        EXPECT_EQ(marcas.strMarcaEstadistica(c.tzk, QString::fromLatin1(c.origen), c.importado),
                  QString::fromLatin1(c.marca))
            << c.tzk << " '" << c.origen << "' " << c.importado;
}

TEST(ManejadorFichero, HoldsOneNumberedFileFromOpenToClose)
{
    ScratchDir dir;
    MessageRecorder cajas;
    clsManejadorFichero fresco;
    EXPECT_EQ(fresco.intApuntador(), -1);
    fresco.Cerrar();
    EXPECT_EQ(fresco.intApuntador(), -1);

    const QString ruta = dir.file(QStringLiteral("F.TXT"));
    testing_support::WriteBytes(ruta, "antes\r\n");
    int16_t numero = -1;
    {
        clsManejadorFichero m;
        ASSERT_TRUE(m.booAbrir(ruta, true));
        numero = m.intApuntador();
        EXPECT_GE(numero, 1);
        EXPECT_TRUE(vb::IsOpen(numero));
        EXPECT_TRUE(m.booEscribirFichero(numero, QStringLiteral("línea €")));
        EXPECT_EQ(testing_support::ReadBytes(ruta), QByteArray("l\xEDnea \x80\r\n"));
    }
    // The end of the object closed it.
    EXPECT_FALSE(vb::IsOpen(numero));

    clsManejadorFichero lectura;
    ASSERT_TRUE(lectura.booAbrir(ruta, false));
    EXPECT_EQ(vb::LineInput(lectura.intApuntador()), QStringLiteral("línea €"));
    // A file open for reading takes no line; a number not open neither.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Escritura De Fichero Errores"));
    EXPECT_FALSE(lectura.booEscribirFichero(lectura.intApuntador(), QStringLiteral("x")));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Escritura De Fichero Errores"));
    EXPECT_FALSE(lectura.booEscribirFichero(-1, QStringLiteral("x")));
    lectura.Cerrar();
    EXPECT_EQ(lectura.intApuntador(), -1);

    cajas.Expect(QString(), vb::vbOK, QStringLiteral("booAbrir"));
    EXPECT_FALSE(lectura.booAbrir(dir.file(QStringLiteral("NO_EXISTE.TXT")), false));
    EXPECT_EQ(lectura.intApuntador(), -1);
    cajas.VerifyAllShown();
}

} // namespace
