/*
 * Keeps a run as sparse whole states plus the settings changes between them, and rebuilds a step
 * by running forward from a stored state. A batch reports through BeforeSteps, then AfterStep, and
 * ends with AfterSteps or Interrupted; the reports after steps move last_ and current_ on
 * together. lastSeen_ carries the expected state from one batch to the next, so that a difference
 * reveals an edit. ShowStep moves only current_, and the steps after it stay until the next
 * BeforeSteps drops them.
 */
#include "explore/run_history.h"

#include <algorithm>
#include <cstring>

#include "dynamics/run_step.h"

namespace taon {

namespace {

bool SameProbe(const ProbeValues& a, const ProbeValues& b)
{
    constexpr std::size_t ExtendedBytes = 10; // without the padding of the storage
    return std::memcmp(&a.CmDistance, &b.CmDistance, ExtendedBytes) == 0 &&
           std::memcmp(&a.CmSpeed, &b.CmSpeed, ExtendedBytes) == 0;
}

// The steps from one time count on to the next with the other, as the wrapping 32-bit count runs.
std::int64_t StepsFromCountTo(std::int32_t from, std::int32_t to)
{
    // Unsigned subtraction carries across the wrap: from 2147483647 to -2147483648 gives 1. The
    // result is never negative.
    return std::int64_t(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
}

} // namespace

RunHistory::RunHistory() : RunHistory(Limits{}) {}

RunHistory::RunHistory(Limits limits) : limits_(limits)
{
    // Keyframes fall on multiples of the interval, so zero or a negative interval is raised to 1.
    limits_.keyframeInterval = std::max<std::int64_t>(limits_.keyframeInterval, 1);
}

void RunHistory::BeforeSteps(const TaonState& state, const PicturePoints& points, const ProbeValues& probe,
                             const StepSettings& settings, std::int32_t stepCounter)
{
    Moment now{EnsembleSnapshot(state, points, stepCounter), probe};
    if (!keyframes_.empty()) {
        // The run goes on from the step its time count names, the same as the shown step unless
        // the time count was brought back some other way (an undo); a count the history does not
        // hold begins it anew, so that its steps are always numbered as the time count runs.
        const std::int64_t from = StepOfCount(stepCounter);
        // A count ahead of the last step ends here too: with last_ 1000 and count 1005 the wrapped
        // distance is 4294967291, which puts from far below a first step of 0.
        if (from < FirstStep())
            Clear();
        else if (from != current_) {
            current_ = from;
            // With no expected state, the comparison below adds a fixed keyframe whatever the
            // ensemble holds.
            lastSeen_.reset();
        }
    }
    if (keyframes_.empty()) {
        last_ = current_ = stepCounter;
        settings_ = {{last_, settings}};
        AddKeyframe(last_, true, now);
    } else {
        // A run from a past step replaces what followed it. This comes before AddKeyframe, which
        // relies on the new step not being below the last one in the list.
        if (current_ < last_)
            DropAfter(current_);
        if (!lastSeen_ || !(lastSeen_->ensemble == now.ensemble) || !SameProbe(lastSeen_->probe, now.probe))
            AddKeyframe(last_, true, now);
        if (!(settings_.back().settings == settings)) {
            // Two changes at one step leave one entry, since no step ran under the earlier
            // settings.
            if (settings_.back().step == last_)
                settings_.back().settings = settings;
            else
                settings_.push_back({last_, settings});
        }
    }
    lastSeen_ = std::move(now);
}

void RunHistory::AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                           const ProbeValues& probe)
{
    // Counting comes first, as last_ is the number the keyframe is stored under.
    CountTo(timeCount);
    if (Wanted().OnMultiple(timeCount))
        AddKeyframe(last_, false, {EnsembleSnapshot(state, points, timeCount), probe});
}

void RunHistory::AfterSteps(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                            const ProbeValues& probe)
{
    CountTo(timeCount);
    lastSeen_ = Moment{EnsembleSnapshot(state, points, timeCount), probe};
}

void RunHistory::Interrupted(std::int32_t timeCount)
{
    CountTo(timeCount);
    lastSeen_.reset();
}

void RunHistory::CountTo(std::int32_t count)
{
    // Counts may skip steps or repeat: with last_ 1000, a count of 1500 adds 500, and 1500
    // reported again by AfterSteps adds 0.
    last_ = current_ = last_ + StepsFromCountTo(static_cast<std::int32_t>(last_), count);
}

// The latest step up to the last one whose time count, as the wrapping 32-bit count, is count.
std::int64_t RunHistory::StepOfCount(std::int32_t count) const
{
    return last_ - StepsFromCountTo(count, static_cast<std::int32_t>(last_));
}

std::int64_t RunHistory::FirstStep() const { return keyframes_.empty() ? 0 : keyframes_.front().step; }

void RunHistory::AddKeyframe(std::int64_t step, bool fixed, Moment moment)
{
    // A recomputed state at or after this step may not match the state now being stored, so it can
    // no longer serve as a start.
    if (recomputed_ && recomputed_->step >= step)
        recomputed_.reset();
    if (!keyframes_.empty() && keyframes_.back().step == step) {
        // Once fixed, a keyframe stays fixed even if a regular one falls on the same step.
        keyframes_.back().fixed = keyframes_.back().fixed || fixed;
        *keyframes_.back().moment = std::move(moment);
        return;
    }
    keyframes_.push_back({step, fixed, std::make_unique<Moment>(std::move(moment))});
    KeepWithinBudget();
}

void RunHistory::DropAfter(std::int64_t step)
{
    std::erase_if(keyframes_, [step](const Keyframe& k) { return k.step > step; });
    // The entry at the step itself stays, as it governs the step that follows, and one entry is
    // left for SettingsAfter to return.
    while (settings_.size() > 1 && settings_.back().step > step)
        settings_.pop_back();
    if (recomputed_ && recomputed_->step > step)
        recomputed_.reset();
    last_ = current_ = step;
}

std::size_t RunHistory::MemoryUsed() const
{
    return keyframes_.size() * (sizeof(Keyframe) + sizeof(Moment)) + settings_.size() * sizeof(SettingsChange);
}

void RunHistory::KeepWithinBudget()
{
    // The older half is thinned first, then everything but the newest keyframe; the oldest goes
    // only when neither removes one. Each pass drops at least one keyframe, so the loop ends.
    while (MemoryUsed() > limits_.memoryBudget && keyframes_.size() > 1)
        if (!Thin(keyframes_.size() / 2) && !Thin(keyframes_.size() - 1))
            DropOldest();
}

// Drops every second keyframe that can be recomputed among those before index end (the first
// keyframe always stays); whether any went.
bool RunHistory::Thin(std::size_t end)
{
    bool dropNext = false;
    std::size_t index = 0;
    const std::size_t before = keyframes_.size();
    // The counters are captured by reference, so they hold even if the predicate is copied. With
    // five recomputable keyframes and end 5, indices 0, 1 and 3 stay while 2 and 4 go.
    std::erase_if(keyframes_, [&](const Keyframe& k) {
        const std::size_t i = index++;
        if (i == 0 || i >= end || k.fixed)
            return false;
        dropNext = !dropNext;
        return !dropNext;
    });
    return keyframes_.size() < before;
}

void RunHistory::DropOldest()
{
    keyframes_.erase(keyframes_.begin());
    const std::int64_t first = keyframes_.front().step;
    // Nothing earlier is left to recompute it from.
    keyframes_.front().fixed = true;
    // With entries at 0, 300 and 800 and the first keyframe at 500, the entry at 0 goes and the
    // one at 300 stays, as it still applies at 500.
    while (settings_.size() > 1 && settings_[1].step <= first)
        settings_.erase(settings_.begin());
    if (recomputed_ && recomputed_->step < first)
        recomputed_.reset();
}

const StepSettings& RunHistory::SettingsAfter(std::int64_t step) const
{
    // Finds the last change at or before the step: with changes at 0 and 700, step 699 gets the
    // first and step 700 the second.
    const auto next = std::upper_bound(settings_.begin(), settings_.end(), step,
                                       [](std::int64_t s, const SettingsChange& c) { return s < c.step; });
    return next == settings_.begin() ? settings_.front().settings : std::prev(next)->settings;
}

const RunHistory::Keyframe& RunHistory::KeyframeBefore(std::int64_t step) const
{
    const auto next = std::upper_bound(keyframes_.begin(), keyframes_.end(), step,
                                       [](std::int64_t s, const Keyframe& k) { return s < k.step; });
    return next == keyframes_.begin() ? keyframes_.front() : *std::prev(next);
}

RunHistory::PastState RunHistory::StateAt(std::int64_t step)
{
    if (keyframes_.empty())
        return {};
    step = std::clamp(step, FirstStep(), last_);
    const Keyframe& keyframe = KeyframeBefore(step);
    std::int64_t from = keyframe.step;
    // The steps run on copies, so looking back leaves the caller's ensemble alone.
    TaonState scratch;
    PicturePoints scratchPoints;
    std::int32_t timeCount = 0;
    ProbeValues probe;
    // The last recomputed step can be a closer start: with a keyframe at 500 and step 740 at hand,
    // step 742 takes 2 steps instead of 242.
    if (recomputed_ && recomputed_->step >= from && recomputed_->step <= step) {
        from = recomputed_->step;
        recomputed_->ensemble.RestoreInto(scratch, scratchPoints, timeCount);
        probe = recomputed_->probe;
    } else {
        keyframe.moment->ensemble.RestoreInto(scratch, scratchPoints, timeCount);
        probe = keyframe.moment->probe;
    }
    for (std::int64_t s = from; s < step; ++s) {
        // Looked up for each step, since settings can change between two keyframes.
        const StepSettings& settings = SettingsAfter(s);
        RunStep(scratch, scratchPoints, probe, settings.options, settings.listed);
        timeCount = NextTimeCount(timeCount);
    }
    recomputed_ = PastState{step, EnsembleSnapshot(scratch, scratchPoints, timeCount), probe, SettingsAfter(step)};
    return *recomputed_;
}

RunHistory::PastState RunHistory::ShowStep(std::int64_t step, TaonState& state, PicturePoints& points,
                                           std::int32_t& timeCount, ProbeValues& probe)
{
    PastState past = StateAt(step);
    past.ensemble.RestoreInto(state, points, timeCount);
    probe = past.probe;
    current_ = past.step;
    // Noted as the expected state, so a run that goes on from here unedited adds no fixed
    // keyframe.
    lastSeen_ = Moment{past.ensemble, past.probe};
    return past;
}

void RunHistory::Clear()
{
    keyframes_.clear();
    settings_.clear();
    last_ = current_ = 0;
    lastSeen_.reset();
    recomputed_.reset();
}

} // namespace taon
