#pragma once

#include <cmath>
#include <cstdint>

#include "model/exponential_table.h"
#include "model/extended_bits.h"
#include "model/taon_state.h"

namespace taon {

// e^x = 2^m 2^(j/128) e^r: x = (128 m + j) ln 2 / 128 + r with |r| <= ln 2 / 256.
struct ExponentialReduction {
    Extended r;
    // e^r - 1.
    Extended u;
    int j;
    int m;
};

[[gnu::always_inline]] inline ExponentialReduction ReduceExponential(Extended x)
{
    const Extended steps = x * ExponentialStepsPerUnit;
    // The same nearest integer twice: as an integer for the tables, at once, and as a value for r.
    const std::int64_t k = IntegerOf(steps);
    const Extended kf = (steps + RoundingShift) - RoundingShift;
    // x - kf * high is exact: the product is, and it is close to x.
    const Extended r = (x - kf * ExponentialStepHigh) - kf * ExponentialStepLow;
    const Extended r2 = r * r;
    const Extended u = (r + r2 * (ExponentialCoefficient2 + r * ExponentialCoefficient3)) +
                       (r2 * r2) * ((ExponentialCoefficient4 + r * ExponentialCoefficient5) + r2 * ExponentialCoefficient6);
    return {r, u, static_cast<int>(k & ((1 << ExponentialTableBits) - 1)), static_cast<int>(k >> ExponentialTableBits)};
}

// scale 2^(j/128) e^r for a power of two scale, rounded once: with 2^(j/128) = high + low to
// 2^-106 and high a double, high (1 + u) + low (1 + r): the low (u - r) it leaves out is below
// 2^-70 of the result.
// The scaled parts are exact, and they are at hand as soon as j is: the table's side of the
// chain waits for no product of the polynomial's.
[[gnu::always_inline]] inline Extended ScaledExponential(const ExponentialReduction& reduced, Extended scale)
{
    const Extended high = ExponentialTableHigh[reduced.j] * scale;
    const Extended low = ExponentialTableLow[reduced.j] * scale;
    return high + (high * reduced.u + low * (1 + reduced.r));
}

// Within it the result and the scale 2^m are normal doubles, and the scaled table parts normal
// extended values.
inline constexpr Extended ExponentialDoubleScaleWithin = 708;

// The rest of the range, NaNs and infinities, out of line.
Extended ExponentialOutsideDoubleRange(Extended x);

// e^x within one unit in the last place over the whole extended range, from exactly rounded
// operations only, so that every x86-64 machine gives the same bits. Raises overflow above the
// largest finite result and underflow for results below the normal range, as the C library's
// expl does; NaNs pass through. Inline, as the laws call it in their innermost loops.
inline Extended Exponential(Extended x)
{
    const Extended magnitude = std::fabs(x);
    // A quiet comparison: a NaN raises nothing.
    if (!std::isless(magnitude, ExponentialDoubleScaleWithin)) [[unlikely]]
        return ExponentialOutsideDoubleRange(x);
    // Below it e^x rounds to 1 (or just below it) and r * r could underflow.
    if (magnitude < 0x1p-66L) [[unlikely]]
        return 1 + x;
    const ExponentialReduction reduced = ReduceExponential(x);
    return ScaledExponential(reduced, DoublePowerOfTwo(reduced.m));
}

} // namespace taon
