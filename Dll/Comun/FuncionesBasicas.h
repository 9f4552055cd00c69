#pragma once
// Basic procedures without state: blank test and path ending, alignment in a fixed width, rounding
// and truncation, file and folder facts of the system, INI files, cutting a line into parts,
// emptying collections, OEM and ANSI code pages, text replacement. None shows a message; a failing
// step gives what was formed so far (an empty text, 0 or false).
// An "array of texts" is a QStringList whose element i holds the array's index i + 1.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace FuncionesBasicas {

// Suspends the calling thread for the milliseconds given.
void Parar(int32_t milisegundos);

// True when the text, trimmed of blanks at both ends, is empty (a tab is no blank).
bool booStrVacio(const QString& cadena);

// The path trimmed and ending in a folder separator ("/" is added unless it ends in "/" or "\").
// The letter case is kept: on this system it is part of the name.
QString strAddBS(const QString& path);

// Alignment in `ancho` characters with the first character of `relleno` as fill. A text exactly as
// long as the width comes back unchanged; a negative width or an empty fill adds no fill.
// Numbers: a leading "+" or "-" is set apart and the rest aligned in one character less, so a signed
// result is as wide as an unsigned one. Der keeps the last characters of a longer rest, Izq the first.
QString strAlinNumeroDer(const QString& numero, int16_t ancho, const QString& relleno);
QString strAlinNumeroIzq(const QString& numero, int16_t ancho, const QString& relleno);
// Texts: Izq fills on the right, Der on the left (keeping the last characters of a longer text),
// Cen splits the fill with the extra one on the left (half the difference, halves to even, on the
// right). Izq and Cen cut a longer text to its first characters.
QString strAlinCadenaIzq(const QString& cadena, int16_t ancho, const QString& relleno);
QString strAlinCadenaCen(const QString& cadena, int16_t ancho, const QString& relleno);
QString strAlinCadenaDer(const QString& cadena, int16_t ancho, const QString& relleno);

double dblMax(double a, double b);
double dblMin(double a, double b);

// Rounding with a half resolved upwards for both signs (2.5 -> 3, -2.5 -> -2); negative decimals
// round to tens, hundreds. curRound gives 0 when the scaling overflows.
double dblRound(double numero, int16_t decimales);
vb::Currency curRound(vb::Currency numero, int16_t decimales);
// Truncation downwards (-2.57 with 1 decimal gives -2.6); a whole value comes back unchanged.
double dblTruncar(double numero, int16_t decimales);

// False for a blank path; otherwise true when the file or folder exists.
bool booExisteFile(const QString& path);

// The folders of the system: the temporary folder (ending in "/"), the Windows and system folders
// (without a final "/"); empty when the folder does not fit the service's buffer.
QString strGetTempPath();
QString strGetWindowsDirectory();
QString strGetSystemDirectory();
QString strGetComputerName();
// The short form of the path (the path itself here); empty for a blank path.
QString strGetShortFileName(const QString& path);

// INI files: a key's value (at most 254 characters), the default when the file, section or key is
// missing; a write that creates what is missing (non-zero on success); the names of a section's
// keys into `entradas` (their number is the result, 0 for a missing file or section).
QString strLeerCadenaINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& defecto);
int16_t intEscribirINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor);
int16_t intLeerSeccionINI(const QString& fichero, const QString& seccion, QStringList& entradas);

// Cuts the line at every occurrence of the separator (exact comparison) into `partes`, rewritten;
// returns the number of parts. Empty parts stay, except after a final separator; an empty line
// gives 0 parts and leaves `partes` with one empty element. An empty separator does not cut.
int16_t intTrocear(const QString& linea, const QString& separador, QStringList& partes);

// Remove every item of the collection and return how many there were (0 for no collection);
// lngBorrarColeccion then releases the caller's reference.
int32_t lngClearColeccion(const vb::CollectionPtr& col);
int32_t lngBorrarColeccion(vb::CollectionPtr& col);

// OEM (CP850) to ANSI (Windows-1252) and back, one character for one: each character stands for
// its byte in the Windows-1252 code page.
QString strConvertir_OEM_ANSI(const QString& cadena);
QString strAnsiAOem(const QString& cadena);

// Replaces the searched text by the replacement, from the start, `veces` times (the caller's
// variable is decreased once per search, the last unsuccessful one included); a negative count
// replaces until nothing is found. The search goes on at the place of the last replacement, so the
// replacement itself is searched too. Case-insensitive when asked.
QString strSustituirString(const QString& donde, const QString& buscado, const QString& sustituto,
                           bool booCaseSensitive, int16_t& veces);

} // namespace FuncionesBasicas
