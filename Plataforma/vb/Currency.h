#pragma once
// Currency: an exact amount in ten-thousandths held in a signed 64-bit integer (four decimals).
// Arithmetic that leaves the range raises error 6 (overflow).
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace vb {

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    // A whole number of currency units.
    static Currency FromUnits(int64_t units);
    // The raw count of ten-thousandths.
    static constexpr Currency FromRaw(int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // A double rounded to four decimals with halves to even, as CCur does; overflow raises error 6.
    static Currency FromDouble(double value);
    // A decimal text with "." or "," as decimal point and an optional sign ("1234.5678", "-0,5").
    // Returns false (and leaves `out` unchanged) for anything else or when out of range.
    static bool FromText(const QString& text, Currency& out);

    constexpr int64_t Raw() const { return m_raw; }
    double ToDouble() const { return double(m_raw) / double(kScale); }
    // Whole units, discarding the decimals (toward zero).
    int64_t WholeUnits() const { return m_raw / kScale; }
    // Plain text with "." as decimal point and only the decimals needed ("1234.5", "-3", "0.0001").
    QString ToPlainText() const;

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(int64_t n) const;
    // Currency times currency, rounded to four decimals with halves to even.
    Currency operator*(Currency o) const;
    // Currency divided by a whole number, rounded to four decimals with halves to even; /0 is error 11.
    Currency operator/(int64_t n) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

    static constexpr Currency Max() { return FromRaw(INT64_MAX); }
    static constexpr Currency Min() { return FromRaw(INT64_MIN); }

private:
    int64_t m_raw = 0;
};

} // namespace vb

Q_DECLARE_METATYPE(vb::Currency)
