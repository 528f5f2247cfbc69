// Past steps brought back from the history must be the very bits the run left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "explore/run_history.h"
#include "figures/spiral.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// What a run works on: the ensemble, its picture points and the time count.
struct RunState {
    TaonState taons;
    PicturePoints points;
    std::int32_t timeCount = 0;
};

EnsembleSnapshot Snapshot(const RunState& state)
{
    return EnsembleSnapshot(state.taons, state.points, state.timeCount);
}

void Restore(const EnsembleSnapshot& snapshot, RunState& state)
{
    snapshot.RestoreInto(state.taons, state.points, state.timeCount);
}

// The easy square with company: a taon in slot 7 for the probe, two in the slots Blockade holds.
RunState Ensemble()
{
    RunState state{fixtures::StartedState(), {}, 0};
    BuildEasySquare(state.taons, state.points);
    fixtures::Place(state.taons, state.points, {7, 2, 1.5L, 0.9L, -0.3L, 0.2L, 0, 0.4L, 0});
    fixtures::Place(state.taons, state.points, {42, 3, 1.5L, -0.8L, 0.5L, 0.1L, 0.1L, 0, 0});
    fixtures::Place(state.taons, state.points, {46, 3, 1.5L, 0.1L, -0.9L, -0.6L, 0, 0, 0.2L});
    state.taons.Dt = 0.0005L;
    return state;
}

// One batch of n steps under the default settings, as the run tells the history of it.
void RunRecorded(RunHistory& history, RunState& state, ProbeValues& probe, int n)
{
    const StepSettings settings;
    history.BeforeSteps(state.taons, state.points, probe, settings, state.timeCount);
    for (int k = 0; k < n; ++k) {
        RunStep(state.taons, state.points, probe, settings.options, settings.listed);
        ++state.timeCount;
        history.AfterStep(state.taons, state.points, state.timeCount, probe);
    }
    history.AfterSteps(state.taons, state.points, state.timeCount, probe);
}

// What happens between two batches at a given step: a change of the controls or of the ensemble.
using Change = std::function<void(TaonState&, StepSettings&)>;

std::map<std::int64_t, Change> Changes()
{
    return {
        {1500, [](TaonState&, StepSettings& s) { s.options.law = Law::PE; }},
        {2600, [](TaonState&, StepSettings& s) { s.options.cool = true; }},
        {3300, [](TaonState& t, StepSettings&) { t.Dt = 0.0003L; }},
        {4100, [](TaonState&, StepSettings& s) { s.options.blockade = true; }},
        {5200, [](TaonState& t, StepSettings& s) {
             t.AnnOn = 1;
             t.AnnDistance = 0.05L;
             s.options.cool = false;
         }},
        {6400, [](TaonState& t, StepSettings&) { t.V[3] = t.WorkV[3] = 0.25L; }}, // an edit
        {7000, [](TaonState&, StepSettings& s) { s.listed = ListedValues::Velocities; }},
        {8300, [](TaonState&, StepSettings& s) { s.options.law = Law::SE; }},
    };
}

struct Captured {
    TaonFileRecord record{};
    EnsembleSnapshot ensemble;
    ProbeValues probe;
};

TaonFileRecord RecordOf(const TaonState& state)
{
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

// Which steps of a batch the history hears of: all, as a batch that keeps every step for the
// trails tells it, or only those it wants.
enum class Told { EveryStep, WantedSteps };

// Runs the steps in batches of uneven sizes as the window's run does, applying the changes between
// batches, feeding the history when one is given; keeps the state after each wanted step.
std::map<std::int64_t, Captured> RunSchedule(std::int64_t steps, const std::vector<std::int64_t>& wanted,
                                     RunHistory* history, Told told = Told::EveryStep)
{
    RunState state = Ensemble();
    ProbeValues probe;
    StepSettings settings;
    const auto changes = Changes();
    std::map<std::int64_t, Captured> captured;
    const auto keep = [&](std::int64_t step) {
        if (std::find(wanted.begin(), wanted.end(), step) != wanted.end())
            captured[step] = {RecordOf(state.taons), Snapshot(state), probe};
    };
    std::mt19937 sizes(7);
    std::int64_t done = 0;
    keep(0);
    while (done < steps) {
        std::int64_t batch = std::uniform_int_distribution<std::int64_t>(1, 97)(sizes);
        const auto next = changes.upper_bound(done);
        if (next != changes.end())
            batch = std::min(batch, next->first - done);
        batch = std::min(batch, steps - done);
        if (history)
            history->BeforeSteps(state.taons, state.points, probe, settings, state.timeCount);
        for (std::int64_t k = 0; k < batch; ++k) {
            RunStep(state.taons, state.points, probe, settings.options, settings.listed);
            ++state.timeCount;
            ++done;
            if (history && (told == Told::EveryStep || history->Wanted().OnMultiple(state.timeCount)))
                history->AfterStep(state.taons, state.points, state.timeCount, probe);
            if (k + 1 < batch)
                keep(done);
        }
        if (history)
            history->AfterSteps(state.taons, state.points, state.timeCount, probe);
        // A step where something changed shows the state the next step goes on from.
        if (const auto change = changes.find(done); change != changes.end())
            change->second(state.taons, settings);
        keep(done);
    }
    return captured;
}

void ExpectSame(const RunHistory::PastState& past, const Captured& fresh)
{
    RunState shown;
    Restore(past.ensemble, shown);
    EXPECT_EQ(RecordOf(shown.taons), fresh.record) << "step " << past.step;
    EXPECT_TRUE(past.ensemble == fresh.ensemble) << "step " << past.step;
    EXPECT_EQ(past.probe.CmDistance, fresh.probe.CmDistance) << "step " << past.step;
    EXPECT_EQ(past.probe.CmSpeed, fresh.probe.CmSpeed) << "step " << past.step;
}

constexpr std::int64_t Steps = 10000;
const std::vector<std::int64_t> Wanted{0, 1, 333, 1499, 1500, 1501, 3300, 4777, 5200, 6400, 8999, 9998, Steps};

class RunHistoryTold : public testing::TestWithParam<Told> {};

TEST_P(RunHistoryTold, EveryPastStepIsTheBitsOfAFreshRun)
{
    // A budget of some 40 keyframes for a run that makes about 110: the older ones get thinned.
    RunHistory history({100, 40 * 13600});
    RunSchedule(Steps, {}, &history, GetParam());
    const auto fresh = RunSchedule(Steps, Wanted, nullptr);

    EXPECT_LE(history.MemoryUsed(), history.MemoryBudget());
    EXPECT_LT(history.KeyframeCount(), 50u);
    EXPECT_EQ(history.FirstStep(), 0);
    EXPECT_EQ(history.LastStep(), Steps);
    // Backwards, forwards and out of order, so that no step is reached from the one before.
    std::vector<std::int64_t> order(Wanted.rbegin(), Wanted.rend());
    order.insert(order.end(), {4777, 333, 9998, 1});
    for (const std::int64_t step : order)
        ExpectSame(history.StateAt(step), fresh.at(step));
}

INSTANTIATE_TEST_SUITE_P(Steps, RunHistoryTold, testing::Values(Told::EveryStep, Told::WantedSteps),
                         [](const testing::TestParamInfo<Told>& info) {
                             return info.param == Told::EveryStep ? "EveryStep" : "WantedSteps";
                         });

TEST(RunHistoryTest, ThinnedRegionsTakeLongerButStayExact)
{
    RunHistory thinned({100, 12 * 13600});
    RunSchedule(Steps, {}, &thinned);
    EXPECT_LE(thinned.KeyframeCount(), 12u);
    const auto fresh = RunSchedule(Steps, {1499, 4777}, nullptr);
    ExpectSame(thinned.StateAt(1499), fresh.at(1499));
    ExpectSame(thinned.StateAt(4777), fresh.at(4777));
}

TEST(RunHistoryTest, GoingOnFromAShownStepDropsTheLaterSteps)
{
    RunHistory history({100, 64u << 20});
    RunSchedule(3000, {}, &history);
    RunState state = Ensemble();
    ProbeValues probe;
    const RunHistory::PastState shown = history.ShowStep(1200, state.taons, state.points, state.timeCount, probe);
    EXPECT_EQ(history.CurrentStep(), 1200);
    EXPECT_EQ(history.LastStep(), 3000);
    EXPECT_EQ(state.timeCount, 1200);
    EXPECT_EQ(RecordOf(state.taons), RunSchedule(1200, {1200}, nullptr).at(1200).record);

    // Steps 1201 to 1300 again, with the settings in force then.
    history.BeforeSteps(state.taons, state.points, probe, shown.settings, state.timeCount);
    for (int k = 0; k < 100; ++k) {
        RunStep(state.taons, state.points, probe, shown.settings.options, shown.settings.listed);
        ++state.timeCount;
        history.AfterStep(state.taons, state.points, state.timeCount, probe);
    }
    history.AfterSteps(state.taons, state.points, state.timeCount, probe);
    EXPECT_EQ(history.LastStep(), 1300);
    ExpectSame(history.StateAt(1300), RunSchedule(1300, {1300}, nullptr).at(1300));
    ExpectSame(history.StateAt(1700), RunSchedule(1300, {1300}, nullptr).at(1300));
}

TEST(RunHistoryTest, ALaterChangeOfTheEnsembleIsKeptAsItWas)
{
    RunHistory history({1000, 64u << 20});
    RunState state = Ensemble();
    ProbeValues probe;
    const auto steps = [&](int n) { RunRecorded(history, state, probe, n); };
    steps(10);
    // An edit between runs, and a run that faulted in the middle of a step.
    state.taons.X[2] += 0.125L;
    const TaonFileRecord edited = RecordOf(state.taons);
    steps(10);
    state.taons.WorkX[1] = 99;
    history.Interrupted(state.timeCount);
    const EnsembleSnapshot faulted = Snapshot(state);
    steps(5);

    RunState shown;
    Restore(history.StateAt(10).ensemble, shown);
    EXPECT_EQ(RecordOf(shown.taons), edited);
    EXPECT_EQ(shown.timeCount, 10);
    EXPECT_TRUE(history.StateAt(20).ensemble == faulted);
    EXPECT_EQ(history.LastStep(), 25);
}

// A fault in a batch that kept none of its steps for the history: the history still goes on to
// the last completed step, and keeps the state the fault left as it was.
TEST(RunHistoryTest, AFaultAfterStepsItDidNotHearOfEndsTheHistoryAtTheLastCompletedStep)
{
    RunHistory history({1000, 64u << 20});
    RunState state = Ensemble();
    ProbeValues probe;
    const StepSettings settings;
    history.BeforeSteps(state.taons, state.points, probe, settings, state.timeCount);
    for (int k = 0; k < 7; ++k) {
        RunStep(state.taons, state.points, probe, settings.options, settings.listed);
        ++state.timeCount;
    }
    const TaonFileRecord completed = RecordOf(state.taons);
    state.taons.WorkX[1] = 99; // what the faulting step wrote
    history.Interrupted(state.timeCount);
    EXPECT_EQ(history.LastStep(), 7);
    const EnsembleSnapshot faulted = Snapshot(state);
    RunRecorded(history, state, probe, 3);

    EXPECT_EQ(history.FirstStep(), 0);
    EXPECT_EQ(history.LastStep(), 10);
    EXPECT_TRUE(history.StateAt(7).ensemble == faulted);
    RunState shown;
    Restore(history.StateAt(6).ensemble, shown);
    EXPECT_EQ(shown.timeCount, 6);
    RunStep(shown.taons, shown.points, probe, settings.options, settings.listed);
    EXPECT_EQ(RecordOf(shown.taons), completed);
}

// The history's steps are the time count's: a run goes on from the step its count names (an undo
// may have brought the count back), and a count the history does not hold begins it anew.
TEST(RunHistoryTest, StepsAreNumberedAsTheTimeCountRuns)
{
    RunHistory history({8, 64u << 20});
    RunState state = Ensemble();
    state.timeCount = 40;
    ProbeValues probe;
    const auto steps = [&](int n) { RunRecorded(history, state, probe, n); };
    steps(20);
    EXPECT_EQ(history.FirstStep(), 40);
    EXPECT_EQ(history.LastStep(), 60);
    const EnsembleSnapshot at60 = Snapshot(state);

    // Brought back to step 45 and edited there, as an undo and an edit leave it.
    Restore(history.StateAt(45).ensemble, state);
    ASSERT_EQ(state.timeCount, 45);
    state.taons.X[1] += 0.25L;
    const TaonFileRecord edited = RecordOf(state.taons);
    steps(5);
    EXPECT_EQ(history.LastStep(), 50);
    EXPECT_EQ(history.CurrentStep(), 50);
    EXPECT_TRUE(history.StateAt(50).ensemble == Snapshot(state));
    RunState shown;
    Restore(history.StateAt(45).ensemble, shown);
    EXPECT_EQ(RecordOf(shown.taons), edited);
    Restore(history.StateAt(44).ensemble, shown);
    EXPECT_EQ(shown.timeCount, 44);
    EXPECT_FALSE(history.StateAt(50).ensemble == at60);

    // A count ahead of the history, or before it: a history of its own.
    for (const std::int32_t count : {70, 3}) {
        state.timeCount = count;
        steps(4);
        EXPECT_EQ(history.FirstStep(), count);
        EXPECT_EQ(history.LastStep(), count + 4);
    }
}

TEST(RunHistoryTest, MemoryStaysWithinTheBudgetWhenEveryKeyframeIsNeeded)
{
    // An edit before every batch: no keyframe can be recomputed, so the oldest steps go.
    RunHistory history({100, 5 * 13600});
    RunState state = Ensemble();
    ProbeValues probe;
    const StepSettings settings;
    for (int batch = 0; batch < 40; ++batch) {
        state.taons.A[7] = 2 + batch / 64.0L;
        history.BeforeSteps(state.taons, state.points, probe, settings, state.timeCount);
        for (int k = 0; k < 20; ++k) {
            RunStep(state.taons, state.points, probe, settings.options, settings.listed);
            ++state.timeCount;
            history.AfterStep(state.taons, state.points, state.timeCount, probe);
        }
        history.AfterSteps(state.taons, state.points, state.timeCount, probe);
    }
    EXPECT_LE(history.MemoryUsed(), history.MemoryBudget());
    EXPECT_GT(history.FirstStep(), 0);
    EXPECT_EQ(history.LastStep(), 800);
    RunState last;
    Restore(history.StateAt(800).ensemble, last);
    EXPECT_EQ(RecordOf(last.taons), RecordOf(state.taons));
}

} // namespace

} // namespace taon
