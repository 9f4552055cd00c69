// The names of the Internet filing file and of the PDF printout.
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using DKLIB_DEZI_Formularios::clsGesPresentacion;

namespace {

// Each test gets a fresh fixture with its own scratch folder, so files made by one never occupy a
// counter in another. The clock stands at 1 June 2015, which makes 2015 the predictable year
// whenever a wrong exercise is replaced, and TearDown hands back an empty date.
class Nombres : public ::testing::Test {
protected:
    void SetUp() override { vb::SetNow(QDateTime(QDate(2015, 6, 1), QTime(10, 0))); }
    void TearDown() override { vb::SetNow(QDateTime()); }
    // Only the existence of the file matters, so it stays empty and closes when `f` goes out of
    // scope. A failed ASSERT leaves this helper but not the test that called it.
    void Crear(const QString& nombre) const
    {
        QFile f(dir.file(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The form is passed with blanks around it, so each name expected to end in ".349" also checks
    // that they are trimmed.
    QString Internet(int16_t ejercicio, const char* per, int16_t numero, int32_t declaraciones = 1,
                     const char* nif = "X1234567L")
    {
        return g.strNombreFicheroInternet(ejercicio, QString::fromUtf8(per), numero, declaraciones,
                                          QString::fromUtf8(nif), QStringLiteral(" 349 "), dir.path());
    }
    QString Ruta(const QString& nombre) const { return dir.path() + QLatin1Char('/') + nombre; }

    testing_support::MessageRecorder rec;
    testing_support::ScratchDir dir;
    clsGesPresentacion g;
};

} // namespace

TEST_F(Nombres, OneDeclarationIsNamedByItsTaxIdentifier)
{
    // The parts are 2013, T, 01, i and X1234567: the nine-character identifier loses its last
    // character, while the shorter X1234 and B below stay whole.
    EXPECT_EQ(Internet(2013, "T", 1), Ruta("2013T01iX1234567.349"));
    EXPECT_EQ(g.strNombreFicheroPDF(2013, "T", 1, 1, "X1234567L", "349", dir.path()), Ruta("2013T01iX1234567_349.PDF"));
    EXPECT_EQ(Internet(12, " t ", 4, 1, " x1234 "), Ruta("0012T04iX1234.349"));
    // An annual period gives 00 whatever its number, here 4, and shows no box.
    EXPECT_EQ(Internet(2012, "A", 4), Ruta("2012A00iX1234567.349"));
    EXPECT_EQ(Internet(2012, "s", 2), Ruta("2012S02iX1234567.349"));
    // The same name at every call, whether the file exists or not.
    Crear("2013T01iX1234567.349");
    EXPECT_EQ(Internet(2013, "T", 1), Ruta("2013T01iX1234567.349"));
    EXPECT_EQ(g.strNombreFicheroInternet(2013, "M", 1, 1, "B", "349", ""), "2013M01iB.349");
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Nombres, WrongValuesAreReportedAndReplaced)
{
    struct Caso {
        int16_t ejercicio;
        const char* per;
        int16_t numero;
        QString nombre;
        QStringList cajas;
    };
    // An unknown letter becomes X but keeps a number such as 7; a number out of range becomes 00.
    // The last row breaks both rules and expects two boxes for one name.
    const Caso casos[] = {
        {9999, "T", 1, "9999T01iX1234567.349", {}},
        {-1, "T", 1, "2015T01iX1234567.349", {"Ejercicio incorrecto '-1' se asume '2015'"}},
        {2013, "Q", 7, "2013X07iX1234567.349", {"Periodicidad para el nombre del fichero de internet incorrecta: 'Q'"}},
        {2013, "M", 13, "2013M00iX1234567.349", {"Número de periodo erróneo '13' se asume 0"}},
        {2013,
         "T",
         5,
         "2013T00iX1234567.349",
         {"Número de periodo erróneo '5' para una periodicidad 'T'.(Se asume 0)."}},
        {2013,
         "S",
         0,
         "2013S00iX1234567.349",
         {"Número de periodo erróneo '0' para una periodicidad 'S'.(Se asume 0)."}},
        {2013,
         "x",
         -2,
         "2013X00iX1234567.349",
         {"Periodicidad para el nombre del fichero de internet incorrecta: 'X'",
          "Número de periodo erróneo '-2' se asume 0"}},
    };
    for (const Caso& c : casos) {
        rec.Clear();
        for (const QString& caja : c.cajas)
            rec.Expect(caja, vb::vbOK, QStringLiteral("DKLIB_DEZI"));
        EXPECT_EQ(Internet(c.ejercicio, c.per, c.numero), Ruta(c.nombre)) << c.nombre.toStdString();
        rec.VerifyAllShown();
        for (const auto& caja : rec.Boxes())
            EXPECT_EQ(caja.style, vb::vbExclamation);
    }
}

TEST_F(Nombres, AnExerciseBeyondFourDigitsTakesTheClocksYear)
{
    // 9999 passes without a box in the table above, so 10000 is the first value beyond the limit.
    rec.Expect("Ejercicio incorrecto '10000' se asume '2015'");
    EXPECT_EQ(g.strNombreFicheroPDF(10000, "T", 1, 1, "X1234567L", "349", dir.path()),
              Ruta("2015T01iX1234567_349.PDF"));
}

TEST_F(Nombres, SeveralDeclarationsTakeTheFirstFreeCounter)
{
    // Zero and negative counts take the counter form as 2 does, without the identifier. With
    // 000002 taken the answer is still 000001; once both are taken it is 000003.
    EXPECT_EQ(Internet(2012, "T", 4, 0), Ruta("2012T04cE000001.349"));
    Crear("2012T04cE000002.349");
    EXPECT_EQ(Internet(2012, "T", 4, 2), Ruta("2012T04cE000001.349"));
    Crear("2012T04cE000001.349");
    EXPECT_EQ(Internet(2012, "T", 4, -3), Ruta("2012T04cE000003.349"));
    // The PDF names count on their own.
    EXPECT_EQ(g.strNombreFicheroPDF(2012, "T", 4, 2, "", "349", dir.path()), Ruta("2012T04cE000001_349.PDF"));
}

TEST_F(Nombres, WhenEveryCounterIsTakenThereIsNoName)
{
    // The counter ends at 4999, so files cE000001 to cE004999 leave nothing free.
    for (int i = 1; i <= 4999; ++i)
        Crear(QStringLiteral("2012T04cE%1.349").arg(i, 6, 10, QLatin1Char('0')));
    rec.Expect(QStringLiteral("No queda ningún nombre libre en la carpeta '") + dir.path() + QStringLiteral("'."));
    EXPECT_EQ(Internet(2012, "T", 4, 2), "");
    EXPECT_EQ(rec.Last().style, vb::vbOKOnly);
}

TEST_F(Nombres, TheCollectiveFormUsesThePrefixAndTheIdentifierAsGiven)
{
    // Exercise -5, period Q and number 40 would each be reported in the ordinary form; here they
    // are ignored without a box.
    EXPECT_EQ(g.strNombreFicheroPDF(-5, "Q", 40, 1, " x1234567l ", "349", dir.path(), true, "349"),
              Ruta("349_ x1234567l .PDF"));
    EXPECT_EQ(g.strNombreFicheroPDF(2013, "T", 1, 3, "", "349", dir.path(), true, "349"), Ruta("349_E000001.PDF"));
    EXPECT_EQ(rec.Count(), 0);
}
