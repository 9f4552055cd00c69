/*
 * Gives Spanish tax numbers to clsValNIF through its three setters and reads back the verdict:
 * form, value, error code, expected control characters, person or legal entity. The analysis runs
 * inside the setter, so the revision has to be in place before the text, while booDesconocido also
 * rechecks a text already stored. The validator keeps its last text and answers between calls. The
 * table tests therefore build a new object for each row, and the later tests reuse one on purpose
 * to see what is carried over or cleared.
 */
#include "DKLIB_VAL7/clsValNIF.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace DKLIB_VAL7;

namespace {
// The way in can change the verdict on one text: A12345674 passes under Cualquiera and fails with
// error 4 under SoloNIF.
enum Entrada { Cualquiera, SoloNIF, SoloCIF };

// Turns the table column into a call, so that one loop can drive the three setters. A new Entrada
// value needs its own case here, or the row would check a validator that was given no text.
void dar(clsValNIF& v, Entrada e, const QString& t)
{
    switch (e) {
    case Cualquiera:
        v.strValor(t);
        break;
    case SoloNIF:
        v.strValorNIF(t);
        break;
    case SoloCIF:
        v.strValorCIF(t);
        break;
    }
}

// One row holds the text, the way in and the full set of expected answers. The rows are filled by
// position, so a new field in the middle shifts every value behind it.
struct CasoNif {
    const char* texto;
    Entrada entrada;
    // Covers length, first character and the digits in between. It stays true when only the
    // control character is wrong, as with 12345678A.
    bool fmt;
    bool val;
    // The code depends on the way in as well as on the defect: a letter among the digits gives 3
    // or 4 under Cualquiera but 5 under the other two. Code 4 also comes with a right form, as for
    // B12345675, and code 0 does not prove a number valid, as 12345678A shows.
    int error;
    // The letter worked out from the digits, not the one typed: 12345678 mod 23 is 14, which gives
    // Z, so 12345678A still answers Z.
    const char* letra;
    // Worked out for legal entities: in 1234567 the digits in even places add up to 2+4+6 = 12,
    // the others, doubled and with their digits summed, to 2+6+1+5 = 14, and 26 needs 4 to reach
    // 30. The matching letter is D. Natural persons and the N and W rows leave it empty.
    const char* digito;
    // Together with pj it tells the kind from the first character, so a wrong control does not
    // change it. Both are false when the form is wrong.
    bool pf;
    bool pj;
    const char* nota;
};
} // namespace

// Verdicts of the published rules, and the places where this validator deliberately differs from them.
TEST(clsValNIF, TableOfNumbers)
{
    // For foreigners the first letter decides what is divided by 23: X1234567 gives 1234567 mod 23
    // = 19, so L; Y puts a 1 in front, 11234567 mod 23 = 10, so X; Z puts a 2 in front, 21234567
    // mod 23 = 1, so R.
    const CasoNif casos[] = {
        // Natural persons: identity numbers and foreigners' numbers.
        {"12345678Z", Cualquiera, true, true, 0, "Z", "", true, false, "identity number"},
        {" 12345678z ", Cualquiera, true, true, 0, "Z", "", true, false, "trimmed and upper-cased"},
        {"00000000T", Cualquiera, true, true, 0, "T", "", true, false, "remainder 0 gives T"},
        {"12345678A", Cualquiera, true, false, 0, "Z", "", true, false, "wrong letter sets no code"},
        {"X1234567L", Cualquiera, true, true, 0, "L", "", true, false, "foreigner X"},
        {"Y1234567X", Cualquiera, true, true, 0, "X", "", true, false, "foreigner Y reads 11234567"},
        {"Z1234567R", Cualquiera, true, true, 0, "R", "", true, false, "foreigner Z reads 21234567"},
        {"K1234567L", Cualquiera, true, true, 0, "L", "", true, false, "K, L, M use the seven digits"},
        {"M1234567L", SoloNIF, true, true, 0, "L", "", true, false, ""},
        {"T1234567L", Cualquiera, true, true, 0, "L", "", true, false,
         "differs from the published rule: T numbers are natural persons here"},
        {"00000001R", Cualquiera, true, false, 0, "", "", true, false,
         "differs from the published rule: the number 1 gets no letter and never passes"},
        {"X0000001R", Cualquiera, true, false, 0, "", "", true, false, "likewise, seven digits reading 1"},
        {"X12345678", Cualquiera, true, false, 0, "L", "", true, false, "ninth character not read by the form"},
        // Legal entities: digit for most kinds, letter for P, Q, S, R, N, W.
        {"A12345674", Cualquiera, true, true, 0, "D", "4", false, true, "a right control clears the code"},
        {"B12345674", Cualquiera, true, true, 0, "D", "4", false, true, ""},
        {"A1234567D", Cualquiera, true, false, 4, "D", "4", false, true,
         "differs from the published rule, which takes either: an A number needs the digit"},
        {"Q1234567D", Cualquiera, true, true, 0, "D", "4", false, true, ""},
        {"P7654321D", Cualquiera, true, true, 0, "D", "4", false, true, ""},
        {"P76543214", Cualquiera, true, false, 4, "D", "4", false, true,
         "differs from the published rule, which takes either: a P number needs the letter"},
        {"S1234567D", SoloCIF, true, true, 0, "D", "4", false, true, ""},
        {"R12345674", SoloCIF, true, false, 0, "D", "4", false, true, "religious institution needs the letter"},
        {"N1234567D", SoloCIF, true, true, 0, "D", "", false, true, "non-resident: no digit is given"},
        {"W12345674", SoloCIF, true, false, 0, "D", "", false, true, ""},
        {"B12345675", Cualquiera, true, false, 4, "D", "4", false, true, "wrong digit keeps error 4"},
        // Form errors.
        {"1234567890", Cualquiera, false, false, 1, "", "", false, false, "ten characters"},
        {"1234567Z", Cualquiera, false, false, 2, "", "", false, false, "eight characters"},
        {"B1234567", SoloCIF, false, false, 2, "", "", false, false, ""},
        {"123456789", SoloCIF, false, false, 3, "", "", false, false, "legal entity starting with a digit"},
        {"I12345678", SoloCIF, false, false, 4, "", "", false, false, "I is no entity letter"},
        {"A12345674", SoloNIF, false, false, 4, "", "", false, false, "A is no natural-person letter"},
        {"1234A678Z", Cualquiera, false, false, 3, "", "", false, false, "letter inside, digit first"},
        {"K1234A67Z", Cualquiera, false, false, 4, "", "", false, false, "letter inside, K first"},
        {"X1234A67Z", SoloNIF, false, false, 5, "", "", false, false, ""},
        {"A1234B674", SoloCIF, false, false, 5, "", "", false, false, ""},
    };
    for (const CasoNif& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " (" + c.nota + ")");
        // A new validator for each row keeps the answers of one row from reaching the next.
        clsValNIF v;
        dar(v, c.entrada, c.texto);
        EXPECT_EQ(v.booFmt_Correcto(), c.fmt);
        EXPECT_EQ(v.booVal_Correcto(), c.val);
        EXPECT_EQ(v.intError(), c.error);
        // QString treats null and empty as equal under ==, so either one passes for "no letter".
        EXPECT_EQ(v.strLetra_Control(), QString(c.letra));
        EXPECT_EQ(v.strDigito_Control(), QString(c.digito));
        EXPECT_EQ(v.booPF(), c.pf);
        EXPECT_EQ(v.booPJ(), c.pj);
    }
}

// Every flag is read for every number, so a flag that is wrongly true fails just as a missing one
// does. A12345670 would need a 4 as its control and still answers its kind; 12345 has no valid
// form and must answer none.
TEST(clsValNIF, KindFlagsFollowTheFirstCharacter)
{
    using Flag = bool (clsValNIF::*)() const;
    // Pairs each method with the name used in the expected lists. The names must match to the
    // letter, because the loop looks up the names of this table and never notices an expected name
    // that is absent from it.
    const std::vector<std::pair<const char*, Flag>> flags = {
        {"PFNormal", &clsValNIF::booPFNormal},
        {"PFMenorDeEdad", &clsValNIF::booPFMenorDeEdad},
        {"PFResidenteEnExtranjero", &clsValNIF::booPFResidenteEnExtranjero},
        {"PFExtranjeroConNie", &clsValNIF::booPFExtranjeroConNie},
        {"PFExtranjeroConNie_X", &clsValNIF::booPFExtranjeroConNie_X},
        {"PFExtranjeroConNie_Y", &clsValNIF::booPFExtranjeroConNie_Y},
        {"PFExtranjeroConNie_Z", &clsValNIF::booPFExtranjeroConNie_Z},
        {"PFExtranjeroConNieNoResidente", &clsValNIF::booPFExtranjeroConNieNoResidente},
        {"PFExtranjeroSinNie", &clsValNIF::booPFExtranjeroSinNie},
        {"PJSociedadAnonima", &clsValNIF::booPJSociedadAnonima},
        {"PJSociedadLimitada", &clsValNIF::booPJSociedadLimitada},
        {"PJSociedadColectiva", &clsValNIF::booPJSociedadColectiva},
        {"PJSociedadComanditaria", &clsValNIF::booPJSociedadComanditaria},
        {"PJComunidadDeBienes", &clsValNIF::booPJComunidadDeBienes},
        {"PJSociedadCooperativa", &clsValNIF::booPJSociedadCooperativa},
        {"PJAsociacion", &clsValNIF::booPJAsociacion},
        {"PJSociedadCivil", &clsValNIF::booPJSociedadCivil},
        {"PJComunidadDePropietarios", &clsValNIF::booPJComunidadDePropietarios},
        {"PJEntidadRegimenAtribucionRentas", &clsValNIF::booPJEntidadRegimenAtribucionRentas},
        {"PJEntidadNoResidente", &clsValNIF::booPJEntidadNoResidente},
        {"PJCorporacionLocal", &clsValNIF::booPJCorporacionLocal},
        {"PJOrganismoAutonomo", &clsValNIF::booPJOrganismoAutonomo},
        {"PJOrganoDeLaAdministracion", &clsValNIF::booPJOrganoDeLaAdministracion},
        {"PJOrganismoEstatalLocal", &clsValNIF::booPJOrganismoEstatalLocal},
        {"PJUnionTemporalEmpresas", &clsValNIF::booPJUnionTemporalEmpresas},
        {"PJOtrasAsociaciones", &clsValNIF::booPJOtrasAsociaciones},
        {"PJEstablecimientoNOResidente", &clsValNIF::booPJEstablecimientoNOResidente},
        {"PJInstitucionReligiosa", &clsValNIF::booPJInstitucionReligiosa},
    };
    // The number, and the flags that must read true for it (every other flag false). The control
    // character does not matter to the flags.
    const std::vector<std::pair<const char*, QStringList>> casos = {
        {"12345678A", {"PFNormal"}},
        {"K1234567A", {"PFMenorDeEdad"}},
        {"L1234567A", {"PFResidenteEnExtranjero"}},
        {"X1234567A", {"PFExtranjeroConNie", "PFExtranjeroConNie_X"}},
        {"Y1234567A", {"PFExtranjeroConNie", "PFExtranjeroConNie_Y"}},
        {"Z1234567A", {"PFExtranjeroConNie", "PFExtranjeroConNie_Z"}},
        {"M1234567A", {"PFExtranjeroConNieNoResidente"}},
        {"T1234567A", {"PFExtranjeroSinNie"}},
        {"A12345670", {"PJSociedadAnonima"}},
        {"B12345670", {"PJSociedadLimitada"}},
        {"C12345670", {"PJSociedadColectiva"}},
        {"D12345670", {"PJSociedadComanditaria"}},
        {"E12345670", {"PJComunidadDeBienes", "PJEntidadRegimenAtribucionRentas"}},
        {"F12345670", {"PJSociedadCooperativa"}},
        {"G12345670", {"PJAsociacion"}},
        {"H12345670", {"PJComunidadDePropietarios"}},
        {"J12345670", {"PJSociedadCivil", "PJEntidadRegimenAtribucionRentas"}},
        {"N12345670", {"PJEntidadNoResidente"}},
        {"P12345670", {"PJCorporacionLocal", "PJOrganismoEstatalLocal"}},
        {"Q12345670", {"PJOrganismoAutonomo", "PJOrganismoEstatalLocal"}},
        {"S12345670", {"PJOrganoDeLaAdministracion", "PJOrganismoEstatalLocal"}},
        {"U12345670", {"PJUnionTemporalEmpresas"}},
        {"V12345670", {"PJOtrasAsociaciones"}},
        {"W12345670", {"PJEstablecimientoNOResidente", "PJEntidadNoResidente"}},
        {"R12345670", {"PJInstitucionReligiosa"}},
        {"12345", {}},
    };
    for (const auto& [texto, esperados] : casos) {
        SCOPED_TRACE(texto);
        clsValNIF v;
        v.strValor(texto);
        for (const auto& [nombre, flag] : flags)
            EXPECT_EQ((v.*flag)(), esperados.contains(nombre)) << nombre;
    }
}

// The zeros go in front of the digits but behind a leading letter: X123P becomes X0000123P, and
// 123 mod 23 = 8 gives P.
TEST(clsValNIF, AutoFormatFillsShortNumbersWithZeros)
{
    // In B123 the last 3 is taken as the control: the digits 0000012 need a 5, so the filled
    // number fails with error 4. A text that is already too long is stored as it came and keeps
    // error 1.
    const struct {
        const char* texto;
        bool auto_;
        const char* guardado;
        bool val;
        int error;
    } casos[] = {
        {"1234567L", true, "01234567L", true, 0}, {"1234567L", false, "1234567L", false, 2},
        {"12345678", true, "12345678", false, 2}, // digits only: filled up to 8, no further
        {"1234567", true, "01234567", false, 2},  {"X123P", true, "X0000123P", true, 0},
        {"B123", true, "B00000123", false, 4},    {"123456789Z", true, "123456789Z", false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        clsValNIF v;
        // Set before the text, because the filling changes what strValor stores.
        v.booAutoFormato(c.auto_);
        v.strValor(c.texto);
        EXPECT_EQ(v.strValor(), QString(c.guardado));
        EXPECT_EQ(v.booVal_Correcto(), c.val);
        EXPECT_EQ(v.intError(), c.error);
    }
}

// From revision 1 on, TVRA12345 passes with no control letter, and the way in decides the flags:
// Cualquiera answers both person and entity, SoloNIF person only. With revision 0 it is judged
// like any other number, and its letters among the digits give error 4 or 5.
TEST(clsValNIF, TestBuildNumbersPassOnlyWithRevisionOneOrMore)
{
    const struct {
        int revision;
        Entrada entrada;
        const char* texto;
        bool fmt;
        bool val;
        bool pf;
        bool pj;
        int error;
    } casos[] = {
        {1, Cualquiera, "TVRA12345", true, true, true, true, 0},
        {7, SoloNIF, "TVRA12345", true, true, true, false, 0},
        {0, Cualquiera, "TVRA12345", false, false, false, false, 4}, // release build
        {0, SoloNIF, "TVRA12345", false, false, false, false, 5},
        {1, SoloCIF, "TVRA12345", false, false, false, false, 4},   // never as a legal entity
        {1, Cualquiera, "TVRA1234", false, false, false, false, 2}, // nine characters only
        {1, Cualquiera, "TVRA123456", false, false, false, false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " revision " + std::to_string(c.revision));
        clsValNIF v;
        v.intAppRevision(int16_t(c.revision));
        dar(v, c.entrada, c.texto);
        EXPECT_EQ(v.booFmt_Correcto(), c.fmt);
        EXPECT_EQ(v.booVal_Correcto(), c.val);
        EXPECT_EQ(v.booPF(), c.pf);
        EXPECT_EQ(v.booPJ(), c.pj);
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.strLetra_Control(), "");
    }
}

TEST(clsValNIF, TestBuildNumberAnswersNoKindOfThePreviousNumber)
{
    clsValNIF v;
    v.intAppRevision(1);
    v.strValor("X1234567L");
    // Makes sure there is a flag to leave behind; without it the last two checks could pass on
    // flags that were never set.
    ASSERT_TRUE(v.booPFExtranjeroConNie_X());
    v.strValor("TVRA12345");
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_FALSE(v.booPFExtranjeroConNie_X());
    EXPECT_FALSE(v.booPFExtranjeroConNie());
}

TEST(clsValNIF, RevisionTakesEffectAtTheNextValue)
{
    clsValNIF v;
    v.strValor("TVRA12345");
    v.intAppRevision(1);
    EXPECT_FALSE(v.booVal_Correcto());
    // The empty text is needed in between: the same text given twice is not analysed again, so the
    // earlier refusal would stay.
    v.strValor("");
    v.strValor("TVRA12345");
    EXPECT_TRUE(v.booVal_Correcto());
}

TEST(clsValNIF, UnknownSwitchAcceptsAnyTextAndRechecksAtOnce)
{
    clsValNIF v;
    v.booAutoFormato(true);
    v.booDesconocido(true);
    v.strValor("hola");
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.intError(), 0);
    v.strValor("123");
    EXPECT_EQ(v.strValor(), "123"); // no filling while any number is accepted
    EXPECT_TRUE(v.booVal_Correcto());

    // Here the switch changes after the text, and each change must bring a new verdict without
    // another strValor. Switching it off restores the real one: right form, wrong letter, as Z is
    // needed.
    clsValNIF w;
    w.strValor("12345678A");
    EXPECT_FALSE(w.booVal_Correcto());
    w.booDesconocido(true);
    EXPECT_TRUE(w.booVal_Correcto());
    w.booDesconocido(false);
    EXPECT_FALSE(w.booVal_Correcto());
    EXPECT_TRUE(w.booFmt_Correcto());
}

// An A number given as a natural person normally fails with error 4. It stays valid here because
// the text equals the stored one, so the second setter keeps the earlier answers. To get a verdict
// for another kind, the text has to change in between.
TEST(clsValNIF, SameNumberThroughAnotherKindIsNotAnalysedAgain)
{
    clsValNIF v;
    v.strValor("A12345674");
    v.strValorNIF("A12345674");
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_TRUE(v.booPJ());
}

TEST(clsValNIF, EmptyTextClearsEveryAnswer)
{
    clsValNIF v;
    // A valid entity number first fills the answers checked below, so that a forgotten reset
    // shows. The blanks that follow are trimmed and count as empty text.
    v.strValor("A12345674");
    v.strValor("   ");
    EXPECT_EQ(v.strValor(), "");
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_FALSE(v.booPJ());
    EXPECT_FALSE(v.booPJSociedadAnonima());
    EXPECT_EQ(v.strLetra_Control(), "");
    EXPECT_EQ(v.strDigito_Control(), "");
}
