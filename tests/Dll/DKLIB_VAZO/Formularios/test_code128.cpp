// Code 128 and EAN-128: the symbol values read back from the pixel columns over the worked cases,
// and ZXingReader's reading of the same symbols.
#include "DKLIB_VAZO/Formularios/SuperficieCodigoBarras.h"
#include "Lectura.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO_Formularios::SuperficieCodigoBarras;

struct Caso128 {
    int tipo;  // 13 Code 128, 16 EAN-128
    int juego; // barCode128Set
    const char* datos;
    QList<int> valores; // start, data, check, stop (106)
    const char* leido;  // ZXingReader's text; nullptr when not judged
};

// The control as the payment-document window sets it, wide enough for the longest case.
void Preparar(SuperficieCodigoBarras& c, const Caso128& k)
{
    c.setSize(900, 60);
    c.barType = k.tipo;
    c.barCode128Set = k.juego;
    c.Xsize = 2;
    c.barHeight = 35;
    c.bartopMargin = 2;
    c.bardrawText = false;
    c.barcode = QString::fromUtf8(k.datos);
}

class Code128 : public ::testing::TestWithParam<Caso128> {};

TEST_P(Code128, PaintsTheValuesAndDecodes)
{
    const Caso128& k = GetParam();
    SuperficieCodigoBarras c;
    Preparar(c, k);
    c.paintBarcode();
    QList<int> modulos;
    for (int w : lectura::Anchos(c.Imagen(), 20)) {
        EXPECT_EQ(w % 2, 0);
        modulos << w / 2;
    }
    EXPECT_EQ(lectura::Valores128(modulos), k.valores);
    EXPECT_EQ(c.Lsize, k.tipo == 16 || k.juego == 2 ? (11 * (c.barcode.size() + 1) + 35) * 2
                                                    : qRound((5.5 * (c.barcode.size() + 1) + 35) * 2));
    if (k.tipo == 16) {
        EXPECT_EQ(c.barCode128Set, 2);
    }
    if (k.leido) {
        testing_support::ScratchDir dir;
        const lectura::Descodificado d = lectura::Descodificar(c.Imagen(), dir.path());
        EXPECT_EQ(d.formato, QStringLiteral("Code128"));
        EXPECT_EQ(d.texto, QString::fromUtf8(k.leido));
        EXPECT_EQ(d.identificador, k.tipo == 16 ? QStringLiteral("]C1") : QStringLiteral("]C0"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Simbolos, Code128,
    ::testing::Values(
        // EAN-128: start C and FNC1, digits in pairs while in set C.
        Caso128{16, 1, "0123456789", {105, 102, 1, 23, 45, 67, 89, 91, 106}, "0123456789"},
        // An odd digit at the end goes in set B.
        Caso128{16, 1, "12345", {105, 102, 12, 34, 100, 21, 14, 106}, "12345"},
        // Letters in set B, then set C for a run of four digits.
        Caso128{16, 1, "AB1234", {105, 102, 100, 33, 34, 99, 12, 34, 5, 106}, "AB1234"},
        // A run of three digits stays in set B.
        Caso128{16, 1, "A123", {105, 102, 100, 33, 17, 18, 19, 57, 106}, "A123"},
        // The character of code 202 is FNC1, encoded in set C.
        Caso128{16, 1, "12\u00CA34", {105, 102, 12, 102, 34, 55, 106}, nullptr},
        // The vertical bar is not in set B: "#" takes its place.
        Caso128{16, 1, "A|B", {105, 102, 100, 33, 3, 34, 70, 106}, "A#B"},
        Caso128{16, 1, "", {105, 2, 106}, nullptr},
        // Code 128 in one set: a last digit alone in set C goes through code B.
        Caso128{13, 2, "12345", {105, 12, 34, 100, 21, 54, 106}, "12345"},
        Caso128{13, 1, "Hello", {104, 40, 69, 76, 76, 79, 76, 106}, "Hello"},
        // Set A lacks the lower-case letters: start, check and stop only.
        Caso128{13, 0, "abc", {103, 0, 106}, nullptr}, Caso128{13, 7, "AB", {103, 33, 34, 101, 106}, "AB"}));

TEST(Code128Ayudas, ModeSwitchMarkersAndSearches)
{
    struct {
        const char* s;
        int p;
        bool cambia;
    } casos[] = {{"1234", 0, true}, {"123", 0, false}, {"12345", 0, false}, {"A12345", 2, true},
                 {"A123456", 1, true}, {"AB", 0, false}, {"12", 0, false}, {"123456", 0, true}};
    for (const auto& k : casos)
        EXPECT_EQ(SuperficieCodigoBarras::booCambiarModoC(QString::fromLatin1(k.s), k.p), k.cambia) << k.s << ' ' << k.p;

    EXPECT_EQ(SuperficieCodigoBarras::convertCode128ControlChar(QChar(202)), QStringLiteral("_102"));
    EXPECT_EQ(SuperficieCodigoBarras::convertCode128ControlChar(QChar(201)), QStringLiteral("_101"));
    EXPECT_EQ(SuperficieCodigoBarras::convertCode128ControlChar(QChar(200)), QStringLiteral("_100"));
    EXPECT_EQ(SuperficieCodigoBarras::convertCode128ControlChar(QChar(197)), QStringLiteral("_97"));
    EXPECT_EQ(SuperficieCodigoBarras::convertCode128ControlChar(QChar(196)), QStringLiteral("_96"));
    EXPECT_EQ(SuperficieCodigoBarras::convertCode128ControlChar(QLatin1Char('A')), QStringLiteral("A"));

    EXPECT_EQ(SuperficieCodigoBarras::getNextLowerCase(QStringLiteral("AbC"), 0), 1);
    EXPECT_EQ(SuperficieCodigoBarras::getNextLowerCase(QStringLiteral("AbC"), 2), 9999);
    EXPECT_EQ(SuperficieCodigoBarras::getNextControlChar(QStringLiteral("A\tB"), 0), 1);
    EXPECT_EQ(SuperficieCodigoBarras::getNextControlChar(QStringLiteral("AB"), 0), 9999);
}

} // namespace
