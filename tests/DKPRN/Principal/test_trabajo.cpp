// The job driver in process: start-up checks, the reading of the data file with its order and length
// rules, the hand-over to a recording output stage, cancellation and the closing entries; the errors
// file read back as the main program reads it.
#include "DKPRN_GMI/ParameterEntry.h"
#include "DKPRN_GPRO/Formularios/clsGestorProgreso.h"
#include "DKPRN_GPRO/Formularios/frmProgreso.h"
#include "Principal/clsMain.h"
#include "Salida/clsPresentacion.h"
#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/QtMessageService.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/EntradasErrores.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ProgresoGrabado.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "support/TrabajoImpresion.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "win/DocumentOpener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using DKPRN_Principal::clsMain;
using testing_support::GeneradorDatos;
using testing_support::MessageRecorder;
using testing_support::PresentacionGrabadora;
using testing_support::ProgresoGrabado;
using testing_support::ScratchDir;

namespace {

using Entrada = testing_support::EntradaErrores;

// Fixture for one job run in a scratch folder. A test writes the data file with GeneradorDatos,
// sets the script fields further down, calls Ejecutar and then reads the outcome from the errors
// file and from the calls that etapa recorded.
class Trabajo : public ::testing::Test {
protected:
    Trabajo()
    {
        // The flags after the path ask for shared, read-only access; the test that adds a format
        // opens its own writable copy instead.
        referencia = motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")),
                                        false, true);
        // Principal() is state that outlives a test, so the database it held is kept in anterior
        // and put back by the destructor.
        auto& g = DKPRN_Trabajo::Principal();
        anterior = g.dtbReferencia;
        g.dtbReferencia = referencia;
        g.strIdioma = QStringLiteral("C");
        gen = std::make_unique<GeneradorDatos>(referencia);
        datos = dir.file(QStringLiteral("DATOS.TXT"));
        errores = dir.file(QStringLiteral("ERRORES.TXT"));
        parametros = dir.file(QStringLiteral("PARAM.INI"));
        // The clock is pinned because the opening entry carries date and time. The hour 9 is
        // expected without a leading zero, as in "02/04/2013 9:05:07".
        vb::SetNow(QDateTime(QDate(2013, 4, 2), QTime(9, 5, 7)));
        // This must come after the three paths are set, since they are written into the parameter
        // file. A test that needs other parameters calls Parametros again.
        Parametros();
    }
    ~Trabajo() override
    {
        // The global reference is put back before the members go, so it does not keep pointing to
        // this test's database.
        DKPRN_Trabajo::Principal().dtbReferencia = anterior;
        vb::SetNow(QDateTime());
    }

    // The parameter file: the data and errors files, the job's language, TZK "S", and the extra lines.
    void Parametros(const QString& extra = QString(), const QString& ficheroDatos = QString())
    {
        // Each call truncates and rewrites the whole file, so extra lines of an earlier call do
        // not survive into the next run. An ASSERT that fails here returns from this method alone;
        // the test itself goes on.
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A null ficheroDatos, the default, stands for the fixture's own data file; any other
        // text, "-" included, is written as given. The extra lines come last and so still belong
        // to the [Parametros] section.
        f.write(("[Parametros]\r\nFICHERODATOS=" + (ficheroDatos.isNull() ? datos : ficheroDatos) +
                 "\r\nFICHEROERRORES=" + errores + "\r\nIDIOMA=" + idiomaTrabajo + "\r\nTZK=S\r\n" + extra)
                    .toUtf8());
    }

    // Runs the driver once with the fixture's present settings and gives back its result. etapa is
    // not cleared first: if the start fails before the factory is called, it still holds the stage
    // of an earlier run in the same test, or null when there was none.
    bool Ejecutar()
    {
        // The driver calls this factory when it wants its output stage. The script fields are
        // copied at that moment, so a test must set them before Ejecutar.
        clsMain m([this] {
            etapa = std::make_shared<PresentacionGrabadora>();
            etapa->Respuestas = respuestas;
            etapa->booCanceladoGuion = cancelarUnidad;
            if (!soporte.isEmpty())
                etapa->strNFSoporteGuion = soporte;
            etapa->objDocumentoGuion = documento;
            // The stage reports a PDF exactly when the test supplied a document.
            etapa->booPDFGuion = static_cast<bool>(documento);
            return etapa;
        });
        // The driver takes this as its program folder, which makes the TZK copies land in the
        // scratch folder and not beside the real module.
        m.strCarpetaPrograma = dir.path();
        m.strLineaComandos = parametros;
        return m.booRealizarDeclaraciones(progreso);
    }

    // The errors file is read again at each call, so the result reflects the latest run and
    // nothing needs resetting between cases.
    QList<Entrada> Entradas() const { return testing_support::EntradasErrores(errores); }
    // Every entry as code and description, for failure messages.
    std::string Todo() const
    {
        QStringList t;
        for (const Entrada& e : Entradas())
            t << e.codigo + QLatin1Char(' ') + e.tipo + QLatin1Char(' ') + e.descripcion;
        return t.join(QStringLiteral(" | ")).toStdString();
    }
    QStringList Codigos() const
    {
        QStringList c;
        for (const Entrada& e : Entradas())
            c << e.codigo;
        return c;
    }
    // Tells whether an entry of type GRV, a grave fault, was written; an absent or empty errors
    // file gives false if it yields no entries.
    bool HayGrave() const
    {
        for (const Entrada& e : Entradas())
            if (e.tipo == QLatin1String("GRV"))
                return true;
        return false;
    }

    ScratchDir dir;
    // The job's language, "C" Spanish or "E" Basque.
    QString idiomaTrabajo = QStringLiteral("C");
    // Declared before the databases it opens: members are destroyed in reverse order, so the
    // engine outlives them and the generator that uses them.
    dao::DBEngine motor;
    dao::DatabasePtr referencia;
    dao::DatabasePtr anterior;
    std::unique_ptr<GeneradorDatos> gen;
    QString datos, errores, parametros;
    // guion and progreso start as the same object: guion is the view the test scripts and reads,
    // progreso the interface handed to the driver. A test that replaces guion must also repoint
    // progreso, or the driver keeps the old one.
    std::shared_ptr<ProgresoGrabado> guion = std::make_shared<ProgresoGrabado>();
    std::shared_ptr<DKPRN_GPRO::IGestorProgreso> progreso = guion;
    std::shared_ptr<PresentacionGrabadora> etapa;
    // Scripted results of the output stage, keyed by method name. With no entry the steps succeed,
    // as the whole jobs below show. The table persists between runs of one test, so loops over
    // cases have to replace or clear it.
    QHash<QString, bool> respuestas;
    // Makes the stage report that the user cancelled the choice of the drive.
    bool cancelarUnidad = false;
    // The PDF document of the job, handed to the stage; null means a job without PDF.
    vb::ObjectPtr documento;
    // The support file the recording stage says it copied; its own when empty.
    QString soporte;
};

// Builds the description of one declaration from its tax number, its reference and the number of
// operations and rectifications, leaving the other fields at the generator's defaults.
GeneradorDatos::Declaracion Decl(const char* nif, const char* ref, int ops, int rects = 0)
{
    GeneradorDatos::Declaracion d;
    d.nif = QString::fromLatin1(nif);
    d.referencia = QString::fromLatin1(ref);
    d.operaciones = ops;
    d.rectificaciones = rects;
    return d;
}

// ---- A whole job through the recording output stage --------------------------------------------------

TEST_F(Trabajo, APrintedJobOpensWith094ClosesWith098AndDrivesThePrintedOutputs)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Soporte generado correctamente: /soporte/349.TXT"));
    // Two declarations with the presenter's records in front, which Trabajo adds unless its second
    // argument is false.
    ASSERT_TRUE(GeneradorDatos::Escribir(
        datos, gen->Trabajo({Decl("B12345674", "REF1", 2, 1), Decl("A58818501", "REF2", 1, 1)})));
    EXPECT_TRUE(Ejecutar());
    const QList<Entrada> e = Entradas();
    ASSERT_GE(e.size(), 2);
    EXPECT_EQ(e.first().codigo, QStringLiteral("094"));
    // The path of the data file closes the opening entry, after the pinned date and time.
    EXPECT_EQ(e.first().descripcion, QStringLiteral("Comienzo de la presentación: 02/04/2013 9:05:07 ") + datos);
    EXPECT_FALSE(HayGrave()) << Codigos().join(u' ').toStdString();
    EXPECT_EQ(e.last().codigo, QStringLiteral("098"));
    // The closing entry carries the number and the reference of the last declaration: two were
    // written, so "2" and REF2.
    EXPECT_EQ(e.last().numero, QStringLiteral("2"));
    EXPECT_EQ(e.last().referencia, QStringLiteral("REF2"));
    EXPECT_TRUE(e.last().descripcion.endsWith(QStringLiteral("Ref.: REF2")));
    // The whole list is compared, so a step that is added, dropped or moved fails here. Confirming
    // comes after the outputs are made, and Terminar closes the sequence.
    EXPECT_EQ(etapa->Llamadas, (QStringList{"booValidar", "booIniciarProcesadorImpresion", "booSeleccionarUnidad",
                                            "booObtenerSalidas", "booConfirmarSalidas", "Terminar"}));
    // The copies beside the module equal the job's files.
    for (const auto& [copia, original] :
         {std::pair{"TZKPAR.TXT", parametros}, std::pair{"TZKDAT.TXT", datos}, std::pair{"TZKERR.TXT", errores}}) {
        // For TZKERR.TXT to equal the errors file read after the job, the copy has to be taken
        // after the closing entry is written.
        QFile a(dir.file(QString::fromLatin1(copia))), b(original);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << copia;
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << copia;
        // The mask keeps the read bits of group and others; an empty result means neither is set,
        // so the copies of the job's data are private to their owner.
        EXPECT_EQ(QFileInfo(a.fileName()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions());
    }
    // The progress window: title, language, cancel question, the declaration in hand and the end.
    EXPECT_EQ(guion->titulo.left(19), QStringLiteral("Ostelmark (2013) V."));
    EXPECT_EQ(guion->idioma, QStringLiteral("C"));
    EXPECT_FALSE(guion->cancelacion.isEmpty());
    // The second declaration must have been announced while it was read, and the message about
    // generating documents must be the last one shown.
    EXPECT_TRUE(guion->enCurso.contains(QStringLiteral("Procesando la declaración 2")));
    EXPECT_EQ(guion->enCurso.last(), QStringLiteral("Generando los documentos de la presentación ..."));
}

// The copies use fixed names in the program folder, so something may already stand there. Opening
// such a link for writing would overwrite the file it leads to.
TEST_F(Trabajo, ALinkPlantedUnderACopysNameIsReplacedNotWrittenThrough)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Soporte generado correctamente"));
    const QString ajeno = dir.file(QStringLiteral("AJENO.TXT"));
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ajeno");
    }
    // The link is in place before the job runs, under the very name of the copy of the data file.
    ASSERT_TRUE(QFile::link(ajeno, dir.file(QStringLiteral("TZKDAT.TXT"))));
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)}, false)));
    EXPECT_TRUE(Ejecutar());
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file behind the link keeps its five bytes, which shows that the copy did not go through
    // it.
    EXPECT_EQ(f.readAll(), QByteArray("ajeno"));
    const QFileInfo copia(dir.file(QStringLiteral("TZKDAT.TXT")));
    EXPECT_FALSE(copia.isSymLink());
    // The name now belongs to an ordinary file of the data file's size: the link was replaced, not
    // merely skipped.
    EXPECT_EQ(copia.size(), QFileInfo(datos).size());
}

TEST_F(Trabajo, AnInternetJobChecksExerciseAndPeriodThenBuildsTheFilingFile)
{
    MessageRecorder rec;
    // A folder named for errors, with a count of none.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("Errores 0"))));
    // The folder's name has the word "Errores" and a 0 in it, so a box whose icon were chosen by
    // searching its text would come out wrong.
    const QString filing = dir.file(QStringLiteral("Errores 0/FILING.349"));
    // FICHEROINTERNET is what turns the job into an Internet one; without that line the same data
    // goes to the printed outputs.
    Parametros(QStringLiteral("FICHEROINTERNET=") + filing + QStringLiteral("\r\n"));
    ASSERT_TRUE(
        GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1), Decl("A58818501", "REF2", 1)})));
    // The closing box names the filing file, and only informs whatever the file's folder is called.
    rec.Expect(QStringLiteral("Fichero para la presentación por Internet: ") + filing, vb::vbOK,
               clsMain::strTituloPrograma());
    EXPECT_TRUE(Ejecutar());
    // Compared with a printed job, the check of exercise and period takes the place of the drive
    // choice, and booObtenerInternet that of booObtenerSalidas; the steps around them are the
    // same.
    EXPECT_EQ(etapa->Llamadas,
              (QStringList{"booValidar", "booIniciarProcesadorImpresion", "booValidarEjercicioPeriodoXML",
                           "booObtenerInternet", "booConfirmarSalidas", "Terminar"}));
    // The job was written with its presenter records, and the driver must pass that knowledge on
    // to the stage.
    EXPECT_TRUE(etapa->booExistePresentadorVisto);
    EXPECT_EQ(Codigos().last(), QStringLiteral("098"));
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Count(), 1);
    // In VB's message styles the bits under 0x70 hold the icon: 16 critical, 32 question, 48
    // exclamation, 64 information. Masking leaves the buttons out of the comparison.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbInformation);
}

// A failure while starting the printed outputs adds 085 before the closing 099, whereas a failure
// while producing them adds no 085 of its own. Each case scripts one method of the stage to answer
// false.
TEST_F(Trabajo, FailedOutputsCloseWith099AndAFailedStartOfThePrintedOutputsWith085)
{
    struct Caso {
        const char* miembro;
        QStringList codigosFinales;
    };
    const Caso casos[] = {{"booObtenerSalidas", {"099"}},
                          {"booSeleccionarUnidad", {"085", "099"}},
                          {"booIniciarProcesadorImpresion", {"085", "099"}}};
    for (const Caso& c : casos) {
        MessageRecorder rec;
        // Assigning the whole table drops the previous case's failure, so one method alone fails
        // in each run.
        respuestas = {{QString::fromLatin1(c.miembro), false}};
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)}, false)));
        EXPECT_FALSE(Ejecutar()) << c.miembro;
        // Only the tail is compared, as many codes as the case lists, since other entries such as
        // the opening one come before it.
        EXPECT_EQ(Codigos().mid(Codigos().size() - c.codigosFinales.size()), c.codigosFinales) << c.miembro;
        EXPECT_EQ(rec.Count(), 0) << c.miembro;
    }
}

// A start of the outputs that failed because the job's PDF could not be written names the PDF, on
// paper and over the Internet, in place of blaming the choice of the drive.
TEST_F(Trabajo, AStartThatFailedOnThePdfNamesThePdf)
{
    // The folder "falta" is never created, so Crear cannot write the file and fails as the test
    // needs.
    const QString pdf = dir.file(QStringLiteral("falta/SALIDA.pdf"));
    for (const bool internet : {false, true}) {
        SCOPED_TRACE(internet ? "over the Internet" : "on paper");
        MessageRecorder rec;
        Parametros(internet ? QStringLiteral("FICHEROINTERNET=") + dir.file(QStringLiteral("FILING.349")) +
                                  QStringLiteral("\r\n")
                            : QString());
        // The document is wrapped as the driver receives it from the stage. After the failed Crear
        // it holds the state from which the driver has to tell a PDF fault from a drive fault.
        auto doc = std::make_shared<DKPRN_Salida::DocumentoPDFTrabajo>();
        doc->objDocumento = std::make_shared<pdf::clsDocumentoPDF>();
        EXPECT_FALSE(doc->objDocumento->Crear(pdf));
        documento = doc;
        // The recording stage does not react to the bad document by itself, so the failed start is
        // scripted alongside it.
        respuestas = {{QStringLiteral("booIniciarProcesadorImpresion"), false}};
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)}, false)));
        EXPECT_FALSE(Ejecutar());
        const QList<Entrada> e = Entradas();
        ASSERT_GE(e.size(), 2) << Todo();
        // 086 takes the place of 085 just before the closing entry; the next check makes sure that
        // 085 is nowhere else in the file either.
        EXPECT_EQ(Codigos().mid(Codigos().size() - 2), (QStringList{"086", "099"})) << Todo();
        EXPECT_FALSE(Codigos().contains(QStringLiteral("085"))) << Todo();
        EXPECT_EQ(e[e.size() - 2].descripcion, QStringLiteral("No se ha podido escribir el fichero PDF: ") + pdf) << Todo();
        EXPECT_EQ(rec.Count(), 0);
        documento.reset();
    }
}

TEST_F(Trabajo, TheProductsOfAJobThatFailsAfterMakingThemGoAndThoseOfAWholeJobTakeTheirPlace)
{
    // The driver never removes a file under the support file's name: the output stage drops its own
    // copy of a failed job, and the earlier file stays as it was. The success box comes only for a job
    // whose products are in place.
    struct Caso {
        const char* miembro; // the output that fails; none for a whole job
        bool internet;
        QStringList finLlamadas;
    };
    // Each case gives the tail of the calls. When booConfirmarSalidas fails it has already been
    // called, so DescartarSalidas follows it and Terminar still comes last; when the outputs
    // themselves fail, confirming is skipped.
    const Caso casos[] = {
        {"", false, {"booObtenerSalidas", "booConfirmarSalidas", "Terminar"}},
        {"booObtenerSalidas", false, {"booObtenerSalidas", "DescartarSalidas", "Terminar"}},
        {"booConfirmarSalidas", false, {"booObtenerSalidas", "booConfirmarSalidas", "DescartarSalidas", "Terminar"}},
        {"", true, {"booObtenerInternet", "booConfirmarSalidas", "Terminar"}},
        {"booObtenerInternet", true, {"booObtenerInternet", "DescartarSalidas", "Terminar"}},
        {"booConfirmarSalidas", true, {"booObtenerInternet", "booConfirmarSalidas", "DescartarSalidas", "Terminar"}},
    };
    for (const Caso& c : casos) {
        const std::string nombre = std::string(c.miembro) + (c.internet ? " internet" : " paper");
        // An empty method name marks the whole job, in which nothing is scripted to fail.
        const bool falla = *c.miembro != '\0';
        soporte = dir.file(QStringLiteral("CE2013_T01iB1234567"));
        // This stands for a support file left by an earlier job. Since the stage only records its
        // calls, a change to these bytes could come from nobody but the driver.
        testing_support::WriteBytes(soporte, QByteArray("soporte"));
        Parametros(c.internet ? QStringLiteral("FICHEROINTERNET=") + dir.file(QStringLiteral("FILING.349")) +
                                    QStringLiteral("\r\n")
                              : QString());
        // The fixture's table still holds the previous case's failure and would make a whole job
        // fail.
        respuestas.clear();
        if (falla)
            respuestas.insert(QString::fromLatin1(c.miembro), false);
        // A failing case sets no expectation on the recorder: its outcome is told by the errors
        // file, not by a success box.
        MessageRecorder rec;
        // A whole job's closing box names the file it wrote, under the program's title.
        if (!falla)
            rec.Expect(c.internet ? QStringLiteral("Fichero para la presentación por Internet: ") +
                                        dir.file(QStringLiteral("FILING.349"))
                                  : QStringLiteral("Soporte generado correctamente: ") + soporte,
                       vb::vbOK, clsMain::strTituloPrograma());
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)}, false)));
        EXPECT_EQ(Ejecutar(), !falla) << nombre;
        EXPECT_EQ(Codigos().last(), falla ? QStringLiteral("099") : QStringLiteral("098")) << nombre;
        // The tail is as long as the case's list. For a printed job that fails in
        // booObtenerSalidas the last three calls are compared: booObtenerSalidas,
        // DescartarSalidas, Terminar.
        EXPECT_EQ(etapa->Llamadas.mid(etapa->Llamadas.size() - c.finLlamadas.size()), c.finLlamadas) << nombre;
        // The earlier file must be intact after success and failure alike.
        EXPECT_EQ(testing_support::ReadBytes(soporte), QByteArray("soporte")) << nombre;
        rec.VerifyAllShown();
    }
}

// The three cases keep TZK "S" and vary AbrirPDF: the PDF is opened for "S" and not for "N" or
// when the line is missing. The last part turns it round, with AbrirPDF "S" and TZK "N".
TEST_F(Trabajo, ThePdfIsOpenedOnlyWithTzkAndAbrirPdf)
{
    struct Caso {
        const char* lineas;
        bool abierto;
    };
    const Caso casos[] = {{"AbrirPDF=S\r\n", true}, {"AbrirPDF=N\r\n", false}, {"", false}};
    for (const Caso& c : casos) {
        MessageRecorder rec;
        rec.Expect(QStringLiteral("Soporte generado correctamente"));
        auto abridor = std::make_unique<win::RecordingDocumentOpener>();
        // The list of opened documents is taken before the opener is moved away; afterwards
        // abridor is null and the list could no longer be reached through it.
        const auto abiertos = abridor->Opened();
        auto previo = win::SetDocumentOpener(std::move(abridor));
        const QString pdf = dir.file(QStringLiteral("SALIDA.pdf"));
        auto doc = std::make_shared<DKPRN_Salida::DocumentoPDFTrabajo>();
        doc->objDocumento = std::make_shared<pdf::clsDocumentoPDF>();
        ASSERT_TRUE(doc->objDocumento->Crear(pdf));
        doc->objDocumento->Impresora()->Print(QStringLiteral("349"));
        documento = doc;
        Parametros(QString::fromLatin1(c.lineas));
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)}, false)));
        EXPECT_TRUE(Ejecutar());
        // The job has to close the document whether or not it is shown afterwards.
        EXPECT_FALSE(doc->objDocumento->booAbierto()) << c.lineas;
        EXPECT_EQ(abiertos->size(), c.abierto ? 1 : 0) << c.lineas;
        // The opener is shared by the whole program, so the previous one goes back at the end of
        // each case.
        win::SetDocumentOpener(std::move(previo));
        documento.reset();
    }
    // TZK "N" never opens it.
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Soporte generado correctamente"));
    auto abridor = std::make_unique<win::RecordingDocumentOpener>();
    const auto abiertos = abridor->Opened();
    auto previo = win::SetDocumentOpener(std::move(abridor));
    auto doc = std::make_shared<DKPRN_Salida::DocumentoPDFTrabajo>();
    doc->objDocumento = std::make_shared<pdf::clsDocumentoPDF>();
    ASSERT_TRUE(doc->objDocumento->Crear(dir.file(QStringLiteral("OTRO.pdf"))));
    doc->objDocumento->Impresora()->Print(QStringLiteral("349"));
    documento = doc;
    // Parametros always writes TZK=S, so the file with "N" is written by hand.
    QFile f(parametros);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[Parametros]\r\nFICHERODATOS=" + datos + "\r\nFICHEROERRORES=" + errores +
             "\r\nIDIOMA=C\r\nTZK=N\r\nAbrirPDF=S\r\n")
                .toUtf8());
    // Closing flushes the text to disk; the driver opens the file by its path and would otherwise
    // find it empty or cut short.
    f.close();
    // The data file is still the one written by the last case of the loop.
    EXPECT_TRUE(Ejecutar());
    EXPECT_TRUE(abiertos->isEmpty());
    win::SetDocumentOpener(std::move(previo));
}

// ---- Structure of the data file -----------------------------------------------------------------------

TEST_F(Trabajo, EachStructuralFaultRegistersItsCodeEndsTheReadingAndCloses099)
{
    const GeneradorDatos::Declaracion a = Decl("B12345674", "REFA", 1);
    const GeneradorDatos::Declaracion b = Decl("A58818501", "REFB", 1);
    // The building blocks of the cases: r0 and r6 for the presenter, then records 1, 8 and 2 of a
    // first and a second declaration. Each case strings some of them together in a faulty way.
    const QString r0 = gen->Registro0(2, 2), r6 = gen->Registro6();
    const QString r1 = GeneradorDatos::Registro1(a), r8 = gen->Registro8(a), r2 = GeneradorDatos::Registro2(a);
    const QString r1b = GeneradorDatos::Registro1(b), r8b = gen->Registro8(b), r2b = GeneradorDatos::Registro2(b);
    struct Caso {
        const char* nombre;
        QStringList lineas;
        const char* codigo;
        QString numero;
        QString referencia;
        QString descripcionFinal; // the end of the fault's description, when it matters
    };
    // The expected number counts the declarations begun: "0" before any valid record 1, "2" when
    // the second one breaks the rule. The reference is empty when an operation follows the 1
    // directly, and REFA in the cases where the 8 was read as well.
    const QList<Caso> casos = {
        {"a line of no format", {r0, r6, QStringLiteral("1349") + QString(20, u'X')}, "050", "0", "", ""},
        {"a short record 1",
         {r0, r6, r1.left(499)},
         "007",
         "0",
         "B12345674",
         "(Longitud incorrecta del registro de tipo 1): NIF del declarante = B12345674"},
        {"a 6 first", {r6, r0}, "817", "0", "", ""},
        {"two declarations without 0", {r1, r8, r2, r1b, r8b, r2b}, "817", "2", "REFB", "Ref.: REFB"},
        {"a presenter after a declaration", {r1, r8, r2, r0}, "883", "0", "", ""},
        {"a 1 after a 0 without 6", {r0, r1}, "805", "0", "", ""},
        {"a declaration without operations", {r0, r6, r1, r8, r1b}, "876", "1", "REFA", ""},
        {"two records 8", {r0, r6, r1, r8, r8}, "803", "1", "REFA", ""},
        {"an 8 before any 1", {r0, r6, r8}, "803", "0", "", ""},
        {"an operation before the 8", {r0, r6, r1, r2}, "804", "1", "", ""},
        {"only blank lines", {QStringLiteral("   "), QString()}, "875", "0", "", ""},
    };
    for (const Caso& c : casos) {
        MessageRecorder rec;
        rec.AllowAny();
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, c.lineas));
        EXPECT_FALSE(Ejecutar()) << c.nombre;
        const QList<Entrada> e = Entradas();
        // Only grave entries are gathered and the last of them is compared, so opening or lesser
        // entries, or an earlier grave one, do not disturb the case.
        QList<Entrada> graves;
        for (const Entrada& x : e)
            if (x.tipo == QLatin1String("GRV"))
                graves << x;
        ASSERT_FALSE(graves.isEmpty()) << c.nombre;
        EXPECT_EQ(graves.last().codigo, QString::fromLatin1(c.codigo))
            << c.nombre << " " << Codigos().join(u' ').toStdString();
        EXPECT_EQ(graves.last().numero, c.numero) << c.nombre;
        EXPECT_EQ(graves.last().referencia, c.referencia) << c.nombre;
        if (!c.descripcionFinal.isEmpty()) {
            EXPECT_TRUE(graves.last().descripcion.endsWith(c.descripcionFinal))
                << c.nombre << ": " << graves.last().descripcion.toStdString();
        }
        EXPECT_EQ(e.last().codigo, QStringLiteral("099")) << c.nombre;
        // The output stage exists by then, but a job with a faulty data file must end before its
        // printing is started.
        EXPECT_FALSE(etapa->Llamadas.contains(QStringLiteral("booIniciarProcesadorImpresion"))) << c.nombre;
    }
}

TEST_F(Trabajo, ARecordOfAFormatWithoutOwnerRegisters809WithTheLastDeclarationsReference)
{
    // The shipped formats are all owned: a copy of the reference database gains a format "7".
    const QString copia = dir.file(QStringLiteral("REZIRE12.DOZ"));
    ASSERT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), copia));
    // QFile::copy carries the source's permissions over, so a read-only database would give a copy
    // that the INSERT cannot change.
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    {
        auto db = motor.OpenDatabase(copia, false, false);
        // The new format has two fields, 1 and 499 characters long. Together they make the 500 of
        // the line written below, so that line is recognised and fails for its missing owner, not
        // for its shape.
        db->Execute(QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [LONGITUD], "
                                   "[TIPO_DATO], [CONTADOR], [VAL_DEF], [DEFINE_REG]) VALUES "
                                   "('7', 1, 'TIPO_REG', 1, 'NUM', '0', '7', 'S'), "
                                   "('7', 2, 'RESTO', 499, 'TXT', '0', NULL, 'N')"));
        // The writing connection is closed before the same file is opened again for the job.
        db->Close();
    }
    // The job looks up its formats through this global, so the altered copy has to be put there;
    // the fixture's destructor restores the former one.
    DKPRN_Trabajo::Principal().dtbReferencia = motor.OpenDatabase(copia, false, true);
    const GeneradorDatos::Declaracion a = Decl("B12345674", "REFA", 1);
    MessageRecorder rec;
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, QStringList{GeneradorDatos::Registro1(a), gen->Registro8(a),
                                                            GeneradorDatos::Registro2(a),
                                                            QStringLiteral("7") + QString(499, u' ')}));
    EXPECT_FALSE(Ejecutar());
    const QList<Entrada> e = Entradas();
    ASSERT_GE(e.size(), 2);
    // The fault is the entry just before the closing one. It carries number 1 and REFA although
    // the offending line belongs to no declaration.
    const Entrada fallo = e.at(e.size() - 2);
    EXPECT_EQ((QStringList{fallo.codigo, fallo.tipo, fallo.numero, fallo.referencia}),
              (QStringList{"809", "GRV", "1", "REFA"}))
        << Todo();
    EXPECT_EQ(e.last().codigo, QStringLiteral("099"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Trabajo, OneDeclarationWithoutPresenterPassesWithLineEndsOfAnyKind)
{
    // The same records are written three times with Windows, Unix and old Macintosh line ends, and
    // the job must come out whole each time.
    for (const QByteArray& fin : {QByteArrayLiteral("\r\n"), QByteArrayLiteral("\n"), QByteArrayLiteral("\r")}) {
        MessageRecorder rec;
        rec.Expect(QStringLiteral("Soporte generado correctamente"));
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 2)}, false), fin));
        EXPECT_TRUE(Ejecutar());
        EXPECT_FALSE(HayGrave()) << Codigos().join(u' ').toStdString();
        EXPECT_EQ(Codigos().last(), QStringLiteral("098"));
    }
}

TEST_F(Trabajo, ADataFileNamedThroughALinkIsNotReadAndTheJobCloses099)
{
    const QString real = dir.file(QStringLiteral("REAL.TXT"));
    ASSERT_TRUE(GeneradorDatos::Escribir(real, gen->Trabajo({Decl("B12345674", "REF1", 2)}, false)));
    // The path given in the parameter file is itself the link; the file it leads to is valid, so
    // the link alone is the reason for refusal.
    ASSERT_TRUE(QFile::link(real, datos));
    MessageRecorder rec;
    // The data-file inspector refuses it first, without failing the start; then the reading.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booProcesarFichero"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Leer Fichero de Datos"));
    EXPECT_FALSE(Ejecutar());
    // The opening entry shows that the start went through despite the first box; the job fails
    // later, at the reading.
    EXPECT_EQ(Codigos().first(), QStringLiteral("094"));
    EXPECT_EQ(Codigos().last(), QStringLiteral("099"));
    EXPECT_FALSE(etapa->Llamadas.contains(QStringLiteral("booIniciarProcesadorImpresion")));
}
TEST_F(Trabajo, AnOperationOrRectificationOfTheWrongLengthEnds007And099AndReachesNoWorkFile)
{
    // A rectification is written as a "2" and read as a "9": its length is checked all the same.
    const GeneradorDatos::Declaracion d = Decl("B12345674", "REF1", 1, 1);
    const QString r2 = GeneradorDatos::Registro2(d), r9 = GeneradorDatos::Registro9(d);
    // Lengths below, just below and above the required 500 are tried, so a check that looked for
    // short lines alone would not pass.
    for (const auto& [tipo, registro] : {std::pair{"2", r2}, std::pair{"9", r9}})
        for (const int longitud : {200, 499, 510}) {
            const std::string caso = std::string(tipo) + " of " + std::to_string(longitud);
            QStringList lineas = gen->Trabajo({d}, false);
            // With truncation on, leftJustified cuts the record to 200 or 499 characters, or pads
            // it with blanks to 510.
            const QString corto = registro.leftJustified(longitud, u' ', true);
            // The lookup relies on the generator building the same text twice for the same
            // declaration; if it did not, indexOf would give -1 and the index would be invalid.
            lineas[lineas.indexOf(registro)] = corto;
            MessageRecorder rec;
            ASSERT_TRUE(GeneradorDatos::Escribir(datos, lineas));
            EXPECT_FALSE(Ejecutar()) << caso;
            const QList<Entrada> e = Entradas();
            ASSERT_GE(e.size(), 2) << caso;
            const Entrada fallo = e.at(e.size() - 2);
            EXPECT_EQ((QStringList{fallo.codigo, fallo.tipo, fallo.numero}), (QStringList{"007", "GRV", "1"}))
                << caso << " " << Todo();
            // The text says type 2 for a rectification too, because that is the type written in
            // the record; the operator's number is still read from the faulty line.
            EXPECT_TRUE(fallo.descripcion.endsWith(
                QStringLiteral("(Longitud incorrecta del registro de tipo 2): NIF del operador = 136695976")))
                << caso << " " << fallo.descripcion.toStdString();
            EXPECT_EQ(e.last().codigo, QStringLiteral("099")) << caso;
            // Terminar is the sole call: the job ends before booValidar, so nothing of the faulty
            // data is checked or produced.
            EXPECT_EQ(etapa->Llamadas, QStringList{"Terminar"}) << caso;
            // Lines handed to the stage before the fault may be there, but each must have the full
            // 500 characters, so the faulty one was held back.
            for (const QString& linea : etapa->LineasSoporte)
                EXPECT_EQ(linea.size(), 500) << caso << ": " << linea.toStdString();
            EXPECT_EQ(rec.Count(), 0) << caso;
        }
}

TEST_F(Trabajo, ARecord2WithABaseOfLettersIsARectificationOnlyWhenItsRectifiedFieldsAreNumeric)
{
    // The declarant states one operation and one rectification: only a record read as "9" squares them.
    const GeneradorDatos::Declaracion d = Decl("B12345674", "REF1", 1, 1);
    {
        MessageRecorder rec;
        rec.Expect(QStringLiteral("Soporte generado correctamente"));
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({d}, false)));
        EXPECT_TRUE(Ejecutar()) << Todo();
        EXPECT_EQ(Codigos().last(), QStringLiteral("098"));
    }
    // Letters in the rectified exercise too: no type, and the line fails its format.
    QStringList lineas = gen->Trabajo({d}, false);
    // Positions count from zero, so this overwrites characters 147 to 150 of the last record, the
    // rectification. With "20X2" there the record is no valid rectification, and its base of
    // letters rules out an operation.
    lineas.last().replace(146, 4, QStringLiteral("20X2"));
    MessageRecorder rec;
    rec.AllowAny();
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, lineas));
    EXPECT_FALSE(Ejecutar());
    EXPECT_TRUE(Codigos().contains(QStringLiteral("050"))) << Todo();
    EXPECT_EQ(Codigos().last(), QStringLiteral("099"));
}

TEST_F(Trabajo, AnAsciiDataFileInTheOemCodePageGivesTheEntriesOfItsWindowsTwin)
{
    // A declarant named with letters whose codes differ between the code pages.
    GeneradorDatos::Declaracion d = Decl("B12345674", "REF1", 1);
    d.nombre = QStringLiteral("IBÁÑEZ ÜRGÜN SL");
    QStringList lineas = gen->Trabajo({d}, false);
    // A line of type 7, which is no shipped format, gives both runs a fault to report, so the
    // comparison also covers a fault found after the accented name was read.
    lineas << QStringLiteral("7") + QString(499, u' ');
    const auto entradas = [&] {
        QStringList r;
        const QList<Entrada> e = Entradas();
        // Index 0, the opening entry, is left out; the code and description of every later one are
        // compared.
        for (int i = 1; i < e.size(); ++i)
            r << e[i].codigo + e[i].descripcion;
        return r;
    };
    MessageRecorder rec;
    rec.AllowAny();
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, lineas));
    // The result is ignored here and below: the point is that both runs behave alike, not that
    // they succeed.
    Ejecutar();
    // Both lists are taken now because the second run rewrites the errors file and replaces etapa.
    const QStringList windows = entradas();
    const QStringList supportWindows = etapa->LineasSoporte;
    // The twin in CP850, read with "ascii" in small letters.
    QFile f(datos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& l : lineas) {
        // The line is first encoded in Windows-1252 and then the codes that differ are exchanged
        // one by one. Only the three accented letters of the name above are handled; a name with
        // others would need a case for each.
        QByteArray bytes = vb::CodePage::ToWindows1252(l);
        for (char& c : bytes) {
            // The cast matters where char is signed: 0xC1 would be a negative number there and
            // match no case.
            switch (static_cast<unsigned char>(c)) {
            case 0xC1:
                c = char(0xB5);
                break; // Á
            case 0xD1:
                c = char(0xA5);
                break; // Ñ
            case 0xDC:
                c = char(0x9A);
                break; // Ü
            default:
                break;
            }
        }
        f.write(bytes + "\r\n");
    }
    f.close();
    Parametros(QStringLiteral("FormatoDatos=ascii\r\n"));
    Ejecutar();
    EXPECT_EQ(entradas(), windows);
    EXPECT_EQ(etapa->LineasSoporte, supportWindows);
    ASSERT_FALSE(supportWindows.isEmpty());
    // Accents are dropped from the vowels in the support line while the Ñ stays. A wrong code page
    // would spoil the Ñ or leave stray characters in place of Á and Ü.
    EXPECT_TRUE(supportWindows.first().contains(QStringLiteral("IBAÑEZ URGUN SL")))
        << supportWindows.first().toStdString();
}

// ---- Cancellation -----------------------------------------------------------------------------------

TEST_F(Trabajo, ACancelledReadingStillRunsTheEndChecksAndCloses111OnlyWhenTheyPass)
{
    struct Caso {
        const char* nombre;
        QStringList lineas;
        int lineasLeidas;
        QStringList finales;
        bool con876;
    };
    const GeneradorDatos::Declaracion a = Decl("B12345674", "REFA", 1);
    // A declaration with one operation takes three lines, 1, 8 and 2, so stopping after three
    // leaves the first one whole. After one line there is a declaration without operations; with a
    // presenter that one line is the 0, and no declaration has been read.
    const QList<Caso> casos = {
        {"after a whole declaration", gen->Trabajo({a, Decl("A58818501", "REFB", 1)}, false), 3, {"111"}, false},
        {"after the first line", gen->Trabajo({a}, false), 1, {"842", "099"}, true},
        {"after the presenter", gen->Trabajo({a}), 1, {"875", "099"}, false},
    };
    for (const Caso& c : casos) {
        MessageRecorder rec;
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, c.lineas));
        // A fresh recorder for each case starts without the previous cancel, and progreso has to
        // follow it since that is what the driver receives.
        guion = std::make_shared<ProgresoGrabado>();
        guion->intCancelarTrasLineas = c.lineasLeidas;
        progreso = guion;
        Ejecutar();
        EXPECT_EQ(Codigos().mid(Codigos().size() - c.finales.size()), c.finales) << c.nombre;
        // A declaration closed without operations is reported before its totals are compared.
        EXPECT_EQ(Codigos().contains(QStringLiteral("876")), c.con876) << c.nombre;
        EXPECT_FALSE(etapa->Llamadas.contains(QStringLiteral("booIniciarProcesadorImpresion"))) << c.nombre;
        EXPECT_EQ(rec.Count(), 0) << c.nombre;
    }
}

TEST_F(Trabajo, TheProgressWindowShowsTheJobAndItsCancelKeyStopsTheReading)
{
    auto ventana = std::make_shared<DKPRN_GPRO_Formularios::clsGestorProgreso>();
    progreso = ventana;
    MessageRecorder rec;
    rec.Expect(QStringLiteral("¿Está seguro de que desea cancelar la presentación?"), vb::vbYes);
    // Two hundred operations keep the reading going long enough for the key press to arrive in the
    // middle of it.
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 200)}, false)));
    // The user presses the cancel button while the first declaration is read.
    bool pulsado = false;
    QString titulo;
    // The press goes with the test's locals: should the job end before it, it never runs later.
    QObject contexto;
    // A zero timer fires when events are next processed, and Ejecutar blocks this thread. The
    // press can therefore happen only because the job lets events through while it reads.
    QTimer::singleShot(0, &contexto, [&] {
        DKPRN_GPRO_Formularios::frmProgreso& f = ventana->Formulario();
        titulo = f.Caption();
        EXPECT_TRUE(f.Window()->isVisible());
        QPushButton* b = f.cmdCancelar().Button();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        pulsado = true;
    });
    EXPECT_FALSE(Ejecutar());
    // Without this check, a timer that never fired would show up only as a puzzling failure
    // further down.
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(titulo.left(19), QStringLiteral("Ostelmark (2013) V."));
    EXPECT_TRUE(ventana->booCancelado());
    // Read up to the cancel: the declaration's stated totals are not met, and the job fails.
    EXPECT_TRUE(Codigos().contains(QStringLiteral("841"))) << Todo();
    EXPECT_EQ(Codigos().last(), QStringLiteral("099"));
}

// The module's own boxes, real ones answered by keys, speak the job's language: the buttons of its
// closing box and of its cancel question are the message table's, and the cancel button of its
// progress window is the word every window has.
TEST_F(Trabajo, TheModulesBoxesAndItsCancelButtonSpeakTheJobsLanguage)
{
    struct Caso {
        const char* idioma;
        QString aceptar, si, no, cancelar;
    };
    const Caso casos[] = {{"C", QStringLiteral("Aceptar"), QStringLiteral("&Sí"), QStringLiteral("&No"),
                           QStringLiteral("&Cancelar")},
                          {"E", QStringLiteral("Onartu"), QStringLiteral("&Bai"), QStringLiteral("&Ez"),
                           QStringLiteral("&Utzi")}};
    // The recorder is replaced by the Qt service so that real boxes appear; the earlier service is
    // kept to be put back at the end.
    std::unique_ptr<vb::MessageService> servicio =
        vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());
    // Each box shown: the texts of its buttons, sorted; Enter presses its default button.
    QList<QStringList> cajas;
    // A QPointer turns null when its box is deleted, so a later box that happens to get the same
    // address is not taken for one already answered.
    QPointer<QMessageBox> ultima;
    QTimer vigilancia;
    // A modal box blocks Ejecutar but runs its own event loop, so this timer keeps firing and can
    // answer it from outside.
    QObject::connect(&vigilancia, &QTimer::timeout, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible() || caja == ultima)
            return;
        // The box is marked before the key is sent, so that a further tick while it closes does
        // not list and answer it twice.
        ultima = caja;
        QStringList textos;
        for (QAbstractButton* b : caja->buttons())
            textos << b->text();
        // The order of the buttons depends on the platform's layout; sorting makes the comparison
        // independent of it.
        textos.sort();
        cajas << textos;
        QTest::keyClick(caja, Qt::Key_Return);
    });
    vigilancia.start(20);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        idiomaTrabajo = QString::fromLatin1(c.idioma);
        Parametros();
        // A whole job: its closing box names the support file.
        cajas.clear();
        // The previous language left progreso on a real window that was cancelled; the whole job
        // needs the plain recorder again.
        progreso = guion;
        ASSERT_TRUE(GeneradorDatos::Escribir(
            datos, gen->Trabajo({Decl("B12345674", "REF1", 2, 1), Decl("A58818501", "REF2", 1, 1)})));
        EXPECT_TRUE(Ejecutar()) << Todo();
        // Exactly one box with one button, its text in the job's language.
        EXPECT_EQ(cajas, (QList<QStringList>{{c.aceptar}}));

        // The cancel button of the progress window pressed while the declaration is read: the question,
        // answered Yes.
        cajas.clear();
        auto ventana = std::make_shared<DKPRN_GPRO_Formularios::clsGestorProgreso>();
        progreso = ventana;
        ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 200)}, false)));
        QString cancelar;
        QObject contexto;
        QTimer::singleShot(0, &contexto, [&] {
            DKPRN_GPRO_Formularios::frmProgreso& f = ventana->Formulario();
            // The caption is read before the press, while the window is certain to be still there.
            cancelar = f.cmdCancelar().Caption();
            QPushButton* b = f.cmdCancelar().Button();
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        });
        // Enter pressed the default button of the question. The job counts as cancelled
        // afterwards, so that default is Yes.
        EXPECT_FALSE(Ejecutar());
        EXPECT_TRUE(ventana->booCancelado());
        EXPECT_EQ(cancelar, c.cancelar);
        // Sorted as the watcher sorts the texts it finds, so both lists compare equal whatever the
        // language.
        QStringList siNo{c.si, c.no};
        siNo.sort();
        EXPECT_EQ(cajas, QList<QStringList>{siNo});
    }
    vigilancia.stop();
    progreso = guion;
    vb::SetMessageService(std::move(servicio));
    // The dialog language is shared by the program and the last case left it in Basque; later
    // tests get Spanish with an empty table of texts.
    forms::SetDialogLanguage(QStringLiteral("es"), forms::DialogTexts());
}

TEST_F(Trabajo, ACancelledDriveChoiceGives111ThenTheClosing099)
{
    MessageRecorder rec;
    cancelarUnidad = true;
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)}, false)));
    EXPECT_FALSE(Ejecutar());
    // Cancelling the drive choice is registered as 111, yet the job has still failed and closes
    // with 099. A cancelled reading differs: there 111 can be the last entry.
    EXPECT_EQ(Codigos().mid(Codigos().size() - 2), (QStringList{"111", "099"}));
    EXPECT_FALSE(etapa->Llamadas.contains(QStringLiteral("booObtenerSalidas")));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Start-up ---------------------------------------------------------------------------------------

TEST_F(Trabajo, AMissingDataFileShows874AndLeavesAGraveEntryThenTheClosing099)
{
    struct Caso {
        QString fichero;
        QString finCaja;
    };
    const QString ausente = dir.file(QStringLiteral("NO_ESTA.TXT"));
    // With "-" as the data file the message ends at its full stop; with the name of an absent file
    // that name follows in brackets.
    for (const Caso& c : {Caso{QStringLiteral("-"), QString()}, Caso{ausente, QStringLiteral(" (") + ausente + ")"}}) {
        // An errors file of an earlier job is gone.
        QFile viejo(errores);
        // Old contents are written first so that the exact list of codes checked below also proves
        // that the earlier file was discarded and not added to.
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("098 de otro trabajo\r\n");
        viejo.close();
        MessageRecorder rec;
        rec.Expect(QStringLiteral("No se encuentra el fichero de datos de la presentación.") + c.finCaja);
        Parametros(QString(), c.fichero);
        EXPECT_FALSE(Ejecutar());
        ASSERT_EQ(rec.Count(), 1);
        // The recorder was given the expected text; this also rules out anything after it, such as
        // empty brackets in the "-" case.
        EXPECT_TRUE(rec.Boxes().first().text.endsWith(QStringLiteral("presentación.") + c.finCaja));
        EXPECT_EQ(rec.Boxes().first().title, clsMain::strTituloPrograma());
        // The grave failure the errors file records: an error.
        EXPECT_EQ(rec.Boxes().first().style & 0x70, vb::vbCritical);
        EXPECT_EQ(Codigos(), (QStringList{"874", "099"}));
        EXPECT_EQ(Entradas().first().tipo, QStringLiteral("GRV"));
        EXPECT_TRUE(Entradas().first().descripcion.endsWith(QStringLiteral("presentación.") + c.finCaja));
        EXPECT_FALSE(etapa) << "no output stage is made";
        // No copy of the parameter file is made for a job that fails its start.
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("TZKPAR.TXT"))));
    }
    // Twenty-nine characters reach just past "V.", so the version number itself is not compared.
    EXPECT_EQ(clsMain::strTituloPrograma().left(29), QStringLiteral("Ostelmark 349 - 2013 (Test V."));
}

TEST_F(Trabajo, AFailedParameterCheckShowsItsBoxAndLeaves870)
{
    MessageRecorder rec;
    rec.Expect(QString());
    // A number of copies that is not a number fails the check.
    Parametros(QStringLiteral("CopiasInteresado=abc\r\n"));
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)})));
    EXPECT_FALSE(Ejecutar());
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Boxes().first().title, QStringLiteral("Fichero INI"));
    // A rejected parameter is shown as a warning, while the missing data file in the test before
    // is shown as an error.
    EXPECT_EQ(rec.Boxes().first().style & 0x70, int(vb::vbExclamation));
    EXPECT_EQ(Codigos(), (QStringList{"870", "099"}));
    // The entry must repeat the text of the box; its first 20 characters are enough to recognise
    // it.
    EXPECT_TRUE(Entradas().first().descripcion.contains(rec.Boxes().first().text.left(20)))
        << Entradas().first().descripcion.toStdString();
    EXPECT_FALSE(etapa);
}

// If an input were also an output, the job would overwrite what it reads. The driver must compare
// the files themselves and not their spelling, so the cases use links and paths with "/./" as well
// as equal names.
TEST_F(Trabajo, AJobWhoseOutputNamesOneOfItsFilesIsRefusedAndTouchesNothing)
{
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)})));
    const QByteArray contenidoDatos = testing_support::ReadBytes(datos);
    // A second name for the data file, used by one of the cases as the filing file.
    ASSERT_TRUE(QFile::link(datos, dir.file(QStringLiteral("ENLACE.349"))));
    struct Caso {
        const char* nombre;
        QString lineas;         // the parameter file's lines after [Parametros]
        QString salida;         // the output named in the box
        bool conErrores = true; // the errors file takes the refusal
    };
    const QString base = QStringLiteral("FICHERODATOS=") + datos + QStringLiteral("\r\nIDIOMA=C\r\n");
    const QString conErrores = base + QStringLiteral("FICHEROERRORES=") + errores + QStringLiteral("\r\n");
    // The same data file spelt with a "/./" in the middle, which a plain comparison of texts would
    // take for another file.
    const QString otroDatos = dir.path() + QStringLiteral("/./") + QStringLiteral("DATOS.TXT");
    // In the last case the errors file is the data file itself. The refusal cannot be recorded
    // without damaging the data, so the box is its one trace and no entries are expected.
    const QList<Caso> casos = {
        {"the data file as the filing file", conErrores + "FICHEROINTERNET=" + datos + "\r\n", datos},
        {"a link to the data file as the filing file",
         conErrores + "FICHEROINTERNET=" + dir.file("ENLACE.349") + "\r\n", dir.file("ENLACE.349")},
        {"the parameter file as the PDF, spelt otherwise", conErrores + "FicheroPDF=" + dir.path() + "/./PARAM.INI\r\n",
         dir.path() + "/./PARAM.INI"},
        {"the filing file as the PDF",
         conErrores + "FICHEROINTERNET=" + dir.file("X.349") + "\r\nFicheroPDF=" + dir.file("X.349") + "\r\n",
         dir.file("X.349")},
        {"the data file as the errors file", base + "FICHEROERRORES=" + otroDatos + "\r\n", otroDatos, false},
    };
    for (const Caso& c : casos) {
        // Removing the errors file first ensures that entries found after the run belong to this
        // case, and that none found means none written.
        QFile::remove(errores);
        // Written directly because Parametros always names the fixture's own data and errors
        // files, and the last case needs another errors file.
        testing_support::WriteBytes(parametros, ("[Parametros]\r\n" + c.lineas).toUtf8());
        MessageRecorder rec;
        // The box names the output as the parameter file spelt it, not in a resolved form.
        rec.Expect(QStringLiteral("El fichero '") + c.salida +
                       QStringLiteral("' es a la vez un fichero de entrada y de salida del trabajo."),
                   vb::vbOK, QStringLiteral("Fichero INI"));
        EXPECT_FALSE(Ejecutar()) << c.nombre;
        rec.VerifyAllShown();
        // The data file is compared byte by byte with what it held before the first case.
        EXPECT_EQ(testing_support::ReadBytes(datos), contenidoDatos) << c.nombre;
        EXPECT_EQ(Codigos(), (c.conErrores ? QStringList{"870", "099"} : QStringList())) << c.nombre;
        EXPECT_FALSE(etapa) << c.nombre;
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("X.349")))) << c.nombre;
    }
}

// An earlier job's errors file that cannot be removed (here a folder under its name): the start fails
// with its box rather than adding this job's entries to the earlier ones.
TEST_F(Trabajo, AnEarlierErrorsFileThatCannotBeRemovedFailsTheStart)
{
    // A folder under the errors file's name cannot be removed as a file, which gives the failure
    // on any platform without playing with permissions.
    ASSERT_TRUE(QDir().mkdir(errores));
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)})));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Inicializando Aplicación"));
    EXPECT_FALSE(Ejecutar());
    rec.VerifyAllShown();
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_TRUE(rec.Boxes().first().text.startsWith(QStringLiteral("Cargando el gestor de Errores ...")))
        << rec.Boxes().first().text.toStdString();
    EXPECT_FALSE(etapa) << "no output stage is made";
    EXPECT_TRUE(QFileInfo(errores).isDir());
    // The folder is still there and empty: the failed start neither removed it nor wrote into it.
    EXPECT_EQ(QDir(errores).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The entry form's stand-in: the user cancels it.
class EntradaCancelada : public DKPRN_GMI::ParameterEntry {
public:
    bool AskParameters(bool, const vb::CollectionPtr&, bool& accepted, QString& file) override
    {
        accepted = false;
        file = ruta;
        return true;
    }
    QString DefaultPrinterName() const override { return QString(); }
    QString ruta;
};

TEST_F(Trabajo, WithoutArgumentACancelledEntryFormWritesAndCopiesNothing)
{
    MessageRecorder rec;
    auto entrada = std::make_unique<EntradaCancelada>();
    entrada->ruta = parametros;
    // The entry form is replaced for the whole program, so the previous one is kept and put back
    // after the run.
    auto previa = DKPRN_GMI::SetParameterEntry(std::move(entrada));
    ASSERT_TRUE(GeneradorDatos::Escribir(datos, gen->Trabajo({Decl("B12345674", "REF1", 1)})));
    // Ejecutar always passes the parameter file as the command line, so the driver is built here
    // without one; that absence is what brings up the entry form.
    clsMain m([this] {
        etapa = std::make_shared<PresentacionGrabadora>();
        return etapa;
    });
    m.strCarpetaPrograma = dir.path();
    EXPECT_FALSE(m.booRealizarDeclaraciones(progreso));
    DKPRN_GMI::SetParameterEntry(std::move(previa));
    EXPECT_FALSE(QFile::exists(errores));
    EXPECT_FALSE(etapa);
    // None of the TZK copies may exist, although valid parameter and data files are at hand: the
    // cancel comes before any of the job's work.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("TZK*")}, QDir::Files), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
