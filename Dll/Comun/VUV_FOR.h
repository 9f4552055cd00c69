#pragma once
// Amounts between their value (VAL, a Currency), their database text (BAS, "." as decimal point) and
// their screen text (PAN, "," before the decimals and "." between thousands), by currency code: "E"
// (euros) keeps 2 decimals, any other code none; on screen "P" (pesetas) shows 0 decimals and any
// other code 2. Codes compare exactly. A failure shows an information box with its description titled
// "Funciones generales de conversión de formatos:" and the procedure's name, and the procedure goes on.
#include "vb/Currency.h"

#include <QString>
#include <cstdint>

namespace VUV_FOR {

// Splits a number text at the last decimal separator into sign ("+" or "-"), integer digits without
// leading zeros and decimal digits without trailing zeros ("0" when none): "-1.234,50" at "," gives
// "-", "1234", "5"; "" gives "+", "0", "0".
void voidTrocearNumero(const QString& p_strTexto, QString& p_strSigno, QString& p_strEntero, QString& p_strDecimal,
                       const QString& p_strSeparador);

// Trailing (leading) "0" characters dropped while more than one character is left: "1200" -> "12",
// "000" -> "0".
QString strEliminarCerosDerecha(const QString& p_strTexto);
QString strEliminarCerosIzquierda(const QString& p_strTexto);

// An amount from its parts, the decimal digits rounded (halves up) to the code's decimals.
vb::Currency curCrearCurrency(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal,
                              const QString& p_strMoneda);

// The fraction that the decimal digits give when kept to the decimals, halves rounded up:
// "125" with 2 -> 0.13, "995" with 2 -> 1, "5" with 0 -> 1.
double strRedondearDecimales(const QString& p_strDigitos, int16_t p_intDecimales);

// base^exponent; a negative exponent gives 0.
double lngPotencia(int32_t p_lngBase, int16_t p_intExponente);

// The database text of any number text: the last character that is no digit is the decimal
// separator; optional "-", integer digits without leading zeros, and "." and the decimal digits
// without trailing zeros when they are not all zero; "0" for zero.
QString strFormalizarValorBaseDatos(const QString& p_strTexto);

// The digits of the text in their order; "0" when it has none.
QString strEliminarCaracteresNoNumericos(const QString& p_strTexto);

// Database text to amount, rounded to the code's decimals.
vb::Currency curBAS_VAL(const QString& p_strTexto, const QString& p_strMoneda);
// Amount to database text, rounded to the code's decimals.
QString strCurrencyVAL_BAS(vb::Currency p_curImporte, const QString& p_strMoneda);
// Amount to screen text with thousands separators ("" for zero).
QString strCurrencyVAL_PAN(vb::Currency p_curImporte, const QString& p_strMoneda);
// Database text to screen text.
QString strCurrencyBAS_PAN(const QString& p_strTexto, const QString& p_strMoneda);

// The screen text of number parts: "-" only when the sign is "-", the integer digits (grouped with
// "." when asked), and with decimals "," and exactly that many digits (cut, never rounded); "" for
// zero.
QString StrValorPantalla(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimal,
                         int16_t p_intDecimales, bool p_booMiles);

// The trimmed text, or "0" when it is empty. Shows nothing.
QString strCeroSiVacio(const QString& p_strTexto);

// The trimmed text with the separator put before every third character counted from the end.
QString strIncorporarSeparadoresDeMiles(const QString& p_strTexto, const QString& p_strSeparador);

// ---- The main program's own procedures ----------------------------------------------------------

// Splits a number text finding its decimal separator itself: "," unless the text has no "," and
// exactly one ".". Sign "+", "-" or ""; digits before and after the separator, other characters
// skipped; all three "" for an empty text. Box title ends in ":voidTrocearNumero".
void voidTrocearNumeroSinSeparador(const QString& p_strTexto, QString& p_strSigno, QString& p_strEntero,
                                   QString& p_strDecimal);

// The trimmed text as a whole number when it reads as a number ("," decimal, "." thousands), halves
// to even; 0 for "" and for any other text. Beyond 32 bits: box and 0.
int32_t lngBAS_VAL(const QString& p_strTexto);
// lngBAS_VAL of a screen text, as a double; its box title ends in ":lngPAN_VAL".
double lngPAN_VAL(const QString& p_strTexto);

// The separator put that many characters from the right of the trimmed text, "0" and zeros in front
// when the text is shorter: "12345" -> "123.45", "5" -> "0.05", "45" -> ".45", "" -> "0.00". Fewer than
// 1 decimal gives the trimmed text.
QString insertarseparadordecimales(const QString& p_strTexto, const QString& p_strSeparador, int16_t p_intDecimales);

// A record field to an amount: for "E" a whole number of cents, for any other code the amount itself.
vb::Currency curFic_VAL(const QString& p_strTexto, const QString& p_strMoneda);

} // namespace VUV_FOR
