/*
 * Draws numbers from one shared generator, or from a scripted queue while that holds any. Both
 * Randomize forms only reseed the engine, so a pending script still comes first.
 */
#include "vb/Random.h"

#include "vb/Clock.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <cstring>
#include <random>

namespace vb {

namespace {
struct Generador {
    // The fixed seed makes every run draw the same sequence until Randomize is called.
    std::mt19937 motor{5489u};
    std::deque<double> guion;
};

Generador& generador()
{
    static Generador g;
    return g;
}

double enIntervalo(double x)
{
    if (!std::isfinite(x))
        return 0.0;
    double f = x - std::floor(x);
    // 2.25 becomes 0.25 and -0.25 becomes 0.75. A tiny negative such as -1e-20 rounds up to
    // exactly 1.0, which would leave the range, so it becomes 0.
    return f >= 1.0 ? 0.0 : f;
}
} // namespace

double Rnd()
{
    Generador& g = generador();
    if (!g.guion.empty()) {
        const double x = g.guion.front();
        g.guion.pop_front();
        return enIntervalo(x);
    }
    return std::generate_canonical<double, 53>(g.motor);
}

void Randomize()
{
    const QDateTime ahora = Now();
    generador().motor.seed(static_cast<std::uint32_t>(ahora.toMSecsSinceEpoch() & 0xffffffffu));
}

void Randomize(double seed)
{
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof seed);
    std::memcpy(&bits, &seed, sizeof bits);
    // Folding both halves matters: small whole numbers such as 1.0 and 2.0 differ only in the
    // upper 32 bits.
    generador().motor.seed(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

void SetRndScript(const std::vector<double>& draws)
{
    generador().guion.assign(draws.begin(), draws.end());
}

} // namespace vb
