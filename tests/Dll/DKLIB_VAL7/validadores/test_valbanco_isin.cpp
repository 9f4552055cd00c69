/*
 * Checks the bank account validator and the ISIN validator with fixed tables of input and expected
 * answers. For an account, the four parts go through setters that bring them to their stored form,
 * and the verdict is asked for afterwards. An ISIN is given as one text, from which the validator
 * answers separately for form, value and computed control digit. A new validator is built for each
 * row, so no row depends on the one before it.
 */
#include "DKLIB_VAL7/clsValBanco.h"
#include "DKLIB_VAL7/clsValCodISIN.h"

#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

namespace {
// Sets the four parts on a new object before asking for the verdict, so the texts pass through the
// same padding as in real use and nothing is left over from an earlier case.
bool cuentaValida(const char* entidad, const char* sucursal, const char* dc, const char* cuenta)
{
    clsValBanco v;
    v.strEntidad(entidad);
    v.strSucursal(sucursal);
    v.strDC(dc);
    v.strCuenta(cuenta);
    return v.booValidar();
}
} // namespace

// The padded zeros are consistent in themselves: both weighted sums are 0, which gives the control
// digits 00. The verdict is false because an entity and an account that read as zero are refused.
TEST(clsValBanco, FreshObjectIsNotValid)
{
    clsValBanco v;
    EXPECT_EQ(v.strEntidad(), "0000");
    EXPECT_EQ(v.strSucursal(), "0000");
    EXPECT_EQ(v.strDC(), "00");
    EXPECT_EQ(v.strCuenta(), "0000000000");
    EXPECT_FALSE(v.booValidar());
}

TEST(clsValBanco, ControlDigits)
{
    // The first control digit covers entity and branch, the second the account. Each is 11 minus
    // the weighted sum modulo 11. For 1234-5678 the sum 231 leaves 0, so the digit is 0; for
    // account 1234567890 the sum 280 leaves 5, so the digit is 11 - 5 = 6, together 06. The rows
    // with a letter or a blank come in pairs: the same digits pass once a 0 replaces that
    // character.
    const struct {
        const char* entidad;
        const char* sucursal;
        const char* dc;
        const char* cuenta;
        bool valida;
    } casos[] = {
        {"2100", "0418", "45", "0200051332", true},
        {"2100", "0418", "46", "0200051332", false},
        {"1234", "5678", "06", "1234567890", true}, // sums 231 and 280
        {"1234", "5678", "6", "1234567890", true},  // stored as 06
        {"1234", "5678", "60", "1234567890", false},
        {"0000", "5678", "06", "1234567890", false}, // no entity, whatever the digits
        {"0", "0418", "45", "0200051332", false},
        {"1234", "5678", "00", "0000000000", false}, // no account
        // A remainder of 1 gives the digit 1 (11 - 1 = 10), a remainder of 0 gives 0.
        {"15", "0000", "01", "2", true},
        {"14", "0000", "10", "15", true},
        {"15", "0000", "001", "2", true}, // the number 1, stored as 01
        {"15", "0000", "1.", "2", false}, // no whole number: kept as given and compared exactly
        // A letter is no digit, although the control digits read it as a zero.
        {"1755", "7611", "44", "53P1082150", false},
        {"1755", "7611", "44", "5301082150", true},
        {"17X5", "7611", "74", "5301082150", false},
        {"1705", "7611", "74", "5301082150", true},
        {"1755", "76 1", "74", "5301082150", false},
        {"1755", "7601", "74", "5301082150", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entidad) + "-" + c.sucursal + "-" + c.dc + "-" + c.cuenta);
        EXPECT_EQ(cuentaValida(c.entidad, c.sucursal, c.dc, c.cuenta), c.valida);
    }
}

TEST(clsValBanco, PartsAreStoredWithTheirWidth)
{
    using Let = void (clsValBanco::*)(const QString&);
    using Get = QString (clsValBanco::*)() const;
    // Setter and getter share one name, so the pointer types Let and Get pick the overload: the
    // same member written twice in a row gives the setter to poner and the getter to leer.
    const struct {
        const char* parte;
        Let poner;
        Get leer;
        const char* dado;
        const char* guardado;
    } casos[] = {
        {"entity", &clsValBanco::strEntidad, &clsValBanco::strEntidad, "12", "0012"},
        {"entity", &clsValBanco::strEntidad, &clsValBanco::strEntidad, "123456", "123456"}, // longer keeps its digits
        {"entity", &clsValBanco::strEntidad, &clsValBanco::strEntidad, "00012", "0012"},    // the number 12
        {"entity", &clsValBanco::strEntidad, &clsValBanco::strEntidad, "000000", "0000"},
        {"branch", &clsValBanco::strSucursal, &clsValBanco::strSucursal, " 7 ", "0007"},
        {"branch", &clsValBanco::strSucursal, &clsValBanco::strSucursal, "00418", "0418"},
        {"dc", &clsValBanco::strDC, &clsValBanco::strDC, "6", "06"},
        {"dc", &clsValBanco::strDC, &clsValBanco::strDC, "006", "06"},
        {"account", &clsValBanco::strCuenta, &clsValBanco::strCuenta, "123", "0000000123"},
        {"account", &clsValBanco::strCuenta, &clsValBanco::strCuenta, "00200051332", "0200051332"},
        {"account", &clsValBanco::strCuenta, &clsValBanco::strCuenta, "12AB", "12AB"}, // no whole number: as given
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.parte) + " " + c.dado);
        clsValBanco v;
        (v.*c.poner)(c.dado);
        EXPECT_EQ((v.*c.leer)(), QString(c.guardado));
    }
}

// Here 02100 becomes 2100, 00418 becomes 0418, 045 becomes 45 and the account loses one zero,
// which makes it the valid account of the table above.
TEST(clsValBanco, PartsWithSurplusLeadingZerosAreCheckedAsTheirNumbers)
{
    EXPECT_TRUE(cuentaValida("02100", "00418", "045", "00200051332"));
}

TEST(clsValCodISIN, TableOfCodes)
{
    // Letters count as two digits (A is 10, Z is 35) and a Luhn sum gives the control. ES012345678
    // becomes 1428012345678, whose sum is 56, so the control is 4. The control is answered even
    // where the value is wrong, but stays empty when the length is not 12.
    const struct {
        const char* codigo;
        bool fmt;
        bool val;
        const char* control;
    } casos[] = {
        {"US0378331005", true, true, "5"},   {"AU0000XVGZA3", true, true, "3"},
        {"GB0002634946", true, true, "6"},   {"ES0123456784", true, true, "4"},
        {"ES0123456785", true, false, "4"},  {"AB1234567892", true, true, "2"},
        {"XS0000000009", true, true, "9"},   {"es0123456784", true, true, "4"},
        {"ES012345678", false, false, ""},   {"ES01234567840", false, false, ""},
        {"120123456784", true, false, "8"}, // starts with two digits
        {"E10123456784", true, false, "2"}, // the second character is no letter
        {"ES01234-6781", true, true, "1"},  // a hyphen adds no digits
        {"ES01234 6781", true, true, "1"},   {"ES01234-6784", true, false, "1"},
        {" ES012345678", true, false, "6"}, // surrounding blanks count in the length
        {"ES0123456784 ", false, false, ""}, {"", false, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        clsValCodISIN v;
        v.strValor(c.codigo);
        // The text comes back as given, with its blanks and lower case, although es0123456784
        // passes like its upper-case form.
        EXPECT_EQ(v.strValor(), QString(c.codigo));
        EXPECT_EQ(v.booFmtCorrecto(), c.fmt);
        EXPECT_EQ(v.booValCorrecto(), c.val);
        EXPECT_EQ(v.strNumeroControl(), QString(c.control));
    }
}
