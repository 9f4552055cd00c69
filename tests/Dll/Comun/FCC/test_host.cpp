// The host character subset.
#include "AmountText.h"
#include "Comun/FuncionesBasicasHOST.h"

#include <vector>

namespace {

using FuncionesBasicas::OpcionesHOST;
using SubconjuntoHost = ConGrabadora;

// The one-argument call blanks "*" and "#" but leaves "<", ">" and plain lower-case letters alone.
// Accented vowels come out as bare capitals, so "Ação" gives "ACAo", while ñ keeps its tilde and
// is only raised to Ñ.
TEST_F(SubconjuntoHost, ConElEnvoltorioDePantallas)
{
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"Peña*2 #3", "PeÑa 2  3"},
        {"Ação", "ACAo"},
        {"<b>", "<b>"},
        {"a\tb\nc\rd", "a b c d"},
        {"", ""},
        {"\"x\" 'y' [z] ^_`{|}~", " x   y   z   _     "},
        {"€ £ ® × Ø ø Ý ÿ Þ ß ð ÷ ¢ © Ç ¥ Ð", "E L R X 0 0 Y Y P B O / C C C Ñ Ñ"},
        {"ÀÉÎÕÜàéîõü", "AEIOUAEIOU"},
        {"§¿¡", "   "},
        {"Ω€", "?E"},    // a character with no Windows-1252 form counts as "?"
        {"a😀b", "a??b"}, // each half of a pair, so the length holds
    };
    for (const Caso& c : casos) {
        QString t = Q(c.texto);
        EXPECT_TRUE(FuncionesBasicas::booConvertirHOST(t)) << c.texto;
        EXPECT_EQ(t, Q(c.esperado)) << c.texto;
        // The conversion swaps characters one for one. QString counts UTF-16 units, so "a😀b" has
        // size 4 before and after.
        EXPECT_EQ(t.size(), Q(c.texto).size()) << c.texto;
    }
}

TEST_F(SubconjuntoHost, ConTodasLasOpciones)
{
    // Todas adds two changes to the default ones: "<" and ">" become parentheses, and plain
    // letters are raised.
    QString t = Q("<b> d'or");
    EXPECT_TRUE(FuncionesBasicas::booConvertirHOST(t, OpcionesHOST::Todas));
    EXPECT_EQ(t, Q("(B) D OR"));
    QString u = Q("*#ñz");
    EXPECT_TRUE(FuncionesBasicas::booConvertirHOST(u, OpcionesHOST::Todas));
    EXPECT_EQ(u, Q("  ÑZ"));
}

TEST_F(SubconjuntoHost, EnMayusculasParaElModuloDeImpresion)
{
    // This variant raises letters yet keeps "*" and "#", which the one-argument call blanks; the
    // apostrophe still becomes a space.
    QString t = Q("<b> *#ç'x");
    EXPECT_TRUE(FuncionesBasicas::booConvertirHOSTMayusculas(t));
    EXPECT_EQ(t, Q("<B> *#C X"));
}

TEST_F(SubconjuntoHost, CadaOpcionPorSeparado)
{
    // The first row has every flag off and must return the text untouched; the others turn on one
    // flag each, so a wrong character points to its flag.
    struct Caso {
        bool asterisco, parentesis, almohadilla, mayusculas;
        const char* esperado;
    };
    const QString original = Q("*<#>az?");
    const std::vector<Caso> casos = {
        {false, false, false, false, "*<#>az?"}, {true, false, false, false, " <#>az?"},
        {false, true, false, false, "*(#)az?"},  {false, false, true, false, "*< >az?"},
        {false, false, false, true, "*<#>AZ?"},
    };
    for (const Caso& c : casos) {
        // The call rewrites its argument, so each row needs a fresh copy.
        QString t = original;
        EXPECT_TRUE(
            FuncionesBasicas::booConvertir_Cadena_HOST(t, c.asterisco, c.parentesis, c.almohadilla, c.mayusculas));
        EXPECT_EQ(t, Q(c.esperado));
    }
}

} // namespace
