#pragma once
// Layout helpers of the column report printer (clsInformeBase): texts fitted to their columns, cell
// values by their type codes, the report's columns and header lines, and the lines printed between
// the rows (rules, separators, blank lines, the totals line). Every line is set in Courier, so columns
// are laid out by counting characters.
#include "vb/Currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKDOC_Formularios::FInformes {

// Alignment codes.
constexpr int32_t kAlinDerecha = 10;
constexpr int32_t kAlinIzquierda = 11;
constexpr int32_t kAlinCentro = 12;
// Type codes of cell values.
constexpr int32_t kTipoTexto = 31;
constexpr int32_t kTipoFecha = 32;
constexpr int32_t kTipoEntero = 33;
constexpr int32_t kTipoImporte = 34;
constexpr int32_t kTipoDecimal1 = 35;
constexpr int32_t kTipoDecimal2 = 36;
constexpr int32_t kTipoDecimal3 = 37;
constexpr int32_t kTipoDecimal4 = 38;

// One column of the report.
struct Columna {
    QString TITULO;
    int16_t ANCHO = 0;   // width in characters
    int32_t ALIN = 0;    // alignment of the cells
    int32_t TIPO = 0;    // type code of the cells
    int32_t ALINTIT = 0; // alignment of the heading
    bool TOTCOL = false;
    vb::Currency TOT; // running total, kept between reports
};

// One item of a header line: its text and its width in characters.
struct ItemCabecera {
    QString VAL;
    int16_t TAM = 0;
};
using LineaCabecera = QList<ItemCabecera>;

// The text fitted to the width: right blanks removed (leading ones kept); a longer text keeps its
// first `ancho` characters and then loses its blanks on both sides; a shorter one is padded for the
// alignment (centring puts the odd blank on the right). An error is shown titled
// "Imprimir Informe: strJustificar" and gives what was formed so far.
QString strJustificar(const QString& texto, int32_t tipo, int32_t alineacion, int32_t ancho);

// The text of a cell value by its type code: 31 (and any code not listed) the value as text; 32 the
// date "dd/mm/yyyy"; 33, 35, 36, 37 and 38 the number with thousands and 0, 1, 3, 4 and 5 decimals;
// 34 an amount with two decimals. Unless zeros are shown, a date or number of 0 or below is empty, and an amount of 0.
// A value of the wrong kind raises error 13.
QString strFormatear(int32_t tipo, const QVariant& valor, bool booMostrarCeros);

// Appends a column with its total at 0; a heading alignment of 0 takes the cells' one.
void AgregarColumna(QList<Columna>& columnas, const QString& titulo, int16_t ancho, int32_t alin, int32_t tipo,
                    int32_t alinTit, bool total);
// Appends an empty header line.
void AgregarLineaCabecera(QList<LineaCabecera>& lineas);
// Appends an item to the last header line; without header lines nothing is added.
void AgregarItemCabecera(QList<LineaCabecera>& lineas, const QString& valor, int16_t tama);

// The characters of a rule or a separator on the current printer: 118 in portrait, 150 in landscape.
int32_t AnchoRaya();
// A rule of "_" and a separator of "-", at size 9, bold.
void ImprimirSubrayado();
void ImprimirSeparador();
// `n` empty lines at size 9, bold.
void ImprimirLineasBlanco(int32_t n);
// The totals line: a rule, a blank line, each column's total by its type (empty when the column is
// not totalled or the text is "0"), the literal centred in the column of `posTotal` (0 takes the
// first untotalled column and keeps it there), at size 9, bold, then a blank line.
void ImprimirTotales(const QList<Columna>& columnas, const QString& literal, int16_t& posTotal);

} // namespace DKDOC_Formularios::FInformes
