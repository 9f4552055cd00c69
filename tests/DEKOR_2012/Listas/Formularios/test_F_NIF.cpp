// The change of a declarant's NIF through its front and dialog, as the declarants list runs it: the
// dialog's table and captions, typing and leaving the box, the checks of Accept, the engine's
// question, and the rows found under the new NIF afterwards.
#include "DEKOR_2012/Listas/NifFixture.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Listas/Formularios/F_NIF.h"
#include "Listas/Formularios/clsModNifPrivada.h"
#include "forms/Controls.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/PythonVerdicts.h"
#include "support/Activation.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace nif_tests {
namespace {

using DEKOR_2012_Listas_Formularios::clsModNifPrivada;
using DEKOR_2012_Listas_Formularios::F_NIF;

const QString kTitulo = QStringLiteral("Modificar NIF");

// A plain TEST without the fixture: the form is built on the stack and never shown, so the table
// and the starting flags are checked with no globals and no database.
TEST(F_NIF_Tabla, TheDialogIsBuiltFromItsTable)
{
    F_NIF f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_NIF::Controles));
    EXPECT_TRUE(f.KeyPreview());
    // Nine characters is the length of the formatted numbers expected further down, such as
    // 00001234S or X0000123L.
    EXPECT_EQ(f.txt(0).MaxLength(), 9);
    EXPECT_TRUE(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).Cancel());
    EXPECT_EQ(f.strNombre, QStringLiteral("F_NIF"));
    EXPECT_TRUE(f.booFormatearNifIncorrecto);
    EXPECT_FALSE(f.booAdmitirNifIncorrecto);
}

// Each test gets a front from Frente, plays the user inside Modificar, and then reads the result
// from the front's form and the database once the dialog has closed.
class F_NIF_Test : public NifFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside CreateGlobals would merely return from that function; the macro
        // makes SetUp stop too, so Datos does not run on half-made globals.
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll | kScreens));
        g.strCarpetaTrabajo = QFileInfo(userDatabase).absolutePath();
        Datos();
    }
    // The front as the declarants list sets it up for its selected declarant.
    std::unique_ptr<clsModNifPrivada> Frente(const QString& idioma = QStringLiteral("C"),
                                             const QString& tabla = QStringLiteral("DECLARANTES"))
    {
        auto frente = std::make_unique<clsModNifPrivada>();
        // The form belongs to the front. Returning the unique_ptr moves the pointer and not the
        // object, so what is set through this reference stays in place.
        F_NIF& f = *frente->frmNif;
        f.strNif = kViejo;
        f.strIdioma = idioma;
        // The front receives finished texts, looked up in the same language as the dialog. Message
        // 42 is the one expected when the new NIF is already another declarant's.
        f.strMensajeDup = DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), 42, idioma);
        f.strTabla = tabla;
        f.strCampo = QStringLiteral("NIF");
        f.strMensajeProhibido = DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), 44, idioma);
        return frente;
    }
    // Shows the dialog; `usuario` plays the user once it is open, and must leave it closed.
    void Modificar(clsModNifPrivada& frente, std::function<void(F_NIF&)> usuario)
    {
        F_NIF* f = frente.frmNif.get();
        // Queued before ModificarNif, because that call does not come back until the dialog
        // closes; the timer fires in the event loop that runs meanwhile. The pointer and the
        // function are captured by value.
        QTimer::singleShot(0, [f, usuario] {
            EXPECT_TRUE(testing_support::ActivateAsAClick(f->Window()));
            usuario(*f);
            if (f->IsLoaded()) {
                ADD_FAILURE() << "the dialog is still open";
                // Without this, a script that leaves the dialog open would hang the run instead of
                // failing one test.
                f->Unload();
            }
        });
        frente.ModificarNif();
    }
    static QLineEdit* Caja(F_NIF& f) { return f.txt(0).Edit(); }
    static void Escribir(F_NIF& f, const QString& texto)
    {
        // The pending focus events are processed before the text is selected, so that the box's
        // own reaction to being entered cannot disturb the typing.
        Caja(f)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        Caja(f)->selectAll();
        // The old text is removed with a key, so an empty `texto` leaves the box empty, which the
        // refusal of an empty NIF relies on. Typing key by key also lets the dialog turn letters
        // into capitals as they arrive.
        testing_support::KeyClick(Caja(f), Qt::Key_Backspace);
        testing_support::KeyClicks(Caja(f), texto);
        QApplication::processEvents();
    }
    static void Pulsar(F_NIF& f, int i)
    {
        QTest::mouseClick(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), i).Button(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types the NIF, accepts, and expects the box of that message with the dialog still open and its
    // text selected in the focused box.
    void Rechazado(F_NIF& f, const QString& nif, const QString& mensaje)
    {
        SCOPED_TRACE(nif.toStdString());
        // The answer must be registered before the click, since the box opens while the click is
        // being handled.
        cajas.Expect(mensaje, vb::vbOK, kTitulo);
        Escribir(f, nif);
        Pulsar(f, 0);
        cajas.VerifyAllShown();
        // Expect is also used with part of a text, as with the presenter's name, so this
        // comparison pins the whole message.
        EXPECT_EQ(cajas.Last().text, mensaje);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_FALSE(f.booModificado);
        EXPECT_EQ(QApplication::focusWidget(), Caja(f));
        // For an empty NIF both sides are empty and this holds trivially; the focus check above
        // still counts.
        EXPECT_EQ(Caja(f)->selectedText(), Caja(f)->text());
        // Each refusal starts with an empty record, so several can follow one another in the same
        // dialog.
        cajas.Clear();
    }
    // Looks up the text in language "C", so it matches a front made with Frente's default
    // language.
    static QString Mensaje(const char* grupo, int numero)
    {
        return DEKOR_MAIN::strTextoMensaje(QString::fromLatin1(grupo), numero, QStringLiteral("C"));
    }

    testing_support::MessageRecorder cajas;
};

TEST_F(F_NIF_Test, CaptionsComeFromTheScreenDefinitionInTheLanguage)
{
    auto frente = Frente(QStringLiteral("E"));
    EXPECT_EQ(frente->strIdioma(), QStringLiteral("E"));
    Modificar(*frente, [](F_NIF& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("IFZa aldatu"));
        EXPECT_EQ(f.CtlAs<forms::Label>(QStringLiteral("Label1")).Caption(),
                  QStringLiteral("Idatzi aitortzailearen IFZ berria"));
        EXPECT_EQ(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).Caption(), QStringLiteral("&Utzi"));
        // The box starts empty even though strNif holds the current NIF.
        EXPECT_EQ(f.txt(0).Text(), QString());
        // The NIF the declarant has now is shown beside its caption.
        EXPECT_EQ(f.CtlAs<forms::Label>(QStringLiteral("Label3")).Caption(), QStringLiteral("Oraingo IFZa"));
        EXPECT_EQ(f.CtlAs<forms::Label>(QStringLiteral("lblNifActual")).Caption(), kViejo);
        EXPECT_TRUE(f.CtlAs<forms::Label>(QStringLiteral("lblNifActual")).Visible());
        Pulsar(f, 1);
    });
    EXPECT_FALSE(frente->frmNif->booModificado);
    // Frente put kViejo in strNif, yet it is empty after Cancel: a caller has to look at
    // booModificado before using it.
    EXPECT_EQ(frente->frmNif->strNif, QString());
    // Frente does not set this path. One set beforehand is kept, which the test with FALTA.MDB
    // depends on.
    EXPECT_EQ(frente->frmNif->strBaseDatos, QFileInfo(userDatabase).absoluteFilePath());
}

TEST_F(F_NIF_Test, TypingGivesCapitalsAndLeavingFormats)
{
    auto frente = Frente();
    Modificar(*frente, [](F_NIF& f) {
        Escribir(f, QStringLiteral("x1234567l"));
        // Read before the box is left, so the capitals come from the typing itself.
        EXPECT_EQ(f.txt(0).Text(), QStringLiteral("X1234567L"));
        // A short number is shown in the validator's form when the box is left, valid or not.
        for (const auto& [tecleado, formateado] :
             {std::pair{"1234s", "00001234S"}, std::pair{"1234a", "00001234A"}, std::pair{"x123l", "X0000123L"}}) {
            // The number is padded with zeros to fill nine characters, after the X if there is
            // one. 1234 mod 23 is 15, whose letter is S, so the first case is valid; 1234A is not,
            // and X123 would need P (123 mod 23 is 8).
            Escribir(f, QString::fromLatin1(tecleado));
            testing_support::KeyClick(Caja(f), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(f.txt(0).Text(), QString::fromLatin1(formateado));
        }
        // Entering the box selects its text.
        Caja(f)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(Caja(f)->selectedText(), Caja(f)->text());
        Pulsar(f, 1);
    });
    EXPECT_FALSE(frente->frmNif->booModificado);
}

TEST_F(F_NIF_Test, AcceptRefusesTheCurrentAnInvalidAndAnotherDeclarantsNif)
{
    // Tax identifiers judged by python-stdnum: the rejected ones must give the invalid-NIF message.
    const QString python = testing_support::PythonWithModule(QStringLiteral("stdnum"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with stdnum is not installed";
    // The letter follows from the number mod 23, with X read as 0 and Y as 1. Y0000000 is thus
    // 10000000, remainder 14, letter Z: Y0000000Z is valid and Y0000000A is not. 00000001 leaves
    // 1, letter R.
    const QStringList candidatos = {"12345678A", "X1234567A", "44556677K", "Y0000000A", "00000001R", "Y0000000Z"};
    const QList<bool> validos = testing_support::PythonVerdicts(
        python, "import sys\nfrom stdnum.es import nif\nfor l in sys.stdin.read().splitlines(): print(1 if nif.is_valid(l) else 0)\n",
        candidatos);
    // Fatal on purpose: it also guarantees one verdict per candidate before validos is indexed
    // below.
    ASSERT_EQ(validos, (QList<bool>{false, false, false, false, true, true}));

    const QString antes = Foto();
    auto frente = Frente();
    Modificar(*frente, [&](F_NIF& f) {
        Rechazado(f, kViejo, Mensaje("VAL", 5));
        Rechazado(f, QString(), Mensaje("VAL", 14));
        for (int i = 0; i < candidatos.size(); ++i)
            if (!validos[i])
                Rechazado(f, candidatos[i], Mensaje("VAL", 14));
        // Well formed and valid, so it passes the earlier checks and is refused for being in use.
        Rechazado(f, kOtroDeclarante, Mensaje("CLS", 42));
        Pulsar(f, 1);
    });
    EXPECT_FALSE(frente->frmNif->booModificado);
    EXPECT_EQ(frente->frmNif->strNif, QString());
    // Compares the data with the picture taken before the dialog opened: no refusal may leave a
    // trace.
    EXPECT_EQ(Foto(), antes);
}

TEST_F(F_NIF_Test, AValidNewNifChangesTheDeclarantAndClosesTheDialog)
{
    auto frente = Frente();
    Modificar(*frente, [](F_NIF& f) {
        Escribir(f, QStringLiteral("y0000000z"));
        Pulsar(f, 0);
    });
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_TRUE(frente->frmNif->booModificado);
    EXPECT_FALSE(frente->frmNif->booNifNuevoExistente);
    EXPECT_EQ(frente->frmNif->strNif, QStringLiteral("Y0000000Z"));
    // The same five counts that kViejo has when nothing changes; together with the zeros below,
    // the rows have moved without loss or duplication.
    EXPECT_EQ(Filas(QStringLiteral("Y0000000Z")), QStringLiteral("1,2,2,1,2"));
    EXPECT_EQ(Filas(kViejo), QStringLiteral("0,0,0,0,0"));
    // PERSONAS behaves differently: the old person's row stays beside the new one, giving two.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [PERSONAS] WHERE [NIF] IN (?, ?)"),
                     {kViejo, QStringLiteral("Y0000000Z")}),
              2);
}

// Enter in the box presses the default button, Accept: a refused NIF says why and keeps the dialog,
// a valid one changes the declarant and closes it.
TEST_F(F_NIF_Test, EnterInTheBoxPressesAccept)
{
    auto frente = Frente();
    Modificar(*frente, [&](F_NIF& f) {
        EXPECT_TRUE(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).Default());
        cajas.Expect(Mensaje("VAL", 5), vb::vbOK, kTitulo);
        Escribir(f, kViejo);
        // The key goes to the box and not to the button, so it is the dialog that must pass it on.
        testing_support::KeyClick(Caja(f), Qt::Key_Return);
        cajas.VerifyAllShown();
        EXPECT_TRUE(f.IsLoaded());
        // Emptied here so that the count of zero at the end proves the accepted NIF raised no box.
        cajas.Clear();
        Escribir(f, QStringLiteral("y0000000z"));
        testing_support::KeyClick(Caja(f), Qt::Key_Return);
        EXPECT_FALSE(f.IsLoaded()) << "Enter did not accept";
    });
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_TRUE(frente->frmNif->booModificado);
    EXPECT_EQ(frente->frmNif->strNif, QStringLiteral("Y0000000Z"));
}

TEST_F(F_NIF_Test, ThePresentersNifAsksAndOnlyYesChangesIt)
{
    auto frente = Frente();
    const QString antes = Foto();
    Modificar(*frente, [&](F_NIF& f) {
        // Both ways of declining must leave the dialog open and the data untouched.
        for (const int respuesta : {vb::vbNo, vb::vbCancel}) {
            cajas.Expect(kNombrePresentador, respuesta, QStringLiteral("Ostelmark"));
            Escribir(f, kPresentador);
            Pulsar(f, 0);
            cajas.VerifyAllShown();
            EXPECT_EQ(cajas.Count(), 1); // no message after the question
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(Foto(), antes);
            cajas.Clear();
        }
        cajas.Expect(Mensaje("NIF", 1), vb::vbYes, QStringLiteral("Ostelmark"));
        // Nothing is typed again: the box still holds the presenter's NIF from the last refused
        // round.
        Pulsar(f, 0);
        cajas.VerifyAllShown();
        EXPECT_TRUE(cajas.Last().text.endsWith(Mensaje("NIF", 2)));
    });
    EXPECT_TRUE(frente->frmNif->booModificado);
    EXPECT_TRUE(frente->frmNif->booNifNuevoExistente);
    EXPECT_EQ(frente->frmNif->strNif, kPresentador);
    EXPECT_EQ(Filas(kPresentador), QStringLiteral("1,2,2,1,2"));
    // The person already stored under that NIF keeps its own name; the declarant's does not
    // overwrite it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS] WHERE [NIF] = ?"), {kPresentador}).toString(),
              kNombrePresentador);
}

TEST_F(F_NIF_Test, OnlyADeclarantsNifMayChange)
{
    auto frente = Frente(QStringLiteral("C"), QStringLiteral("PRESENTADORES"));
    const QString mensaje = QStringLiteral("No se puede modificar Nif del objeto 'PRESENTADORES'.");
    Modificar(*frente, [&](F_NIF& f) {
        // A valid, unused NIF, so the refusal can come from the table alone. The second attempt
        // must give the identical text, so filling in the table's name may not alter the stored
        // message.
        Rechazado(f, QStringLiteral("Y0000000Z"), mensaje);
        Rechazado(f, QStringLiteral("Y0000000Z"), mensaje);
        Pulsar(f, 1);
    });
    EXPECT_FALSE(frente->frmNif->booModificado);
    EXPECT_EQ(Filas(kViejo), QStringLiteral("1,2,2,1,2"));
}

TEST_F(F_NIF_Test, AUserDatabaseThatCannotBeOpenedFailsTheClickAndKeepsTheDialog)
{
    auto frente = Frente();
    // The folder exists and the file does not, so it is the opening that fails.
    frente->frmNif->strBaseDatos = QFileInfo(userDatabase).absolutePath() + QStringLiteral("/FALTA.MDB");
    Modificar(*frente, [&](F_NIF& f) {
        // The text is left open; the title ties the box to the click's error handling.
        cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cmd Click"));
        Escribir(f, QStringLiteral("Y0000000Z"));
        Pulsar(f, 0);
        cajas.VerifyAllShown();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(QApplication::focusWidget(), Caja(f));
        Pulsar(f, 1);
    });
    EXPECT_FALSE(frente->frmNif->booModificado);
    // Read from the real user database, which the failed click must not have touched.
    EXPECT_EQ(Filas(kViejo), QStringLiteral("1,2,2,1,2"));
}

} // namespace
} // namespace nif_tests
