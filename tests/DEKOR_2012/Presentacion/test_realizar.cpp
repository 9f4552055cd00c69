// A whole presentation run: the print options answered, the declarations loaded and their files
// written, the print module played by a helper program that writes the errors file it is told, the
// outcome stamped or reported, and the job's four files moved to the program folder.
#include "Comun/Formularios/F_MOSTRAR.h"
#include "DKLIB_DEZI/Formularios/F_IMPRESORA.h"
#include "DKLIB_DEZI/Formularios/F_TELVIRA.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Datos/clsDeclarante.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "Presentacion/PresentationCommand.h"
#include "SeleccionFixture.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/KeyboardRule.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>

using DKLIB_DEZI_Formularios::F_IMPRESORA;

namespace {

// The two declarants stored by SetUp. kNif1 is the one used where a test presents a single
// declaration, and it is also the NIF that Registro writes into its records.
const QString kNif1 = QStringLiteral("12345678Z");
const QString kNif2 = QStringLiteral("87654321X");

// One record of format "ERROR" of MI_FORMATO_LOG, with a description of at most 100 characters.
QByteArray Registro(const char* codigo, const char* tipo, const QString& descripcion = QString())
{
    // The widths are fixed: 10, 30, 3, 5 and 100 characters with a blank between fields, 152 in
    // all. leftJustified pads but does not cut, so a longer description would make the record
    // longer than the format. Windows-1252 takes one byte per character, which keeps these widths
    // true in bytes even with accents.
    return vb::CodePage::ToWindows1252(QString("0000000001").leftJustified(10) + ' ' +
                                       QString("12345678Z").leftJustified(30) + ' ' + QString(codigo).leftJustified(3) +
                                       ' ' + QString(tipo).leftJustified(5) + ' ' + descripcion.leftJustified(100));
}

QByteArray Leer(const QString& ruta)
{
    // A file that cannot be opened gives a text of its own, so comparing with an empty QByteArray
    // tells an empty copy from a missing one.
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

template <class F>
F* Ventana()
{
    // Gives the first visible form of the type asked for. A form that exists but is hidden does
    // not count, so the watcher answers a window only once it is on screen, and null means there
    // is nothing to answer yet.
    for (forms::Form* form : forms::Form::Forms())
        if (auto* f = dynamic_cast<F*>(form); f && f->IsVisible())
            return f;
    return nullptr;
}

// Fixture of a run. SetUp builds the program folder, the environment and the declarations; a test
// then writes the module's script with Guion, starts the watcher with Vigilar and calls the run,
// in that order, because the run returns only when it is over. What the watcher saw stays in the
// fields, and what the run left is read through Copia, Temporales and Sello.
class Realizar : public SeleccionFixture {
protected:
    void SetUp() override
    {
        SeleccionFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // looked for here before its objects are used.
        if (HasFatalFailure())
            return;
        g.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
        ASSERT_TRUE(g.objProcesadorFicheros->booFormatos_Cargar(g.objBDLectura->Dtb, "MI_FORMATO_ENTRADA"));
        // The program folder: the helper as the print module, the shipped reference database.
        programa = dir.file(QStringLiteral("programa"));
        ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("/MODIMP")));
        // Copied under the name the run starts, so the real path through QProcess and the
        // parameter file is exercised rather than a mock.
        ASSERT_TRUE(QFile::copy(QStringLiteral(DEZI_MODULO_IMPRESION), programa + QStringLiteral("/MODIMP/DKPRN")));
        QFile::setPermissions(programa + QStringLiteral("/MODIMP/DKPRN"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A link, not a copy: whatever is written through this name would reach the reference
        // database shared with other tests.
        ASSERT_TRUE(QFile::link(testing_support::ReferenceDatabase(), programa + QStringLiteral("/REZIRE12.DOZ")));
        g.strRutaAplicacion = programa;
        // The working folder is the test's own directory, kept apart from the program folder
        // inside it, so files in one are not mistaken for files in the other.
        g.strCarpetaTrabajo = dir.path();
        // A temporary folder whose path holds a blank.
        tmpPrevio = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("tmp con blanco"))));
        qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("tmp con blanco"))));
        guion = dir.file(QStringLiteral("guion.txt"));
        // The helper is a separate process and learns of its script through the inherited
        // environment. It leaves what it received beside it, in files named as the script plus
        // ".args" and ".par".
        qputenv("DEZI_MODULO_GUION", QFile::encodeName(guion));
        // A stand-in for the desktop's opener of the online channel's page.
        const QString abridor = dir.file(QStringLiteral("xdg-open"));
        QFile f(abridor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        QFile::setPermissions(abridor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        pathPrevio = qgetenv("PATH");
        // The test's directory goes first, so its xdg-open is found before the desktop's and
        // accepting the online channel opens no browser. The earlier PATH stays behind it because
        // the script still needs the system's programs.
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + pathPrevio);
        // SetPrinterProvider hands back the provider it replaces, which is kept here and put back
        // by TearDown. The only printer on offer is LASER, the name later expected in the
        // parameter file.
        impresoras = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{"LASER"}));
        // A fixed clock makes the stamps predictable: 7 March 2013 gives "07/03/2013" followed by
        // the destination letter.
        vb::SetNow(QDateTime(QDate(2013, 3, 7), QTime(9, 5, 3)));

        Declarante(kNif1, QStringLiteral("GARCIA LOPEZ JUAN"));
        Declarante(kNif2, QStringLiteral("ARANA GOMEZ MIREN"));
        Presentador(QStringLiteral("11111111H"), QStringLiteral("URIBE SOLA ANDER"));
        // Both declarants get the same period and one operation each, so either can be presented
        // alone or both together.
        for (const QString& nif : {kNif1, kNif2}) {
            Declaracion(nif, 2013, QStringLiteral("1T"));
            Operacion(nif, 2013, QStringLiteral("1T"), "FR", "40303265045", "E", "DUPONT");
        }
    }
    void TearDown() override
    {
        // The timer goes first: its slot uses this fixture and must not fire while the rest is
        // being taken down.
        vigilancia.reset();
        if (impresoras)
            forms::SetPrinterProvider(std::move(impresoras));
        qputenv("TMPDIR", tmpPrevio);
        qputenv("PATH", pathPrevio);
        qunsetenv("DEZI_MODULO_GUION");
        vb::SetNow(QDateTime());
        SeleccionFixture::TearDown();
    }

    // What the print module is to do: its end ("0", "3", "abortar") and the errors file's records.
    void Guion(const char* final, const QList<QByteArray>& registros)
    {
        // The first line is how the module ends and each further line is one record. For
        // Guion("0", {Registro("098", "MEN")}) the script is "0" and one line of 152 characters.
        // Truncate drops the previous script, so a test can call this again before each run. The
        // ASSERT leaves only this function, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        QFile f(guion);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(final) + "\n");
        for (const QByteArray& r : registros)
            f.write(r + "\n");
    }
    // Watches the windows the run opens: the print options get `opciones` (nothing: cancelled),
    // the errors file's viewer is read and closed, the online channel's offer is answered.
    void Vigilar(std::function<void(F_IMPRESORA&)> opciones, bool aceptarTelvira = false)
    {
        // Replacing the timer destroys the earlier one with its connection, so each call cancels
        // the answers of the one before. A timer is needed because the test is inside the run
        // while the windows are open; the event loop that serves them also serves the timeouts.
        vigilancia = std::make_unique<QTimer>();
        QObject::connect(vigilancia.get(), &QTimer::timeout, [this, opciones, aceptarTelvira] {
            if (auto* f = Ventana<F_IMPRESORA>()) {
                // Counts the timeouts that found the window open, so a value of 1 also says that
                // it closed on the first answer.
                ++opcionesMostradas;
                // The proposed names are read before the options are touched or the window is
                // closed, so they are the run's own proposals.
                fin = f->strValorParametro(QStringLiteral("FIN"));
                pdf = f->strFicPDF;
                // An empty function means cancel and unloads the window; a function that does
                // nothing, such as Internet, still accepts the options.
                if (opciones) {
                    opciones(*f);
                    f->cmd(0).Button()->click();
                } else {
                    f->Unload();
                }
            }
            if (auto* v = Ventana<Comun_Formularios::F_MOSTRAR>()) {
                // The text is appended, not replaced, so a test with several runs has to clear it
                // between them.
                visto += v->txtMensajes().Text();
                v->Unload();
            }
            if (auto* t = Ventana<DKLIB_DEZI_Formularios::F_TELVIRA>()) {
                ++ofertas;
                // Button 0 accepts the offer of the online channel and button 1 declines it.
                t->cmd(aceptarTelvira ? 0 : 1).Button()->click();
            }
        });
        vigilancia->start(20);
    }
    // The place of signature, typed in lower case on purpose: record "6" is expected to carry
    // BILBAO in capitals.
    static void Imprimir(F_IMPRESORA& f) { f.Txt(0).SetText(QStringLiteral("bilbao")); }
    // Accepts the options as proposed. It has to exist as a function because passing nothing to
    // Vigilar would cancel the run.
    static void Internet(F_IMPRESORA&) {}

    // Path in the program folder where the run leaves one of its four files.
    QString Copia(const char* nombre) const { return programa + QLatin1Char('/') + QString::fromLatin1(nombre); }
    // The files left in the private temporary folder.
    QStringList Temporales() const { return QDir(win::TempFolder()).entryList(QDir::Files | QDir::Hidden); }

    QString programa, guion;
    QByteArray tmpPrevio, pathPrevio;
    std::unique_ptr<forms::PrinterProvider> impresoras;
    std::unique_ptr<QTimer> vigilancia;
    // Vigilar does not reset these counters; a test that runs more than once sets them back to 0
    // itself.
    int opcionesMostradas = 0, ofertas = 0;
    // fin and pdf hold the proposals of the last options window, while visto gathers the text of
    // every viewer closed since it was last cleared.
    QString fin, pdf, visto;
};

} // namespace

TEST_F(Realizar, CancelledOptionsLeaveFourEmptyCopiesAndNoTemporaryFile)
{
    auto& manager = Gestor();
    // A group planted in the error tree before the runs, so that the end of the test can tell
    // whether it was emptied.
    manager.objArbolErrores->AgregarGrupo(QStringLiteral("Antes"), QStringLiteral("K_1"), QString(), true, QString());
    QStringList pdfs;
    // Two declarations by Internet, then one by Internet, then one on paper. The order matters:
    // positions 1 and 2 of pdfs are compared by name further down.
    for (const auto& [nifs, tipoRun] : {std::pair{QStringList{kNif1, kNif2}, "I"}, std::pair{QStringList{kNif1}, "I"},
                                        std::pair{QStringList{kNif1}, "P"}}) {
        Vigilar(nullptr);
        vb::Collection filas = SeleccionPrimerTrimestre(nifs);
        QString tipo = QString::fromLatin1(tipoRun);
        // Starts as true so that the false expected afterwards can only have been set by the run.
        bool refresh = true;
        EXPECT_FALSE(presentacion.booRealizarPresentacion(filas, tipo, refresh, &manager));
        EXPECT_FALSE(refresh);
        EXPECT_EQ(opcionesMostradas, 1);
        opcionesMostradas = 0;
        // The names proposed: the NIF only for a single declaration, the count of declarations.
        const QString nif = nifs.size() == 1 ? kNif1 : QString();
        // The period "1T" is handed over split, as periodicity "T" and number 1, with the number
        // of rows as the count of declarations.
        EXPECT_EQ(fin, manager.strNombreFicheroInternet(2013, "T", 1, int32_t(nifs.size()), nif, "349",
                                                        programa + QStringLiteral("/Telvira")));
        // The PDF of the Internet run is named apart from the paper run's.
        EXPECT_EQ(pdf, manager.strNombreFicheroPDF(2013, "T", 1, int32_t(nifs.size()), nif,
                                                   tipo == QLatin1String("I") ? "349_INTERNET" : "349",
                                                   programa + QStringLiteral("/Zovovovovizo"), false, QString()));
        pdfs << pdf;
        EXPECT_FALSE(fin.isEmpty());
        for (const char* copia : {"TZKDAT.TXT", "TZKERR.TXT", "TZKPAR.TXT", "TZKMAR.TXT"}) {
            // Leer gives another text for a missing file, so this also proves that a cancelled run
            // creates the four copies.
            EXPECT_EQ(Leer(Copia(copia)), QByteArray()) << copia;
            // The files hold taxpayers' data, so neither the group nor other users may have read
            // permission.
            EXPECT_EQ(QFile::permissions(Copia(copia)) & (QFile::ReadGroup | QFile::ReadOther), 0) << copia;
        }
        EXPECT_EQ(Temporales(), QStringList());
    }
    // The name is built from year 2013, periodicity T, the number 1 in two digits, and the NIF
    // without its letter: 12345678Z becomes 12345678. The suffix alone keeps the Internet PDF from
    // overwriting the paper one.
    EXPECT_TRUE(pdfs.at(1).endsWith(QStringLiteral("2013T01i12345678_349_INTERNET.PDF"))) << qPrintable(pdfs.at(1));
    EXPECT_TRUE(pdfs.at(2).endsWith(QStringLiteral("2013T01i12345678_349.PDF"))) << qPrintable(pdfs.at(2));
    EXPECT_EQ(Sello(kNif1), QString());
    // The tree was emptied: its earlier group is gone.
    cajas.Expect(QString());
    // Adding an error under a group that is no longer there returns false and brings up a box,
    // which is why one is announced just before.
    EXPECT_FALSE(manager.objArbolErrores->booAgregarError(QStringLiteral("K_1"), "x", "", ""));
    cajas.VerifyAllShown();
}

TEST_F(Realizar, TheHelperModuleGetsTheParameterFileAsItsOneArgument)
{
    auto& manager = Gestor();
    // A warning (AVI) ahead of the closing record 098 does not stop the job from counting as
    // complete; the stamps below depend on that.
    ASSERT_NO_FATAL_FAILURE(Guion("0", {Registro("010", "AVI"), Registro("098", "MEN")}));
    Vigilar(Imprimir);
    vb::Collection filas = SeleccionPrimerTrimestre({kNif1, kNif2});
    QString tipo = QStringLiteral("P");
    bool refresh = false;
    EXPECT_TRUE(presentacion.booRealizarPresentacion(filas, tipo, refresh, &manager));
    EXPECT_TRUE(refresh);
    // The helper ends each argument with a line feed, so one argument splits into two pieces, the
    // second empty. Had the path been broken at the blank in "tmp con blanco", there would be
    // three or more.
    const QList<QByteArray> args = Leer(guion + ".args").split('\n');
    ASSERT_EQ(args.size(), 2) << Leer(guion + ".args").constData();
    EXPECT_TRUE(args[0].contains("tmp con blanco/")) << args[0].constData();
    EXPECT_TRUE(args[0].endsWith(".TMP"));
    // The parameter file as the module found it is the copy kept in the program folder.
    const QByteArray parametros = Leer(guion + ".par");
    EXPECT_EQ(parametros, Leer(Copia("TZKPAR.TXT")));
    // The errors file is expected in the same private folder as the parameter file, so the path of
    // the argument is cut at its last slash and compared as a prefix.
    EXPECT_TRUE(parametros.contains("FICHEROERRORES=" + args[0].left(args[0].lastIndexOf('/'))));
    EXPECT_TRUE(parametros.contains("IMPRESORA=LASER"));
    // The temporary parameter file has been moved away by now; only its copy in the program folder
    // remains.
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(args[0])));
    // Every row stamped with the day and the destination.
    EXPECT_EQ(Sello(kNif1), QStringLiteral("07/03/2013 P"));
    EXPECT_EQ(Sello(kNif2), QStringLiteral("07/03/2013 P"));
    // The signature of the presenter's record "6": day, month of the language, year.
    const QByteArray datos = Leer(Copia("TZKDAT.TXT"));
    // Cuts out the record that starts with 6. If "\r\n6" is found at 200, the record starts at
    // 202; with the next line end at 500 its length is 500 - 200 - 2 = 298, which leaves out both
    // line ends.
    const QByteArray registro6 = datos.mid(
        datos.indexOf("\r\n6") + 2, datos.indexOf("\r\n", datos.indexOf("\r\n6") + 2) - datos.indexOf("\r\n6") - 2);
    // Item 3 of the list MESES is March, in the Spanish text because the run is in that language.
    const QString marzo = g.colListas->ItemCollection(QStringLiteral("MESES"))->ItemCollection(3)->ItemText("DES_CAS");
    EXPECT_TRUE(datos.startsWith("0")) << datos.left(40).constData();
    EXPECT_TRUE(registro6.startsWith("6")) << registro6.constData();
    EXPECT_TRUE(registro6.contains("BILBAO")) << registro6.constData();
    // Day in two digits, month padded to 15 characters and year in four: 21 bytes in a row, so a
    // month of another width would shift the year and fail here.
    EXPECT_TRUE(registro6.contains("07" + vb::CodePage::ToWindows1252(marzo.leftJustified(15)) + "2013"))
        << registro6.constData();
    EXPECT_EQ(Temporales(), QStringList());
    EXPECT_EQ(cajas.Count(), 0);
}

// A complete job whose stamp cannot be written (another copy holds the database past the wait):
// the run's box, no stamp, the job's files kept; presented again, the declaration is stamped. The
// window the user ran it from has the keys back after each run, the progress window gone.
TEST_F(Realizar, AStampThatCannotBeWrittenIsToldAndTheDeclarationStaysPresentable)
{
    auto& manager = Gestor();
    forms::Form usuario(QStringLiteral("F_USUARIO"));
    usuario.SetClientSize(4800, 1200);
    usuario.Add<forms::TextBox>(QStringLiteral("txt"))->Move(240, 240, 3000, 300);
    usuario.Show();
    // Only under the xcb platform is there an X server to hand the keyboard from window to window;
    // elsewhere the checks of the keys are skipped.
    const bool pantalla = QGuiApplication::platformName() == QLatin1String("xcb");
    if (pantalla) {
        ASSERT_TRUE(testing_support::ActivateAsAClick(usuario.Window()));
    }
    // Empty once the user's window holds the keys with the rule kept; else what is wrong.
    const auto sinLasTeclas = [&]() -> std::string {
        // The X server moves the focus in its own time, so the condition is polled up to a limit
        // instead of being read once.
        if (!pantalla || QTest::qWaitFor([&] { return usuario.HoldsKeyboard() && testing_support::KeyboardRuleBroken().empty(); },
                                         testing_support::kXServerWait))
            return {};
        return testing_support::KeyboardRuleBroken() + "; active window " +
               testing_support::rule_detail::Name(QApplication::activeWindow());
    };
    ASSERT_NO_FATAL_FAILURE(Guion("0", {Registro("098", "MEN")}));
    QProcess otra;
    // The other copy takes the database once the options are accepted, before the print module runs.
    Vigilar([&](F_IMPRESORA& f) {
        Imprimir(f);
        // The watcher may find the options window more than once, and a QProcess already running
        // must not be started again.
        if (otra.state() == QProcess::NotRunning) {
            otra.start(QStringLiteral(PRESENTACION_RETENER_BASE_DATOS), {userDatabase, "escritura", "0"});
            // Waits for the helper's first line, so that the database is already held when the
            // watcher goes on to click accept. Without the wait the stamp might be written before
            // the lock is taken.
            otra.waitForReadyRead(20000);
        }
    });
    // An empty message text would make the expectation of the box below meaningless.
    ASSERT_FALSE(Texto("VAL", 19).isEmpty());
    cajas.Expect(Texto("VAL", 19), vb::vbOK, Texto("PAN", 37));
    vb::Collection filas = SeleccionPrimerTrimestre({kNif1});
    QString tipo = QStringLiteral("P");
    bool refresh = true;
    EXPECT_FALSE(presentacion.booRealizarPresentacion(filas, tipo, refresh, &manager));
    // Confirms that the failure came from the held database and not from a helper that did not
    // start.
    EXPECT_EQ(otra.readLine().trimmed(), "RETENIDA");
    // Closing its input is the signal for the other copy to let go of the database; the second run
    // needs it free.
    otra.closeWriteChannel();
    ASSERT_TRUE(otra.waitForFinished(20000));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_FALSE(refresh);
    EXPECT_EQ(Sello(kNif1), QString());
    // The job itself was complete, so its errors file is kept with its closing record although the
    // stamp failed.
    EXPECT_EQ(Leer(Copia("TZKERR.TXT")), Registro("098", "MEN") + "\r\n");
    EXPECT_EQ(sinLasTeclas(), "") << "after the failed stamp";

    cajas.Clear();
    // Puts in a plain answer, so the second run does not start the other copy again. The same rows
    // are presented, which shows that the failed run left them usable.
    Vigilar(Imprimir);
    EXPECT_TRUE(presentacion.booRealizarPresentacion(filas, tipo, refresh, &manager));
    EXPECT_TRUE(refresh);
    EXPECT_EQ(Sello(kNif1), QStringLiteral("07/03/2013 P"));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(sinLasTeclas(), "") << "after the stamped run";
    usuario.Unload();
}

// A stamp needs three things at once: the module ending with 0, a closing record 098 and no
// serious error. Each case breaks one of them or reports a cancelled or failed job.
TEST_F(Realizar, OnlyACompleteJobIsStamped)
{
    struct Caso {
        const char* nombre;
        const char* fin;
        QList<QByteArray> registros;
        bool caja;     // VAL 18
        bool mostrado; // the errors file shown
    };
    // "grave" has its 098 but also a GRV, so the errors file is shown and no box appears.
    // "cancelado" ends in silence, as the user already knows. "codigo 3" shows that 098 is not
    // enough when the process ends with another code, and "roto" that a crash without records is
    // reported like a failure.
    const Caso casos[] = {
        {"grave", "0", {Registro("030", "GRV"), Registro("098", "MEN")}, false, true},
        {"cancelado", "0", {Registro("111", "MEN")}, false, false},
        {"codigo 3", "3", {Registro("098", "MEN")}, true, false},
        {"sin cierre", "0", {Registro("010", "AVI")}, true, false},
        {"fallido", "0", {Registro("099", "MEN")}, true, false},
        {"roto", "abortar", {}, true, false},
    };
    auto& manager = Gestor();
    ASSERT_FALSE(Texto("VAL", 18).isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(Guion(c.fin, c.registros));
        Vigilar(Internet);
        // The viewer's text accumulates, so without this the GRV of the first case would still be
        // there in the later ones.
        visto.clear();
        if (c.caja)
            cajas.Expect(Texto("VAL", 18), vb::vbOK, Texto("PAN", 37));
        vb::Collection filas = SeleccionPrimerTrimestre({kNif1});
        QString tipo = QStringLiteral("I");
        bool refresh = true;
        EXPECT_FALSE(presentacion.booRealizarPresentacion(filas, tipo, refresh, &manager));
        EXPECT_FALSE(refresh);
        cajas.VerifyAllShown();
        // VerifyAllShown covers the boxes that were expected; the count also catches one that was
        // not.
        EXPECT_EQ(cajas.Count(), c.caja ? 1 : 0);
        cajas.Clear();
        EXPECT_EQ(visto.contains(QStringLiteral("GRV")), c.mostrado) << qPrintable(visto);
        EXPECT_EQ(Sello(kNif1), QString());
        // The copies are made all the same.
        EXPECT_EQ(Leer(Copia("TZKERR.TXT")), c.registros.isEmpty() ? QByteArray() : c.registros.join("\r\n") + "\r\n");
        EXPECT_EQ(Temporales(), QStringList());
        EXPECT_FALSE(presentacion.booTelviraMostrado);
    }
}

// A job that ends without its outputs gives its reasons (the file it could not write, with its
// path) in its errors file; the run's box tells them after its own message, in the run's language,
// under the error icon. A reason longer than one record is read whole from its continuation.
TEST_F(Realizar, AFailedJobsReasonsFollowTheRunsMessageInItsBox)
{
    // Exactly 100 characters, the whole description field, so the reason has to go on in a second
    // record. The rest begins with its own blank, and the joined text must hold just that one.
    const QString soporte = QStringLiteral("No se ha podido escribir el fichero de soporte: "
                                           "/home/usuario/Documentos/2013/soportes del trimestre");
    const QString resto = QStringLiteral(" primero/2013T01i12345678Z.349");
    ASSERT_EQ(soporte.size(), 100);
    const QString preparar = QStringLiteral("No se ha podido preparar la salida: ha fallado la elección de la "
                                            "unidad de destino o el inicio de la impresión.");
    // Character 100 is the blank where this text is cut: the pieces are left(100) and mid(101), so
    // the blank is in neither and the reader has to put it back.
    ASSERT_EQ(preparar.at(100), u' ');
    // A single word of 14 + 100 + 6 = 120 characters. Its first 100 fill the field without a
    // blank, which tells the reader to join the other 20 directly; a blank added there would break
    // the path.
    const QString ruta = QStringLiteral("/home/usuario/") + QString(100, u'x') + QStringLiteral("/a.349");
    const QString noPdf = QStringLiteral("Ezin izan da PDF fitxategia idatzi: /tmp/Zovovovovizo/a.PDF");
    const QString internet =
        QStringLiteral("Ezin izan da Interneteko aurkezpenaren fitxategia idatzi: /tmp/Telvira/b.349");
    // motivos holds the reasons as the box must show them, already joined and in the order of the
    // records.
    struct Caso {
        const char* nombre;
        const char* idioma;
        QList<QByteArray> registros;
        QStringList motivos;
    };
    // The reasons here come from codes 085 to 088, and a record "000" with type "-----" continues
    // the one before it. The start (094), the warning (010) and the closing 099 are in the file
    // too but must not reach the box.
    const Caso casos[] = {
        {"soporte",
         "C",
         {Registro("094", "MEN", QStringLiteral("Comienzo de la presentación: 07/03/2013 9:05:03 /tmp/x")),
          Registro("087", "MEN", soporte), Registro("000", "-----", resto), Registro("010", "AVI", "Aviso"),
          Registro("099", "MEN", QStringLiteral("La presentación no ha terminado correctamente. Ref.: 1"))},
         {soporte + resto}},
        {"dos motivos en euskera",
         "E",
         {Registro("086", "MEN", noPdf), Registro("088", "MEN", internet), Registro("099", "MEN")},
         {noPdf, internet}},
        {"sin motivo", "C", {Registro("094", "MEN", QStringLiteral("Comienzo")), Registro("099", "MEN")}, {}},
        // As the print module writes them: the blank where a piece was cut is not kept in the record,
        // and a piece that is one word filling its field was cut inside that word.
        {"cortado en un blanco",
         "C",
         {Registro("085", "MEN", preparar.left(100)), Registro("000", "-----", preparar.mid(101)),
          Registro("099", "MEN")},
         {preparar}},
        {"cortado en una palabra",
         "C",
         {Registro("087", "MEN", ruta.left(100)), Registro("000", "-----", ruta.mid(100)), Registro("099", "MEN")},
         {ruta}},
    };
    auto& manager = Gestor();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The module ends with 0 in each of these cases, so it is record 099 that makes the job a
        // failed one.
        ASSERT_NO_FATAL_FAILURE(Guion("0", c.registros));
        // The run and the manager each keep a language, and both are set so that the box and the
        // windows agree.
        presentacion.strIdioma = QString::fromLatin1(c.idioma);
        manager.strIdioma = presentacion.strIdioma;
        Vigilar(Internet);
        const QString mensaje = DEKOR_MAIN::strTextoMensaje(QStringLiteral("VAL"), 18, presentacion.strIdioma);
        ASSERT_FALSE(mensaje.isEmpty());
        // Titled as the presentation, in its language.
        cajas.Expect(mensaje, vb::vbOK, DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 37, presentacion.strIdioma));
        vb::Collection filas = SeleccionPrimerTrimestre({kNif1});
        QString tipo = QStringLiteral("I");
        bool refresh = true;
        EXPECT_FALSE(presentacion.booRealizarPresentacion(filas, tipo, refresh, &manager));
        cajas.VerifyAllShown();
        ASSERT_EQ(cajas.Count(), 1);
        // A blank line parts the message from the reasons, which then take one line each. Without
        // reasons the message stands alone, with no line ends trailing it.
        const QString esperado =
            c.motivos.isEmpty() ? mensaje : mensaje + QStringLiteral("\r\n\r\n") + c.motivos.join(QStringLiteral("\r\n"));
        EXPECT_EQ(cajas.Last().text, esperado);
        EXPECT_EQ(cajas.Last().style, vb::vbOKOnly | vb::vbCritical);
        cajas.Clear();
        EXPECT_EQ(Sello(kNif1), QString());
    }
}

TEST_F(Realizar, TheDeclarationFormsRunKeepsTheOfferOfTheOnlineChannel)
{
    ASSERT_NO_FATAL_FAILURE(Guion("0", {Registro("098", "MEN")}));
    // The Internet run goes first, so the paper run also proves that booTelviraMostrado goes back
    // to false instead of keeping the earlier true.
    for (const char* tipoRun : {"I", "P"}) {
        SCOPED_TRACE(tipoRun);
        Vigilar(QString(tipoRun) == "P" ? Imprimir : Internet, true);
        ofertas = 0;
        vb::Collection formulario = Datos(kNif1, 2013, QStringLiteral("1T"));
        QString tipo = QString::fromLatin1(tipoRun);
        bool refresh = false;
        // No manager is passed, as when the declaration form starts the run, and a single
        // declaration's data takes the place of the selected rows.
        EXPECT_TRUE(presentacion.booRealizarPresentacion(formulario, tipo, refresh, nullptr));
        EXPECT_TRUE(refresh);
        EXPECT_EQ(presentacion.booTelviraMostrado, tipo == "I");
        EXPECT_EQ(ofertas, tipo == "I" ? 1 : 0);
        // The second run stamps over the first: "07/03/2013 I" becomes "07/03/2013 P".
        EXPECT_EQ(Sello(kNif1), QStringLiteral("07/03/2013 ") + tipo);
        EXPECT_EQ(Sello(kNif2), QString());
        // The run's own manager was configured and closed: its personal settings were saved.
        EXPECT_TRUE(QFile::exists(programa + QStringLiteral("/DEKOR_2012.INI")));
        EXPECT_TRUE(fin.contains(QStringLiteral("12345678"))) << qPrintable(fin);
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Realizar, ProposedNamesNeedAValidPeriodExerciseAndModel)
{
    struct Caso {
        int ejercicio;
        const char* periodo;
        const char* modelo;
        bool nombre;
    };
    // The accepted periods have two characters: a quarter such as "1T", a month such as "05", or
    // the year as "0A". Longer codes, a negative exercise or a model of blanks give no name.
    const Caso casos[] = {
        {2013, "1T", "349", true},    {2013, "05", "349", true}, {2013, "0A", "349", true}, {2013, "A1T", "349", false},
        {2013, "123T", "349", false}, {-1, "1T", "349", false},  {2013, "1T", "  ", false},
    };
    auto& manager = Gestor();
    for (const Caso& c : casos) {
        for (const char* tipo : {"INTERNET", "PDF"}) {
            // Passed by reference and trimmed by the call, so each round needs a fresh one with
            // its blanks.
            QString nif = QStringLiteral(" 12345678Z ");
            bool colectiva = false;
            const QString nombre = acceso.strNombreFichero(tipo, c.ejercicio, c.periodo, 1, c.modelo, nif, colectiva);
            EXPECT_EQ(!nombre.isEmpty(), c.nombre) << c.periodo << ' ' << c.ejercicio << ' ' << tipo;
            if (c.nombre) {
                EXPECT_EQ(nif, kNif1);
            }
        }
    }
    // The period code split into periodicity and number as the manager names them.
    QString nif = kNif1;
    bool colectiva = false;
    // "05" has no letter, so it becomes periodicity "M" with number 5.
    EXPECT_EQ(acceso.strNombreFichero("INTERNET", 2013, "05", 1, "349", nif, colectiva),
              manager.strNombreFicheroInternet(2013, "M", 5, 1, kNif1, "349", programa + "/Telvira"));
    // "0A" becomes periodicity "A" with number 0, and the count of 3 is handed on as it is.
    EXPECT_EQ(acceso.strNombreFichero("PDF", 2013, "0A", 3, "349", nif, colectiva),
              manager.strNombreFicheroPDF(2013, "A", 0, 3, kNif1, "349", programa + "/Zovovovovizo", false, QString()));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Realizar, MovingAFileDeletesItsOriginEvenWhenTheCopyFails)
{
    const QString origen = dir.file(QStringLiteral("origen.TMP"));
    // Writes the origin anew before each move, because the move before it has deleted the file.
    const auto escribir = [&](const QByteArray& contenido) {
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    };
    ASSERT_NO_FATAL_FAILURE(escribir("primero"));
    // The target does not exist yet here, so this is the plain case: content moved, origin gone,
    // and the copy readable by its owner only.
    DEKOR_2012_Presentacion::ClsPresentacionAcceso::MoverFichero(origen, Copia("TZKDAT.TXT"));
    EXPECT_EQ(Leer(Copia("TZKDAT.TXT")), QByteArray("primero"));
    EXPECT_FALSE(QFile::exists(origen));
    EXPECT_EQ(QFile::permissions(Copia("TZKDAT.TXT")) & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Over the previous copy.
    ASSERT_NO_FATAL_FAILURE(escribir("segundo"));
    DEKOR_2012_Presentacion::ClsPresentacionAcceso::MoverFichero(origen, Copia("TZKDAT.TXT"));
    EXPECT_EQ(Leer(Copia("TZKDAT.TXT")), QByteArray("segundo"));
    // A read-only copy keeps its content; the temporary file goes all the same.
    ASSERT_TRUE(win::SetReadOnly(Copia("TZKDAT.TXT"), true));
    ASSERT_NO_FATAL_FAILURE(escribir("tercero"));
    // The copy fails on the read-only target, and the call neither shows a box nor keeps the
    // origin. The taxpayer's data must not stay behind in the temporary folder.
    DEKOR_2012_Presentacion::ClsPresentacionAcceso::MoverFichero(origen, Copia("TZKDAT.TXT"));
    EXPECT_EQ(Leer(Copia("TZKDAT.TXT")), QByteArray("segundo"));
    EXPECT_FALSE(QFile::exists(origen));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Realizar, TheInstalledPresentationPresentsTheDeclarationFormsDeclaration)
{
    // Goes through the installed interface instead of the fixture's own object, so it covers the
    // path the rest of the application uses.
    DEKOR_2012_Presentacion::InstalarPresentacion();
    const auto aplicacion = DEKOR_2012_Inicio::IPresentacion::Actual()->CrearClsPresentacion();
    aplicacion->strIdioma(QStringLiteral("C"));
    vb::Collection formulario = Datos(kNif1, 2013, QStringLiteral("1T"));
    // The declaration's count of operations is set to 1 to agree with the single operation that
    // SetUp stored.
    g.objGestorObjetos->AsignarValor(QStringLiteral("DECLARACION"), QStringLiteral("NUM_OPER"), qint32(1),
                                     *formulario.ItemCollection(QStringLiteral("DECLARACION")));
    vb::Collection errores;
    // Validation comes before the run, as it does for a user, and has to leave the list of errors
    // empty.
    EXPECT_TRUE(aplicacion->booValidarSeleccion(formulario, QStringLiteral("P"), errores, true));
    EXPECT_EQ(errores.Count(), 0);
    ASSERT_NO_FATAL_FAILURE(Guion("0", {Registro("098", "MEN")}));
    Vigilar(Imprimir);
    bool refrescar = false;
    EXPECT_TRUE(aplicacion->booRealizarPresentacion(formulario, QStringLiteral("P"), refrescar));
    EXPECT_TRUE(refrescar);
    EXPECT_FALSE(aplicacion->booTelviraMostrado());
    EXPECT_EQ(Sello(kNif1), QStringLiteral("07/03/2013 P"));
    // One line feed means one argument, so the module ran with the parameter file alone.
    EXPECT_EQ(Leer(guion + ".args").count('\n'), 1);
    EXPECT_EQ(cajas.Count(), 0);
    // The installed presentation is global to the process; it is taken out again so that later
    // tests do not find it.
    DEKOR_2012_Inicio::IPresentacion::Instalar(nullptr);
}

TEST_F(Realizar, TheDeclarationFormsPrintButtonPresentsItsDeclaration)
{
    auto pantallas = std::make_shared<DKLIB_GPAN::clsGestorPantallas>();
    // The declaration form takes its screens from this manager, loaded for the same exercise as
    // the declaration.
    ASSERT_TRUE(pantallas->booCargarGestorPantallas(*g.objBDLectura, 2013));
    g.objGestorPantallas = pantallas;
    DEKOR_2012_Presentacion::InstalarPresentacion();
    ASSERT_NO_FATAL_FAILURE(Guion("0", {Registro("098", "MEN")}));
    {
        // The form lives in a block of its own, so it is unloaded and destroyed before the stamps
        // are read.
        DEKOR_2012_EntradaDatos::F_DECLARACION d;
        d.strIdioma = QStringLiteral("C");
        ASSERT_TRUE(DEKOR_2012_Datos::clsDeclarante().booObtenerDeclarante(*d.colDatos, kNif1));
        vb::CollectionPtr declaracion;
        // Reads the stored declaration of the first quarter, so the form works on the same row
        // whose stamp is checked at the end. It is added to the form's data before Show.
        ASSERT_TRUE(DEKOR_2012_Datos::clsDeclaracion().booBAS_MEM(
            declaracion, d.colDatos->ItemCollection(QStringLiteral("DECLARANTE")), 2013, QStringLiteral("1T"), 1,
            d.strIdioma));
        d.colDatos->Add(vb::ToVariant(declaracion), QStringLiteral("DECLARACION"));
        d.Show();
        QApplication::processEvents();
        EXPECT_TRUE(d.cmd(3).Enabled());
        EXPECT_TRUE(d.cmd(4).Enabled());
        Vigilar(Imprimir);
        // The print button starts the whole run. The watcher has to be going already, since it is
        // what answers the options.
        d.cmd(3).PerformClick();
        QApplication::processEvents();
        EXPECT_EQ(opcionesMostradas, 1);
        d.Unload();
    }
    EXPECT_EQ(Sello(kNif1), QStringLiteral("07/03/2013 P"));
    // The other declarant has a declaration for the same period, so this shows that only the
    // form's own one was stamped.
    EXPECT_EQ(Sello(kNif2), QString());
    EXPECT_EQ(cajas.Count(), 0);
    DEKOR_2012_Inicio::IPresentacion::Instalar(nullptr);
}
