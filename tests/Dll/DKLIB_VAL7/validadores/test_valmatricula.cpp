/*
 * Checks the number plate validator, which cuts a text into prefix, digits and suffix and then
 * looks for a known layout and, where the layout has one, a provincial code. These are separate
 * steps: a plate can have a right form, so that it can be shown in parts, and still fit no layout
 * or name no province. Error codes belong to the form; failures of the later steps leave the code
 * at 0.
 */
#include "DKLIB_VAL7/clsValMatricula.h"

#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

TEST(clsValMatricula, TableOfPlates)
{
    // The code tells where reading stopped: 1 prefix, 2 digits, 3 what follows the digits, 4
    // characters left over. In "SE1234567" the seventh digit can't begin a suffix, so 3. In "1234
    // BCD" the blank counts as one of the three suffix characters, so D is left over and gives 4.
    // Layouts depend on the lengths and the suffix: SE with five digits is 14 with VE, 15 with R
    // and 12 with A.
    const struct {
        const char* texto;
        bool fmt;
        bool val;
        int error;
        const char* formato;
        const char* provincia;
        const char* conSeparadores;
    } casos[] = {
        {"SE-1234-AB", true, true, 0, "11", "SE", "SE-1234-AB"},
        {"SE1234AB", true, true, 0, "11", "SE", "SE-1234-AB"},
        {"M 1234AB", true, true, 0, "11", "M", "M -1234-AB"},
        {" M1234AB", true, true, 0, "11", "M", " M-1234-AB"},
        {"M1234AB", true, false, 0, "", "", "M-1234-AB"}, // a one-letter prefix fits no layout
        {"M-1234-AB", true, false, 0, "", "", "M-1234-AB"},
        {"XX1234AB", true, false, 0, "11", "", "XX-1234-AB"}, // no provincial code
        {"1234BCD", true, true, 0, "2N", "", "1234-BCD"},
        {"E1234BCD", true, true, 0, "2E", "", "E-1234-BCD"},
        {"R1234BCD", true, true, 0, "2R", "", "R-1234-BCD"},
        {"C1234BCD", true, true, 0, "2C", "", "C-1234-BCD"},
        {"X1234BCD", true, false, 0, "", "", "X-1234-BCD"},
        {"1234 BC", true, false, 0, "", "", "1234- BC"}, // a blank in a three-character suffix
        {"SE123456", true, true, 0, "13", "SE", "SE-123456"},
        {"SE12345VE", true, true, 0, "14", "SE", "SE-12345-VE"},
        {"SE12345R", true, true, 0, "15", "SE", "SE-12345-R"},
        {"SE12345A", true, true, 0, "12", "SE", "SE-12345-A"},
        {"ML12345A", true, true, 0, "12", "ML", "ML-12345-A"},
        {"SE1234ABC", true, false, 0, "", "", "SE-1234-ABC"},
        {"A 1234 BC", true, false, 0, "", "", "A -1234- BC"},
        {"SE 1234 AB", false, false, 2, "", "", ""},
        {"se1234ab", false, false, 1, "", "", ""},
        {"-1234AB", false, false, 1, "", "", ""},
        {" -1234AB", false, false, 1, "", "", ""}, // separator after a blank prefix
        {"SE1234567", false, false, 3, "", "", ""},
        {"1234-BCD", false, false, 3, "", "", ""},
        {"SE1234ABCD", false, false, 4, "", "", ""},
        {"1234 BCD", false, false, 4, "", "", ""},
        {"SE/1234/AB", false, false, 1, "", "", ""},
        {"SEX1234", false, false, 2, "", "", ""},
        {"SE-1234/AB", false, false, 3, "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("\"") + c.texto + "\"");
        clsValMatricula v;
        v.strValor(c.texto);
        EXPECT_EQ(v.booFmt_Correcto(), c.fmt);
        EXPECT_EQ(v.booVal_Correcto(), c.val);
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.strFormato(), QString(c.formato));
        EXPECT_EQ(v.strProvincia(), QString(c.provincia));
        // Hyphens are put between the parts as they were read, so a blank in the prefix stays: "M
        // 1234AB" gives "M -1234-AB".
        EXPECT_EQ(v.strMatriculaS(), QString(c.conSeparadores));
    }
}

TEST(clsValMatricula, PartsOfAPlate)
{
    clsValMatricula v;
    v.strValor("SE-1234-AB");
    EXPECT_EQ(v.strPrefijo(), "SE");
    EXPECT_EQ(v.strDigitos(), "1234");
    EXPECT_EQ(v.strSufijo(), "AB");
    EXPECT_EQ(v.intNum_Car_Prefijo(), 2);
    EXPECT_EQ(v.intNum_Digitos(), 4);
    EXPECT_EQ(v.intNum_Car_Sufijo(), 2);
    EXPECT_TRUE(v.booHay_Separador());
    EXPECT_EQ(v.strSeparador(), "-");
    EXPECT_EQ(v.strMatricula(), "SE1234AB");

    v.strValor("SE1234AB");
    EXPECT_FALSE(v.booHay_Separador());
    // As with dates, a plate written without separators answers "0", not an empty text.
    EXPECT_EQ(v.strSeparador(), "0");

    v.strValor("A 1234 BC");
    EXPECT_TRUE(v.booHay_Espacio_Prefijo());
    EXPECT_TRUE(v.booHay_Espacio_Sufijo());
    // The blank belongs to the suffix and is not a separator, which makes the suffix three
    // characters long.
    EXPECT_EQ(v.strSufijo(), " BC");
}

TEST(clsValMatricula, EveryProvincialCodeIsKnown)
{
    const QStringList codigos =
        QStringLiteral(
            "VI AB A AL O AV BA B BU CC CA S CS CR CO CU GI GR GU SS H HU IB J LE L LU M MA MU NA OU P GC PO LO "
            "SA TF SG SE SO T TE TO V VA BI ZA Z CE ML C")
            .split(u' ');
    // Guards the list itself: without the blank at the end of the first literal, LO and SA would
    // join into one code and the count would be 51.
    ASSERT_EQ(codigos.size(), 52);
    for (const QString& p : codigos) {
        SCOPED_TRACE(p.toStdString());
        clsValMatricula v;
        // One-letter codes are filled to two characters, because a one-letter prefix fits no
        // provincial layout. strProvincia answers without that blank.
        v.strValor(QStringLiteral("%1-1234-AB").arg(p.size() == 1 ? p + u' ' : p));
        EXPECT_TRUE(v.booVal_Correcto());
        EXPECT_EQ(v.strProvincia(), p);
    }
    // E and R are accepted as single letters before four digits and three letters, but followed by
    // a blank they are looked up as provinces and fail. The form is right, so the code stays 0.
    for (const char* otro : {"XX", "ZZ", "ES", "E ", "R "}) {
        clsValMatricula v;
        v.strValor(QStringLiteral("%1-1234-AB").arg(otro));
        EXPECT_FALSE(v.booVal_Correcto()) << otro;
        EXPECT_EQ(v.intError(), 0);
    }
}

TEST(clsValMatricula, SeparatorListReanalysesTheGivenValue)
{
    clsValMatricula v;
    EXPECT_EQ(v.strSeparadores_Validos(), "-");
    v.strValor("SE/1234/AB");
    EXPECT_EQ(v.intError(), 1);
    // A new list judges the stored text again, so the plate becomes valid without being given a
    // second time.
    v.strSeparadores_Validos("/-");
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.strFormato(), "11");
    EXPECT_EQ(v.strMatriculaS(), "SE/1234/AB");

    clsValMatricula w;
    // With an empty list the point is accepted, although the default list holds only the hyphen.
    w.strSeparadores_Validos("");
    w.strValor("SE.1234.AB");
    EXPECT_TRUE(w.booVal_Correcto());
    EXPECT_EQ(w.strSeparador(), ".");
}

// Empty text clears the parts and the verdicts, but layout and province still answer for the
// earlier plate. Ask booVal_Correcto before using either of them.
TEST(clsValMatricula, EmptyTextKeepsLayoutAndProvince)
{
    clsValMatricula v;
    v.strValor("SE-1234-AB");
    v.strValor("");
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_EQ(v.strPrefijo(), "");
    EXPECT_EQ(v.strMatriculaS(), "");
    EXPECT_EQ(v.intNum_Digitos(), 0);
    EXPECT_EQ(v.strFormato(), "11");
    EXPECT_EQ(v.strProvincia(), "SE");
}
