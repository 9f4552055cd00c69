/*
 * Builds a short key of up to eight letters from a person's name written surnames first. The name
 * is upper-cased, stripped of accents and odd characters and has its abbreviations written out,
 * then is split into two surnames and a given name, skipping particles such as "DE" or "LA". The
 * parts are joined again, cut at punctuation, and the first letters of the first three words form
 * the key. For example, "Fdez de la Vega Ana" becomes FERNANDEZ, VEGA and ANA, and gives
 * "FERNVEGA".
 */
#include "DKLIB_VAZO/clsConvAnagr.h"

#include "Comun/VUV_STR.h"
#include "DKLIB_VAZO/Componente.h"
#include "vb/Collection.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <array>

namespace DKLIB_VAZO {

namespace {

// Words that never count as a part of the name.
const std::array<QString, 9> kParticulas = {
    QStringLiteral("Y"),  QStringLiteral("DE"), QStringLiteral("LA"),  QStringLiteral("DEL"), QStringLiteral("EL"),
    QStringLiteral("LOS"), QStringLiteral("LAS"), QStringLiteral("AL"), QStringLiteral("L@S")};

// Characters that become a blank while the name is normalised.
const QString kCaracteresBlanco = QStringLiteral("#$\u00CF\u00B4\u00A6|\u00D0\u00A5\u00A7\u00AF{}\\");

// Punctuation that becomes a blank before the letters are taken, in this order.
const QString kPuntuacion = QStringLiteral("*-_,;.:\"");

// Accent folding: the character at each position of the first string becomes the one of the second.
const QString kEquivalenciasDe = QStringLiteral("\u00E2\u00E4\u00E0\u00E1\u00E3\u00E5\u00E9\u00EA\u00EB\u00E8\u00ED\u00EE\u00EF\u00EC\u00C2\u00C4\u00C0\u00C1\u00C3\u00C5\u00F1\u00C9\u00CA\u00CB\u00C8\u00CD\u00CE\u00CF\u00CC\u00DD\u00F4\u00F6\u00F2\u00F3\u00F5\u00FB\u00FC\u00F9\u00FA\u00FF\u00D4\u00D6\u00D2\u00D3\u00D5\u00DB\u00DC\u00D9\u00DA\u00C2\u00C4\u00C0\u00C1\u00C3\u00C5\u00C9\u00CA\u00CB\u00C8\u00CD\u00CE\u00CF\u00CC\u00C2\u00C4\u00C0\u00C1\u00C3\u00C5\u00D1\u00C9\u00CA\u00CB\u00C8\u00CD\u00CE\u00CF\u00CC\u00DD\u00D4\u00D6\u00D2\u00D3\u00D5\u00DB\u00DC\u00D9\u00DAY\u00D4\u00D6\u00D2\u00D3\u00D5\u00DB\u00DC\u00D9\u00DA");
// Must stay as long as the string above, since strEquivalencias reads both at the same position.
// The letter Ñ is kept and not folded to N.
const QString kEquivalenciasA = QStringLiteral("AAAAAAEEEEIIIIAAAAAA\u00D1EEEEIIIIYOOOOOUUUUYOOOOOUUUUAAAAAAEEEEIIIIAAAAAA\u00D1EEEEIIIIYOOOOOUUUUYOOOOOUUUU");

// Surname abbreviations, written out in this order.
const std::array<std::pair<const char*, const char*>, 16> kAbreviaturas = {{
    {"ALREZ", "ALVAREZ"},   {"DGUEZ", "DOMINGUEZ"}, {"FDEZ", "FERNANDEZ"}, {"FEDEZ", "FERNANDEZ"},
    {"GLEZ", "GONZALEZ"},   {"GRREZ", "GUTIERREZ"}, {"HDEZ", "HERNANDEZ"}, {"JNEZ", "JIMENEZ"},
    {"MNEZ", "MARTINEZ"},   {"MTNEZ", "MARTINEZ"},  {"MDEZ", "MENENDEZ"},  {"RREZ", "RAMIREZ"},
    {"RGUEZ", "RODRIGUEZ"}, {"SCHEZ", "SANCHEZ"},   {"VQUEZ", "VAZQUEZ"},  {"FCO", "FRANCISCO"},
}};

// An exact comparison with upper-case words, so the text must be upper-cased before it gets here.
bool EsParticula(const QString& palabra)
{
    for (const QString& p : kParticulas)
        if (palabra == p)
            return true;
    return false;
}

// Only the ASCII digits count; QChar::isDigit would also accept those of other scripts.
bool EsDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The pieces of the text cut at blanks, trimmed.
QStringList Piezas(const QString& texto)
{
    vb::Collection piezas;
    VUV_STR::DescomponerCadena(texto, QStringLiteral(" "), piezas, 0, true, false);
    QStringList r;
    for (int i = 1; i <= piezas.Count(); ++i)
        r << piezas.ItemText(i);
    return r;
}

} // namespace

QString clsConvAnagr::strEquivalencias(const QString& texto)
{
    return vb::Trap(Componente(), "strEquivalencias", QString(), [&] {
        QString s = texto;
        // Each pass replaces one character throughout the text. Pairs that appear again later in
        // the tables find nothing left to change.
        for (qsizetype k = 0; k < kEquivalenciasDe.size(); ++k)
            s.replace(kEquivalenciasDe[k], kEquivalenciasA[k]);
        return s;
    });
}

QString clsConvAnagr::strSustituirNombres(const QString& texto)
{
    return vb::Trap(Componente(), "strSustituirNombres", QString(), [&] {
        QString s = strEquivalencias(vb::UCase(vb::LTrim(texto)));
        const QChar blanco = QLatin1Char(' ');
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            // The apostrophe has code 39 and so falls under the limit: "O'DONNELL" becomes "O
            // DONNELL", two words from here on.
            if (kCaracteresBlanco.contains(c, Qt::CaseInsensitive) || c.unicode() < 40) {
                s[i] = blanco;
            } else if (c == QLatin1Char('/') && i > 0) {
                const QChar antes = s[i - 1];
                // At the end of the text this is a null character, neither blank nor digit, so a
                // closing slash after a letter becomes a blank.
                const QChar despues = i + 1 < s.size() ? s[i + 1] : QChar();
                const bool entreBlancos = antes == blanco && despues == blanco;
                const bool conDigito = EsDigito(antes) || EsDigito(despues);
                const bool sinNumero = s.mid(i - 1, 3) == QLatin1String("S/N");
                if (!entreBlancos && !conDigito && !sinNumero)
                    s[i] = blanco;
            }
        }
        for (const auto& [abreviatura, nombre] : kAbreviaturas)
            s.replace(QLatin1String(abreviatura), QLatin1String(nombre));
        return s;
    });
}

// The three results must come in empty: a part is written only when a word reaches it, and the
// two-word case below is recognised by nombrePila still being empty.
bool clsConvAnagr::booDescomponerNombre(const QString& nombre, QString& nombrePila, QString& apellido1,
                                        QString& apellido2)
{
    return vb::Trap(Componente(), "booDescomponerNombre", false, [&] {
        const QString normalizado = strSustituirNombres(nombre);
        if (normalizado.isEmpty())
            return false;
        int parte = 1;
        for (const QString& pieza : Piezas(normalizado)) {
            // Words after the third counted one are ignored: in "GARCIA LOPEZ ANA MARIA" the last
            // word is not used.
            if (parte > 3)
                break;
            QString& destino = parte == 1 ? apellido1 : parte == 2 ? apellido2 : nombrePila;
            // A particle is stored without moving on to the next part, so the following word
            // overwrites it: with "DE LA VEGA" the part ends as "VEGA ".
            destino = pieza + QLatin1Char(' ');
            if (!EsParticula(pieza))
                ++parte;
        }
        // A name of two words is a surname and a given name.
        if (nombrePila.isEmpty() && !apellido2.isEmpty()) {
            // "GARCIA ANA" first fills both surnames; ANA is moved here to the given name.
            nombrePila = apellido2;
            apellido2.clear();
        }
        return true;
    });
}

bool clsConvAnagr::booGenerarAnagrama(const QString& p_strNombreOrig, QString& p_strAnagrama)
{
    // Cleared outside the trap, so the caller gets an empty key whenever no name could be split.
    p_strAnagrama.clear();
    return vb::Trap(Componente(), "booGenerarAnagrama", false, [&] {
        QString nombrePila, apellido1, apellido2;
        if (!booDescomponerNombre(p_strNombreOrig, nombrePila, apellido1, apellido2))
            return false;
        QString texto = apellido1 + QLatin1Char(' ') + apellido2 + QLatin1Char(' ') + nombrePila;
        // Punctuation survives the earlier split, so a double surname was one part until now.
        // "GARCIA-LOPEZ ANA" becomes three words here and gives "GARCLOPA".
        for (QChar c : kPuntuacion)
            texto.replace(c, QLatin1Char(' '));
        QStringList palabras;
        for (const QString& pieza : Piezas(texto)) {
            const QString palabra = vb::Trim(vb::UCase(pieza));
            // Particles are filtered again because one may have been left as a part of its own, or
            // may appear only now that punctuation has been cut.
            if (!palabra.isEmpty() && !EsParticula(palabra))
                palabras << palabra;
        }
        // Four letters of the first word, three of the second, one of the third.
        static constexpr int kLetras[] = {4, 3, 1};
        QString r;
        // Letters go by the word's place, not its role, and short words are not padded: "GARCIA
        // ANA" gives "GARCANA", with three letters from the given name.
        for (int n = 0; n < 3 && n < palabras.size(); ++n)
            r += palabras[n].left(kLetras[n]);
        p_strAnagrama = r;
        return true;
    });
}

} // namespace DKLIB_VAZO
