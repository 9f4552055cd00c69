/*
 * Fits texts to a fixed width, cuts them at separators and answers small questions about their
 * characters. Justificar does the fitting and may raise; strJustificar wraps it with a message box
 * and strJustificarTexto silently. DescomponerCadena calls DividirCadena over and over on the
 * remaining text until nothing is left, adding the pieces to the caller's collection.
 */
#include "Comun/VUV_STR.h"

#include "Comun/VUV_COL.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

namespace VUV_STR {

namespace {

const QString kModulo = QStringLiteral("Funciones generales de cadenas de caracteres");

// The title of a procedure's boxes: the module and the procedure.
QString Titulo(const char* procedimiento)
{
    return kModulo + QLatin1Char(':') + QLatin1String(procedimiento);
}

} // namespace

void Justificar(QString& s, const QString& texto, int16_t tipo, int16_t alineacion, int32_t ancho, Recorte recorte)
{
    s = recorte == Recorte::Derecha ? vb::RTrim(texto) : vb::Trim(texto);
    if (tipo == kTipoNumero && !s.isEmpty() && (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')))
        s = vb::Trim(s.mid(1));
    // A negative width gets here with any text, even an empty one, and raises with `s` already
    // trimmed.
    if (s.size() > ancho) {
        if (ancho < 0)
            vb::Raise(vb::errInvalidCall);
        // Trimming after the cut can leave fewer characters than the width: "ab cd" at 3 is cut to
        // "ab " and then "ab", so the fill below still has to run.
        s = vb::Trim(tipo == kTipoNumero ? vb::Right(s, ancho) : vb::Left(s, ancho));
    }
    if (s.size() >= ancho)
        return;
    const QChar relleno = tipo == kTipoNumero ? QLatin1Char('0') : QLatin1Char(' ');
    const int falta = ancho - int(s.size());
    switch (alineacion) {
    case kAlinDerecha:
        s = QString(falta, relleno) + s;
        break;
    case kAlinIzquierda:
        s += QString(falta, relleno);
        break;
    case kAlinCentro: {
        // For "abc" at width 6 three blanks are missing: one goes left and two go right.
        const int izquierda = falta / 2;
        s = QString(izquierda, relleno) + s + QString(falta - izquierda, relleno);
        break;
    }
    default:
        break;
    }
}

bool DividirCadena(const QString& texto, const QString& separador, QString& izquierda, QString& derecha, bool recortar)
{
    bool resultado = false;
    // Both outputs are cleared before `texto` is read, so neither may be the same string as the
    // input; DescomponerCadena keeps `resto` apart for this.
    izquierda.clear();
    derecha.clear();
    vb::Trap(vb::Componente(), Titulo("DividirCadena"), [&] {
        const QChar sep = separador.isEmpty() ? QLatin1Char('|') : separador[0];
        const qsizetype p = texto.indexOf(sep);
        if (p < 0) {
            izquierda = texto;
            resultado = !texto.isEmpty();
        } else {
            izquierda = texto.left(p);
            derecha = texto.mid(p + 1);
            resultado = true;
        }
        if (recortar) {
            izquierda = vb::Trim(izquierda);
            derecha = vb::Trim(derecha);
        }
    });
    return resultado;
}

void DescomponerCadena(const QString& texto, const QString& separador, vb::Collection& coleccion, int16_t minimo,
                       bool recortar, bool clave)
{
    VUV_COL::VaciarColeccion(coleccion);
    bool huboError = false;
    QString resto = texto;
    for (;;) {
        QString pieza, siguiente;
        if (!DividirCadena(resto, separador, pieza, siguiente, false))
            break;
        // Trimming the remainder too makes a tail of blanks count as the end: "a | " gives just
        // "a".
        if (recortar) {
            pieza = vb::Trim(pieza);
            siguiente = vb::Trim(siguiente);
        }
        // A repeated piece under the key flag: reported, skipped, and no filling up afterwards.
        if (!vb::Trap(vb::Componente(), Titulo("DescomponerCadena"),
                      [&] { coleccion.Add(pieza, clave ? pieza : QString()); }))
            huboError = true;
        // Advances even after a rejected piece, so the loop ends: "a||b" gives "a", "" and "b",
        // and an empty remainder makes DividirCadena answer False.
        resto = siguiente;
    }
    while (!huboError && coleccion.Count() < minimo)
        coleccion.Add(QString());
}

QString strJustificar(const QString& texto, int16_t tipo, int16_t alineacion, int32_t ancho)
{
    QString s;
    // On a negative width the box is shown and the trimmed text is still returned, whereas
    // strJustificarTexto returns "".
    vb::Trap(vb::Componente(), Titulo("strJustificar"), [&] { Justificar(s, texto, tipo, alineacion, ancho); });
    return s;
}

QString strJustificarTexto(const QString& texto, int16_t alineacion, int32_t ancho)
{
    QString s;
    try {
        Justificar(s, texto, kTipoTexto, alineacion, ancho);
    } catch (const vb::RuntimeError&) {
        return QString();
    }
    return s;
}

int32_t strBurcarCaracterDesdeElFinal(const QString& texto, const QString& caracter)
{
    if (caracter.isEmpty())
        return 0;
    // Adding 1 turns the index into a position from 1, and "not found" (-1) into 0.
    return int32_t(texto.lastIndexOf(caracter[0]) + 1);
}

bool booTodoDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace VUV_STR
