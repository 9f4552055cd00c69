/*
 * Checks the references that clsReferencia makes from a prefix, the current date and time, and
 * random draws. The fixture fixes the clock, and a script of draws makes one whole reference
 * predictable; the other tests let the draws run and check only its form. Clock and script are
 * global, so TearDown clears both.
 */
#include "Trabajo/clsReferencia.h"

#include "vb/Clock.h"
#include "vb/Random.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using DKPRN_Trabajo::clsReferencia;

namespace {
class Referencia : public ::testing::Test {
protected:
    void SetUp() override { vb::SetNow(QDateTime(QDate(2013, 12, 25), QTime(13, 45, 7))); }
    void TearDown() override
    {
        vb::SetRndScript({});
        vb::SetNow(QDateTime());
    }
};
} // namespace

TEST_F(Referencia, ScriptedDrawsGiveTheDateAndTimeCharactersInTheirOrder)
{
    clsReferencia ref;
    vb::SetRndScript({
        0.15, // year 2013: letter, A + 11
        0.05, // month 12: digit, 9 - 2
        0.1,  // day 25: letter, A + 3
        0.0,  // hour 13: digit, 9 - 3
        0.3,  // minute 45: letter, A + 1
        0.2,  // second 7: digit, 9 - 7
        0.1235, 0.055, 0.15, // 123, kind 5: a character of 123 drawn as a letter, A + 13
        0.4565, 0.075,       // 456, kind 7: the digit 0 + 6
        0.9995, 0.995,       // 999, kind 9: the digit 0 + 9
    });
    // The draws are not in the order of the text. After the prefix come second 2, hour 6, day D,
    // month 7, minute B and year L, then the three drawn characters N, 6 and 9.
    EXPECT_EQ(ref.strValor(), QStringLiteral("TZK 26D7BLN69"));
}

TEST_F(Referencia, LengthAndPrefix)
{
    clsReferencia ref;
    const QRegularExpression forma(QStringLiteral("^TZK [A-V0-9]{9}$"));
    EXPECT_TRUE(forma.match(ref.strValor()).hasMatch()) << ref.strValor().toStdString();
    // A length under 13 has no effect: prefix 4 plus 9 characters is the minimum.
    ref.intLongitud(10);
    EXPECT_EQ(ref.strValor().size(), 13);
    ref.intLongitud(20);
    const QString largo = ref.strValor();
    EXPECT_EQ(largo.size(), 20);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^TZK [A-V0-9]{16}$")).match(largo).hasMatch());

    const struct {
        const char* prefijo;
        // Prefixes are padded or cut to 4. The empty one keeps the prefix set before it, so the
        // order of the cases matters.
        const char* esperado;
    } casos[] = {{"AB", "AB  "}, {"ABCDEF", "ABCD"}, {"", "ABCD"}, {"XYZW", "XYZW"}};
    for (const auto& c : casos) {
        ref.strPrefijo(QString::fromUtf8(c.prefijo));
        EXPECT_EQ(ref.strValor().left(4), QString::fromUtf8(c.esperado)) << c.prefijo;
    }
}

TEST_F(Referencia, TheYearAndMonthCharactersAreOneOfTwo)
{
    clsReferencia ref;
    QSet<QChar> anios, meses;
    for (int i = 0; i < 200; ++i) {
        const QString v = ref.strValor();
        meses.insert(v[7]);
        anios.insert(v[9]);
    }
    // Year 2013 gives A + 11 or 9 - 3, month 12 gives A + 12 or 9 - 2; 200 references make it all
    // but certain that both forms turn up.
    EXPECT_EQ(anios, (QSet<QChar>{QLatin1Char('L'), QLatin1Char('6')}));
    EXPECT_EQ(meses, (QSet<QChar>{QLatin1Char('M'), QLatin1Char('7')}));
}
