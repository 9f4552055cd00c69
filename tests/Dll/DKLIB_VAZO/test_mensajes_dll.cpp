// The library's message table: language chosen at load time, "$" and the default for what was not
// loaded, a number loaded twice; and the 70 update texts.
#include "DKLIB_VAZO/MensajesActualizacion.h"
#include "DKLIB_VAZO/clsGesMsgDll.h"
#include "support/MessageRecorder.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsGesMsgDll;
using testing_support::MessageRecorder;
namespace B_MAIN = DKLIB_VAZO::B_MAIN;

// Loads one message in both languages; the table keeps the one its strIdioma selects at this
// moment, so set the language before calling.
void CargarAceptar(clsGesMsgDll& tabla)
{
    B_MAIN::CargarMensaje(tabla, QStringLiteral("PARSAPP"), 8, QStringLiteral("&Aceptar"), QStringLiteral("&Onartu"));
}

TEST(GesMsgDll, AnswersDollarAndTheDefaultForWhatWasNotLoaded)
{
    clsGesMsgDll vacia;
    // The "$" in front shows that the text is the caller's default and not a loaded message; with
    // an empty default it stands alone.
    EXPECT_EQ(vacia.strMensaje(99, QStringLiteral("Comprobar siempre")), QStringLiteral("$Comprobar siempre"));
    EXPECT_EQ(vacia.strMensaje(1, QString()), QStringLiteral("$"));

    clsGesMsgDll tabla;
    // Numbers 1 to 31 are loaded, so 0 and 99 fall outside at either end and 31 proves the last
    // one is reachable. The language is left at its default, hence "c31".
    for (int i = 1; i <= 31; ++i)
        B_MAIN::CargarMensaje(tabla, QStringLiteral("GESACTS"), i, QStringLiteral("c%1").arg(i),
                              QStringLiteral("e%1").arg(i));
    EXPECT_EQ(tabla.strMensaje(99, QStringLiteral("Comprobar siempre")), QStringLiteral("$Comprobar siempre"));
    EXPECT_EQ(tabla.strMensaje(0, QStringLiteral("x")), QStringLiteral("$x"));
    EXPECT_EQ(tabla.strMensaje(31, QStringLiteral("x")), QStringLiteral("c31"));
}

TEST(GesMsgDll, OnlyAnUpperCaseEChoosesBasqueAndOnlyAtLoadTime)
{
    // The comparison is exact: a small "e" or a blank before the "E" falls back to Castilian, as
    // the empty text does.
    const struct {
        const char* idioma;
        const char* esperado;
    } casos[] = {{"E", "&Onartu"}, {"C", "&Aceptar"}, {"e", "&Aceptar"}, {"", "&Aceptar"}, {" E", "&Aceptar"}};
    for (const auto& caso : casos) {
        // A new table each time, because number 8 loaded twice in one table would show a box and
        // keep the earlier text.
        clsGesMsgDll tabla;
        tabla.strIdioma = QString::fromUtf8(caso.idioma);
        CargarAceptar(tabla);
        EXPECT_EQ(tabla.strMensaje(8, QStringLiteral("d")), QString::fromUtf8(caso.esperado)) << caso.idioma;
    }
    clsGesMsgDll tabla;
    EXPECT_EQ(tabla.strIdioma, QStringLiteral("C"));
    CargarAceptar(tabla);
    // Changing the language after loading leaves the stored text alone; to switch languages the
    // messages must be loaded again into a new table.
    tabla.strIdioma = QStringLiteral("E");
    EXPECT_EQ(tabla.strMensaje(8, QStringLiteral("d")), QStringLiteral("&Aceptar"));
}

TEST(GesMsgDll, ANumberLoadedTwiceShowsOneBoxAndKeepsTheFirstText)
{
    MessageRecorder cajas;
    // The expected box has to be announced before the second load of number 7, which is the one
    // that shows it.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("CargarMensaje"));
    clsGesMsgDll tabla;
    B_MAIN::CargarMensaje(tabla, QStringLiteral("G"), 7, QStringLiteral("primero"), QStringLiteral("lehena"));
    B_MAIN::CargarMensaje(tabla, QStringLiteral("G"), 7, QStringLiteral("segundo"), QStringLiteral("bigarrena"));
    B_MAIN::CargarMensaje(tabla, QStringLiteral("G"), 9, QStringLiteral("luego"), QStringLiteral("gero"));
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(tabla.strMensaje(7, QString()), QStringLiteral("primero"));
    EXPECT_EQ(tabla.strMensaje(9, QString()), QStringLiteral("luego")); // loading goes on
}

TEST(GesMsgDll, ReadsTheNumberAtTheStartOfTheCodeRoundedHalfToEven)
{
    // Leading blanks are skipped, reading stops at the first character that is no part of a
    // number, and no number at all gives 0. Halves go to the even neighbour: 2.5 to 2, 3.5 to 4.
    const struct {
        const char* codigo;
        int32_t numero;
    } casos[] = {{"7", 7}, {" 12abc", 12}, {"abc", 0}, {"2.5", 2}, {"3.5", 4}, {"007", 7}, {"-3", -3}};
    for (const auto& caso : casos) {
        clsGesMsgDll tabla;
        tabla.CargarMensaje(QStringLiteral("t"), QString::fromUtf8(caso.codigo));
        // Had the code been read as another number, the answer would be "$d".
        EXPECT_EQ(tabla.strMensaje(caso.numero, QStringLiteral("d")), QStringLiteral("t")) << caso.codigo;
    }
}

TEST(MensajesActualizacion, SeventyCodesInEitherLanguage)
{
    // A set, so a code used twice would leave fewer than 70.
    QSet<int32_t> codigos;
    for (const auto& m : DKLIB_VAZO::kMensajesActualizacion) {
        codigos.insert(m.lngCodigo);
        EXPECT_FALSE(QString::fromUtf8(m.strCastellano).isEmpty());
        EXPECT_FALSE(QString::fromUtf8(m.strEuskera).isEmpty());
    }
    EXPECT_EQ(codigos.size(), 70);

    clsGesMsgDll euskera;
    euskera.strIdioma = QStringLiteral("E");
    B_MAIN::CargarMensajesActualizacion(euskera);
    clsGesMsgDll castellano;
    // Neither "C" nor "E": any such value must load the Castilian texts.
    castellano.strIdioma = QStringLiteral("X");
    B_MAIN::CargarMensajesActualizacion(castellano);
    EXPECT_EQ(euskera.strMensaje(31, QString()), QStringLiteral("&Aurrekoa"));
    EXPECT_EQ(castellano.strMensaje(31, QString()), QStringLiteral("&Anterior"));
    EXPECT_EQ(castellano.strMensaje(50, QString()), QStringLiteral("¿Desea cancelar la descarga del archivo?"));
    EXPECT_EQ(euskera.strMensaje(54, QString()),
              QStringLiteral("Fitxategiaren osotasuna egiaztatzeko prozesua utzi nahi duzu? "));
    // The blank at the end belongs to the text and must survive loading. back() has a character to
    // read even if 61 were not loaded, since the answer would then be "$".
    EXPECT_EQ(euskera.strMensaje(61, QString()).back(), QLatin1Char(' '));
    for (int32_t codigo : {1, 70})
        EXPECT_FALSE(castellano.strMensaje(codigo, QString()).startsWith(QLatin1Char('$'))) << codigo;
    // 71 is the first number past the table, so the default comes back with its mark.
    EXPECT_EQ(castellano.strMensaje(71, QStringLiteral("Predeterminado")), QStringLiteral("$Predeterminado"));
}

// The texts that send the user to the menu item of the search for updates name it, and its menu, as
// the main window's menu bar reads in each language ("Ayuda / Buscar actualizaciones").
TEST(MensajesActualizacion, TheTextsThatNameTheMenuItemNameItAsTheMenuReads)
{
    const QString castellano = QStringLiteral("Ayuda / Buscar actualizaciones");
    const QString euskera = QStringLiteral("Laguntza / Eguneraketa bilatu");
    int nombrados = 0;
    for (const auto& m : DKLIB_VAZO::kMensajesActualizacion) {
        const QString c = QString::fromUtf8(m.strCastellano);
        const QString e = QString::fromUtf8(m.strEuskera);
        // A text is skipped only when neither language names the menu; one that names it in a
        // single language goes on and fails the check of the other.
        if (!c.contains(QStringLiteral("Ayuda")) && !e.contains(QStringLiteral("Laguntza")))
            continue;
        ++nombrados;
        EXPECT_TRUE(c.contains(castellano)) << m.lngCodigo << ": " << c.toStdString();
        EXPECT_TRUE(e.contains(euskera)) << m.lngCodigo << ": " << e.toStdString();
    }
    // Without this count the test would also pass if no text named the menu. Update it when a text
    // that sends the user there is added or removed.
    EXPECT_EQ(nombrados, 2);
}

} // namespace
