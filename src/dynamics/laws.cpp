#include "dynamics/laws.h"

#include <cmath>

#include "model/exponential.h"
#include "model/float_faults.h"
#include "model/logarithm.h"
#include "model/power.h"

namespace taon {

namespace {

// [c (1 - ln v) - v^10 (9 ln v + 1)] * v^((LawC - v^10) / divisor), the shape of both PES terms.
Extended PesTerm(Extended c, Extended v, Extended divisor)
{
    const Extended tenth = Power(10, v);
    return (c * (1 - Logarithm(v)) - tenth * (9 * Logarithm(v) + 1)) * Power((LawC - tenth) / divisor, v);
}

} // namespace

Extended RadialFactor(Law law, Extended r, Extended a, Extended b)
{
    switch (law) {
    case Law::E:
        return -a * b * Exponential(-b / r) * Power(-2, r);
    case Law::PE:
        return a * b * Power(b / r, r) * (1 - Logarithm(r)) * Power(-2, r);
    case Law::SE: {
        const Extended s = Warped(r);
        return -a * b * WarpedSlope(r) * Exponential(-b / s) * Power(-2, s);
    }
    case Law::SPE: {
        const Extended s = Warped(r);
        return a * b * Power(b / s, r) * (s - WarpedSlope(r) * r * Logarithm(r)) * Power(-2, s);
    }
    case Law::PES: {
        const Extended u = LawD * r;
        const Extended w = LawD2 * r;
        const Extended tu = PesTerm(LawC, u, u);
        const Extended tw = PesTerm(LawC2, w, LawP * r);
        return a * Power(-2, r) * (3 * b * Power(b / r, r) * (1 - Logarithm(r)) + PesWeightU * tu + PesWeightW * tw);
    }
    }
    return 0;
}

Extended Force(const TaonState& state, Law law, int i, Axis axis)
{
    const ExtendedSlots& along = axis == Axis::X ? state.X : axis == Axis::Y ? state.Y : state.Z;
    Extended sum = 0;
    for (int k = 1; k <= state.Count; ++k) {
        if (!state.Present[k] || k == i)
            continue;
        const Extended dx = state.X[i] - state.X[k];
        const Extended dy = state.Y[i] - state.Y[k];
        const Extended dz = state.Z[i] - state.Z[k];
        const Extended r = std::sqrt(dx * dx + dy * dy + dz * dz);
        sum += RadialFactor(law, r, state.A[k], state.B[k]) * (along[i] - along[k]) / r;
        CheckFloatFaults(sum);
    }
    return sum;
}

} // namespace taon
