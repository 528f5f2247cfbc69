#include "explore/step_batch.h"

#include <algorithm>

#include "dynamics/run_step.h"
#include "model/errors.h"

namespace taon {

namespace {

// The components a step commits, in the order they are recorded: positions, then velocities.
constexpr std::array<ExtendedSlots TaonState::*, 2 * Axes> RecordedValues{
    &TaonState::X, &TaonState::Y, &TaonState::Z, &TaonState::V, &TaonState::U, &TaonState::W};

// Looking at the clock costs as much as a small step: after small steps it is enough to look
// every few steps, after large ones it must be every step.
constexpr std::int64_t StepsPerClockLook = 8;
constexpr std::chrono::microseconds SmallStep(20);

} // namespace

StepBatch::StepBatch(const StepsStart& start, const StepSettings& settings, std::int64_t stepLimit,
                     std::chrono::microseconds budget, StepsWanted kept)
    : start_(start), settings_(settings), stepLimit_(stepLimit), budget_(budget), kept_(kept), end_(start)
{
    int last = 0;
    for (int slot = start.taons.Count; slot >= 1 && last == 0; --slot)
        if (start.taons.Present[slot])
            last = slot;
    while (firstRecorded_ < last && !start.taons.Present[firstRecorded_])
        ++firstRecorded_;
    recordedSlots_ = last == 0 ? 0 : last - firstRecorded_ + 1;
}

StepBatch StepBatch::Next(std::int64_t stepLimit, StepsWanted kept) const
{
    StepBatch next(end_, settings_, stepLimit, budget_, kept);
    if (kept != kept_)
        return next;
    // Room for about as many steps as this batch kept, so that keeping them copies nothing twice.
    const std::int64_t records = std::int64_t(steps_.size());
    const std::size_t steps = static_cast<std::size_t>(std::min(stepLimit, records + records / 4 + 1));
    next.steps_.reserve(steps);
    next.values_.reserve(steps * RecordedValues.size() * static_cast<std::size_t>(next.recordedSlots_));
    next.present_.reserve(steps * static_cast<std::size_t>(next.recordedSlots_));
    return next;
}

void StepBatch::Run(const std::atomic<bool>* stopRequested)
{
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto deadline = started + budget_;
    std::int64_t lookEvery = 1;
    const auto timeIsUp = [&] {
        if (done_ % lookEvery != 0)
            return false;
        const auto now = Clock::now();
        if (done_ == 1 && now - started < SmallStep)
            lookEvery = StepsPerClockLook;
        return now >= deadline;
    };
    TaonState& taons = end_.taons;
    PicturePoints& points = end_.points;
    // Only annihilation removes a taon in a run.
    const bool watchProbes = taons.AnnOn != 0;
    VanishedProbePoints before{};
    try {
        while (done_ < stepLimit_ && !(stopRequested && stopRequested->load(std::memory_order_relaxed))) {
            if (watchProbes)
                for (std::size_t k = 0; k < ProbeSlots.size(); ++k) {
                    const int slot = ProbeSlots[k];
                    before[k].reset();
                    if (taons.Present[slot])
                        before[k] = {points.X[slot], points.Y[slot], points.Z[slot]};
                }
            RunStep(taons, points, end_.probe, settings_.options, settings_.listed);
            end_.timeCount = NextTimeCount(end_.timeCount);
            ++done_;
            if (kept_.Keeps(end_.timeCount))
                Record(end_);
            if (watchProbes)
                for (std::size_t k = 0; k < ProbeSlots.size(); ++k)
                    if (before[k] && !taons.Present[ProbeSlots[k]])
                        vanished_[k] = before[k];
            if (timeIsUp())
                break;
        }
    } catch (const TaonError&) {
        // The state keeps what the faulting step wrote before its fault; the time count is the
        // last completed step's.
        fault_ = std::current_exception();
    }
}

// Whole runs of slots are copied: a step is then recorded in a fraction of its own time.
void StepBatch::Record(const StepsStart& after)
{
    steps_.push_back({after.timeCount, after.probe});
    const int end = firstRecorded_ + recordedSlots_;
    for (const auto component : RecordedValues)
        values_.insert(values_.end(), &(after.taons.*component)[firstRecorded_], &(after.taons.*component)[end]);
    present_.insert(present_.end(), &after.taons.Present[firstRecorded_], &after.taons.Present[end]);
}

// The commit writes the committed value, its working copy and the picture point of every
// component the step moved, which are all three of the free slots and x alone of those Blockade
// lets move along x, of the taons present before the step. A taon that annihilation removed keeps
// what its last commit wrote, so the steps between two kept ones need no record.
void StepBatch::Replay(std::size_t record, StepsStart& into) const
{
    TaonState& taons = into.taons;
    const SlotRange free = FreeSlots(taons.Count, settings_.options.blockade);
    const SlotRange alongX = AlongXSlots(taons.Count);
    const std::size_t slots = static_cast<std::size_t>(recordedSlots_);
    const Extended* values = &values_[record * slots * RecordedValues.size()];
    const std::uint8_t* present = &present_[record * slots];
    for (std::size_t k = 0; k < slots; ++k) {
        const int slot = firstRecorded_ + static_cast<int>(k);
        const int axes = slot >= free.first && slot <= free.last                                 ? Axes
                         : settings_.options.blockade && slot >= alongX.first && slot <= alongX.last ? 1
                                                                                                     : 0;
        if (taons.Present[slot])
            for (int axis = 0; axis < axes; ++axis) {
                SetPosition(taons, into.points, axis, slot, values[static_cast<std::size_t>(axis) * slots + k]);
                SetVelocity(taons, axis, slot, values[static_cast<std::size_t>(Axes + axis) * slots + k]);
            }
        taons.Present[slot] = present[k];
    }
    into.probe = steps_[record].probe;
    into.timeCount = steps_[record].timeCount;
}

// Steps are exact: taking them again from the start leaves the same bits. A fault is rare enough
// for that to cost less than keeping every step in case of one.
StepsStart StepBatch::LastCompleted() const
{
    if (!fault_)
        return end_;
    StepsStart completed = start_;
    for (std::int64_t step = 0; step < done_; ++step) {
        RunStep(completed.taons, completed.points, completed.probe, settings_.options, settings_.listed);
        completed.timeCount = NextTimeCount(completed.timeCount);
    }
    return completed;
}

void StepBatch::Tell(const std::vector<StepListener*>& listeners) const
{
    if (listeners.empty())
        return;
    std::vector<StepsWanted> wanted;
    for (StepListener* listener : listeners) {
        wanted.push_back(listener->Wanted());
        listener->BeforeSteps(start_.taons, start_.points, start_.probe, settings_, start_.timeCount);
    }
    StepsStart now = start_;
    for (std::size_t record = 0; record < steps_.size(); ++record) {
        Replay(record, now);
        for (std::size_t k = 0; k < listeners.size(); ++k)
            if (wanted[k].HearsOf(kept_, now.timeCount))
                listeners[k]->AfterStep(now.taons, now.points, now.timeCount, now.probe);
    }
    for (StepListener* listener : listeners) {
        if (fault_)
            listener->Interrupted(end_.timeCount);
        else
            listener->AfterSteps(end_.taons, end_.points, end_.timeCount, end_.probe);
    }
}

} // namespace taon
