/*
 * Checks that steps taken as a batch, and told to listeners afterwards, match bit for bit what
 * stepping directly would have shown. LiveSteps makes the reference by calling RunStep in a loop,
 * while a HearingListener stores copies of what it is told; SameHearing and SameStart then compare
 * that record with what the batch tells. BatchCases supplies the starting states and KeepingCases
 * the mix of steps kept and steps wanted. The worker tests chain batches on another thread, take
 * them through TakeFinished, check that one begins where the last ended, and compare the end with
 * a single batch of the same length.
 */
#include <gtest/gtest.h>

#include <fpu_control.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "dynamics/run_step.h"
#include "explore/step_batch.h"
#include "explore/step_worker.h"
#include "model/errors.h"
#include "model/float_faults.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::Place;
using fixtures::Taon;

// An x87 extended value fills 10 bytes and the rest of its storage is padding with no set content,
// so only those 10 are compared. Unlike ==, this tells 0 from -0 and finds a NaN equal to the same
// NaN.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

constexpr StepsWanted EveryStep{.everyStep = true};

// Stops at the first difference and names it, so a failure points to one value. Scalars of the
// ensemble such as Dt and AnnOn are not compared.
testing::AssertionResult SameStart(const StepsStart& a, const StepsStart& b)
{
    if (a.timeCount != b.timeCount)
        return testing::AssertionFailure() << "time count " << a.timeCount << " against " << b.timeCount;
    // Slots count from 1, so index 0 of the arrays is left out.
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        // The table pairs a name with a pointer to a member array, so the arrays it lists are
        // compared without being named here.
        for (const NamedSlotValues& values : EnsembleSlotValues)
            if (!SameBits((a.taons.*values.values)[slot], (b.taons.*values.values)[slot]))
                return testing::AssertionFailure() << values.name << "[" << slot << "] differs";
        for (const auto axis : PointComponents)
            if (!SameBits((a.points.*axis)[slot], (b.points.*axis)[slot]))
                return testing::AssertionFailure() << "picture point " << slot << " differs";
        if (a.taons.Present[slot] != b.taons.Present[slot])
            return testing::AssertionFailure() << "Present[" << slot << "] differs";
    }
    if (!SameBits(a.probe.CmDistance, b.probe.CmDistance) || !SameBits(a.probe.CmSpeed, b.probe.CmSpeed))
        return testing::AssertionFailure() << "probe figures differ";
    return testing::AssertionSuccess();
}

// Everything a listener is told, in order.
class HearingListener : public StepListener {
public:
    // The state is held by value: the caller goes on changing its own, and a reference would show
    // the last step in every entry. The braces that fill it follow the order taons, points, probe,
    // time count, which is not the argument order of AfterStep and AfterSteps.
    struct Heard {
        std::string what;
        StepsStart state;
    };

    // The wish is only reported through Wanted. The listener records whatever it is told and
    // filters nothing, so a step told in error shows up as an extra call.
    explicit HearingListener(StepsWanted wanted = EveryStep) : wanted(wanted) {}
    StepsWanted Wanted() const override { return wanted; }

    void BeforeSteps(const TaonState& state, const PicturePoints& points, const ProbeValues& probe,
                     const StepSettings&, std::int32_t stepCounter) override
    {
        heard.push_back({"before", {state, points, probe, stepCounter}});
    }
    void AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                   const ProbeValues& probe) override
    {
        heard.push_back({"step", {state, points, probe, timeCount}});
    }
    void AfterSteps(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                    const ProbeValues& probe) override
    {
        heard.push_back({"after", {state, points, probe, timeCount}});
    }
    void Interrupted(std::int32_t timeCount) override
    {
        // An interruption brings a count and no state; the other members keep their initial values
        // and SameHearing leaves them out.
        StepsStart at;
        at.timeCount = timeCount;
        heard.push_back({"interrupted", at});
    }

    StepsWanted wanted;
    std::vector<Heard> heard;
};

testing::AssertionResult SameHearing(const HearingListener& a, const HearingListener& b)
{
    // Checked first because the loop below indexes both lists by the length of the first.
    if (a.heard.size() != b.heard.size())
        return testing::AssertionFailure() << a.heard.size() << " calls against " << b.heard.size();
    for (std::size_t k = 0; k < a.heard.size(); ++k) {
        if (a.heard[k].what != b.heard[k].what)
            return testing::AssertionFailure() << "call " << k << ": " << a.heard[k].what << " against " << b.heard[k].what;
        if (a.heard[k].what == "interrupted") {
            if (a.heard[k].state.timeCount != b.heard[k].state.timeCount)
                return testing::AssertionFailure() << "interrupted after count " << a.heard[k].state.timeCount
                                                   << " against " << b.heard[k].state.timeCount;
            // Going on to SameStart would compare states that were not part of the call.
            continue;
        }
        if (auto same = SameStart(a.heard[k].state, b.heard[k].state); !same)
            return same << " in call " << k << " (" << a.heard[k].what << ")";
    }
    return testing::AssertionSuccess();
}

// The steps as a run on this thread takes them, telling the listener of those it hears of as it
// goes: what a batch must be the same as. Returns the state it ends with.
StepsStart LiveSteps(StepsStart state, const StepSettings& settings, int steps, HearingListener& listener,
                     const std::function<bool(std::int32_t)>& hears = [](std::int32_t) { return true; })
{
    // The count passed here is the one before the first step; the calls to AfterStep carry the
    // count after theirs.
    listener.BeforeSteps(state.taons, state.points, state.probe, settings, state.timeCount);
    // AfterSteps stands inside the block, so a record ends with either "after" or "interrupted"
    // and not both. The tests below rely on this when they look at the last entry.
    try {
        for (int step = 0; step < steps; ++step) {
            RunStep(state.taons, state.points, state.probe, settings.options, settings.listed);
            // Moved on only once RunStep has returned. After a fault the count therefore still
            // names the last completed step, though the taons and points may already hold part of
            // the failed one.
            state.timeCount = NextTimeCount(state.timeCount);
            // The filter sees the count after the step: from a start at 0 with multiples of 3, the
            // third step is the first one told.
            if (hears(state.timeCount))
                listener.AfterStep(state.taons, state.points, state.timeCount, state.probe);
        }
        listener.AfterSteps(state.taons, state.points, state.timeCount, state.probe);
    } catch (const TaonError&) {
        listener.Interrupted(state.timeCount);
    }
    return state;
}

// Later taons are placed over the same started state, and the points are filled along with the
// ensemble so that both describe the same places.
StepsStart StartOf(const std::vector<Taon>& taons, std::int32_t timeCount = 0)
{
    StepsStart start;
    start.taons = fixtures::StartedState();
    for (const Taon& taon : taons)
        Place(start.taons, start.points, taon);
    start.timeCount = timeCount;
    return start;
}

// The start is a function, so a test can build the same state afresh as often as it needs one. The
// name becomes part of a test name and must be unique and made of letters and digits.
struct BatchCase {
    const char* name;
    std::function<StepsStart()> start;
    StepSettings settings;
    int steps;
};

// Tests further down pick cases by position: 0 is the plain one, 3 the annihilation and 4 the
// fault in the first step. A new case belongs after these, or those tests run something else.
std::vector<BatchCase> BatchCases()
{
    StepSettings blockade;
    blockade.options.blockade = true;
    StepSettings velocities;
    velocities.listed = ListedValues::Velocities;
    velocities.options.law = Law::PE;
    velocities.options.cool = true;
    // In the wrap case, 13 steps bring the count from INT32_MAX - 13 to INT32_MAX, the 14th wraps
    // it, and 16 of the 30 steps run on from there.
    return {
        {"Plain",
         [] { return StartOf({{1, 2, 1, 0, 0, 0, 0, 30}, {2, 3, 1.5L, 1, 0, 0}, {3, 1, 1, 0, 1, 0.5L}, {7, 2, 2, -1, -1}}); },
         {}, 40},
        {"VelocitiesCoolAndAnotherLaw",
         [] { return StartOf({{1, 2, 1, 0, 0, 0, 5}, {3, 3, 1.5L, 1, 0, 0}, {5, 1, 1, 0, 1, 0.5L}}, 1000); }, velocities,
         25},
        // The held slots' working copies differ from their committed values (an edit left with
        // Cancel): no step commits them, so they stay apart.
        {"BlockadeKeepsHeldCopiesApart",
         [] {
             StepsStart start = StartOf({{1, 2, 1, 0, 0, 0}, {2, 3, 1, 1, 0, 0}, {42, 1, 1, 0, 1, 0}, {46, 1, 1, 1, 1, 1}});
             start.taons.X[42] = 0.5L; // held in y and z, moved in x
             start.taons.Y[42] = 1.5L;
             start.taons.Z[46] = 2.5L;
             start.taons.W[46] = 7;
             return start;
         },
         blockade, 30},
        // Slots 1 and 2 meet in a few steps; slot 1 is one of the probe's.
        {"AnnihilationOfAProbeTaon",
         [] {
             StepsStart start = StartOf({{1, 1, 1, 0, 0, 0, 400}, {2, 1, 1, 1, 0, 0}, {3, 1, 1, 0, 2, 0}, {6, 1, 1, 3, 0, 0}});
             start.taons.AnnOn = 1;
             start.taons.AnnDistance = 0.3L;
             return start;
         },
         {}, 40},
        // Two taons on one place: the first step divides by a distance of zero.
        {"FaultInTheFirstStep", [] { return StartOf({{1, 1, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}}); }, {}, 10},
        // Two massless taons meet head-on: they coincide after step 8, and step 9 divides by their
        // distance after its commit has begun.
        {"FaultAfterEightSteps",
         [] {
             StepsStart start = StartOf({{2, 0, 1}, {4, 0, 1, 1, 0, 0, -1}});
             // 0.125 is exact in binary and 8 times it is exactly 1, so no rounding keeps the two
             // from coinciding to the last bit, which a division by zero needs.
             start.taons.Dt = 0.125L;
             return start;
         },
         {}, 20},
        // The time count wraps from the largest to the most negative value in the middle.
        {"AcrossTheWrapOfTheTimeCount",
         [] { return StartOf({{1, 2, 1, 0, 0, 0}, {2, 3, 1.5L, 1, 0, 0}, {4, 1, 1, 0, 1, 0.5L}}, INT32_MAX - 13); }, {},
         30},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BatchCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const BatchCase& batchCase, std::ostream* out) { *out << batchCase.name; }

// Which steps a batch keeps, which a listener wants, and so which it hears of.
struct KeepingCase {
    const char* name;
    StepsWanted kept;
    StepsWanted wanted;
    // The expected answer, written by hand and given only to LiveSteps, so that the batch's own
    // choice of steps is checked against something independent of it.
    std::function<bool(std::int32_t)> hears;
};

std::vector<KeepingCase> KeepingCases()
{
    // A listener hears a step that is both kept and wanted. With multiples of 2 kept and 3 wanted,
    // count 3 was not kept and count 4 is not wanted, so 6 is the first heard. A negative multiple
    // also leaves remainder 0, so these tests hold after the count has wrapped.
    return {
        {"EveryStepToAListenerOfEveryStep", EveryStep, EveryStep, [](std::int32_t) { return true; }},
        {"EveryStepToAListenerOfMultiples", EveryStep, {.countMultiple = 3}, [](std::int32_t c) { return c % 3 == 0; }},
        {"MultiplesToAListenerOfThem", {.countMultiple = 3}, {.countMultiple = 3},
         [](std::int32_t c) { return c % 3 == 0; }},
        // Steps kept for another listener are not the steps this one wants.
        {"MultiplesToAListenerOfEveryStep", {.countMultiple = 3}, EveryStep, [](std::int32_t) { return false; }},
        {"CommonMultiplesOnly", {.countMultiple = 2}, {.countMultiple = 3}, [](std::int32_t c) { return c % 6 == 0; }},
    };
}

// The seven starts are crossed with the five ways of keeping, which gives 35 tests.
class StepBatchCases : public testing::TestWithParam<std::tuple<BatchCase, KeepingCase>> {};

TEST_P(StepBatchCases, TellsTheListenersWhatTheStepsThemselvesWouldHaveShown)
{
    const auto& [batchCase, keeping] = GetParam();
    const StepsStart start = batchCase.start();
    // Hears of every completed step whatever the keeping case, so that the state before a fault
    // can be looked up below.
    HearingListener every;
    // Done before each of the three runs: flags raised by a run that faulted could otherwise be
    // taken for a fault of the next one.
    ClearFloatFaults();
    const StepsStart liveEnd = LiveSteps(start, batchCase.settings, batchCase.steps, every);
    HearingListener live(keeping.wanted);
    ClearFloatFaults();
    LiveSteps(start, batchCase.settings, batchCase.steps, live, keeping.hears);

    StepBatch batch(start, batchCase.settings, batchCase.steps, std::chrono::hours(1), keeping.kept);
    ClearFloatFaults();
    // A fault does not leave Run as an exception; it is kept for Fault to return, so the faulting
    // cases need no try here.
    batch.Run();
    HearingListener told(keeping.wanted);
    batch.Tell({&told});

    EXPECT_TRUE(SameHearing(told, live));
    // Holds after a fault too: the batch must end with the same half-finished state that the
    // direct steps left behind.
    EXPECT_TRUE(SameStart(batch.End(), liveEnd));
    // On a fault the entry before the last is the last completed step. If the first step faults,
    // the record is just "before" and "interrupted", and that entry is the starting state.
    const bool faulted = every.heard.back().what == "interrupted";
    // Whatever the batch kept, the last completed step is there to show after a fault.
    EXPECT_TRUE(SameStart(batch.LastCompleted(), faulted ? every.heard[every.heard.size() - 2].state : liveEnd));
    EXPECT_EQ(batch.Fault() != nullptr, faulted);
    // The two entries taken off are "before" and "interrupted": with a fault in step 9 the record
    // has 10 entries, which gives 8 steps done.
    EXPECT_EQ(batch.Done(), faulted ? std::int64_t(every.heard.size()) - 2 : batchCase.steps);
}

INSTANTIATE_TEST_SUITE_P(Batches, StepBatchCases, testing::Combine(testing::ValuesIn(BatchCases()), testing::ValuesIn(KeepingCases())),
                         [](const auto& info) {
                             // Only letters, digits and underscores may appear in a test name; the
                             // result reads like Plain_CommonMultiplesOnly.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A listener of every step hears of them all though another wants only some.
TEST(StepBatch, KeepsWhatAnyOfItsListenersWants)
{
    const BatchCase plain = BatchCases()[0];
    HearingListener trails(EveryStep), history({.countMultiple = 8}), plots({.countMultiple = 12});
    const std::vector<StepListener*> listeners{&trails, &history, &plots};
    const StepsWanted kept = WantedByAny(listeners);
    // 4 is the greatest common divisor of 8 and 12, so keeping its multiples covers both
    // listeners.
    EXPECT_EQ(kept, (StepsWanted{.everyStep = true, .countMultiple = 4}));
    StepBatch batch(plain.start(), plain.settings, plain.steps, std::chrono::hours(1), kept);
    batch.Run();
    batch.Tell(listeners);
    // The two extra calls are "before" and "after". Of 40 steps counted from 0, trails hears 40,
    // history 5 (8 to 40) and plots 3 (12, 24 and 36).
    EXPECT_EQ(trails.heard.size(), std::size_t(plain.steps) + 2);
    EXPECT_EQ(history.heard.size(), std::size_t(plain.steps / 8) + 2);
    EXPECT_EQ(plots.heard.size(), std::size_t(plain.steps / 12) + 2);
}

TEST(StepBatch, KeepsWhereAVanishedProbeTaonWasTheStepBefore)
{
    const BatchCase annihilation = BatchCases()[3];
    StepsStart previous = annihilation.start();
    StepBatch batch(previous, annihilation.settings, annihilation.steps, std::chrono::hours(1), EveryStep);
    batch.Run();
    // Must stop the test on failure: if slot 1 stayed present, the loop below would have no end.
    ASSERT_FALSE(batch.End().taons.Present[1]);
    // The step that removed slot 1 began where the one before it ended.
    StepsStart state = previous;
    // Leaves previous at the state from which the removing step set out, the last in which slot 1
    // was present. The options given to RunStep have to match the settings of the case, or the two
    // runs would part.
    while (state.taons.Present[1]) {
        previous = state;
        RunStep(state.taons, state.points, state.probe, {}, ListedValues::Positions);
    }
    // The outer index counts the probe's taons, with slot 1 at 0 and slot 3 at 1; the inner one is
    // the axis.
    ASSERT_TRUE(batch.VanishedProbes()[0].has_value());
    EXPECT_TRUE(SameBits((*batch.VanishedProbes()[0])[0], previous.points.X[1]));
    EXPECT_TRUE(SameBits((*batch.VanishedProbes()[0])[1], previous.points.Y[1]));
    EXPECT_FALSE(batch.VanishedProbes()[1].has_value()); // slot 3 stays
}

// 15 steps and then 25 must give the same bits as 40 in one go. Next takes only a length and what
// to keep, so the state and settings come from the first batch.
TEST(StepBatch, TheNextBatchGoesOnWhereTheLastEnded)
{
    const BatchCase plain = BatchCases()[0];
    StepBatch whole(plain.start(), plain.settings, 40, std::chrono::hours(1), EveryStep);
    whole.Run();
    StepBatch first(plain.start(), plain.settings, 15, std::chrono::hours(1), EveryStep);
    first.Run();
    StepBatch second = first.Next(25, EveryStep);
    EXPECT_TRUE(SameStart(second.Start(), first.End()));
    second.Run();
    EXPECT_TRUE(SameStart(second.End(), whole.End()));
}

TEST(StepBatch, AStopRequestEndsItBetweenSteps)
{
    const BatchCase plain = BatchCases()[0];
    StepBatch batch(plain.start(), plain.settings, 40, std::chrono::hours(1), EveryStep);
    // Set before Run begins, so the request is noticed ahead of the first step and none of the 40
    // is taken.
    const std::atomic<bool> stop{true};
    batch.Run(&stop);
    EXPECT_EQ(batch.Done(), 0);
    EXPECT_TRUE(SameStart(batch.End(), batch.Start()));
}

// The batches a worker hands back, with their steps.
struct Collected {
    std::vector<StepBatch> batches;
    std::int64_t steps = 0;
    void Add(std::vector<StepBatch> more)
    {
        for (StepBatch& batch : more) {
            // The first batch has nothing before it to join on to; from then on a gap, a repeat or
            // a swapped order shows as a start that differs from the previous end.
            if (!batches.empty()) {
                EXPECT_TRUE(SameStart(batch.Start(), batches.back().End())) << "batch " << batches.size();
            }
            // Read before the move below, after which the batch's contents can no longer be relied
            // on.
            steps += batch.Done();
            batches.push_back(std::move(batch));
        }
    }
};

TEST(StepWorker, RunsBatchAfterBatchUpToTheTotalAsOneRunWould)
{
    const BatchCase plain = BatchCases()[0];
    StepBatch whole(plain.start(), plain.settings, 100, std::chrono::hours(1), EveryStep);
    whole.Run();

    // Atomic because the worker calls back from its own thread while this one is running.
    std::atomic<int> calls{0};
    StepWorker worker([&] { ++calls; });
    // The numbers are the steps in a batch and the total to reach; the total need not be a
    // multiple of the first.
    worker.Start(StepBatch(plain.start(), plain.settings, 7, std::chrono::hours(1), EveryStep), 7, 100);
    Collected collected;
    while (worker.Busy())
        collected.Add(worker.TakeFinished());
    // Batches may finish between the last take in the loop and the moment Busy turns false, so one
    // more take is needed.
    collected.Add(worker.TakeFinished());
    EXPECT_EQ(collected.steps, 100);
    EXPECT_EQ(collected.batches.size(), 15u); // 14 of 7 and one of 2
    EXPECT_EQ(calls.load(), 15);
    EXPECT_TRUE(SameStart(collected.batches.back().End(), whole.End()));
}

// The trails shown or the plots opened while the worker waits for the window to take its batches:
// the batch it begins once there is room keeps every step; the one it had finished does not.
TEST(StepWorker, KeepsWhatItWasLastToldToKeepFromTheNextBatchOn)
{
    const BatchCase plain = BatchCases()[0];
    std::atomic<std::size_t> finished{0};
    StepWorker worker([&] { ++finished; });
    worker.Start(StepBatch(plain.start(), plain.settings, 1, std::chrono::hours(1), {}), 1, 100);
    // The worker tells of each batch it adds before it waits for room for the next.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until the worker has filled its queue, without taking from it, so that Keep falls at a
    // known point. The deadline turns a stuck worker into a failure of the next check instead of a
    // hang.
    while (finished.load() < StepWorker::MostWaiting && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    ASSERT_EQ(finished.load(), StepWorker::MostWaiting);
    worker.Keep(EveryStep);
    Collected collected;
    while (worker.Busy())
        collected.Add(worker.TakeFinished());
    collected.Add(worker.TakeFinished());
    ASSERT_EQ(collected.steps, 100);
    const auto keepingEvery = std::find_if(collected.batches.begin(), collected.batches.end(),
                                           [](const StepBatch& b) { return b.Kept() == EveryStep; });
    // Indices 0 to MostWaiting - 1 were waiting when Keep was called, and the one at MostWaiting
    // still follows the old wish. If no batch kept every step, the search would give the end and
    // this would fail.
    EXPECT_EQ(keepingEvery - collected.batches.begin(), std::ptrdiff_t(StepWorker::MostWaiting) + 1);
    EXPECT_TRUE(std::all_of(keepingEvery, collected.batches.end(), [](const StepBatch& b) { return b.Kept() == EveryStep; }));
}

TEST(StepWorker, StopEndsTheRunAtACompletedStepAndHandsBackEveryBatch)
{
    const BatchCase plain = BatchCases()[0];
    StepWorker worker([] {});
    // With this total the steps do not run out during the test, so only Stop can end the run.
    worker.Start(StepBatch(plain.start(), plain.settings, 3, std::chrono::hours(1), EveryStep), 3, INT64_MAX);
    Collected collected;
    while (collected.steps < 30)
        collected.Add(worker.TakeFinished());
    // Stop returns the batches not yet taken, which is why TakeFinished has nothing left
    // afterwards.
    collected.Add(worker.Stop());
    EXPECT_FALSE(worker.Busy());
    EXPECT_TRUE(worker.TakeFinished().empty());

    // How many steps were done depends on timing, so the reference is built from the number
    // collected, including a last batch that may have been cut short.
    StepBatch same(plain.start(), plain.settings, collected.steps, std::chrono::hours(1), EveryStep);
    same.Run();
    EXPECT_TRUE(SameStart(collected.batches.back().End(), same.End()));
}

TEST(StepWorker, AFaultEndsTheRunWithTheFaultingBatchLast)
{
    const BatchCase fault = BatchCases()[4];
    StepWorker worker([] {});
    worker.Start(StepBatch(fault.start(), fault.settings, 4, std::chrono::hours(1), EveryStep), 4, INT64_MAX);
    Collected collected;
    while (worker.Busy())
        collected.Add(worker.TakeFinished());
    collected.Add(worker.TakeFinished());
    // Calling back() on an empty vector is undefined, so the test has to end here if nothing came.
    ASSERT_FALSE(collected.batches.empty());
    EXPECT_TRUE(collected.batches.back().Fault());
    // The fault is an exception pointer carried over from the worker's thread; rethrowing it here
    // is how its type is checked.
    EXPECT_THROW(std::rethrow_exception(collected.batches.back().Fault()), FloatError);
}

// Rounding towards zero gives other bits than to the nearest: the worker's steps must round as
// the thread that started them does.
TEST(StepWorker, StepsWithTheControlWordOfTheThreadThatStartedThem)
{
    const BatchCase plain = BatchCases()[0];
    fpu_control_t standard;
    _FPU_GETCW(standard);
    // Rounding towards zero has both rounding bits set, so or-ing them in is enough whatever they
    // were before.
    fpu_control_t towardsZero = static_cast<fpu_control_t>(standard | _FPU_RC_ZERO);
    // The control word belongs to a thread, so this reaches the worker only if the worker passes
    // it on.
    _FPU_SETCW(towardsZero);
    StepBatch here(plain.start(), plain.settings, 20, std::chrono::hours(1), EveryStep);
    here.Run();
    StepWorker worker([] {});
    worker.Start(StepBatch(plain.start(), plain.settings, 20, std::chrono::hours(1), EveryStep), 20, 20);
    while (worker.Busy())
        std::this_thread::yield();
    const std::vector<StepBatch> done = worker.TakeFinished();
    // Put back before the ASSERT below, which returns from the test on failure and would leave
    // later tests rounding towards zero.
    _FPU_SETCW(standard);
    StepBatch nearest(plain.start(), plain.settings, 20, std::chrono::hours(1), EveryStep);
    nearest.Run();

    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(SameStart(done[0].End(), here.End()));
    // Shows that the rounding mode changes the result of this very case; without that, the
    // equality above would prove nothing.
    EXPECT_FALSE(SameStart(nearest.End(), here.End()));
}

} // namespace

} // namespace taon
