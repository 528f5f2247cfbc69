#pragma once

#include <cstdint>

#include "dynamics/probe.h"
#include "explore/step_settings.h"
#include "model/taon_state.h"

namespace taon {

// Follows a run step by step, for what keeps track of it (the trails, the history).
class StepListener {
public:
    virtual ~StepListener() = default;
    // Before a batch of steps: the state it starts from, what its steps depend on, and the time
    // count its first step counts on from.
    virtual void BeforeSteps(const TaonState& state, const PicturePoints& points, const ProbeValues& probe,
                             const StepSettings& settings, std::int32_t stepCounter) = 0;
    // After each completed step, with the time count it set.
    virtual void AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                           const ProbeValues& probe) = 0;
    // After the last completed step of the batch.
    virtual void AfterSteps(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                            const ProbeValues& probe) = 0;
    // A fault stopped the batch in the middle of a step.
    virtual void Interrupted() = 0;
};

} // namespace taon
