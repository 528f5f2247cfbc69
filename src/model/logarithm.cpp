#include "model/logarithm.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/extended_bits.h"
#include "model/logarithm_table.h"

namespace taon {

namespace {

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// Coefficients of ln(1 + r) - r = r^2 (-1/2 + r/3 - r^2/4 + ...), enough for |r| <= 2^-9 + 2^-12.
constexpr Extended Coefficient2 = -1.0L / 2, Coefficient3 = 1.0L / 3, Coefficient4 = -1.0L / 4,
                   Coefficient5 = 1.0L / 5, Coefficient6 = -1.0L / 6, Coefficient7 = 1.0L / 7,
                   Coefficient8 = -1.0L / 8;

// ln(2^e m) for a significand m in [1, 2) given as its 64 bits: with c from the table near 1/m,
// ln x = e ln 2 - ln c + ln(1 + r), r = m c - 1.
Extended LogarithmOfNormal(std::uint64_t significand, int e)
{
    constexpr int indexShift = 63 - LogarithmTableBits;
    const auto index = static_cast<int>(((significand - IntegerBit) + (std::uint64_t{1} << (indexShift - 1))) >> indexShift);
    const LogarithmEntry& entry = LogarithmTable[index];

    // m in two parts whose products with the short divisor c are exact: the high one's lies
    // within a factor 2 of 1, so subtracting 1 is exact too, and the sum of the two is r as a
    // rounded value and its exact rest. The table holds c 2^-51 so that the high part is used
    // as the integer it is.
    const auto mHigh = static_cast<Extended>(static_cast<std::int64_t>(significand >> LogarithmDivisorBits));
    const Extended mLow = static_cast<Extended>(static_cast<std::int64_t>(significand & ((1u << LogarithmDivisorBits) - 1))) *
                          (1.0L / (1 << LogarithmDivisorBits));
    const Extended rHigh = mHigh * entry.scaledDivisor - 1;
    const Extended rTail = mLow * entry.scaledDivisor;
    const Extended r = rHigh + rTail;
    const Extended rRest = (rHigh - r) + rTail;

    // e ln 2 - ln c: the high parts share a grid, so their sum is exact; it is zero or larger
    // than |r|, so the sum with r has an exact rest too.
    const auto ef = static_cast<Extended>(e);
    const Extended a = ef * LogarithmLn2High + entry.minusLogHigh;
    const Extended b = ef * LogarithmLn2Low + entry.minusLogLow;
    const Extended s = a + r;
    const Extended sRest = (a - s) + r;

    const Extended r2 = r * r;
    const Extended higher = r2 * ((Coefficient2 + r * Coefficient3) + r2 * (Coefficient4 + r * Coefficient5) +
                                  (r2 * r2) * ((Coefficient6 + r * Coefficient7) + r2 * Coefficient8));
    return s + (sRest + ((rRest + b) + higher));
}

[[gnu::noinline]] Extended OutsideNormalRange(Extended x)
{
    if (std::isnan(x))
        return x + x;
    if (x == 0)
        return -1 / AtRunTime(0);
    if (x < 0)
        return std::fabs((x - x) / AtRunTime(0));
    if (x == std::numeric_limits<Extended>::infinity())
        return x;
    // Subnormal: scaled into the normal range exactly.
    const ExtendedBits bits = BitsOf(x * 0x1p64L);
    return LogarithmOfNormal(bits.significand, bits.signAndExponent - ExtendedExponentBias - 64);
}

} // namespace

Extended Logarithm(Extended x)
{
    const ExtendedBits bits = BitsOf(x);
    // Positive, normal, and not one of the encodings the processor refuses (no integer bit).
    const bool normal = bits.signAndExponent - 1u < 0x7ffeu && (bits.significand & IntegerBit) != 0;
    if (!normal)
        return OutsideNormalRange(x);
    return LogarithmOfNormal(bits.significand, bits.signAndExponent - ExtendedExponentBias);
}

} // namespace taon
