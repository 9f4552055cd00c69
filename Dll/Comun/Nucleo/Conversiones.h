#pragma once
// The VB conversions and text functions the program's procedures rely on. The program's decimal
// separator is ","; "." groups thousands in texts read as numbers (as under the Spanish settings).
#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>

namespace vb {

// ---- Numbers -------------------------------------------------------------------------------
// The leading number of a text: blanks, tabs and line feeds skipped anywhere, "." as decimal point,
// an optional sign and exponent, "&H"/"&O" prefixes; stops at the first other character. "12abc" -> 12.
double Val(const QString& text);

// Numeric conversions of a value (numbers, Currency, booleans as -1/0, texts read with "," as decimal
// separator and "." as thousands separator). A text that is no number raises error 13; a value out of
// range raises error 6.
double CDbl(const QVariant& value);
// Rounded to a whole number with halves to even; out of the 32-bit range raises error 6.
int32_t CLng(double value);
int32_t CLng(const QVariant& value);
// Rounded to a whole number with halves to even; out of the 16-bit range raises error 6.
int16_t CInt(double value);
int16_t CInt(const QVariant& value);
// Rounded to four decimals with halves to even; out of range raises error 6.
Currency CCur(double value);
Currency CCur(const QVariant& value);
bool CBool(const QVariant& value);

// True when the value is a number, or a text that CDbl reads (blanks around it allowed); Empty is
// numeric, Null is not.
bool IsNumeric(const QVariant& value);

// ---- Texts of values ------------------------------------------------------------------------
// A number with "," as decimal separator and no trailing zeros; an integral double has no decimals
// ("3", "-1,5", "0,25"). Booleans give "Verdadero"/"Falso", dates "dd/mm/yyyy", Null raises error 94
// (reported as 13 here), Empty gives "".
QString CStr(double value);
QString CStr(const QVariant& value);
// Str: like CStr with "." as decimal point and a leading blank for values not negative.
QString Str(double value);

// Format of a number with a mask of "0" and "#" digit places, an optional "." decimal point and
// an optional "," thousands grouping: Format(5, "00") = "05", Format(3.456, "#0.00") = "3,46",
// Format(1234567, "#,##0") = "1.234.567". Rounds half away from zero to the mask's decimals.
QString FormatNumber(double value, const QString& mask);
QString FormatNumber(Currency value, const QString& mask);

// ---- Dates -----------------------------------------------------------------------------------
// Date texts by pattern: "DD-MM-YYYY", "YYYY-MM-DD", "YYYYMMDD", "DD/MM/YYYY" (case of the pattern
// does not matter); "" for an invalid date.
QString FormatDate(const QDate& date, const QString& pattern);
// Reads a date of exactly that pattern; an invalid QDate when the text does not fit or the date
// does not exist ("31-02-2013").
QDate ParseDate(const QString& text, const QString& pattern);
// "hh:mm:ss".
QString FormatTime(const QTime& time);
// A date typed as day, month and year separated by "/", "-" or "." (or given as DDMMYYYY); two-digit
// years pivot at 30: 00-29 are 20xx, 30-99 are 19xx. Invalid when the date does not exist.
QDate CDate(const QString& text);
bool IsDate(const QString& text);

// ---- Text functions (1-based positions, as the program's procedures count) ---------------------
// Trim, LTrim and RTrim remove blanks (spaces) only, never tabs or line ends.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
// Mid from `start` (1-based) for `length` characters (all the rest when length < 0); start < 1 raises 5.
QString Mid(const QString& s, int start, int length = -1);
// Position (1-based) of `find` in `s` from `start`, 0 when absent; compares without case when asked.
int InStr(int start, const QString& s, const QString& find, bool ignoreCase = false);
inline int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }
int InStrRev(const QString& s, const QString& find, int start = -1);
QString Space(int n);
QString String(int n, QChar c);
QString UCase(const QString& s);
QString LCase(const QString& s);

} // namespace vb
