#pragma once
// The program's rounding rules, each written once:
//  - half away from zero, decided on the digit after the last kept decimal (value forms of FCC);
//  - half upwards for both signs (General's dblRound and curRound);
//  - half to the even neighbour (CLng, CInt, CCur);
//  - truncation downwards (General's dblTruncar).
#include "vb/Currency.h"

namespace vb {

// Rounds to `decimals` (clamped to 0..4) with a half resolved away from zero: 1.235 -> 1.24, -1.235 -> -1.24.
Currency RoundHalfAwayFromZero(Currency value, int decimals);

// Scale-multiply, take the floor g and the fraction f; f >= 0.5 adds one: 2.5 -> 3, -2.5 -> -2.
// Negative decimals round to tens, hundreds... A value without fractional part and decimals >= 0 is
// returned unchanged.
double RoundHalfUp(double value, int decimals);
// The same steps on currency values (the scale is a currency value with four decimals).
Currency RoundHalfUp(Currency value, int decimals);

// Rounds to a whole number with halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double RoundHalfEven(double value);

// The greatest multiple of 10^-decimals not above the value: 2.579 -> 2.57, -2.571 -> -2.58.
// A value without fractional part is returned unchanged.
double TruncateDown(double value, int decimals);

} // namespace vb
