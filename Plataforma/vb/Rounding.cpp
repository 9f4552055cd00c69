#include "vb/Rounding.h"
#include "vb/RuntimeError.h"

#include <algorithm>
#include <cmath>

namespace vb {

Currency RoundHalfAwayFromZero(Currency value, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    int64_t div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    if (div == 1)
        return value;
    int64_t raw = value.Raw();
    int64_t q = raw / div;
    int64_t r = raw % div;
    // The digit after the last kept decimal decides: 5 or more moves the magnitude up.
    int64_t next = (r < 0 ? -r : r) / (div / 10);
    if (next >= 5)
        q += raw < 0 ? -1 : 1;
    return Currency::FromRaw(q) * div;
}

double RoundHalfUp(double value, int decimals)
{
    if (decimals >= 0 && std::floor(value) == value)
        return value;
    double s = decimals == 0 ? 1.0 : std::pow(10.0, decimals);
    double p = value * s;
    double g = std::floor(p);
    double f = p - g;
    if (f >= 0.5)
        g += 1;
    return g / s;
}

Currency RoundHalfUp(Currency value, int decimals)
{
    if (decimals >= 0 && value.Raw() % Currency::kScale == 0)
        return value;
    // The scale as a currency value with four decimals (10^-5 and below become 0).
    Currency s = decimals == 0 ? Currency::FromUnits(1) : Currency::FromDouble(std::pow(10.0, decimals));
    Currency p = value * s;
    int64_t raw = p.Raw();
    int64_t g = raw / Currency::kScale;
    if (raw % Currency::kScale != 0 && raw < 0)
        g -= 1; // floor
    Currency gc = Currency::FromUnits(g);
    Currency f = p - gc;
    if (f.Raw() * 2 >= Currency::kScale)
        gc = gc + Currency::FromUnits(1);
    // g divided by the scale, back to a currency value, in exact arithmetic (halves to even).
    const __int128 n = __int128(gc.Raw()) * Currency::kScale;
    const __int128 d = s.Raw();
    if (d == 0) // decimals below -4: the scale has no currency form
        Raise(errDivisionByZero, QStringLiteral("Currency"));
    __int128 q = n / d;
    const __int128 r = n % d;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && q % 2 != 0))
        q += n < 0 ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN)
        Raise(errOverflow, QStringLiteral("Currency"));
    return Currency::FromRaw(int64_t(q));
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

double TruncateDown(double value, int decimals)
{
    if (std::floor(value) == value)
        return value;
    double s = std::pow(10.0, decimals);
    return std::floor(value * s) / s;
}

} // namespace vb
