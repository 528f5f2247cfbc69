#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "dynamics/fast_step.h"
#include "dynamics/integrator.h"
#include "model/taon_state.h"

namespace taon {

// How the taons' parameters relate: the fast step shares work between taons with the same B.
enum class Parameters {
    Equal,    // every taon has the same A and B
    Distinct, // every taon its own A and B
    SharedB,  // own A, B one of two values
};

// What a step works on in these comparisons: the ensemble, and the picture points its commit writes.
struct SteppedState : TaonState {
    PicturePoints points;
};

// A random ensemble of `present` taons with positions in a cube of half-width `spread` and
// velocities up to 1. Slots 3, 10, 42 and 46 always hold a taon (an odd and an even slot, one that
// Blockade moves along x, one it holds); the others are scattered over all 48 slots. Absent slots
// sit on top of present taons with NaN parameters, so taking part in anything would show.
SteppedState RandomState(int present, Parameters parameters, std::uint64_t seed, Extended spread = 3);

// Equal when every field of the state and every point has the same bytes (the 10 bytes of each
// extended value).
testing::AssertionResult SameState(const SteppedState& expected, const SteppedState& actual);

// Equal when every entry of both records has the same 10 bytes.
testing::AssertionResult SameAccelerations(const StepAccelerations& expected, const StepAccelerations& actual);

// What a step ended with: empty when it completed, otherwise the FloatError's text.
std::string StepOutcome(void (*step)(SteppedState&, const StepOptions&, StepAccelerations*, StepThreading),
                        SteppedState& state, const StepOptions& options, StepAccelerations& accelerations,
                        StepThreading threading);

// The two steps with one signature, for StepOutcome.
void LiteralStep(SteppedState& state, const StepOptions& options, StepAccelerations* accelerations, StepThreading);
void FastStep(SteppedState& state, const StepOptions& options, StepAccelerations* accelerations,
              StepThreading threading);

} // namespace taon
