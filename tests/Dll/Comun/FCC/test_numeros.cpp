// Whole numbers and amounts between memory and screen texts.
#include "AmountText.h"
#include "Comun/FCC.h"

#include <cstdint>
#include <vector>

namespace {

using NumerosPantalla = ConGrabadora;

TEST_F(NumerosPantalla, Separadores)
{
    // The screen texts expected below are written with these two characters, so a change of
    // separators would break those rows as well.
    EXPECT_EQ(FCC::strSeparadorDecimal(), Q(","));
    EXPECT_EQ(FCC::strSeparadorMiles(), Q("."));
}

TEST_F(NumerosPantalla, EnteroATexto)
{
    // The fields follow the argument order of strLongMEM_PAN. The length matters only when codigo
    // is set: 1234567 with length 4 keeps its first four digits, "1234", and -42 with length 5
    // loses its sign and is filled with zeros. When both fill flags are set, the left fill wins.
    // INT32_MIN as a code must give 2147483648, a magnitude that does not fit in int32_t, so the
    // sign cannot be dropped by negating in 32 bits.
    struct Caso {
        int32_t valor;
        int32_t longitud;
        bool mostrarCero, miles, codigo, cerosDER, cerosIZQ;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {0, 0, false, false, false, false, false, ""},
        {0, 0, true, false, false, false, false, "0"},
        {-15, 0, false, false, false, false, false, "-15"},
        {-15, 1, false, false, false, false, false, "-15"}, // no code: the length does not cut
        // a code loses its sign and is filled as the zero flags ask
        {-42, 5, false, false, true, false, true, "00042"},
        {-42, 5, false, false, true, true, false, "42000"},
        {-42, 5, false, false, true, true, true, "00042"},
        {-42, 5, false, false, true, false, false, "42"},
        {1234567, 4, false, false, true, false, true, "1234"},
        {7, -3, false, false, true, false, true, "7"}, // a negative length counts as none
        // grouping puts the sign of a negative number at the end
        {-1234567, 0, false, true, false, false, false, "1.234.567-"},
        {1234567, 0, false, true, false, false, false, "1.234.567"},
        {999, 0, false, true, false, false, false, "999"},
        {INT32_MIN, 0, false, false, false, false, false, "-2147483648"},
        {INT32_MIN, 12, false, false, true, false, true, "002147483648"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strLongMEM_PAN(c.valor, c.longitud, c.mostrarCero, c.miles, c.codigo, c.cerosDER, c.cerosIZQ),
                  Q(c.esperado))
            << c.valor << " longitud " << c.longitud;
}

TEST_F(NumerosPantalla, EnteroATextoDeCincoArgumentosRellenaCodigosPorLaIzquierda)
{
    // The short form fills a code on the left, as the long form does with cerosIZQ set. Zero is
    // decided before the filling: without mostrarCero it gives an empty text even with a length of
    // 5, and with it the single 0 is filled to "000".
    EXPECT_EQ(FCC::strLongMEM_PAN(42, 5, false, false, true), Q("00042"));
    EXPECT_EQ(FCC::strLongMEM_PAN(-42, 0, false, false, false), Q("-42"));
    EXPECT_EQ(FCC::strLongMEM_PAN(0, 5, false, false, true), Q(""));
    EXPECT_EQ(FCC::strLongMEM_PAN(0, 3, true, false, true), Q("000"));
}

TEST_F(NumerosPantalla, TextoAEntero)
{
    // Reading stops at the first character that cannot belong to the number, so "12abc" gives 12,
    // and blanks between digits are skipped. The point is a decimal point here, not a thousands
    // mark, so "1.234" gives 1. Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 3.5
    // gives 4.
    struct Caso {
        const char* texto;
        int32_t esperado;
    };
    const std::vector<Caso> casos = {
        {"12abc", 12}, {"", 0},      {"abc", 0},      {"1.5", 2},   {"2.5", 2},   {"3.5", 4},
        {"-2.5", -2},  {"1.234", 1}, {"1 234", 1234}, {"12,5", 12}, {" -7 ", -7}, {"2147483647", 2147483647},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::lngPAN_MEM(Q(c.texto)), c.esperado) << c.texto;
}

TEST_F(NumerosPantalla, TextoAEnteroFueraDeRangoAvisaYDaCero)
{
    // The expected box is registered before the call that raises it.
    rec.Expect(Q("Desbordamiento"), vb::vbOK, Q("PAN->MEM (long)"));
    EXPECT_EQ(FCC::lngPAN_MEM(Q("99999999999")), 0);
    // The mask 0x70 keeps only the icon bits of the message box style, so the button bits cannot
    // disturb the comparison.
    EXPECT_EQ(rec.Last().style & 0x70, int(vb::vbCritical));
}

TEST_F(NumerosPantalla, ImporteATexto)
{
    // Unlike the grouped whole numbers above, a grouped amount keeps its minus sign in front.
    // Rounding can carry into the whole part: 9.995 with 2 decimals becomes "10,00". The last two
    // rows are the ends of the Currency range, a 64-bit integer scaled by 10000, and show that no
    // digit is lost there.
    struct Caso {
        const char* importe;
        bool miles;
        int decimales;
        bool mostrarCero;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"1234.5", true, 2, false, "1.234,50"},
        {"1234.5", true, 0, false, "1.235"},
        {"-1234.5", true, 0, false, "-1.235"},
        {"-1234.5", true, 2, false, "-1.234,50"},
        {"1234.5", false, 2, false, "1234,50"},
        // zero is tested before rounding: a small amount keeps its zeros and loses its sign
        {"0.004", true, 2, false, "0,00"},
        {"-0.004", true, 2, false, "0,00"},
        {"0", true, 2, false, ""},
        {"0", true, 2, true, "0,00"},
        {"0", false, 0, true, "0"},
        // halves go away from zero on the digit after the last kept decimal
        {"0.005", false, 2, false, "0,01"},
        {"-0.005", false, 2, false, "-0,01"},
        {"2.345", false, 2, false, "2,35"},
        {"2.3449", false, 2, false, "2,34"},
        {"9.995", true, 2, false, "10,00"},
        // the decimals are clamped to 0..4
        {"1.2345", false, 7, false, "1,2345"},
        {"1.5", false, -1, false, "2"},
        {"1234567.891", true, 2, false, "1.234.567,89"},
        {"922337203685477.5807", true, 4, false, "922.337.203.685.477,5807"},
        {"-922337203685477.5808", false, 4, false, "-922337203685477,5808"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strCurrencyMEM_PAN(Cur(c.importe), c.miles, c.decimales, c.mostrarCero), Q(c.esperado))
            << c.importe << " con " << c.decimales << " decimales";
}

TEST_F(NumerosPantalla, TextoAImporte)
{
    // Points are dropped as thousands marks before the comma is looked for, so "1.234,567" is read
    // as 1234,567 and rounded to 1234.57. Because of the cut after the fourth decimal, "1,99999"
    // stays 1.9999 instead of reaching 2. In "1,2,3" the digits behind the second comma simply
    // join the decimals, giving 1.23.
    struct Caso {
        const char* texto;
        int decimales;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"1.234,567", 2, "1234.57"},
        {"-0,005", 2, "-0.01"},
        {"abc", 2, "0"},
        {"", 2, "0"},
        {"   ", 2, "0"},
        {"1234.56", 2, "123456"}, // "." is no decimal separator on screen
        {" 12,5 ", 2, "12.5"},
        {"+7", 2, "7"},
        {"1,123456", 4, "1.1234"}, // digits after the fourth are dropped before rounding
        {"1,99999", 4, "1.9999"},
        {"7", 9, "7"},
        {"2,5", 0, "3"},
        {"-2,5", 0, "-3"},
        {"1,2,3", 2, "1.23"}, // a second separator changes nothing
        {"12-3", 2, "123"},   // a sign counts only in front
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::curPAN_MEM(Q(c.texto), c.decimales), Cur(c.esperado)) << c.texto;
}

TEST_F(NumerosPantalla, ImporteIdaYVuelta)
{
    // None of these amounts has more than two decimals, so the rounding to 2 loses nothing and the
    // text must read back as the same value: -1234.5 becomes "-1.234,50" and then -1234.5 again.
    for (const char* t : {"1234.5", "-1234.5", "0.01", "-922337203685.47", "1000000"}) {
        const QString pantalla = FCC::strCurrencyMEM_PAN(Cur(t), true, 2, false);
        EXPECT_EQ(FCC::curPAN_MEM(pantalla, 2), Cur(t)) << t << " -> " << pantalla.toStdString();
    }
}

TEST_F(NumerosPantalla, PuntoAComa)
{
    // The point is replaced only when it is the sole separator. With a second point or a comma in
    // the text it may be a thousands mark, and the text is returned as it came.
    EXPECT_EQ(FCC::strPuntoAComa(Q("12.5")), Q("12,5"));
    EXPECT_EQ(FCC::strPuntoAComa(Q("1.234.5")), Q("1.234.5"));
    EXPECT_EQ(FCC::strPuntoAComa(Q("1.234,5")), Q("1.234,5"));
    EXPECT_EQ(FCC::strPuntoAComa(Q("125")), Q("125"));
    EXPECT_EQ(FCC::strPuntoAComa(Q(".")), Q(","));
}

TEST_F(NumerosPantalla, Redondear)
{
    // Halves go away from zero on both sides, unlike the half-to-even reading of lngPAN_MEM. The
    // decimals are clamped here too: 9 counts as 4, so 1.2345 is kept, and -2 counts as 0, so 1.5
    // gives 2.
    struct Caso {
        const char* importe;
        int decimales;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.3449", 2, "2.34"},   {"9.995", 2, "10"}, {"0", 2, "0"},
        {"2.5", 0, "3"},      {"-2.5", 0, "-3"},      {"1.2345", 9, "1.2345"}, {"1.5", -2, "2"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::curRedondear(Cur(c.importe), c.decimales), Cur(c.esperado)) << c.importe;
}

TEST_F(NumerosPantalla, RedondearFueraDeRangoAvisa)
{
    rec.Expect(Q("Desbordamiento"), vb::vbOK, Q("Redondear"));
    // The largest amount is 922337203685477.5807; rounding it to a whole number would need ...478,
    // which is past the limit, so the result is zero after the box.
    EXPECT_EQ(FCC::curRedondear(vb::Currency::Max(), 0), vb::Currency());
}

TEST_F(NumerosPantalla, FormarImporte)
{
    // The position of the decimal digits counts: "05" is five hundredths and "5" is five tenths.
    // The parts are trimmed, and an empty one counts as zero.
    EXPECT_EQ(FCC::curFormarCurrency(Q("-"), Q("12"), Q("05")), Cur("-12.05"));
    EXPECT_EQ(FCC::curFormarCurrency(Q(""), Q("12"), Q("5")), Cur("12.5"));
    EXPECT_EQ(FCC::curFormarCurrency(Q(" - "), Q(" 3 "), Q("")), Cur("-3"));
    EXPECT_EQ(FCC::curFormarCurrency(Q("+"), Q(""), Q("0001")), Cur("0.0001"));
    // the decimals are divided by ten once per digit, each time kept to four decimals (halves to even)
    EXPECT_EQ(FCC::curFormarCurrency(Q(""), Q("0"), Q("123456")), Cur("0.1235"));
}

TEST_F(NumerosPantalla, FormarImporteDemasiadoGrandeGuardaLosDecimales)
{
    rec.Expect(Q("Importe demasiado grande"), vb::vbOK, Q(""));
    // Only the whole part fails to convert. It counts as zero and the decimals are still added,
    // hence 0.5.
    EXPECT_EQ(FCC::curFormarCurrency(Q(""), Q("9999999999999999"), Q("5")), Cur("0.5"));
    EXPECT_EQ(rec.Last().title, QString());
}

// A screen amount too large for a currency value is refused after its box: no amount at all, never
// the decimals alone or any other amount.
TEST_F(NumerosPantalla, TextoDemasiadoGrandeEnPantallaNoDaImporte)
{
    // The third text is a whole number just below the smallest amount, -922337203685477.5808, so
    // the limit is tested without any decimals. Compare curFormarCurrency above, which still
    // returns a value in this case.
    for (const char* t : {"99999999999999999,5", "9999999999999999,25", "-922337203685478"}) {
        rec.Expect(Q("Importe demasiado grande"), vb::vbOK, Q(""));
        EXPECT_EQ(FCC::curPAN_MEM(Q(t), 2), std::nullopt) << t;
        EXPECT_EQ(rec.Last().title, QString());
    }
    // The largest amounts that fit still read.
    EXPECT_EQ(FCC::curPAN_MEM(Q("922337203685477,5807"), 4), Cur("922337203685477.5807"));
    EXPECT_EQ(FCC::curPAN_MEM(Q("-922337203685477"), 0), Cur("-922337203685477"));
}

TEST_F(NumerosPantalla, PonerSeparadoresMiles)
{
    // Groups of three are counted from the right, and a minus sign moves to the end as in
    // strLongMEM_PAN. A plus sign is dropped, and a sign with no digits gives an empty text.
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"1234567", "1.234.567"}, {"-1234", "1.234-"}, {"+123", "123"}, {"123456", "123.456"},
        {" 1234 ", "1.234"},      {"-", ""},           {"", ""},        {"1", "1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strPonerSeparadoresMiles(Q(c.texto)), Q(c.esperado)) << c.texto;
}

TEST_F(NumerosPantalla, SepararNumero)
{
    // A maximum of 0 means no cut: "0,123456" keeps all six decimals with 0 and only "1234" with
    // 4. A missing whole or decimal part comes back as "0", while a plus or a missing sign comes
    // back empty.
    struct Caso {
        const char* texto;
        const char* separador;
        int maximo;
        const char *signo, *entero, *decimal;
    };
    const std::vector<Caso> casos = {
        {"-1.234,56", ",", 4, "-", "1234", "56"},
        {"+0,123456", ",", 4, "", "0", "1234"},
        {"0,123456", ",", 0, "", "0", "123456"},
        {"abc", ",", 4, "", "0", "0"},
        {"", ",", 4, "", "0", "0"},
        {" 12,5,6 ", ",", 0, "", "12", "56"},
        {",5", ",", 4, "", "0", "5"},
        {"1.5", ".", 4, "", "1", "5"},
    };
    for (const Caso& c : casos) {
        // The outputs start as "x" so that one the function fails to write shows up as a mismatch.
        QString s = Q("x"), e = Q("x"), d = Q("x");
        FCC::SepararNumero(Q(c.texto), Q(c.separador), s, e, d, c.maximo);
        EXPECT_EQ(s, Q(c.signo)) << c.texto;
        EXPECT_EQ(e, Q(c.entero)) << c.texto;
        EXPECT_EQ(d, Q(c.decimal)) << c.texto;
    }
}

} // namespace
