/*
 * Checks ClsValNifIntra, which judges a VAT number by the length and characters that its country
 * allows. The country code and the number are stored by two setters, and
 * booValidarNifIntracomunitario then works on whatever is stored at that moment. The helpers build
 * a fresh object for each pair and make digit strings of a given length, so the big table can try
 * every state with lengths it should accept and lengths it should refuse.
 */
#include "DKLIB_VAL7/ClsValNifIntra.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

namespace {
// A new object for each call, so no country or number from an earlier check can influence the
// result.
bool valida(const QString& pais, const QString& numero)
{
    ClsValNifIntra v;
    v.strCodPais(pais);
    v.strNifIntraComunitario(numero);
    return v.booValidarNifIntracomunitario();
}

// Counts 1, 2, ... 9, 0, 1, ...: digitos(12) is 123456789012, and 0 gives an empty text. The
// verdict for these strings rests on length alone, so a check-digit calculation in the validator
// would make the length test fail.
QString digitos(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + (i + 1) % 10);
    return s;
}
} // namespace

TEST(ClsValNifIntra, FreshObjectChecksAsDenmark)
{
    ClsValNifIntra v;
    EXPECT_EQ(v.strCodPais(), "DK");
    v.strNifIntraComunitario("12345678");
    EXPECT_TRUE(v.booValidarNifIntracomunitario());
    v.strNifIntraComunitario("1234567");
    EXPECT_FALSE(v.booValidarNifIntracomunitario());
}

// Every member state with real-looking numbers of each length it allows. For each state, digits of
// the example lengths pass and digits of any other length from 0 to 14 fail; a letter inside a number
// of an allowed length passes only where the state's numbers may hold letters.
TEST(ClsValNifIntra, LengthAndCharacterRuleOfEveryMemberState)
{
    // The lengths of the examples are the whole list of allowed lengths: a state that accepts one
    // more needs an example of that length here. RO, for instance, has one for each length from 2
    // to 10.
    const struct {
        const char* pais;
        QStringList ejemplos;
        bool admiteLetras;
    } estados[] = {
        {"AT", {"U13585627"}, true},
        {"BE", {"0403019261"}, false},
        {"BG", {"175074752", "1750747521"}, false},
        {"CY", {"10259033P"}, true},
        {"CZ", {"25123891", "699001234", "7103192745"}, false},
        {"DE", {"136695976"}, false},
        {"DK", {"13585628"}, false},
        {"EE", {"100931558"}, false},
        {"EL", {"094259216"}, false},
        {"FI", {"20774740"}, false},
        {"FR", {"K7399859412"}, true},
        {"GB", {"GD001", "980780684", "980780684002"}, true},
        {"HR", {"38192148118"}, false},
        {"HU", {"12892312"}, false},
        {"IE", {"6433435F", "3628739UA"}, true}, // nine characters for the numbers issued from 2013 on
        {"IT", {"00743110157"}, false},
        {"LT", {"119511515", "100001919017"}, false},
        {"LU", {"15027442"}, false},
        {"LV", {"40003521600"}, false},
        {"MT", {"15121333"}, false},
        {"NL", {"004495445B01"}, true},
        {"PL", {"5260001246"}, false},
        {"PT", {"501964843"}, false},
        {"RO", {"18", "185", "1854", "18547", "185472", "1854729", "18547290", "185472901", "1854729012"}, false},
        {"SE", {"556188840401"}, false},
        {"SI", {"50223054"}, false},
        {"SK", {"2022749619"}, false},
    };
    for (const auto& e : estados) {
        QList<int> longitudes;
        for (const QString& ejemplo : e.ejemplos) {
            SCOPED_TRACE(std::string(e.pais) + " " + ejemplo.toStdString());
            EXPECT_TRUE(valida(e.pais, ejemplo));
            longitudes << int(ejemplo.size());
        }
        // Goes past the longest allowed length, 12, so that numbers that are too long are tried
        // for every state.
        for (int n = 0; n <= 14; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 length %2").arg(e.pais).arg(n).toStdString());
            EXPECT_EQ(valida(e.pais, digitos(n)), longitudes.contains(n));
            if (n > 0 && longitudes.contains(n)) {
                // The letter replaces one digit, so the length stays allowed and only the
                // character rule decides: nine characters for DE become A12345678, which must
                // fail.
                EXPECT_EQ(valida(e.pais, QStringLiteral("A") + digitos(n - 1)), e.admiteLetras);
            }
        }
    }
}

TEST(ClsValNifIntra, CasesOfTheRules)
{
    // The country code is trimmed but its case is kept, so " DE " is known and "de" is not. A
    // blank inside a number counts towards its length: "12 45678901" has the eleven characters FR
    // needs, and there it is accepted as a character too.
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
        {"DE", "1234 6789", false},    // blanks inside count and are no digits
        {"FR", "12 45678901", true},
        {"DE", "", false},
        {"IE", "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + " " + c.numero);
        EXPECT_EQ(valida(c.pais, c.numero), c.valido);
    }
}

// The trimming belongs to the check alone; the getters must hand back the text with its blanks and
// its case.
TEST(ClsValNifIntra, ValuesAreStoredUnchanged)
{
    ClsValNifIntra v;
    v.strCodPais(" de ");
    v.strNifIntraComunitario(" 1 ");
    EXPECT_EQ(v.strCodPais(), " de ");
    EXPECT_EQ(v.strNifIntraComunitario(), " 1 ");
}
