/*
 * Rewrites a text in place, one character at a time, for a host that takes a reduced character
 * set. Characters below 128 are looked up in a table prepared for the chosen options; the others
 * are turned into their Windows-1252 code and mapped individually under an error trap. Both routes
 * get their result from the same mapping function, so a change to the rules there reaches both.
 * The two wrappers only choose the options and turn an escaping exception into false. The tables
 * are built on first use and only read afterwards.
 */
#include "Comun/FuncionesBasicasHOST.h"

#include "vb/CodePage.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <array>

namespace FuncionesBasicas {

namespace {

// The Windows-1252 code of a character; 63 ("?") when it has none.
int CodigoAnsi(QChar c)
{
    // Unicode and Windows-1252 agree below 128, so the character's own number is the code.
    if (c.unicode() < 128)
        return c.unicode();
    if (!vb::CodePage::HasWindows1252(c))
        return '?';
    const QByteArray b = vb::CodePage::ToWindows1252(QString(c));
    return b.isEmpty() ? '?' : int(uchar(b[0]));
}

// Codes 128 and above, whatever the options: accented letters to their plain capital.
QChar ConvertirAlto(int c)
{
    // The single codes listed here fill the gaps between the letter ranges tested below, such as
    // 199 between the A and E groups. Ñ is the only result outside ASCII, and ñ (241) gives it
    // too, even when small letters are kept.
    switch (c) {
    case 128:
        return u'E';
    case 165:
    case 208:
    case 209:
    case 241:
        return QChar(0xD1); // Ñ
    case 162:
    case 169:
    case 199:
    case 231:
        return u'C';
    case 163:
        return u'L';
    case 174:
        return u'R';
    case 215:
        return u'X';
    case 216:
    case 248:
        return u'0';
    case 221:
    case 253:
    case 255:
        return u'Y';
    case 222:
    case 254:
        return u'P';
    case 223:
        return u'B';
    case 240:
        return u'O';
    case 247:
        return u'/';
    default:
        break;
    }
    if ((c >= 192 && c <= 198) || (c >= 224 && c <= 230))
        return u'A';
    if ((c >= 200 && c <= 203) || (c >= 232 && c <= 235))
        return u'E';
    if ((c >= 204 && c <= 207) || (c >= 236 && c <= 239))
        return u'I';
    if ((c >= 210 && c <= 214) || (c >= 242 && c <= 246))
        return u'O';
    if ((c >= 217 && c <= 220) || (c >= 249 && c <= 252))
        return u'U';
    // A high code with no entry above becomes a blank rather than vanishing, which keeps the
    // positions of the following characters.
    return u' ';
}

// The host character of a Windows-1252 code under the options.
QChar ConvertirCodigo(int c, bool p_booAsterisco, bool p_booParentesis, bool p_booAlmohadilla, bool p_booMayusculas)
{
    // This test has to come first: the next one blanks everything from 123 up and would swallow
    // the accented letters.
    if (c >= 128)
        return ConvertirAlto(c);
    if (c <= 31 || c == 34 || c == 39 || c == 91 || c == 93 || c == 94 || c == 96 || c >= 123)
        return u' ';
    if (c == '#' && p_booAlmohadilla)
        return u' ';
    if (c == '*' && p_booAsterisco)
        return u' ';
    if (c == '<' && p_booParentesis)
        return u'(';
    if (c == '>' && p_booParentesis)
        return u')';
    // Capitals lie 32 below the small letters: "a" is 97 and becomes 65, "A".
    if (c >= 'a' && c <= 'z' && p_booMayusculas)
        return QChar(c - 32);
    return QChar(c);
}

// The host characters of the codes below 128 under each set of options (asterisk 1, brackets 2, hash
// 4, capitals 8).
const QChar* TablaAscii(bool p_booAsterisco, bool p_booParentesis, bool p_booAlmohadilla, bool p_booMayusculas)
{
    // A local static is initialised once, even with several threads, and lives until the program
    // ends, so the row pointer returned stays valid.
    static const auto tablas = [] {
        std::array<std::array<QChar, 128>, 16> t{};
        for (int o = 0; o < 16; ++o)
            for (int c = 0; c < 128; ++c)
                t[size_t(o)][size_t(c)] = ConvertirCodigo(c, o & 1, o & 2, o & 4, o & 8);
        return t;
    }();
    // The index must combine the options with the same bits as the building loop. Asterisk and
    // hash together give row 1 + 4 = 5, all four give row 15 and capitals alone give row 8.
    return tablas[size_t((p_booAsterisco ? 1 : 0) | (p_booParentesis ? 2 : 0) | (p_booAlmohadilla ? 4 : 0) |
                         (p_booMayusculas ? 8 : 0))]
        .data();
}

} // namespace

bool booConvertir_Cadena_HOST(QString& p_strCadena, bool p_booAsterisco, bool p_booParentesis, bool p_booAlmohadilla,
                              bool p_booMayusculas)
{
    bool correcto = true;
    const qsizetype largo = p_strCadena.size();
    // Asking for writable data detaches the text from copies that share it, so those keep their
    // content. The pointer stays good through the loop because characters are replaced, never
    // inserted or removed.
    QChar* texto = p_strCadena.data();
    const QChar* ascii = TablaAscii(p_booAsterisco, p_booParentesis, p_booAlmohadilla, p_booMayusculas);
    for (qsizetype i = 0; i < largo; ++i) {
        // A character below 128 is converted by its code alone, which cannot fail; a record is mostly
        // such characters, and a trap for each would cost more than the conversion.
        const char16_t u = texto[i].unicode();
        if (u < 128) {
            texto[i] = ascii[u];
            continue;
        }
        // The assignment happens only after the conversion returns, so a failing character stays
        // as it was and the loop moves on with the result already set to false.
        if (!vb::Trap(vb::Componente(), QStringLiteral("booConvertir_Cadena_HOST"), [&] {
                texto[i] = ConvertirCodigo(CodigoAnsi(texto[i]), p_booAsterisco, p_booParentesis, p_booAlmohadilla,
                                           p_booMayusculas);
            }))
            correcto = false;
    }
    return correcto && p_strCadena.size() == largo;
}

bool booConvertirHOST(QString& p_strCadena, OpcionesHOST p_Opciones)
{
    try {
        const bool todas = p_Opciones == OpcionesHOST::Todas;
        // The default options keep small letters but not accented ones: "año" comes out as "aÑo",
        // and "AÑO" with all options on.
        return booConvertir_Cadena_HOST(p_strCadena, true, todas, true, todas);
    } catch (...) {
        return false;
    }
}

bool booConvertirHOSTMayusculas(QString& p_strCadena)
{
    try {
        return booConvertir_Cadena_HOST(p_strCadena, false, false, false, true);
    } catch (...) {
        return false;
    }
}

} // namespace FuncionesBasicas
