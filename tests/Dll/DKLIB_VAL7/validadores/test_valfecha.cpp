/*
 * Checks the date validator, which splits a text into day, month and year, judges form and
 * calendar separately and writes the date back in several layouts. The analysis depends on
 * settings of the object (layout, separators, range of years, century rule) and on a clock shared
 * by the whole class. Changing the layout, the separators or the highest year judges the stored
 * text again, without a new call to strValor. Tests that depend on the century therefore fix the
 * clock before they give the text.
 */
#include "DKLIB_VAL7/clsValFecha.h"

#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

namespace {
// Sets the clock's year for one test and restores the computer's clock afterwards.
class Reloj {
public:
    // Fixes a day in the middle of the given year. The clock belongs to the class and not to one
    // validator, so it has to be set before the text is analysed.
    explicit Reloj(int ano)
    {
        clsValFecha::FijarReloj([ano] { return QDate(ano, 6, 15); });
    }
    // Runs even when a failed assertion leaves the test early, so a fixed year can't reach later
    // tests. It sets the default clock and not the previous one, so nested objects would not
    // restore the outer year.
    ~Reloj() { clsValFecha::FijarReloj({}); }
};
} // namespace

// The number of digits given is remembered, while the written forms pad: day 5 is "5" or "05", and
// year 7 stays 7 in intAno but is 2007 with its century. strFecha and strFechaS follow the
// day-first layout unless another is set.
TEST(clsValFecha, DayFirstParts)
{
    Reloj reloj(2026);
    clsValFecha v;
    v.strValor("5/6/7");
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.intDia(), 5);
    EXPECT_EQ(v.intMes(), 6);
    EXPECT_EQ(v.intAno(), 7);
    EXPECT_EQ(v.intAno_con_siglo(), 2007);
    EXPECT_EQ(v.strAno_con_Siglo(), "2007");
    EXPECT_EQ(v.intNum_Digitos_Dia(), 1);
    EXPECT_EQ(v.intNum_Digitos_Ano(), 1);
    EXPECT_EQ(v.strDia(), "5");
    EXPECT_EQ(v.strDia_dd(), "05");
    EXPECT_EQ(v.strMes_mm(), "06");
    EXPECT_EQ(v.strAno_aa(), "07");
    EXPECT_EQ(v.strAno_aaaa(), "2007");
    EXPECT_TRUE(v.booHay_Separador());
    EXPECT_EQ(v.strSeparador(), "/");
    EXPECT_EQ(v.strFechaS_ddmmaaaa(), "05/06/2007");
    EXPECT_EQ(v.strFechaS_ddmmaa(), "05/06/07");
    EXPECT_EQ(v.strFechaS_aammdd("-"), "07-06-05");
    EXPECT_EQ(v.strFecha_ddmmaa(), "050607");
    EXPECT_EQ(v.strFecha_ddmmaaaa(), "05062007");
    // This getter returns a QVariant, so that a text without a right form can answer with an
    // invalid one.
    EXPECT_EQ(v.strFecha_aammdd(), QVariant(QStringLiteral("070605")));
    EXPECT_EQ(v.strFecha_aaaammdd(), "20070605");
    EXPECT_EQ(v.strFecha(), "05062007");
    EXPECT_EQ(v.strFechaS(), "05/06/2007");
}

TEST(clsValFecha, LayoutsAndSeparators)
{
    clsValFecha v;
    v.strValor("01012000");
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_FALSE(v.booHay_Separador());
    // Without a separator the answer is "0" and not an empty text; booHay_Separador is the one to
    // ask.
    EXPECT_EQ(v.strSeparador(), "0");
    EXPECT_EQ(v.strFechaS(), "01/01/2000");

    v.strValor("1-1-2000");
    EXPECT_EQ(v.strFechaS_aaaammdd(), "2000-01-01");
    EXPECT_EQ(v.strFechaS_aaaammdd("."), "2000.01.01");
    EXPECT_EQ(v.strFechaS_aaaammdd(" "), "2000-01-01"); // a blank argument counts as none
    // Only the first character of the argument is used.
    EXPECT_EQ(v.strFechaS_aaaammdd(".x"), "2000.01.01");
}

TEST(clsValFecha, FormErrors)
{
    // The code names the part where reading stopped: 1 day, 2 month, 3 year, 4 a digit too many
    // after the year. "12" is read as day 12 with no month, so 2; "123" as day 12 and month 3 with
    // no year, so 3. In "1-1/2000" the second separator differs from the first, which also gives
    // 2.
    const struct {
        const char* texto;
        int error;
    } casos[] = {
        {"1-1/2000", 2}, {"1 1 2000", 1}, {"12", 2}, {"123", 3},  {"01/01/2000x", 3}, {"01/01/20001", 4},
        {"/1/2000", 1},  {"1//2000", 2},  {"a", 1},  {"1/1/", 3}, {"2012/05/20", 2}, // day "20", the "1" begins the
                                                                                     // month "12", and "/" is no
                                                                                     // repeated separator
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        clsValFecha v;
        v.strValor(c.texto);
        EXPECT_FALSE(v.booFmt_Correcto());
        EXPECT_FALSE(v.booVal_Correcto());
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.strFechaS(), "");
        EXPECT_EQ(v.intDia(), 0);
        EXPECT_FALSE(v.strFecha_aammdd().isValid());
    }
}

// Impossible and out-of-range dates keep a right form, so that they can still be shown.
TEST(clsValFecha, CalendarChecks)
{
    // Codes: 10 day outside 1 to 31, 11 month, 12 year too high, 13 year too low, 14 day 31 in a
    // shorter month, 15 February 30, 16 February 29 outside a leap year. The first failure
    // decides: 99/99/9999 gives 10, and 31/02/2013 gives 14 and not 16. 1900 is no leap year, but
    // 2000 is, being divisible by 400.
    const struct {
        const char* texto;
        bool valida;
        int error;
    } casos[] = {
        {"29/02/2012", true, 0},   {"29/02/2013", false, 16}, {"31/02/2013", false, 14}, {"31/04/2000", false, 14},
        {"31/02/2000", false, 14}, {"30/02/2000", false, 15}, {"29/02/1900", false, 16}, {"29/02/2100", false, 16},
        {"29/02/2000", true, 0},   {"31/12/2000", true, 0},   {"31/07/2000", true, 0},   {"31/08/2000", true, 0},
        {"31/09/2000", false, 14}, {"31/11/2000", false, 14}, {"00/01/2000", false, 10}, {"32/01/2000", false, 10},
        {"01/13/2000", false, 11}, {"01/00/2000", false, 11}, {"01/01/1499", false, 13}, {"01/01/2501", false, 12},
        {"01/01/1500", true, 0},   {"31/12/2500", true, 0},   {"99/99/9999", false, 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        clsValFecha v;
        v.strValor(c.texto);
        EXPECT_TRUE(v.booFmt_Correcto());
        EXPECT_EQ(v.booVal_Correcto(), c.valida);
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.strFechaS(), QString(c.texto));
    }
}

TEST(clsValFecha, CenturyOfShortYears)
{
    // How the century is added depends on the digits given, not on the number: 7 becomes 2007, 099
    // becomes 2099, and 0999 has four digits and stays 999. With two digits and the clock at 2026,
    // 27 is still 2027 and 28 falls back to 1928. With three digits, up to 499 gives 2499 and from
    // 500 gives 1500.
    const struct {
        int reloj;
        const char* texto;
        int ano;
        const char* anoTexto;
    } casos[] = {
        {2026, "1/1/27", 2027, "2027"}, // the year after the clock's still counts as 20yy
        {2026, "1/1/28", 1928, "1928"},  {2026, "1/1/00", 2000, "2000"},
        {2026, "1/1/7", 2007, "2007"},   {2013, "1/1/14", 2014, "2014"},
        {2013, "1/1/15", 1915, "1915"},  {2000, "1/1/21", 2021, "2021"}, // a clock at 2000 or before pivots at 2020
        {2000, "1/1/22", 1922, "1922"},  {1999, "1/1/21", 2021, "2021"},
        {2026, "1/1/499", 2499, "2499"}, {2026, "1/1/500", 1500, "1500"},
        {2026, "1/1/099", 2099, "2099"}, {2026, "1/1/0999", 999, "0999"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " in " + std::to_string(c.reloj));
        Reloj reloj(c.reloj);
        clsValFecha v;
        v.strValor(c.texto);
        EXPECT_TRUE(v.booFmt_Correcto());
        EXPECT_EQ(v.intAno_con_siglo(), c.ano);
        EXPECT_EQ(v.strAno_con_Siglo(), QString(c.anoTexto));
    }
}

TEST(clsValFecha, PresentationRulePutsNextYearInThe1900s)
{
    // The other rule ends at the clock's own year, so 27 becomes 1927 where the default rule gives
    // 2027.
    Reloj reloj(2026);
    clsValFecha v(clsValFecha::ReglaSiglo::HastaAnoActual);
    v.strValor("1/1/26");
    EXPECT_EQ(v.intAno_con_siglo(), 2026);
    v.strValor("1/1/27");
    EXPECT_EQ(v.intAno_con_siglo(), 1927);
}

// The same text given again is not analysed again. With the clock at 2020 a new analysis would end
// at 2021 and turn 27 into 1927; the answer 2027 shows that the first result was kept.
TEST(clsValFecha, CenturyIsFixedAtTheAnalysis)
{
    Reloj reloj(2026);
    clsValFecha v;
    v.strValor("1/1/27");
    clsValFecha::FijarReloj([] { return QDate(2020, 1, 1); });
    v.strValor("1/1/27");
    EXPECT_EQ(v.intAno_con_siglo(), 2027);
}

TEST(clsValFecha, YearFirst)
{
    Reloj reloj(2026);
    clsValFecha v;
    // The layout governs both reading and writing, so strFecha and strFechaS now put the year
    // first.
    v.Formato(tipffaaaammdd);
    EXPECT_EQ(v.Formato(), tipffaaaammdd);
    v.strValor("2012/05/20");
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.strFecha(), "20120520");
    EXPECT_EQ(v.strFechaS(), "2012/05/20");
    v.strValor("12-05-20");
    EXPECT_EQ(v.intAno_con_siglo(), 2012);
    EXPECT_EQ(v.intMes(), 5);
    EXPECT_EQ(v.intDia(), 20);
    v.strValor("2012/05/20x");
    EXPECT_EQ(v.intError(), 1); // the day reader ends this layout
}

// The first text fails at the month when read day first and becomes valid as soon as the layout
// changes, because the setter judges the stored text again.
TEST(clsValFecha, SettingsReanalyseTheGivenValue)
{
    clsValFecha v;
    v.strValor("2012/05/20");
    EXPECT_EQ(v.intError(), 2);
    v.Formato(tipffaaaammdd);
    EXPECT_TRUE(v.booVal_Correcto());
    v.Formato(7); // unknown layout: every value fails its form without a code
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_EQ(v.intError(), 0);
    EXPECT_EQ(v.strFecha(), "");

    clsValFecha w;
    w.strValor("01|01|2000");
    EXPECT_EQ(w.intError(), 1);
    w.strSeparadores_Validos("|");
    EXPECT_TRUE(w.booVal_Correcto());
    // An empty list does not refuse separators: the bar still passes, and so does the letter x
    // below.
    w.strSeparadores_Validos("");
    EXPECT_TRUE(w.booVal_Correcto());
    w.strValor("01x01x2000");
    EXPECT_TRUE(w.booVal_Correcto());
}

// A limit that doesn't fit is ignored without notice: after 1400 and 2600 the highest year is
// still 2500, and the lowest must stay below the highest.
TEST(clsValFecha, RangeOfYears)
{
    clsValFecha v;
    v.intAno_Mayor_Valido(1400);
    v.intAno_Mayor_Valido(2600);
    EXPECT_EQ(v.intAno_Mayor_Valido(), 2500);
    v.intAno_Menor_Valido(2500); // not below the highest
    EXPECT_EQ(v.intAno_Menor_Valido(), 1500);
    v.strValor("01/01/2001");
    EXPECT_TRUE(v.booVal_Correcto());
    v.intAno_Mayor_Valido(2000);
    EXPECT_EQ(v.intAno_Mayor_Valido(), 2000);
    // The date of 2001 was valid until the limit fell to 2000; the setter judged it again.
    EXPECT_EQ(v.intError(), 12);
    v.intAno_Menor_Valido(2000); // not below the highest
    EXPECT_EQ(v.intAno_Menor_Valido(), 1500);
    v.intAno_Menor_Valido(1999);
    EXPECT_EQ(v.intAno_Menor_Valido(), 1999);
    v.strValor("31/12/1998");
    EXPECT_EQ(v.intError(), 13);
}

// Empty text clears the parts of the earlier date and is no form error: the code is 0 while the
// form is false, so a code of 0 alone doesn't mean a good date.
TEST(clsValFecha, EmptyTextAfterADate)
{
    clsValFecha v;
    v.strValor("5/6/2007");
    v.strValor("");
    EXPECT_EQ(v.strValor(), "");
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_EQ(v.intDia(), 0);
    EXPECT_EQ(v.strFechaS(), "");
    EXPECT_EQ(v.strAno_aa(), "");
    EXPECT_EQ(v.strSeparador(), "");
    EXPECT_FALSE(v.strFecha_aammdd().isValid());
    EXPECT_EQ(v.intError(), 0);
}
