/*
 * Holds the fast step to the literal step, which serves as the reference: from equal states both
 * must produce identical accelerations, states and faults, bit for bit. Lockstep drives the two
 * side by side and stops at the first difference. The suites feed it random ensembles under the
 * various laws, options and thread settings, as well as long runs, edits between steps and extreme
 * ensemble sizes. Faulting steps are compared separately, since there the error text and the
 * half-finished state are the result.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "documents/taon_file.h"
#include "dynamics/fast_step.h"
#include "dynamics/annihilation.h"
#include "dynamics/integrator.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/step_threads.h"
#include "model/float_faults.h"
#include "step_comparison.h"

namespace taon {

namespace {

std::string LawName(Law law) { return std::string(DescriptorOf(law).name); }

const char* ParametersName(Parameters parameters)
{
    switch (parameters) {
    case Parameters::Equal:
        return "Equal";
    case Parameters::Distinct:
        return "Distinct";
    case Parameters::SharedB:
        return "SharedB";
    }
    return "?";
}

// Built from the law table, so a law added there joins these suites without a change here.
std::vector<Law> LawList()
{
    std::vector<Law> laws;
    for (const LawDescriptor& law : Laws())
        laws.push_back(law.law);
    return laws;
}

const auto AllLaws = testing::ValuesIn(LawList());
const auto BothThreadings = testing::Values(StepThreading::SingleThread, StepThreading::AllCores);

std::string ThreadingName(StepThreading threading)
{
    return threading == StepThreading::SingleThread ? "OneThread" : "AllCores";
}

// The literal and the fast step side by side from the same state, as a run does them (integration,
// then annihilation). Every step must give the same accelerations and the same state, bit for bit.
struct Lockstep {
    // Both have to be set to the same state before Steps is called, since nothing here copies one
    // to the other.
    SteppedState literal, fast;
    StepOptions options;
    StepThreading threading;

    testing::AssertionResult Steps(int count)
    {
        for (int step = 1; step <= count; ++step) {
            StepAccelerations literalForces, fastForces;
            // Floating-point flags stay up until cleared, so without this a flag raised by one
            // step would be charged to the other.
            ClearFloatFaults();
            const std::string literalOutcome = StepOutcome(LiteralStep, literal, options, literalForces, threading);
            ClearFloatFaults();
            const std::string fastOutcome = StepOutcome(FastStep, fast, options, fastForces, threading);
            // Lockstep is for runs without faults; an error text from either step ends the run,
            // even if both steps would report the same one.
            if (!literalOutcome.empty())
                return testing::AssertionFailure() << "the literal step faulted: " << literalOutcome;
            if (!fastOutcome.empty())
                return testing::AssertionFailure() << "the fast step faulted: " << fastOutcome;
            // Forces are compared before annihilation and the state after it, so a failure tells
            // whether the step's accelerations already differed.
            if (auto same = SameAccelerations(literalForces, fastForces); !same)
                return same << " at step " << step;
            AnnihilationPass(literal);
            AnnihilationPass(fast);
            if (auto same = SameState(literal, fast); !same)
                return same << " at step " << step;
        }
        return testing::AssertionSuccess();
    }
};

enum class Mode { Plain, Cool, Blockade, Annihilation, Everything };

const char* ModeName(Mode mode)
{
    // Indexed by the enumerator's value, so the names must stay in the order of Mode.
    const char* names[] = {"Plain", "Cool", "Blockade", "Annihilation", "Everything"};
    return names[static_cast<int>(mode)];
}

using RandomCase = std::tuple<Law, Parameters, Mode, StepThreading>;

class FastStepFromRandomStates : public testing::TestWithParam<RandomCase> {};

// 20 taons in a cube of half-width 2: close enough for every law's short-range parts to act.
TEST_P(FastStepFromRandomStates, GivesTheLiteralAccelerationsAndStateAtEveryStep)
{
    const auto [law, parameters, mode, threading] = GetParam();
    Lockstep run;
    // The seed differs for each law and kind of parameters: values 2 and 1 give 1021. Mode and
    // threading are left out of it, so those cases start from the same ensemble.
    run.literal = RandomState(20, parameters, 1000 + static_cast<int>(law) * 10 + static_cast<int>(parameters), 2);
    run.options = {law, mode == Mode::Cool || mode == Mode::Everything,
                   mode == Mode::Blockade || mode == Mode::Everything};
    const bool annihilation = mode == Mode::Annihilation || mode == Mode::Everything;
    if (annihilation) {
        // Slots 3 and 10 close in on each other and meet within a few steps when they are alike.
        run.literal.AnnOn = 1;
        run.literal.AnnDistance = 0.3L;
        // The offsets of 0.32, 0.1 and 0.1 put the pair about 0.35 apart, just outside the
        // annihilation distance of 0.3, and the velocity difference of 10 along x then drives slot
        // 10 towards slot 3.
        run.literal.X[10] = run.literal.X[3] + 0.32L;
        run.literal.Y[10] = run.literal.Y[3] + 0.1L;
        run.literal.Z[10] = run.literal.Z[3] - 0.1L;
        run.literal.V[10] = run.literal.V[3] - 10;
        // The positions and velocity were edited directly, so the working copies have to be
        // brought up to date before the first step.
        SyncCopies(run.literal, run.literal.points, SyncScope::AllSlots);
    }
    // Copied only after the annihilation pair is in place, so that both sides contain it.
    run.fast = run.literal;
    run.threading = threading;

    EXPECT_TRUE(run.Steps(30));
    if (annihilation && parameters == Parameters::Equal) {
        // Only alike taons are expected to annihilate. The check keeps the mode from passing
        // without a single removal.
        EXPECT_FALSE(run.fast.Present[3] || run.fast.Present[10]) << "the pair meant to annihilate did not";
    }
}

std::string RandomCaseName(const testing::TestParamInfo<RandomCase>& info)
{
    const auto [law, parameters, mode, threading] = info.param;
    return LawName(law) + "_" + ParametersName(parameters) + "_" + ModeName(mode) + "_" +
           ThreadingName(threading);
}

INSTANTIATE_TEST_SUITE_P(
    AllLawsAndOptions, FastStepFromRandomStates,
    testing::Combine(AllLaws, testing::Values(Parameters::Equal, Parameters::Distinct, Parameters::SharedB),
                     testing::Values(Mode::Plain, Mode::Cool, Mode::Blockade, Mode::Annihilation, Mode::Everything),
                     BothThreadings),
    RandomCaseName);

using LongRunCase = std::tuple<Law, Parameters>;

class FastStepLongRun : public testing::TestWithParam<LongRunCase> {};

TEST_P(FastStepLongRun, LeavesTheLiteralStateAfterAThousandSteps)
{
    const auto [law, parameters] = GetParam();
    Lockstep run;
    run.literal = RandomState(16, parameters, 77 + static_cast<int>(law), 2);
    run.literal.AnnOn = 1;
    run.fast = run.literal;
    run.options = {law, true, true};
    run.threading = StepThreading::Auto;

    // An assertion rather than an expectation, since comparing file images means little once the
    // two runs have parted.
    ASSERT_TRUE(run.Steps(1000));
    // Both records start zeroed because StoreSnapshot does not write the padding, and memcmp
    // covers those bytes too.
    TaonFileRecord literalImage{}, fastImage{};
    StoreSnapshot(run.literal, literalImage);
    StoreSnapshot(run.fast, fastImage);
    EXPECT_EQ(std::memcmp(literalImage.data(), fastImage.data(), literalImage.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(AllLaws, FastStepLongRun,
                         testing::Combine(AllLaws, testing::Values(Parameters::Equal, Parameters::Distinct)),
                         [](const testing::TestParamInfo<LongRunCase>& info) {
                             return LawName(std::get<0>(info.param)) + "_" +
                                    ParametersName(std::get<1>(info.param));
                         });

// Parameters edited between steps, as the editor does: two taons made unlike in their last bit, a
// B that no longer matches, then all alike again. The next step must see each edit.
class FastStepEdits : public testing::TestWithParam<StepThreading> {};

TEST_P(FastStepEdits, SeeParametersChangedBetweenSteps)
{
    Lockstep run;
    run.literal = RandomState(20, Parameters::Equal, 31, 2);
    run.fast = run.literal;
    run.options = {Law::PE, false, false};
    run.threading = GetParam();
    // The original values are kept so that the last edit can restore them exactly; stepping back
    // with nextafter might not.
    const Extended a = run.literal.A[3], b = run.literal.B[3];
    // The edits build on each other: after the second, both slot 3 and slot 10 are unlike the
    // rest, and the third makes them all alike again. A change of one representable step would
    // slip past any comparison with a tolerance.
    const std::function<void(TaonState&)> edits[] = {
        [](TaonState& s) { s.A[3] = std::nextafter(s.A[3], Extended{2}); },
        [](TaonState& s) { s.B[10] = std::nextafter(s.B[10], Extended{0}); },
        [a, b](TaonState& s) { s.A[3] = a; s.B[10] = b; },
    };
    // These steps run while all parameters are alike, so anything the fast step kept from them
    // would be out of date after the first edit.
    ASSERT_TRUE(run.Steps(2));
    for (const auto& edit : edits) {
        edit(run.literal);
        edit(run.fast);
        ASSERT_TRUE(run.Steps(2));
    }
}

INSTANTIATE_TEST_SUITE_P(BothThreadings, FastStepEdits, BothThreadings,
                         [](const testing::TestParamInfo<StepThreading>& info) { return ThreadingName(info.param); });

// The number of threads a step may use, put back afterwards.
class StepThreadsSetting {
public:
    explicit StepThreadsSetting(int threads) { SetStepThreads(threads); }
    ~StepThreadsSetting() { SetStepThreads(before_); }

private:
    // Initialised before the constructor's body runs, so it holds the number of threads from
    // before the change.
    int before_ = StepThreads();
};

// 48 taons with Cool, Blockade and annihilation, the pairs forced onto the helpers however many
// there are (more than the machine's cores included): every step as the literal one, and after
// the last the same file bytes for every number of threads.
class FastStepThreads : public testing::TestWithParam<Law> {};

TEST_P(FastStepThreads, GiveTheSameBytesForAnyNumberOfThreads)
{
    SteppedState start = RandomState(48, Parameters::SharedB, 4800 + static_cast<int>(GetParam()), 2);
    start.AnnOn = 1;
    start.AnnDistance = 0.05L;
    std::vector<TaonFileRecord> images;
    // One thread comes first, so its image is the one that the others are compared with.
    for (const int threads : {1, 2, 3, 7, 16}) {
        // Restores the previous number at the end of each round, and also when an assertion leaves
        // the test early.
        const StepThreadsSetting setting(threads);
        Lockstep run;
        run.literal = start;
        run.fast = start;
        run.options = {GetParam(), true, true};
        run.threading = StepThreading::AllCores;
        ASSERT_TRUE(run.Steps(6)) << threads << " threads";
        // The new record is zero-initialised, so its padding is the same in all images. In the
        // first round front and back are the same record and the comparison holds trivially.
        images.emplace_back();
        StoreSnapshot(run.fast, images.back());
        EXPECT_EQ(std::memcmp(images.front().data(), images.back().data(), images.back().size()), 0)
            << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(AllLaws, FastStepThreads, AllLaws,
                         [](const testing::TestParamInfo<Law>& info) { return LawName(info.param); });

// Ensembles too small for any pair, or with only held taons, or where all 48 slots hold a taon.
struct SizeCase {
    int present;
    bool blockade;
};

class FastStepSizes : public testing::TestWithParam<std::tuple<SizeCase, StepThreading>> {};

TEST_P(FastStepSizes, MatchesTheLiteralStep)
{
    const auto [size, threading] = GetParam();
    Lockstep run;
    // The seed varies with the size, so the ensembles are not merely extensions of one another.
    run.literal = RandomState(size.present, Parameters::Distinct, 5 + size.present);
    run.fast = run.literal;
    run.options = {Law::SPE, false, size.blockade};
    run.threading = threading;
    EXPECT_TRUE(run.Steps(3));
}

INSTANTIATE_TEST_SUITE_P(Edges, FastStepSizes,
                         testing::Combine(testing::Values(SizeCase{0, false}, SizeCase{1, false}, SizeCase{2, false},
                                                          SizeCase{3, true}, SizeCase{4, true}, SizeCase{48, false},
                                                          SizeCase{48, true}),
                                          BothThreadings));

// A fault part-way through a step: the fast step must throw the same error and leave the same
// partial state (working copies written for the slots the literal step had reached) and the same
// accelerations recorded so far.
struct FaultCase {
    // An arrangement is applied separately to the literal and the fast state, so it must do the
    // same thing both times. An empty error means that the step is expected to finish without a
    // fault.
    const char* name;
    bool blockade;
    std::function<void(SteppedState&)> arrange;
    const char* error;
};

void Coincide(SteppedState& s, int moved, int onto)
{
    s.X[moved] = s.X[onto];
    s.Y[moved] = s.Y[onto];
    s.Z[moved] = s.Z[onto];
    // The working copies must move along with the positions, or the two taons would coincide in
    // only one of the two sets.
    SyncCopies(s, s.points, SyncScope::AllSlots);
}

// The present slots of RandomState(12, ..., 31): 3, 10, 42, 46 and eight more.
int NthPresent(const SteppedState& s, int n)
{
    // Counts from zero, and only present slots use up n: with taons in slots 4 and 9, n = 1 passes
    // over 4 and returns 9. With too few taons the result is 0, which is not a taon's slot.
    for (int slot = 1; slot <= MaxTaons; ++slot)
        if (s.Present[slot] && n-- == 0)
            return slot;
    return 0;
}

const FaultCase FaultCases[] = {
    {"TwoEarlyTaonsOnOneSpot", false,
     [](SteppedState& s) { Coincide(s, NthPresent(s, 1), NthPresent(s, 0)); }, "Floating point division by zero"},
    {"TwoLateTaonsOnOneSpot", false,
     [](SteppedState& s) { Coincide(s, NthPresent(s, 11), NthPresent(s, 10)); }, "Floating point division by zero"},
    {"NearPartnerWithHugeNegativeB", false,
     [](SteppedState& s) {
         s.B[NthPresent(s, 5)] = -30000;
         Coincide(s, NthPresent(s, 6), NthPresent(s, 5));
         s.X[NthPresent(s, 6)] += 0.5L;
         // Coincide synced before the shift of 0.5, so the copies have to be synced once more.
         SyncCopies(s, s.points, SyncScope::AllSlots);
     },
     "Floating point overflow"},
    {"WorkingPositionOverflows", false,
     [](SteppedState& s) {
         const int slot = NthPresent(s, 4);
         // Only the working copies are set, and no sync follows, because it would overwrite them
         // from X and V. Advancing the largest finite number by a velocity just as large leaves
         // the range.
         s.WorkX[slot] = s.WorkV[slot] = LDBL_MAX;
     },
     "Floating point overflow"},
    {"HeldPairOnOneSpot", true, [](SteppedState& s) { Coincide(s, 42, 46); }, "Floating point division by zero"},
    {"InfinitePosition", false,
     [](SteppedState& s) { s.Y[NthPresent(s, 6)] = std::numeric_limits<Extended>::infinity(); },
     "Invalid floating point operation"},
    {"NaNPosition", false,
     [](SteppedState& s) { s.Z[NthPresent(s, 6)] = std::numeric_limits<Extended>::quiet_NaN(); }, ""},
    {"NaNWorkingPositionBeforeBlockade", true,
     [](SteppedState& s) { s.WorkX[NthPresent(s, 2)] = std::numeric_limits<Extended>::quiet_NaN(); }, ""},
    {"FlagLeftUpBeforeTheStep", false, [](SteppedState&) { std::feraiseexcept(FE_DIVBYZERO); },
     "Floating point division by zero"},
};

class FastStepFaults : public testing::TestWithParam<std::tuple<FaultCase, Law, StepThreading>> {};

TEST_P(FastStepFaults, LeaveTheLiteralPartialState)
{
    const auto [fault, law, threading] = GetParam();
    const StepOptions options{law, false, fault.blockade};
    SteppedState literal = RandomState(12, Parameters::Distinct, 31);
    SteppedState fast = literal;
    StepAccelerations literalForces, fastForces;

    ClearFloatFaults();
    // Arranged after the flags are cleared, because one case consists of nothing but a raised
    // flag. The flags belong to the thread and not to the state, so clearing and arranging are
    // repeated for the fast step.
    fault.arrange(literal);
    const std::string literalOutcome = StepOutcome(LiteralStep, literal, options, literalForces, threading);
    ClearFloatFaults();
    fault.arrange(fast);
    const std::string fastOutcome = StepOutcome(FastStep, fast, options, fastForces, threading);
    // Keeps flags raised by a provoked fault from reaching the checks below and the tests that
    // follow.
    ClearFloatFaults();

    // Checks the reference first: if the literal step did not fail as intended, agreement between
    // the two would prove nothing about faults.
    EXPECT_EQ(literalOutcome, fault.error) << "the case does not provoke what it means to";
    EXPECT_EQ(fastOutcome, literalOutcome);
    EXPECT_TRUE(SameAccelerations(literalForces, fastForces));
    // An exception does not roll the state back, so whatever was written before the fault has to
    // match as well.
    EXPECT_TRUE(SameState(literal, fast));
}

INSTANTIATE_TEST_SUITE_P(Cases, FastStepFaults, testing::Combine(testing::ValuesIn(FaultCases), AllLaws, BothThreadings),
                         [](const testing::TestParamInfo<std::tuple<FaultCase, Law, StepThreading>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    LawName(std::get<1>(info.param)) + "_" + ThreadingName(std::get<2>(info.param));
                         });

} // namespace

} // namespace taon
