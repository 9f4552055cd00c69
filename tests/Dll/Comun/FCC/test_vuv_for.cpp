// Amounts between value, database text and screen text by currency code.
#include "AmountText.h"
#include "Comun/VUV_FOR.h"

#include <vector>

namespace {

using TextosImporte = ConGrabadora;

TEST_F(TextosImporte, TrocearNumero)
{
    // The sign is reported as "+" when none is written, unlike FCC::SepararNumero, which leaves it
    // empty. Zeros without value are removed from both parts, so "0012.500" gives "12" and "5",
    // but the leading zero in "07" stays because it sets the size of the fraction.
    struct Caso {
        const char* texto;
        const char* separador;
        const char *signo, *entero, *decimal;
    };
    const std::vector<Caso> casos = {
        {"-1.234,50", ",", "-", "1234", "5"},  {"0,07", ",", "+", "0", "07"},
        {"12", ",", "+", "12", "0"},           {"", ",", "+", "0", "0"},
        {" + 0012.500 ", ".", "+", "12", "5"}, {"1,2,30", ",", "+", "12", "3"}, // the last separator splits
        {"abc", ",", "+", "0", "0"},
    };
    for (const Caso& c : casos) {
        QString s, e, d;
        VUV_FOR::voidTrocearNumero(Q(c.texto), s, e, d, Q(c.separador));
        EXPECT_EQ(s, Q(c.signo)) << c.texto;
        EXPECT_EQ(e, Q(c.entero)) << c.texto;
        EXPECT_EQ(d, Q(c.decimal)) << c.texto;
    }
}

TEST_F(TextosImporte, FormalizarValorBaseDatos)
{
    // The result has a point as separator, no grouping, and no needless zeros. A comma marks the
    // decimals when there is one; a lone point is then a decimal point, so "1.234" stays as it is.
    // Another character between digits also separates them, so "12x5" gives "12.5". A zero loses
    // its sign.
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"  -1.234,50  ", "-1234.5"},
        {"-0,00", "0"},
        {"abc", "0"},
        {"1.234", "1.234"},
        {"", "0"},
        {"-", "0"},
        {"+007", "7"},
        {"1234.5", "1234.5"},
        {"12x5", "12.5"},
        {"-3", "-3"},
        {"0.10", "0.1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_FOR::strFormalizarValorBaseDatos(Q(c.texto)), Q(c.esperado)) << c.texto;
}

TEST_F(TextosImporte, BaseDatosAPantalla)
{
    // The code sets both rounding and shown decimals: "E" has two of each, "P" none. Any other
    // code tested here, including the lower-case "e", rounds to whole units but still shows ",00".
    // Zero is tested after rounding, so "-0.004" gives an empty text, where
    // FCC::strCurrencyMEM_PAN gives "0,00".
    struct Caso {
        const char* texto;
        const char* moneda;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"1234.5", "E", "1.234,50"},
        {"1234,567", "E", "1.234,57"},
        {"0", "E", ""},
        {"-0.004", "E", ""},
        {"1234.5", "P", "1.235"},
        {"1234.56", "", "1.235,00"},
        {"-1234.5", "E", "-1.234,50"},
        {"0.125", "E", "0,13"},
        {"1234.5", "e", "1.235,00"},
        {"1234567", "E", "1.234.567,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_FOR::strCurrencyBAS_PAN(Q(c.texto), Q(c.moneda)), Q(c.esperado)) << c.texto << " " << c.moneda;
}

TEST_F(TextosImporte, ValorABaseDatosYAPantalla)
{
    // Database text uses a point and no thousands marks, and zero is written as "0" instead of the
    // empty screen text. Rounding goes away from zero, so -0.5 in "P" becomes "-1".
    EXPECT_EQ(VUV_FOR::strCurrencyVAL_BAS(Cur("1234.567"), Q("E")), Q("1234.57"));
    EXPECT_EQ(VUV_FOR::strCurrencyVAL_BAS(Cur("1234.567"), Q("P")), Q("1235"));
    EXPECT_EQ(VUV_FOR::strCurrencyVAL_BAS(Cur("-0.5"), Q("P")), Q("-1"));
    EXPECT_EQ(VUV_FOR::strCurrencyVAL_BAS(Cur("0"), Q("E")), Q("0"));
    EXPECT_EQ(VUV_FOR::strCurrencyVAL_PAN(Cur("-1234.5"), Q("E")), Q("-1.234,50"));
    // Reading rounds by currency as well, so digits beyond its decimals do not survive: -1.234,567
    // in "E" gives -1234.57.
    EXPECT_EQ(VUV_FOR::curBAS_VAL(Q("-1.234,567"), Q("E")), Cur("-1234.57"));
    EXPECT_EQ(VUV_FOR::curBAS_VAL(Q("1234.5"), Q("P")), Cur("1235"));
}

TEST_F(TextosImporte, EnteroDemasiadoGrandeAvisaYCuentaComoCero)
{
    rec.Expect(Q("Desbordamiento"), vb::vbOK, Q("Funciones generales de conversión de formatos:curCrearCurrency"));
    // The whole part is replaced by zero, but the sign and the decimals are still applied, which
    // leaves -0.5.
    EXPECT_EQ(VUV_FOR::curCrearCurrency(Q("-"), Q("9999999999999999"), Q("5"), Q("E")), Cur("-0.5"));
}

TEST_F(TextosImporte, ValorPantalla)
{
    // The number arrives already split into texts. Decimals are filled with zeros or cut to the
    // requested count, so "5" with 2 gives "50" and "999" gives "99". An empty whole part is shown
    // as "0", but a value that is zero in both parts gives an empty text, whatever the decimals.
    struct Caso {
        const char *signo, *entero, *decimal;
        int16_t decimales;
        bool miles;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"-", "", "5", 2, false, "-0,50"},
        {"+", "1234567", "0", 0, true, "1.234.567"},
        {"+", "1234567", "0", 0, false, "1234567"},
        {"+", "0", "0", 2, true, ""},
        {"+", "0", "0", 0, true, ""},
        {"x", "12", "999", 2, false, "12,99"}, // cut, never rounded; an unknown sign is dropped
        {"-", "0012", "", 1, false, "-12,0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_FOR::StrValorPantalla(Q(c.signo), Q(c.entero), Q(c.decimal), c.decimales, c.miles), Q(c.esperado))
            << c.entero << "," << c.decimal;
}

TEST_F(TextosImporte, Ayudantes)
{
    EXPECT_EQ(VUV_FOR::strIncorporarSeparadoresDeMiles(Q("1234567"), Q(".")), Q("1.234.567"));
    EXPECT_EQ(VUV_FOR::strIncorporarSeparadoresDeMiles(Q("123"), Q(".")), Q("123"));
    EXPECT_EQ(VUV_FOR::strIncorporarSeparadoresDeMiles(Q(" 123456 "), Q(".")), Q("123.456"));
    // The digits are taken as those behind the separator, so "5" means 0.5 and not 5. Rounding may
    // carry to a whole unit: "995" with 2 decimals keeps 99, rounds it up to 100 and divides by
    // 100, giving 1.0.
    EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q("5"), 2), 0.5);
    EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q("5"), 0), 1.0);
    EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q("125"), 2), 0.13);
    EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q("124"), 2), 0.12);
    EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q("995"), 2), 1.0);
    EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q("12"), 2), 0.12);
    EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q("1249"), 2), 0.12);
    EXPECT_EQ(VUV_FOR::lngPotencia(10, 3), 1000.0);
    EXPECT_EQ(VUV_FOR::lngPotencia(10, 0), 1.0);
    // A negative exponent gives 0 and not a fraction, and this is the divisor that makes the
    // negative decimals tested below fail.
    EXPECT_EQ(VUV_FOR::lngPotencia(10, -1), 0.0);
    EXPECT_EQ(VUV_FOR::strEliminarCerosDerecha(Q("1200")), Q("12"));
    // A text of zeros alone keeps one digit, so the result still reads as a number.
    EXPECT_EQ(VUV_FOR::strEliminarCerosDerecha(Q("000")), Q("0"));
    EXPECT_EQ(VUV_FOR::strEliminarCerosIzquierda(Q("0012")), Q("12"));
    EXPECT_EQ(VUV_FOR::strEliminarCerosIzquierda(Q(" 0012")), Q(" 0012")); // no trimming
    EXPECT_EQ(VUV_FOR::strEliminarCaracteresNoNumericos(Q("a1b2")), Q("12"));
    EXPECT_EQ(VUV_FOR::strEliminarCaracteresNoNumericos(Q("abc")), Q("0"));
    EXPECT_EQ(VUV_FOR::strCeroSiVacio(Q("  ")), Q("0"));
    EXPECT_EQ(VUV_FOR::strCeroSiVacio(Q(" 7 ")), Q("7"));
}

// Fewer than 0 decimals divide by a power of 0: the failure is shown and the fraction is 0, never NaN.
TEST_F(TextosImporte, RedondearDecimalesConDecimalesNegativos)
{
    struct Caso {
        const char* digitos;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        {"123", "Desbordamiento"},  // the rest rounds nothing up: 0 / 0
        {"5", "División por cero"}, // the rest rounds the kept 0 up to 1: 1 / 0
    };
    for (const Caso& c : casos) {
        rec.Expect(Q(c.mensaje), vb::vbOK, Q("Funciones generales de conversión de formatos:strRedondearDecimales"));
        // NaN compares unequal to everything, so this check would also catch a NaN result.
        EXPECT_EQ(VUV_FOR::strRedondearDecimales(Q(c.digitos), -1), 0.0) << c.digitos;
    }
}

TEST_F(TextosImporte, TrocearNumeroSinSeparador)
{
    // With no separator given, the function has to find it. A comma wins over points, a single
    // point alone marks the decimals, and repeated points are grouping: "1.234.567" has no
    // decimals. In " 1 234,5.6 " the comma splits and the later point is dropped, giving "1234"
    // and "56". Missing parts stay empty here, without the "0" or "+" that voidTrocearNumero fills
    // in.
    struct Caso {
        const char* texto;
        const char *signo, *entero, *decimal;
    };
    const std::vector<Caso> casos = {
        {"1.234,56", "", "1234", "56"},
        {"-1234.5", "-", "1234", "5"},
        {"1.234.567", "", "1234567", ""},
        {"+0,07", "+", "0", "07"},
        {"", "", "", ""},
        {"12", "", "12", ""},
        {" 1 234,5.6 ", "", "1234", "56"},
    };
    for (const Caso& c : casos) {
        // Empty is a valid result in these rows, so the outputs start as "x" to tell a cleared
        // text from an untouched one.
        QString s = Q("x"), e = Q("x"), d = Q("x");
        VUV_FOR::voidTrocearNumeroSinSeparador(Q(c.texto), s, e, d);
        EXPECT_EQ(s, Q(c.signo)) << c.texto;
        EXPECT_EQ(e, Q(c.entero)) << c.texto;
        EXPECT_EQ(d, Q(c.decimal)) << c.texto;
    }
}

TEST_F(TextosImporte, EnteroDeBaseDatos)
{
    EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q(" 42 ")), 42);
    EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q("abc")), 0);
    EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q("")), 0);
    // FCC::lngPAN_MEM would read the leading 12 from this text; here one stray character makes the
    // whole text count as 0.
    EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q("12abc")), 0); // not a number as a whole
    // The comma is a decimal separator here, and halves go to the even neighbour: 2,5 gives 2 and
    // -3,5 gives -4.
    EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q("2,5")), 2);
    EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q("-3,5")), -4);
    rec.Expect(Q("Desbordamiento"), vb::vbOK, Q("Funciones generales de conversión de formatos:lngBAS_VAL"));
    EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q("99999999999")), 0);
}

TEST_F(TextosImporte, ImporteDeRegistro)
{
    // The separator goes in front of the last two digits. A text shorter than that is filled with
    // zeros ("5" gives "0.05"), but one of exactly two digits gets no zero in front (".45"). With
    // 0 decimals no separator is added.
    EXPECT_EQ(VUV_FOR::insertarseparadordecimales(Q("12345"), Q("."), 2), Q("123.45"));
    EXPECT_EQ(VUV_FOR::insertarseparadordecimales(Q("5"), Q("."), 2), Q("0.05"));
    EXPECT_EQ(VUV_FOR::insertarseparadordecimales(Q("45"), Q("."), 2), Q(".45"));
    EXPECT_EQ(VUV_FOR::insertarseparadordecimales(Q(""), Q("."), 2), Q("0.00"));
    EXPECT_EQ(VUV_FOR::insertarseparadordecimales(Q(" 12 "), Q("."), 0), Q("12"));
    // The currency decides how the same digits are read: "E" takes the last two as cents, "P"
    // takes them all as whole units.
    EXPECT_EQ(VUV_FOR::curFic_VAL(Q("0000012345"), Q("E")), Cur("123.45"));
    EXPECT_EQ(VUV_FOR::curFic_VAL(Q("0000012345"), Q("P")), Cur("12345"));
    EXPECT_EQ(VUV_FOR::curFic_VAL(Q("5"), Q("E")), Cur("0.05"));
}

// Fields of digits and blanks are read directly as cents; they give what the general steps give,
// also at the edges of that reading (blanks only, 15 and 16 digits, a sign, a separator).
TEST_F(TextosImporte, ImporteDeRegistroComoLosPasos)
{
    // This is the general route: put a point before the last two digits, then read the result as
    // database text. "0000012345" becomes "00000123.45" and then 123.45.
    const auto pasos = [](const QString& texto) {
        return VUV_FOR::curBAS_VAL(VUV_FOR::insertarseparadordecimales(texto, Q("."), 2), Q("E"));
    };
    for (const char* texto : {"", "   ", "0", "00", "5", "45", " 0000012345 ", "123456789012345",
                              "1234567890123456", "-12345", "+12345", "123.45", "12 345", "\t12"}) {
        EXPECT_EQ(VUV_FOR::curFic_VAL(Q(texto), Q("E")), pasos(Q(texto))) << texto;
    }
    // The loop only shows that both routes agree; this fixed value also shows that the longest
    // directly read field is right.
    EXPECT_EQ(VUV_FOR::curFic_VAL(Q("123456789012345"), Q("E")), Cur("1234567890123.45"));
}

// Whole numbers of digits and blanks are read directly; they give what reading the text as a number
// gives, also at the edges of that reading.
TEST_F(TextosImporte, EnteroDeRegistro)
{
    // The rows of nine and ten digits lie on both sides of the length at which a number might pass
    // 2147483647. A blank between digits makes the text no number, so "12 3" gives 0, whereas
    // FCC::lngPAN_MEM skips such blanks.
    struct Caso {
        const char* texto;
        int32_t esperado;
    };
    const std::vector<Caso> casos = {
        {"", 0},          {"    ", 0},   {"2012", 2012},         {" 0042 ", 42},      {"000000000", 0},
        {"999999999", 999999999},        {"2147483647", 2147483647}, {"0000002012", 2012}, {"12 3", 0},
        {"-12", -12},     {"+7", 7},     {"1,5", 2},             {"\t12", 12},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_FOR::lngBAS_VAL(Q(c.texto)), c.esperado) << c.texto;
}

} // namespace
