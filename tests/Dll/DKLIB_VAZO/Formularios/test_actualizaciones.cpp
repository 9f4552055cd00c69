// The update manager and its wizard against the HTTPS test server: the due rule, the silent check
// at start-up (with the warning after an unfinished one), and the wizard's three steps driven by
// keys, offscreen, with the clock set.
#include "Comun/VUV_FINI.h"
#include "DKLIB_VAZO/Formularios/F_TZK_FTP.h"
#include "DKLIB_VAZO/Formularios/clsGesActualiz.h"
#include "DKLIB_VAZO/Formularios/frmAviso.h"
#include "DKLIB_VAZO/UpdateSteps.h"
#include "forms/Controls.h"
#include "forms/ListView.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/Undeletable.h"
#include "vb/Clock.h"
#include "win/DocumentOpener.h"

#include "../ServidorActualizaciones.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

using actualizaciones_prueba::Arbol;
using DKLIB_VAZO_Formularios::clsGesActualiz;
using DKLIB_VAZO_Formularios::F_TZK_FTP;
using DKLIB_VAZO_Formularios::frmAviso;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The same address goes into the INI's [GesAct] section for the silent check and into
// strArchivoActualizaciones for the wizard, so both routes look for one description file.
const QString kDireccion = QStringLiteral("https://actualizaciones.example/dekor/ACTUALIZACION.IAV");
// The two halves of the silent check's message. The version and date stand between them when there
// is something newer; otherwise only line breaks do, so the message alone does not tell whether a
// version was found.
const QString k62 = QStringLiteral("Tiene disponible una nueva versión de la aplicación");
const QString k63 = QStringLiteral("¿Desea acceder al módulo de búsqueda y descarga de actualizaciones?");

// The key goes straight to the button's widget, whatever has the focus. The call returns once the
// button's handler has finished, downloads and message boxes included, so anything that must
// happen meanwhile has to be queued before it: an expected box, a dialog step or a timer.
void PulsarBoton(forms::Control& boton)
{
    QTest::keyClick(boton.Widget(), Qt::Key_Space);
}

// The status lines the wizard shows, in order: each one lets events run, and a zero timer reads it
// then. `alVer` acts on a line as it is shown.
class LineasDeEstado {
public:
    // The timer's lambda keeps references to the wizard and to this object, so it must be declared
    // after the wizard and go out of scope before it. It sees lines only while the wizard lets
    // events run, that is, during a PulsarBoton call.
    explicit LineasDeEstado(F_TZK_FTP& f, std::function<void(const QString&)> alVer = {})
    {
        QObject::connect(&m_vigia, &QTimer::timeout, [&f, this, alVer] {
            const QString linea = f.lblStatus().Caption();
            // The timer fires many times while one caption stands, so an empty caption or a repeat
            // of the last recorded one is passed over. A line that comes back after a different
            // one is recorded again.
            if (linea.isEmpty() || (!lineas.isEmpty() && lineas.last() == linea))
                return;
            // Recorded before alVer is called, so a callback that looks at the list finds the
            // current line at its end.
            lineas << linea;
            if (alVer)
                alVer(linea);
        });
        m_vigia.start(0);
    }
    // The lines of the wizard's stages among them (the download's progress lines left out).
    QStringList Etapas(const QStringList& etapas) const
    {
        // Only whole captions equal to a stage count, in the order they were shown. Leaving lines
        // out can bring two equal stages together: "Iniciando descarga ...", a progress line,
        // "Iniciando descarga ..." are three entries in lineas but a single stage here.
        QStringList r;
        for (const QString& l : lineas)
            if (etapas.contains(l) && (r.isEmpty() || r.last() != l))
                r << l;
        return r;
    }
    QStringList lineas;

private:
    // Declared after the list it fills, so it is destroyed first and no tick can reach a list that
    // is already gone.
    QTimer m_vigia;
};

// The tests pick these by position, so the order matters: 0 to 2 are the search step, and a fresh
// download shows 3, 0, 4, 5, 6. The texts are the Spanish ones and match only a wizard created
// with "C".
const QStringList kEtapas = {
    QStringLiteral("Iniciando descarga ..."),
    QStringLiteral("Cargando fichero de configuración ..."),
    QStringLiteral("Comprobando versión ..."),
    QStringLiteral("Comprobando descargas ..."),
    QStringLiteral("Comprobando tamaño del archivo descargado ..."),
    QStringLiteral("Comprobando la integridad del archivo descargado ..."),
    QStringLiteral("Guardando el archivo descargado ..."),
};

// The notice answered as a user switching the automatic check off: the second option, then Aceptar.
void ApagarEnElAviso(DialogDriver& dialogos)
{
    // Must be called before the check that opens the notice, because the notice is answered while
    // that check is still running. Space on the option's own widget chooses it before the button
    // accepts.
    dialogos.Then<frmAviso>(QStringLiteral("frmAviso"), [](frmAviso& a) {
        QTest::keyClick(a.opt(1).Widget(), Qt::Key_Space);
        PulsarBoton(a.cmdAceptar());
    });
}

TEST(ActualizacionesTablas, WindowsMatchTheirTables)
{
    F_TZK_FTP f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_TZK_FTP::Controles));
    frmAviso a;
    EXPECT_TRUE(testing_support::MatchesTable(a, frmAviso::Controles));
}

TEST(ActualizacionesPlazo, TheDueRule)
{
    // A fixed day handed to the rule, so these cases do not depend on the clock.
    const QDate hoy(2013, 3, 10);
    struct Caso {
        QString ultima;
        int periodo;
        bool debida;
    };
    // The distance in days counts in both directions. With a period of 7, 04/03 is 6 days back and
    // not due, while 03/03 is 7 days back and due; 16/03 is 6 days ahead and not due, while 18/03
    // is 8 days ahead and due. A period of 0 or below is due even on the same day, and so is a
    // date that is empty, unreadable or not in the calendar, such as 31/02.
    const Caso casos[] = {
        {QStringLiteral("01/01/2000"), 0, true},  {QStringLiteral("10/03/2013"), 0, true},
        {QStringLiteral("04/03/2013"), 7, false}, {QStringLiteral("03/03/2013"), 7, true},
        {QStringLiteral("16/03/2013"), 7, false}, {QStringLiteral("18/03/2013"), 7, true},
        {QString(), 7, true},                     {QStringLiteral("ayer"), 7, true},
        {QStringLiteral("31/02/2013"), 7, true},  {QStringLiteral("10/03/2013"), -3, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(clsGesActualiz::booComprobacionDebida(c.ultima, c.periodo, hoy), c.debida)
            << c.ultima.toStdString() << " " << c.periodo;
}

// Each test starts with an INI that holds only the description's address, and with the clock
// stopped at 10/03/2013 09:30:00. Tests add the [Actualizacion] keys they need with Escribir,
// publish a package if one is to be found, then run either the silent check or the wizard and read
// the keys back with Leer.
class Actualizaciones : public actualizaciones_prueba::ServidorActualizaciones {
protected:
    void SetUp() override
    {
        ServidorActualizaciones::SetUp();
        // A stopped clock lets the tests compare the stored date and time exactly, and makes the
        // distance to 01/01/2013 a constant 68 days.
        vb::SetNow(QDateTime(QDate(2013, 3, 10), QTime(9, 30, 0)));
        // No [Actualizacion] section is written: the automatic check starts switched off, and a
        // key that a test finds there later was put there by the test or by the code it ran.
        WriteBytes(Ini(), ("[GesAct]\r\nArchivo=" + kDireccion + "\r\n").toUtf8());
    }
    void TearDown() override
    {
        // The fixed time is not held by this fixture, so it is taken off here to keep it out of
        // the tests that run afterwards.
        vb::SetNow(QDateTime());
        ServidorActualizaciones::TearDown();
    }
    QString Ini() const { return m_dir.file(QStringLiteral("programa/DEKOR_2012.INI")); }
    QString Leer(const char* clave) const
    {
        // The default is a text the program would not store, which tells a missing key apart from
        // an empty one.
        return VUV_FINI::strLeerValorINI(Ini(), QStringLiteral("Actualizacion"), QString::fromLatin1(clave),
                                         QStringLiteral("<falta>"));
    }
    void Escribir(const char* clave, const QString& valor) const
    {
        // A failed assertion here leaves only this helper; the test is marked as failed but runs
        // on.
        ASSERT_TRUE(VUV_FINI::GrabarValorINI(Ini(), QStringLiteral("Actualizacion"), QString::fromLatin1(clave), valor));
    }
    // The silent check of a program 3.0.0.
    void Comprobar(bool& nueva, QString& mensaje, int major = 3, int minor = 0)
    {
        // A new manager for each call, so what one check passes on to the next is only what it
        // left on disk: the INI keys, the log and the working folder.
        clsGesActualiz gestor;
        gestor.bytClavePublica = m_clave.Publica();
        gestor.ComprobarActualizaciones(true, QStringLiteral("C"), Ini(), major, minor, 0,
                                        m_dir.file(QStringLiteral("trabajo")), nueva, mensaje);
    }
    // The wizard of a program of that version, shown modeless so that the test presses its keys.
    std::unique_ptr<F_TZK_FTP> Asistente(const QString& idioma = QStringLiteral("C"), int major = 3, int minor = 0)
    {
        // The constructor takes the program folder and deletes the log of an earlier run from it,
        // so a test that wants to look at an old log has to do so before this call.
        auto f = std::make_unique<F_TZK_FTP>(Programa());
        // The manager and the wizard each hold the public key. Both get the one that belongs to
        // this fixture's key pair.
        m_gestor.bytClavePublica = m_clave.Publica();
        f->strArchivoINI = Ini();
        f->strArchivoActualizaciones = kDireccion;
        f->strCarpetaTrabajo = m_dir.file(QStringLiteral("trabajo"));
        f->booLogActivado = true;
        f->booPruebas = true;
        f->lngAppMajor = major;
        f->lngAppMinor = minor;
        auto tabla = std::make_shared<DKLIB_VAZO::clsGesMsgDll>();
        tabla->strIdioma = idioma;
        DKLIB_VAZO::B_MAIN::CargarMensajesActualizacion(*tabla);
        f->objGesMsg = tabla;
        // A plain pointer: the manager belongs to the fixture, which outlives the wizards the
        // tests keep in local variables.
        f->objGesActualiz = &m_gestor;
        f->bytClavePublica = m_clave.Publica();
        // Everything above is set before the window is shown. Shown modeless, the call returns at
        // once and the test goes on; a modal one would hold it until the wizard closed.
        f->Show();
        return f;
    }
    QString Programa(const QString& n = QString()) const
    {
        // Without a name this is the folder itself with no slash at its end, the form given to the
        // wizard and to AplicarPendiente; with "VERSION" it is programa/VERSION.
        return m_dir.file(QStringLiteral("programa")) + (n.isEmpty() ? QString() : QLatin1Char('/') + n);
    }
    QString Descargas(const QString& n) const { return m_dir.file(QStringLiteral("trabajo/Descargas/") + n); }
    // Looks through all the forms that exist, not just the wizard, so a notice or any other window
    // left showing counts too.
    static bool Visibles()
    {
        for (forms::Form* f : forms::Form::Forms())
            if (f->IsVisible())
                return true;
        return false;
    }

    clsGesActualiz m_gestor;
};

TEST_F(Actualizaciones, NoCheckWhenOffOrNotDue)
{
    // A newer version is published so that a search run by mistake would show up, both as a
    // request and as a result. The starting values true and "x" prove that the check clears both
    // outputs even when it does nothing.
    Publicar(m_bueno);
    MessageRecorder cajas;
    bool nueva = true;
    QString mensaje = QStringLiteral("x");
    Comprobar(nueva, mensaje); // no "Automatica"
    EXPECT_FALSE(nueva);
    EXPECT_EQ(mensaje, QString());
    Escribir("Automatica", QStringLiteral("S"));
    Escribir("Periodo", QStringLiteral("7"));
    Comprobar(nueva, mensaje); // first run: the default date is today
    EXPECT_FALSE(nueva);
    // With no date stored, today stands in for it: 0 days against a period of 7 is not due. A
    // stored but empty date would be due, as the rule's own test shows. The guard key is still
    // missing because it is written only when a search is going to run.
    EXPECT_TRUE(m_servidor->Peticiones().isEmpty());
    EXPECT_EQ(Leer("CheckAuto"), QStringLiteral("<falta>"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Actualizaciones, ASilentCheckFindsANewerVersionWithoutAWindow)
{
    Publicar(m_bueno);
    // Blanks and lower case still count as switched on, and the key reads "S" after the check.
    Escribir("Automatica", QStringLiteral(" s "));
    // Period 0 is needed for the second check below: the first one stores today as the last check,
    // and any period above 0 would then stop it.
    Escribir("Periodo", QStringLiteral("0"));
    Escribir("FechaUltimaComprobacion", QStringLiteral("01/01/2013"));
    MessageRecorder cajas;
    bool nueva = false;
    QString mensaje;
    bool ventana = false;
    QTimer vigia;
    // Sampled every millisecond whenever the search lets events run. Once true it stays true, so a
    // window that appears and closes again before the end is still noticed.
    QObject::connect(&vigia, &QTimer::timeout, [&] { ventana = ventana || Visibles(); });
    vigia.start(1);
    Comprobar(nueva, mensaje);
    EXPECT_TRUE(nueva);
    EXPECT_EQ(mensaje, k62 + QStringLiteral("\r\n\r\nVersión: 3.1\r\n\r\nFecha de publicación: 15/02/2013\r\n\r\n") + k63);
    EXPECT_FALSE(ventana || Visibles());
    EXPECT_EQ(Leer("CheckAuto"), QStringLiteral("S"));
    EXPECT_EQ(Leer("FechaUltimaComprobacion"), QStringLiteral("10/03/2013"));
    EXPECT_EQ(Leer("HoraUltimaComprobacion"), QStringLiteral("09:30:00"));
    EXPECT_EQ(Leer("Automatica"), QStringLiteral("S"));
    EXPECT_EQ(cajas.Count(), 0);

    // Up to date: no version, the two messages with four line breaks between them.
    Comprobar(nueva, mensaje, 3, 1);
    // The installed version equals the published 3.1, so the place of the version and date stays
    // empty while both fixed texts are still returned.
    EXPECT_FALSE(nueva);
    EXPECT_EQ(mensaje, k62 + QStringLiteral("\r\n\r\n\r\n\r\n") + k63);
}

TEST_F(Actualizaciones, AFailedDownloadLeavesTheLastCheckAsItWas)
{
    // Nothing is published here, which is what makes the download fail. The stored date is 68 days
    // old, so the check is due.
    Escribir("Automatica", QStringLiteral("S"));
    Escribir("FechaUltimaComprobacion", QStringLiteral("01/01/2013"));
    MessageRecorder cajas;
    bool nueva = true;
    QString mensaje;
    Comprobar(nueva, mensaje);
    EXPECT_FALSE(nueva);
    // The old date stays, so the search remains due at the next start. The guard is back at "S"
    // because the search came to an end, even if a failed one; it stays at "N" only when the
    // search is cut off, and that is what brings up the warning.
    EXPECT_EQ(Leer("FechaUltimaComprobacion"), QStringLiteral("01/01/2013"));
    EXPECT_EQ(Leer("CheckAuto"), QStringLiteral("S"));
    EXPECT_EQ(cajas.Count(), 0);
    // The silent search's failure is in the program folder's log.
    const QString log = QString::fromUtf8(ReadBytes(Programa(QStringLiteral("DKLIB_VAZO.LOG"))));
    EXPECT_TRUE(log.startsWith(QStringLiteral("Error en Descarga del archivo de Actualizaciones\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral(" en estado 5\r\n"))) << log.toStdString();
}

TEST_F(Actualizaciones, ALinkInPlaceOfTheLogIsReplacedNotWrittenThrough)
{
    Escribir("Automatica", QStringLiteral("S"));
    Escribir("FechaUltimaComprobacion", QStringLiteral("01/01/2013"));
    // The target lies outside the program folder. Its unchanged content shows both that nothing
    // was written through the link and that replacing the link did not remove the file behind it.
    const QString ajeno = m_dir.file(QStringLiteral("ajeno.txt"));
    WriteBytes(ajeno, "ajeno");
    ASSERT_TRUE(QFile::link(ajeno, Programa(QStringLiteral("DKLIB_VAZO.LOG"))));
    MessageRecorder cajas;
    bool nueva = true;
    QString mensaje;
    Comprobar(nueva, mensaje);
    EXPECT_EQ(ReadBytes(ajeno), QByteArray("ajeno"));
    EXPECT_FALSE(QFileInfo(Programa(QStringLiteral("DKLIB_VAZO.LOG"))).isSymLink());
    EXPECT_TRUE(ReadBytes(Programa(QStringLiteral("DKLIB_VAZO.LOG"))).startsWith("Error en Descarga"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Actualizaciones, AnUnfinishedCheckShowsTheWarning)
{
    Publicar(m_bueno);
    Escribir("Automatica", QStringLiteral("S"));
    Escribir("FechaUltimaComprobacion", QStringLiteral("01/01/2013"));
    // A lower-case guard is taken as unfinished too; the second half of the test uses the
    // upper-case one.
    Escribir("CheckAuto", QStringLiteral("n"));
    MessageRecorder cajas;
    {
        // Retry: the search runs and the guard ends "S".
        DialogDriver dialogos;
        dialogos.Then<frmAviso>(QStringLiteral("frmAviso"), [](frmAviso& a) {
            EXPECT_EQ(a.Caption(), QStringLiteral("Gestión de actualizaciones"));
            EXPECT_EQ(a.opt(1).Caption(), QStringLiteral("Desactivar la opción de búsqueda automática"));
            // Retry is the option already chosen, so accepting without touching anything searches
            // again.
            EXPECT_TRUE(a.opt(0).Value());
            PulsarBoton(a.cmdAceptar());
        });
        bool nueva = false;
        QString mensaje;
        Comprobar(nueva, mensaje);
        EXPECT_TRUE(nueva);
        EXPECT_EQ(Leer("CheckAuto"), QStringLiteral("S"));
    }
    // The search above left the guard at "S" and today's date, so both are put back to reach the
    // warning a second time.
    Escribir("CheckAuto", QStringLiteral("N"));
    Escribir("FechaUltimaComprobacion", QStringLiteral("01/01/2013"));
    // The first half has already made requests; only an unchanged count can show that switching
    // off makes none.
    const int peticiones = int(m_servidor->Peticiones().size());
    {
        // Switch off: "Automatica" "N", the guard stays "N", no search.
        DialogDriver dialogos;
        ApagarEnElAviso(dialogos);
        bool nueva = true;
        QString mensaje;
        Comprobar(nueva, mensaje);
        EXPECT_FALSE(nueva);
        EXPECT_EQ(mensaje, QString());
    }
    EXPECT_EQ(Leer("Automatica"), QStringLiteral("N"));
    EXPECT_EQ(Leer("CheckAuto"), QStringLiteral("N"));
    EXPECT_EQ(m_servidor->Peticiones().size(), peticiones);
    EXPECT_EQ(cajas.Count(), 0);
}

// An INI file that cannot be written: the guard that could not be set runs no search, a switch-off
// that could not be stored is not passed over; each says so in the procedure's box.
TEST_F(Actualizaciones, AGuardOrASwitchOffThatCannotBeStoredIsReported)
{
    Publicar(m_bueno);
    Escribir("Automatica", QStringLiteral("S"));
    Escribir("FechaUltimaComprobacion", QStringLiteral("01/01/2013"));
    const QString errorAcceso = QStringLiteral("Error de acceso a la ruta o el archivo");
    const QString titulo = QStringLiteral("ComprobarActualizaciones");
    {
        // The INI cannot be written while this object lives. The inner block ends it before the
        // next Escribir, which needs the file writable again.
        const testing_support::Undeletable fijo(Ini());
        MessageRecorder cajas;
        cajas.Expect(errorAcceso, vb::vbOK, titulo);
        bool nueva = true;
        QString mensaje;
        Comprobar(nueva, mensaje);
        EXPECT_FALSE(nueva);
        // The check was due and a version was published, so only the guard that could not be
        // stored explains the lack of requests.
        EXPECT_TRUE(m_servidor->Peticiones().isEmpty());
        EXPECT_EQ(cajas.Count(), 1);
    }
    EXPECT_EQ(Leer("CheckAuto"), QStringLiteral("<falta>"));

    Escribir("CheckAuto", QStringLiteral("N"));
    {
        const testing_support::Undeletable fijo(Ini());
        MessageRecorder cajas;
        cajas.Expect(errorAcceso, vb::vbOK, titulo);
        DialogDriver dialogos;
        ApagarEnElAviso(dialogos);
        bool nueva = true;
        QString mensaje;
        Comprobar(nueva, mensaje);
        EXPECT_FALSE(nueva);
        EXPECT_EQ(cajas.Count(), 1);
    }
    // The user's choice was lost, so the key still says "S", yet this run made no search.
    EXPECT_EQ(Leer("Automatica"), QStringLiteral("S"));
    EXPECT_TRUE(m_servidor->Peticiones().isEmpty());
}

TEST_F(Actualizaciones, TheSearchStepByVersion)
{
    Publicar(m_bueno);
    MessageRecorder cajas;
    {
        // Three installed versions against the published 3.1: 3.1 is up to date, 3.2 is ahead, and
        // 3.0 moves on to step 2 without a box, which is why only two boxes are counted at the
        // end.
        cajas.Expect(QStringLiteral("Su aplicación ya está actualizada con la última versión. (v3.1 15/02/2013 )"),
                     vb::vbOK, QStringLiteral("Ostelmark"));
        auto f = Asistente(QStringLiteral("C"), 3, 1);
        EXPECT_EQ(f->lblPaso().Caption(), QStringLiteral("1/3"));
        PulsarBoton(f->cmd(1));
        EXPECT_EQ(f->intPaso(), 1);
        // A search that finds nothing newer still counts as a check and stores its date.
        EXPECT_EQ(Leer("FechaUltimaComprobacion"), QStringLiteral("10/03/2013"));
        f->Unload();
    }
    {
        cajas.Expect(QStringLiteral("Su aplicación tiene una versión superior a la disponible en Internet."));
        auto f = Asistente(QStringLiteral("C"), 3, 2);
        PulsarBoton(f->cmd(1));
        EXPECT_EQ(f->intPaso(), 1);
        f->Unload();
    }
    {
        auto f = Asistente(QStringLiteral("E"));
        PulsarBoton(f->cmd(1));
        EXPECT_EQ(f->intPaso(), 2);
        EXPECT_EQ(f->lblPaso().Caption(), QStringLiteral("2/3"));
        // The text shown is the Basque one, picked by the language given to the wizard.
        EXPECT_EQ(f->txtVersion().Text(), QStringLiteral("Aldaketak"));
        EXPECT_TRUE(f->frmPaso(2).Visible());
        EXPECT_FALSE(f->frmPaso(1).Visible());
        f->Unload();
    }
    EXPECT_EQ(cajas.Count(), 2);
}

TEST_F(Actualizaciones, AnUnreachableDescriptionOffersTheKeptOne)
{
    Publicar(m_bueno);
    MessageRecorder cajas;
    {
        auto f = Asistente();
        PulsarBoton(f->cmd(1)); // keeps the description
        f->Unload();
    }
    QFile::remove(Servido(QStringLiteral("ACTUALIZACION.IAV")));
    // Read before the failing searches, because the question quotes the time of the kept file. A
    // failed download that touched that file would change the text and break the comparison.
    const QDateTime cuando = QFileInfo(Descargas(QStringLiteral("ACTUALIZACION.IAV"))).lastModified();
    const QString pregunta = QStringLiteral("No se puede recuperar el archivo de actualizaciones.\r\n\r\n¿Desea utilizar "
                                            "el archivo recuperado anteriormente? ") +
                             cuando.toString(QStringLiteral("dd/MM/yyyy .. HH:mm:ss"));
    // No comes first: the second round then also shows that refusing the kept description does not
    // delete it.
    for (const int respuesta : {vb::vbNo, vb::vbYes}) {
        cajas.Expect(pregunta, respuesta, QStringLiteral("Ostelmark"));
        auto f = Asistente();
        PulsarBoton(f->cmd(1));
        EXPECT_EQ(cajas.Last().text, pregunta);
        EXPECT_EQ(f->intPaso(), respuesta == vb::vbYes ? 2 : 1);
        f->Unload();
    }
}

TEST_F(Actualizaciones, DownloadAndUpdateStageThePackageAndEndTheProgram)
{
    Publicar(m_bueno);
    MessageRecorder cajas;
    cajas.Expect(QStringLiteral("el proceso puede durar varios minutos"));
    // Stands for the installed program, so that its content can be recognised later in the backup.
    WriteBytes(Programa(QStringLiteral("DEKOR_2012")), "3.0");
    auto f = Asistente();
    {
        // One watcher for each press, so that the stages of the search and those of the download
        // are compared separately.
        LineasDeEstado estados(*f);
        PulsarBoton(f->cmd(1));
        ASSERT_EQ(f->intPaso(), 2);
        EXPECT_EQ(estados.Etapas(kEtapas), kEtapas.mid(0, 3));
    }
    {
        LineasDeEstado estados(*f);
        PulsarBoton(f->cmd(1));
        ASSERT_EQ(f->intPaso(), 3);
        // The look for an earlier download comes first and finds none; then the package is
        // fetched, measured, digested and kept.
        EXPECT_EQ(estados.Etapas(kEtapas), QStringList({kEtapas[3], kEtapas[0], kEtapas[4], kEtapas[5], kEtapas[6]}));
    }
    EXPECT_EQ(f->lvDetalles().Items().Count(), 6);
    EXPECT_EQ(f->lvDetalles().Items().Item(3)->SubItems(2), QStringLiteral("PAQ.ZIP"));
    EXPECT_EQ(f->cmd(1).Caption(), QStringLiteral("Actuali&zar"));
    // A double click on the folder's row shows the folder; on another row, nothing.
    {
        auto abridor = std::make_unique<win::RecordingDocumentOpener>();
        // Taken while the opener is still at hand: the next line hands it over, and the list is
        // read after the opener has been replaced again.
        const auto abiertos = abridor->Opened();
        auto previo = win::SetDocumentOpener(std::move(abridor));
        QTreeWidget* arbol = f->lvDetalles().Tree();
        // The tree counts from 0, so 3 is the fourth row, the folder's, and 2 is the third, which
        // must open nothing.
        for (const int fila : {3, 2}) {
            arbol->setCurrentItem(arbol->topLevelItem(fila));
            QTest::mouseDClick(arbol->viewport(), Qt::LeftButton, {},
                               arbol->visualItemRect(arbol->topLevelItem(fila)).center());
        }
        win::SetDocumentOpener(std::move(previo));
        EXPECT_EQ(*abiertos, QStringList({m_dir.file(QStringLiteral("trabajo/Descargas"))}));
    }
    // Back to step 2 and on again: the kept package, no download.
    const int peticiones = int(m_servidor->Peticiones().size());
    PulsarBoton(f->cmd(0));
    EXPECT_EQ(f->intPaso(), 2);
    {
        LineasDeEstado estados(*f);
        PulsarBoton(f->cmd(1));
        EXPECT_EQ(f->intPaso(), 3);
        // Stage 0 is missing because the package is not fetched again, but its size and digest are
        // still checked before it is used.
        EXPECT_EQ(estados.Etapas(kEtapas), QStringList({kEtapas[3], kEtapas[4], kEtapas[5], kEtapas[6]}));
    }
    EXPECT_EQ(m_servidor->Peticiones().size(), peticiones);
    PulsarBoton(f->cmd(1));
    // The wizard has unloaded itself by now, but the object still belongs to the test, so its
    // answer can be read. The caller is the one that ends the program.
    EXPECT_TRUE(f->booTerminarAplicacion());
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(Arbol(Programa(QStringLiteral("_actualizacion"))),
              QStringList({"DEKOR_2012", "MODIMP/DKPRN", "MODIMP/sub/datos.txt", "VERSION"}));
    EXPECT_FALSE(QFileInfo::exists(Programa(QStringLiteral("HECHO"))));
    EXPECT_EQ(cajas.Count(), 1);
    // The log of this run, closed with the wizard.
    EXPECT_TRUE(ReadBytes(Programa(QStringLiteral("DKLIB_VAZO.LOG"))).startsWith(" " + QByteArray(80, '-') + "\r\n"));

    // The program ends; its next start switches to the staged files.
    QString error;
    // Called here in place of the next start: the staged files take the place of the installed
    // ones, which go to _bak under the version passed in.
    EXPECT_EQ(DKLIB_VAZO::UpdateSteps::AplicarPendiente(Programa(), QStringLiteral("3.0.0"), error),
              DKLIB_VAZO::UpdateSteps::Cambio::Aplicado);
    EXPECT_EQ(ReadBytes(Programa(QStringLiteral("DEKOR_2012"))), m_bueno[0].second);
    EXPECT_EQ(ReadBytes(Programa(QStringLiteral("_bak/programa-3.0.0/DEKOR_2012"))), QByteArray("3.0"));

    // The same update installed again over a program that still calls itself 3.0.0: it switches too.
    WriteBytes(Programa(QStringLiteral("DEKOR_2012")), "3.0 de nuevo");
    // The package kept by the first run is used again, so no box about the download's length
    // appears and the count stays at 1 until the end.
    auto g = Asistente();
    PulsarBoton(g->cmd(1));
    ASSERT_EQ(g->intPaso(), 2);
    PulsarBoton(g->cmd(1));
    ASSERT_EQ(g->intPaso(), 3);
    PulsarBoton(g->cmd(1));
    ASSERT_TRUE(g->booTerminarAplicacion());
    EXPECT_EQ(DKLIB_VAZO::UpdateSteps::AplicarPendiente(Programa(), QStringLiteral("3.0.0"), error),
              DKLIB_VAZO::UpdateSteps::Cambio::Aplicado);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(ReadBytes(Programa(QStringLiteral("DEKOR_2012"))), m_bueno[0].second);
    // The newest backup takes the plain name and the earlier one moves aside: "3.0 de nuevo" is in
    // programa-3.0.0, and the "3.0" saved before it is now in programa-3.0.0-1.
    EXPECT_EQ(ReadBytes(Programa(QStringLiteral("_bak/programa-3.0.0/DEKOR_2012"))), QByteArray("3.0 de nuevo"));
    EXPECT_EQ(ReadBytes(Programa(QStringLiteral("_bak/programa-3.0.0-1/DEKOR_2012"))), QByteArray("3.0"));
    EXPECT_EQ(cajas.Count(), 1);
}

// The exit button pressed while the downloaded package's digest runs: its question answered Yes stops
// the check with no other message, the wizard stays in step 2 and nothing is kept.
TEST_F(Actualizaciones, CancellingDuringTheDigestKeepsNothing)
{
    Publicar(m_bueno);
    MessageRecorder cajas;
    auto f = Asistente();
    PulsarBoton(f->cmd(1));
    ASSERT_EQ(f->intPaso(), 2);
    cajas.Expect(QStringLiteral("varios minutos"));
    cajas.Expect(QStringLiteral("¿Desea cancelar el proceso de comprobación de la integridad del archivo?"), vb::vbYes);
    // The exit button is pressed once only, however often the digest's line comes back between
    // progress lines.
    bool pulsado = false;
    LineasDeEstado estados(*f, [&](const QString& linea) {
        if (linea == kEtapas[5] && !pulsado) {
            pulsado = true;
            EXPECT_TRUE(f->cmdSalir().Enabled());
            // Pressed from the timer while the outer press is still inside the digest; the
            // question is answered within this call, and the outer press then stops.
            PulsarBoton(f->cmdSalir());
        }
    });
    PulsarBoton(f->cmd(1));
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(cajas.Count(), 2);
    EXPECT_EQ(f->intPaso(), 2);
    EXPECT_TRUE(f->IsLoaded());
    // The digest's stage was reached but not the one that keeps the file, so no package is left
    // for a later run to take as complete.
    EXPECT_FALSE(estados.lineas.contains(kEtapas[6]));
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("PAQ.ZIP"))));
    f->Unload();
}

// Each wizard starts without the log of an earlier run, also one that writes nothing: a silent check
// that finds a version writes no line.
TEST_F(Actualizaciones, TheLogOfAnEarlierRunIsDeletedWhenAWizardIsCreated)
{
    const QString log = Programa(QStringLiteral("DKLIB_VAZO.LOG"));
    WriteBytes(log, "registro anterior");
    {
        // Creating the object is enough; it is neither loaded nor shown.
        F_TZK_FTP f(Programa());
        EXPECT_FALSE(QFileInfo::exists(log));
    }
    Publicar(m_bueno);
    // With no period and no date stored the check still runs, unlike with a stored period of 7.
    Escribir("Automatica", QStringLiteral("S"));
    WriteBytes(log, "registro anterior");
    MessageRecorder cajas;
    bool nueva = false;
    QString mensaje;
    Comprobar(nueva, mensaje);
    EXPECT_TRUE(nueva);
    // The silent check creates a wizard as well, which removes the old log; a successful search
    // then writes nothing in its place.
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_EQ(cajas.Count(), 0);
}

// The date of the last check that cannot be stored is told in the search's box; the search goes on.
TEST_F(Actualizaciones, ALastCheckThatCannotBeStoredIsReported)
{
    Publicar(m_bueno);
    MessageRecorder cajas;
    auto f = Asistente();
    {
        // The INI is locked only for this press, after the wizard has been set up and before the
        // key is read back.
        const testing_support::Undeletable fijo(Ini());
        cajas.Expect(QStringLiteral("Error de acceso a la ruta o el archivo"), vb::vbOK,
                     QStringLiteral("ProcesoBusqueda"));
        PulsarBoton(f->cmd(1));
    }
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(f->intPaso(), 2);
    EXPECT_EQ(Leer("FechaUltimaComprobacion"), QStringLiteral("<falta>"));
    f->Unload();
}

TEST_F(Actualizaciones, AWrongKeptPackageAndAMissingOne)
{
    Publicar(m_bueno);
    MessageRecorder cajas;
    auto f = Asistente();
    PulsarBoton(f->cmd(1));
    ASSERT_EQ(f->intPaso(), 2);
    // A file with the package's name but 5 bytes long. It is taken for an earlier download, so
    // there is no box about the length of one, and it fails the size check.
    WriteBytes(Descargas(QStringLiteral("PAQ.ZIP")), "corto");
    cajas.Expect(QStringLiteral("Tamaño del archivo Incorrecto."), vb::vbOK, QStringLiteral("Ostelmark"));
    PulsarBoton(f->cmd(1));
    EXPECT_EQ(f->intPaso(), 2);
    // The wrong file is deleted, which is what lets the next press download the package again.
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("PAQ.ZIP"))));
    cajas.Expect(QStringLiteral("varios minutos"));
    PulsarBoton(f->cmd(1));
    ASSERT_EQ(f->intPaso(), 3);
    // Removed after it was checked in step 2, so the update itself has to notice; it stays in step
    // 3 and does not ask for the program to end.
    QFile::remove(Descargas(QStringLiteral("PAQ.ZIP")));
    cajas.Expect(QStringLiteral("Archivo no encontrado '") + Descargas(QStringLiteral("PAQ.ZIP")) +
                 QStringLiteral("'."));
    PulsarBoton(f->cmd(1));
    EXPECT_EQ(f->intPaso(), 3);
    EXPECT_FALSE(f->booTerminarAplicacion());
    f->Unload();
}

// A slow download: closing the window is refused; the exit button asks to cancel and Yes stops it
// with message 51.
TEST_F(Actualizaciones, ADownloadIsCancelledNotClosed)
{
    actualizaciones_prueba::ZipPython(Servido(QStringLiteral("PAQ.ZIP")), {{QStringLiteral("DEKOR_2012"), QByteArray(50000, 'x')}});
    Describir("3.1.0");
    // The old server is stopped first; assigning directly would start the new one while the old
    // one was still running.
    m_servidor.reset();
    m_servidor = std::make_unique<testing_support::ServidorHttps>(m_dir.path(), m_dir.file(QStringLiteral("servidor")),
                                                                  QStringList{QStringLiteral("--lento"),
                                                                              QStringLiteral("DEKOR/PAQ.ZIP")});
    // The new server has its own prefix and certificate, so the settings that lead the program to
    // it are written again before the wizard is used.
    WriteBytes(m_dir.file(QStringLiteral("windows/TZKFTP.INI")),
               ("[FTP_QJ]\r\nPRUEBAS=" + m_servidor->Prefijo() + "\r\nCA=" + m_servidor->Certificado() + "\r\n").toUtf8());
    MessageRecorder cajas;
    auto f = Asistente();
    PulsarBoton(f->cmd(1));
    ASSERT_EQ(f->intPaso(), 2);
    cajas.Expect(QStringLiteral("varios minutos"));
    cajas.Expect(QStringLiteral("¿Desea cancelar la descarga del archivo?"), vb::vbYes);
    cajas.Expect(QStringLiteral("Descarga cancelada por el usuario"));
    bool abierta = false;
    // Tied to the wizard: a download that ends before it fires leaves no timer behind the test.
    QTimer::singleShot(300, f.get(), [&] {
        f->Window()->close();
        // Noted right after the close attempt and before the exit button, so it speaks only of the
        // refused close.
        abierta = f->IsLoaded();
        PulsarBoton(f->cmdSalir());
    });
    // The download runs inside this press, and the timer fires 300 ms into it.
    PulsarBoton(f->cmd(1));
    EXPECT_TRUE(abierta);
    EXPECT_EQ(f->intPaso(), 2);
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("PAQ.ZIP"))));
    f->Unload();
}

TEST_F(Actualizaciones, TheBackupButtonClosesTheWizardAskingForABackup)
{
    MessageRecorder cajas;
    cajas.Expect(QStringLiteral("Recuerde que una vez haya realizado la copia de seguridad"));
    auto f = Asistente();
    // Nothing is published, as this button makes no search: it shows the reminder, sets the
    // request for the caller and closes the wizard.
    PulsarBoton(f->cmd(2));
    EXPECT_TRUE(f->booLanzarCopiaSeguridad());
    EXPECT_FALSE(f->IsLoaded());
}

} // namespace
