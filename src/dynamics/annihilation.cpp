#include "dynamics/annihilation.h"

#include <cfenv>
#include <cmath>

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

} // namespace

void AnnihilationPass(TaonState& s)
{
    if (!s.AnnOn)
        return;
    ClearFloatFaults();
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
