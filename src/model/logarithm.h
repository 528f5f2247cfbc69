#pragma once

#include <cstdint>

#include "model/extended_bits.h"
#include "model/logarithm_table.h"
#include "model/taon_state.h"

namespace taon {

// ln(2^e m) for a significand m in [1, 2) given as its 64 bits: with c from the table near 1/m,
// ln x = e ln 2 - ln c + ln(1 + r), r = m c - 1.
[[gnu::always_inline]] inline Extended LogarithmOfNormal(std::uint64_t significand, int e)
{
    constexpr int indexShift = 63 - LogarithmTableBits;
    constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
    const auto index = static_cast<int>(((significand - integerBit) + (std::uint64_t{1} << (indexShift - 1))) >> indexShift);
    const LogarithmEntry& entry = LogarithmTable[index];

    // m in two parts whose products with the short divisor c are exact: the high one's lies
    // within a factor 2 of 1, so subtracting 1 is exact too, and the sum of the two is r as a
    // rounded value and its exact rest. The table holds c 2^-51 so that the high part is used
    // as the integer it is.
    const auto mHigh = static_cast<Extended>(static_cast<std::int64_t>(significand >> LogarithmDivisorBits));
    const Extended mLow = static_cast<Extended>(static_cast<std::int64_t>(significand & ((1u << LogarithmDivisorBits) - 1))) *
                          (1.0 / (1 << LogarithmDivisorBits));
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
    // The small parts summed first, so that few values wait for the polynomial.
    const Extended rests = ComputedHere(((a - s) + r) + (rRest + b));

    // ln(1 + r) - r = r^2 (-1/2 + r/3 - r^2/4 + ...) for |r| <= 2^-9 + 2^-12; doubles are close
    // enough for the coefficients, whose terms are below |r|^3.
    const Extended r2 = r * r;
    const Extended higher = r2 * ((-0.5 + r * (1.0 / 3)) + r2 * (-0.25 + r * 0.2) +
                                  (r2 * r2) * ((-1.0 / 6 + r * (1.0 / 7)) + r2 * -0.125));
    return s + (rests + higher);
}

// Zeros, negative numbers, subnormals, infinities and NaNs, out of line.
Extended LogarithmOutsideNormalRange(Extended x);

// The natural logarithm within one unit in the last place over the whole extended range, from
// exactly rounded operations only, so that every x86-64 machine gives the same bits. As the C
// library's logl: division by zero for a zero, invalid operation (and a positive NaN) for a
// negative number, NaNs pass through. Inline, as the laws call it in their innermost loops.
inline Extended Logarithm(Extended x)
{
    const ExtendedBits bits = BitsOf(x);
    // Positive, normal, and not one of the encodings the processor refuses (no integer bit).
    const bool normal = bits.signAndExponent - 1u < 0x7ffeu && (bits.significand >> 63) != 0;
    if (!normal) [[unlikely]]
        return LogarithmOutsideNormalRange(x);
    return LogarithmOfNormal(bits.significand, bits.signAndExponent - ExtendedExponentBias);
}

} // namespace taon
