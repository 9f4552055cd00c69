// The import wizard: its design, its captions in either language, the checks of each step, the
// character set and file choice with their settings, the existing-records question, which buttons
// show on which step, closing, and the manager's wait for it.
#include "Comun/Formularios/F_ARBOL_ERRORES.h"
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/F_MOSTRAR.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "ConfiguracionImportacion.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/Library.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "support/AccessKeys.h"
#include "support/Activation.h"
#include "support/CaptionFit.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using DKLIB_GIMP_Formularios::clsGesImportacion;
using DKLIB_GIMP_Formularios::F_IMPORTAR;
using gimp_pruebas::Referencia;

namespace {

// The wizard with its steps' work replaced by counters: the processing can report records that
// exist already, and the work can run a check while it is under way.
class F_IMPORTAR_Prueba : public F_IMPORTAR {
public:
    // Each counter goes up by one per call of its override, so a test can tell that a step's work
    // ran once, or that it did not run again after Previous and Next.
    int cargados = 0;
    int procesados = 0;
    int importados = 0;
    // ProcesarFichero copies this into the wizard's own flag, so it has to be set before the Next
    // that leaves step 0; a later change goes unnoticed until the file is processed again.
    bool existe = false;
    using F_IMPORTAR::mstrFicheroLog;
    // Runs inside both the processing and the import, after the counter has gone up. Set before
    // AlPaso1 it runs during the processing; set after it, only during the import. It may stay
    // empty, and calling an empty std::function throws, hence the tests before the calls.
    std::function<void()> durante;

protected:
    void CargarDatosImportar() override { ++cargados; }
    void ProcesarFichero() override
    {
        ++procesados;
        mbooExiste = existe;
        if (durante)
            durante();
    }
    void RealizarImportacion() override
    {
        ++importados;
        if (durante)
            durante();
    }
};

// Runs `accion` on the manager's wizard once it is on the screen (its load lets events run before
// it has finished).
void CuandoVisible(clsGesImportacion& g, std::function<void(F_IMPORTAR&)> accion)
{
    // Looks again every 10 ms by arming a new timer until the window is visible. It has to be
    // called before MostrarVentana, which returns only once the window has closed. The action is
    // captured by value because this function has returned by the time it runs; the manager is
    // captured by reference and must outlive the timer.
    QTimer::singleShot(10, [&g, accion] {
        if (g.Ventana() && g.Ventana()->IsVisible())
            accion(*g.Ventana());
        else
            CuandoVisible(g, accion);
    });
}

// Presses a button with the space bar and lets the events that follow run. The assertion leaves
// only this helper, so after a failure the calling test goes on to its next line.
void Pulsar(forms::CommandButton& boton)
{
    // A disabled button ignores the key without a word, and the test would then fail later at a
    // less telling place.
    ASSERT_TRUE(boton.Enabled()) << boton.Name().toStdString() << " is disabled";
    QTest::keyClick(boton.Button(), Qt::Key_Space);
    QApplication::processEvents();
}

// Gives each test a scratch directory, a settings file and a manager of its own, so no stored
// setting passes from one test to the next. The wizards are locals of the tests and hold a plain
// pointer to the manager, which as a member of the fixture outlives them.
class Ventana : public ::testing::Test {
protected:
    void SetUp() override
    {
        gestor.StrFicheroINI = ini;
        gestor.strModelo = QStringLiteral("349");
        ASSERT_TRUE(gestor.booInicializar(Referencia()));
        // With exactly one format the wizard chooses it by itself, so the tests that need to pass
        // step 0 have only the file to fill in.
        ASSERT_TRUE(gestor.booAgregarFormato(QStringLiteral("QUILLEN"), Referencia(),
                                             QStringLiteral("MI_FORMATO_ENTRADA"), QStringLiteral("Declaraciones 349"),
                                             false));
        QFile f(datos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // More than 999 bytes, so that the size shown on step 1 needs its thousands separator:
        // 1234 becomes "1.234".
        f.write(QByteArray(1234, 'x'));
    }

    QString Mensaje(const char* clave) const
    {
        return gestor.objGestorMensajes->strMensaje(QString::fromLatin1(clave));
    }
    // The default "<nada>" tells a key that was never written from one stored as an empty text,
    // which comes back as "".
    QString Ini(const char* clave) const
    {
        return win::ReadProfileString(ini, QStringLiteral("Importacion"), QString::fromLatin1(clave),
                                      QStringLiteral("<nada>"));
    }
    void Escribir(const char* clave, const QString& valor)
    {
        ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("Importacion"), QString::fromLatin1(clave), valor));
    }
    // Shows the wizard of the manager, as MostrarVentana does, without waiting for it.
    void Abrir(F_IMPORTAR& f)
    {
        // The manager has to be in place before Show, because the load takes the captions, the
        // formats and the stored settings from it.
        f.objGesImportacion = &gestor;
        f.Show();
        QApplication::processEvents();
    }
    // Next from step 0 with a valid file, to step 1.
    void AlPaso1(F_IMPORTAR_Prueba& f)
    {
        Abrir(f);
        f.txt(0).SetText(datos);
        Pulsar(f.cmd(1));
        ASSERT_EQ(f.Paso(), 1);
    }
    // A box of the window's checks: information icon, OK, the window's caption as title.
    void EsperarAviso(const F_IMPORTAR& f, const char* clave) { cajas.Expect(Mensaje(clave), vb::vbOK, f.Caption()); }

    // Members are destroyed in reverse order, so the recorder, declared first, is still there
    // while the manager goes.
    testing_support::MessageRecorder cajas;
    // Must stay above ini and datos, whose initialisers call it.
    testing_support::ScratchDir dir;
    QString ini = dir.file("DEKOR_2012.INI");
    QString datos = dir.file("datos349.txt");
    clsGesImportacion gestor;
};

} // namespace

TEST_F(Ventana, IsBuiltFromItsTable)
{
    // No manager is set here, so the captions and sizes compared are those of the design.
    F_IMPORTAR f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_IMPORTAR::Controles));
    EXPECT_EQ(f.Caption(), "Importación de Datos");
    EXPECT_EQ(f.ScaleWidth(), 10335);
    EXPECT_EQ(f.ScaleHeight(), 7305);
    EXPECT_EQ(f.StartUpPosition(), forms::vbStartUpScreen);
    const Qt::WindowFlags marco = f.Window()->windowFlags();
    EXPECT_FALSE(marco & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(marco & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(marco & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.imgTZK().Picture().isNull());
    EXPECT_EQ(f.GrdEntidad(0).Cols(), 100);
    // Every message key of a tag is one the library lists (and so the reference database holds).
    for (forms::Control* c : f.Controls()) {
        // Controls without a tag take no message and are passed over.
        if (!c->Tag().isEmpty()) {
            EXPECT_TRUE(DKLIB_GIMP::MessageKeys().contains(c->Tag())) << c->Tag().toStdString();
        }
    }
    EXPECT_TRUE(f.booActivo);
    EXPECT_EQ(f.Paso(), 0);
}

TEST_F(Ventana, CaptionsComeFromTheMessagesOfTheLanguageAndTheCallReturnsOnceClosed)
{
    struct Caso {
        const char* idioma;
        const char* siguiente;
        const char* frase;
    };
    // The expected texts of Next are written out, while the others are read through the manager,
    // so a manager that answered in the wrong language would still be caught by this caption.
    for (const Caso& c : {Caso{"C", "Si&guiente >", "FRASE1_CAS"}, Caso{"E", "&Hurrengoa >", "FRASE1_EUS"}}) {
        SCOPED_TRACE(c.idioma);
        // Unlike the fixture's manager this one is given no format, which is why the format list
        // is expected to be empty below.
        clsGesImportacion g;
        g.StrFicheroINI = ini;
        g.strIdioma = QString::fromLatin1(c.idioma);
        ASSERT_TRUE(g.booInicializar(Referencia()));
        const auto texto = [&](const char* clave) {
            return g.objGestorMensajes->strMensaje(QString::fromLatin1(clave));
        };
        // Read straight from the reference table, so the caption is compared with the data itself.
        // Comparing whole lists also demands that the query gives exactly one row.
        const QStringList frase = testing_support::ReadRows(
            Referencia(), QStringLiteral("SELECT %1 FROM IMPORTACION_ENTIDADES WHERE ENTIDAD = 'DECLARANTE'")
                              .arg(QString::fromLatin1(c.frase)));
        // The expectations sit in an action that might never run; without this flag the test would
        // pass if the window had not appeared.
        bool visto = false;
        bool cerrada = false;
        CuandoVisible(g, [&](F_IMPORTAR& ventana) {
            F_IMPORTAR* f = &ventana;
            visto = true;
            EXPECT_EQ(f->strIdioma, c.idioma);
            EXPECT_EQ(f->Caption(), texto("M_CAPTION"));
            EXPECT_EQ(f->cmd(1).Caption(), c.siguiente);
            EXPECT_EQ(f->cmd(2).Caption(), texto("M_SALIR"));
            EXPECT_EQ(f->cmdBuscar().Caption(), texto("M_BUSCAR"));
            EXPECT_EQ(f->lbl(0).Caption(), texto("M_FICH"));
            EXPECT_EQ(f->lbl(4).Caption(), texto("M_FICHERO_DATOS"));
            EXPECT_EQ(f->lblEntidad(99).Caption(), texto("M_OTROS"));
            // The labels of the lists are followed by dot leaders.
            EXPECT_EQ(f->lbl(1).Caption(), texto("M_FTO") + QStringLiteral(" .").repeated(100));
            EXPECT_EQ(f->lblMensajePasoTitulo().Caption(), texto("M_MSG_PASO_0_TITULO"));
            EXPECT_EQ(f->lblMensajePasoExplicacion().Caption(), texto("M_MSG_PASO_0_EXPLICACION"));
            EXPECT_EQ(QStringList{f->lblFrase(0).Caption()}, frase);
            EXPECT_FALSE(f->lblNotaPaso2().Visible());
            EXPECT_EQ(f->cboJuego().ListCount(), 2);
            EXPECT_EQ(f->cboJuego().List(1), "ASCII");
            EXPECT_EQ(f->cboFormato().ListCount(), 0);
            // The rejected records' button of step one holds its caption in either language.
            f->cmd(3).SetCaption(texto("M_REGISTROS_RECHAZADOS"));
            // Shown only while the captions are measured, since a hidden button is not on the
            // screen on step 0, and hidden again before the wizard goes on.
            f->cmd(3).SetVisible(true);
            EXPECT_EQ(testing_support::CutCaptions(f->Window()), QStringList());
            f->cmd(3).SetVisible(false);
            // Exit on step 0 closes without a question, and that is what lets MostrarVentana
            // return. The next line still reads the form, so the manager has to keep the object
            // until its call is ending.
            Pulsar(f->cmd(2));
            cerrada = !f->IsLoaded();
        });
        // The window's end shows its own progress window while it lets go of the manager.
        QStringList avances;
        // A timer of interval 0 fires on each pass of the event loop, so it catches a progress
        // window that is open only briefly. Each title is kept once, however often it is seen, and
        // the list must end with exactly one.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (forms::Form* f : forms::Form::Forms())
                if (auto* avance = dynamic_cast<Comun_Formularios::F_AVANCE*>(f); avance && avance->IsVisible())
                    if (!avances.contains(avance->lblTitulo().Caption()))
                        avances << avance->lblTitulo().Caption();
        });
        vigia.start(0);
        g.MostrarVentana();
        vigia.stop();
        EXPECT_EQ(avances, QStringList{texto("M_DESCARGA")});
        EXPECT_TRUE(visto);
        EXPECT_TRUE(cerrada) << "the call returned only after the window closed";
        // Once the call is over the manager has let go of the wizard, and the loop below checks
        // that no form of that name stays in the list of forms.
        EXPECT_EQ(g.Ventana(), nullptr);
        for (forms::Form* f : forms::Form::Forms())
            EXPECT_NE(f->Name(), "F_IMPORTAR");
    }
}

TEST_F(Ventana, TheManagersQuestionGoesThroughTheOpenWindow)
{
    // Starts at a value that is neither an answer nor the 0 expected without a window, so a
    // question that was never asked shows up.
    int respuesta = -1;
    CuandoVisible(gestor, [&](F_IMPORTAR&) {
        cajas.Expect(QStringLiteral("¿Sustituir la declaración?"), vb::vbYes, gestor.Ventana()->Caption());
        respuesta = gestor.PreguntaSiNo(QStringLiteral("¿Sustituir la declaración?"));
        EXPECT_EQ(cajas.Last().style, vb::vbQuestion | vb::vbYesNo);
        // The window is on step 0, so this closes it without another box and ends the wait below.
        gestor.Ventana()->Window()->close();
    });
    gestor.MostrarVentana();
    EXPECT_EQ(respuesta, vb::vbYes);
    // Without an open window there is nothing to ask through, and the result is 0, which is
    // neither Yes nor No. No box is announced to the recorder because none may come.
    EXPECT_EQ(gestor.PreguntaSiNo(QStringLiteral("¿Otra?")), 0);
}

TEST_F(Ventana, StepZeroWantsAnExistingFileAndAFormat)
{
    F_IMPORTAR_Prueba f;
    Abrir(f);
    // The checks below compare the application's focus widget, which is only set while the window
    // is active.
    ASSERT_TRUE(testing_support::WaitUntilActive(f.Window()));
    EXPECT_EQ(f.cboFormato().ListIndex(), 0) << "the only format is chosen";

    // Blanks alone count as no file, so this gives the notice for a missing name and not the one
    // for a file that isn't found.
    f.txt(0).SetText(QStringLiteral("   "));
    // Pulsar sends its key straight to the button without moving the focus. Putting the focus here
    // first means that finding it in the box afterwards is the wizard's doing.
    f.cmd(1).SetFocus();
    EsperarAviso(f, "M_ERROR_FALTA_FICHERO");
    Pulsar(f.cmd(1));
    EXPECT_EQ(cajas.Last().style, vb::vbExclamation);
    EXPECT_EQ(QApplication::focusWidget(), f.txt(0).Edit());
    EXPECT_EQ(f.Paso(), 0);

    f.txt(0).SetText(dir.file("no_existe.txt"));
    f.cmd(1).SetFocus();
    EsperarAviso(f, "M_ERROR_FICHERO_NO_ENCONTRADO");
    Pulsar(f.cmd(1));
    EXPECT_EQ(QApplication::focusWidget(), f.txt(0).Edit());
    // The name is stored only once the file has been found, so neither refused attempt has left a
    // trace.
    EXPECT_EQ(Ini("Fichero"), "<nada>");
    EXPECT_EQ(f.procesados, 0);

    // Focus in the box selects its text.
    f.cmd(1).SetFocus();
    // The selection is made when the box gains the focus, so the focus had to be elsewhere before
    // this.
    f.txt(0).SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.txt(0).SelText(), dir.file("no_existe.txt"));

    f.txt(0).SetText(datos);
    Pulsar(f.cmd(1));
    EXPECT_EQ(f.Paso(), 1);
    EXPECT_EQ(Ini("Fichero"), datos);
    EXPECT_EQ(f.cargados, 1);
    EXPECT_EQ(f.procesados, 1);
    EXPECT_EQ(f.lblFichero().Caption(), datos);
    // The file of SetUp has 1234 bytes, shown as "1.234 " and the word for bytes in the manager's
    // language.
    EXPECT_EQ(f.lblTama().Caption(), QStringLiteral("1.234 ") + Mensaje("M_BYTES"));
    EXPECT_EQ(f.lblMensajePasoTitulo().Caption(), Mensaje("M_MSG_PASO_1_TITULO"));
}

TEST_F(Ventana, WithoutFormatsStepZeroStoresTheFileAndAsksForOne)
{
    // The fixture's manager already has a format, so this case needs one of its own on the same
    // settings file.
    clsGesImportacion sinFormatos;
    sinFormatos.StrFicheroINI = ini;
    ASSERT_TRUE(sinFormatos.booInicializar(Referencia()));
    F_IMPORTAR_Prueba f;
    f.objGesImportacion = &sinFormatos;
    f.Show();
    ASSERT_TRUE(testing_support::WaitUntilActive(f.Window()));
    EXPECT_EQ(f.cboFormato().ListCount(), 0);
    // An empty list has no entry to preselect, and -1 stands for no choice; that is what Next
    // refuses below.
    EXPECT_EQ(f.cboFormato().ListIndex(), -1);
    f.txt(0).SetText(datos);
    cajas.Expect(sinFormatos.objGestorMensajes->strMensaje(QStringLiteral("M_SELECCIONAR_FORMATO")), vb::vbOK,
                 f.Caption());
    Pulsar(f.cmd(1));
    EXPECT_EQ(Ini("Fichero"), datos) << "stored before the format was found missing";
    EXPECT_EQ(QApplication::focusWidget(), f.cboFormato().Combo());
    EXPECT_EQ(f.Paso(), 0);
    EXPECT_EQ(f.procesados, 0);
}

TEST_F(Ventana, TheStoredCharacterSetIsPreselectedAndAPickIsStoredAtOnce)
{
    struct Caso {
        const char* valor;
        int juego;
    };
    // The list has only the entries 0 and 1. An empty text, "x", a number past the end such as "7"
    // and one below it such as "-1" all fall back to 0, and the stored text still reads as it was
    // written.
    for (const Caso& c : {Caso{"1", 1}, Caso{"0", 0}, Caso{"", 0}, Caso{"7", 0}, Caso{"x", 0}, Caso{"-1", 0}}) {
        Escribir("Juego Caracteres", QString::fromLatin1(c.valor));
        // The setting is read at load, so each value needs a new wizard opened after it is
        // written.
        F_IMPORTAR f;
        Abrir(f);
        EXPECT_EQ(f.cboJuego().ListIndex(), c.juego) << c.valor;
        EXPECT_EQ(Ini("Juego Caracteres"), c.valor) << "loading stores nothing";
    }

    // The stored format is preselected too, and choosing one stores nothing.
    ASSERT_TRUE(gestor.booAgregarFormato(QStringLiteral("LOG"), Referencia(), QStringLiteral("MI_FORMATO_LOG"),
                                         QStringLiteral("Registro"), false));
    // The loop has left "-1" in the file; a known 0 makes the Down key below move from 0 to 1.
    Escribir("Juego Caracteres", QStringLiteral("0"));
    Escribir("Formato Importacion", QStringLiteral("1"));
    F_IMPORTAR f;
    Abrir(f);
    EXPECT_EQ(f.cboFormato().List(1), "Registro");
    EXPECT_EQ(f.cboFormato().ListIndex(), 1);
    QTest::keyClick(f.cboJuego().Combo(), Qt::Key_Down);
    EXPECT_EQ(f.cboJuego().ListIndex(), 1);
    EXPECT_EQ(Ini("Juego Caracteres"), "1");
    QTest::keyClick(f.cboJuego().Combo(), Qt::Key_Up);
    EXPECT_EQ(Ini("Juego Caracteres"), "0");
    // The character set is stored at each pick, the format is not: the list goes from 1 to 0 while
    // the file still says "1".
    QTest::keyClick(f.cboFormato().Combo(), Qt::Key_Up);
    EXPECT_EQ(f.cboFormato().ListIndex(), 0);
    EXPECT_EQ(Ini("Formato Importacion"), "1");
}

TEST_F(Ventana, TheFileChooserFillsTheBoxAndACancelWritesTheLastChoiceBack)
{
    F_IMPORTAR f;
    Abrir(f);
    // The chooser starts in the folder of the path in the box, cut after its last slash:
    // "/datos/antiguo/fichero.txt" gives "/datos/antiguo/".
    f.txt(0).SetText(QStringLiteral("/datos/antiguo/fichero.txt"));
    // Cancelled before anything was chosen: nothing changes.
    cajas.ExpectFile(QString(), true);
    Pulsar(f.cmdBuscar());
    EXPECT_EQ(f.txt(0).Text(), "/datos/antiguo/fichero.txt");
    EXPECT_EQ(Ini("Fichero"), "<nada>");
    // The filter is made of pairs, a description and its pattern, all joined by bars, with all
    // files first and text files second.
    EXPECT_EQ(cajas.LastFileChoice().Filter,
              Mensaje("M_TODOS") + QStringLiteral("|*.*|") + Mensaje("M_TEXTO") + QStringLiteral("|*.txt"));
    EXPECT_EQ(cajas.LastFileChoice().InitialDir, "/datos/antiguo/");

    cajas.ExpectFile(datos);
    Pulsar(f.cmdBuscar());
    EXPECT_EQ(f.txt(0).Text(), datos);
    EXPECT_EQ(Ini("Fichero"), datos);

    // A name without a slash has no folder to start from, so the initial directory is expected to
    // be empty.
    f.txt(0).SetText(QStringLiteral("sin_carpeta.txt"));
    // Box and file now both hold something other than the last choice. Finding datos in both after
    // the cancel shows that the wizard wrote back the name the dialog had kept; the first cancel
    // changed nothing because there was no such name yet.
    Escribir("Fichero", QStringLiteral("otro"));
    cajas.ExpectFile(QString(), true);
    Pulsar(f.cmdBuscar());
    EXPECT_EQ(cajas.LastFileChoice().InitialDir, "");
    EXPECT_EQ(cajas.LastFileChoice().FileName, datos) << "the dialog keeps the name last chosen";
    EXPECT_EQ(f.txt(0).Text(), datos);
    EXPECT_EQ(Ini("Fichero"), datos);
}

TEST_F(Ventana, WithNothingExistingTheQuestionIsSkippedAndTheImportRunsWithTheWindowDisabled)
{
    F_IMPORTAR_Prueba f;
    // The flag existe is left false, so the processing reports no existing records and step 2 has
    // nothing to ask.
    AlPaso1(f);
    EXPECT_TRUE(f.cmd(0).Enabled()) << "Previous on step 1 leads back to the choice of file";
    Pulsar(f.cmd(1));
    ASSERT_EQ(f.Paso(), 2);
    EXPECT_EQ(f.cmd(1).Caption(), Mensaje("M_IMPORTAR"));
    EXPECT_TRUE(f.cmd(0).Enabled());
    // The question of what to do with the data already in the program is not shown, greyed or not.
    for (int i = 0; i <= 3; ++i)
        EXPECT_FALSE(f.lblFrase(i).Visible()) << i;
    EXPECT_FALSE(f.opt(0).Visible());
    EXPECT_FALSE(f.opt(1).Visible());
    EXPECT_EQ(f.lblMensajePasoExplicacion().Caption(), Mensaje("M_MSG_PASO_2_SIN_EXISTENTES"));

    bool deshabilitada = false;
    // Set only now, when the processing is over, so it runs just once, in the middle of the
    // import. A button, a box and a list stand for the window's controls.
    f.durante = [&] { deshabilitada = !f.cmd(2).Enabled() && !f.txt(0).Enabled() && !f.lstErrores().Enabled(); };
    Pulsar(f.cmd(1));
    // The import started without any box: with nothing existing, no answer is demanded although
    // neither option is chosen.
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(f.Paso(), 3);
    EXPECT_EQ(f.importados, 1);
    EXPECT_TRUE(deshabilitada);
    EXPECT_TRUE(f.cmd(2).Enabled());
    EXPECT_TRUE(f.lstErrores().Enabled());
    EXPECT_FALSE(f.cmd(1).Enabled()) << "no Next on the last step";
    EXPECT_FALSE(f.cmd(0).Enabled());
    // The button read "Import" on step 2; its caption goes back to that of Next even though it is
    // disabled here.
    EXPECT_EQ(f.cmd(1).Caption(), Mensaje("M_SIGUIENTE"));
}

TEST_F(Ventana, WithExistingRecordsAnAnswerIsNeededAndItsTextSelectsIt)
{
    F_IMPORTAR_Prueba f;
    // Has to come before AlPaso1, whose press on Next runs the processing that reads it.
    f.existe = true;
    AlPaso1(f);
    Pulsar(f.cmd(1));
    ASSERT_EQ(f.Paso(), 2);
    EXPECT_TRUE(f.opt(0).Enabled());
    EXPECT_TRUE(f.lblFrase(2).Enabled());
    // Neither option is chosen yet, so Next must give the notice, stay on step 2 and leave the
    // import alone.
    EsperarAviso(f, "M_ERROR_SELECCION");
    Pulsar(f.cmd(1));
    EXPECT_EQ(f.Paso(), 2);
    EXPECT_EQ(f.importados, 0);

    // The sentences are numbered two above their options: lblFrase(2) belongs to opt(0) and
    // lblFrase(3) to opt(1). Sentences 0 and 1 have no option.
    QTest::mouseClick(f.lblFrase(3).Widget(), Qt::LeftButton);
    EXPECT_TRUE(f.opt(1).Value());
    QTest::mouseClick(f.lblFrase(2).Widget(), Qt::LeftButton);
    EXPECT_TRUE(f.opt(0).Value());
    EXPECT_FALSE(f.opt(1).Value());
    QTest::mouseClick(f.lblFrase(1).Widget(), Qt::LeftButton);
    EXPECT_TRUE(f.opt(0).Value()) << "the question itself selects nothing";

    // Previous shows the results again without processing; coming back clears the answer.
    Pulsar(f.cmd(0));
    EXPECT_EQ(f.Paso(), 1);
    // Still 1, as after the first Next: neither Previous nor the Next that follows reads the file
    // again.
    EXPECT_EQ(f.procesados, 1);
    EXPECT_EQ(f.cargados, 1);
    Pulsar(f.cmd(1));
    EXPECT_EQ(f.Paso(), 2);
    EXPECT_FALSE(f.opt(0).Value());
    EXPECT_FALSE(f.opt(1).Value());
    // Setting the value directly counts as an answer just as a click does, so the same button that
    // was refused before now runs the import.
    f.opt(1).SetValue(true);
    Pulsar(f.cmd(1));
    EXPECT_EQ(f.Paso(), 3);
    EXPECT_EQ(f.importados, 1);
}

TEST_F(Ventana, TheFirstAnswerCanBeWithheld)
{
    // Set before the wizard is opened. It withholds option 0 and the sentence beside it, while
    // option 1 and the introductory sentence stay enabled.
    gestor.BooHabilitarOpt0 = false;
    F_IMPORTAR_Prueba f;
    f.existe = true;
    AlPaso1(f);
    Pulsar(f.cmd(1));
    EXPECT_FALSE(f.opt(0).Enabled());
    EXPECT_FALSE(f.lblFrase(2).Enabled());
    EXPECT_TRUE(f.opt(1).Enabled());
    EXPECT_TRUE(f.lblFrase(3).Enabled());
    EXPECT_TRUE(f.lblFrase(0).Enabled());
    // A disabled first answer does not count as one while records exist.
    EsperarAviso(f, "M_ERROR_SELECCION");
    Pulsar(f.cmd(1));
    EXPECT_EQ(f.Paso(), 2);
}

TEST_F(Ventana, ButtonsOfTheRejectedRecordsAndOfTheErrorsShowOnlyOnStepOne)
{
    for (const bool errores : {true, false}) {
        SCOPED_TRACE(errores);
        // Governs cmd(4) alone; cmd(3) is expected on step 1 in both rounds.
        gestor.BooHabilitarButonLErrores = errores;
        F_IMPORTAR_Prueba f;
        Abrir(f);
        EXPECT_FALSE(f.cmd(3).Visible());
        EXPECT_FALSE(f.cmd(4).Visible());
        f.txt(0).SetText(datos);
        Pulsar(f.cmd(1));
        EXPECT_TRUE(f.cmd(3).Visible());
        EXPECT_EQ(f.cmd(3).Caption(), Mensaje("M_REGISTROS_RECHAZADOS"));
        EXPECT_EQ(f.cmd(4).Visible(), errores);
        Pulsar(f.cmd(1));
        EXPECT_FALSE(f.cmd(3).Visible());
        EXPECT_FALSE(f.cmd(4).Visible());
        // No records exist in this test, so step 2 needs no answer and this press runs the import
        // and leads to step 3.
        Pulsar(f.cmd(1));
        EXPECT_FALSE(f.cmd(3).Visible());
        EXPECT_FALSE(f.cmd(4).Visible());
    }
}

// Alt and a letter presses one button on every step, in either language (Next and Exit, Import and
// Exit, Previous and the errors' list were once one key); every button has its letter, and each option
// of the third step the letter of its sentence.
TEST_F(Ventana, NoTwoButtonsOfAStepShareAnAccessKey)
{
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        clsGesImportacion g;
        g.StrFicheroINI = ini;
        g.strModelo = QStringLiteral("349");
        g.strIdioma = QString::fromLatin1(idioma);
        // With the errors' button allowed, step 1 shows its fullest set of buttons, where two
        // equal letters are most likely to meet.
        g.BooHabilitarButonLErrores = true;
        ASSERT_TRUE(g.booInicializar(Referencia()));
        ASSERT_TRUE(g.booAgregarFormato(QStringLiteral("QUILLEN"), Referencia(), QStringLiteral("MI_FORMATO_ENTRADA"),
                                        QStringLiteral("Declaraciones 349"), false));
        F_IMPORTAR_Prueba f;
        // Makes step 2 show its options, whose letters would otherwise not be there to compare.
        f.existe = true;
        // The wizard is shown directly and not through MostrarVentana, so the test hands it the
        // language itself.
        f.strIdioma = g.strIdioma;
        f.objGesImportacion = &g;
        f.Show();
        QApplication::processEvents();
        f.txt(0).SetText(datos);
        for (int paso = 0; paso <= 3; ++paso) {
            ASSERT_EQ(f.Paso(), paso);
            EXPECT_EQ(testing_support::SharedAccessKeys(f.Window()), QStringList()) << "step " << paso;
            EXPECT_EQ(testing_support::MissingAccessKeys(f.Window()), QStringList()) << "step " << paso;
            if (paso == 2) {
                // Each option is chosen by the letter of the sentence beside it.
                for (int opcion : {1, 0}) {
                    // The sequence is Alt with the letter after the ampersand, as "Si&guiente"
                    // gives Alt+G; it is empty for a caption without one, and reading its first
                    // key would then be out of range.
                    const QKeySequence letra = QKeySequence::mnemonic(f.lblFrase(opcion + 2).Caption());
                    ASSERT_FALSE(letra.isEmpty()) << f.lblFrase(opcion + 2).Caption().toStdString();
                    ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), letra[0].key(), letra[0].keyboardModifiers()));
                    // The key takes the way through the window, so the option may change a moment
                    // later, and the test waits for it.
                    EXPECT_TRUE(QTest::qWaitFor([&] { return f.opt(opcion).Value(); }, testing_support::kXServerWait))
                        << "option " << opcion;
                }
                // Next on this step needs an answer, and setting one here lets the walk go on
                // whatever the letters have done.
                f.opt(1).SetValue(true);
            }
            if (paso < 3)
                Pulsar(f.cmd(1));
        }
        f.Unload();
    }
}

TEST_F(Ventana, TheLastEntityThatAsksGivesTheQuestionItsTexts)
{
    // Builds an entity with its four sentences, wrapped as the variant that the manager's
    // collection holds.
    const auto entidad = [](const QString& nombre, const QStringList& frases) {
        auto e = std::make_shared<DKLIB_GIMP::clsEntidad>();
        e->strNombre = nombre;
        for (const QString& frase : frases)
            e->colFrases->Add(frase);
        return vb::ToVariant(std::static_pointer_cast<vb::Object>(e));
    };
    // Replaces the manager's collection, so that only these three entities decide the texts.
    gestor.colEntidades = vb::Collection::New();
    gestor.colEntidades->Add(entidad("A", {"a1", "a2", "a3", "a4"}), "A");
    gestor.colEntidades->Add(entidad("C", {"c1", "c2", "c3", "c4"}), "C");
    // The first sentence "-" marks an entity that does not ask. So A gives its texts, C puts its
    // own in their place, and B, though last, is passed over: the wizard shows c1 to c4.
    gestor.colEntidades->Add(entidad("B", {"-", "b2", "b3", "b4"}), "B");
    gestor.strNotaPaso2 = QStringLiteral("Las operaciones se suman.");
    {
        // The texts are taken at load. The block ends this wizard before the collection changes,
        // and a second one is opened afterwards.
        F_IMPORTAR f;
        Abrir(f);
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(f.lblFrase(k).Caption(), QStringLiteral("c%1").arg(k + 1));
        EXPECT_TRUE(f.lblNotaPaso2().Visible());
        EXPECT_EQ(f.lblNotaPaso2().Caption(), "Las operaciones se suman.");
    }
    // Without an entity that asks, the design texts stay.
    gestor.colEntidades->Remove("A");
    gestor.colEntidades->Remove("C");
    F_IMPORTAR f;
    Abrir(f);
    EXPECT_EQ(f.lblFrase(0).Caption(), "Alguno de los retenedores del fichero ya existe en el programa _");
}

TEST_F(Ventana, ClosingAsksOnlyOnStepsOneAndTwoAndNeverWhileBusy)
{
    {
        // Each block has a wizard of its own, since a closed one cannot serve for the next case.
        F_IMPORTAR_Prueba f;
        Abrir(f);
        Pulsar(f.cmd(2));
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_FALSE(f.booActivo);
    }
    {
        F_IMPORTAR_Prueba f;
        AlPaso1(f);
        // Answering No must leave the window loaded and active, so the same wizard can go on to
        // step 2.
        cajas.Expect(Mensaje("M_CONFIRMAR"), vb::vbNo, f.Caption());
        Pulsar(f.cmd(2));
        EXPECT_EQ(cajas.Last().style, vb::vbQuestion | vb::vbYesNo);
        EXPECT_TRUE(f.IsVisible());
        EXPECT_TRUE(f.booActivo);
        Pulsar(f.cmd(1));
        ASSERT_EQ(f.Paso(), 2);
        // The window's close box asks too.
        cajas.Expect(Mensaje("M_CONFIRMAR"), vb::vbNo, f.Caption());
        f.Window()->close();
        QApplication::processEvents();
        EXPECT_TRUE(f.IsVisible());
        cajas.Expect(Mensaje("M_CONFIRMAR"), vb::vbYes, f.Caption());
        f.Window()->close();
        QApplication::processEvents();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_FALSE(f.booActivo);
    }
    {
        F_IMPORTAR_Prueba f;
        AlPaso1(f);
        Pulsar(f.cmd(1));
        Pulsar(f.cmd(1));
        ASSERT_EQ(f.Paso(), 3);
        // No answer is announced to the recorder: with the import done, Exit closes without
        // asking.
        Pulsar(f.cmd(2));
        EXPECT_FALSE(f.IsLoaded());
    }
    {
        // While the file is processed the window refuses to close, silently.
        F_IMPORTAR_Prueba f;
        // Starts as true, so the false expected below can only come from the refused Unload, and
        // the test fails if the action never ran.
        bool cerrada = true;
        // Drops what was recorded in the blocks above, so the count at the end speaks of this one
        // alone.
        cajas.Clear();
        // Tries both ways of closing, the form's own call and the window's close box, and lets the
        // events run while the work is still under way, so a close that was only queued would also
        // show. It is set before AlPaso1 in order to run during the processing.
        f.durante = [&] {
            cerrada = f.Unload();
            f.Window()->close();
            QApplication::processEvents();
        };
        AlPaso1(f);
        EXPECT_FALSE(cerrada);
        EXPECT_TRUE(f.IsVisible());
        EXPECT_EQ(cajas.Count(), 0);
    }
}

TEST_F(Ventana, MovesUpOnceWhenFirstShown)
{
    F_IMPORTAR f;
    f.objGesImportacion = &gestor;
    // Abrir is not used because it runs the events, and the move belongs to the activation that
    // they bring. The position has to be read between Show and those events.
    f.Show();
    const int arriba = f.Top();
    ASSERT_TRUE(testing_support::WaitUntilActive(f.Window()));
    QApplication::processEvents();
    // The window rises by 110, give or take 15, so a rise from 95 to 125 passes.
    EXPECT_NEAR(f.Top(), arriba - 110, 15);
    const int movida = f.Top();
    // Later activations move nothing.
    QMainWindow otra;
    otra.show();
    // Giving the other window the focus and taking it back activates the wizard a second time; the
    // position must then be exactly the same.
    ASSERT_TRUE(testing_support::ActivateAsAClick(&otra));
    ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    QApplication::processEvents();
    EXPECT_EQ(f.Top(), movida);
}

TEST_F(Ventana, OnStepOneTheButtonsShowTheImportLogAndTheErrorTree)
{
    F_IMPORTAR_Prueba f;
    AlPaso1(f);
    const QString log = f.mstrFicheroLog;
    EXPECT_TRUE(log.endsWith(QStringLiteral("/Importacion.Log")));
    {
        QFile fichero(log);
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        // Four lines, each ended by CR and LF, two of them a single blank. The viewer must get
        // them without their line ends, keep the blank ones, and add no fifth entry for what
        // follows the last line end.
        fichero.write("      1  registro\r\n \r\n          * error\r\n \r\n");
    }
    QStringList lineas;
    {
        // The driver must be waiting before the button is pressed. It copies the viewer's messages
        // while that window is still open and then unloads it.
        testing_support::DialogDriver conductor;
        conductor.Then<Comun_Formularios::F_MOSTRAR>(
            QStringLiteral("F_MOSTRAR"), std::function<void(Comun_Formularios::F_MOSTRAR&)>([&](auto& visor) {
                for (const QVariant& v : *visor.colMensajes)
                    lineas << v.toString();
                visor.Unload();
            }));
        Pulsar(f.cmd(3));
    }
    // The path was chosen by the wizard and not taken from dir, so the test removes the file
    // itself.
    QFile::remove(log);
    EXPECT_EQ(lineas, (QStringList{"      1  registro", " ", "          * error", " "}));
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);

    // The error tree shows what the importer put in it.
    gestor.objArbolErrores().Inicializar();
    // The group comes first, since the error below is hung on it by its key K_1.
    gestor.objArbolErrores().AgregarGrupo(QStringLiteral("Declarante B00000000"), QStringLiteral("K_1"), QString(),
                                          true, QStringLiteral("ERROR"));
    ASSERT_TRUE(gestor.objArbolErrores().booAgregarError(QStringLiteral("K_1"), QStringLiteral("NIF erróneo"),
                                                         QStringLiteral("NIF"), QStringLiteral("B00000000")));
    QString titulo;
    {
        testing_support::DialogDriver conductor;
        conductor.Then<Comun_Formularios::F_ARBOL_ERRORES>(
            QStringLiteral("F_ARBOL_ERRORES"),
            std::function<void(Comun_Formularios::F_ARBOL_ERRORES&)>([&](auto& arbol) {
                // The caption is copied before the window is unloaded and compared once the press
                // has returned.
                titulo = arbol.Caption();
                arbol.Unload();
            }));
        Pulsar(f.cmd(4));
    }
    EXPECT_EQ(titulo, Mensaje("M_LISTA_ERRORES"));
}
