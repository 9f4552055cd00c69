// Start-up of the main program over a temporary copy of the built program folder, with a stand-in
// KTR that records how it was run, the recording message service and a recording main window.
#include "Comun/clsFicTemporal.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/F_INICIO.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/F_RED.h"
#include "Inicio/Mdi.h"
#include "Inicio/StartupServices.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "support/DialogDriver.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/Databases.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <optional>

using DEKOR_2012_Inicio::Servicios;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// The closing message of a failed start; the tests that make a start fail expect it as the last
// box.
const QString kFallo = QStringLiteral("No se pudo iniciar correctamente la carga de la aplicación 'Resumen "
                                      "recapitulativo de operaciones intracomunitarias-2011 - 2013'.");

// The splash screen, noting what start-up sets on it by name.
class SplashGrabado : public DKLIB_GPAN::F_INICIO {
public:
    // The properties and the method are defined by name, the way start-up reaches them. Each
    // setter appends "name=value" to the notes, so their order is the order of the steps. The name
    // is captured by copy because the loop variable is gone by the time a setter runs.
    explicit SplashGrabado(QStringList& notas) : m_notas(notas)
    {
        for (const char* nombre : {"strAplicacion", "strEjercicio", "strMensaje"}) {
            const QString n = QString::fromUtf8(nombre);
            DefineProperty(n, {}, [this, n](const QVariant& v) { m_notas << n + QLatin1Char('=') + v.toString(); });
        }
        // The note is taken before the unload, so it stands even though the form is going away.
        DefineMethod(QStringLiteral("Descargar"), [this](const QVariantList&) -> QVariant {
            m_notas << QStringLiteral("Descargar");
            Descargar();
            return {};
        });
    }

private:
    // It refers to the fixture's list and not to one of its own, so the notes can still be read
    // after Main has destroyed the form.
    QStringList& m_notas;
};

// Answers the first run's question: a local installation.
void InstalacionLocal(testing_support::DialogDriver& d)
{
    // The answer is queued before Main runs, since the dialog opens inside that call. The button
    // is clicked with no option touched, so the installation taken is the one the form proposes.
    d.Then<DEKOR_2012_Inicio::F_RED>(QStringLiteral("F_RED"),
                                     [](DEKOR_2012_Inicio::F_RED& f) { f.cmd().PerformClick(); });
}

// Each test gets its own program folder and services that lead back to the fixture. Main is then
// called directly, and what it did is read from the recorded window data, the splash notes, the
// message recorder and the files left in the folder.
class Arranque : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals and services belong to the process, so what an earlier test left in them
        // would otherwise reach this start.
        VarGlobal::Instance() = VarGlobal::Globals{};
        DEKOR_2012_Inicio::RestablecerServicios();
        const QDir origen(testing_support::ProgramDir());
        // ZEZUVI12.MDB, the user database, is not among the copies: a normal start has to produce
        // it, and a test that needs one already there makes it first.
        for (const char* f : {"REZIRE12.DOZ", "ZEZUVI12VB.MDB", "ROVUZU12.MDB"})
            ASSERT_TRUE(QFile::copy(origen.filePath(QString::fromUtf8(f)), Fichero(f))) << f;
        ASSERT_TRUE(QFile::copy(QStringLiteral(INICIO_KTR_STUB), Fichero("KTR")));
        // Main runs this copy as a process, so its owner needs the right to execute it.
        QFile::setPermissions(Fichero("KTR"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        Servicios().CarpetaPrograma = [this] { return carpeta.path(); };
        // The data is kept and no window opens. An empty "ventana" after Main therefore means that
        // the start never got as far as the main window.
        Servicios().MostrarVentanaPrincipal = [this](const DEKOR_2012_Inicio::DatosVentanaPrincipal& d) {
            ventana = d;
        };
        // The form goes back through the reference parameter, which hands its ownership to the
        // caller.
        Servicios().ObtenerPantallaInicio = [this](DKLIB_GPAN::clsGestorPantallas&, std::unique_ptr<forms::Form>& f) {
            f = std::make_unique<SplashGrabado>(splash);
        };
    }
    void TearDown() override
    {
        VarGlobal::Instance() = VarGlobal::Globals{};
        // The services hold lambdas that capture this fixture, so they have to be dropped before
        // it is destroyed. GoogleTest calls TearDown after a failed ASSERT too.
        DEKOR_2012_Inicio::RestablecerServicios();
        // The run's temporary folder of a start that the test did not end.
        win::ReleaseProcessTempFolder();
    }

    QString Fichero(const char* nombre) const { return carpeta.file(QString::fromUtf8(nombre)); }
    QString Ini(const char* seccion, const char* clave) const
    {
        // The default "<falta>" tells a key that is not there from one with an empty value.
        return win::ReadProfileString(Fichero("DEKOR_2012.INI"), QString::fromUtf8(seccion), QString::fromUtf8(clave),
                                      QStringLiteral("<falta>"), 4096);
    }
    void EscribirIni(const char* seccion, const char* clave, const QString& valor)
    {
        // A failed ASSERT here leaves this helper alone; the test that called it goes on, already
        // marked as failed.
        ASSERT_TRUE(win::WriteProfileString(Fichero("DEKOR_2012.INI"), QString::fromUtf8(seccion),
                                            QString::fromUtf8(clave), valor));
    }
    // The runs of the stand-in KTR, one line each.
    QStringList EjecucionesKtr() const
    {
        // A log that cannot be opened counts as no runs, which is what a test expects when KTR was
        // never started.
        QFile log(Fichero("KTR.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The failure path: the failure box last, every global but the network manager gone.
    void EsperarFallo(MessageRecorder& rec)
    {
        // Without at least one box there is no last one to look at, so the helper stops here.
        ASSERT_GE(rec.Count(), 1);
        EXPECT_EQ(rec.Last().text, kFallo);
        EXPECT_EQ(rec.Last().title, QStringLiteral("Ostelmark"));
        // The mask 0x70 keeps the icon bits of a message box style and drops the buttons.
        // vbCritical is 16, vbExclamation 48, so a critical box reads 16 whichever buttons it has.
        EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
        EXPECT_FALSE(ventana.has_value());
        const VarGlobal::Globals& g = VarGlobal::Instance();
        // objGestorRed is left out because its state depends on how far the start got: it is empty
        // if the failure came before the network step and still set if it came after. Tests that
        // care check it themselves.
        EXPECT_FALSE(g.objConversionBD || g.objGestorPantallas || g.objBDLectura || g.objBDEscritura ||
                     g.objGestorMensajes || g.objGestorObjetos || g.objGestorErrores || g.objGestorValidar ||
                     g.objGestorConexSQL || g.colListas || g.objProcesadorFicheros);
    }

    ScratchDir carpeta;
    std::optional<DEKOR_2012_Inicio::DatosVentanaPrincipal> ventana;
    // Filled through the reference each SplashGrabado holds, so it has to outlive the form.
    QStringList splash;
};

TEST_F(Arranque, ShippedDatabasesReachTheMainWindow)
{
    MessageRecorder rec;
    testing_support::DialogDriver dialogos;
    InstalacionLocal(dialogos);
    DEKOR_MAIN::Main();
    EXPECT_EQ(rec.Count(), 0);
    ASSERT_TRUE(ventana.has_value());
    EXPECT_FALSE(ventana->booNuevaActualizacion);
    EXPECT_EQ(ventana->strMensajeActualizacion, QString());
    EXPECT_EQ(ventana->strIdioma, QStringLiteral("C"));
    EXPECT_EQ(Ini("Instalacion", "PrimeraVez"), QStringLiteral("N"));

    // KTR ran once, with the INI path alone, after both keys were written.
    const QString ini = Fichero("DEKOR_2012.INI");
    // Comparing with a list of one line checks the number of runs together with the paths. The
    // fields are parted by '|': the INI, DEKOR_2012.KTR and the user database.
    EXPECT_EQ(EjecucionesKtr(), QStringList{ini + QLatin1Char('|') + Fichero("DEKOR_2012.KTR") + QLatin1Char('|') +
                                            Fichero("ZEZUVI12.MDB")});

    // The user slot is held, the globals are loaded.
    const VarGlobal::Globals& g = VarGlobal::Instance();
    EXPECT_TRUE(QFileInfo::exists(Fichero("_Usuarios/Usuario_0001.TXT")));
    ASSERT_TRUE(g.objGestorRed);
    EXPECT_EQ(g.objGestorRed->UserName(), QStringLiteral("Usuario_0001.TXT"));
    EXPECT_EQ(g.strRutaAplicacion, carpeta.path());
    EXPECT_EQ(g.strCarpetaTrabajo, carpeta.path());
    EXPECT_TRUE(g.objConversionBD && g.objGestorPantallas && g.objBDLectura && g.objBDEscritura &&
                g.objGestorMensajes && g.objGestorObjetos && g.objGestorErrores && g.objGestorConexSQL);
    ASSERT_TRUE(g.colListas);
    EXPECT_EQ(g.colListas->Count(), 12);
    EXPECT_EQ(g.objBDEscritura->Dtb->Name(), Fichero("ZEZUVI12.MDB"));
    // The record formats of the reference database, loaded by the processor Main made.
    ASSERT_TRUE(g.objProcesadorFicheros);
    // The expected number comes from the database the start opened, one format for each distinct
    // TIPO_REG, so a change in the reference data does not break the test.
    EXPECT_EQ(g.objProcesadorFicheros->colFormatos().Count(),
              testing_support::ReadRows(g.objBDLectura->Dtb->Name(),
                                        QStringLiteral("SELECT DISTINCT [TIPO_REG] FROM [MI_FORMATO_ENTRADA]"))
                  .size());

    // The splash from the first step's text to its unload; it adds " ..." to each step's text itself.
    EXPECT_EQ(
        splash,
        (QStringList{QStringLiteral("strAplicacion=Resumen recapitulativo de operaciones "
                                    "intracomunitarias\r\n\r\nModelo 349\r\n"),
                     "strEjercicio=2011 - 2013", "strMensaje=Procesando Tareas", "strMensaje=Buscando Actualizaciones",
                     "strMensaje=Abriendo el Interfaz de Red", "strMensaje=Abriendo base de datos de lectura",
                     "strMensaje=Abriendo base de datos de escritura", "strMensaje=Cargando el gestor de mensajes",
                     "strMensaje=Cargando el gestor de pantallas", "strMensaje=Cargando el gestor de objetos",
                     "strMensaje=Cargando el gestor de errores", "strMensaje=Cargando el gestor de validaciones",
                     "strMensaje=Cargando el gestor de conexiones SQL", "strMensaje=Cargando el gestor de ficheros",
                     "Descargar"}));
}

// The program's work files go in a temporary folder of its run inside the user's: at the program's
// end it goes with whatever the jobs left in it (files, folders named as temporary files), and a start
// removes those of runs that no longer run, never that of a program still running.
TEST_F(Arranque, TheRunsTemporaryFolderGoesAtItsEndAndThoseOfEndedRunsAtAStart)
{
    ScratchDir temporal;
    // The destructor puts TMPDIR back on any way out, a failed ASSERT included. The old value is
    // read when "restaurar" is built, so this has to stand before the qputenv below.
    struct Tmpdir {
        QByteArray previo = qgetenv("TMPDIR");
        ~Tmpdir() { qputenv("TMPDIR", previo); }
    } restaurar;
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    // Asked for before Main, this is still the user's folder. After Main the same call gives the
    // run's own folder, and after End the user's again.
    const QString usuario = win::TempFolder();
    ASSERT_TRUE(usuario.startsWith(temporal.path() + QLatin1Char('/'))) << qPrintable(usuario);
    // The folders of a run that has ended and of one that still runs, each with an empty folder
    // named as a temporary file.
    QProcess terminado, vivo;
    terminado.start(QStringLiteral("true"));
    ASSERT_TRUE(terminado.waitForStarted());
    // QProcess reports 0 as the id once the process has finished, so it has to be read while the
    // process is held as started.
    const qint64 pidTerminado = terminado.processId();
    // Waiting for the end makes sure that the id no longer belongs to a running process when Main
    // looks at the folders.
    ASSERT_TRUE(terminado.waitForFinished());
    vivo.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(vivo.waitForStarted());
    // The folder name carries the process id: for 4321 it is
    // ".DEKOR_2012.dk-4321-0123456789abcdef.dir". The folder inside keeps it from being empty, so
    // removing it takes a recursive delete.
    const auto carpetaDe = [&](qint64 pid) {
        const QString nombre = QStringLiteral(".DEKOR_2012.dk-%1-0123456789abcdef.dir").arg(pid);
        EXPECT_TRUE(QDir().mkpath(usuario + nombre + QStringLiteral("/TZK1A2B.TMP")));
        return nombre;
    };
    const QString viva = carpetaDe(vivo.processId());
    carpetaDe(pidTerminado);
    // The run folders begin with a dot, so they are listed only with the Hidden flag.
    const auto entradas = [&] {
        return QDir(usuario).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
    MessageRecorder rec;
    DEKOR_MAIN::Main();
    ASSERT_TRUE(ventana.has_value());
    // Two remain: the folder of the process still running and the one this start made. The folder
    // of the ended process is gone.
    EXPECT_EQ(entradas().size(), 2) << qPrintable(entradas().join(u' '));
    EXPECT_TRUE(entradas().contains(viva));
    const QString propia = win::TempFolder();
    EXPECT_TRUE(propia.startsWith(usuario) && propia != usuario) << qPrintable(propia);
    // What a job leaves: a temporary file and an empty folder under such a name.
    EXPECT_TRUE(Comun::clsFicTemporal().strCrear().startsWith(propia));
    // The name is made into a folder and not a file, so End has to clear folders as well as files.
    EXPECT_TRUE(QDir().mkdir(win::TempFileName(propia, QStringLiteral("TZK"), 0xBEEF)));

    DEKOR_MAIN::End();
    EXPECT_EQ(win::TempFolder(), usuario);
    EXPECT_EQ(entradas(), QStringList{viva});
    // Without the kill the wait would last until the sleep ended or the wait timed out.
    vivo.kill();
    vivo.waitForFinished();
}

TEST_F(Arranque, WithNoWindowRegisteredTheMainWindowShowsWithTheStartsData)
{
    // With the fixture's recorder taken away, Main falls back to showing the real Mdi form, which
    // is then looked for among the open forms.
    Servicios().MostrarVentanaPrincipal = nullptr;
    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
    EscribirIni("Opciones", "Idioma", QStringLiteral("E"));
    MessageRecorder rec;
    DEKOR_MAIN::Main();
    DEKOR_2012_Inicio::Mdi* mdi = nullptr;
    for (forms::Form* f : forms::Form::Forms())
        if (auto* m = dynamic_cast<DEKOR_2012_Inicio::Mdi*>(f))
            mdi = m;
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(mdi->IsVisible());
    EXPECT_FALSE(mdi->IsModal());
    EXPECT_EQ(mdi->strIdioma(), QStringLiteral("E"));
    // Closing it releases every global but the network manager, which still holds the user slot,
    // and ends the program once the unload has run to its end.
    int fines = 0;
    // The end is counted instead of carried out. It comes as a posted event, so the count is still
    // 0 just after Unload and becomes 1 when the queue is delivered by hand.
    Servicios().FinPrograma = [&] { ++fines; };
    EXPECT_TRUE(mdi->Unload());
    EXPECT_EQ(fines, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fines, 1);
    // A reference, not a copy, so the checks after End further down see the globals as they are
    // then.
    const VarGlobal::Globals& g = VarGlobal::Instance();
    EXPECT_FALSE(g.objConversionBD || g.objGestorPantallas || g.objBDLectura || g.objBDEscritura ||
                 g.objGestorMensajes || g.objGestorObjetos || g.objGestorErrores || g.objGestorValidar ||
                 g.objGestorConexSQL || g.colListas);
    ASSERT_TRUE(g.objGestorRed);
    EXPECT_TRUE(QFileInfo::exists(Fichero("_Usuarios/Usuario_0001.TXT")));
    // The program's end gives it up.
    DEKOR_MAIN::End();
    // The form has to be gone from the list of open forms, not merely hidden.
    for (forms::Form* f : forms::Form::Forms())
        EXPECT_EQ(dynamic_cast<DEKOR_2012_Inicio::Mdi*>(f), nullptr);
    EXPECT_FALSE(g.objGestorRed);
    EXPECT_FALSE(QFileInfo::exists(Fichero("_Usuarios/Usuario_0001.TXT")));
}

TEST_F(Arranque, OnlyActivaExactlyNSkipsKtr)
{
    // The value is compared with its case, so "n" still runs KTR, while blanks around it do not
    // count, so " N " skips it like "N". A missing or an empty key runs it.
    const struct {
        const char* activa; // nullptr: no key
        bool corre;
    } casos[] = {{nullptr, true}, {"S", true}, {"N", false}, {"n", true}, {"", true}, {" N ", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.activa ? c.activa : "<missing>");
        // The log and the INI are removed so that a case does not see the runs or the key of the
        // one before. On the first pass there is nothing to remove, which does no harm.
        QFile::remove(Fichero("KTR.log"));
        QFile::remove(Fichero("DEKOR_2012.INI"));
        EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
        if (c.activa)
            EscribirIni("KTR", "Activa", QString::fromUtf8(c.activa));
        ventana.reset();
        MessageRecorder rec;
        DEKOR_MAIN::Main();
        // Skipping KTR is not a failure: the main window is reached either way.
        EXPECT_TRUE(ventana.has_value());
        EXPECT_EQ(EjecucionesKtr().size(), c.corre ? 1 : 0);
        // The globals of this start are released before the next case starts the program again in
        // the same process.
        VarGlobal::Instance() = VarGlobal::Globals{};
    }
}

TEST_F(Arranque, MissingKtrFailsBeforeAnySplash)
{
    // KTR comes before the splash and the network manager, so this failure leaves no splash notes
    // and no objGestorRed. The first-run key keeps its "S", and the next start asks again.
    ASSERT_TRUE(QFile::remove(Fichero("KTR")));
    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("S"));
    testing_support::DialogDriver dialogos;
    InstalacionLocal(dialogos);
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booLanzarProceso"));
    rec.Expect(kFallo);
    DEKOR_MAIN::Main();
    EsperarFallo(rec);
    EXPECT_EQ(rec.Count(), 2);
    EXPECT_TRUE(splash.isEmpty());
    EXPECT_FALSE(VarGlobal::Instance().objGestorRed);
    EXPECT_EQ(Ini("Instalacion", "PrimeraVez"), QStringLiteral("S"));
}

TEST_F(Arranque, AMappedColumnMissingFromTheUserDatabaseFailsTheStart)
{
    // A user database already in place is used by the start, so the column is taken out of a copy
    // made beforehand.
    ASSERT_TRUE(QFile::copy(Fichero("ZEZUVI12VB.MDB"), Fichero("ZEZUVI12.MDB")));
    testing_support::ExecuteIn(Fichero("ZEZUVI12.MDB"), {QStringLiteral("ALTER TABLE PERSONAS DROP COLUMN CARGO")});
    MessageRecorder rec;
    // The boxes shown on the way are not pinned down here; EsperarFallo still requires the last
    // one to be the failure box.
    rec.AllowAny();
    testing_support::DialogDriver dialogos;
    InstalacionLocal(dialogos);
    DEKOR_MAIN::Main();
    EsperarFallo(rec);
    // The network manager stays, holding its slot, until the program ends.
    ASSERT_TRUE(VarGlobal::Instance().objGestorRed);
    EXPECT_TRUE(QFileInfo::exists(Fichero("_Usuarios/Usuario_0001.TXT")));
    // The key is still missing after the failed start, so the next one counts as a first run
    // again.
    EXPECT_EQ(Ini("Instalacion", "PrimeraVez"), QStringLiteral("<falta>"));
    EXPECT_EQ(splash.last(), QStringLiteral("Descargar"));
}

TEST_F(Arranque, ADuplicateCountryCodeFailsTheStart)
{
    // A table made with CREATE TABLE AS takes the rows but not the keys of its source, so a second
    // 'AT' can be inserted. The original is dropped before the rename because the copy takes its
    // name.
    testing_support::ExecuteIn(
        Fichero("REZIRE12.DOZ"),
        {QStringLiteral("CREATE TABLE PAISES_COPIA AS SELECT * FROM LISTA_PAISES"),
         QStringLiteral("DROP TABLE LISTA_PAISES"), QStringLiteral("ALTER TABLE PAISES_COPIA RENAME TO LISTA_PAISES"),
         QStringLiteral("INSERT INTO LISTA_PAISES (CODIGO, TXT_CAS, TXT_EUS) VALUES ('AT', 'OTRA', 'BESTE')")});
    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("S"));
    testing_support::DialogDriver dialogos;
    InstalacionLocal(dialogos);
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Crear Lista"));
    rec.Expect(kFallo);
    DEKOR_MAIN::Main();
    EsperarFallo(rec);
    EXPECT_EQ(Ini("Instalacion", "PrimeraVez"), QStringLiteral("S"));
}

TEST_F(Arranque, AFormatTableThatDoesNotLoadFailsTheStart)
{
    testing_support::ExecuteIn(Fichero("REZIRE12.DOZ"), {QStringLiteral("DROP TABLE MI_FORMATO_ENTRADA")});
    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
    MessageRecorder rec;
    // One missing table gives three boxes in this order: the failed query, the format loader's own
    // message and the failure of the whole start.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    rec.Expect(QStringLiteral("Error al recuperar los formatos de la tabla 'MI_FORMATO_ENTRADA'."), vb::vbOK,
               QStringLiteral("DKLIB_VURU"));
    rec.Expect(kFallo);
    DEKOR_MAIN::Main();
    EsperarFallo(rec);
}

TEST_F(Arranque, NetworkFileHeldExclusivelyByAnotherProcess)
{
    QProcess otro;
    otro.start(QStringLiteral(GBD_RETENER_BD), {Fichero("ROVUZU12.MDB"), QStringLiteral("exclusiva")});
    // Main must not start until the other process holds the file. Its line "ABIERTA" is the sign
    // of that; without the wait the start could open the file first.
    ASSERT_TRUE(otro.waitForReadyRead(30000));
    ASSERT_EQ(otro.readLine().trimmed(), QByteArray("ABIERTA"));

    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
    MessageRecorder rec;
    rec.Expect(QStringLiteral("El programa está bloqueado por otro usuario."), vb::vbOK, QStringLiteral("Ostelmark"));
    rec.Expect(kFallo);
    DEKOR_MAIN::Main();
    EsperarFallo(rec);
    EXPECT_EQ(rec.Count(), 2);
    // The locked file is told as a warning, while the failure box after it is critical.
    EXPECT_EQ(rec.Boxes().first().style & 0x70, vb::vbExclamation);

    // Closing its input is the signal for the helper to let go of the file and finish.
    otro.closeWriteChannel();
    EXPECT_TRUE(otro.waitForFinished(30000));
}

TEST_F(Arranque, AnUnexpectedErrorIsShownTitledMainThenTheStartFails)
{
    // The error is raised in a replaced service, so it reaches Main as one that no step reports
    // itself. The return is never reached and is there for the declared type.
    Servicios().CargarFormatos = [](dao::DatabasePtr&, const QString&) -> bool {
        vb::Raise(13, QStringLiteral("No coinciden los tipos"), QString());
        return true;
    };
    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
    MessageRecorder rec;
    rec.Expect(QStringLiteral("No coinciden los tipos"), vb::vbOK, QStringLiteral("Main"));
    rec.Expect(kFallo);
    DEKOR_MAIN::Main();
    EsperarFallo(rec);
    // A trapped failure: an error.
    EXPECT_EQ(rec.Boxes().first().style & 0x70, vb::vbCritical);
}

TEST_F(Arranque, ThePreviousExerciseIsOfferedOnTheFirstRunOfTheFirstWorkstationOnly)
{
    // Stands in for the recovery form. Show notes the three fields as they are at that moment, so
    // the start has to fill them in before showing it.
    struct Formulario : DEKOR_2012_Inicio::IRecuperarDatos {
        explicit Formulario(QStringList& n) : notas(n) {}
        void Show() override
        {
            notas << strIdioma + QLatin1Char('|') + strBaseDatosAnterior + QLatin1Char('|') + strBaseDestino;
        }
        // Each call takes one off the counter: from 3 it answers true at 2 and at 1, then false at
        // 0. A caller that waits while the form is active therefore comes to an end without any
        // user.
        bool booActivo() const override { return --vueltas > 0; }
        QStringList& notas;
        mutable int vueltas = 3;
    };
    QStringList notas;
    QStringList busquedas;
    // The search is noted as one line with its fields parted by '|', then answers with a path as
    // if a database had been found. That path has to come back as the second field of the form's
    // note.
    Servicios().ObtenerBdEjAnterior = [&](const DEKOR_2012_Inicio::BusquedaBdAnterior& b, QString& ruta) {
        busquedas << b.strBaseDatosEscritura + QLatin1Char('|') + b.StrFicheroINI + QLatin1Char('|') +
                         b.strTituloAplicacion + QLatin1Char('|') + b.colCodigos.join(QLatin1Char(',')) +
                         QLatin1Char('|') + b.strRutaInstalacionDefecto;
        ruta = QStringLiteral("/anterior/DORURO11.MDB");
        return true;
    };
    Servicios().CrearF_RD349 = [&] { return std::make_unique<Formulario>(notas); };
    EscribirIni("Opciones", "Idioma", QStringLiteral("E"));

    MessageRecorder rec;
    {
        // The block ends the dialog driver before the second start, which must not need an answer.
        testing_support::DialogDriver dialogos;
        InstalacionLocal(dialogos);
        DEKOR_MAIN::Main();
    }
    ASSERT_TRUE(ventana.has_value());
    // The chooser's default folder is the previous exercise's installation beside this program's.
    const QString anterior = QFileInfo(VarGlobal::Instance().strRutaAplicacion).dir().filePath(QStringLiteral("2011"));
    EXPECT_FALSE(anterior.contains(u'\\'));
    EXPECT_EQ(busquedas, QStringList{"DORURO11.MDB|DEKOR_2011.INI|Modelo 349|DKLIBPREV|" + anterior});
    EXPECT_EQ(notas, QStringList{"E|/anterior/DORURO11.MDB|" + Fichero("ZEZUVI12.MDB")});

    // The next start is not a first run.
    VarGlobal::Instance() = VarGlobal::Globals{};
    // The INI is left as the first start wrote it, with PrimeraVez at "N", and that is what keeps
    // the search from running again. The old notes are cleared so that a new one would show.
    busquedas.clear();
    DEKOR_MAIN::Main();
    EXPECT_TRUE(busquedas.isEmpty());
}

TEST_F(Arranque, ARefusedSeparatorEndsTheProgramWithNothingWritten)
{
    // Both locales use '٫' as the decimal sign. The start runs in a process of its own because it
    // takes the locale from its environment and because a refusal ends the process.
    for (const char* locale : {"ps_AF", "fa_IR"}) {
        SCOPED_TRACE(locale);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
        // The offscreen platform lets Qt run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(INICIO_ARRANQUE_PROCESO), {carpeta.path()});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_NE(p.exitCode(), 0);
        // The process prints a box on one line as title, style and text, with the line breaks of
        // the text written out as "\n".
        EXPECT_EQ(salida,
                  QStringLiteral("Ostelmark|%1|Revise la Configuración Regional de su equipo en el Panel de "
                                 "Control.\\n\\n  Configuración incorrecta del símbolo separador de decimales.\\n  "
                                 "Separador   utilizado: '٫'\\n  Separadores admitidos: ',' ó '.'\n")
                      .arg(vb::vbCritical));
        // None of the files a start makes may be there, which shows that the separator is checked
        // before anything else is written.
        EXPECT_FALSE(QFileInfo::exists(Fichero("DEKOR_2012.INI")));
        EXPECT_FALSE(QFileInfo::exists(Fichero("_Usuarios")));
        EXPECT_FALSE(QFileInfo::exists(Fichero("DEKOR_2012.KTR")));
        EXPECT_FALSE(QFileInfo::exists(Fichero("KTR.log")));
        EXPECT_FALSE(QFileInfo::exists(Fichero("ZEZUVI12.MDB")));
    }
    // With a comma the same process reaches the main window.
    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
    // The counterpart of the refusals, in the same folder: without it, a process that failed for
    // some other reason could pass for a refused separator.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(INICIO_ARRANQUE_PROCESO), {carpeta.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("VENTANA\n"));
}

TEST_F(Arranque, SalirEndsTheWholeProgramAndGivesUpTheUserSlot)
{
    EscribirIni("Instalacion", "PrimeraVez", QStringLiteral("N"));
    EscribirIni("Instalacion", "Mostrar", QStringLiteral("N"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The second argument makes the process leave by way of Salir once it has started. It is run
    // apart from the tests because that ends the whole program.
    p.start(QStringLiteral(INICIO_ARRANQUE_PROCESO), {carpeta.path(), QStringLiteral("salir")});
    ASSERT_TRUE(p.waitForFinished(90000));
    // A crash is told from an ordinary end by the exit status, which the exit code alone does not
    // show.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("SALIR\n"));
    // The slot was taken, and given up at the end.
    EXPECT_TRUE(QFileInfo::exists(Fichero("_Usuarios")));
    EXPECT_FALSE(QFileInfo::exists(Fichero("_Usuarios/Usuario_0001.TXT")));
}

// An update staged by the wizard: Main switches the program's files, keeps the old ones in "_bak"
// and returns at once for the program to run again; nothing else of the start happens.
TEST_F(Arranque, AStagedUpdateIsSwitchedToAndTheProgramRunsAgain)
{
    // The staged files mirror the program folder, subfolder included, so the switch has to cope
    // with a file whose folder the program does not have yet.
    QDir(carpeta.path()).mkpath(QStringLiteral("_actualizacion/MODIMP"));
    testing_support::WriteBytes(Fichero("_actualizacion/KTR"), "ktr nuevo");
    testing_support::WriteBytes(Fichero("_actualizacion/MODIMP/DKPRN"), "impresion nueva");
    testing_support::WriteBytes(Fichero("_actualizacion/VERSION"), "9.9.9");
    // Read before Main, as the switch replaces this file; the copy kept under "_bak" is compared
    // with these bytes.
    const QByteArray ktr = testing_support::ReadBytes(Fichero("KTR"));
    MessageRecorder rec;
    DEKOR_MAIN::Main();
    EXPECT_TRUE(DEKOR_MAIN::booReiniciar());
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_TRUE(splash.isEmpty());
    EXPECT_FALSE(ventana.has_value());
    EXPECT_EQ(testing_support::ReadBytes(Fichero("KTR")), QByteArray("ktr nuevo"));
    EXPECT_EQ(testing_support::ReadBytes(Fichero("MODIMP/DKPRN")), QByteArray("impresion nueva"));
    // The backup folder is named after the version that is running, not after the staged 9.9.9.
    // Version parts 1, 2 and 3 would give "_bak/programa-1.2.3/KTR".
    const QString version = QStringLiteral("_bak/programa-%1.%2.%3/KTR")
                                .arg(DEKOR_VERSION_MAJOR_PRUEBA)
                                .arg(DEKOR_VERSION_MINOR_PRUEBA)
                                .arg(DEKOR_REVISION_PRUEBA);
    EXPECT_EQ(testing_support::ReadBytes(carpeta.file(version)), ktr);
    // With the staging folder gone, the start that follows finds no update to switch to and goes
    // on as usual.
    EXPECT_FALSE(QFileInfo::exists(Fichero("_actualizacion")));
    EXPECT_TRUE(EjecucionesKtr().isEmpty());
}

} // namespace
