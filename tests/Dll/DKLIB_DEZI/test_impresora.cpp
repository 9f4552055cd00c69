// The print options window: its table, its texts and layout by mode and flags, the printers and the
// PDF output offered, the checks of Accept, and what it remembers in TZK.INI.
#include "DKLIB_DEZI/Formularios/B_IMPRESION_PDF.h"
#include "DKLIB_DEZI/Formularios/F_IMPRESORA.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/Activation.h"
#include "support/CaptionFit.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using DKLIB_DEZI_Formularios::F_IMPRESORA;
namespace pdf = DKLIB_DEZI_Formularios::B_IMPRESION_PDF;

namespace {

const QString kOpciones = QStringLiteral("OPCIONES IMPRESION");

// Worked out on each call, so it follows whatever Windows folder is in force at that moment.
QString Tzk()
{
    return QDir(win::WindowsFolder()).filePath(QStringLiteral("TZK.INI"));
}

// The clock, the printer provider, the PDF probe and TZK.INI are shared by the whole process, so
// each test starts from known values and puts them back at its end.
class Impresora : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(Tzk());
        // The window proposes today's date, so a fixed clock makes 05/02/2013 the expected text in
        // the date box.
        vb::SetNow(QDateTime(QDate(2013, 2, 5), QTime(10, 0)));
        // The default printer is the second of the list, which tells the choice of the default
        // apart from the choice of the first.
        Impresoras({"LASER", "TINTA"}, "TINTA");
    }
    void TearDown() override
    {
        // Gives back the provider that was in place before the test. It is moved, since the
        // fixture owns it.
        forms::SetPrinterProvider(std::move(m_previo));
        vb::SetNow(QDateTime());
        // A probe that returns without raising means that the PDF output is available. This undoes
        // the raising probe that a test may have set.
        pdf::SetPdfProbe([] {});
        QFile::remove(Tzk());
    }
    void Impresoras(const QStringList& nombres, const QString& defecto)
    {
        auto previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(nombres, defecto));
        // Only the first provider replaced is kept. When a test calls this again, the one it
        // replaces is the fixture's own from SetUp, and keeping that would lose the real one.
        if (!m_previo)
            m_previo = std::move(previo);
    }
    // Shows the window modally and runs `accion` once it is up; a window still open afterwards is
    // closed through its frame.
    static void Mostrar(F_IMPRESORA& f, const std::function<void()>& accion)
    {
        bool hecho = false;
        // A modal Show does not return until the window closes, so the action is queued beforehand
        // and runs inside the window's own event loop.
        QTimer::singleShot(0, &f, [&] {
            accion();
            hecho = true;
            // Without this, an action that leaves the window open would keep Show waiting forever.
            // It also runs after a failed ASSERT in the action, which leaves only the action's own
            // lambda.
            if (f.IsLoaded())
                f.Unload();
        });
        f.Show(forms::vbModal);
        // If the queued call never ran, the expectations inside the action would be skipped and
        // the test would pass having checked nothing.
        EXPECT_TRUE(hecho);
    }
    // Button 0 is Accept and button 1 is Cancel.
    static void Aceptar(F_IMPRESORA& f) { f.cmd(0).Button()->click(); }
    // The marker text tells a key that is not in the file from one stored with an empty value.
    static QString Opcion(const char* clave) { return win::ReadProfileString(Tzk(), kOpciones, clave, "<sin valor>"); }

    testing_support::MessageRecorder rec;
    std::unique_ptr<forms::PrinterProvider> m_previo;
};

} // namespace

TEST_F(Impresora, IsBuiltFromItsTable)
{
    F_IMPRESORA f;
    // Compares the controls of the built window with the table that the form declares for them.
    EXPECT_TRUE(testing_support::MatchesTable(f, F_IMPRESORA::Controles));
}

TEST_F(Impresora, AFirstUseOffersTheDefaultsAndAcceptRemembersTheOptions)
{
    F_IMPRESORA f;
    Mostrar(f, [&] {
        EXPECT_EQ(f.Caption(), "Opciones de Impresión");
        EXPECT_EQ(f.Txt(0).Text(), "");
        EXPECT_EQ(f.Txt(1).Text(), "1");
        EXPECT_EQ(f.Txt(2).Text(), "1");
        EXPECT_EQ(f.Txt(3).Text(), "05/02/2013");
        EXPECT_TRUE(f.optOpcionImp(0).Value());
        EXPECT_EQ(f.chkPDF().Value(), 0);
        EXPECT_EQ(f.cboImpresoras().Text(), "TINTA");
        EXPECT_TRUE(f.cmd(0).Enabled());
        // Typed in mixed case so that the capitals are visible afterwards, both in the parameter
        // and in the remembered option.
        f.Txt(0).SetText(QStringLiteral("Madrid"));
        f.Txt(1).SetText(QStringLiteral("2"));
        // Zero is accepted for one of the two copy counts as long as the other is not zero: 2 + 0
        // makes two copies.
        f.Txt(2).SetText(QStringLiteral("0"));
        Aceptar(f);
        EXPECT_FALSE(f.IsLoaded());
    });
    // The answer and the parameters belong to the form object, so they can still be read after its
    // window has been unloaded.
    EXPECT_TRUE(f.booAceptarPulsado);
    EXPECT_EQ(f.strValorParametro("LOC"), "MADRID");
    EXPECT_EQ(f.strValorParametro("INT"), "2");
    EXPECT_EQ(f.strValorParametro("ADM"), "0");
    // A blank means the printer was chosen; the PDF output gives X.
    EXPECT_EQ(f.strValorParametro("OPCPDF"), " ");
    // These are all the keys that Accept writes, in their order in the file. The date is not among
    // them: it is not remembered, and the clock proposes it anew.
    EXPECT_EQ(win::ReadProfileKeys(Tzk(), kOpciones),
              (QStringList{"Localidad", "Interesado", "Administracion", "Impresora", "OpcionPDF", "AbrirPDF"}));
    EXPECT_EQ(Opcion("Interesado"), "2");
    EXPECT_EQ(Opcion("Administracion"), "0");
    EXPECT_EQ(Opcion("Localidad"), "MADRID");
    EXPECT_EQ(Opcion("Impresora"), "TINTA");
    EXPECT_EQ(Opcion("AbrirPDF"), "N");
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Impresora, CancelAndTheFrameCloseWriteNothingAndAnswerNo)
{
    F_IMPRESORA f;
    Mostrar(f, [&] {
        f.Txt(0).SetText(QStringLiteral("BILBAO"));
        // A first Accept leaves the answer at true. Without it the later checks would hold even if
        // showing the window again did not reset the answer.
        Aceptar(f);
    });
    ASSERT_TRUE(f.booAceptarPulsado);
    // The Accept above wrote the file; with it removed, anything that the closing or Cancel wrote
    // would show at the end of the test.
    QFile::remove(Tzk());
    // The same window again: closed through its frame after an earlier Accept, it answers No.
    Mostrar(f, [&] { f.Txt(0).SetText(QStringLiteral("VITORIA")); });
    EXPECT_FALSE(f.booAceptarPulsado);
    Mostrar(f, [&] {
        f.Txt(0).SetText(QStringLiteral("VITORIA"));
        f.cmd(1).Button()->click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_FALSE(f.booAceptarPulsado);
    EXPECT_FALSE(QFile::exists(Tzk()));
}

TEST_F(Impresora, AcceptChecksTheDataInOrderAndKeepsTheWindowOpen)
{
    F_IMPRESORA f;
    const QString titulo = QStringLiteral("Opciones de Impresión");
    Mostrar(f, [&] {
        // The checks run in a fixed order, place, date and copies, and stop at the first that
        // fails. Each refusal puts the focus on the box at fault.
        rec.Expect("Falta dato obligatorio", vb::vbOK, titulo);
        Aceptar(f);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.Window()->focusWidget(), f.Txt(0).Widget());

        f.Txt(0).SetText(QStringLiteral("DONOSTIA"));
        // A well-formed date that the calendar does not have: February 2013 ends on the 28th.
        f.Txt(3).SetText(QStringLiteral("31/02/2013"));
        rec.Expect("Fecha incorrecta", vb::vbOK, titulo);
        Aceptar(f);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.Window()->focusWidget(), f.Txt(3).Widget());

        // The blanks around the date are accepted, and the parameter read at the end has them
        // removed.
        f.Txt(3).SetText(QStringLiteral(" 28/02/2013 "));
        f.Txt(1).SetText(QStringLiteral("0"));
        // An empty count is taken as 0, so with 0 in the other box the sum is 0 and the copies are
        // refused.
        f.Txt(2).SetText(QString());
        rec.Expect("El número de copias no puede ser 0", vb::vbOK, titulo);
        Aceptar(f);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.Window()->focusWidget(), f.Txt(1).Widget());
        // Three refusals so far and nothing stored: the options are written only once every check
        // has passed.
        EXPECT_FALSE(QFile::exists(Tzk()));

        // Now 0 + 1 = 1 copy, enough to be accepted although the first box still holds 0.
        f.Txt(2).SetText(QStringLiteral("1"));
        Aceptar(f);
        EXPECT_FALSE(f.IsLoaded());
    });
    // Each refuses the data typed: the exclamation mark.
    for (const auto& caja : rec.Boxes())
        EXPECT_EQ(caja.style, vb::vbExclamation);
    EXPECT_TRUE(f.booAceptarPulsado);
    EXPECT_EQ(f.strValorParametro("FEC"), "28/02/2013");
}

TEST_F(Impresora, ThePlaceShowsInCapitalsOnceTheBoxIsLeft)
{
    F_IMPRESORA f;
    Mostrar(f, [&] {
        int tecla = 'n';
        // The key goes by reference and the handler replaces it, so 'n' comes back as 'N'. Code 8,
        // the backspace, must pass unchanged or the box could not be corrected.
        emit f.Txt(0).KeyPress(tecla);
        EXPECT_EQ(tecla, 'N');
        tecla = 8;
        emit f.Txt(0).KeyPress(tecla);
        EXPECT_EQ(tecla, 8);
        f.Txt(0).SetText(QStringLiteral(" madrid "));
        f.Txt(1).SetText(QStringLiteral("3x"));
        // The signal is emitted directly, so no real change of focus is needed. Leaving the place
        // box tidies the copies too: "3x" is cut to its number, 3.
        emit f.Txt(0).LostFocus();
        EXPECT_EQ(f.Txt(0).Text(), "MADRID");
        EXPECT_EQ(f.Txt(1).Text(), "3");
        EXPECT_EQ(f.strValorParametro("LOC"), "MADRID");
    });
}

TEST_F(Impresora, InternetModeAsksBeforeOverwritingTheFile)
{
    testing_support::ScratchDir dir;
    const QString fichero = dir.file("2013T01iX1234567.349");
    // An empty file is enough, since the question depends on the file being there and not on its
    // content.
    QFile(fichero).open(QIODevice::WriteOnly);
    F_IMPRESORA f;
    f.booImpresion = false;
    // With a second argument the method sets the parameter; with the name alone it reads it.
    f.strValorParametro("FIN", fichero);
    Mostrar(f, [&] {
        EXPECT_EQ(f.Caption(), "Obtener fichero para presentar por Internet");
        EXPECT_FALSE(f.Fra(0).Visible());
        EXPECT_TRUE(f.Fra(1).Visible());
        EXPECT_EQ(f.txtFichero().Text(), fichero);
        // Both counts are 0 and the place is empty, yet Accept goes on to the question about the
        // file: the checks of the print options do not apply in this mode, whose frame for them is
        // hidden.
        f.Txt(1).SetText(QStringLiteral("0"));
        f.Txt(2).SetText(QStringLiteral("0"));
        // Answering No returns to the window so that the user can decide again; Yes, further down,
        // lets Accept finish.
        rec.Expect("El fichero ya existe", vb::vbNo, QStringLiteral("Obtener fichero para presentar por Internet"));
        Aceptar(f);
        EXPECT_TRUE(f.IsLoaded());
        // A question, which names the file it would replace.
        EXPECT_EQ(rec.Last().style, vb::vbQuestion | vb::vbYesNo);
        EXPECT_EQ(rec.Last().text, QString::fromUtf8("El fichero ya existe ¿Desea sobreescribirlo?\r\n\r\n") + fichero);
        rec.Expect("El fichero ya existe", vb::vbYes);
        Aceptar(f);
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_TRUE(f.booAceptarPulsado);
}

// Each mode's title stands whole in the window manager's title bar (on an X server: offscreen no
// frame holds it).
TEST_F(Impresora, EachModesTitleStandsWholeInTheTitleBar)
{
    for (const bool impresion : {true, false}) {
        F_IMPRESORA f;
        f.booImpresion = impresion;
        // The mode is set before the window is shown, since showing it is what gives it the title
        // of that mode.
        Mostrar(f, [&] {
            SCOPED_TRACE(f.Caption().toStdString());
            if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                // The frame has to be there before the title can be measured against it. If the
                // ASSERT fails it leaves just this lambda, and Mostrar still closes the window.
                ASSERT_TRUE(testing_support::Framed(f.Window()));
            }
            EXPECT_EQ(testing_support::CutTitle(f.Window()), QString());
        });
    }
}

TEST_F(Impresora, TheMainProgramsFlagsAndTheOutputSwitch)
{
    F_IMPRESORA f;
    f.booHabilPrevisualizacion = false;
    f.booHabilDeudaAplaza = false;
    f.strFicPDF = QStringLiteral("/tmp/Zovovovovizo/2013T01iX1234567_349.PDF");
    // The preview frame's design height (two lines of its check box): what the window loses without it.
    const int previa = 405;
    // The same window is shown twice because the controls are moved up on showing. The move must
    // start from the design position each time: Accept stands at 3400 - 405 = 2995 in both rounds,
    // not at 2590 in the second.
    for (int vez = 0; vez < 2; ++vez)
        Mostrar(f, [&] {
            EXPECT_FALSE(f.Fra(5).Visible());
            EXPECT_EQ(f.cmd(0).Top(), 3400 - previa);
            EXPECT_EQ(f.cmd(1).Top(), 3400 - previa);
            EXPECT_EQ(f.optOpcionImp(1).Top(), 810 - previa);
            EXPECT_EQ(f.txtFicPDF().Top(), 1170 - previa);
            EXPECT_EQ(f.chkPDF().Top(), 1530 - previa);
            EXPECT_EQ(f.Fra(2).Top(), 3870 - previa);
            EXPECT_EQ(f.Fra(7).Height(), 1815 - previa);
            // The client area ends where the second frame would begin, 3870 - 405 = 3465, as that
            // frame is hidden in this setup.
            EXPECT_EQ(f.ScaleHeight(), 3870 - previa);
            EXPECT_FALSE(f.Fra(2).Visible());
            EXPECT_FALSE(f.Fra(3).Visible());
            EXPECT_FALSE(f.Fra(6).Visible());

            // Choosing the PDF output fills in the file name, clears and disables the preview, and
            // disables the printer list, none of which applies to a file.
            f.optOpcionImp(1).SetValue(true);
            EXPECT_EQ(f.txtFicPDF().Text(), f.strFicPDF);
            EXPECT_EQ(f.ChkPreVi(0).Value(), 0);
            EXPECT_FALSE(f.ChkPreVi(0).Enabled());
            EXPECT_FALSE(f.cboImpresoras().Enabled());
            EXPECT_TRUE(f.chkPDF().Enabled());
            f.chkPDF().SetValue(1);
            // Going back to the printer undoes all that belongs to the PDF output. The check box
            // was set just before to show that it is cleared as well as disabled.
            f.optOpcionImp(0).SetValue(true);
            EXPECT_EQ(f.txtFicPDF().Text(), "");
            EXPECT_EQ(f.chkPDF().Value(), 0);
            EXPECT_FALSE(f.chkPDF().Enabled());
            EXPECT_TRUE(f.cboImpresoras().Enabled());
        });
}

TEST_F(Impresora, OneOfTheOptionalBoxesAtATime)
{
    F_IMPRESORA f;
    f.booHabilCompleSustit = true;
    Mostrar(f, [&] {
        EXPECT_TRUE(f.Fra(3).Visible());
        // Sizes go by whole pixels of 15 twips.
        EXPECT_NEAR(f.ScaleHeight(), 3870 + 390 + 50, 14);
        // The two boxes exclude each other: setting the second clears the first. Clearing one does
        // not set the other, so both can be empty.
        f.chk(2).SetValue(1);
        f.chk(3).SetValue(1);
        EXPECT_EQ(f.chk(2).Value(), 0);
        EXPECT_EQ(f.chk(3).Value(), 1);
        f.chk(3).SetValue(0);
        EXPECT_EQ(f.chk(2).Value(), 0);
        f.chk(2).SetValue(1);
        // The place is obligatory, so without it Accept would be refused and the parameters below
        // would not be those of an accepted window.
        f.Txt(0).SetText(QStringLiteral("X"));
        Aceptar(f);
    });
    EXPECT_EQ(f.strValorParametro("SUS"), "S");
    EXPECT_EQ(f.strValorParametro("COM"), " ");
}

TEST_F(Impresora, PrintersAndThePdfOutputOffered)
{
    // No printer, the PDF output remembered and available: the PDF output is chosen.
    Impresoras({}, QString());
    // X stands for the PDF output and a blank for the printer, the same values as the OPCPDF
    // parameter.
    ASSERT_TRUE(win::WriteProfileString(Tzk(), kOpciones, "OpcionPDF", "X"));
    ASSERT_TRUE(win::WriteProfileString(Tzk(), kOpciones, "Impresora", "X"));
    {
        // Each block makes a new window, because the remembered options and the state of the
        // printers have to be read afresh.
        F_IMPRESORA f;
        Mostrar(f, [&] {
            EXPECT_TRUE(f.optOpcionImp(1).Value());
            EXPECT_FALSE(f.optOpcionImp(0).Enabled());
            EXPECT_FALSE(f.cboImpresoras().Enabled());
            EXPECT_EQ(f.cboImpresoras().ListCount(), 0);
        });
    }
    // No printer and the printer output remembered: the PDF output, the only one there is, is chosen
    // and Accept takes it.
    ASSERT_TRUE(win::WriteProfileString(Tzk(), kOpciones, "OpcionPDF", " "));
    {
        F_IMPRESORA f;
        // The name is set before the window is shown, so it is there when the PDF output is chosen
        // without any click.
        f.strFicPDF = QStringLiteral("/tmp/349.PDF");
        Mostrar(f, [&] {
            EXPECT_TRUE(f.optOpcionImp(1).Value());
            EXPECT_FALSE(f.optOpcionImp(0).Value());
            EXPECT_EQ(f.txtFicPDF().Text(), "/tmp/349.PDF");
            EXPECT_TRUE(f.chkPDF().Enabled());
            f.Txt(0).SetText(QStringLiteral("X"));
            f.Txt(1).SetText(QStringLiteral("1"));
            // Accept is pressed with the space bar on the focused button, the way a user without a
            // mouse would do it.
            f.cmd(0).Widget()->setFocus();
            testing_support::KeyClick(f.cmd(0).Widget(), Qt::Key_Space);
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_TRUE(f.booAceptarPulsado);
        EXPECT_EQ(f.strValorParametro("FICPDF"), "/tmp/349.PDF");
    }
    // The PDF output unavailable: its option is disabled and the remembered choice ignored; without a
    // printer Accept asks for one.
    pdf::SetPdfProbe([] { vb::Raise(53, QStringLiteral("sin PDF"), QString()); });
    {
        F_IMPRESORA f;
        // The probe raises an error, and the form turns it into the answer "not available" instead
        // of letting it through.
        EXPECT_FALSE(f.booPDFDisponible());
        Mostrar(f, [&] {
            EXPECT_FALSE(f.optOpcionImp(1).Enabled());
            EXPECT_FALSE(f.optOpcionImp(1).Value());
            EXPECT_TRUE(f.optOpcionImp(0).Value());
            // The place is checked before the printer, so it has to be filled in for Accept to get
            // as far as the printer.
            f.Txt(0).SetText(QStringLiteral("X"));
            rec.Expect("Debe seleccionar una impresora");
            Aceptar(f);
            EXPECT_TRUE(f.IsLoaded());
        });
    }
    // A remembered printer no longer installed: the default one stays.
    pdf::SetPdfProbe([] {});
    Impresoras({"LASER", "TINTA"}, "TINTA");
    // Neither installed printer has this name, so the remembered value cannot be selected in the
    // list.
    ASSERT_TRUE(win::WriteProfileString(Tzk(), kOpciones, "Impresora", "BORRADA"));
    ASSERT_TRUE(win::WriteProfileString(Tzk(), kOpciones, "OpcionPDF", " "));
    {
        F_IMPRESORA f;
        Mostrar(f, [&] {
            EXPECT_EQ(f.cboImpresoras().Text(), "TINTA");
            EXPECT_TRUE(f.optOpcionImp(0).Value());
        });
    }
}

TEST_F(Impresora, APdfFileInAFolderThatCannotBeMadeIsRefused)
{
    testing_support::ScratchDir dir;
    F_IMPRESORA f;
    Mostrar(f, [&] {
        f.Txt(0).SetText(QStringLiteral("X"));
        // Two levels are missing here, "no" and "hay", and Accept refuses. Further down just
        // "nueva" is missing, and Accept creates it.
        f.strFicPDF = dir.file("no/hay/a.PDF");
        f.optOpcionImp(1).SetValue(true);
        rec.Expect("No se encuentra la carpeta");
        Aceptar(f);
        EXPECT_TRUE(f.IsLoaded());
        f.strFicPDF = dir.file("nueva/a.PDF");
        // The file name reaches its box when the PDF option is chosen, so after changing strFicPDF
        // the option is switched off and on again to bring in the new name.
        f.optOpcionImp(0).SetValue(true);
        f.optOpcionImp(1).SetValue(true);
        Aceptar(f);
        EXPECT_FALSE(f.IsLoaded());
    });
    // Accept makes the folder only; writing the PDF is not part of this window's work.
    EXPECT_TRUE(QDir(dir.file("nueva")).exists());
    EXPECT_EQ(f.strValorParametro("OPCPDF"), "X");
    EXPECT_EQ(f.strValorParametro("FICPDF"), dir.file("nueva/a.PDF"));
}

TEST_F(Impresora, TheBasqueTextsAndMessages)
{
    F_IMPRESORA f;
    // Language and flags are set before showing, which is when the texts and the messages are
    // filled in.
    f.strIdioma = QStringLiteral("E");
    f.booAdministracion = false;
    Mostrar(f, [&] {
        EXPECT_EQ(f.Caption(), "Inprimatzeko aukerak");
        EXPECT_EQ(f.cmd(0).Caption(), "&Onartu");
        EXPECT_EQ(f.Lbl(1).Caption(), "Aldakien Kopurua");
        EXPECT_FALSE(f.Txt(2).Visible());
        EXPECT_EQ(f.colMensajes->ItemText(3), "0 aldaki inprimatzeko eskatu duzu");
    });
    f.strIdioma = QStringLiteral("C");
    // The same window shown again in Spanish has the Spanish text at position 3: the messages are
    // replaced on each showing, not added after the old ones.
    Mostrar(f, [&] { EXPECT_EQ(f.colMensajes->ItemText(3), "El número de copias no puede ser 0"); });
}

// Each copy count is a whole number from 0 and their sum not 0; a refused pair keeps the window open
// on the print options' box. The counts are typed and Accept is pressed from the keyboard.
TEST_F(Impresora, CopyCountsAreWholeNumbersFromZero)
{
    // The sum alone does not decide: -5 and 9 make 4 and are refused for the negative count. With
    // 1 and -1 the fault is in the second box and the focus goes there; with 0 and 0 it goes to
    // the first. In the accepted case foco is not used.
    const struct {
        const char* interesado;
        const char* administracion;
        bool aceptado;
        int foco;
    } casos[] = {{"-5", "9", false, 1}, {"0", "0", false, 1}, {"1", "-1", false, 2},
                 {"-0", "0", false, 1}, {"1", "0", true, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.interesado) + " / " + c.administracion);
        F_IMPRESORA f;
        Mostrar(f, [&] {
            f.Txt(0).SetText(QStringLiteral("BILBAO"));
            f.Txt(3).SetText(QStringLiteral("28/02/2013"));
            for (int i : {1, 2}) {
                f.Txt(i).Widget()->setFocus();
                // The box already shows a proposed or remembered count, and keys typed without
                // clearing it would be added to that.
                f.Txt(i).SetText(QString());
                testing_support::KeyClicks(f.Txt(i).Widget(),
                                           QString::fromLatin1(i == 1 ? c.interesado : c.administracion));
            }
            if (!c.aceptado)
                rec.Expect("El número de copias no puede ser 0", vb::vbOK);
            f.cmd(0).Widget()->setFocus();
            testing_support::KeyClick(f.cmd(0).Widget(), Qt::Key_Space);
            // Read inside the action, before Mostrar closes a window that is still open;
            // afterwards both outcomes would look the same.
            EXPECT_EQ(f.IsLoaded(), !c.aceptado);
            if (!c.aceptado) {
                EXPECT_EQ(f.Window()->focusWidget(), f.Txt(c.foco).Widget());
            }
        });
        EXPECT_EQ(f.booAceptarPulsado, c.aceptado);
    }
}

// Enter in any box chooses the default button, Accept, as the window's keys say: from the place
// ("Localidad") with what was typed there, and from the date and copy boxes, with the Return key and
// the keypad's Enter. Everything is typed.
TEST_F(Impresora, EnterInABoxPressesTheDefaultButton)
{
    // The order of the cases matters. The first two type the place and Accept remembers it in
    // TZK.INI; the other three type nothing and depend on finding it proposed there, as an empty
    // place would be refused.
    const struct Caso {
        int caja;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } casos[] = {{0, Qt::Key_Return, Qt::NoModifier},
                 {0, Qt::Key_Enter, Qt::KeypadModifier},
                 {1, Qt::Key_Return, Qt::NoModifier},
                 {2, Qt::Key_Return, Qt::NoModifier},
                 {3, Qt::Key_Return, Qt::NoModifier}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "Txt(" << c.caja << ") key " << c.tecla);
        F_IMPRESORA f;
        // Noted inside the action, because Mostrar closes the window in any case and its state
        // afterwards would say nothing about the key.
        bool cerrada = false;
        Mostrar(f, [&] {
            ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
            // Qt's line edits select their whole text when they get the focus by Tab. In the
            // second case the box already holds the remembered BILBAO, and the typing replaces it
            // instead of being added to it.
            f.Txt(c.caja).Widget()->setFocus(Qt::TabFocusReason);
            if (c.caja == 0)
                testing_support::KeyClicks(f.Txt(0).Widget(), QStringLiteral("bilbao"));
            testing_support::KeyClick(f.Txt(c.caja).Widget(), c.tecla, c.modificadores);
            cerrada = !f.IsLoaded();
        });
        EXPECT_TRUE(cerrada) << "Enter left the window open";
        EXPECT_TRUE(f.booAceptarPulsado);
        if (c.caja == 0) {
            EXPECT_EQ(f.strValorParametro("LOC"), "BILBAO");
        }
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Impresora, EnterOnTheFocusedCancelButtonCancels)
{
    F_IMPRESORA f;
    Mostrar(f, [&] {
        ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
        // Text is typed first so that there is something to accept: if Return chose the default
        // button here, the place would pass its check and the answer would be true.
        f.Txt(0).Widget()->setFocus();
        testing_support::KeyClicks(QApplication::focusWidget(), QStringLiteral("bilbao"));
        f.cmd(1).Widget()->setFocus();
        // The key goes to whatever widget really has the focus. A focused button takes Return for
        // itself, ahead of the default button.
        testing_support::KeyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_FALSE(f.booAceptarPulsado);
    EXPECT_EQ(rec.Count(), 0);
}
