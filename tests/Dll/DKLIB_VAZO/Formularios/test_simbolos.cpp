// The symbologies other than Code 128: ZXingReader's reading, the element widths of the Part's
// examples, the sizes, the text alone and the bitmap file.
#include "DKLIB_VAZO/Formularios/SuperficieCodigoBarras.h"
#include "Lectura.h"
#include "support/TestEnv.h"
#include "vb/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO_Formularios::SuperficieCodigoBarras;

struct CasoLeido {
    int tipo;
    const char* datos;
    const char* formato;
    const char* leido;   // ZXingReader's text
    const char* impreso; // the text under the bars
};

class Leido : public ::testing::TestWithParam<CasoLeido> {};

TEST_P(Leido, DecodesToItsData)
{
    const CasoLeido& k = GetParam();
    SuperficieCodigoBarras c;
    c.setSize(700, 90);
    c.barType = k.tipo;
    c.Xsize = 2;
    c.Nsize = 3;
    c.barHeight = 50;
    c.barcode = QString::fromLatin1(k.datos);
    c.paintBarcode();
    EXPECT_EQ(c.TextoImpreso(), QString::fromLatin1(k.impreso));
    testing_support::ScratchDir dir;
    const lectura::Descodificado d = lectura::Descodificar(c.Imagen(), dir.path());
    EXPECT_EQ(d.formato, QString::fromLatin1(k.formato));
    EXPECT_EQ(d.texto, QString::fromLatin1(k.leido));
}

INSTANTIATE_TEST_SUITE_P(
    Simbologias, Leido,
    ::testing::Values(CasoLeido{0, "ABC-123", "Code39", "ABC-123W", "ABC-123W"},
                      CasoLeido{2, "1234", "ITF", "012348", "012348"},
                      CasoLeido{4, "123456", "Codabar", "123456-", "123456-"},
                      CasoLeido{6, "03600029145", "UPC-A", "036000291452", "036000291452"},
                      CasoLeido{10, "400638133393", "EAN-13", "4006381333931", "4006381333931"},
                      CasoLeido{11, "9638507", "EAN-8", "96385074", "96385074"},
                      CasoLeido{9, "CODE-93", "Code93", "CODE-93", "CODE-938X"},
                      // Read without the full-ASCII pass: its Code 39 characters.
                      CasoLeido{1, "Ab$1", "Code39", "A+B/D1U", "Ab$1U"},
                      CasoLeido{14, "Ab$1", "Code93", "Ab$1", "Ab$1Q."}));

// The widths in modules of the symbol's elements (Xsize 1, Nsize 2).
QList<int> Modulos(SuperficieCodigoBarras& c, int tipo, const QString& datos)
{
    c.barType = tipo;
    c.barcode = datos;
    c.paintBarcode();
    return lectura::Anchos(c.Imagen(), c.bartopMargin + 1);
}

TEST(Simbolos, CheckCharactersByTheirElements)
{
    SuperficieCodigoBarras c;
    c.setSize(600, 120);
    // Code 11: C alone up to ten characters, C and K beyond.
    EXPECT_EQ(Modulos(c, 3, QStringLiteral("0123456789")).size(), 6 + 10 * 6 + 6 + 5);
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("01234567890"));
    EXPECT_EQ(Modulos(c, 3, QStringLiteral("01234567890")).size(), 6 + 11 * 6 + 2 * 6 + 5);
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("0123456789019"));
    // MSI of 1234: check digit 4, drawn as its bits 0100 before the stop.
    const QList<int> msi = Modulos(c, 5, QStringLiteral("1234"));
    ASSERT_EQ(msi.size(), 2 + 5 * 8 + 3);
    EXPECT_EQ(msi.mid(34, 8), (QList<int>{1, 2, 2, 1, 1, 2, 1, 2}));
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("12344"));
    // Interleaved 2 of 5 puts a zero in front of an even count and appends the check digit.
    EXPECT_EQ(Modulos(c, 2, QStringLiteral("1234")).size(), 4 + 3 * 10 + 3);
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("012348"));
    EXPECT_EQ(Modulos(c, 2, QStringLiteral("123")).size(), 4 + 2 * 10 + 3);
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("1236"));
    // Code 39 of lower-case letters: start, the check character "0" and stop.
    EXPECT_EQ(Modulos(c, 0, QStringLiteral("abc")).size(), 3 * 9 + 2);
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("abc0"));
}

TEST(Simbolos, SymbologiesJudgedByTheirElements)
{
    SuperficieCodigoBarras c;
    c.setSize(600, 120);
    // Industrial 2 of 5: every element a bar and a wide space; the check digit drawn, not printed.
    const QList<int> ind = Modulos(c, 7, QStringLiteral("12"));
    EXPECT_EQ(ind.size(), 6 + 3 * 10 + 5);
    EXPECT_EQ(ind.mid(6, 10), (QList<int>{2, 2, 1, 2, 1, 2, 1, 2, 2, 2})); // 1: wnnnw
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("12"));
    // Matrix 2 of 5: no check digit.
    const QList<int> mat = Modulos(c, 8, QStringLiteral("12"));
    EXPECT_EQ(mat.size(), 6 + 2 * 6 + 5);
    EXPECT_EQ(mat.mid(6, 6), (QList<int>{2, 1, 1, 1, 2, 1})); // 1: wnnnw and a narrow space
    // UPC-E of 04210000526: the check digit 4 is appended and the six digits are 425261.
    const QList<int> upce = Modulos(c, 12, QStringLiteral("04210000526"));
    EXPECT_EQ(c.barcode, QStringLiteral("042100005264"));
    EXPECT_EQ(upce.size(), 3 + 6 * 4 + 6);
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("425261"));
    // Number system 1, check digit 4: OEOOEE; the first digit 4 from set A, the second 2 from set B.
    EXPECT_EQ(upce.mid(3, 8), (QList<int>{1, 1, 3, 2, 2, 2, 1, 2}));
    // POSTNET of 12345 with its check digit 5: a frame bar at each end and five marks a digit,
    // two of them tall.
    c.barType = 15;
    c.barcode = QStringLiteral("12345");
    c.paintBarcode();
    const int abajo = c.bartopMargin + c.barpostnetHeightTallBar - 1;
    EXPECT_EQ(lectura::Anchos(c.Imagen(), abajo).size(), 2 * 32 - 1);
    QList<int> altas = lectura::Anchos(c.Imagen(), c.bartopMargin);
    EXPECT_EQ((altas.size() + 1) / 2, 2 + 2 * 6);
    EXPECT_EQ(c.TextoImpreso(), QStringLiteral("12345"));
}

TEST(Simbolos, TwoAndFiveDigitAddOns)
{
    SuperficieCodigoBarras c;
    c.setSize(600, 120);
    c.barType = 10;
    c.barHeight = 40;
    c.barsupplement = QStringLiteral("12");
    c.barUPCEANSupplement2 = true;
    c.barcode = QStringLiteral("4006381333931");
    c.paintBarcode();
    // A row below the add-on's text, which is printed over its bars.
    const int fila = c.bartopMargin + 30;
    const QList<int> anchos = lectura::Anchos(c.Imagen(), fila);
    // The symbol, the separation, then start, 1, separator, 2; 12 mod 4 = 0: both from set A.
    ASSERT_EQ(anchos.size(), 59 + 1 + 13);
    EXPECT_EQ(anchos[59], c.barsupSeparation);
    EXPECT_EQ(anchos.mid(60), (QList<int>{1, 1, 2, 2, 2, 2, 1, 1, 1, 2, 1, 2, 2}));
    EXPECT_EQ(c.barsupplementStart, c.barsymbolEnd + c.barsupSeparation);
    EXPECT_EQ(c.barsupplementEnd, c.barsupplementStart + 20);
    // Add-on bars are guard bars: longer by barextraHeight.
    EXPECT_LT(qGray(c.Imagen().pixel(c.barsupplementStart, c.bartopMargin + 40 + 5)), 128);
    // Five digits: 3 x (5 + 4 + 6) + 9 x (3 + 3) = 99, parities of 9: OOEOE.
    c.barUPCEANSupplement2 = false;
    c.barUPCEANSupplement5 = true;
    c.barsupplement = QStringLiteral("53436");
    c.paintBarcode();
    const QList<int> cinco = lectura::Anchos(c.Imagen(), fila).mid(60);
    ASSERT_EQ(cinco.size(), 3 + 5 * 4 + 4 * 2);
    EXPECT_EQ(cinco.mid(3, 4), (QList<int>{1, 2, 3, 1}));   // 5 odd
    EXPECT_EQ(cinco.mid(9, 4), (QList<int>{1, 4, 1, 1}));  // 3 odd
    EXPECT_EQ(cinco.mid(15, 4), (QList<int>{2, 3, 1, 1})); // 4 even
    // Another length draws no add-on.
    c.barsupplement = QStringLiteral("123");
    c.paintBarcode();
    EXPECT_EQ(lectura::Anchos(c.Imagen(), fila).size(), 59);
}

TEST(Simbolos, CheckDigitsOfTheUpcEanFamily)
{
    SuperficieCodigoBarras c;
    c.setSize(600, 120);
    c.barType = 10;
    c.barcode = QStringLiteral("400638133393");
    c.paintBarcode();
    EXPECT_EQ(c.barcode, QStringLiteral("4006381333931"));
    const QList<int> primera = lectura::Anchos(c.Imagen(), c.bartopMargin + 1);
    EXPECT_EQ(primera.size(), 3 + 6 * 4 + 5 + 6 * 4 + 3);
    // Painted again, the same symbol (its bars are longer: the size counts thirteen digits now).
    c.paintBarcode();
    EXPECT_EQ(c.barcode, QStringLiteral("4006381333931"));
    EXPECT_EQ(lectura::Anchos(c.Imagen(), c.bartopMargin + 1), primera);
    // Without the check digit, twelve digits draw no bars.
    c.barcode = QStringLiteral("400638133393");
    c.barcheckCharacter = false;
    c.paintBarcode();
    EXPECT_TRUE(lectura::Anchos(c.Imagen(), c.bartopMargin + 1).isEmpty());
    EXPECT_EQ(SuperficieCodigoBarras::UPCEANCheck(QStringLiteral("03600029145")), QStringLiteral("2"));
    // A letter inside a UPC/EAN symbol is an index error.
    c.barcheckCharacter = true;
    c.barcode = QStringLiteral("40063813339A");
    try {
        c.paintBarcode();
        ADD_FAILURE() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
}

TEST(Simbolos, Code39SizesWithTheInitialSettings)
{
    SuperficieCodigoBarras c;
    c.setSize(400, 140);
    c.barcode = QStringLiteral("ABCDEFGHIJ");
    c.paintBarcode();
    EXPECT_EQ(c.Lsize, 168);
    EXPECT_EQ(c.AltoBarras(), 76);
    // The first bar covers rows 10 to 85.
    int alto = 0;
    for (int y = 0; y < c.Height(); ++y)
        alto += qGray(c.Imagen().pixel(c.barleftMargin, y)) < 128 ? 1 : 0;
    EXPECT_EQ(alto, 76);
    EXPECT_LT(qGray(c.Imagen().pixel(c.barleftMargin, 10)), 128);
    EXPECT_EQ(lectura::Anchos(c.Imagen(), 20).size(), 13 * 10 - 1);
}

TEST(Simbolos, AnUnknownTypeDrawsOnlyTheTextAtTheLeftMargin)
{
    SuperficieCodigoBarras c;
    c.setSize(300, 80);
    c.barType = 99;
    c.barHeight = 20;
    c.barcode = QStringLiteral("HOLA");
    c.paintBarcode();
    int izquierda = c.Width(), arriba = c.Height();
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (qGray(c.Imagen().pixel(x, y)) < 128) {
                izquierda = qMin(izquierda, x);
                arriba = qMin(arriba, y);
            }
    EXPECT_GE(izquierda, 10);
    EXPECT_LE(izquierda, 12);
    EXPECT_GE(arriba, 10 + 20 + 4); // below where the bars would be
}

TEST(Simbolos, TheBitmapFileTakesTheExtension)
{
    testing_support::ScratchDir dir;
    SuperficieCodigoBarras c;
    c.barType = 16;
    c.barcode = QStringLiteral("12345");
    EXPECT_EQ(c.saveToBMP(dir.file(QStringLiteral("x"))), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("x.bmp"))));
    EXPECT_EQ(QImage(dir.file(QStringLiteral("x.bmp"))).size(), c.Imagen().size());
    EXPECT_EQ(c.saveToBMP(dir.file(QStringLiteral("falta/x"))), 76);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("falta"))));
}

} // namespace
