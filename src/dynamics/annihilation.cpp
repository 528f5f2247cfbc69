#include "dynamics/annihilation.h"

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

// The pass of the tested one below, on operands that raise no fault: the same comparisons in the
// same order, the pairs of an even sum of slots skipped by the loop rather than a test.
void FaultFreePass(TaonState& s)
{
    const Extended d = s.AnnDistance;
    for (int k = 1; k <= s.Count; ++k) {
        for (int i = k % 2 == 1 ? 2 : 1; i <= s.Count; i += 2) {
            if (!s.Present[i] || !s.Present[k])
                continue;
            if (s.A[i] == s.A[k] && s.B[i] == s.B[k] && std::fabs(s.X[i] - s.X[k]) < d &&
                std::fabs(s.Y[i] - s.Y[k]) < d && std::fabs(s.Z[i] - s.Z[k]) < d) {
                s.Present[i] = 0;
                s.Present[k] = 0;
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
