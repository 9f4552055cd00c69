/*
 * Checks how a message box style is read and corrected, and how boxes travel from vb::MsgBox or a
 * Componente to the service that shows them. A style is one integer that combines buttons, icon
 * and default button. MessageRecorder takes the place of the screen: it answers from a script set
 * by Expect, or with one fixed answer after AllowAny, and keeps each box for inspection. The last
 * test checks the recorder itself, since other tests depend on its complaints.
 */
#include "support/MessageRecorder.h"
#include "vb/MessageService.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;

TEST(ServicioMensajes, ButtonsOfAStyle)
{
    // The icon part of the style must not disturb the list of buttons.
    EXPECT_EQ(vb::MsgBoxButtonList(vb::vbRetryCancel | vb::vbExclamation), (QList<int>{vb::vbRetry, vb::vbCancel}));
    // Closing a box without choosing answers Cancel if there is such a button, and No for a Yes
    // and No box whichever button is the default. Abort, Retry and Ignore offer no such way out,
    // so the answer is 0.
    EXPECT_EQ(vb::MsgBoxEscapeAnswer(vb::vbYesNo | vb::vbDefaultButton2), vb::vbNo);
    EXPECT_EQ(vb::MsgBoxEscapeAnswer(vb::vbYesNoCancel), vb::vbCancel);
    EXPECT_EQ(vb::MsgBoxEscapeAnswer(vb::vbYesNo | vb::vbDefaultButton1), vb::vbNo);
    EXPECT_EQ(vb::MsgBoxEscapeAnswer(vb::vbAbortRetryIgnore), 0);
    EXPECT_EQ(vb::MsgBoxIcon(vb::vbQuestion | vb::vbYesNo), vb::vbQuestion);
}

// A box's icon is the kind of what it says: a box that asks Yes and No is a question unless it warns
// or tells of an error; the other boxes keep their icon. Every box reaches the service that way.
TEST(ServicioMensajes, EveryBoxTakesTheIconOfItsKind)
{
    struct Caso {
        int estilo;
        int esperado;
    };
    // Only the icon may change: the third row trades information for question and keeps its three
    // buttons and second default button. Without Yes and No, a style that has no icon stays
    // without one.
    const Caso casos[] = {
        {vb::vbYesNo, vb::vbYesNo | vb::vbQuestion},
        {vb::vbYesNo | vb::vbInformation, vb::vbYesNo | vb::vbQuestion},
        {vb::vbYesNoCancel | vb::vbInformation | vb::vbDefaultButton2,
         vb::vbYesNoCancel | vb::vbQuestion | vb::vbDefaultButton2},
        {vb::vbYesNo | vb::vbExclamation, vb::vbYesNo | vb::vbExclamation},
        {vb::vbYesNo | vb::vbCritical, vb::vbYesNo | vb::vbCritical},
        {vb::vbOKOnly | vb::vbInformation, vb::vbOKOnly | vb::vbInformation},
        {vb::vbOKCancel, vb::vbOKCancel},
        {vb::vbRetryCancel | vb::vbCritical, vb::vbRetryCancel | vb::vbCritical},
    };
    MessageRecorder rec;
    // Any box is answered Yes with no script, since this test looks at the styles alone.
    rec.AllowAny(vb::vbYes);
    for (const Caso& c : casos) {
        EXPECT_EQ(vb::StyleOfKind(c.estilo), c.esperado) << c.estilo;
        // Each style is tried three ways: by the function that corrects it, by a free MsgBox and
        // by a component's MsgBox. A path that skipped the correction would show here.
        vb::MsgBox(QStringLiteral("x"), c.estilo, QStringLiteral("T"));
        EXPECT_EQ(rec.Last().style, c.esperado) << c.estilo;
        vb::Componente::De(QStringLiteral("DKLIB_GCS")).MsgBox(QStringLiteral("x"), c.estilo);
        EXPECT_EQ(rec.Last().style, c.esperado) << c.estilo;
    }
    // The kinds of the message tables.
    for (const auto& [tipo, icono] : {std::pair{"GRV", vb::vbCritical}, std::pair{" grave ", vb::vbCritical},
                                      std::pair{"AVI", vb::vbExclamation}, std::pair{"AVISO", vb::vbExclamation},
                                      std::pair{"MEN", vb::vbInformation}, std::pair{"", vb::vbInformation}})
        EXPECT_EQ(vb::MsgBoxIconOfKind(QString::fromLatin1(tipo)), icono) << tipo;
}

// The words of a box, its data among them, never change its icon: a box that only informs keeps the
// information icon whatever folder, name or count it shows, and an error or a warning keeps its own.
TEST(ServicioMensajes, TheWordsOfABoxNeverChangeItsIcon)
{
    struct Caso {
        const char* texto;
        const char* titulo;
        int estilo;
    };
    // Words and icons disagree on purpose: "Errores" appears under an information icon, and a
    // message of success keeps the critical one.
    const Caso casos[] = {
        {"Se han importado 10 declaraciones. Errores: 0", "", vb::vbInformation},
        {"Ficheros generados:\r\n/home/u/Errores/TZKERR.TXT", "DEKOR 2012", vb::vbInformation},
        {"Recuerde que debe presentar el modelo.", "", vb::vbOKOnly},
        {"Ya existe un declarante con este NIF.", "Registro duplicado", vb::vbInformation},
        {"Ezin izan da fitxategiarekin konektatu", "", vb::vbOKCancel | vb::vbInformation | vb::vbDefaultButton2},
        {"Los datos se han restaurado correctamente.", "", vb::vbCritical},
        {"Datuak behar bezala leheneratu dira.", "", vb::vbExclamation},
    };
    MessageRecorder rec;
    rec.AllowAny(vb::vbOK);
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const QString titulo = QString::fromUtf8(c.titulo);
        vb::MsgBox(texto, c.estilo, titulo);
        EXPECT_EQ(rec.Last().style, c.estilo) << c.texto;
        // The row's title serves as the component's name, and rows without a title borrow
        // DKLIB_GCS.
        vb::Componente::De(titulo.isEmpty() ? QStringLiteral("DKLIB_GCS") : titulo).MsgBox(texto, c.estilo);
        EXPECT_EQ(rec.Last().style, c.estilo) << c.texto;
    }
}

TEST(ServicioMensajes, RecorderAnswersScriptedBoxesInOrder)
{
    MessageRecorder rec;
    // The script is used in the order written. "Nombre" matches the prompt "Nombre:", so the
    // expected text may be just a part of what is shown.
    rec.Expect(QStringLiteral("¿Desea continuar?"), vb::vbNo, QStringLiteral("Ostelmark"))
        .ExpectInput(QStringLiteral("Nombre"), QStringLiteral("PEÑA"));
    EXPECT_EQ(
        vb::MsgBox(QStringLiteral("¿Desea continuar?"), vb::vbYesNo | vb::vbQuestion, QStringLiteral("Ostelmark")),
        vb::vbNo);
    EXPECT_EQ(vb::InputBox(QStringLiteral("Nombre:"), QStringLiteral("T")), QStringLiteral("PEÑA"));
    // Input boxes are counted together with message boxes.
    ASSERT_EQ(rec.Count(), 2);
    EXPECT_EQ(rec.Boxes()[0].style, vb::vbYesNo | vb::vbQuestion);
}

TEST(ServicioMensajes, ComponentTitlesUntitledBoxes)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("x"), vb::vbOK, QStringLiteral("DKLIB_GSQL"));
    vb::Componente::De(QStringLiteral("DKLIB_GSQL")).MsgBox(QStringLiteral("x"));
}

TEST(ServicioMensajes, UnscriptedBoxFailsNamingTextAndTitle)
{
    // The recorder lives inside the statement so that whatever it reports, even on destruction,
    // falls within the macro, which wants exactly one failure containing this text.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec;
            vb::MsgBox(QStringLiteral("Texto inesperado"), vb::vbOKOnly, QStringLiteral("Título"));
        },
        "Texto inesperado\", title \"Título\"");
    // No box is shown, so the complaint about the unused script can come only as the recorder goes
    // out of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec;
            rec.Expect(QStringLiteral("nunca"));
        },
        "never shown");
}
