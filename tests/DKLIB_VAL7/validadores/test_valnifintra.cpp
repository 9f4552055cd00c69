/*
 * Checks the validator of intra-community VAT numbers, which looks at the country code, the length
 * and the kind of characters. One table crosses every listed code with the lengths 0 to 14, and
 * another holds single cases for blanks, letter case and unknown codes. Both go through a helper
 * that builds a new validator each time, so no case depends on the one before. The numbers are
 * mostly running digits, so a validator that also worked out check digits would fail here.
 */
#include "ClsValNifIntra.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// The country and the number are stored first and judged only by the last call, which takes no
// arguments.
bool valida(const QString& pais, const QString& numero)
{
    ClsValNifIntra v;
    v.strCodPais(pais);
    v.strNifIntraComunitario(numero);
    return v.booValidarNifIntracomunitario();
}

// Gives n digits counting up from 1 and passing through 0 after 9: digitos(3) is "123" and
// digitos(12) is "123456789012". Zero gives an empty string.
QString digitos(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + (i + 1) % 10);
    return s;
}
} // namespace

// An object whose country was never set follows the Danish rule: eight digits pass and seven fail.
TEST(ClsValNifIntra, FreshObjectChecksAsDenmark)
{
    ClsValNifIntra v;
    EXPECT_EQ(v.strCodPais(), "DK");
    v.strNifIntraComunitario("12345678");
    EXPECT_TRUE(v.booValidarNifIntracomunitario());
    v.strNifIntraComunitario("1234567");
    EXPECT_FALSE(v.booValidarNifIntracomunitario());
}

// Each member state's lengths and character rule: every length from 0 to 14 is tried with digits,
// and the allowed lengths with a letter inside.
TEST(ClsValNifIntra, LengthAndCharacterRuleOfEveryMemberState)
{
    const struct {
        const char* codigos;
        QList<int> longitudes;
        // True when a letter makes the number invalid; false when letters are accepted as well as
        // digits.
        bool soloDigitos;
    } reglas[] = {
        {"DK FI LU SI HU MT", {8}, true},
        {"CZ", {8, 9, 10}, true},
        {"IE", {8, 9}, false}, // nine characters for the numbers issued from 2013 on
        {"AT CY", {9}, false},
        {"DE EL PT EE", {9}, true},
        {"BG", {9, 10}, true},
        {"LT", {9, 12}, true},
        {"PL SK BE", {10}, true},
        {"RO", {2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"FR", {11}, false},
        {"IT LV HR", {11}, true},
        {"NL", {12}, false},
        {"SE", {12}, true},
        {"GB", {5, 9, 12}, false},
    };
    for (const auto& r : reglas) {
        for (const QString& pais : QString(r.codigos).split(u' ')) {
            for (int n = 0; n <= 14; ++n) {
                SCOPED_TRACE(QStringLiteral("%1 length %2").arg(pais).arg(n).toStdString());
                // Lengths outside the list must fail as well. For RO, "1" fails, "12" to
                // "1234567890" pass, and eleven digits fail again.
                EXPECT_EQ(valida(pais, digitos(n)), r.longitudes.contains(n));
                if (n > 0 && r.longitudes.contains(n)) {
                    // The letter takes the place of one digit, so the length stays allowed and
                    // only the character rule decides: "A1234567" fails for DK and passes for IE.
                    EXPECT_EQ(valida(pais, QStringLiteral("A") + digitos(n - 1)), !r.soloDigitos);
                }
            }
        }
    }
}

// Blanks at the ends are ignored in both values, but one inside counts as a character. "1234 6789"
// therefore has the nine characters DE asks for and fails on the digit rule, while "12 45678901"
// has eleven and passes for FR, which does not demand digits.
TEST(ClsValNifIntra, CasesOfTheRules)
{
    const struct {
        const char* pais;
        const char* numero;
        bool valido;
    } casos[] = {
        {"DE", "123456789", true},
        {"DE", "12345678", false},
        {"DE", "12345678A", false},
        {"de", "123456789", false}, // only upper-case codes are known
        {" DE ", "123456789", true},
        {"ES", "12345678Z", false}, // the own country is no member state here
        {"GR", "123456789", false}, // Greece is EL
        {"EL", "123456789", true},
        {"XX", "12345678", false},
        {"", "12345678", false},
        {"GB", "12345", true},
        {"GB", "123456789", true},
        {"GB", "123456789012", true},
        {"GB", "1234567890", false},
        {"GB", "GD123", true},
        {"NL", "123456789B01", true},
        {"FR", "1A345678901", true},
        {"IE", "1234567FA", true},
        {"IE", "1234567T", true},
        {"IE", "1234567", false},
        {"IE", "1234567FAB", false},
        {"AT", "U12345678", true},
        {"RO", "12", true},
        {"RO", "1", false},
        {"CZ", "12345678901", false},
        {"DE", "  123456789  ", true}, // blanks around the number are removed
        {"DE", "1234 6789", false},   // blanks inside count and are no digits
        {"FR", "12 45678901", true},
        {"DE", "", false},
        {"IE", "", false},
    };
    for (const auto& c : casos) {
        // Names the country and the number in a failure message, since all cases share one check.
        SCOPED_TRACE(std::string(c.pais) + " " + c.numero);
        EXPECT_EQ(valida(c.pais, c.numero), c.valido);
    }
}

// The getters return the text exactly as it was given, blanks and lower case included, so trimming
// belongs to the check and not to the setters.
TEST(ClsValNifIntra, ValuesAreStoredUnchanged)
{
    ClsValNifIntra v;
    v.strCodPais(" de ");
    v.strNifIntraComunitario(" 1 ");
    EXPECT_EQ(v.strCodPais(), " de ");
    EXPECT_EQ(v.strNifIntraComunitario(), " 1 ");
}
