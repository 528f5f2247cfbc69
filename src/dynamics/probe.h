#pragma once

#include <array>

#include "model/listed_values.h"
#include "model/taon_state.h"

namespace taon {

// The centre of mass of slots 1, 3, 5 and 7, weighted by A.
inline constexpr std::array<int, 4> ProbeSlots{1, 3, 5, 7};

struct ProbeValues {
    Extended CmDistance = 0; // distance of the centre from the origin
    Extended CmSpeed = 0;    // magnitude of the mass-weighted mean velocity
};

// One row per probe slot: the three components and the mass.
struct ProbeSample {
    std::array<std::array<Extended, 3>, 4> components{};
    std::array<Extended, 4> masses{};
};

// Length of the mass-weighted mean of the sample's vectors. Throws FloatError when the masses sum to 0.
Extended WeightedMeanLength(const ProbeSample& sample);

// The run step's part: from the picture points (or, with velocities listed, the velocities)
// recomputes the figure of the listing's mode; nothing when slot 1 holds no taon.
void ProbeStep(const TaonState& state, const PicturePoints& points, ListedValues listed, ProbeValues& probe);

} // namespace taon
