#include "explore/step_batch.h"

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
                     std::chrono::microseconds budget)
    : start_(start), settings_(settings), stepLimit_(stepLimit), budget_(budget), end_(start)
{
    for (int slot = 1; slot <= start.taons.Count; ++slot)
        if (start.taons.Present[slot])
            recordedSlots_.push_back(static_cast<std::uint8_t>(slot));
}

StepBatch StepBatch::Next(std::int64_t stepLimit) const { return StepBatch(end_, settings_, stepLimit, budget_); }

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
            // The count is a 32-bit register: after 2^31 - 1 steps it wraps to the most negative value.
            end_.timeCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(end_.timeCount) + 1u);
            ++done_;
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

void StepBatch::Record(const StepsStart& after)
{
    steps_.push_back({after.timeCount, after.probe});
    for (const std::uint8_t slot : recordedSlots_) {
        for (const auto values : RecordedValues)
            values_.push_back((after.taons.*values)[slot]);
        present_.push_back(after.taons.Present[slot]);
    }
}

// Brings into, the state after step - 1, to the state after step: the commit writes the
// committed value, its working copy and the picture point of every component the step moved,
// which are all three of the free slots and x alone of those Blockade lets move along x, of the
// taons present before the step.
void StepBatch::Replay(std::int64_t step, StepsStart& into) const
{
    TaonState& taons = into.taons;
    const SlotRange free = FreeSlots(taons.Count, settings_.options.blockade);
    const SlotRange alongX = AlongXSlots(taons.Count);
    const std::size_t slots = recordedSlots_.size();
    for (std::size_t k = 0; k < slots; ++k) {
        const int slot = recordedSlots_[k];
        const Extended* values = &values_[(static_cast<std::size_t>(step) * slots + k) * RecordedValues.size()];
        const int axes = slot >= free.first && slot <= free.last                                 ? Axes
                         : settings_.options.blockade && slot >= alongX.first && slot <= alongX.last ? 1
                                                                                                     : 0;
        if (taons.Present[slot])
            for (int axis = 0; axis < axes; ++axis) {
                SetPosition(taons, into.points, axis, slot, values[axis]);
                SetVelocity(taons, axis, slot, values[Axes + axis]);
            }
        taons.Present[slot] = present_[static_cast<std::size_t>(step) * slots + k];
    }
    into.probe = steps_[static_cast<std::size_t>(step)].probe;
    into.timeCount = steps_[static_cast<std::size_t>(step)].timeCount;
}

void StepBatch::Tell(const std::vector<StepListener*>& listeners) const
{
    if (listeners.empty())
        return;
    for (StepListener* listener : listeners)
        listener->BeforeSteps(start_.taons, start_.points, start_.probe, settings_, start_.timeCount);
    StepsStart now = start_;
    for (std::int64_t step = 0; step < done_; ++step) {
        Replay(step, now);
        for (StepListener* listener : listeners)
            listener->AfterStep(now.taons, now.points, now.timeCount, now.probe);
    }
    for (StepListener* listener : listeners) {
        if (fault_)
            listener->Interrupted();
        else
            listener->AfterSteps(end_.taons, end_.points, end_.timeCount, end_.probe);
    }
}

} // namespace taon
