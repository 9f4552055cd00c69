// The parameter file of a print job: section "Parametros" in the order the print module expects.
#include "Presentacion/ClsPresentacionAcceso.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using DEKOR_2012_Presentacion::ClsPresentacion;
using DEKOR_2012_Presentacion::ClsPresentacionAcceso;

namespace {

// The job's file exists and is empty beforehand, and a test has the options written into it. The
// result is checked in two ways: Lineas gives the raw text, which shows the order and spelling of
// the keys, and Leer asks for single values as the print module does.
class FicheroParametros : public ::testing::Test {
protected:
    void SetUp() override
    {
        parametros = dir.file("TZK_PAR.TMP");
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // the job's temporary file: exists, empty
    }
    // The file's lines as written.
    QStringList Lineas() const
    {
        QFile f(parametros);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList l = QString::fromUtf8(f.readAll()).split(QRegularExpression("\r?\n"));
        // Blank lines are dropped, so a size of 15 is the section's header and its 14 keys.
        l.removeAll(QString());
        return l;
    }
    QString Leer(const QString& clave) const
    {
        // The default text tells a missing key from one written with nothing after the equals
        // sign, which reads as empty.
        return win::ReadProfileString(parametros, "Parametros", clave, "<falta>", 1000);
    }
    vb::Collection Opciones()
    {
        vb::Collection o;
        o.Add(QString("2"), "INT");
        o.Add(QString("1"), "ADM");
        o.Add(QString("Impresora Ñ"), "IMP");
        o.Add(dir.file("349 año.pdf"), "FIN");
        o.Add(QString("X"), "PREV");
        o.Add(dir.file("Declaración.pdf"), "FICPDF");
        o.Add(QString("S"), "ABRIRPDF");
        return o;
    }

    testing_support::ScratchDir dir;
    testing_support::MessageRecorder cajas;
    ClsPresentacion presentacion;
    ClsPresentacionAcceso acceso{presentacion};
    QString parametros;
};

} // namespace

TEST_F(FicheroParametros, ImpresionEnElOrdenDeLaTabla)
{
    // The expected lines are those for a program folder without Instal.ini; if one is there the
    // test stops before comparing.
    ASSERT_FALSE(QFile::exists(QDir(win::ProgramFolder()).filePath("Instal.ini")));
    presentacion.strIdioma = "E";
    acceso.WriteParameterFile(parametros, Opciones(), "P", dir.file("DATOS.TMP"), dir.file("ERRORES.TMP"));
    // FIN is among the options, yet a print run must leave FICHEROINTERNET empty.
    EXPECT_EQ(Lineas(), (QStringList{"[Parametros]",
                                     "CopiasInteresado=2",
                                     "COPIASADMINISTRACION=1",
                                     "IMPRESORA=Impresora Ñ",
                                     "IDIOMA=E",
                                     "FICHERODATOS=" + dir.file("DATOS.TMP"),
                                     "FICHEROERRORES=" + dir.file("ERRORES.TMP"),
                                     "FICHEROINTERNET=",
                                     "FormatoDatos=",
                                     "TZK=S",
                                     "OrigenGrabación=1",
                                     "PREVISUALIZAR=X",
                                     "FicheroPDF=" + dir.file("Declaración.pdf"),
                                     "AbrirPDF=S",
                                     "TIPO_ORIGEN=I"}));
    // Read back as the print module reads it, accented key and paths included.
    EXPECT_EQ(Leer("OrigenGrabación"), QStringLiteral("1"));
    EXPECT_EQ(Leer("FicheroPDF"), dir.file("Declaración.pdf"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroParametros, InternetSinCopiasYConSuFichero)
{
    vb::Collection opciones = Opciones();
    opciones.Remove("PREV");
    acceso.WriteParameterFile(parametros, opciones, "I", dir.file("DATOS.TMP"), dir.file("ERRORES.TMP"));
    // The options ask for 2 and 1 copies, but an Internet run writes 0 for both and instead names
    // the file taken from FIN. The language was not set here, so "C" is the default.
    EXPECT_EQ(Leer("CopiasInteresado"), QStringLiteral("0"));
    EXPECT_EQ(Leer("COPIASADMINISTRACION"), QStringLiteral("0"));
    EXPECT_EQ(Leer("FICHEROINTERNET"), dir.file("349 año.pdf"));
    EXPECT_EQ(Leer("IDIOMA"), QStringLiteral("C"));
    EXPECT_EQ(Leer("FormatoDatos"), QString());
    EXPECT_EQ(Leer("PREVISUALIZAR"), QString()); // an option the form did not give is written empty
    EXPECT_EQ(Leer("TZK"), QStringLiteral("S"));
    // An option left out keeps its line, so the count is the same as for a print run.
    EXPECT_EQ(Lineas().size(), 15);
}
