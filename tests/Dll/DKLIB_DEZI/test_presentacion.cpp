// The manager's side of a presentation: the print module started and waited for, its errors file
// shown, the print options reused, the progress window's texts, the selection screen brought back
// and the online channel offered.
#include "GestorFixture.h"

#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/F_MOSTRAR.h"
#include "Comun/Formularios/frmProgreso.h"
#include "DKLIB_DEZI/Formularios/F_TELVIRA.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

using dezi_test::GestorFixture;
using DKLIB_DEZI_Formularios::clsGesPresentacion;

namespace {

QStringList Lineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no existe>")};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class Lanzamiento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir.file("Mi Programa/MODIMP")));
        ASSERT_TRUE(QDir().mkpath(dir.file("Mis Datos")));
        programa = dir.file("Mi Programa/MODIMP/DKPRN");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DEZI_MODULO_IMPRESION), programa));
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A parameter file that tells the stand-in how to end and how long to take.
    QString Parametros(const char* fin, int ms)
    {
        const QString ruta = dir.file("Mis Datos/parametros del trabajo.txt");
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(fin) + "\n" + QByteArray::number(ms) + "\n");
        QFile::remove(ruta + ".fin");
        return ruta;
    }
    QString Comando(const QString& parametros) const
    {
        return QLatin1Char('"') + programa + QStringLiteral("\" \"") + parametros + QLatin1Char('"');
    }

    testing_support::MessageRecorder rec;
    testing_support::ScratchDir dir;
    QString programa;
    clsGesPresentacion g;
};

} // namespace

TEST_F(Lanzamiento, ReturnsWhenThePrintModuleHasEndedWithItsArgumentsIntact)
{
    const QString parametros = Parametros("0", 400);
    EXPECT_TRUE(g.booLlamarModuloImpresion(QStringLiteral("  ") + Comando(parametros) + QStringLiteral("  ")));
    EXPECT_EQ(Lineas(parametros + ".fin"), QStringList{"fin"});
    EXPECT_EQ(Lineas(parametros + ".args"), QStringList{parametros});
    // The ".exe" of the command is not needed here.
    EXPECT_TRUE(g.booLlamarModuloImpresion(QLatin1Char('"') + programa + QStringLiteral(".exe\" \"") + parametros +
                                           QLatin1Char('"')));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Lanzamiento, OnlyANormalEndWithCodeZeroIsASuccess)
{
    struct Caso {
        const char* fin;
        bool esperado;
    };
    for (const Caso& c : {Caso{"0", true}, Caso{"3", false}, Caso{"abortar", false}}) {
        const QString parametros = Parametros(c.fin, 50);
        EXPECT_EQ(g.booLlamarModuloImpresion(Comando(parametros)), c.esperado) << c.fin;
        EXPECT_EQ(Lineas(parametros + ".fin"), QStringList{"fin"}) << c.fin;
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Lanzamiento, AProgramThatCannotStartIsReportedAndAnEmptyCommandStartsNothing)
{
    rec.Expect("", vb::vbOK, QStringLiteral("booLanzarProceso"));
    EXPECT_FALSE(g.booLlamarModuloImpresion(QLatin1Char('"') + dir.file("No Hay/DKPRN") + QStringLiteral("\" x")));
    EXPECT_EQ(rec.Last().style, vb::vbInformation);
    EXPECT_TRUE(g.booLlamarModuloImpresion(QStringLiteral("   ")));
}

TEST_F(Lanzamiento, TheErrorsFileIsShownInTheViewer)
{
    const QString errores = dir.file("ERRORES.TXT");
    QFile f(errores);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GRV Declaraci\xf3n sin operaciones\r\nAVI Nombre con \xd1\r\n");
    f.close();
    QString visto;
    QTimer::singleShot(0, [&] {
        for (forms::Form* form : forms::Form::Forms())
            if (auto* visor = dynamic_cast<Comun_Formularios::F_MOSTRAR*>(form)) {
                visto = visor->txtMensajes().Text();
                visor->Unload();
            }
    });
    g.booMostrarFichero(errores);
    EXPECT_TRUE(visto.contains(QStringLiteral("GRV Declaración sin operaciones")));
    EXPECT_TRUE(visto.contains(QStringLiteral("AVI Nombre con Ñ")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Lanzamiento, TheSelectionScreenComesBackOnlyWhenThereIsOne)
{
    g.booActivarFormularioSeleccion();
    g.ActivarFormularioSeleccion();
    {
        forms::Form pantalla(QStringLiteral("F_SELECCION"));
        g.frmSeleccion = &pantalla;
        g.booActivarFormularioSeleccion();
        EXPECT_TRUE(pantalla.IsVisible());
        pantalla.Unload();
    }
    EXPECT_FALSE(g.frmSeleccion);
    g.booActivarFormularioSeleccion();
    EXPECT_EQ(rec.Count(), 0);
}

using Presentacion = GestorFixture;

TEST_F(Presentacion, ThePrintOptionsOfTheManagerAreReusedAndAnUnfinishedShowingIsACancel)
{
    auto previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{"LASER"}));
    auto g = Nuevo();
    g->frmImpresora->booHabilPrevisualizacion = false;
    QTimer::singleShot(0, [&] {
        g->frmImpresora->Txt(0).SetText(QStringLiteral("BILBAO"));
        g->frmImpresora->cmd(0).Button()->click();
    });
    g->MostrarFormularioImpresion();
    EXPECT_TRUE(g->frmImpresora->booAceptarPulsado);
    EXPECT_EQ(g->frmImpresora->strValorParametro("IMP"), "LASER");
    QTimer::singleShot(0, [&] { g->frmImpresora->Unload(); });
    g->MostrarFormularioImpresion();
    EXPECT_FALSE(g->frmImpresora->booAceptarPulsado);
    forms::SetPrinterProvider(std::move(previo));
}

TEST_F(Presentacion, TheProgressWindowsTakeTheirTextsFromTheMessages)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    g->MostrarFormularioProgreso();
    EXPECT_EQ(g->frmProgreso->Caption(), "Preparando la presentación");
    EXPECT_TRUE(g->frmProgreso->IsVisible());
    g->frmProgreso->Unload();
    g->MostrarFormularioAvance();
    EXPECT_TRUE(g->frmAvance->IsVisible());
    g->frmAvance->Unload();
}

TEST_F(Presentacion, TheOnlineChannelIsOfferedWithTheManagersFileAndTexts)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("Telvira"), "Mostrar", "N"));
    EXPECT_FALSE(g->booMostrarConexionTelvira());
    ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("Telvira"), "Mostrar", "S"));
    QString pregunta;
    QTimer::singleShot(0, [&] {
        for (forms::Form* form : forms::Form::Forms())
            if (auto* oferta = dynamic_cast<DKLIB_DEZI_Formularios::F_TELVIRA*>(form)) {
                pregunta = oferta->lblPregunta().Caption();
                oferta->cmd(1).Button()->click();
            }
    });
    EXPECT_FALSE(g->booMostrarConexionTelvira());
    EXPECT_EQ(pregunta, "¿Desea abrir ahora la página de Telvira para presentar el fichero?");
}
