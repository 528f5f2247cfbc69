#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "dynamics/probe.h"
#include "explore/step_listener.h"
#include "explore/step_settings.h"
#include "model/picture_points.h"
#include "model/taon_state.h"

namespace taon {

// Where a run of steps begins: the ensemble, its picture points, the probe figures and the time
// count its first step counts on from.
struct StepsStart {
    TaonState taons;
    PicturePoints points;
    ProbeValues probe;
    std::int32_t timeCount = 0;
};

// Consecutive steps of a run on a copy of the ensemble, so that any thread may compute them while
// the window goes on showing the last steps it took. The batch keeps the completed steps its
// listeners want as they see them and tells them afterwards, in order, on the thread that takes
// the batch.
class StepBatch {
public:
    StepBatch(const StepsStart& start, const StepSettings& settings, std::int64_t stepLimit,
              std::chrono::microseconds budget, StepsWanted kept);

    // The batch that goes on from where this one ended, with the same settings.
    StepBatch Next(std::int64_t stepLimit, StepsWanted kept) const;

    // Steps until the limit, the budget, a request to stop (looked at between steps) or a
    // floating-point fault, which leaves the batch at its last completed step with the error kept.
    void Run(const std::atomic<bool>* stopRequested = nullptr);

    const StepsStart& Start() const { return start_; }
    const StepSettings& Settings() const { return settings_; }
    // The steps the batch keeps for its listeners.
    const StepsWanted& Kept() const { return kept_; }
    // The last completed step: the end of the batch unless Fault() is set.
    const StepsStart& End() const { return end_; }
    std::int64_t Done() const { return done_; }
    // The error a step raised, or nullptr.
    std::exception_ptr Fault() const { return fault_; }
    // The last completed step: End(), unless a fault stopped the batch partway through a step,
    // whose writes End() then holds; the completed steps are then taken again from the start.
    StepsStart LastCompleted() const;

    // Where each probe slot that annihilation removed in this batch was at the step before: the
    // picture keeps the pixel it last drew such a taon at.
    using VanishedProbePoints = std::array<std::optional<std::array<Extended, 3>>, ProbeSlots.size()>;
    const VanishedProbePoints& VanishedProbes() const { return vanished_; }

    // BeforeSteps, AfterStep for each kept step the listener wants, then AfterSteps, or
    // Interrupted after a fault.
    void Tell(const std::vector<StepListener*>& listeners) const;

private:
    // What a kept step changed of the slots present when the batch began.
    struct StepRecord {
        std::int32_t timeCount;
        ProbeValues probe;
    };
    void Record(const StepsStart& after);
    // Brings into, a state of the batch before the step of the record, to that step.
    void Replay(std::size_t record, StepsStart& into) const;

    StepsStart start_;
    StepSettings settings_;
    std::int64_t stepLimit_;
    std::chrono::microseconds budget_;
    StepsWanted kept_;
    StepsStart end_;
    std::int64_t done_ = 0;
    std::exception_ptr fault_;
    VanishedProbePoints vanished_{};

    // The slots from the first to the last present at the start: no other slot changes in a run.
    int firstRecorded_ = 1, recordedSlots_ = 0;
    std::vector<StepRecord> steps_;     // per kept step
    std::vector<Extended> values_;      // per kept step: X, Y, Z, V, U, W of the recorded slots
    std::vector<std::uint8_t> present_; // per kept step: Present of the recorded slots
};

} // namespace taon
