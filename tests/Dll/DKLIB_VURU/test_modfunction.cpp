// The column and sequence procedures.
#include "DKLIB_VURU/ModFunction.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace DKLIB_VURU::ModFunction;
using testing_support::MessageRecorder;

// The last argument says whether text wider than the column is cut: "ABCDE" in width 3 gives "ABC"
// with true and comes back whole with false. Shorter text is filled with blanks on the right.
TEST(ModFunction, ColumnaTexto)
{
    MessageRecorder cajas;
    EXPECT_EQ(strColumnaTexto(5, "AB", true), QStringLiteral("AB   "));
    EXPECT_EQ(strColumnaTexto(3, "ABCDE", true), QStringLiteral("ABC"));
    EXPECT_EQ(strColumnaTexto(3, "ABCDE", false), QStringLiteral("ABCDE"));
    EXPECT_EQ(strColumnaTexto(3, "ABC", true), QStringLiteral("ABC"));
    EXPECT_EQ(strColumnaTexto(0, "", true), QString());
    EXPECT_EQ(strColumnaTexto(0, "A", true), QString());
    EXPECT_EQ(strColumnaTexto(0, "A", false), QStringLiteral("A"));
    // A negative width is a failure: a plain box with the component's title, and nothing built.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("DKLIB_VURU"));
    EXPECT_EQ(strColumnaTexto(-1, "A", true), QString());
    EXPECT_EQ(cajas.Last().style, vb::vbCritical);
}

TEST(ModFunction, ColumnaNumero)
{
    // Numbers stand at the right and zero becomes blanks, not "0". A number that is too wide keeps
    // its leading digits, so 123456 in width 3 is "123". Width 0 gives nothing, while a negative
    // width gives the bare number.
    const QList<std::tuple<int32_t, int, QString>> casos = {
        {-5, 3, " -5"},  {0, 2, "  "},         {12, 5, "   12"}, {123456, 3, "123"},
        {0, 5, "     "}, {123456, 5, "12345"}, {7, 0, ""},       {7, -1, "7"},
    };
    for (const auto& [valor, ancho, texto] : casos)
        EXPECT_EQ(strColumnaNumero(valor, ancho), texto) << valor << " " << ancho;
}

TEST(ModFunction, SecuenciaDeRegistros)
{
    // Types are compared with their case, so "ini" is refused where "INI" starts a sequence. "X"
    // is accepted after INI and moves the state on: the INI after it passes, though INI straight
    // after INI does not.
    const QList<std::pair<QStringList, QList<bool>>> casos = {
        {{"INI", "DEC", "FIR", "INI", "DEC", "FIR"}, {true, true, true, true, true, true}},
        {{"INI", "DEC", "DEC", "FIR"}, {true, true, false, true}},
        {{"DEC", "INI"}, {false, true}},
        {{"ini", "INI", "INI"}, {false, true, false}},
        {{"INI", "FIR", "X", "INI"}, {true, false, true, true}},
    };
    for (const auto& [tipos, respuestas] : casos) {
        SCOPED_TRACE(tipos.join(u',').toStdString());
        QString estado = QStringLiteral(" ");
        for (int i = 0; i < tipos.size(); ++i) {
            const QString antes = estado;
            EXPECT_EQ(booSecuenciaRegistros(tipos[i], estado), respuestas[i]) << i;
            // A refused type must leave the state alone, so that the next one is judged against
            // the last accepted: in INI, DEC, DEC, FIR the final FIR still passes.
            if (!respuestas[i]) {
                EXPECT_EQ(estado, antes);
            }
        }
    }
    QString otro = QStringLiteral("X");
    EXPECT_FALSE(booSecuenciaRegistros(QStringLiteral("INI"), otro));
    EXPECT_EQ(otro, QStringLiteral("X"));
}
