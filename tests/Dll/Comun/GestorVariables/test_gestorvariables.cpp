/*
 * Checks how clsGestorVariables fills marks such as {$NAME$}, {$NAME+1$} and {$NAME-1$} in a text.
 * Variables are registered first with booAgregarVariable and then applied, one after another, by
 * strReemplazarVariables; names are normalised at registration, but marks are compared as written.
 * Each test makes its MessageRecorder before the manager, so that boxes shown by a failure are
 * caught and can be counted.
 */
#include "Comun/clsGestorVariables.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace Comun;

using testing_support::MessageRecorder;

namespace {

// Both texts are UTF-8 and are converted as such, which the rows with "Años" need.
struct Caso {
    const char* entrada;
    const char* salida;
};

class ReemplazoEjercicio : public ::testing::TestWithParam<Caso> {};

TEST_P(ReemplazoEjercicio, ReplacesMarksOfTheExercise)
{
    MessageRecorder rec;
    clsGestorVariables g;
    ASSERT_TRUE(g.booAgregarVariable(QStringLiteral("EJERCICIO"), QStringLiteral("2013")));
    EXPECT_EQ(g.strReemplazarVariables(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().salida));
    // Unknown, malformed or incomplete marks stay in the text in silence: none of the rows may
    // show a box.
    EXPECT_EQ(rec.Count(), 0);
}

// The offset rows count from 2013, so -1 gives "2012". Equal offset marks are all replaced
// together, and "+" and "-" are handled apart, which is why one of each works in the same text
// while two different "-" marks do not.
INSTANTIATE_TEST_SUITE_P(
    Marcas, ReemplazoEjercicio,
    ::testing::Values(Caso{"Ejercicio {$EJERCICIO$}", "Ejercicio 2013"}, Caso{"{$EJERCICIO-1$}", "2012"},
                      Caso{"{$EJERCICIO+1$}", "2014"}, Caso{"{$EJERCICIO$} y {$EJERCICIO$}", "2013 y 2013"},
                      Caso{"Años {$EJERCICIO-1$} y {$EJERCICIO$}", "Años 2012 y 2013"},
                      // Only the first distinct offset mark of an operator is handled in one call.
                      Caso{"{$EJERCICIO-1$} y {$EJERCICIO-2$}", "2012 y {$EJERCICIO-2$}"},
                      Caso{"{$EJERCICIO-1$} y {$EJERCICIO-1$}", "2012 y 2012"},
                      Caso{"{$EJERCICIO+1$} {$EJERCICIO-1$}", "2014 2012"},
                      // Names are matched exactly and with case; no blanks inside a mark.
                      Caso{"{$ejercicio$}", "{$ejercicio$}"}, Caso{"{$ EJERCICIO$}", "{$ EJERCICIO$}"},
                      Caso{"{$EJERCICIO $}", "{$EJERCICIO $}"}, Caso{"{$OTRA$}", "{$OTRA$}"},
                      // Offsets that are no number leave the text as it was.
                      Caso{"{$EJERCICIO+X$}", "{$EJERCICIO+X$}"}, Caso{"{$EJERCICIO+$}", "{$EJERCICIO+$}"},
                      // Incomplete marks.
                      Caso{"{$EJERCICIO", "{$EJERCICIO"}, Caso{"{$EJERCICIO-1", "{$EJERCICIO-1"},
                      Caso{"EJERCICIO$}", "EJERCICIO$}"}, Caso{"", ""}, Caso{"sin marcas", "sin marcas"}));

TEST(GestorVariables, NameIsUpperCasedAndStripped)
{
    MessageRecorder rec;
    clsGestorVariables g;
    // Trimming and upper-casing happen to the name being registered, so the mark has to be written
    // in upper case to match it.
    ASSERT_TRUE(g.booAgregarVariable(QStringLiteral(" ejercicio "), QStringLiteral("2013")));
    EXPECT_EQ(g.strReemplazarVariables(QStringLiteral("{$EJERCICIO$}")), QStringLiteral("2013"));
}

TEST(GestorVariables, RepeatedNameFailsWithBoxAndKeepsFirstValue)
{
    MessageRecorder rec;
    clsGestorVariables g;
    ASSERT_TRUE(g.booAgregarVariable(QStringLiteral("EJERCICIO"), QStringLiteral("2013")));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booAgregarVariable"));
    // "Ejercicio" clashes with "EJERCICIO" because both are stored in upper case. The refused call
    // must leave 2013 in place for the plain mark and for the offset one.
    EXPECT_FALSE(g.booAgregarVariable(QStringLiteral("Ejercicio"), QStringLiteral("2020")));
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
    EXPECT_EQ(g.strReemplazarVariables(QStringLiteral("{$EJERCICIO$}-{$EJERCICIO+1$}")), QStringLiteral("2013-2014"));
}

TEST(GestorVariables, WithoutVariablesTextIsUnchanged)
{
    MessageRecorder rec;
    clsGestorVariables g;
    EXPECT_EQ(g.strReemplazarVariables(QStringLiteral("{$EJERCICIO$}")), QStringLiteral("{$EJERCICIO$}"));
}

TEST(GestorVariables, ValueThatIsNoNumberCountsAsZeroInOffsets)
{
    MessageRecorder rec;
    clsGestorVariables g;
    ASSERT_TRUE(g.booAgregarVariable(QStringLiteral("A"), QStringLiteral("B")));
    // The plain mark takes the value as it is, "B"; for the offset the same value counts as 0, so
    // +2 gives "2".
    EXPECT_EQ(g.strReemplazarVariables(QStringLiteral("{$A$} {$A+2$}")), QStringLiteral("B 2"));
}

TEST(GestorVariables, VariablesApplyInRegistrationOrder)
{
    MessageRecorder rec;
    clsGestorVariables g;
    // The value of the first variable brings a mark of the second, which is then replaced.
    ASSERT_TRUE(g.booAgregarVariable(QStringLiteral("TITULO"), QStringLiteral("Modelo {$EJERCICIO$}")));
    // One pass is made per variable. TITULO turns the text into "Modelo {$EJERCICIO$}", and
    // EJERCICIO, coming later, finds that new mark.
    ASSERT_TRUE(g.booAgregarVariable(QStringLiteral("EJERCICIO"), QStringLiteral("2013")));
    EXPECT_EQ(g.strReemplazarVariables(QStringLiteral("{$TITULO$}")), QStringLiteral("Modelo 2013"));
    // In the opposite order EJERCICIO has had its turn before TITULO brings the mark in, and there
    // is no second pass, so the mark stays.
    clsGestorVariables h;
    ASSERT_TRUE(h.booAgregarVariable(QStringLiteral("EJERCICIO"), QStringLiteral("2013")));
    ASSERT_TRUE(h.booAgregarVariable(QStringLiteral("TITULO"), QStringLiteral("Modelo {$EJERCICIO$}")));
    EXPECT_EQ(h.strReemplazarVariables(QStringLiteral("{$TITULO$}")), QStringLiteral("Modelo {$EJERCICIO$}"));
}

} // namespace
