#include "support/MessageRecorder.h"
#include "vb/MessageService.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;

TEST(ServicioMensajes, ButtonsOfAStyle)
{
    EXPECT_EQ(vb::MsgBoxButtonList(vb::vbRetryCancel | vb::vbExclamation), (QList<int>{vb::vbRetry, vb::vbCancel}));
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
    rec.AllowAny(vb::vbYes);
    for (const Caso& c : casos) {
        EXPECT_EQ(vb::StyleOfKind(c.estilo), c.esperado) << c.estilo;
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

// Where the caller's icon is information or none, what the text (or else the title) tells decides:
// an error the critical icon, a refusal the exclamation mark, in Spanish and in Basque; a denied error
// ("sin errores") and what only informs keep their icon, and a box that asks stays a question.
TEST(ServicioMensajes, ErrorsAndRefusalsTakeTheirIconByWhatTheyTell)
{
    struct Caso {
        const char* texto;
        const char* titulo;
        int estilo;
        int esperado;
    };
    const Caso casos[] = {
        {"Error de acceso a la ruta o el archivo: /x/PARAM.INI", "", vb::vbInformation, vb::vbCritical},
        {"[75]:Error de acceso a la ruta o el archivo", "", vb::vbOKOnly, vb::vbCritical},
        {"No se pudo conectar con el archivo\r\n\r\nHTTPS://A.EXAMPLE/X", "", vb::vbInformation, vb::vbCritical},
        {"Ezin izan da fitxategiarekin konektatu", "", vb::vbInformation, vb::vbCritical},
        {"No se ha podido escribir el fichero PDF: /t/a.pdf", "", vb::vbInformation, vb::vbCritical},
        {"Ya existe un declarante con este NIF.", "", vb::vbInformation, vb::vbExclamation},
        {"Badago IFZ hau duen aitortzaile bat.", "", vb::vbInformation, vb::vbExclamation},
        {"No se puede cerrar el programa mientras haya ventanas abiertas.", "", vb::vbInformation, vb::vbExclamation},
        {"Ezin da programa itxi leihoak irekita dauden bitartean.", "", vb::vbInformation, vb::vbExclamation},
        {"Las declaraciones seleccionadas deben ser del mismo ejercicio y periodo.", "", vb::vbInformation,
         vb::vbExclamation},
        {"Hautatutako aitorpenek ekitaldi eta aldi berekoak izan behar dute.", "", vb::vbInformation,
         vb::vbExclamation},
        // The title tells what the text does not.
        {"Esta operación ya existe en la declaración.", "Registro duplicado", vb::vbInformation, vb::vbExclamation},
        {"Nombre de Formato vacío", "Error del Formato", vb::vbInformation, vb::vbCritical},
        {"x", "Erregistro bikoiztua", 0, vb::vbExclamation},
        {"Aitorpenak ez du daturik.", "AKATSA", vb::vbInformation, vb::vbCritical},
        {"Falta dato obligatorio", "", vb::vbInformation, vb::vbExclamation},
        // Buttons and default button kept.
        {"No se puede leer la imagen.", "", vb::vbOKCancel | vb::vbInformation | vb::vbDefaultButton2,
         vb::vbOKCancel | vb::vbExclamation | vb::vbDefaultButton2},
        // What only informs, a denied error, a question, and an icon the caller chose.
        {"Los datos se han restaurado correctamente.", "", vb::vbInformation, vb::vbInformation},
        {"Datuak behar bezala leheneratu dira.", "", vb::vbInformation, vb::vbInformation},
        {"La validación ha terminado sin errores.", "", vb::vbInformation, vb::vbInformation},
        {"No se han encontrado errores", "", 0, 0},
        {"Ya existe el fichero. ¿Desea sobrescribirlo?", "", vb::vbYesNo, vb::vbYesNo | vb::vbQuestion},
        {"No se pudo guardar.", "", vb::vbExclamation, vb::vbExclamation},
    };
    MessageRecorder rec;
    rec.AllowAny(vb::vbOK);
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const QString titulo = QString::fromUtf8(c.titulo);
        EXPECT_EQ(vb::StyleOfKind(c.estilo, texto, titulo), c.esperado) << c.texto;
        vb::MsgBox(texto, c.estilo, titulo);
        EXPECT_EQ(rec.Last().style, c.esperado) << c.texto;
        vb::Componente::De(titulo.isEmpty() ? QStringLiteral("DKLIB_GCS") : titulo).MsgBox(texto, c.estilo);
        EXPECT_EQ(rec.Last().style, c.esperado) << c.texto;
    }
}

TEST(ServicioMensajes, RecorderAnswersScriptedBoxesInOrder)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("¿Desea continuar?"), vb::vbNo, QStringLiteral("Ostelmark"))
        .ExpectInput(QStringLiteral("Nombre"), QStringLiteral("PEÑA"));
    EXPECT_EQ(
        vb::MsgBox(QStringLiteral("¿Desea continuar?"), vb::vbYesNo | vb::vbQuestion, QStringLiteral("Ostelmark")),
        vb::vbNo);
    EXPECT_EQ(vb::InputBox(QStringLiteral("Nombre:"), QStringLiteral("T")), QStringLiteral("PEÑA"));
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
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec;
            vb::MsgBox(QStringLiteral("Texto inesperado"), vb::vbOKOnly, QStringLiteral("Título"));
        },
        "Texto inesperado\", title \"Título\"");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageRecorder rec;
            rec.Expect(QStringLiteral("nunca"));
        },
        "never shown");
}
