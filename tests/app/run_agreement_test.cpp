// The command line's run against the independent reference on random ensembles: every law, with
// and without Cool and Blockade, annihilation on, hundreds of steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

#include "app/command_line.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/reference_ensemble.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using reference::Ensemble;
using reference::Formula;
using reference::Settings;

// The reference names its formulas in the order of the program's laws.
std::string LawNameOf(Formula formula) { return std::string(Laws()[static_cast<std::size_t>(formula)].name); }

// Where each array of 48 ten-byte numbers starts, in the order a, b, position, velocity. They lie
// 480 bytes apart from 24 on, so the last ends at 3864, where the 48 presence bytes follow and
// bring the file to 3912 bytes.
constexpr std::size_t ArrayOffsets[8] = {24, 504, 984, 1464, 1944, 2424, 2904, 3384};

// Writes all 48 slots, absent ones too, so that their values can be checked after a run. The
// padding bytes are not all zero, so a run that cleared them would be noticed.
std::string FileBytes(const Ensemble& e)
{
    std::vector<fixtures::Taon> taons;
    for (int slot = 1; slot <= 48; ++slot) {
        const reference::Particle& p = e.particle[slot];
        taons.push_back({slot, p.a, p.b, p.pos[0], p.pos[1], p.pos[2], p.vel[0], p.vel[1], p.vel[2], p.present});
    }
    return fixtures::TaonFileBytes({e.annDistance, e.dt, e.annOn, {0x5a, 0, 0xa5}}, taons);
}

// The way back from FileBytes, reading at fixed offsets. The caller must have checked that there
// are 3912 bytes. The second position coordinate of slot 3, for example, is at 1464 + 10 * 2 =
// 1484.
Ensemble FromFileBytes(const std::string& bytes)
{
    const auto at = [&](std::size_t offset) {
        return fixtures::ExtendedFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset);
    };
    Ensemble e;
    e.annDistance = at(0);
    e.dt = at(10);
    e.annOn = static_cast<std::uint8_t>(bytes[20]);
    for (int slot = 1; slot <= 48; ++slot) {
        reference::Particle& p = e.particle[slot];
        long double* fields[8] = {&p.a, &p.b, &p.pos[0], &p.pos[1], &p.pos[2], &p.vel[0], &p.vel[1], &p.vel[2]};
        for (int f = 0; f < 8; ++f)
            *fields[f] = at(ArrayOffsets[f] + 10 * (slot - 1));
        p.present = static_cast<std::uint8_t>(bytes[3864 + slot - 1]);
    }
    return e;
}

// Distance in units of the last place between two finite numbers of the same sign.
long double UlpDistance(long double a, long double b)
{
    // Equal numbers leave here, which covers 0 against -0 and equal infinities.
    if (a == b)
        return 0;
    // One unit is the gap from |a| to the next larger number. With a 64-bit significand it is
    // 2^-63 at 1, so 1 and 1 + 3 * 2^-63 are 3 units apart.
    const long double ulp = std::nextafter(std::fabs(a), std::numeric_limits<long double>::infinity()) - std::fabs(a);
    return std::fabs(a - b) / ulp;
}

// Ten taons in random slots (slot 1 always, and two among 41 to 48 so that Blockade matters),
// and two alike pairs so that annihilation happens.
void FillRandomEnsemble(unsigned seed, Ensemble& e)
{
    // The order of the draws decides the ensemble of a seed: a draw added or moved changes the
    // values drawn after it.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(-1, 1);
    e.annDistance = 0.08L;
    e.dt = 0.002L;
    e.annOn = 1;
    // The second slot is one of 41 to 44 and the third one of 45 to 48. Braces evaluate from left
    // to right, so the two draws come in a fixed order.
    std::vector<int> slots{1, 41 + static_cast<int>(random() % 4), 45 + static_cast<int>(random() % 4)};
    while (slots.size() < 10) {
        // Draws from 2 to 30, which keeps slots 31, 32, 35 and 36 free for the pairs below. A slot
        // drawn twice is drawn again until there are ten.
        const int slot = 2 + static_cast<int>(random() % 29);
        if (std::find(slots.begin(), slots.end(), slot) == slots.end())
            slots.push_back(slot);
    }
    for (int slot : slots) {
        reference::Particle& p = e.particle[slot];
        p.present = 1;
        p.a = (random() % 2) ? 1.5L : 0.75L;
        p.b = (random() % 2) ? 1.25L : 0.5L;
        for (int c = 0; c < 3; ++c) {
            p.pos[c] = static_cast<long double>(unit(random)) * 1.2L;
            p.vel[c] = static_cast<long double>(unit(random)) * 0.3L;
        }
    }
    // Two alike pairs of an odd and an even slot: one close from the start, one heading for a meeting.
    const auto addPair = [&](int odd, long double gap, long double speed) {
        const int even = odd + 1;
        // The ASSERT returns from the lambda only, so a slot already taken fails the test but does
        // not end the filling.
        for (int slot : {odd, even})
            ASSERT_EQ(e.particle[slot].present, 0);
        // The pair shares a of 2 and b of 0.25, values that the random taons above never get.
        e.particle[odd] = e.particle[even] = {.a = 2, .b = 0.25L, .present = 1};
        const long double centre = static_cast<long double>(unit(random));
        for (int slot : {odd, even})
            e.particle[slot].pos[0] = e.particle[slot].pos[1] = e.particle[slot].pos[2] = centre;
        // The odd slot starts on the left and moves right, the even one comes towards it, so a
        // positive speed closes the gap at twice that speed.
        e.particle[odd].pos[0] -= gap / 2;
        e.particle[even].pos[0] += gap / 2;
        e.particle[odd].vel[0] = speed;
        e.particle[even].vel[0] = -speed;
    };
    // The gap of 0.05 is already below the annDistance of 0.08.
    addPair(31, 0.05L, 0);
    // Closing at 1.0, a gap of 0.4 shrinks to 0.08 in a time of 0.32. Without forces that is 160
    // steps of 0.002, well within the 300 steps of the test.
    addPair(35, 0.4L, 0.5L);
    // Values in absent slots must come through untouched.
    e.particle[2].a = 3;
    e.particle[2].pos[1] = -7;
}

Ensemble RandomEnsemble(unsigned seed)
{
    Ensemble e;
    FillRandomEnsemble(seed, e);
    return e;
}

// What one run of the command left behind. outputBytes stays empty when there is no output file.
struct CoreOutcome {
    int exitCode;
    std::string out, err, outputBytes;
};

CoreOutcome RunCore(const fixtures::TempDir& dir, const Ensemble& e, const Settings& settings, int steps)
{
    fixtures::WriteBytes(dir / "in.tao", FileBytes(e));
    // An output left by an earlier run in the same folder must not be taken for this one's.
    std::filesystem::remove(dir / "out.tao");
    std::vector<std::string> args{"run", (dir / "in.tao").string(), "--steps", std::to_string(steps), "--output",
                                  (dir / "out.tao").string(), "--law", LawNameOf(settings.formula)};
    if (settings.cool)
        args.push_back("--cool");
    if (settings.blockade)
        args.push_back("--blockade");
    std::ostringstream out, err;
    // The braces matter: they evaluate from left to right, so the command has run before the two
    // streams are read.
    CoreOutcome outcome{RunCommandLine(args, '.', out, err), out.str(), err.str(), {}};
    if (std::filesystem::exists(dir / "out.tao"))
        outcome.outputBytes = fixtures::ReadBytes(dir / "out.tao");
    return outcome;
}

// Largest difference, in units of the last place, over every saved value; Present must match exactly.
long double CompareEnsembles(const Ensemble& core, const Ensemble& expected)
{
    // Masses and the other constants a and b must be equal, while positions and velocities only
    // add to the worst distance, which the caller judges. Absent slots are compared as well.
    long double worst = 0;
    for (int slot = 1; slot <= 48; ++slot) {
        const reference::Particle& p = core.particle[slot];
        const reference::Particle& q = expected.particle[slot];
        EXPECT_EQ(p.present, q.present) << "slot " << slot;
        EXPECT_EQ(p.a, q.a) << "slot " << slot;
        EXPECT_EQ(p.b, q.b) << "slot " << slot;
        for (int c = 0; c < 3; ++c) {
            worst = std::max({worst, UlpDistance(p.pos[c], q.pos[c]), UlpDistance(p.vel[c], q.vel[c])});
        }
    }
    return worst;
}

struct AgreementCase {
    Formula formula;
    bool cool, blockade;
};

class RunAgreesWithReference : public testing::TestWithParam<AgreementCase> {};

// Gives the same start to the reference and to the command, and compares the ensembles after 300
// steps. The worst distance and the number of vanished taons are gathered over both seeds and
// judged at the end.
TEST_P(RunAgreesWithReference, OnRandomEnsembles)
{
    const AgreementCase& c = GetParam();
    const Settings settings{c.formula, c.cool, c.blockade};
    constexpr int Steps = 300;
    int annihilated = 0;
    long double worst = 0;
    for (unsigned seed : {11u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fixtures::TempDir dir;
        const Ensemble start = RandomEnsemble(seed);
        Ensemble expected = start;
        const reference::Fault fault = reference::Run(expected, settings, Steps);
        // A fault in the reference would leave no finished ensemble to compare with.
        ASSERT_EQ(fault.step, 0) << fault.text;

        const CoreOutcome core = RunCore(dir, start, settings, Steps);
        ASSERT_EQ(core.exitCode, 0) << core.err;
        // Has to precede FromFileBytes, which reads at fixed offsets without looking at the
        // length.
        ASSERT_EQ(core.outputBytes.size(), 3912u);
        // These 24 bytes are two ten-byte numbers, the annihilation switch and three bytes of
        // padding.
        EXPECT_EQ(core.outputBytes.substr(0, 24), FileBytes(start).substr(0, 24)) << "globals and padding";
        const Ensemble result = FromFileBytes(core.outputBytes);
        worst = std::max(worst, CompareEnsembles(result, expected));
        for (int slot = 1; slot <= 48; ++slot)
            annihilated += start.particle[slot].present && !expected.particle[slot].present;
        // Under Blockade slots 45 to 48 must not move by a single bit. FillRandomEnsemble puts a
        // moving taon into one of them, so the check is not an empty one.
        if (c.blockade) {
            for (int slot = 45; slot <= 48; ++slot)
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_EQ(result.particle[slot].pos[axis], start.particle[slot].pos[axis]);
        }
    }
    EXPECT_LE(worst, 4) << "units of the last place";
    // Each seed plants two pairs, eight taons in all. At least half of them must vanish, or the
    // agreement would say little about annihilation.
    EXPECT_GE(annihilated, 4);
    RecordProperty("annihilated", annihilated);
    RecordProperty("worstUlps", std::to_string(static_cast<double>(worst)));
}

// Five formulas, with and without each of two switches, make 20 cases.
std::vector<AgreementCase> AllCases()
{
    std::vector<AgreementCase> cases;
    for (Formula f : {Formula::E, Formula::PE, Formula::SE, Formula::SPE, Formula::PES})
        for (bool cool : {false, true})
            for (bool blockade : {false, true})
                cases.push_back({f, cool, blockade});
    return cases;
}

// GoogleTest wants unique names of letters, digits and underscores, such as PE_Cool_Blockade.
std::string CaseName(const testing::TestParamInfo<AgreementCase>& info)
{
    return LawNameOf(info.param.formula) + (info.param.cool ? "_Cool" : "") +
           (info.param.blockade ? "_Blockade" : "");
}

// The prefix makes these a suite of their own, EveryLawAndOption/RunAgreesWithReference, apart
// from the plain tests below.
INSTANTIATE_TEST_SUITE_P(EveryLawAndOption, RunAgreesWithReference, testing::ValuesIn(AllCases()), CaseName);

// Ensembles that fault: the run must stop at the same step with the same text, and write nothing.
struct FaultCase {
    const char* name;
    Ensemble ensemble;
    Settings settings;
    int steps;
};

std::vector<FaultCase> FaultCases()
{
    // ReferenceFaultsWhereExpected finds its expectations by position, so the order of the cases
    // counts.
    std::vector<FaultCase> cases;
    {
        // Two massless taons meet head-on: their positions coincide after step 8 exactly.
        Ensemble e;
        // 0.125 is exact in binary, so the way from 1 down to 0 in eight steps has no rounding and
        // ends at exactly 0. A dt such as 0.001 could miss the meeting by a rounding error.
        e.dt = 0.125L;
        e.particle[2] = {.a = 0, .b = 1, .pos = {0, 0, 0}, .vel = {0, 0, 0}, .present = 1};
        e.particle[4] = {.a = 0, .b = 1, .pos = {1, 0, 0}, .vel = {-1, 0, 0}, .present = 1};
        for (Formula f : {Formula::E, Formula::PE, Formula::SE, Formula::SPE, Formula::PES})
            cases.push_back({"collision", e, {f, false, false}, 20});
    }
    {
        // One taon racing towards the largest extended number overflows its position.
        Ensemble e;
        e.dt = 0.001L;
        // A step adds about 0.001e4932 to 1.1e4932, and the largest number is near 1.19e4932, so
        // at unchanged speed it takes some 90 steps.
        e.particle[2] = {.a = 1, .b = 1, .pos = {1.1e4932L, 0, 0}, .vel = {1e4932L, 0, 0}, .present = 1};
        cases.push_back({"overflow", e, {Formula::E, false, false}, 200});
        cases.push_back({"overflow", e, {Formula::E, true, false}, 400});
    }
    {
        // The probe's masses cancel while every weighted sum is zero too.
        Ensemble e;
        e.dt = 0.001L;
        e.particle[1] = {.a = 1, .b = 1, .present = 1};
        // Slot 3 is absent, yet its a of -1 is the only value here that can cancel the 1 of slot
        // 1.
        e.particle[3] = {.a = -1, .b = 1, .present = 0};
        cases.push_back({"probe", e, {Formula::SE, false, false}, 5});
    }
    return cases;
}

// The whole error output is compared, so the step number, the text and the line end must all match
// the reference, and nothing may go to the standard output.
TEST(RunAgreesWithReference, FaultsAtTheSameStepWithTheSameText)
{
    for (const FaultCase& c : FaultCases()) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        Ensemble expected = c.ensemble;
        const reference::Fault fault = reference::Run(expected, c.settings, c.steps);
        ASSERT_NE(fault.step, 0);
        const CoreOutcome core = RunCore(dir, c.ensemble, c.settings, c.steps);
        EXPECT_EQ(core.exitCode, ExitFloatFault);
        EXPECT_EQ(core.err, "step " + std::to_string(fault.step) + ": " + fault.text + "\n");
        EXPECT_TRUE(core.outputBytes.empty()) << "an output was written";
        EXPECT_EQ(core.out, "");
    }
}

// Pins the reference itself. The test before this one would also pass if both sides stopped at a
// wrong step with the same wrong text.
TEST(RunAgreesWithReference, ReferenceFaultsWhereExpected)
{
    const auto cases = FaultCases();
    // One row for each case: five collisions, two overflows, one probe. A case added to FaultCases
    // needs a row here at the same position. A step of 0 means that the exact step is left open
    // and only has to be later than 1.
    const std::pair<int, const char*> expected[] = {
        {9, "Floating point division by zero"}, {9, "Floating point division by zero"},
        {9, "Floating point division by zero"}, {9, "Floating point division by zero"},
        {9, "Floating point division by zero"}, {0, "Floating point overflow"},
        {0, "Floating point overflow"},         {1, "Invalid floating point operation"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Ensemble e = cases[i].ensemble;
        const reference::Fault fault = reference::Run(e, cases[i].settings, cases[i].steps);
        if (expected[i].first)
            EXPECT_EQ(fault.step, expected[i].first) << i;
        else
            EXPECT_GT(fault.step, 1) << i;
        EXPECT_EQ(fault.text, expected[i].second) << i;
    }
}

} // namespace

} // namespace taon
