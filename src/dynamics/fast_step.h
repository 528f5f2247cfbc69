#pragma once

#include "dynamics/integrator.h"
#include "model/taon_state.h"

namespace taon {

// Whether the fast step lets helper threads, one per further core, share the work of its pairs.
// The calling thread never waits on a helper the system has not scheduled, so on a busy machine
// the helpers cost little and gain little.
enum class StepThreading {
    Auto,         // for ensembles large enough, with or without, whichever has lately been faster
    SingleThread, // always on the calling thread alone
    AllCores,     // always with the helpers
};

// The same step as IntegrateStepLiteral, with the same bits in every field it writes and the same
// accelerations, but each pair of taons computes its distance and the parts of its radial factor
// once, for all three components and for both taons where they are the same bits, and the pairs
// are spread over the cores in a fixed order. Like the literal step it expects the floating-point
// fault flags cleared; on a fault it redoes the step literally from its untouched starting state,
// which leaves the same partial state and throws the same FloatError.
void IntegrateStepFast(TaonState& state, PicturePoints& points, const StepOptions& options,
                       StepAccelerations* accelerations = nullptr, StepThreading threading = StepThreading::Auto);

} // namespace taon
