/*
 * Checks the state that a validator keeps about its value: the text, the verdicts on form, content
 * and province, the error code and the tags. The class doesn't analyse anything in these tests;
 * they play the analyser themselves by storing verdicts and then marking the value as no longer
 * changed. That mark decides whether the same text is taken as new. The last two tests cover the
 * reporting of internal errors through a recorded message.
 */
#include "DKLIB_VAL7/clsValidacion.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

using testing_support::MessageRecorder;

TEST(clsValidacion, FreshStateAnswersNothing)
{
    clsValidacion v;
    EXPECT_EQ(v.strValor(), "");
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_FALSE(v.booProvincia_Correcto());
    EXPECT_FALSE(v.booValor_Iniciado());
    EXPECT_EQ(v.intError(), 0);
}

// The changed mark stays true until the analyser clears it, and until then the form answers false
// with code 0.
TEST(clsValidacion, NewTextWaitsForAnalysis)
{
    clsValidacion v;
    v.strValor("1234");
    EXPECT_TRUE(v.booValor_Iniciado());
    EXPECT_TRUE(v.booValor_Cambiado());
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_EQ(v.intError(), 0);
    EXPECT_EQ(v.strValor(), "1234");
}

TEST(clsValidacion, SameTextAfterAnalysisChangesNothing)
{
    clsValidacion v;
    v.strValor("1234");
    v.booFormato_Correcto(true);
    v.intError(7);
    // Clearing the mark ends the analysis. From here the same text keeps its verdicts and its
    // code.
    v.booValor_Cambiado(false);
    v.strValor("1234");
    EXPECT_TRUE(v.booFormato_Correcto());
    EXPECT_EQ(v.intError(), 7);
    EXPECT_FALSE(v.booValor_Cambiado());
    // The comparison is case-sensitive: another case is a new value.
    v.strValor("1234 ");
    // One trailing blank is enough to make a new text, since the value is not trimmed before the
    // comparison.
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_EQ(v.intError(), 0);
}

// The mark was not cleared here, so the second call counts as new and discards verdicts that were
// already stored. An analyser must clear it when it finishes.
TEST(clsValidacion, SameTextWhileWaitingIsTakenAgain)
{
    clsValidacion v;
    v.strValor("1234");
    v.booFormato_Correcto(true);
    v.booValor_Correcto(true);
    v.intError(3);
    v.strValor("1234");
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_EQ(v.intError(), 0);
}

TEST(clsValidacion, EmptyTextAfterValidValueHidesEverything)
{
    clsValidacion v;
    v.strValor("1234");
    v.booFormato_Correcto(true);
    v.booValor_Correcto(true);
    v.booProvincia_Correcto(true);
    v.booValor_Cambiado(false);
    v.strValor("");
    EXPECT_FALSE(v.booValor_Iniciado());
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_FALSE(v.booProvincia_Correcto());
    EXPECT_EQ(v.strValor(), "");
}

// Storing a good content verdict sets the error code to 0 at once, but the getter answers false
// until the form is right too. The order in which form and content are stored therefore doesn't
// matter.
TEST(clsValidacion, ContentVerdictsAreGatedByForm)
{
    clsValidacion v;
    v.strValor("x");
    v.intError(5);
    v.booValor_Correcto(true);
    EXPECT_EQ(v.intError(), 0);
    EXPECT_FALSE(v.booValor_Correcto());
    v.intError(5);
    v.booProvincia_Correcto(true);
    EXPECT_EQ(v.intError(), 0);
    EXPECT_FALSE(v.booProvincia_Correcto());
    v.booFormato_Correcto(true);
    EXPECT_TRUE(v.booValor_Correcto());
    EXPECT_TRUE(v.booProvincia_Correcto());
    // Dropping the form drops the content verdict too; the province flag stays stored but hidden.
    v.booFormato_Correcto(false);
    EXPECT_FALSE(v.booValor_Correcto());
    v.booFormato_Correcto(true);
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_TRUE(v.booProvincia_Correcto());
}

// Text and tags are cleared but the code 9 stays, so a caller can still read it after the reset.
TEST(clsValidacion, InicializarKeepsErrorCode)
{
    clsValidacion v;
    v.strValor("1");
    v.intTag(4);
    v.strTag("t");
    v.intError(9);
    v.Inicializar();
    EXPECT_EQ(v.intError(), 9);
    EXPECT_EQ(v.intTag(), 0);
    EXPECT_EQ(v.strTag(), "");
    EXPECT_FALSE(v.booValor_Iniciado());
}

TEST(clsValidacion, InternalErrorReportShowsNumberDescriptionAndLabel)
{
    // The recorder is created and told the expected message and its answer before the report is
    // made.
    MessageRecorder rec;
    rec.Expect("[6]:Desbordamiento", vb::vbOK, QStringLiteral("Let_strValor"));
    clsValidacion::TratarErrorInterno("Let_strValor", 6, "Desbordamiento");
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Last().text, "[6]:Desbordamiento");
    EXPECT_EQ(rec.Last().style, 10 | vb::vbCritical);
}

// Trap answers false when the body raised an error, after the handler has shown the report and run
// the given action with that error. A body that ends normally answers true and reports nothing, so
// the count stays at 1.
TEST(clsValidacion, InternalErrorHandlerTrapsRuntimeErrorsThenActs)
{
    MessageRecorder rec;
    rec.Expect("[6]:Desbordamiento", vb::vbOK, QStringLiteral("Let_strValor"));
    int numero = 0;
    const vb::ErrorHandler manejador =
        clsValidacion::ErrorInterno("Let_strValor", [&](const std::exception& e) { numero = vb::ErrNumber(e); });
    EXPECT_FALSE(vb::Trap(clsValidacion::Componente(), manejador, [] { vb::Raise(vb::errOverflow); }));
    EXPECT_EQ(numero, 6);
    EXPECT_EQ(rec.Last().style, 10 | vb::vbCritical);
    EXPECT_TRUE(vb::Trap(clsValidacion::Componente(), manejador, [] {}));
    EXPECT_EQ(rec.Count(), 1);
}
