#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dynamics/probe.h"
#include "explore/ensemble_snapshot.h"
#include "explore/step_listener.h"
#include "explore/step_settings.h"
#include "model/taon_state.h"

namespace taon {

// The history of the runs: every step since the first run can be brought back exactly. Whole
// states (keyframes) are kept at the steps whose time count is a multiple of the keyframe
// interval, the only steps it needs to hear of, and wherever something changed between two steps
// (an edit, a file opened, dt, annihilation, a fault); the settings of the steps are kept where
// they changed. A past step is recomputed from the keyframe before it with the settings then in
// force, which leaves the same bits as the run did, since steps are exact.
//
// Steps are numbered as the time count counts them, from the count the first run started at, on
// through every step the runs did; the number goes on across runs. The history belongs to one
// document: whoever replaces the document clears it. Memory is bounded: when the keyframes exceed the budget,
// every second one of the older half is dropped (going back there then takes longer), and when
// only keyframes that cannot be recomputed are left, the oldest part of the history goes.
class RunHistory : public StepListener {
public:
    struct Limits {
        std::int64_t keyframeInterval = 500;      // steps between two keyframes of a steady run
        std::size_t memoryBudget = 64u << 20;    // bytes for keyframes
    };

    // A past step as it was: the ensemble, the probe figures and the settings its next step uses.
    struct PastState {
        std::int64_t step = 0;
        EnsembleSnapshot ensemble;
        ProbeValues probe;
        StepSettings settings;
    };

    RunHistory();
    explicit RunHistory(Limits limits);

    StepsWanted Wanted() const override { return {.countMultiple = limits_.keyframeInterval}; }
    // Before a batch of run steps, with the state it starts from and what its steps depend on.
    // stepCounter is the time count its first step counts on from, and the step of the history it
    // goes on from. When the state is not the one the history last saw (it was edited, a past step
    // shown) a keyframe is kept; steps after the step it goes on from are dropped.
    void BeforeSteps(const TaonState& state, const PicturePoints& points, const ProbeValues& probe,
                     const StepSettings& settings, std::int32_t stepCounter) override;
    // After a step of the batch, with the time count it set; any step will do, those on the
    // keyframe interval are kept.
    void AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                   const ProbeValues& probe) override;
    // After the batch's last completed step: the state the next batch should find.
    void AfterSteps(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                    const ProbeValues& probe) override;
    // A fault left the state in the middle of the step after this count's: the next batch keeps
    // it as a keyframe.
    void Interrupted(std::int32_t timeCount) override;

    bool Empty() const { return keyframes_.empty(); }
    std::int64_t FirstStep() const;
    std::int64_t LastStep() const { return last_; }
    // The step the ensemble is at: the last one, or the past step shown last.
    std::int64_t CurrentStep() const { return current_; }

    // Recomputes a step (clamped to the history; an empty history gives an empty state).
    PastState StateAt(std::int64_t step);
    // Makes a past step the present: the ensemble, the picture points, the time count and the probe
    // get its values, and the next run continues from it. Returns it with the settings its next
    // step used.
    PastState ShowStep(std::int64_t step, TaonState& state, PicturePoints& points, std::int32_t& timeCount,
                       ProbeValues& probe);

    std::size_t KeyframeCount() const { return keyframes_.size(); }
    std::size_t MemoryUsed() const;
    std::size_t MemoryBudget() const { return limits_.memoryBudget; }
    std::int64_t KeyframeInterval() const { return limits_.keyframeInterval; }

    void Clear();

private:
    struct Moment {
        EnsembleSnapshot ensemble;
        ProbeValues probe;
    };
    struct Keyframe {
        std::int64_t step;
        // Kept where the ensemble changed between steps: such a state cannot be recomputed.
        bool fixed;
        std::unique_ptr<Moment> moment;
    };
    struct SettingsChange {
        std::int64_t step; // the settings of the steps after this one
        StepSettings settings;
    };

    std::int64_t StepOfCount(std::int32_t count) const;
    // The history's steps go on to the step this count names, the first after the last with it.
    void CountTo(std::int32_t count);
    void DropAfter(std::int64_t step);
    void AddKeyframe(std::int64_t step, bool fixed, Moment moment);
    void KeepWithinBudget();
    bool Thin(std::size_t end);
    void DropOldest();
    const StepSettings& SettingsAfter(std::int64_t step) const;
    const Keyframe& KeyframeBefore(std::int64_t step) const;

    Limits limits_;
    std::vector<Keyframe> keyframes_;        // by step
    std::vector<SettingsChange> settings_;   // by step; the first at or before the first keyframe
    std::int64_t last_ = 0;
    std::int64_t current_ = 0;
    std::optional<Moment> lastSeen_;         // the state at current_, as the history knows it
    std::optional<PastState> recomputed_;    // the last step recomputed: a start for the next one
};

} // namespace taon
