/*
 * Gives the logarithm's results and status flags for arguments the inline path turns away.
 */
#include "model/logarithm.h"

#include <cmath>
#include <limits>

namespace taon {

Extended LogarithmOutsideNormalRange(Extended x)
{
    if (std::isnan(x))
        return x + x;
    if (x == 0)
        return -1 / AtRunTime(0);
    // 0/0 raises invalid; fabs clears the NaN's sign.
    if (x < 0)
        return std::fabs((x - x) / AtRunTime(0));
    if (x == std::numeric_limits<Extended>::infinity())
        return x;
    // Subnormal: scaled into the normal range exactly.
    const ExtendedBits bits = BitsOf(x * 0x1p64L);
    // Subtracting 64 undoes the scaling: 2^-16400 arrives as 2^-16336.
    return LogarithmOfNormal(bits.significand, bits.signAndExponent - ExtendedExponentBias - 64);
}

} // namespace taon
