/*
 * Checks how texts are split at a separator, broken into collections, justified to a width and
 * searched from the end, and how collections are emptied and asked for a key. Most tests run a
 * table of cases through one procedure and print the case's data when it fails; Items and Keys
 * turn a collection into lists that can be compared. Outputs and collections are filled with old
 * values beforehand, so a procedure that leaves them untouched is noticed. Where a failure shows a
 * box, the recorder must be told of it before the call.
 */
#include "Comun/VUV_COL.h"
#include "Comun/VUV_STR.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using testing_support::MessageRecorder;

namespace {

// Title of the box that DescomponerCadena shows for an error; the test of the repeated key expects
// it.
const QString kTituloDescomponer = QStringLiteral("Funciones generales de cadenas de caracteres:DescomponerCadena");

// Returns the items as texts in the collection's order.
QStringList Items(const vb::Collection& c)
{
    QStringList l;
    for (const QVariant& v : c)
        l << v.toString();
    return l;
}

// Goes by position, from 1 to Count, because walking the collection gives its items and not their
// keys. An item without a key gives an empty text, which keeps this list as long as the one from
// Items.
QStringList Keys(const vb::Collection& c)
{
    QStringList l;
    for (int i = 1; i <= c.Count(); ++i)
        l << c.KeyAt(i);
    return l;
}

} // namespace

TEST(VUV_STR, DividirCadena)
{
    // recortar asks for both parts to be trimmed, resultado is the expected answer, and izq and
    // der are the texts expected before and after the separator.
    struct Caso {
        const char* texto;
        const char* sep;
        bool recortar;
        bool resultado;
        const char* izq;
        const char* der;
    };
    const Caso casos[] = {
        {"a|b", "", false, true, "a", "b"},  // empty separator means "|"
        {"a;b", "", false, true, "a;b", ""}, // ... and ";" is then no separator
        {"sin separador", ";", false, true, "sin separador", ""},
        {"", ";", false, false, "", ""},
        {"a;b;c", ";", false, true, "a", "b;c"}, // first occurrence only
        {"a;b", ";x", false, true, "a", "b"},    // only the first character of the separator
        {"a;b", "x;", false, true, "a;b", ""},
        {";b", ";", false, true, "", "b"},
        {"a;", ";", false, true, "a", ""},
        {";", ";", false, true, "", ""},
        {" a ; b ", ";", false, true, " a ", " b "},
        {" a ; b ", ";", true, true, "a", "b"},
        {"\ta\t;b", ";", true, true, "\ta\t", "b"}, // trimming removes blanks only
        {"   ", ";", true, true, "", ""},           // a blank text is not empty
        {"A;a", "a", false, true, "A;", ""},        // exact comparison
    };
    for (const Caso& c : casos) {
        // Different starting values show that both outputs are written in every case, even when an
        // empty text gives false.
        QString izq = QStringLiteral("x"), der = QStringLiteral("y");
        const bool r =
            VUV_STR::DividirCadena(QString::fromUtf8(c.texto), QString::fromUtf8(c.sep), izq, der, c.recortar);
        EXPECT_EQ(r, c.resultado) << c.texto << " / " << c.sep;
        EXPECT_EQ(izq, QString::fromUtf8(c.izq)) << c.texto << " / " << c.sep;
        EXPECT_EQ(der, QString::fromUtf8(c.der)) << c.texto << " / " << c.sep;
    }
}

TEST(VUV_STR, DescomponerCadena)
{
    // minimo is the least number of items wanted, recortar trims each piece and clave stores each
    // piece under its own text. With a minimum of 6, "a; b;;c" gives four pieces and two empty
    // ones after them.
    struct Caso {
        const char* texto;
        int16_t minimo;
        bool recortar;
        bool clave;
        QStringList piezas;
        QStringList claves;
    };
    const Caso casos[] = {
        {"a; b;;c", 0, false, false, {"a", " b", "", "c"}, {"", "", "", ""}},
        {"a; b;;c", 0, true, false, {"a", "b", "", "c"}, {"", "", "", ""}},
        {"a; b;;c", 0, true, true, {"a", "b", "", "c"}, {"a", "b", "", "c"}},
        {"a; b;;c", 6, true, true, {"a", "b", "", "c", "", ""}, {"a", "b", "", "c", "", ""}},
        {"a; b;;c", 2, false, false, {"a", " b", "", "c"}, {"", "", "", ""}}, // a minimum is no maximum
        {"", 0, false, false, {}, {}},
        {"", 3, false, false, {"", "", ""}, {"", "", ""}},
        {"entero", 0, false, false, {"entero"}, {""}},
        {"a;", 0, false, false, {"a"}, {""}},          // a final separator adds no piece
        {"a;;", 0, false, false, {"a", ""}, {"", ""}}, // two at the end add one
        {";a", 0, false, false, {"", "a"}, {"", ""}},
        {"a; ", 0, false, false, {"a", " "}, {"", ""}},
        {"a; ", 0, true, false, {"a"}, {""}}, // the trimmed remainder is empty
    };
    for (const Caso& c : casos) {
        vb::Collection col;
        // The old item has the key "a", which many of the cases need for a piece of their own. It
        // must be gone before the filling starts, or it would appear in the list or clash with the
        // new key.
        col.Add(QStringLiteral("viejo"), QStringLiteral("a"));
        VUV_STR::DescomponerCadena(QString::fromUtf8(c.texto), QStringLiteral(";"), col, c.minimo, c.recortar, c.clave);
        EXPECT_EQ(Items(col), c.piezas) << c.texto << " min " << c.minimo;
        EXPECT_EQ(Keys(col), c.claves) << c.texto << " min " << c.minimo;
    }
}

TEST(VUV_STR, DescomponerCadenaWithKeysFindsPiecesByTheirText)
{
    vb::Collection col;
    // The pieces are trimmed before they become keys, so " Nombre " is stored as "Nombre". Looking
    // a key up ignores case, as the two searches below show.
    VUV_STR::DescomponerCadena(QStringLiteral("NIF, Nombre ,Ejercicio"), QStringLiteral(","), col, 0, true, true);
    ASSERT_EQ(col.Count(), 3);
    EXPECT_EQ(col.ItemText(QStringLiteral("nombre")), QStringLiteral("Nombre"));
    EXPECT_EQ(col.ItemText(QStringLiteral("EJERCICIO")), QStringLiteral("Ejercicio"));
}

TEST(VUV_STR, DescomponerCadenaRepeatedKeyIsReportedSkippedAndStopsTheFilling)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, kTituloDescomponer);
    vb::Collection col;
    // "PEÑA" repeats the key "Peña", since keys ignore case even beyond plain letters. The piece
    // is skipped with one box and "y" is still added, but the list is not filled up to 8 and ends
    // with three items.
    VUV_STR::DescomponerCadena(QStringLiteral("Peña;x;PEÑA;y"), QStringLiteral(";"), col, 8, false, true);
    EXPECT_EQ(Items(col), (QStringList{"Peña", "x", "y"}));
    // The mask 0x70 keeps the bits of the icon and drops those of the buttons.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
}

TEST(VUV_STR, DescomponerCadenaEmptyPiecesUnderTheKeyFlagAreNotRepeatedKeys)
{
    vb::Collection col;
    // Two empty pieces, "a" and one more to reach the minimum of 4. Empty pieces are stored
    // without a key, so they cannot clash with each other.
    VUV_STR::DescomponerCadena(QStringLiteral(";;a"), QStringLiteral(";"), col, 4, false, true);
    EXPECT_EQ(Items(col), (QStringList{"", "", "a", ""}));
}

TEST(VUV_STR, StrJustificar)
{
    // tipo is 33 for a number, filled with zeros and stripped of its sign, and 31 for a text,
    // filled with blanks. alin is 10 for right, 11 for left and 12 for centre. When too long, a
    // number keeps its last digits and a text its first characters.
    struct Caso {
        const char* texto;
        int16_t tipo;
        int16_t alin;
        int32_t ancho;
        const char* resultado;
    };
    const Caso casos[] = {
        {"-123", 33, 10, 6, "000123"},  // the sign goes
        {"+ 45", 33, 10, 4, "0045"},    // trimmed again after the sign
        {"1234567", 33, 10, 4, "4567"}, // rightmost digits
        {"12", 33, 11, 5, "12000"},     // zeros on the right for left alignment
        {"12", 33, 12, 5, "01200"},     {"-", 33, 10, 2, "00"},     {"  abc  ", 31, 10, 6, "   abc"},
        {"abc", 31, 11, 6, "abc   "},   {"ab", 31, 12, 5, " ab  "}, // the odd fill goes right
        {"ab", 31, 12, 6, "  ab  "},    {"ab", 31, 99, 6, "ab"},    // unknown alignment: no fill
        {"-ab", 31, 11, 4, "-ab "},                                 // a text keeps its sign
        {"abc def", 31, 11, 4, "abc "},                             // cut "abc ", trimmed, filled back
        {"abc def", 31, 10, 4, " abc"}, {"abcdef", 31, 11, 0, ""},  {"", 31, 11, 3, "   "},
        {"abc", 31, 10, 3, "abc"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_STR::strJustificar(QString::fromUtf8(c.texto), c.tipo, c.alin, c.ancho),
                  QString::fromUtf8(c.resultado))
            << c.texto << " kind " << c.tipo << " align " << c.alin << " width " << c.ancho;
    // The text is trimmed to "ab" first; the three blanks to add are split as one on the left and
    // two on the right.
    EXPECT_EQ(VUV_STR::strJustificarTexto(QStringLiteral(" ab"), 12, 5), QStringLiteral(" ab  "));
}

TEST(VUV_STR, StrJustificarNegativeWidthIsReportedByOneAndSilentInTheOther)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Funciones generales de cadenas de caracteres:strJustificar"));
    // The negative width gives a box, yet the text already trimmed and without its sign is still
    // returned: " -7 " becomes "7".
    EXPECT_EQ(VUV_STR::strJustificar(QStringLiteral(" -7 "), 33, 10, -1), QStringLiteral("7"));
    // The same width gives an empty text here. Only one box was expected, so this call must not
    // show another.
    EXPECT_EQ(VUV_STR::strJustificarTexto(QStringLiteral("abc"), 10, -1), QString());
}

TEST(VUV_STR, StrBurcarCaracterDesdeElFinal)
{
    // pos counts from 1, and 0 means not found or nothing to look for. In "ñandú" the last letter
    // is at 5, so characters are counted and not the bytes of the encoded text.
    struct Caso {
        const char* texto;
        const char* car;
        int32_t pos;
    };
    const Caso casos[] = {
        {"C:\\datos\\x\\f.txt", "\\", 11},
        {"/home/u/f.txt", "/", 8},
        {"abc", "", 0},
        {"", "a", 0},
        {"abc", "x", 0},
        {"a.b.c", ".xyz", 4}, // only the first character is sought
        {"aA", "a", 1},       // exact comparison
        {"ñandú", "ú", 5},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_STR::strBurcarCaracterDesdeElFinal(QString::fromUtf8(c.texto), QString::fromUtf8(c.car)), c.pos)
            << c.texto;
}

TEST(VUV_COL, VaciarColeccion)
{
    // A null pointer is accepted; the test only needs the call to return.
    VUV_COL::VaciarColeccion(vb::CollectionPtr());
    auto c = vb::Collection::New();
    c->Add(1, QStringLiteral("a"));
    c->Add(2);
    VUV_COL::VaciarColeccion(c);
    EXPECT_EQ(c->Count(), 0);
    c->Add(3, QStringLiteral("a")); // the keys went with the items
    EXPECT_EQ(c->Count(), 1);
}

TEST(VUV_COL, BooExisteClave)
{
    vb::Collection c;
    c.Add(1, QStringLiteral("CLAVE"));
    c.Add(2, QStringLiteral("Peña"));
    c.Add(3, QStringLiteral(" con blancos "));
    struct Caso {
        const char* clave;
        bool existe;
    };
    const Caso casos[] = {
        {"CLAVE", true}, {"  clave ", true}, {"PEÑA", true},           {"peña", true}, {"otra", false},
        {"", false},     {"   ", false},     {" con blancos ", false}, // the key asked for is trimmed, the stored one
                                                                       // is not
    };
    // Case is ignored, also for "Ñ". Since the key asked for is trimmed, a key stored with blanks
    // around it can never be found this way.
    for (const Caso& k : casos)
        EXPECT_EQ(VUV_COL::booExisteClave(QString::fromUtf8(k.clave), c), k.existe) << k.clave;
    // Asking for keys that do not exist must not add or remove items.
    EXPECT_EQ(c.Count(), 3);
    EXPECT_FALSE(VUV_COL::booExisteClave(QStringLiteral("x"), vb::Collection()));
}
