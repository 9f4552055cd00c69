// Database, memory and screen forms of texts, flags, dates and times, and the dispatch by kind.
#include "AmountText.h"
#include "Comun/FCC.h"
#include "vb/Collection.h"
#include "vb/RuntimeError.h"

#include <QDate>
#include <cstdint>
#include <vector>

namespace {

using FormasBaseDatos = ConGrabadora;
using FormasPantalla = ConGrabadora;
using Fechas = ConGrabadora;

// These components travel with each call by kind, and their text is the title that the warning box
// must carry. The database calls use one and the screen calls the other, so a title taken from the
// wrong component fails the test.
const vb::Componente kGSQL = vb::Componente::De(QStringLiteral("DKLIB_GSQL"));
const vb::Componente kGPAN = vb::Componente::De(QStringLiteral("DKLIB_GPAN"));

// ---- Database form ---------------------------------------------------------------------------

TEST_F(FormasBaseDatos, ImporteDeBaseDatos)
{
    struct Caso {
        const char* texto;
        int32_t decimales;
        const char* esperado;
    };
    // Halves round away from zero: -0.005 with two decimals gives -0.01, and 2.5 with none gives
    // 3. The digits after the fourth decimal go first, so 12345678901234.99995 stays at .9999
    // instead of carrying into the next whole number. A count of decimals above four is accepted,
    // as the 7 with nine decimals shows.
    const std::vector<Caso> casos = {
        {"", 2, "0"},
        {" 12.5 ", 2, "12.5"},
        {"1234.5678", 2, "1234.57"},
        {"1.234.567", 2, "1234.57"}, // the last point is the decimal point
        {"-0.005", 2, "-0.01"},
        {"1.123456", 4, "1.1234"}, // decimals after the fourth are dropped before rounding
        {"7", 9, "7"},
        {"-3", 0, "-3"},
        {"2.5", 0, "3"},
        {"1234,56", 2, "1234.56"}, // a comma still reads as the decimal separator
        {"-0", 2, "0"},
        {"+5", 2, "5"},
        {"5.", 2, "5"},
        {".5", 2, "0.5"},
        {"007.50", 2, "7.5"},
        {"12345678901234.99995", 4, "12345678901234.9999"},
        {"-12345678901234.5", 0, "-12345678901235"},
        {"123456789012345.5", 0, "123456789012346"}, // fifteen whole digits
        {"1 234.5", 2, "1234.5"},                    // a blank inside is passed over
    };
    // The call returns an optional, so a row passes only if an amount came back and is equal to
    // the expected one.
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::curBAS_MEM(Q(c.texto), c.decimales), Cur(c.esperado)) << c.texto;
}

// A stored or file amount too large gives no amount either (after the same box).
TEST_F(FormasBaseDatos, ImporteDemasiadoGrandeNoDaImporte)
{
    // The box has to be scripted before the call that raises it, because an unscripted box fails
    // the test. The database and file readers each raise one, hence the second script below.
    rec.Expect(Q("Importe demasiado grande"), vb::vbOK, Q(""));
    EXPECT_EQ(FCC::curBAS_MEM(Q("99999999999999999.5"), 2), std::nullopt);
    rec.Expect(Q("Importe demasiado grande"), vb::vbOK, Q(""));
    EXPECT_EQ(FCC::curFIC_MEM(Q("99999999999999999.5"), 2), std::nullopt);
}

TEST_F(FormasBaseDatos, ImporteABaseDatosYAFichero)
{
    struct Caso {
        const char* importe;
        int decimales;
        const char* esperado;
    };
    // Only an amount that is exactly zero is written as empty text. 0.004 with two decimals rounds
    // to zero but is still written as 0.00, so the test for zero comes before the rounding.
    // Decimals are filled up with zeros to the count asked for, yet 1.2345 with seven decimals
    // stops at the four it has.
    const std::vector<Caso> casos = {
        {"1234.5", 2, "1234.50"},
        {"-3", 0, "-3"},
        {"0", 2, ""},
        {"1.2345", 7, "1.2345"},
        {"-1234.5", 2, "-1234.50"},
        {"1234567.891", 2, "1234567.89"},
        {"0.004", 2, "0.00"},
        {"0.005", 2, "0.01"},
        {"1234.5", 0, "1235"},
    };
    // One expected column serves both writers, so a change to the database form or to the file
    // form alone breaks this loop.
    for (const Caso& c : casos) {
        EXPECT_EQ(FCC::strCurrencyMEM_BAS(Cur(c.importe), c.decimales), Q(c.esperado)) << c.importe;
        EXPECT_EQ(FCC::strCurrencyMEM_FIC(Cur(c.importe), c.decimales), Q(c.esperado)) << c.importe;
    }
}

TEST_F(FormasBaseDatos, ImporteIdaYVuelta)
{
    // These amounts have at most two decimals, so writing them with two loses nothing and the
    // exact value must return. 922337203685477.58 lies just under 922337203685477.5807, the top of
    // a 64-bit integer counted in ten-thousandths, and would show an overflow on either way.
    for (const char* t : {"1234.5", "-0.01", "922337203685477.58", "-12"}) {
        const QString bas = FCC::strCurrencyMEM_BAS(Cur(t), 2);
        EXPECT_EQ(FCC::curBAS_MEM(bas, 2), Cur(t)) << t;
    }
}

TEST_F(FormasBaseDatos, MemoriaABaseDatosPorTipo)
{
    // The meaning of numero depends on the kind of value. It is the greatest length for a text,
    // where 0 means no limit, and the number of decimals for an amount. A whole number ignores it,
    // so 42 with 5 stays 42.
    struct Caso {
        QVariant valor;
        int32_t numero;
        const char* esperado;
    };
    // A text is trimmed again after the cut: "ab cd" with length 3 first becomes "ab " and then
    // "ab". Zero gives empty text both as a whole number and as an amount.
    const std::vector<Caso> casos = {
        {QVariant(int32_t(0)), 0, ""},
        {QVariant::fromValue(vb::Currency()), 2, ""},
        {QVariant(int32_t(-15)), 0, "-15"},
        {QVariant(int32_t(42)), 5, "42"},
        {QVariant(Q("ABCDEF")), 4, "ABCD"},
        {QVariant(Q("  ab  ")), 0, "ab"},
        {QVariant(Q("ab cd")), 3, "ab"},
        {QVariant(true), 0, "S"},
        {QVariant(false), 0, "N"},
        {QVariant::fromValue(Cur("12.5")), 2, "12.50"},
        {QVariant::fromValue(Cur("-12.345")), 2, "-12.35"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strMEM_BAS(c.valor, c.numero, kGSQL), Q(c.esperado)) << c.esperado;
}

TEST_F(FormasBaseDatos, TipoNoTratableAvisaConElTituloDelComponente)
{
    struct Caso {
        QVariant valor;
        const char* numero;
    };
    // The number in the message is the VarType code of Visual Basic: 0 empty, 1 null, 2 short
    // integer, 5 double, 7 date, 9 object. A 16-bit integer is refused although a 32-bit one is
    // written normally, so callers have to widen it first.
    const std::vector<Caso> casos = {
        {QVariant(), "'0'"},
        {QVariant::fromValue(nullptr), "'1'"},
        {QVariant::fromValue(int16_t(3)), "'2'"},
        {QVariant(2.5), "'5'"},
        {QVariant(QDate(2012, 3, 5)), "'7'"},
        {vb::ToVariant(std::make_shared<vb::Collection>()), "'9'"},
    };
    for (const Caso& c : casos) {
        rec.Expect(Q("Variable de tipo no tratable ") + Q(c.numero), vb::vbOK, Q("DKLIB_GSQL"));
        EXPECT_EQ(FCC::strMEM_BAS(c.valor, 0, kGSQL), Q(""));
        // The whole text is compared here, because a script may give just a part of it, as the '5'
        // further down does.
        EXPECT_EQ(rec.Last().text, Q("Variable de tipo no tratable ") + Q(c.numero));
        // The mask 0x70 keeps the icon bits of the box style and drops the button bits, so only
        // the information icon is compared.
        EXPECT_EQ(rec.Last().style & 0x70, int(vb::vbInformation));
    }
    // the same procedure in another library carries that library's title
    rec.Expect(Q("'5'"), vb::vbOK, Q("DKDOC_GSQL"));
    // 1.0 is a double like the 2.5 above, so the same number 5 is expected. Only the title matters
    // here and the returned text is ignored.
    FCC::strMEM_BAS(QVariant(1.0), 0, vb::Componente::De(QStringLiteral("DKDOC_GSQL")));
}

TEST_F(FormasBaseDatos, QuitarPuntoDecimal)
{
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(Q("2.50")), Q("250"));
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(Q("-0.05")), Q("-005"));
    // Only the first point is removed.
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(Q("1.2.3")), Q("12.3"));
    // A text without a point gives empty text, not the text unchanged, so an amount written with
    // no decimals does not come through this function.
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(Q("100")), Q(""));
    // The two steps chained: -1234.5 is written as -1234.50, and dropping the point leaves the
    // amount in hundredths, sign included.
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(FCC::strCurrencyMEM_FIC(Cur("-1234.5"), 2)), Q("-123450"));
}

TEST_F(FormasBaseDatos, IndicadorDeBaseDatos)
{
    // Blanks around the letter and its case don't matter, but the whole text must be that one
    // letter: SI is read as false, just like an empty text.
    EXPECT_TRUE(FCC::booBAS_MEM(Q(" s ")));
    EXPECT_TRUE(FCC::booBAS_MEM(Q("S")));
    EXPECT_FALSE(FCC::booBAS_MEM(Q("SI")));
    EXPECT_FALSE(FCC::booBAS_MEM(Q("")));
    EXPECT_FALSE(FCC::booBAS_MEM(Q("N")));
}

TEST_F(FormasBaseDatos, TextoDeBaseDatos)
{
    struct Caso {
        const char* texto;
        int32_t longitud;
        const char* tipo;
        const char* esperado;
    };
    // Dates need two digits for month and day, so 2012-3-5 gives empty text, as does a day that
    // doesn't exist. The kind is matched without regard to case or outer blanks. Other texts are
    // trimmed, cut and trimmed again: "ab cdef" with length 3 gives "ab".
    const std::vector<Caso> casos = {
        {"2012-03-05", 0, "FEC", "05-03-2012"},
        {"2012-3-5", 0, "FEC", ""},
        {" 2012/03/05 ", 3, " fec ", "05-03-2012"}, // a date ignores the length
        {"2012-02-30", 0, "FEC", ""},
        {"  abcdef  ", 3, "TXT", "abc"},
        {"ab cdef", 3, "TXT", "ab"},
        {"  abc  ", 0, "TXT", "abc"},
        {"abc", 3, "TXT", "abc"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strStringBAS_MEM(Q(c.texto), c.longitud, Q(c.tipo)), Q(c.esperado)) << c.texto;
}

TEST_F(FormasBaseDatos, EnteroDeBaseDatos)
{
    EXPECT_EQ(FCC::lngBAS_MEM(Q("12,5"), 20), 12);
    // Halves go to the even neighbour here, so 2.5 gives 2 and 3.5 gives 4. Amounts follow another
    // rule: curBAS_MEM turns 2.5 with no decimals into 3.
    EXPECT_EQ(FCC::lngBAS_MEM(Q("2.5"), 20), 2);
    EXPECT_EQ(FCC::lngBAS_MEM(Q("3.5"), 20), 4);
    EXPECT_EQ(FCC::lngBAS_MEM(Q(""), 20), 0);
    EXPECT_EQ(FCC::lngBAS_MEM(Q(" -42 "), 20), -42);
    EXPECT_EQ(FCC::lngBAS_MEM(Q("12345"), 3), 123); // cut to the length first
    EXPECT_EQ(FCC::lngBAS_MEM(Q("007"), 20), 7);
    EXPECT_EQ(FCC::lngBAS_MEM(Q("-0"), 20), 0);
    EXPECT_EQ(FCC::lngBAS_MEM(Q("-"), 20), 0);
    EXPECT_EQ(FCC::lngBAS_MEM(Q("123456789"), 20), 123456789);
    // The lowest 32-bit value is written as a subtraction because 2147483648 doesn't fit an int,
    // and the minus sign would apply only after the literal took a wider type.
    EXPECT_EQ(FCC::lngBAS_MEM(Q("-2147483648"), 20), -2147483647 - 1);
    // A whole number out of range warns and then gives 0, the same result as an empty text. The
    // amount readers return no value in that case.
    rec.Expect(Q("Desbordamiento"), vb::vbOK, Q("(long) BAS -> MEM"));
    EXPECT_EQ(FCC::lngBAS_MEM(Q("99999999999"), 20), 0);
}

// ---- Dates and times -------------------------------------------------------------------------

TEST_F(Fechas, SepararFecha)
{
    struct Caso {
        const char* texto;
        int32_t dia, mes, anio;
    };
    // Without separators, six digits split as 2-2-2 and eight as 2-2-4, while five all land in the
    // day. Characters that are neither digits nor separators are dropped, so "5 de 3 de 12"
    // becomes day 5312. Everything after the second separator joins into the year: 1/2/3/4 gives
    // 34, hence 2034. Year 12 becomes 2012 but 51 becomes 1951, and a missing year gives 2000. A
    // part too large for the type becomes 0.
    const std::vector<Caso> casos = {
        {"150312", 15, 3, 2012},  {"15031999", 15, 3, 1999},       {"15/03", 15, 3, 2000},
        {"15-3-51", 15, 3, 1951}, {"1.1.100", 1, 1, 100},          {"abc", 0, 0, 2000},
        {"1/2/3/4", 1, 2, 2034},  {"5 de 3 de 12", 5312, 0, 2000}, {"99999999999/1/1", 0, 1, 2001},
        {"1/1/2050", 1, 1, 2050}, {"15031", 15031, 0, 2000},
    };
    for (const Caso& c : casos) {
        // Starting at -1 exposes a part that was never written, since 0 is a valid expected
        // result.
        int32_t d = -1, m = -1, a = -1;
        FCC::SepararFecha(Q(c.texto), d, m, a);
        EXPECT_EQ(d, c.dia) << c.texto;
        EXPECT_EQ(m, c.mes) << c.texto;
        EXPECT_EQ(a, c.anio) << c.texto;
    }
}

TEST_F(Fechas, ValidarFecha)
{
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    // The result is always dd-mm-yyyy or empty, and a text already in that form comes back
    // unchanged. The leap day passes for 2012 and fails for 2013. Year 100 is kept as 0100 and not
    // moved to another century.
    const std::vector<Caso> casos = {
        {"5/3/12", "05-03-2012"},
        {"15031999", "15-03-1999"},
        {"0/3/2012", ""},
        {"15/13/2012", ""},
        {"", ""},
        {"   ", ""},
        {"29/02/2012", "29-02-2012"},
        {"29/02/2013", ""},
        {"31/02/2012", ""},
        {"31-04-2012", ""},
        {" 31.12.9999 ", "31-12-9999"},
        {"1.1.100", "01-01-0100"},
        {"05-03-2012", "05-03-2012"},
        {"32/1/2012", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strValidarFecha(Q(c.texto)), Q(c.esperado)) << c.texto;
}

TEST_F(Fechas, FechaDeMemoriaABaseDatos)
{
    // The input is read day first and in the loose forms strValidarFecha takes, so 5/3/12 is the
    // fifth of March. An impossible date becomes empty text.
    EXPECT_EQ(FCC::strFechaMEM_BAS(Q("05-03-2012")), Q("2012-03-05"));
    EXPECT_EQ(FCC::strFechaMEM_BAS(Q("5/3/12")), Q("2012-03-05"));
    EXPECT_EQ(FCC::strFechaMEM_BAS(Q("31-02-2012")), Q(""));
    EXPECT_EQ(FCC::strFechaMEM_BAS(Q("")), Q(""));
}

TEST_F(Fechas, FechaConGuiones)
{
    EXPECT_EQ(FCC::strFechaConGuiones(Q("2012-03-05")), Q("05-03-2012"));
    // The parts are taken by position, so any character may stand between them. Without separators
    // the positions don't match and the result is empty.
    EXPECT_EQ(FCC::strFechaConGuiones(Q(" 2012x03y05 ")), Q("05-03-2012"));
    EXPECT_EQ(FCC::strFechaConGuiones(Q("2012-02-30")), Q(""));
    EXPECT_EQ(FCC::strFechaConGuiones(Q("20120305")), Q(""));
}

TEST_F(Fechas, FechaAAAAMMDD)
{
    // After trimming, exactly eight digits are expected. The last four move to the front, then the
    // middle two, then the first two: 25122012 becomes 20121225.
    EXPECT_EQ(FCC::strFechaAAAAMMDD(Q(" 25122012 ")), Q("20121225"));
    EXPECT_EQ(FCC::strFechaAAAAMMDD(Q("31022012")), Q("20120231")); // not checked
    EXPECT_EQ(FCC::strFechaAAAAMMDD(Q("2512201")), Q(""));
    EXPECT_EQ(FCC::strFechaAAAAMMDD(Q("25-12-2012")), Q(""));
}

TEST_F(Fechas, FormatoFechaGuiones)
{
    EXPECT_EQ(FCC::strFormatoFechaGuiones(QVariant(QDate(2012, 3, 5))), Q("05-03-2012"));
    EXPECT_EQ(FCC::strFormatoFechaGuiones(QVariant(Q("5/3/2012"))), Q("05-03-2012"));
    // A time without a date falls on day zero of the Visual Basic date scale, 30 December 1899.
    // Text that can't be read as a date comes back as it was.
    EXPECT_EQ(FCC::strFormatoFechaGuiones(QVariant(Q("10:30"))), Q("30-12-1899"));
    EXPECT_EQ(FCC::strFormatoFechaGuiones(QVariant(Q("abc"))), Q("abc"));
}

TEST_F(Fechas, SepararHora)
{
    struct Caso {
        const char* texto;
        int32_t h, m, s;
    };
    // Splitting checks no ranges: in 10h30:15:20:99 the letter is dropped to give hour 1030, and
    // the last two parts join as 2099 seconds. Rejecting such values is left to strValidarHora.
    const std::vector<Caso> casos = {
        {"7:05", 7, 5, 0}, {"10h30:15:20:99", 1030, 15, 2099}, {"", 0, 0, 0},
        {"::5", 0, 0, 5},  {"99999999999:1", 0, 1, 0},
    };
    for (const Caso& c : casos) {
        int32_t h = -1, m = -1, s = -1;
        FCC::SepararHora(Q(c.texto), h, m, s);
        EXPECT_EQ(h, c.h) << c.texto;
        EXPECT_EQ(m, c.m) << c.texto;
        EXPECT_EQ(s, c.s) << c.texto;
    }
}

TEST_F(Fechas, ValidarHora)
{
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    // Missing parts count as zero, so 7 becomes 07:00:00. An empty text must stay empty even
    // though SepararHora splits it into three zeros, the same parts as the valid 0:0:0.
    const std::vector<Caso> casos = {
        {"9:5", "09:05:00"},     {"23:59:59", "23:59:59"}, {"24:00:00", ""},  {"10:60", ""}, {"", ""},
        {" 0:0:0 ", "00:00:00"}, {"12:30:60", ""},         {"7", "07:00:00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strValidarHora(Q(c.texto)), Q(c.esperado)) << c.texto;
}

// ---- Screen form -----------------------------------------------------------------------------

TEST_F(FormasPantalla, TextoAPantalla)
{
    struct Caso {
        const char* texto;
        int32_t longitud;
        const char* formato;
        bool codigo, cerosDER, cerosIZQ;
        const char* esperado;
    };
    // Zeros are added only when codigo is set and the text is made of digits, and an empty text
    // stays empty. With both flags, 123 and length 6 lacks three zeros, and three go on each side.
    // A text longer than the length is cut: 123 with length 2 gives 12.
    const std::vector<Caso> casos = {
        {"123", 6, "", true, false, true, "000123"},
        {"123", 6, "", true, true, false, "123000"},
        {"123", 6, "", true, true, true, "000123000"}, // both flags: longer than the length
        {"12A", 6, "", true, false, true, "12A"},
        {"123", 2, "", true, false, true, "12"},
        {"123", 6, "", false, false, true, "123"},
        {"", 6, "", true, false, true, ""},
        {"  5/3/12 ", 0, "FECHA", false, false, false, "5/3/12"}, // no length: no check
        {"5/3/12", 10, " fecha ", false, false, false, "05-03-2012"},
        {"31/2/12", 10, "FECHA", false, false, false, ""},
        {"9:5", 8, "HORA", false, false, false, "09:05:00"},
        {"  ab  ", 0, "", false, false, false, "ab"},
    };
    // Here the flag for zeros on the right comes before the one for the left. strMEM_PAN takes
    // them the other way round, and as both are bool the compiler won't notice a swap.
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strStringMEM_PAN(Q(c.texto), c.longitud, Q(c.formato), c.codigo, c.cerosDER, c.cerosIZQ),
                  Q(c.esperado))
            << c.texto;
    // the submission-file builder's three-argument form never pads codes
    EXPECT_EQ(FCC::strStringMEM_PAN(Q("123"), 6, Q("CODIGO")), Q("123"));
}

TEST_F(FormasPantalla, TextoDePantalla)
{
    EXPECT_EQ(FCC::strPAN_MEM(Q(" abcdef "), 3, Q("")), Q("abc"));
    EXPECT_EQ(FCC::strPAN_MEM(Q("5/3/12"), 10, Q("FECHA")), Q("05-03-2012"));
    // Length 0 skips the date check on reading too, so the text returns as typed.
    EXPECT_EQ(FCC::strPAN_MEM(Q("5/3/12"), 0, Q("FECHA")), Q("5/3/12"));
    EXPECT_EQ(FCC::strPAN_MEM(Q("25:00"), 8, Q("HORA")), Q(""));
    EXPECT_EQ(FCC::strPAN_MEM(Q("123"), 6, Q("CODIGO")), Q("123"));
}

TEST_F(FormasPantalla, IndicadoresYDigitos)
{
    EXPECT_EQ(FCC::strBooleanMEM_PAN(true), Q("S"));
    EXPECT_EQ(FCC::strBooleanMEM_PAN(false), Q("N"));
    EXPECT_TRUE(FCC::booPAN_MEM(Q("s")));
    EXPECT_TRUE(FCC::booPAN_MEM(Q(" S ")));
    EXPECT_FALSE(FCC::booPAN_MEM(Q("SI")));
    EXPECT_FALSE(FCC::booPAN_MEM(Q("N")));
    EXPECT_FALSE(FCC::booPAN_MEM(Q("")));
    EXPECT_TRUE(FCC::booSoloNumeros(Q("0123")));
    // An empty text counts as all digits, so a caller that needs at least one must test for that
    // itself.
    EXPECT_TRUE(FCC::booSoloNumeros(Q("")));
    EXPECT_FALSE(FCC::booSoloNumeros(Q("12a")));
    EXPECT_FALSE(FCC::booSoloNumeros(Q("1 2")));
    EXPECT_FALSE(FCC::booSoloNumeros(Q("-1")));
    EXPECT_FALSE(FCC::booSoloNumeros(Q("١٢"))); // digits of another script
}

TEST_F(FormasPantalla, MemoriaAPantallaPorTipo)
{
    // The order of the last two flags is left, then right, as in strMEM_PAN and opposite to
    // strStringMEM_PAN. The four CODIGO cases below fail if the two are crossed on the way.
    auto mem_pan = [](const QVariant& v, int32_t longitud, int32_t decimales, bool mostrarCero, bool codigo, bool miles,
                      const char* formato, bool cerosIZQ, bool cerosDER) {
        return FCC::strMEM_PAN(v, longitud, decimales, mostrarCero, codigo, miles, Q(formato), cerosIZQ, cerosDER,
                               kGPAN);
    };
    EXPECT_EQ(mem_pan(QVariant(int32_t(1234)), 0, 0, false, false, true, "", false, false), Q("1.234"));
    EXPECT_EQ(mem_pan(QVariant(int32_t(0)), 0, 0, true, false, false, "", false, false), Q("0"));
    // each zero flag reaches its own place
    EXPECT_EQ(mem_pan(QVariant(int32_t(42)), 5, 0, false, true, false, "CODIGO", true, false), Q("00042"));
    EXPECT_EQ(mem_pan(QVariant(int32_t(42)), 5, 0, false, true, false, "CODIGO", false, true), Q("42000"));
    EXPECT_EQ(mem_pan(QVariant(Q("123")), 6, 0, false, true, false, "CODIGO", true, false), Q("000123"));
    EXPECT_EQ(mem_pan(QVariant(Q("123")), 6, 0, false, true, false, "CODIGO", false, true), Q("123000"));
    EXPECT_EQ(mem_pan(QVariant::fromValue(Cur("1234.5")), 0, 2, false, false, true, "", false, false), Q("1.234,50"));
    EXPECT_EQ(mem_pan(QVariant::fromValue(Cur("0")), 0, 2, true, false, false, "", false, false), Q("0,00"));
    EXPECT_EQ(mem_pan(QVariant(true), 0, 0, false, false, false, "", false, false), Q("S"));

    // Kinds that can't be shown warn with the screen component's title and give empty text, using
    // the same type numbers as the database form.
    rec.Expect(Q("Variable de tipo no tratable '0'"), vb::vbOK, Q("DKLIB_GPAN"));
    EXPECT_EQ(mem_pan(QVariant(), 0, 0, false, false, false, "", false, false), Q(""));
    rec.Expect(Q("Variable de tipo no tratable '5'"), vb::vbOK, Q("DKLIB_GPAN"));
    EXPECT_EQ(mem_pan(QVariant(3.5), 0, 0, false, false, false, "", false, false), Q(""));
}

TEST_F(FormasPantalla, PantallaAMemoriaPorTipo)
{
    auto pan_mem = [](const char* texto, const char* tipo, bool puntoComa = false, bool signo = true,
                      int32_t longitud = 0, int32_t decimales = 2) {
        // varPAN_MEM takes the text by reference and rewrites it, so it needs a named variable.
        // These cases look only at the returned value.
        QString t = Q(texto);
        return FCC::varPAN_MEM(t, Q(tipo), longitud, decimales, QString(), puntoComa, signo, kGPAN);
    };
    EXPECT_EQ(pan_mem("s", "BOO"), QVariant(true));
    EXPECT_EQ(pan_mem("N", "BOO"), QVariant(false));
    EXPECT_EQ(pan_mem("", "BOO"), QVariant(false));
    // With signs not allowed, a negative number becomes zero. It does not lose its sign and turn
    // into 5.
    EXPECT_EQ(pan_mem("-5", "lng ", false, false), QVariant(int32_t(0)));
    EXPECT_EQ(pan_mem("-5", "lng ", false, true), QVariant(int32_t(-5)));
    EXPECT_EQ(pan_mem(" abcdef ", "STR", false, true, 3), QVariant(Q("abc")));
    EXPECT_EQ(pan_mem(" -3,5 ", "cur", false, false).value<vb::Currency>(), vb::Currency());
    EXPECT_EQ(pan_mem(" -3,5 ", "CUR", false, true).value<vb::Currency>(), Cur("-3.5"));
    // Without puntoComa the point in an amount is a thousands mark and is dropped, so 12.5 reads
    // as 125. In a whole number that isn't grouped in threes it is a decimal point, so 1.5 rounds
    // to 2.
    EXPECT_EQ(pan_mem("12.5", "CUR", false).value<vb::Currency>(), Cur("125"));
    EXPECT_EQ(pan_mem("1,255", "CUR", false, true, 0, 2).value<vb::Currency>(), Cur("1.26"));
    EXPECT_EQ(pan_mem("1.5", "LNG"), QVariant(int32_t(2)));
}

// A screen amount too large gives no value, so that the caller keeps the one it had.
TEST_F(FormasPantalla, PantallaAMemoriaDeUnImporteDemasiadoGrandeNoDaValor)
{
    QString t = Q("99999999999999999,5");
    rec.Expect(Q("Importe demasiado grande"), vb::vbOK, Q(""));
    const QVariant v = FCC::varPAN_MEM(t, Q("CUR"), 0, 2, QString(), false, true, kGPAN);
    // An invalid variant is what tells this failure apart from a real zero amount, which would
    // come back as a valid variant.
    EXPECT_FALSE(v.isValid());
}

TEST_F(FormasPantalla, PantallaAMemoriaDevuelveElTextoRecortado)
{
    QString t = Q(" 12.5 ");
    EXPECT_EQ(FCC::varPAN_MEM(t, Q("CUR"), 0, 2, QString(), true, true, kGPAN).value<vb::Currency>(), Cur("12.5"));
    // The caller's text is changed as well: it loses its blanks and, with puntoComa set, its point
    // becomes a comma.
    EXPECT_EQ(t, Q("12,5"));

    QString x = Q(" abc ");
    rec.Expect(Q("Variable de tipo no tratable 'XYZ'"), vb::vbOK, Q("DKLIB_GPAN"));
    // An unknown kind still returns the trimmed text after the warning, whereas strMEM_PAN gives
    // empty text for a kind it can't show.
    EXPECT_EQ(FCC::varPAN_MEM(x, Q("XYZ"), 0, 0, QString(), false, true, kGPAN), QVariant(Q("abc")));
    EXPECT_EQ(x, Q("abc"));
}

// A whole number shown with thousands separators reads back as itself.
TEST_F(FormasPantalla, EnteroAgrupadoSeLeeDeNuevo)
{
    // The values cover both signs, 999 with no separator, 1000000 with groups of zeros and the
    // largest 32-bit number.
    for (int32_t v : {1234, -1234, 1234567, -1234567, 999, 1000000, INT32_MAX}) {
        QString pantalla = FCC::strLongMEM_PAN(v, 0, false, true, false, false, false);
        // The shown text is copied because varPAN_MEM may rewrite its argument, and the failure
        // message should name what was on the screen.
        const QString mostrado = pantalla;
        EXPECT_EQ(FCC::varPAN_MEM(pantalla, Q("LNG"), 0, 0, QString(), false, true, kGPAN), QVariant(v))
            << mostrado.toStdString();
    }
    QString t = Q("-1.234");
    EXPECT_EQ(FCC::varPAN_MEM(t, Q("LNG"), 0, 0, QString(), false, true, kGPAN), QVariant(int32_t(-1234)));
    // anything that is not grouped in threes keeps its plain reading
    QString u = Q("1.23");
    EXPECT_EQ(FCC::varPAN_MEM(u, Q("LNG"), 0, 0, QString(), false, true, kGPAN), QVariant(int32_t(1)));
    QString w = Q("-1.234-");
    // The trailing sign breaks the grouped form, so the point counts as decimal and the result is
    // -1, not -1234.
    EXPECT_EQ(FCC::varPAN_MEM(w, Q("LNG"), 0, 0, QString(), false, true, kGPAN), QVariant(int32_t(-1)));
}

// ---- Paths -----------------------------------------------------------------------------------

TEST_F(FormasPantalla, AcortarRuta)
{
    struct Caso {
        const char* ruta;
        int32_t maximo;
        const char* esperado;
    };
    const char* ruta = "C:\\Datos\\Presentaciones\\2013\\fichero.txt"; // 40 characters
    // The result keeps the root, three dots and as much of the end as fits. With 25, "C:\..."
    // takes 6 characters and leaves the last 19 of the path. With 17 exactly the 11 of the file
    // name remain, and with 16 the name stands alone. When even the name is too long, the result
    // is as many # signs as the maximum, so a maximum of 0 gives empty text.
    const std::vector<Caso> casos = {
        {ruta, 25, "C:\\...es\\2013\\fichero.txt"}, // may begin inside a folder name
        {ruta, 16, "fichero.txt"},
        {ruta, 17, "C:\\...fichero.txt"},
        {ruta, 10, "##########"},
        {ruta, 40, ruta}, // exactly as long as the maximum
        {ruta, 41, ruta},
        {"informe_anual.pdf", 10, "##########"},
        {"informe.pdf", 11, "informe.pdf"},
        {"/home/user/docs/informe.pdf", 21, "/.../docs/informe.pdf"},
        {"C:\\a", 0, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FCC::strAcortarRuta(Q(c.ruta), c.maximo), Q(c.esperado)) << c.ruta << " " << c.maximo;
}

TEST_F(FormasPantalla, AcortarRutaVaciaEsUnErrorDelLlamador)
{
    // The exception is caught by hand because its number is checked too, and EXPECT_THROW would
    // check only its type.
    try {
        FCC::strAcortarRuta(QString(), 10);
        FAIL() << "an empty path has no elements";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::errSubscript);
    }
}

// ---- File form -------------------------------------------------------------------------------

TEST_F(FormasPantalla, FicheroAMemoria)
{
    // In a file an x also means yes, next to S.
    EXPECT_TRUE(FCC::booFIC_MEM(Q(" x ")));
    EXPECT_TRUE(FCC::booFIC_MEM(Q("S")));
    EXPECT_FALSE(FCC::booFIC_MEM(Q("SI")));
    EXPECT_FALSE(FCC::booFIC_MEM(Q("")));
    EXPECT_EQ(FCC::lngFIC_MEM(Q("00042")), 42);
    EXPECT_EQ(FCC::strFIC_MEM(Q("  ab c  ")), Q("ab c"));
    // A file amount without a point is taken as whole units: 12 with two decimals is 12, not 0.12.
    EXPECT_EQ(FCC::curFIC_MEM(Q("12"), 2), Cur("12"));
    EXPECT_EQ(FCC::curFIC_MEM(Q("123.45"), 2), Cur("123.45"));
    EXPECT_EQ(FCC::curFIC_MEM(Q("-0.125"), 2), Cur("-0.13"));
    EXPECT_EQ(FCC::curFIC_MEM(Q(""), 2), Cur("0"));
}

} // namespace
