#include "model/sine_cosine.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/extended_bits.h"
#include "model/sine_cosine_constants.h"

namespace taon {

namespace {

// Below it sin x rounds to x and cos x to 1.
constexpr Extended NegligibleBelow = 0x1p-33L;
// From here on only the deterministic reduction applies.
constexpr Extended AccurateBelow = 0x1p32L;

// x = k pi/2 + r, with r = high + low (|low| within an ulp of high) and |r| <= pi/4 + tiny.
struct Reduced {
    Extended high, low;
    int quadrant; // k mod 4
};

// a + b = sum + rest exactly.
struct TwoSum {
    Extended sum, rest;
};
TwoSum AddExactly(Extended a, Extended b)
{
    const Extended sum = a + b;
    const Extended bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

Reduced ReduceAccurately(Extended x)
{
    if (std::fabs(x) <= QuarterPi)
        return {x, 0, 0};
    const Extended shifted = x * TwoOverPi + RoundingShift;
    const std::int64_t k = ShiftedInteger(shifted);
    const Extended kf = shifted - RoundingShift;
    // Each k * piece below is exact, and so is x - k * piece1; the rest is summed with its errors.
    const TwoSum first = AddExactly(x - kf * HalfPiPiece1, -(kf * HalfPiPiece2));
    const TwoSum second = AddExactly(first.sum, -(kf * HalfPiPiece3));
    const Extended tail = ((first.rest + second.rest) - kf * HalfPiPiece4) - kf * HalfPiPiece5;
    const TwoSum r = AddExactly(second.sum, tail);
    return {r.sum, r.rest, static_cast<int>(k & 3)};
}

// x minus the largest multiple of TwoPi below it, for finite |x| >= 2^32, computed exactly on the
// significands; the sign of x is kept.
Extended ReduceDeterministically(Extended x)
{
    const ExtendedBits xBits = BitsOf(std::fabs(x));
    const ExtendedBits periodBits = BitsOf(TwoPi);
    const std::uint64_t period = periodBits.significand;
    int excess = xBits.signAndExponent - periodBits.signAndExponent;
    std::uint64_t remainder = xBits.significand % period;
    while (excess > 0) {
        const int step = excess < 63 ? excess : 63;
        remainder = static_cast<std::uint64_t>((static_cast<unsigned __int128>(remainder) << step) % period);
        excess -= step;
    }
    const Extended reduced = static_cast<Extended>(remainder) * PowerOfTwo(periodBits.signAndExponent - ExtendedExponentBias - 63);
    return x < 0 ? -reduced : reduced;
}

// A value split into two halves of at most 32 significant bits, whose products are exact.
struct Halves {
    Extended upper, lower;
};
Halves Split(Extended a)
{
    const Extended spread = a * 0x1.00000001p32L;
    const Extended upper = spread - (spread - a);
    return {upper, a - upper};
}

// The rest of the rounded product p of a and b: a b = p + rest exactly.
Extended ProductRest(Halves a, Halves b, Extended p)
{
    return ((a.upper * b.upper - p) + (a.upper * b.lower + a.lower * b.upper)) + a.lower * b.lower;
}

// What both kernels need of the reduced argument: high^2 = z + zRest exactly.
struct Square {
    Halves high;
    Extended z, zRest;
};
Square SquareOf(const Reduced& r)
{
    const Halves high = Split(r.high);
    const Extended z = r.high * r.high;
    return {high, z, ProductRest(high, high, z)};
}

// sin and cos of high + low for |high + low| <= pi/4 + tiny.
Extended SineKernel(const Reduced& r, const Square& q)
{
    const Extended* s = SineCoefficients;
    const Extended z = q.z;
    const Extended z2 = z * z;
    const Extended z4 = z2 * z2;
    const Extended poly = ((z * s[1]) + z2 * (s[2] + z * s[3])) +
                          z4 * (((s[4] + z * s[5]) + z2 * (s[6] + z * s[7])) + z4 * s[8]);
    // high^3 = cube + cubeRest to a few ulps of the rest, so that the largest term, -high^3/6,
    // is rounded once.
    const Extended cube = r.high * z;
    const Extended cubeRest = ProductRest(q.high, Split(z), cube) + r.high * q.zRest;
    const Extended small = (r.low - r.low * z * 0.5L) + (s[0] * cubeRest + cube * poly);
    return r.high + (s[0] * cube + small);
}

Extended CosineKernel(const Reduced& r, const Square& q)
{
    const Extended* c = CosineCoefficients;
    const Extended z = q.z;
    const Extended z2 = z * z;
    const Extended z4 = z2 * z2;
    const Extended poly = ((c[0] + z * c[1]) + z2 * (c[2] + z * c[3])) +
                          z4 * (((c[4] + z * c[5]) + z2 * (c[6] + z * c[7])) + z4 * c[8]);
    // 1 - z/2 with its exact rest.
    const Extended half = 0.5L * z;
    const Extended w = 1 - half;
    const Extended wRest = (1 - w) - half;
    return w + (wRest + ((z2 * poly - 0.5L * q.zRest) - r.high * r.low));
}

Reduced Reduce(Extended x)
{
    return std::fabs(x) < AccurateBelow ? ReduceAccurately(x) : ReduceAccurately(ReduceDeterministically(x));
}

enum class Which { Sine, Cosine };

// Whether x is a NaN, an infinity or negligible, and then the result.
bool Unusual(Extended x, Which which, Extended& result)
{
    const Extended magnitude = std::fabs(x);
    // Quiet comparisons: a NaN raises nothing.
    if (std::isgreaterequal(magnitude, NegligibleBelow) && std::isless(magnitude, AccurateBelow))
        return false;
    if (std::isnan(x)) {
        result = x + x;
        return true;
    }
    if (std::isinf(x)) {
        result = x - x;
        return true;
    }
    if (magnitude >= NegligibleBelow)
        return false;
    if (which == Which::Cosine) {
        result = 1;
    } else {
        // A subnormal argument raises underflow, as the library's does.
        result = magnitude < std::numeric_limits<Extended>::min() ? x * AtRunTime(1 - 0x1p-64L) : x;
    }
    return true;
}

Extended SineOfReduced(const Reduced& r, const Square& q, int quadrant)
{
    switch (quadrant) {
    case 0:
        return SineKernel(r, q);
    case 1:
        return CosineKernel(r, q);
    case 2:
        return -SineKernel(r, q);
    default:
        return -CosineKernel(r, q);
    }
}

} // namespace

Extended Sine(Extended x)
{
    Extended result;
    if (Unusual(x, Which::Sine, result))
        return result;
    const Reduced r = Reduce(x);
    return SineOfReduced(r, SquareOf(r), r.quadrant);
}

Extended Cosine(Extended x)
{
    Extended result;
    if (Unusual(x, Which::Cosine, result))
        return result;
    const Reduced r = Reduce(x);
    return SineOfReduced(r, SquareOf(r), (r.quadrant + 1) & 3);
}

SineAndCosine SineCosine(Extended x)
{
    Extended sine = 0, cosine = 0;
    if (Unusual(x, Which::Sine, sine)) {
        Unusual(x, Which::Cosine, cosine);
        return {sine, cosine};
    }
    const Reduced r = Reduce(x);
    const Square q = SquareOf(r);
    return {SineOfReduced(r, q, r.quadrant), SineOfReduced(r, q, (r.quadrant + 1) & 3)};
}

} // namespace taon
