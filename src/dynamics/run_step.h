#pragma once

#include <cstdint>

#include "dynamics/fast_step.h"
#include "dynamics/integrator.h"
#include "dynamics/probe.h"
#include "model/taon_state.h"

namespace taon {

// What one step of a run does to the ensemble and the probe, the same in the window and on the
// command line: integrate and commit, the probe, annihilation. The caller counts the steps.
// On a FloatError the state keeps what the step had written so far. A run among many that share
// the cores (a sweep) takes no helpers; the bits are the same either way.
void RunStep(TaonState& state, PicturePoints& points, ProbeValues& probe, const StepOptions& options,
             ListedValues listed, StepThreading threading = StepThreading::Auto);

// The count that follows a step's: the time count is a 32-bit register, which after 2^31 - 1
// steps wraps to the most negative value.
inline std::int32_t NextTimeCount(std::int32_t count)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

// The integrator step that runs use: the fast step, which leaves the same bits as the literal one.
void IntegrateStep(TaonState& state, PicturePoints& points, const StepOptions& options,
                   StepThreading threading = StepThreading::Auto);

} // namespace taon
