/*
 * Text, number, path, INI and collection helpers that keep no state between calls, so they can be
 * called in whatever order suits the caller. The fixed-width procedures meet in two private
 * helpers, one filling on each side, and only the centred form does its own arithmetic. The folder
 * and computer names pass through one size check before they are returned. Reading the keys of an
 * INI section builds a NUL-separated list and hands it to the same line cutter that callers use
 * directly. Several results travel back through reference parameters: the parts of a line, the
 * remaining replacement count and the released collection.
 */
#include "Comun/FuncionesBasicas.h"

#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/Rounding.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"
#include "win/System.h"

#include <QFileInfo>
#include <limits>

namespace FuncionesBasicas {

namespace {

// Buffers of the services, in characters.
constexpr int kBufferTemp = 1024;
constexpr int kBufferWindows = 1024;
constexpr int kBufferSystem = 256;
constexpr int kBufferComputer = 256;
constexpr int kBufferValorINI = 255;
constexpr int kBufferClavesINI = 4096;

// What a service gives into a buffer of that size: nothing when the text does not fit.
QString fitted(const QString& text, int buffer)
{
    // The comparison is strict: with a buffer of 256, a text of 255 characters passes and one of
    // 256 gives an empty text, not a shortened one.
    return text.size() < buffer ? text : QString();
}

// `text` in `width` characters: fill on the left (keeping the last characters of a longer text) or
// on the right (keeping the first ones).
QString alignRight(const QString& text, int width, const QString& fill)
{
    if (width < 0)
        return text;
    if (text.size() >= width)
        return text.right(width);
    // Only the first character of the fill counts, repeated for the missing width: "7" in 3 with
    // "0x" gives "007".
    return fill.isEmpty() ? text : QString(width - text.size(), fill.at(0)) + text;
}

QString alignLeft(const QString& text, int width, const QString& fill)
{
    if (width < 0)
        return text;
    if (text.size() >= width)
        return text.left(width);
    return fill.isEmpty() ? text : text + QString(width - text.size(), fill.at(0));
}

bool hasSign(const QString& number)
{
    return number.startsWith(QLatin1Char('+')) || number.startsWith(QLatin1Char('-'));
}

} // namespace

void Parar(int32_t milisegundos)
{
    win::Sleep(milisegundos);
}

bool booStrVacio(const QString& cadena)
{
    return vb::Trim(cadena).isEmpty();
}

QString strAddBS(const QString& path)
{
    const QString p = vb::Trim(path);
    if (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        return p;
    return p + QLatin1Char('/');
}

QString strAlinNumeroDer(const QString& numero, int16_t ancho, const QString& relleno)
{
    // The sign is taken off first so that the fill goes between it and the digits: "-5" in 4 with
    // "0" gives "-" plus "005". Aligning the whole text would give "00-5".
    if (hasSign(numero))
        return numero.left(1) + alignRight(numero.mid(1), ancho - 1, relleno);
    return alignRight(numero, ancho, relleno);
}

QString strAlinNumeroIzq(const QString& numero, int16_t ancho, const QString& relleno)
{
    // The sign keeps its place and takes one character of the width, so "-1234" in 4 gives "-123",
    // while the right-aligned form gives "-234".
    if (hasSign(numero))
        return numero.left(1) + alignLeft(numero.mid(1), ancho - 1, relleno);
    return alignLeft(numero, ancho, relleno);
}

QString strAlinCadenaIzq(const QString& cadena, int16_t ancho, const QString& relleno)
{
    return alignLeft(cadena, ancho, relleno);
}

QString strAlinCadenaDer(const QString& cadena, int16_t ancho, const QString& relleno)
{
    return alignRight(cadena, ancho, relleno);
}

QString strAlinCadenaCen(const QString& cadena, int16_t ancho, const QString& relleno)
{
    if (ancho < 0)
        return cadena;
    if (cadena.size() >= ancho)
        return cadena.left(ancho);
    if (relleno.isEmpty())
        return cadena;
    // The difference is at least 1 here, because longer and equal texts have already returned.
    // "abc" in 8 lacks 5: 2.5 rounds to 2 on the right and leaves 3 on the left. In 6 it lacks 3:
    // 1.5 rounds to 2 on the right and leaves 1 on the left.
    const int d = ancho - int(cadena.size());
    const int right = int(vb::RoundHalfEven(d / 2.0));
    const QChar c = relleno.at(0);
    return QString(d - right, c) + cadena + QString(right, c);
}

double dblMax(double a, double b)
{
    // When either value is NaN the comparison is false and b comes back, so the order of the
    // arguments matters then.
    return a >= b ? a : b;
}

double dblMin(double a, double b)
{
    return a <= b ? a : b;
}

double dblRound(double numero, int16_t decimales)
{
    return vb::RoundHalfUp(numero, decimales);
}

vb::Currency curRound(vb::Currency numero, int16_t decimales)
{
    try {
        return vb::RoundHalfUp(numero, decimales);
    } catch (const vb::RuntimeError&) {
        return vb::Currency();
    }
}

double dblTruncar(double numero, int16_t decimales)
{
    return vb::TruncateDown(numero, decimales);
}

bool booExisteFile(const QString& path)
{
    if (booStrVacio(path))
        return false;
    return QFileInfo::exists(win::NativePath(path));
}

QString strGetTempPath()
{
    return fitted(win::TempFolder(), kBufferTemp);
}

QString strGetWindowsDirectory()
{
    return fitted(win::WindowsFolder(), kBufferWindows);
}

QString strGetSystemDirectory()
{
    return fitted(win::SystemFolder(), kBufferSystem);
}

QString strGetComputerName()
{
    return fitted(win::ComputerName(), kBufferComputer);
}

QString strGetShortFileName(const QString& path)
{
    if (booStrVacio(path))
        return QString();
    return win::ShortPathName(path);
}

QString strLeerCadenaINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& defecto)
{
    return win::ReadProfileString(fichero, seccion, clave, defecto, kBufferValorINI);
}

int16_t intEscribirINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor)
{
    return win::WriteProfileString(fichero, seccion, clave, valor) ? 1 : 0;
}

int16_t intLeerSeccionINI(const QString& fichero, const QString& seccion, QStringList& entradas)
{
    // The service's list: each name followed by a NUL.
    QString lista;
    // Ending each name with a NUL, the last one included, makes the number of parts equal the
    // number of keys, since the cutter adds no part after a final separator. Without keys the list
    // is empty, the result is 0 and `entradas` holds one empty element.
    for (const QString& clave : win::ReadProfileKeys(fichero, seccion, kBufferClavesINI))
        lista += clave + QChar(0);
    return intTrocear(lista, QString(QChar(0)), entradas);
}

int16_t intTrocear(const QString& linea, const QString& separador, QStringList& partes)
{
    // The list starts with one empty element, which the first part overwrites and later parts
    // follow. This is why the returned count, not the size of the list, tells whether there were
    // parts.
    partes = QStringList{QString()};
    int16_t count = 0;
    qsizetype pos = 0;
    // The loop ends when the position reaches the end of the line, so "a,b," gives "a" and "b" and
    // stops at position 4, while ",a" gives an empty part and "a". The second condition keeps the
    // 16-bit count from overflowing: after 32767 parts the rest of the line is left out.
    while (pos < linea.size() && count < std::numeric_limits<int16_t>::max()) {
        const qsizetype at = separador.isEmpty() ? -1 : linea.indexOf(separador, pos, Qt::CaseSensitive);
        const QString part = at < 0 ? linea.mid(pos) : linea.mid(pos, at - pos);
        if (count == 0)
            partes[0] = part;
        else
            partes.append(part);
        ++count;
        if (at < 0)
            break;
        pos = at + separador.size();
    }
    return count;
}

int32_t lngClearColeccion(const vb::CollectionPtr& col)
{
    if (!col)
        return 0;
    // The count is taken before removing, because it falls with each removal. It is also the
    // result, so an item whose removal raised an error is still counted.
    const int32_t n = col->Count();
    for (int32_t i = 0; i < n; ++i) {
        try {
            // Positions move down after a removal, so the first item is removed each time rather
            // than item i.
            col->Remove(1);
        } catch (const vb::RuntimeError&) {
        }
    }
    return n;
}

int32_t lngBorrarColeccion(vb::CollectionPtr& col)
{
    const int32_t n = lngClearColeccion(col);
    // Only this pointer is released; another holder of the same collection keeps it, now emptied.
    col.reset();
    return n;
}

QString strConvertir_OEM_ANSI(const QString& cadena)
{
    return vb::CodePage::OemToAnsiText(cadena);
}

QString strAnsiAOem(const QString& cadena)
{
    return vb::CodePage::AnsiToOemText(cadena);
}

QString strSustituirString(const QString& donde, const QString& buscado, const QString& sustituto,
                           bool booCaseSensitive, int16_t& veces)
{
    if (donde.isEmpty())
        return QString();
    if (buscado.isEmpty() || veces == 0)
        return donde;
    const Qt::CaseSensitivity cs = booCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString text = donde;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(buscado, from, cs);
        if (at >= 0) {
            text.replace(at, buscado.size(), sustituto);
            // The search resumes at the start of the inserted text, not after it. With "aaa", "aa"
            // replaced by "a" and a count of -1, the text becomes "aa", then "a", and the third
            // search fails, leaving the count at -4. A replacement that contains the searched text
            // is found again until the count runs out.
            from = at;
        }
        // The count is a 16-bit number: going below its range ends the replacement.
        if (veces == std::numeric_limits<int16_t>::min())
            break;
        --veces;
        if (veces == 0 || at < 0)
            break;
    }
    return text;
}

} // namespace FuncionesBasicas
