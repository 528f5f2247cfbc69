/*
 * Reduces the four probe slots to one length per step: ProbeStep gathers masses and vectors,
 * WeightedMeanLength averages them. Faults show only as floating-point flags, so these are cleared
 * first and tested after each axis and after the root. Only the figure of the listed mode is
 * overwritten.
 */
#include "dynamics/probe.h"

#include <cmath>

#include "model/float_faults.h"

namespace taon {

Extended WeightedMeanLength(const ProbeSample& sample)
{
    ClearFloatFaults();
    const auto& m = sample.masses;
    const Extended total = ((m[0] + m[1]) + m[2]) + m[3];
    std::array<Extended, 3> mean{};
    for (int axis = 0; axis < 3; ++axis) {
        const auto q = [&](int row) { return sample.components[row][axis]; };
        // With masses 1, 0, 0, 0 the mean is row 0 itself; a total of 0 faults in this division,
        // and the check below throws.
        mean[axis] = (((q(0) * m[0] + q(1) * m[1]) + q(2) * m[2]) + q(3) * m[3]) / total;
        CheckFloatFaults(mean[axis]);
    }
    Extended length = std::sqrt((mean[0] * mean[0] + mean[1] * mean[1]) + mean[2] * mean[2]);
    CheckFloatFaults(length);
    return length;
}

void ProbeStep(const TaonState& s, const PicturePoints& points, ListedValues listed, ProbeValues& probe)
{
    const bool velocities = listed == ListedValues::Velocities;
    if (!s.Present[1])
        return;
    ProbeSample sample;
    for (int row = 0; row < 4; ++row) {
        const int slot = ProbeSlots[row];
        sample.masses[row] = s.A[slot];
        sample.components[row] = velocities
                                     ? std::array<Extended, 3>{s.V[slot], s.U[slot], s.W[slot]}
                                     : std::array<Extended, 3>{points.X[slot], points.Y[slot], points.Z[slot]};
    }
    (velocities ? probe.CmSpeed : probe.CmDistance) = WeightedMeanLength(sample);
}

} // namespace taon
