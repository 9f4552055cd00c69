// The attached documents' print options: the design, what it proposes, typing a date, the checks of
// Accept with their messages and focus, what it remembers in TZK.INI, shared with the presentation's
// print options, and the page printer's question.
#include "DKDOC/Formularios/F_IMPRESORA.h"
#include "DKDOC/Formularios/clsImpresion.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKLIB_DEZI/Formularios/B_IMPRESION_PDF.h"
#include "DKLIB_DEZI/PrintParameters.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/Activation.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using DKDOC_Formularios::F_IMPRESORA;

namespace doc_pag_opciones {

namespace {

// Section of TZK.INI used by the direct reads, the seeding writes and the key listing below, so
// every check looks at the same place.
const QString kSeccion = QStringLiteral("OPCIONES IMPRESION");

// Gives each test its own TZK.INI directory, a fixed clock, two recorded printers and a message
// manager installed in VARGLOBAL. These replace process-wide state, so SetUp keeps the previous
// values and TearDown puts them back. The static helpers drive the dialog with key presses, and
// cajas answers the message boxes.
class OpcionesImpresion : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_windir = qgetenv("DEKOR_WINDIR");
        // Tzk() names a file in this same directory, so what the dialog stores and what the tests
        // read or seed is one file.
        qputenv("DEKOR_WINDIR", QFile::encodeName(dir.path()));
        // The date proposed by the dialog comes from this clock: 1 February 2013 is expected as
        // 01/02/2013 in "C" and 2013/02/01 in "E".
        vb::SetNow(QDateTime(QDate(2013, 2, 1), QTime(9, 30)));
        // The default is the second printer, so a test that ends with LASER shows a choice or a
        // remembered value, not the default.
        m_previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(
            QStringList{QStringLiteral("LASER"), QStringLiteral("TINTA")}, QStringLiteral("TINTA")));
        auto& g = DKDOC::VARGLOBAL::Instance();
        // Kept before the assertion at the end of SetUp: googletest runs TearDown even when SetUp
        // fails, and TearDown needs the old pointer.
        m_mensajes = g.objGestorMensajes;
        g.objGestorMensajes =
            std::make_shared<DKLIB_GMEN::clsGestorMensajes>(DKLIB_GMEN::clsGestorMensajes::ComponenteDKDOC());
        ASSERT_TRUE(
            g.objGestorMensajes->booInicializar(testing_support::ProgramDir() + QStringLiteral("/_DA/DED12.MDB"),
                                                QStringLiteral("CON"), QStringLiteral("CON"), 2012));
    }
    void TearDown() override
    {
        DKDOC::VARGLOBAL::Instance().objGestorMensajes = m_mensajes;
        // Ownership of the previous provider goes back to forms, which leaves m_previo empty.
        forms::SetPrinterProvider(std::move(m_previo));
        vb::SetNow(QDateTime());
        qputenv("DEKOR_WINDIR", m_windir);
    }
    QString Tzk() const { return dir.file(QStringLiteral("TZK.INI")); }
    QString Opcion(const char* clave) const
    {
        // The marker passed as default keeps a missing key apart from one stored with an empty
        // value.
        return win::ReadProfileString(Tzk(), kSeccion, QString::fromLatin1(clave), QStringLiteral("<sin valor>"));
    }
    static QString Mensaje(int codigo, const char* idioma = "C")
    {
        // Expected texts come from the manager installed in SetUp, so the tests fix which message
        // code is shown in which language and not its wording.
        return DKDOC::VARGLOBAL::Instance().objGestorMensajes->strMensaje(QStringLiteral("PAN"), codigo,
                                                                          QString::fromLatin1(idioma));
    }
    // Shows the dialog modally; `accion` runs once it is up and active, as after the user's click on
    // it; a dialog still open after it is closed through its frame.
    static void Mostrar(F_IMPRESORA& f, const std::function<void()>& accion)
    {
        bool hecho = false;
        // Queued before Show because a modal Show does not return until the dialog closes; the
        // action runs inside its event loop. The locals captured by reference stay alive, as
        // Mostrar is still waiting in Show.
        QTimer::singleShot(0, &f, [&] {
            EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
            accion();
            // An ASSERT that fails inside accion leaves that lambda alone, so control still
            // arrives here and the dialog is still closed.
            hecho = true;
            // Without this, an action that leaves the dialog open would keep Show from returning
            // and the test would hang.
            if (f.IsLoaded())
                f.Unload();
        });
        f.Show(forms::vbModal);
        // Catches a Show that returned without the action having run, which would otherwise pass
        // with nothing checked.
        EXPECT_TRUE(hecho);
    }
    static void Pulsar(forms::CommandButton& boton)
    {
        // On a disabled button this returns from Pulsar and not from the calling test, whose
        // following lines still run.
        ASSERT_TRUE(boton.Enabled());
        testing_support::KeyClick(boton.Button(), Qt::Key_Space);
        QApplication::processEvents();
    }
    // Empties the box with Backspace (the date box) or by selecting all, then types the text.
    static void Escribir(forms::TextBox& caja, const QString& texto)
    {
        // The focus is moved first and its events are processed, so the box left behind has
        // finished its own handling before any key arrives here.
        caja.SetFocus();
        QApplication::processEvents();
        testing_support::KeyClick(caja.Edit(), Qt::Key_A, Qt::ControlModifier);
        testing_support::KeyClick(caja.Edit(), Qt::Key_Backspace);
        // An empty text types nothing and leaves the box cleared, which is how the case without a
        // date is produced.
        testing_support::KeyClicks(caja.Edit(), texto);
        QApplication::processEvents();
    }
    static bool ConFoco(const forms::TextBox& caja) { return QApplication::focusWidget() == caja.Edit(); }

    testing_support::ScratchDir dir;
    testing_support::MessageRecorder cajas;

private:
    // State found by SetUp and given back by TearDown.
    QByteArray m_windir;
    std::unique_ptr<forms::PrinterProvider> m_previo;
    std::shared_ptr<DKLIB_GMEN::clsGestorMensajes> m_mensajes;
};

TEST_F(OpcionesImpresion, MatchesItsTable)
{
    F_IMPRESORA f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_IMPRESORA::Controles));
    EXPECT_EQ(f.ScaleWidth(), 4650);
    EXPECT_EQ(f.ScaleHeight(), 2085);
}

TEST_F(OpcionesImpresion, SinTzkProponeLosValoresPorDefectoYLaFechaDeHoy)
{
    for (const char* idioma : {"C", "E"}) {
        F_IMPRESORA f;
        f.strIdioma = QString::fromLatin1(idioma);
        // Hides the second count and its label; the box still holds its default "1", as checked
        // below.
        f.booAdministracion = false;
        Mostrar(f, [&] {
            EXPECT_EQ(f.Caption(), Mensaje(24, idioma));
            EXPECT_EQ(f.cmd(0).Caption(), Mensaje(13, idioma));
            EXPECT_EQ(f.cmd(1).Caption(), Mensaje(14, idioma));
            EXPECT_EQ(f.lbl(0).Caption(), Mensaje(15, idioma));
            EXPECT_EQ(f.lbl(1).Caption(), Mensaje(17, idioma));
            EXPECT_EQ(f.lbl(3).Caption(), Mensaje(19, idioma));
            EXPECT_FALSE(f.lbl(2).Visible());
            EXPECT_FALSE(f.txt(2).Visible());
            EXPECT_EQ(f.txt(0).Text(), QString());
            EXPECT_EQ(f.txt(1).Text(), QStringLiteral("1"));
            EXPECT_EQ(f.txt(2).Text(), QStringLiteral("1"));
            // The language sets the order of the date: year first for "E", day first for "C".
            EXPECT_EQ(f.txt(3).Text(), idioma[0] == 'E' ? QStringLiteral("2013/02/01") : QStringLiteral("01/02/2013"));
            EXPECT_EQ(f.cboImpresoras().Text(), forms::CurrentPrinter().DeviceName());
            Pulsar(f.cmd(1));
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_FALSE(f.booAceptarPulsado) << idioma;
    }
    // Opening the dialog and cancelling it, in both languages, must not even create the file.
    EXPECT_FALSE(QFile::exists(Tzk()));
}

TEST_F(OpcionesImpresion, UnInteresadoGuardadoDeCeroSeMuestraComoUno)
{
    // Zero is corrected for this count; the administration's count, read from a stored 0, is shown
    // as 0 in the test that starts from the presentation's options.
    ASSERT_TRUE(win::WriteProfileString(Tzk(), kSeccion, QStringLiteral("Interesado"), QStringLiteral("0")));
    F_IMPRESORA f;
    Mostrar(f, [&] { EXPECT_EQ(f.txt(1).Text(), QStringLiteral("1")); });
}

TEST_F(OpcionesImpresion, LaFechaTecleadaSoloConCifrasTomaSusBarras)
{
    // In "17a05" the letter is dropped and the digits 1705 give "17/05/": the second bar appears
    // as soon as the month is complete, before any digit of the year.
    const struct {
        const char* idioma;
        const char* tecleado;
        const char* fecha;
    } casos[] = {{"C", "17052013", "17/05/2013"}, {"E", "20130517", "2013/05/17"}, {"C", "17a05", "17/05/"}};
    for (const auto& c : casos) {
        F_IMPRESORA f;
        f.strIdioma = QString::fromLatin1(c.idioma);
        Mostrar(f, [&] {
            Escribir(f.txt(3), QString::fromLatin1(c.tecleado));
            EXPECT_EQ(f.txt(3).Text(), QString::fromLatin1(c.fecha)) << c.idioma;
            // Backspace empties the whole date.
            testing_support::KeyClick(f.txt(3).Edit(), Qt::Key_Backspace);
            EXPECT_EQ(f.txt(3).Text(), QString());
        });
    }
}

TEST_F(OpcionesImpresion, AceptarGuardaCuatroClavesYNuncaLaFecha)
{
    F_IMPRESORA f;
    f.booAdministracion = false;
    Mostrar(f, [&] {
        // Typed in small letters with a blank at each end; the option and the file must both hold
        // "BILBAO", in capitals and trimmed.
        Escribir(f.txt(0), QStringLiteral(" bilbao "));
        Escribir(f.txt(3), QStringLiteral("17052013"));
        // The first printer, chosen from the list with the keyboard.
        f.cboImpresoras().Combo()->setFocus();
        QApplication::processEvents();
        // Home takes the list from the proposed TINTA to its first entry, LASER.
        testing_support::KeyClick(f.cboImpresoras().Combo(), Qt::Key_Home);
        ASSERT_EQ(f.cboImpresoras().Text(), QStringLiteral("LASER"));
        Pulsar(f.cmd(0));
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_TRUE(f.booAceptarPulsado);
    // Read after the dialog has closed: the accepted options outlive the window and stay in the
    // form object.
    EXPECT_EQ(f.strValorParametro(QStringLiteral("LOC")), QStringLiteral("BILBAO"));
    EXPECT_EQ(f.strValorParametro(QStringLiteral("FEC")), QStringLiteral("17/05/2013"));
    EXPECT_EQ(f.strValorParametro(QStringLiteral("IMP")), QStringLiteral("LASER"));
    // Comparing the whole key list, and not single values, is what proves that the date was not
    // stored.
    EXPECT_EQ(win::ReadProfileKeys(Tzk(), kSeccion),
              (QStringList{"Localidad", "Interesado", "Administracion", "Impresora"}));
    EXPECT_EQ(Opcion("Localidad"), QStringLiteral("BILBAO"));
    EXPECT_EQ(Opcion("Interesado"), QStringLiteral("1"));
    // Stored as 1 although its box was hidden and nobody typed in it.
    EXPECT_EQ(Opcion("Administracion"), QStringLiteral("1"));
    EXPECT_EQ(Opcion("Impresora"), QStringLiteral("LASER"));
    EXPECT_EQ(cajas.Count(), 0);

    // The presentation's print options read what this one wrote.
    DKLIB_DEZI::PrintParameters presentacion;
    // A separate object that shares nothing with the dialog but the file, so these values can come
    // from TZK.INI alone.
    presentacion.LeerOpcionesINI();
    EXPECT_EQ(presentacion.strValorParametro(QStringLiteral("LOC")), QStringLiteral("BILBAO"));
    EXPECT_EQ(presentacion.strValorParametro(QStringLiteral("INT")), QStringLiteral("1"));
    EXPECT_EQ(presentacion.strValorParametro(QStringLiteral("IMP")), QStringLiteral("LASER"));
}

TEST_F(OpcionesImpresion, LoQueGuardoLaPresentacionSeLeeAqui)
{
    DKLIB_DEZI::PrintParameters presentacion;
    presentacion.strValorParametro(QStringLiteral("LOC"), QStringLiteral("GETXO"));
    presentacion.strValorParametro(QStringLiteral("INT"), QStringLiteral("3"));
    presentacion.strValorParametro(QStringLiteral("ADM"), QStringLiteral("0"));
    presentacion.strValorParametro(QStringLiteral("IMP"), QStringLiteral("LASER"));
    // Nothing reaches the file until this call, so it has to come before the dialog is shown.
    presentacion.GuardarOpcionesINI();
    F_IMPRESORA f;
    Mostrar(f, [&] {
        EXPECT_EQ(f.txt(0).Text(), QStringLiteral("GETXO"));
        EXPECT_EQ(f.txt(1).Text(), QStringLiteral("3"));
        EXPECT_EQ(f.txt(2).Text(), QStringLiteral("0"));
        EXPECT_EQ(f.cboImpresoras().Text(), QStringLiteral("LASER"));
    });
}

TEST_F(OpcionesImpresion, LasComprobacionesDeAceptarDanSuMensajeYPonenElFoco)
{
    // Puts something in the file first, so that the comparison at the end is between real contents
    // and not two empty reads.
    ASSERT_TRUE(win::WriteProfileString(Tzk(), kSeccion, QStringLiteral("Localidad"), QStringLiteral("IRUN")));
    QFile tzk(Tzk());
    ASSERT_TRUE(tzk.open(QIODevice::ReadOnly));
    const QByteArray antes = tzk.readAll();
    tzk.close();
    // A blank place and a missing date share message 26 and differ in the box that takes the
    // focus; foco is the index in txt. The digits 31022013 become 31/02/2013, complete but no day
    // of the calendar, hence message 21.
    const struct {
        const char* caso;
        const char* lugar;
        const char* fecha;
        const char* copias;
        int mensaje;
        int foco;
    } casos[] = {{"sin lugar", "  ", "01/02/2013", "1", 26, 0},
                 {"sin fecha", "IRUN", "", "1", 26, 3},
                 {"fecha imposible", "IRUN", "31022013", "1", 21, 3},
                 // A count that is no number stays as typed and counts 0; leaving a box shows 0 as 1.
                 {"ninguna copia", "IRUN", "01022013", "x", 23, 1}};
    for (const auto& c : casos) {
        F_IMPRESORA f;
        Mostrar(f, [&] {
            Escribir(f.txt(0), QString::fromLatin1(c.lugar));
            Escribir(f.txt(3), QString::fromLatin1(c.fecha));
            Escribir(f.txt(2), QStringLiteral("0"));
            Escribir(f.txt(1), QString::fromLatin1(c.copias));
            // Registered before the press because the message box opens and is answered while the
            // key is being handled; the dialog's caption is its expected title.
            cajas.Expect(Mensaje(c.mensaje), vb::vbOK, f.Caption());
            Pulsar(f.cmd(0));
            EXPECT_TRUE(f.IsLoaded()) << c.caso;
            EXPECT_TRUE(ConFoco(f.txt(c.foco))) << c.caso;
            cajas.VerifyAllShown();
        });
        EXPECT_FALSE(f.booAceptarPulsado) << c.caso;
    }
    // Byte for byte the same after the four refused attempts: a failed check stores nothing.
    ASSERT_TRUE(tzk.open(QIODevice::ReadOnly));
    EXPECT_EQ(tzk.readAll(), antes);
}

// After the printers the list offers the PDF file, chosen when it is the only entry; with neither a
// printer nor a PDF file there is nothing to accept.
TEST_F(OpcionesImpresion, ElFicheroPDFSeOfreceTrasLasImpresorasYSinNadaNoSePuedeAceptar)
{
    // The cases share one TZK.INI, so their order matters: the first stores TINTA, the second
    // stores the PDF file, and the third stores nothing because it cannot accept.
    const struct Caso {
        const char* caso;
        QStringList impresoras;
        bool pdf;
        QStringList lista;
        QString elegida;
        bool aceptar;
    } casos[] = {
        {"con impresoras", {"LASER", "TINTA"}, true, {"LASER", "TINTA", "Fichero PDF"}, "TINTA", true},
        {"sin impresoras", {}, true, {"Fichero PDF"}, "Fichero PDF", true},
        {"sin impresoras ni PDF", {}, false, {}, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Replaces the fixture's provider for this case, with the last printer as default; it is
        // put back at the end of each turn.
        auto previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(
            c.impresoras, c.impresoras.isEmpty() ? QString() : c.impresoras.last()));
        // A probe that raises an error takes the PDF entry out of the list.
        if (!c.pdf)
            DKLIB_DEZI_Formularios::B_IMPRESION_PDF::SetPdfProbe([] { vb::Raise(vb::errDeviceIO); });
        F_IMPRESORA f;
        Mostrar(f, [&] {
            QStringList lista;
            for (int i = 0; i < f.cboImpresoras().ListCount(); ++i)
                lista << f.cboImpresoras().List(i);
            EXPECT_EQ(lista, c.lista);
            EXPECT_EQ(f.cboImpresoras().Text(), c.elegida);
            EXPECT_EQ(f.cmd(0).Enabled(), c.aceptar);
            // Leaves the dialog open; Mostrar closes it, and booAceptarPulsado stays false.
            if (!c.aceptar)
                return;
            Escribir(f.txt(0), QStringLiteral("irun"));
            Pulsar(f.cmd(0));
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(f.booAceptarPulsado, c.aceptar);
        // True just in the second case, where the PDF file is the sole entry; with printers
        // present TINTA is chosen and the output is not PDF.
        EXPECT_EQ(f.booSalidaPDF, c.aceptar && c.impresoras.isEmpty());
        if (c.aceptar) {
            EXPECT_EQ(Opcion("Impresora"), c.elegida);
        }
        // The probe is static and would reach the later cases and tests if it were not cleared.
        DKLIB_DEZI_Formularios::B_IMPRESION_PDF::SetPdfProbe({});
        forms::SetPrinterProvider(std::move(previo));
    }
    // A PDF file chosen last time is proposed again.
    auto previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(
        QStringList{QStringLiteral("LASER")}, QStringLiteral("LASER")));
    // The file still holds the PDF choice of the second case, and that beats the default printer
    // LASER.
    F_IMPRESORA f;
    Mostrar(f, [&] {
        EXPECT_EQ(f.cboImpresoras().Text(), QStringLiteral("Fichero PDF"));
        // Accepted without typing a place, since IRUN was remembered from the cases above.
        Pulsar(f.cmd(0));
    });
    EXPECT_TRUE(f.booSalidaPDF);
    forms::SetPrinterProvider(std::move(previo));
}

// The page printer asks the person's copies only and hands back the options as given.
TEST_F(OpcionesImpresion, ElImpresorDePaginasRecibeLasOpcionesONadaAlCancelar)
{
    DKDOC_Formularios::clsImpresion impresion;
    // Values the dialog would not produce, so a cancelled call that touched an argument would
    // show.
    QString lugar = QStringLiteral("x"), fecha = QStringLiteral("y"), impresora = QStringLiteral("z");
    int16_t copias = 9;
    const auto responder = [&](bool aceptar) {
        // The call under test opens its own dialog and waits for it, so the answer is queued
        // beforehand. The flag is captured by value because responder has already returned when
        // the timer fires.
        QTimer::singleShot(0, [aceptar] {
            // The test holds no reference to that dialog, so it is looked up among the existing
            // forms by type and visibility.
            for (forms::Form* v : forms::Form::Forms())
                if (auto* f = dynamic_cast<F_IMPRESORA*>(v); f && f->IsVisible()) {
                    EXPECT_FALSE(f->txt(2).Visible());
                    Escribir(f->txt(0), QStringLiteral("bilbao"));
                    Escribir(f->txt(1), QStringLiteral("2"));
                    Pulsar(f->cmd(aceptar ? 0 : 1));
                }
        });
    };
    responder(false);
    EXPECT_FALSE(impresion.booRecuperarDatosImpresion(QStringLiteral("C"), lugar, fecha, impresora, copias));
    // The answer had typed a place and a count before cancelling, yet none of the four arguments
    // changes.
    EXPECT_EQ(lugar + fecha + impresora, QStringLiteral("xyz"));
    EXPECT_EQ(copias, 9);
    responder(true);
    EXPECT_TRUE(impresion.booRecuperarDatosImpresion(QStringLiteral("C"), lugar, fecha, impresora, copias));
    EXPECT_EQ(lugar, QStringLiteral("BILBAO"));
    // Neither the date nor the printer was typed: they are the proposals, today's date by the
    // fixed clock and the default printer.
    EXPECT_EQ(fecha, QStringLiteral("01/02/2013"));
    EXPECT_EQ(impresora, QStringLiteral("TINTA"));
    EXPECT_EQ(copias, 2);
}

} // namespace

namespace {

TEST_F(OpcionesImpresion, UnaClaveQueNoEsDeLasCincoDaSuAvisoYNoCambiaNada)
{
    F_IMPRESORA f;
    // The form is never shown here: options can be read and set without a window. An unknown key
    // gives a warning and reads as empty.
    cajas.Expect(QStringLiteral("No existe la clave: PDF"), vb::vbOK, QStringLiteral("Get Parametros"));
    EXPECT_EQ(f.strValorParametro(QStringLiteral("PDF")), QString());
    cajas.Expect(QStringLiteral("Intentaba insertar una Clave PDF incorrecta"), vb::vbOK, QStringLiteral("Let Parametro"));
    f.strValorParametro(QStringLiteral("PDF"), QStringLiteral("S"));
    // Keys are matched without regard to case: set as "loc", read back as "LOC".
    f.strValorParametro(QStringLiteral("loc"), QStringLiteral("IRUN"));
    EXPECT_EQ(f.strValorParametro(QStringLiteral("LOC")), QStringLiteral("IRUN"));
    EXPECT_EQ(f.strValorParametro(QStringLiteral("INT")), QStringLiteral("1"));
    EXPECT_EQ(cajas.Count(), 2);
}

// Enter moves on in tab order as Tab does and presses no button; letters become capitals.
TEST_F(OpcionesImpresion, EnterPasaAlControlSiguienteYLasLetrasSonMayusculas)
{
    F_IMPRESORA f;
    Mostrar(f, [&] {
        f.txt(3).SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(ConFoco(f.txt(3)));
        // The order checked is date, place, count: txt(3), then txt(0), then txt(1).
        testing_support::KeyClick(f.txt(3).Edit(), Qt::Key_Return);
        EXPECT_TRUE(ConFoco(f.txt(0)));
        testing_support::KeyClicks(f.txt(0).Edit(), QStringLiteral("bilbao"));
        EXPECT_EQ(f.txt(0).Text(), QStringLiteral("BILBAO"));
        testing_support::KeyClick(f.txt(0).Edit(), Qt::Key_Return);
        EXPECT_TRUE(ConFoco(f.txt(1)));
        EXPECT_TRUE(f.IsLoaded());
    });
    // Mostrar closed the dialog through Unload, which does not count as accepting.
    EXPECT_FALSE(f.booAceptarPulsado);
}

} // namespace

} // namespace doc_pag_opciones
