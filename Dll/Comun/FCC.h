#pragma once
// Value forms of a property and the conversions between them:
//   BAS  the database text (what a table column holds and what goes into SQL);
//   MEM  the typed value of an object instance (text, 32-bit whole number, Currency, Boolean);
//   PAN  the screen text (",", "." between thousands, "S"/"N", dates DD-MM-YYYY, times hh:mm:ss);
//   FIC  the file text of an amount ("." as decimal point, no grouping).
// Amounts round half away from zero on the digit after the last kept decimal. Each procedure traps
// the run-time errors of its own steps: an information box with the error's description and the
// procedure's title, and the result formed so far. Date and time checks show nothing.
#include "vb/Currency.h"
#include "vb/MessageService.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace FCC {

// ---- Separators ------------------------------------------------------------------------------

// The module's decimal separator: "," (stored the first time it is asked for).
QString strSeparadorDecimal();
// The thousands separator: "." while the decimal separator is not ".", "," otherwise.
QString strSeparadorMiles();

// ---- Whole numbers and amounts ---------------------------------------------------------------

// Whole number to screen text. 0 without the show-zero flag gives "". A code (code flag and a
// length above 0) drops the sign, is cut to the length and padded with "0" on the left and then on
// the right as the zero flags ask. The thousands flag groups the digits and moves a "-" to the end
// (-1234567 -> "1.234.567-"). Box "LNG->PAN (long)".
QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero, bool p_booMiles,
                       bool p_booCodigo, bool p_booCerosDER, bool p_booCerosIZQ);
// The five-argument form of the SQL connection manager and the submission-file builder: a code
// shorter than the length is always padded with "0" on the left.
QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero, bool p_booMiles,
                       bool p_booCodigo);

// The leading number of the text (Val: "12abc" -> 12, "1.234" -> 1.234), rounded to a whole number
// with halves to even. Out of the 32-bit range: box "PAN->MEM (long)" and 0.
int32_t lngPAN_MEM(const QString& p_strTexto);

// Amount to screen text: "" for exactly 0 unless the show-zero flag is set; otherwise rounded to the
// decimals (0..4), "-" when negative, the integer digits (grouped with the thousands flag) and, with
// decimals, the decimal separator and exactly that many digits. Box "MEM->PAN (currency)".
QString strCurrencyMEM_PAN(vb::Currency p_curImporte, bool p_booMiles, int p_intDecimales,
                           bool p_booMostrarCero = false);

// Screen text to amount: a leading sign, the digits before the decimal separator and at most four
// after it (every other character skipped), rounded to the decimals (0..4). "" gives 0. An amount
// too large for a currency value gives none (after "Importe demasiado grande"), never another one.
// Box "PAN->MEM (currency)".
std::optional<vb::Currency> curPAN_MEM(const QString& p_strTexto, int p_intDecimales);

// "12.5" -> "12,5": a text without "," and with exactly one "." gets that "." as ",".
QString strPuntoAComa(const QString& p_strTexto);

// Groups the digits of a number text in threes from the right with the thousands separator; a
// leading "+" is dropped and a leading "-" is put at the end. Box "Poner Separadores Miles".
QString strPonerSeparadoresMiles(const QString& p_strTexto);

// Splits a number text into sign ("-" or ""), integer digits and decimal digits ("0" when none);
// characters that are neither digits, a leading sign nor the separator are skipped. With a maximum
// above 0 the decimal digits are cut to it. Box "Separar Numero en Partes".
void SepararNumero(const QString& p_strTexto, const QString& p_strSeparador, QString& p_strSigno, QString& p_strEntero,
                   QString& p_strDecimal, int p_intMaxDecimales);

// The amount rounded half away from zero to the decimals (0..4). Box "Redondear".
vb::Currency curRedondear(vb::Currency p_curImporte, int p_intDecimales);

// An amount from its parts: the integer text read as an amount plus the decimal text as a fraction
// ("5" -> 0.5, "05" -> 0.05), negated when the sign is "-". A part too large for a currency value
// shows "Importe demasiado grande" (empty title) and counts as 0; another failure a box titled
// "Formar Currency".
vb::Currency curFormarCurrency(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal);

// ---- Database form <-> memory ------------------------------------------------------------------

// True when the trimmed text is "S" in any case. Box "(boolean) BAS -> MEM".
bool booBAS_MEM(const QString& p_strTexto);
// Database amount ("." as decimal point; of several points the last one) to currency, rounded to the
// decimals (0..4); none for an amount too large, as curPAN_MEM. Box "(currency) BAS -> MEM".
std::optional<vb::Currency> curBAS_MEM(const QString& p_strTexto, int32_t p_lngDecimales);
// Amount to database text: "." as decimal point, exactly the decimals (0..4), no grouping, "" for 0.
// Box "MEM->BAS (currency)".
QString strCurrencyMEM_BAS(vb::Currency p_curImporte, int32_t p_lngDecimales);
// Amount to file text: as strCurrencyMEM_BAS. Box "MEM->FIC (currency)".
QString strCurrencyMEM_FIC(vb::Currency p_curImporte, int p_intDecimales);
// Memory value to database text by the kind it holds: a 32-bit whole number ("" for 0), a Currency
// (strCurrencyMEM_BAS with the number as decimals), a text (trimmed and cut to the number when that
// is 1 or more) or a Boolean ("S"/"N"). Any other kind shows "Variable de tipo no tratable '<n>'"
// (n the variant type number: 0 Empty, 1 Null, 2 16-bit, 5 double, 7 date ...) titled with the
// component's title, and gives "". Box "MEM->BAS".
QString strMEM_BAS(const QVariant& p_varValor, int32_t p_lngNumero, const vb::Componente& p_Componente);

// Database text to memory text: trimmed; a "FEC" column gives strFechaConGuiones of it; otherwise a
// length of 1 or more cuts it (and trims again). Box "(string) BAS -> MEM".
QString strStringBAS_MEM(const QString& p_strTexto, int32_t p_lngLongitud, const QString& p_strTipoBAS);
// Database text to whole number: the leading number of strStringBAS_MEM(text, length, "TXT"), halves
// to even; "" gives 0. Box "(long) BAS -> MEM" and 0 on failure.
int32_t lngBAS_MEM(const QString& p_strTexto, int32_t p_lngLongitud);
// "YYYY-MM-DD" (any characters at positions 5 and 8) to "DD-MM-YYYY" when it is a real date; else "".
QString strFechaConGuiones(const QString& p_strTexto);
// "DD-MM-YYYY" (any valid date text) to "YYYY-MM-DD"; "" for no date.
QString strFechaMEM_BAS(const QString& p_strTexto);
// The text without its first "." ("2.50" -> "250", "-0.05" -> "-005"); "" when it has none.
// Box "strQuitarPuntoDecimal".
QString strQuitarPuntoDecimal(const QString& p_strTexto);
// "DDMMYYYY" to "YYYYMMDD" after trimming (characters taken as they stand); "" unless 8 long.
QString strFechaAAAAMMDD(const QString& p_strTexto);

// ---- Dates and times -------------------------------------------------------------------------

// Splits a date text into day, month and year: "DDMMYY"/"DDMMYYYY" digits, or digit groups separated
// by "-", "/" or "."; other characters skipped; an empty or too long group is 0. Years 0-50 become
// 2000-2050 and 51-99 become 1951-1999.
void SepararFecha(const QString& p_strTexto, int32_t& p_lngDia, int32_t& p_lngMes, int32_t& p_lngAnio);
// The date as "DD-MM-YYYY" when the text holds a real date, else "".
QString strValidarFecha(const QString& p_strTexto);
// A date value, or a date text read in day, month, year order, as "DD-MM-YYYY"; a time alone is
// 30-12-1899; a text that is no date comes back unchanged.
QString strFormatoFechaGuiones(const QVariant& p_varValor);
// Splits a time text into hours, minutes and seconds at ":" (digits only, other characters skipped).
void SepararHora(const QString& p_strTexto, int32_t& p_lngHoras, int32_t& p_lngMinutos, int32_t& p_lngSegundos);
// The time as "hh:mm:ss" when it is 0-23, 0-59, 0-59, else "".
QString strValidarHora(const QString& p_strTexto);

// ---- Screen form <-> memory --------------------------------------------------------------------

// Memory text to screen text: trimmed; with a length above 0 a "FECHA" or "HORA" field is validated,
// a longer text cut, and a shorter all-digit code padded with "0" on the left and/or on the right as
// the zero flags ask. With the code flag off (the submission-file builder's form) codes are never
// padded. Box "MEM->PAN (string)".
QString strStringMEM_PAN(const QString& p_strTexto, int32_t p_lngLongitud, const QString& p_strFormato,
                         bool p_booCodigo = false, bool p_booCerosDER = false, bool p_booCerosIZQ = false);
// Screen text to memory text: trimmed; with a length above 0 a "FECHA" or "HORA" field is validated
// and a longer text cut. Box "PAN->MEM (string)".
QString strPAN_MEM(const QString& p_strTexto, int32_t p_lngLongitud, const QString& p_strFormato);
// "S" for true, "N" for false.
QString strBooleanMEM_PAN(bool p_booValor);
// True when the trimmed text is "S" in any case. Box "PAN->MEM (boolean)".
bool booPAN_MEM(const QString& p_strTexto);
// True when every character is a digit 0-9 (and for "").
bool booSoloNumeros(const QString& p_strTexto);

// Memory value to screen text by the kind it holds (whole number, Currency, text, Boolean). Any other
// kind shows "Variable de tipo no tratable '<n>'" titled with the component's title and gives "".
// Box "MEM->PAN".
QString strMEM_PAN(const QVariant& p_varValor, int32_t p_lngLongitud, int32_t p_lngDecimales, bool p_booMostrarCero,
                   bool p_booCodigo, bool p_booMiles, const QString& p_strFormato, bool p_booCerosIZQ,
                   bool p_booCerosDER, const vb::Componente& p_Componente);
// Screen text to memory value by memory type ("CUR", "LNG", "STR", "BOO"; trimmed, any case). The
// caller's text receives the trimmed text (and, for "CUR" with the point-as-comma flag, the text with
// its point made a comma). Without the sign flag a negative number becomes 0. An amount too large
// gives no value (an invalid variant), so that the caller keeps the one it had. An unknown type shows
// "Variable de tipo no tratable '<type>'" titled with the component's title and gives the text.
// Box "PAN->MEM".
QVariant varPAN_MEM(QString& p_strTexto, const QString& p_strTipoMemoria, int32_t p_lngLongitud, int32_t p_lngDecimales,
                    const QString& p_strFormato, bool p_booPuntoComa, bool p_booSigno,
                    const vb::Componente& p_Componente);

// ---- File form -> memory -------------------------------------------------------------------
// These let a failure reach the caller.

// True when the trimmed text is "S" or "X" in any case.
bool booFIC_MEM(const QString& p_strTexto);
// The whole number as lngPAN_MEM reads it.
int32_t lngFIC_MEM(const QString& p_strTexto);
// The text trimmed.
QString strFIC_MEM(const QString& p_strTexto);
// Every "." made "," and then read as curPAN_MEM does: "123.45" with 2 decimals is 123.45.
std::optional<vb::Currency> curFIC_MEM(const QString& p_strTexto, int p_intDecimales);

// ---- Paths -----------------------------------------------------------------------------------

// A path shortened to fit a field of the maximum length: the maximum number of "#" when the file name
// alone is longer; the path itself when it fits; the file name alone when the head (the first element
// and "\...") and the name together are longer; otherwise the head and the last characters of the
// path up to exactly the maximum length. "/" separates elements as "\" does, and the head takes the
// path's own separator. An empty path has no elements: run-time error 9.
QString strAcortarRuta(const QString& p_strRuta, int32_t p_lngMaximo);

} // namespace FCC
