/*
 * Checks clsValNumFijo, whose codes are seven digits and a control letter, with an optional type
 * letter in front. Setting the text trims it, puts it in upper case, fills it with zeros if asked
 * and analyses it; the getters then give form, value, error, expected letter and type.
 */
#include "DKLIB_VAL7/clsValNumFijo.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace DKLIB_VAL7;

TEST(clsValNumFijo, TableOfCodes)
{
    // The two sums are written one after the other and divided by 23: 5 and 8 give 508, remainder
    // 2, so C; 41 and 35 give 4135, remainder 18, so S. The type letter takes no part, so
    // A1234567E needs the same E as 1234567E. Filling stops at eight characters, which is one
    // short for a code with a type: A123L becomes A000123L and keeps error 2.
    const struct {
        const char* texto;
        bool autoFormato;
        const char* guardado;
        bool fmt;
        bool val;
        int error;
        const char* letra;
        const char* tipo;
    } casos[] = {
        {"1234567E", false, "1234567E", true, true, 0, "E", ""}, // sums 21 and 20, 2120 mod 23 = 4
        {"A1234567E", false, "A1234567E", true, true, 0, "E", "A"},
        {"a1234567e", false, "A1234567E", true, true, 0, "E", "A"},
        {"  1234567E  ", false, "1234567E", true, true, 0, "E", ""},
        {"0000000C", false, "0000000C", true, true, 0, "C", ""}, // sums 5 and 8, remainder 2
        {"9999999S", false, "9999999S", true, true, 0, "S", ""}, // sums 41 and 35, remainder 18
        {"12345678", false, "12345678", true, false, 0, "E", ""},
        {"1234567Z", false, "1234567Z", true, false, 0, "E", ""},
        {"123456789", false, "123456789", false, false, 1, "", ""},
        {"1234567", false, "1234567", false, false, 2, "", ""},
        {"1234X67E", false, "1234X67E", false, false, 5, "", ""},
        {"AB234567E", false, "AB234567E", false, false, 5, "", ""},
        {"12345L", true, "0012345L", true, true, 0, "L", ""},
        {"12345", true, "0012345", false, false, 2, "", ""},
        {"A123L", true, "A000123L", false, false, 2, "", ""},
        {"12345L", false, "12345L", false, false, 2, "", ""},
        {"12345678", true, "12345678", true, false, 0, "E", ""}, // eight characters are never filled
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        clsValNumFijo v;
        v.booAutoFormato(c.autoFormato);
        v.strValor(c.texto);
        EXPECT_EQ(v.strValor(), QString(c.guardado));
        EXPECT_EQ(v.booFmtCorrecto(), c.fmt);
        EXPECT_EQ(v.booValCorrecto(), c.val);
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.strLetraControl(), QString(c.letra));
        EXPECT_EQ(v.strTipo(), QString(c.tipo));
    }
}

TEST(clsValNumFijo, EveryLetterOfTheTableIsReachable)
{
    // The seven digits 0000000 to 0000022 give 23 different remainders: each letter once, never I, O, Z.
    QString letras;
    // The limit of 200 ends the loop even if some letter never comes up; the final comparison then
    // fails.
    for (int n = 0; n < 200 && letras.size() < 23; ++n) {
        clsValNumFijo v;
        // The X only fills the eighth place, as the expected letter depends on the digits alone. 5
        // becomes 0000005X.
        v.strValor(QStringLiteral("%1X").arg(n, 7, 10, QChar(u'0')));
        ASSERT_TRUE(v.booFmtCorrecto());
        if (!letras.contains(v.strLetraControl()))
            letras += v.strLetraControl();
    }
    std::sort(letras.begin(), letras.end());
    EXPECT_EQ(letras, "ABCDEFGHJKLMNPQRSTUVWXY");
}

// An empty text clears the verdict but not the type, which changes only with the next number.
TEST(clsValNumFijo, EmptyTextKeepsTheType)
{
    clsValNumFijo v;
    v.strValor("A1234567E");
    v.strValor("");
    EXPECT_FALSE(v.booFmtCorrecto());
    EXPECT_FALSE(v.booValCorrecto());
    EXPECT_EQ(v.strLetraControl(), "");
    EXPECT_EQ(v.strValor(), "");
    EXPECT_EQ(v.strTipo(), "A");
    v.strValor("1234567E");
    EXPECT_EQ(v.strTipo(), "");
}
