#include "dynamics/annihilation.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/float_faults.h"

namespace taon {

namespace {

// Comparisons of the pass treat an unordered operand (a NaN or an unnormal pattern) as an invalid
// operation, as the hardware comparison does.
void RequireOrdered(Extended a, Extended b)
{
    if (std::isunordered(a, b))
        ThrowFloatFault(FE_INVALID);
}

bool SameParameters(const TaonState& s, int i, int k)
{
    RequireOrdered(s.A[i], s.A[k]);
    if (s.A[i] != s.A[k])
        return false;
    RequireOrdered(s.B[i], s.B[k]);
    return s.B[i] == s.B[k];
}

bool Closer(Extended a, Extended b, Extended distance)
{
    // The difference of two far-apart coordinates can overflow; that is a fault like any other.
    Extended gap = std::fabs(a - b);
    CheckFloatFaults(gap);
    RequireOrdered(gap, distance);
    return gap < distance;
}

// An encoding that a comparison, and a difference with another such, take without a fault:
// finite, not an unnormal (an integer bit clear above the smallest exponent, which the hardware
// treats as invalid), and for a coordinate below 2^16382, so that no difference overflows.
bool PlainOperand(const Extended& value, bool coordinate)
{
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    const int exponent = signAndExponent & 0x7fff;
    if (exponent == 0x7fff || (exponent != 0 && (significand >> 63) == 0))
        return false;
    return !coordinate || exponent < 0x7ffd;
}

// Whether the pass can raise no fault: then it needs no test after each operation.
bool FaultFree(const TaonState& s)
{
    if (!PlainOperand(s.AnnDistance, false))
        return false;
    for (int slot = 1; slot <= s.Count; ++slot)
        if (s.Present[slot] &&
            !(PlainOperand(s.A[slot], false) && PlainOperand(s.B[slot], false) && PlainOperand(s.X[slot], true) &&
              PlainOperand(s.Y[slot], true) && PlainOperand(s.Z[slot], true)))
            return false;
    return true;
}

// Whether a pair's x coordinates can be within the distance, told from their doubles: a pair whose
// doubles lie farther apart than the distance by more than every rounding there may be (the
// conversions, the doubles' difference, and an extended difference rounded to as few as 24 bits or
// towards either side) is farther apart in extended too. Far cheaper than the extended difference,
// and most pairs are far apart on x. Coordinates or a distance beyond the range of doubles turn the
// sieve off.
class XSieve {
public:
    explicit XSieve(const TaonState& s)
    {
        const Extended d = s.AnnDistance;
        on_ = std::fabs(d) < InRange;
        double largest = 0;
        for (int slot = 1; on_ && slot <= s.Count; ++slot) {
            if (!s.Present[slot])
                continue;
            on_ = std::fabs(s.X[slot]) < InRange;
            x_[slot] = on_ ? static_cast<double>(s.X[slot]) : 0;
            largest = std::max(largest, std::fabs(x_[slot]));
        }
        if (on_)
            reach_ = static_cast<double>(d) * (1 + 0x1p-20) + largest * 0x1p-49 + 0x1p-1000;
    }

    // The slots 1 to count (bit i for slot i) whose x may be within the distance of slot k's.
    std::uint64_t MayBeClose(int k, int count) const
    {
        if (!on_)
            return ((std::uint64_t{1} << (count + 1)) - 1) & ~std::uint64_t{1};
        std::uint64_t close = 0;
        for (int i = 1; i <= count; ++i)
            close |= std::uint64_t{std::fabs(x_[i] - x_[k]) <= reach_} << i;
        return close;
    }

private:
    static constexpr Extended InRange = 0x1p1000L;
    bool on_ = true;
    SlotArray<double> x_{};
    double reach_ = 0;
};

// The pass of the tested one below, on operands that raise no fault: the same comparisons in the
// same order, the pairs of an even sum of slots skipped by the loop rather than a test, and those
// far apart on x by the sieve.
void FaultFreePass(TaonState& s)
{
    const Extended d = s.AnnDistance;
    const XSieve sieve(s);
    // Every other slot, from 1 or from 2.
    constexpr std::uint64_t OddSlots = 0xAAAAAAAAAAAAAAAA, EvenSlots = OddSlots >> 1 & ~std::uint64_t{1};
    for (int k = 1; k <= s.Count; ++k) {
        if (!s.Present[k])
            continue;
        // The partners in increasing order, as the loop over them all would meet them.
        std::uint64_t partners = sieve.MayBeClose(k, s.Count) & (k % 2 == 1 ? EvenSlots : OddSlots);
        for (; partners != 0; partners &= partners - 1) {
            const int i = std::countr_zero(partners);
            if (!s.Present[i])
                continue;
            if (s.A[i] == s.A[k] && s.B[i] == s.B[k] && std::fabs(s.X[i] - s.X[k]) < d &&
                std::fabs(s.Y[i] - s.Y[k]) < d && std::fabs(s.Z[i] - s.Z[k]) < d) {
                s.Present[i] = 0;
                s.Present[k] = 0;
                break; // k has gone: no further pair of it is compared
            }
        }
    }
}

} // namespace

void AnnihilationPass(TaonState& s)
{
    if (!s.AnnOn)
        return;
    ClearFloatFaults();
    if (FaultFree(s)) {
        FaultFreePass(s);
        return;
    }
    for (int k = 1; k <= s.Count; ++k) {
        for (int i = 1; i <= s.Count; ++i) {
            if (i == k || !s.Present[i] || !s.Present[k] || (i + k) % 2 == 0)
                continue;
            if (SameParameters(s, i, k) && Closer(s.X[i], s.X[k], s.AnnDistance) &&
                Closer(s.Y[i], s.Y[k], s.AnnDistance) && Closer(s.Z[i], s.Z[k], s.AnnDistance)) {
                s.Present[i] = 0;
                s.Present[k] = 0;
            }
        }
    }
}

} // namespace taon
