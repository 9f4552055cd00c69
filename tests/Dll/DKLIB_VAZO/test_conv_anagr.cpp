// clsConvAnagr: the letters of the four-letter name code over worked names.
#include "DKLIB_VAZO/clsConvAnagr.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsConvAnagr;

struct CasoNombre {
    const char* nombre;
    const char* letras;
};

class ConvAnagr : public ::testing::TestWithParam<CasoNombre> {};

TEST_P(ConvAnagr, GivesTheLettersOfTheName)
{
    testing_support::MessageRecorder mensajes;
    clsConvAnagr c;
    QString r = QStringLiteral("previo");
    EXPECT_TRUE(c.booGenerarAnagrama(QString::fromUtf8(GetParam().nombre), r));
    EXPECT_EQ(r, QString::fromUtf8(GetParam().letras));
    EXPECT_EQ(mensajes.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Nombres, ConvAnagr,
    ::testing::Values(
        CasoNombre{"GARCIA LOPEZ JUAN", "GARCLOPJ"}, CasoNombre{"DE LA FUENTE RUIZ ANA", "FUENRUIA"},
        CasoNombre{"GIL PEREZ LUIS", "GILPERL"}, CasoNombre{"GARCIA JUAN", "GARCJUA"},
        CasoNombre{"FDEZ GARCIA M.", "FERNGARM"}, CasoNombre{"MUÑOZ ÁLVAREZ PEDRO", "MUÑOALVP"},
        // Lower case and accents give the same letters; ñ becomes Ñ.
        CasoNombre{"  garcía lópez juan", "GARCLOPJ"}, CasoNombre{"muñoz alvarez pedro", "MUÑOALVP"},
        // Particles only: nothing to take.
        CasoNombre{"DE LA", ""}, CasoNombre{"Y DEL LOS", ""}, CasoNombre{"$#", ""},
        // The apostrophe splits the surname into two parts; the hyphen only when the letters are taken.
        CasoNombre{"O'NEILL GARCIA JUAN", "ONEIG"}, CasoNombre{"GARCIA-LOPEZ RUIZ ANA", "GARCLOPR"},
        // A fourth word group never counts; one word gives its first four letters at most.
        CasoNombre{"GARCIA LOPEZ JUAN PEDRO", "GARCLOPJ"}, CasoNombre{"GIL", "GIL"},
        CasoNombre{"DE LA ROSA", "ROSA"},
        // Abbreviations are written out before the letters are taken (GUTIERREZ itself is altered
        // past its fourth letter).
        CasoNombre{"GRREZ SCHEZ FCO", "GUTISANF"}, CasoNombre{"GUTIERREZ VQUEZ ANA", "GUTIVAZA"},
        CasoNombre{"HDEZ, JNEZ; ANA", "HERNJIMA"},
        // Stray signs become blanks; a slash between letters too, but not S/N.
        CasoNombre{"GARCIA#LOPEZ JUAN", "GARCLOPJ"}, CasoNombre{"GARCIA/LOPEZ JUAN", "GARCLOPJ"},
        CasoNombre{"S/N LOPEZ", "S/NLOP"}));

TEST(ConvAnagrVacio, AnEmptyOrBlankNameFailsWithNoLetters)
{
    testing_support::MessageRecorder mensajes;
    clsConvAnagr c;
    for (const QString& nombre : {QString(), QStringLiteral("    ")}) {
        QString r = QStringLiteral("previo");
        EXPECT_FALSE(c.booGenerarAnagrama(nombre, r)) << nombre.toStdString();
        EXPECT_EQ(r, QString());
    }
    EXPECT_EQ(mensajes.Count(), 0);
}

} // namespace
