#pragma once
// String helpers shared by the deliverables ("Funciones generales de cadenas de caracteres").
// Positions count from 1; trimming removes blanks only; character comparisons are exact.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace VUV_STR {

// Kind and alignment codes of strJustificar.
constexpr int16_t kTipoTexto = 31;
constexpr int16_t kTipoNumero = 33;
constexpr int16_t kAlinDerecha = 10;   // fill on the left
constexpr int16_t kAlinIzquierda = 11; // fill on the right
constexpr int16_t kAlinCentro = 12;

// Splits the text at the first occurrence of the separator (an empty separator is "|"; of a longer
// one only its first character counts) into the parts before and after it, both trimmed when asked.
// Without the separator the left part is the whole text and the right part empty. False only for an
// empty text.
bool DividirCadena(const QString& texto, const QString& separador, QString& izquierda, QString& derecha,
                   bool recortar = false);

// Empties the collection and adds the pieces of the text cut at every separator, in order: each
// trimmed when asked, and keyed by itself when asked. A separator at the very end adds no empty piece;
// an empty text adds none. Then empty pieces are added until the collection holds `minimo` items,
// unless a piece could not be added (a repeated key, which is reported and skipped).
void DescomponerCadena(const QString& texto, const QString& separador, vb::Collection& coleccion, int16_t minimo = 0,
                       bool recortar = false, bool clave = false);

// What strJustificar trims first: blanks on both sides, or the right ones only (leading blanks of a
// text that fits are kept as the report printer wants them).
enum class Recorte { Ambos, Derecha };

// Fits the trimmed text to the width. A number (kind 33) loses a leading sign, keeps its rightmost
// digits when too long and is filled with "0"; any other kind keeps its leftmost characters (trimmed
// again) and is filled with blanks. The alignment says where the fill goes (10 left of the text,
// 11 right of it, 12 half left with the odd one right, any other code no fill).
QString strJustificar(const QString& texto, int16_t tipo, int16_t alineacion, int32_t ancho);
// The fitting of strJustificar without its handler: `s` holds what was formed so far when it raises
// (a negative width that has to cut).
void Justificar(QString& s, const QString& texto, int16_t tipo, int16_t alineacion, int32_t ancho,
                Recorte recorte = Recorte::Ambos);
// strJustificar of a text (kind 31); shows nothing and gives "" on an error.
QString strJustificarTexto(const QString& texto, int16_t alineacion, int32_t ancho);

// Position of the last occurrence of the first character of `caracter` in the text; 0 when absent,
// or when the text or the character is empty.
int32_t strBurcarCaracterDesdeElFinal(const QString& texto, const QString& caracter);

// True when every character of the text is a decimal digit "0" to "9"; an empty text gives true.
bool booTodoDigitos(const QString& texto);

} // namespace VUV_STR
