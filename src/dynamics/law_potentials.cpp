#include "dynamics/law_potentials.h"

#include <array>
#include <cmath>

#include "dynamics/laws.h"
#include "model/exponential.h"
#include "model/power.h"
#include "model/sine_cosine.h"

namespace taon {

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// The nodes and weights of Gauss-Legendre quadrature on [-1, 1], from Newton's method on the
// Legendre polynomial in extended precision.
struct GaussLegendre {
    static constexpr int Points = 10;
    std::array<Extended, Points> node{}, weight{};

    GaussLegendre()
    {
        for (int i = 0; i < Points; ++i) {
            Extended x = Cosine(Pi * (i + 0.75L) / (Points + 0.5L));
            Extended slope = 1;
            for (int iteration = 0; iteration < 100; ++iteration) {
                Extended previous = 1, current = x;
                for (int n = 2; n <= Points; ++n) {
                    const Extended next = ((2 * n - 1) * x * current - (n - 1) * previous) / n;
                    previous = current;
                    current = next;
                }
                slope = Points * (x * current - previous) / (x * x - 1);
                const Extended step = current / slope;
                x -= step;
                if (std::abs(step) <= 1e-21L)
                    break;
            }
            node[i] = x;
            weight[i] = 2 / ((1 - x * x) * slope * slope);
        }
    }

    template <typename F>
    Extended Integral(F f, Extended from, Extended to) const
    {
        const Extended middle = (from + to) / 2, half = (to - from) / 2;
        Extended sum = 0;
        for (int i = 0; i < Points; ++i)
            sum += weight[i] * f(middle + half * node[i]);
        return sum * half;
    }
};

const GaussLegendre& Quadrature()
{
    static const GaussLegendre rule;
    return rule;
}

// Panels no longer than a fifth of their distance from r = 0, where the integrand varies fastest,
// nor than 2, a small part of the period of the sine term.
Extended PanelEnd(Extended t, Extended towards)
{
    if (towards > t)
        return std::min(towards, t + std::min(t / 4, Extended(2)));
    return std::max(towards, t - std::min(t / 5, Extended(2)));
}

} // namespace

Extended PotentialE(Extended r, Extended b) { return 1 - Exponential(-b / r); }

Extended PotentialPE(Extended r, Extended b) { return Power(b / r, r) - 1; }

Extended PotentialSE(Extended r, Extended b) { return 1 - Exponential(-b / Warped(r)); }

Extended PotentialSPE(Extended r, Extended b)
{
    const auto slope = [b](Extended t) { return RadialFactor(Law::SPE, t, 1, b); };
    Extended sum = 0;
    for (Extended t = 1; t != r;) {
        const Extended end = PanelEnd(t, r);
        sum += Quadrature().Integral(slope, t, end);
        t = end;
    }
    return sum;
}

Extended PotentialPES(Extended r, Extended b)
{
    // The slope of v^((C - v^10) / (k v)) is [C (1 - ln v) - v^10 (9 ln v + 1)] v^(...) / (k v^2), the
    // law's bracket with C2 = C, so the Tu and Tw terms of the factor integrate to these powers.
    const Extended u = LawD * r;
    const Extended w = LawD2 * r;
    const Extended ofU = Power((LawC - Power(10, u)) / u, u);
    const Extended ofW = Power((LawC - Power(10, w)) / (LawP * r), w);
    return 3 * (Power(b / r, r) - 1) + PesWeightU * LawD * ofU + PesWeightW * LawP * ofW;
}

} // namespace taon
