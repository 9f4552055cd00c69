#pragma once
// The VB conversions and text functions the program's procedures rely on. The program's decimal
// separator is ","; "." groups thousands in texts read as numbers (as under the Spanish settings).
#include "vb/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vb {

// A QVariant that takes the value over: Qt's constructors copy it (a text's or a shared pointer's
// reference count taken and dropped at once). It is made holding an empty value, which costs no
// count (through the text's own constructor for a text), so it is neither null nor shared, and the
// value is then written in place, as QVariant::setValue does.
template <typename T>
QVariant MoveIntoVariant(T&& value)
{
    using V = std::remove_cvref_t<T>;
    QVariant v = [] {
        if constexpr (std::is_same_v<V, QString>)
            return QVariant(QString());
        else
            return QVariant::fromValue(V{});
    }();
    *static_cast<V*>(const_cast<void*>(v.constData())) = std::forward<T>(value);
    return v;
}

// ---- Empty and Null ----------------------------------------------------------------------------
// Empty is the invalid QVariant (a variable never given a value); Null is a QVariant holding
// nullptr (a database field without value).
QVariant Null();
bool IsNull(const QVariant& value);
bool IsEmpty(const QVariant& value);

// ---- Numbers -------------------------------------------------------------------------------
// The leading number of a text: blanks, tabs and line feeds skipped anywhere, "." as decimal point,
// an optional sign and exponent ("E" or "D"), "&H"/"&O" prefixes (a value that fits 16 bits is read as
// a signed 16-bit number, "&HFFFF" = -1, else as a signed 32-bit one); stops at the first other
// character. "12abc" -> 12, "" -> 0. A value beyond the double range raises error 6.
double Val(const QString& text);

// Numeric conversions of a value (numbers, Currency, booleans as -1/0, texts read with "," as decimal
// separator and "." as thousands separator, "&H"/"&O" numbers, dates as their day numbers from
// 30/12/1899). Empty is 0; Null raises error 94; a text that is no number and any other kind raise
// error 13; a value out of range raises error 6.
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
// ("3", "-1,5", "0,25"); 15 significant digits, powers of ten from 15 up and below -4 in exponent form
// ("1E+15", "1E-05"). Currency gives its decimals without trailing zeros. Booleans give
// "Verdadero"/"Falso", dates "dd/mm/yyyy" (with " hh:mm:ss" when a date and time has a time; a time
// alone "hh:mm:ss"), Empty gives "", Null raises error 94, collections and objects error 13.
QString CStr(double value);
QString CStr(Currency value);
QString CStr(const QVariant& value);
// Str: like CStr with "." as decimal point and a leading blank for values not negative.
QString Str(double value);

// Format of a number with a mask of "0" and "#" digit places, an optional "." decimal point and
// an optional "," thousands grouping: Format(5, "00") = "05", Format(3.456, "#0.00") = "3,46",
// Format(1234567, "#,##0") = "1.234.567". A "0" place always shows a digit, a "#" place only a
// significant one; the decimal point of the mask is always written (Format(5, "##,##0.") = "5,").
// Other characters before and after the digit places are copied. Rounds half away from zero to
// the mask's decimals, on the value's 15 significant digits (Format(1.005, "0.00") = "1,01"); a value
// that rounds to zero has no sign. An empty mask gives CStr.
QString FormatNumber(double value, const QString& mask);
QString FormatNumber(Currency value, const QString& mask);

// ---- Dates -----------------------------------------------------------------------------------
// Date texts by pattern: "DD-MM-YYYY", "YYYY-MM-DD", "YYYYMMDD", "DD/MM/YYYY", "YYYY/MM/DD"... made
// of "DD", "MM", "YYYY" and "YY" with any other characters copied (case of the pattern does not
// matter); "" for an invalid date.
QString FormatDate(const QDate& date, const QString& pattern);
// Reads a date of exactly that pattern (every place filled with digits, the other characters as
// written; "YY" pivots as CDate does); an invalid QDate when the text does not fit or the date does
// not exist ("31-02-2013").
QDate ParseDate(const QString& text, const QString& pattern);
// A time by pattern of "HH", "MM" (or "NN") and "SS", case not mattering: "hh:mm:ss" (the default),
// "HHMMSS"; "" for an invalid time.
QString FormatTime(const QTime& time, const QString& pattern = QStringLiteral("hh:mm:ss"));
// A date typed as day, month and year separated by "/", "-" or "." (or given as DDMMYYYY), or year
// first when the first part has three or four digits ("2012-05-20"); an optional time after a blank.
// A time alone ("10:30", "10:30:15") is the day 30/12/1899. Years below 100, however written, pivot
// at 30: 00-29 are 20xx, 30-99 are 19xx. Invalid when the date does not exist ("31/02/2013").
QDate CDate(const QString& text);
bool IsDate(const QString& text);

// ---- Text functions (1-based positions, as the program's procedures count) ---------------------
// Trim, LTrim and RTrim remove blanks (spaces) only, never tabs or line ends. A negative count or
// length raises error 5, as a start or position below 1 does.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
// Mid from `start` (1-based) for `length` characters (all the rest when length is -1); start < 1
// raises 5; a start beyond the end gives "".
QString Mid(const QString& s, int start, int length = -1);
// Position (1-based) of `find` in `s` from `start`, 0 when absent; compares without case when asked.
// An empty `s` gives 0, an empty `find` gives `start`, a start beyond `s` gives 0.
int InStr(int start, const QString& s, const QString& find, bool ignoreCase = false);
inline int InStr(const QString& s, const QString& find)
{
    return InStr(1, s, find);
}
// The last position of `find` that ends at or before `start` (-1: the end of `s`), 0 when absent.
int InStrRev(const QString& s, const QString& find, int start = -1);
QString Space(int n);
QString String(int n, QChar c);
QString UCase(const QString& s);
QString LCase(const QString& s);

} // namespace vb
