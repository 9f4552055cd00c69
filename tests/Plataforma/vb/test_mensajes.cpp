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
