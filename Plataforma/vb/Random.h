#pragma once
// The program's random numbers: Rnd draws from one generator that Randomize seeds; tests script the
// draws instead, so that whatever builds random texts gives known results.
#include <vector>

namespace vb {

// The next number of the generator, in [0, 1); a scripted draw while one is left.
double Rnd();
// Seeds the generator from the program's clock (vb::Now), to the millisecond.
void Randomize();
// Seeds the generator with a number of the caller's.
void Randomize(double seed);
// Tests: the numbers the next draws answer, in order (each taken into [0, 1)); once they are used
// up, Rnd draws from the generator again. An empty list drops what is left of a script.
void SetRndScript(const std::vector<double>& draws);

} // namespace vb
