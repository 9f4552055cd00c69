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
#include "support/Activation.h"
#include "support/DialogDriver.h"
#include "support/Files.h"
#include "support/Keys.h"
#include "vb/CodePage.h"
#include "win/ProfileIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using dezi_test::GestorFixture;
using DKLIB_DEZI_Formularios::clsGesPresentacion;

namespace {

// A file that cannot be opened gives one marker line instead of an empty list, so it can't be
// confused with an empty file, and a failed comparison says what happened. Blank lines, such as
// the one after the last line break, are dropped.
QStringList Lineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no existe>")};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The test program is copied to a path with blanks in it, and its parameter file lies in a folder
// with a blank too, so each command built by Comando works only if its quotes are respected. The
// program leaves its traces beside the parameter file: ".fin" when it ends and ".args" with the
// arguments it received.
class Lanzamiento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir.file("Mi Programa/MODIMP")));
        ASSERT_TRUE(QDir().mkpath(dir.file("Mis Datos")));
        programa = dir.file("Mi Programa/MODIMP/DKPRN");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DEZI_MODULO_IMPRESION), programa));
        // The copy needs the right to execute, which is set here without relying on the source
        // file's permissions.
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A parameter file that tells the stand-in how to end and how long to take.
    QString Parametros(const char* fin, int ms)
    {
        const QString ruta = dir.file("Mis Datos/parametros del trabajo.txt");
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(fin) + "\n" + QByteArray::number(ms) + "\n");
        // The path is the same at each call, so a ".fin" left by an earlier run would pass for the
        // end of the next one.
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
    // The program takes 400 ms, so a call that returned without waiting would find no ".fin" on
    // the next lines.
    const QString parametros = Parametros("0", 400);
    EXPECT_TRUE(g.booLlamarModuloImpresion(QStringLiteral("  ") + Comando(parametros) + QStringLiteral("  ")));
    EXPECT_EQ(Lineas(parametros + ".fin"), QStringList{"fin"});
    // One single line with the whole path shows that the blanks did not split the argument in two.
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
    // An exit code of 3 and an abnormal end both give false, yet ".fin" exists in each case: the
    // call waits for the end of a failing program too.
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
    // A command of blanks only is a success, and it adds no second box.
    EXPECT_TRUE(g.booLlamarModuloImpresion(QStringLiteral("   ")));
}

TEST_F(Lanzamiento, TheErrorsFileIsShownInTheViewer)
{
    const QString errores = dir.file("ERRORES.TXT");
    QFile f(errores);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes F3 and D1 are ó and Ñ in Windows-1252. Read as UTF-8 they would be invalid, so the
    // texts found below show which encoding the viewer uses.
    f.write("GRV Declaraci\xf3n sin operaciones\r\nAVI Nombre con \xd1\r\n");
    f.close();
    QString visto;
    // The timer is set before the call because booMostrarFichero returns only once the viewer is
    // closed. It fires in the viewer's own event loop, copies the text and unloads the window.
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

// The errors file of a failed Internet run as the print module writes it (number, reference, code,
// kind and a description of 100 characters): each message is read whole within the window's width,
// without scrolling sideways, and Escape closes the window.
TEST_F(Lanzamiento, AnErrorsFilesMessagesWrapInTheViewerAndEscapeClosesIt)
{
    // Each line has fixed columns: 10 for the number, 30 for the reference, 3 for the code, 5 for
    // the kind and 100 for the text. With the four blanks between them that makes 152 characters,
    // padding included.
    const auto linea = [](int numero, const QString& referencia, const char* codigo, const char* tipo,
                          const QString& texto) {
        return QString::number(numero).rightJustified(10) + QLatin1Char(' ') + referencia.leftJustified(30) +
               QLatin1Char(' ') + QString::fromLatin1(codigo) + QLatin1Char(' ') +
               QString::fromLatin1(tipo).leftJustified(5) + QLatin1Char(' ') + texto.leftJustified(100);
    };
    const QString grave = QStringLiteral("No se ha podido generar el fichero de la presentación por Internet.");
    const QString cierre = QStringLiteral("La presentación no ha terminado correctamente.");
    const QString errores = dir.file("ERRORES.TXT");
    testing_support::WriteBytes(
        errores,
        vb::CodePage::ToWindows1252(
            linea(0, QString(), "094", "MEN", QStringLiteral("Comienzo de la presentación: 07/03/2013 9:05:03")) +
            QStringLiteral("\r\n") + linea(2, QStringLiteral("----------"), "107", "GRV", grave) +
            QStringLiteral("\r\n") + linea(2, QString(), "099", "MEN", cierre) + QStringLiteral("\r\n")));

    bool abierto = false, cerrado = false;
    int anchoVisible = 0;
    QStringList lineasVisuales;
    // It starts at -1 so that a measurement that was never taken cannot pass for the 0 expected
    // below.
    int desplazamiento = -1;
    {
        // The driver must exist before the blocking call. Its step runs while the viewer is open,
        // and the results go to the outer variables to be checked afterwards.
        testing_support::DialogDriver conductor;
        conductor.Then<Comun_Formularios::F_MOSTRAR>(
            QStringLiteral("F_MOSTRAR"),
            std::function<void(Comun_Formularios::F_MOSTRAR&)>([&](Comun_Formularios::F_MOSTRAR& visor) {
                abierto = true;
                // A failed ASSERT leaves only this lambda, not the test, so `cerrado` would stay
                // false and be reported below.
                ASSERT_TRUE(testing_support::WaitUntilExposed(visor.Window()));
                QPlainTextEdit* edit = visor.txtMensajes().Edit();
                // Pending layout and resize events are handled first; otherwise the width and the
                // scroll range could be those of an earlier size.
                QCoreApplication::processEvents();
                anchoVisible = edit->viewport()->width();
                desplazamiento = edit->horizontalScrollBar()->maximum();
                // The visual lines of the grave entry, each as wide as it is drawn.
                const QTextBlock bloque = edit->document()->findBlockByNumber(1);
                // Blocks count from 0, so block 1 is the second line of the file, the one marked
                // GRV. Each turn takes one line as wrapped on the screen.
                for (int i = 0; bloque.layout() && i < bloque.layout()->lineCount(); ++i) {
                    const QTextLine l = bloque.layout()->lineAt(i);
                    if (l.naturalTextWidth() > anchoVisible)
                        ADD_FAILURE() << "visual line " << i << " is " << l.naturalTextWidth() << " px wide";
                    // simplified() removes the padding, so that the wrapped pieces, joined by
                    // single blanks, can be compared with the original message.
                    lineasVisuales << bloque.text().mid(l.textStart(), l.textLength()).simplified();
                }
                testing_support::FocusKeyClick(visor.Window(), Qt::Key_Escape);
                cerrado = !visor.IsVisible();
                // A window that Escape left open is closed, and the test fails.
                if (!cerrado)
                    visor.Unload();
            }));
        g.booMostrarFichero(errores);
    }
    ASSERT_TRUE(abierto);
    EXPECT_TRUE(cerrado) << "Escape did not close the errors window";
    EXPECT_EQ(desplazamiento, 0) << "the text scrolls sideways";
    // More than one visual line proves that the entry was wrapped and did not just happen to fit.
    EXPECT_GT(lineasVisuales.size(), 1);
    // The message itself, word by word, within the window's width.
    EXPECT_TRUE(lineasVisuales.join(QLatin1Char(' ')).simplified().contains(grave))
        << lineasVisuales.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Lanzamiento, TheSelectionScreenComesBackOnlyWhenThereIsOne)
{
    // Without a screen both calls must return quietly; the box count at the end covers them.
    g.booActivarFormularioSeleccion();
    g.ActivarFormularioSeleccion();
    {
        forms::Form pantalla(QStringLiteral("F_SELECCION"));
        g.frmSeleccion = &pantalla;
        g.booActivarFormularioSeleccion();
        EXPECT_TRUE(pantalla.IsVisible());
        pantalla.Unload();
    }
    // The manager's reference becomes null by itself when the form is destroyed at the end of the
    // block, so the next call has no dangling screen to show.
    EXPECT_FALSE(g.frmSeleccion);
    g.booActivarFormularioSeleccion();
    EXPECT_EQ(rec.Count(), 0);
}

using Presentacion = GestorFixture;

TEST_F(Presentacion, ThePrintOptionsOfTheManagerAreReusedAndAnUnfinishedShowingIsACancel)
{
    // The provider with the one printer LASER replaces the installed printers for this test. The
    // former provider is kept and put back at the end, since it is common to the whole process.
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
    // The second showing uses the same form object, whose flag is still true from the first.
    // Closing it without pressing a button must leave the flag false, or the old acceptance would
    // count again.
    QTimer::singleShot(0, [&] { g->frmImpresora->Unload(); });
    g->MostrarFormularioImpresion();
    EXPECT_FALSE(g->frmImpresora->booAceptarPulsado);
    forms::SetPrinterProvider(std::move(previo));
}

TEST_F(Presentacion, TheProgressWindowsTakeTheirTextsFromTheMessages)
{
    auto g = Nuevo();
    // The configuration is loaded first because the window's caption is one of its messages.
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
    // With N no window should open, and no timer stands ready to close one. With S the timer below
    // answers through the second button, and a declined offer is false as well.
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
