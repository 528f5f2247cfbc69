#pragma once

#include <cstdint>
#include <vector>

#include "dynamics/probe.h"
#include "explore/step_settings.h"
#include "model/taon_state.h"

namespace taon {

// The steps of a run whose state a listener wants to hear of. Keeping a step's state costs about
// as much as a twentieth of the step at 48 taons, so a run keeps only those someone wants.
struct StepsWanted {
    bool everyStep = false;
    // The steps whose time count is a multiple of this (0: none), whether or not every step is kept.
    std::int64_t countMultiple = 0;

    bool OnMultiple(std::int32_t timeCount) const { return countMultiple > 0 && timeCount % countMultiple == 0; }
    // Whether a batch that keeps these steps keeps the step that set this count.
    bool Keeps(std::int32_t timeCount) const { return everyStep || OnMultiple(timeCount); }
    // Whether a listener with these wishes hears of a step a batch kept: every step only from a
    // batch that kept every step, never a few of them.
    bool HearsOf(const StepsWanted& kept, std::int32_t timeCount) const
    {
        return (everyStep && kept.everyStep) || OnMultiple(timeCount);
    }
    bool operator==(const StepsWanted&) const = default;
};

class StepListener;
// What a run keeps so that each of the listeners hears of the steps it wants.
StepsWanted WantedByAny(const std::vector<StepListener*>& listeners);

// Follows a run, for what keeps track of it (the trails, the history, the plots).
class StepListener {
public:
    virtual ~StepListener() = default;
    // Asked before the steps are taken, and again before they are told: a listener whose wish
    // changed meanwhile hears of the steps kept for the wish it has now.
    virtual StepsWanted Wanted() const = 0;
    // Before a batch of steps: the state it starts from, what its steps depend on, and the time
    // count its first step counts on from.
    virtual void BeforeSteps(const TaonState&, const PicturePoints&, const ProbeValues&, const StepSettings&,
                             std::int32_t /*stepCounter*/)
    {
    }
    // After each wanted step of the batch, with the time count it set: every step of a batch that
    // kept them all, to a listener that wants every step; the steps on its count multiple to any.
    virtual void AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                           const ProbeValues& probe) = 0;
    // After the last completed step of the batch.
    virtual void AfterSteps(const TaonState&, const PicturePoints&, std::int32_t /*timeCount*/, const ProbeValues&) {}
    // A fault stopped the run after the step with this time count, in the middle of the next
    // step or in the drawing of this one.
    virtual void Interrupted(std::int32_t /*timeCount*/) {}
};

} // namespace taon
