#include "model/exponential.h"

#include <array>
#include <limits>

namespace taon {

namespace {

// Beyond these the result overflows, or rounds to zero.
constexpr Extended OverflowAbove = 0xB17217F7D1CF79ABp-50L;
constexpr Extended ZeroBelow = -0xB21DFE7F09E2BAA9p-50L;
// Inside it the result is a normal number and the scale 2^m one too.
constexpr Extended NormalWithin = 11354;

// 2^m for normal results, as a product of two table entries: a load, not a store and a reload.
constexpr int PowerLowBits = 7;
constexpr int PowerHighCount = 16384 >> PowerLowBits;

template <int count>
constexpr std::array<Extended, count> PowersOfTwo(Extended first, Extended ratio)
{
    std::array<Extended, count> powers{first};
    for (int n = 1; n < count; ++n)
        powers[n] = powers[n - 1] * ratio;
    return powers;
}

// 2^n for n = 0 to 127, and 2^(128 n) for n = -128 to 127.
constexpr auto PowerLow = PowersOfTwo<1 << PowerLowBits>(1, 2);
constexpr auto PowerHigh = PowersOfTwo<2 * PowerHighCount>(0x1p-16384L, 0x1p128L);

Extended NormalPowerOfTwo(int m)
{
    return PowerLow[m & ((1 << PowerLowBits) - 1)] * PowerHigh[(m >> PowerLowBits) + PowerHighCount];
}

} // namespace

Extended ExponentialOutsideDoubleRange(Extended x)
{
    if (std::isnan(x))
        return x + x;
    if (std::fabs(x) < NormalWithin) {
        const ExponentialReduction reduced = ReduceExponential(x);
        return ScaledExponential(reduced, 1) * NormalPowerOfTwo(reduced.m);
    }
    if (x > 0) {
        if (x == std::numeric_limits<Extended>::infinity())
            return x;
        if (x > OverflowAbove)
            return AtRunTime(std::numeric_limits<Extended>::max()) * 2;
        const ExponentialReduction reduced = ReduceExponential(x);
        return ScaledExponential(reduced, 1) * PowerOfTwo(reduced.m - 1) * 2;
    }
    if (x == -std::numeric_limits<Extended>::infinity())
        return 0;
    if (x < ZeroBelow)
        return AtRunTime(std::numeric_limits<Extended>::min()) * std::numeric_limits<Extended>::min();
    // One rounding, into the subnormal range. The true result is never exact, so a tiny one
    // raises underflow even where the rounded value happens to be exact, as the library's does.
    const ExponentialReduction reduced = ReduceExponential(x);
    const Extended result = ScaledExponential(reduced, 1) * PowerOfTwo(reduced.m + 64) * 0x1p-64L;
    if (result < std::numeric_limits<Extended>::min())
        return result + AtRunTime(std::numeric_limits<Extended>::min()) * std::numeric_limits<Extended>::min();
    return result;
}

} // namespace taon
