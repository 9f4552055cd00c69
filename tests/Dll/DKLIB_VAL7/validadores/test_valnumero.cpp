/*
 * Checks clsValNumero, which splits a text into sign, leading zeros, integer part, separator and
 * decimals, and gives the values of these parts. The split is made when the text is set and made
 * again when the list of separators changes; the getters only read its result. If the text has no
 * valid form, the parts must be empty or zero and just the error code tells why. A number too big
 * for a double must end in a recorded message and an error code, not in an exception.
 */
#include "DKLIB_VAL7/clsValNumero.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

using testing_support::MessageRecorder;

namespace {
// One row lists every answer for one text, so a wrong split shows in the part where it happened.
struct CasoNumero {
    const char* texto;
    bool correcto;
    // Tells how far the reading came: 1 is a bad first character, 2 a bad character before any
    // separator, 3 one after it. So 1.234,56 gives 3, since the dot is already taken as the
    // separator.
    int error;
    // A leading blank counts as a sign, but a trailing one is an error. A sign alone is accepted
    // as a number of value zero.
    bool signo;
    const char* strSigno;
    bool negativo;
    // The last digit of the integer part is never counted as a leading zero: 000 has two leading
    // zeros and the integer part "0".
    int ceros;
    int enteros;
    const char* entero;
    bool decimal;
    // A single blank means a valid number without a separator; empty means that there was no valid
    // form.
    const char* separador;
    int decimales;
    const char* strDecimal;
    bool cero;
    double valor;
};
} // namespace

TEST(clsValNumero, TableOfNumbers)
{
    const CasoNumero casos[] = {
        {"123", true, 0, false, "", false, 0, 3, "123", false, " ", 0, "", false, 123},
        {"-12,50", true, 0, true, "-", true, 0, 2, "12", true, ",", 2, "50", false, -12.5},
        {"0007", true, 0, false, "", false, 3, 1, "7", false, " ", 0, "", false, 7},
        {"000", true, 0, false, "", false, 2, 1, "0", false, " ", 0, "", true, 0},
        {"0,00", true, 0, false, "", false, 0, 1, "0", true, ",", 2, "00", true, 0},
        {"+", true, 0, true, "+", false, 0, 0, "", false, " ", 0, "", true, 0},
        {"-", true, 0, true, "-", true, 0, 0, "", false, " ", 0, "", true, 0},
        {" ", true, 0, true, " ", false, 0, 0, "", false, " ", 0, "", true, 0},
        {"+,5", true, 0, true, "+", false, 0, 0, "", true, ",", 1, "5", false, 0.5},
        {" 12", true, 0, true, " ", false, 0, 2, "12", false, " ", 0, "", false, 12},
        {"1005.25", true, 0, false, "", false, 0, 4, "1005", true, ".", 2, "25", false, 1005.25},
        {"12,", true, 0, false, "", false, 0, 2, "12", true, ",", 0, "", false, 12},
        {",5", false, 1, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"a1", false, 1, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"1.234,56", false, 3, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"12a", false, 2, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"1;5", false, 2, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"12 ", false, 2, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"1,2,3", false, 3, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"1,2 ", false, 3, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
        {"--1", false, 2, false, "", false, 0, 0, "", false, "", 0, "", false, 0},
    };
    for (const CasoNumero& c : casos) {
        SCOPED_TRACE(std::string("\"") + c.texto + "\"");
        clsValNumero v;
        v.strValor(c.texto);
        EXPECT_EQ(v.strValor(), QString(c.texto));
        EXPECT_EQ(v.booFmt_Correcto(), c.correcto);
        EXPECT_EQ(v.booVal_Correcto(), c.correcto);
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.booTiene_Signo(), c.signo);
        EXPECT_EQ(v.strSigno(), QString(c.strSigno));
        EXPECT_EQ(v.booNegativo(), c.negativo);
        // Positive means valid and without a minus, so 0 and a lone blank are positive, while a
        // lone "-" is negative although its value is zero.
        EXPECT_EQ(v.booPositivo(), c.correcto && !c.negativo);
        EXPECT_EQ(v.intNum_Ceros_Izquierda(), c.ceros);
        EXPECT_EQ(v.intNum_Enteros(), c.enteros);
        EXPECT_EQ(v.strValor_Entero(), QString(c.entero));
        EXPECT_EQ(v.booEs_Decimal(), c.decimal);
        EXPECT_EQ(v.strSeparador_Decimal(), QString(c.separador));
        EXPECT_EQ(v.intNum_Decimales(), c.decimales);
        EXPECT_EQ(v.strValor_Decimal(), QString(c.strDecimal));
        EXPECT_EQ(v.booEs_Cero(), c.cero);
        EXPECT_DOUBLE_EQ(v.dblValor_Numerico(), c.valor);
    }
}

TEST(clsValNumero, PartsAsNumbers)
{
    clsValNumero v;
    v.strValor("-001234,0250");
    EXPECT_DOUBLE_EQ(v.dblValor_Entero(), 1234);
    // The decimals are read as a whole number of their own: "0250" is 250 here, yet counts as
    // 0.025 in the full value.
    EXPECT_DOUBLE_EQ(v.dblValor_Decimal(), 250);
    EXPECT_DOUBLE_EQ(v.dblValor_Numerico(), -1234.025);
    EXPECT_EQ(v.intNum_Ceros_Izquierda(), 2);
    EXPECT_EQ(v.strEntero_con_miles(), "1.234");
}

TEST(clsValNumero, IntegerPartGroupedInThousands)
{
    const struct {
        const char* texto;
        // Only the first character is used, so "'x" groups with an apostrophe; an empty text
        // groups with nothing.
        const char* separador; // nullptr: no argument
        const char* agrupado;
    } casos[] = {
        {"1234567", nullptr, "1.234.567"},
        {"1234567", " ", "1 234 567"},
        {"1234567", "'x", "1'234'567"},
        {"1234567", "", "1234567"},
        {"123456", nullptr, "123.456"},
        {"123", nullptr, "123"},
        {"12", nullptr, "12"},
        {"-001234,5", nullptr, "1.234"},
        {"000", nullptr, "0"},
        {"+", nullptr, ""},
        {"12a", nullptr, ""}, // no form: nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        clsValNumero v;
        v.strValor(c.texto);
        // nullptr stands for the call without an argument, which must group with a dot; it is
        // never passed on.
        EXPECT_EQ(c.separador ? v.strEntero_con_miles(c.separador) : v.strEntero_con_miles(), QString(c.agrupado));
    }
}

TEST(clsValNumero, SeparatorListReanalysesTheGivenValue)
{
    clsValNumero v;
    EXPECT_EQ(v.strSeparadores_Decimales_Validos(), ",.");
    v.strValor("1;5");
    EXPECT_EQ(v.intError(), 2);
    // The new list replaces the old one and acts at once on the stored 1;5, which turns from error
    // 2 into 1.5. The comma is then no longer accepted.
    v.strSeparadores_Decimales_Validos(";");
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.strSeparador_Decimal(), ";");
    EXPECT_DOUBLE_EQ(v.dblValor_Numerico(), 1.5);
    v.strValor("1,5");
    EXPECT_EQ(v.intError(), 2);

    // An empty list takes any non-digit as the separator.
    clsValNumero w;
    w.strValor("12a");
    EXPECT_EQ(w.intError(), 2);
    w.strSeparadores_Decimales_Validos("");
    EXPECT_TRUE(w.booVal_Correcto());
    EXPECT_TRUE(w.booEs_Decimal());
    EXPECT_EQ(w.strSeparador_Decimal(), "a");
    EXPECT_EQ(w.intNum_Decimales(), 0);
}

TEST(clsValNumero, EmptyTextHidesTheParts)
{
    clsValNumero v;
    // The negative decimal number fills the parts first, so that leftovers would show after the
    // empty text. Empty is no error: the code must be 0.
    v.strValor("-12,5");
    v.strValor("");
    EXPECT_EQ(v.strValor(), "");
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booNegativo());
    EXPECT_FALSE(v.booPositivo());
    EXPECT_EQ(v.strValor_Decimal(), "");
    EXPECT_EQ(v.strSeparador_Decimal(), "");
    EXPECT_DOUBLE_EQ(v.dblValor_Numerico(), 0);
    EXPECT_EQ(v.intError(), 0);
}

TEST(clsValNumero, NumberBeyondADoubleIsReportedNotRaised)
{
    MessageRecorder rec;
    // The message comes while strValor runs, so the recorder has to expect it beforehand.
    rec.Expect("[6]:", vb::vbOK, QStringLiteral("Analizar"));
    clsValNumero v;
    // 400 nines lie far above the largest double, about 1.8 times 10 to the 308th; the 300 nines
    // used below still fit.
    v.strValor(QString(400, u'9'));
    EXPECT_EQ(rec.Last().style, 10 | vb::vbCritical);
    EXPECT_EQ(v.intError(), 100);
    EXPECT_FALSE(v.booFmt_Correcto());

    // The largest integer part a double holds is still a number.
    rec.Clear();
    v.strValor(QString(300, u'9') + QStringLiteral(",5"));
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(rec.Count(), 0);
}
