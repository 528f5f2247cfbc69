#pragma once

#include <cmath>
#include <cstdint>

#include "model/exponential_table.h"
#include "model/extended_bits.h"
#include "model/taon_state.h"

namespace taon {

// e^x = 2^m * y: x = (128 m + j) ln 2 / 128 + r with |r| <= ln 2 / 256, and y = 2^(j/128) e^r.
struct ExponentialSplit {
    Extended y;
    int m;
};

[[gnu::always_inline]] inline ExponentialSplit SplitExponential(Extended x)
{
    const Extended kf = (x * ExponentialStepsPerUnit + RoundingShift) - RoundingShift;
    const std::int64_t k = IntegerOf(kf);
    // x - kf * high is exact: the product is, and it is close to x.
    const Extended r = (x - kf * ExponentialStepHigh) - kf * ExponentialStepLow;
    const Extended r2 = r * r;
    const Extended q = (ExponentialCoefficient2 + r * ExponentialCoefficient3) +
                       r2 * ((ExponentialCoefficient4 + r * ExponentialCoefficient5) + r2 * ExponentialCoefficient6);
    const int j = static_cast<int>(k & ((1 << ExponentialTableBits) - 1));
    // y = 2^(j/128) (1 + r + r^2 q), with 2^(j/128) = high + low to 2^-106 and high a double.
    // The products with the whole power are taken while q is on its way; the last addition
    // rounds once.
    const Extended high = ExponentialTableHigh[j];
    const Extended low = ExponentialTableLow[j];
    const Extended power = high + low;
    const Extended y = high + ((low + power * r) + (power * r2) * q);
    return {y, static_cast<int>(k >> ExponentialTableBits)};
}

// Within it the result and the scale 2^m are normal doubles, as are their products.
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
    const ExponentialSplit split = SplitExponential(x);
    return split.y * DoublePowerOfTwo(split.m);
}

} // namespace taon
