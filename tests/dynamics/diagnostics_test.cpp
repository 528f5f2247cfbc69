/*
 * Checks the conserved quantities that Diagnose computes, and the reasons it gives when one of
 * them is not conserved. Orbiting pairs are integrated for many steps and their largest departures
 * from the starting values are compared between step sizes and run lengths. Small hand-made
 * ensembles then cover differing B, Cool, Blockade and annihilation. For annihilation an
 * AnnihilationWatch is started on the initial state and told of each step, and the step it
 * remembers is handed to Diagnose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "dynamics/diagnostics.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/run_step.h"
#include "model/float_faults.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// Two taons of A = 1 and one B on a slightly eccentric orbit about their centre, at a distance
// where the law attracts, drifting together along z; dt is a 2000th of the orbit's period.
TaonState BoundPair(Law law)
{
    // Tries whole distances until the factor turns negative, which means attraction; the loop ends
    // only for a law that attracts at some whole distance.
    Extended d = 1;
    while (RadialFactor(law, d, 1, 1) >= 0)
        d += 1;
    // Each taon circles at radius d / 2, so the circular speed is sqrt(a * d / 2) with a the size
    // of the attraction. The factor 0.9 makes the orbit eccentric. With a = 0.5 and d = 4 the
    // circular speed is 1 and v is 0.9.
    const Extended v = 0.9L * std::sqrt(-RadialFactor(law, d, 1, 1) * d / 2);
    TaonState s = fixtures::StartedState();
    fixtures::Place(s, {.slot = 1, .x = -d / 2, .u = -v, .w = 0.125L});
    fixtures::Place(s, {.slot = 2, .x = d / 2, .u = v, .w = 0.125L});
    // The circumference over v gives the period: for d = 4 and v = 0.9 that is about 13.96, so Dt
    // is about 0.00698.
    s.Dt = 2 * 3.14159265358979L * (d / 2) / v / 2000;
    return s;
}

// Absolute departures, not relative ones; for the two vectors it is the largest departure of a
// single component.
struct Drift {
    Extended energy = 0, corrected = 0, momentum = 0, angularMomentum = 0;
};

// The largest departures from the start over the steps, sampled every `every` steps.
Drift RunDrift(TaonState s, Law law, int steps, int every)
{
    // The state was passed by value, so the caller can start several runs from the same initial
    // state.
    PicturePoints points;
    const StepOptions options{law};
    const Diagnostics start = Diagnose(s, options);
    Drift drift;
    for (int step = 1; step <= steps; ++step) {
        IntegrateStep(s, points, options);
        if (step % every)
            continue;
        const Diagnostics now = Diagnose(s, options);
        drift.energy = std::max(drift.energy, std::abs(now.energy - start.energy));
        drift.corrected = std::max(drift.corrected, std::abs(now.correctedEnergy - start.correctedEnergy));
        for (int c = 0; c < Axes; ++c) {
            drift.momentum = std::max(drift.momentum, std::abs(now.momentum[c] - start.momentum[c]));
            drift.angularMomentum =
                std::max(drift.angularMomentum, std::abs(now.angularMomentum[c] - start.angularMomentum[c]));
        }
    }
    return drift;
}

class BoundPairUnderEachLaw : public testing::TestWithParam<Law> {};

TEST_P(BoundPairUnderEachLaw, EnergyErrorHalvesWithDtAndTheCorrectedEnergysFallsAsItsSquare)
{
    const TaonState coarse = BoundPair(GetParam());
    TaonState fine = coarse;
    fine.Dt = coarse.Dt / 2;
    const Drift atDt = RunDrift(coarse, GetParam(), 20000, 20);
    // Twice the steps at half the Dt cover the same time, about ten orbits, and sampling every 40
    // instead of 20 compares both runs at the same moments.
    const Drift atHalf = RunDrift(fine, GetParam(), 40000, 40);
    const Diagnostics start = Diagnose(coarse, {GetParam()});
    EXPECT_TRUE(start.energyKept.conserved) << start.energyKept.reason;
    EXPECT_LT(atDt.energy, 1e-2L * std::abs(start.kinetic));
    // An error proportional to Dt halves when Dt does, giving a ratio of 2; one proportional to
    // its square falls to a quarter, giving 4. The tolerances leave room for higher-order terms.
    EXPECT_NEAR(double(atDt.energy / atHalf.energy), 2, 0.3);
    EXPECT_NEAR(double(atDt.corrected / atHalf.corrected), 4, 0.8);
    EXPECT_LT(atDt.corrected, atDt.energy / 20);
    // Central forces between equal taons: momentum and angular momentum only round.
    EXPECT_LT(atDt.momentum, 1e-15L);
    EXPECT_LT(atDt.angularMomentum, 1e-14L);
}

TEST_P(BoundPairUnderEachLaw, EnergyErrorStaysBoundedOver100000Steps)
{
    const TaonState s = BoundPair(GetParam());
    // Both runs start from the same state, so the longer one repeats the first 50000 steps and its
    // largest error cannot be the smaller. The test is how little the second half adds.
    const Drift first = RunDrift(s, GetParam(), 50000, 25);
    const Drift whole = RunDrift(s, GetParam(), 100000, 25);
    // A step that drifted would double its error over the second half.
    EXPECT_LT(whole.energy, 1.2L * first.energy);
    // The small constant allows for rounding where the corrected error is itself close to nothing.
    EXPECT_LT(whole.corrected, 1.5L * first.corrected + 1e-15L);
}

INSTANTIATE_TEST_SUITE_P(Laws, BoundPairUnderEachLaw,
                         testing::Values(Law::E, Law::PE, Law::SE, Law::SPE, Law::PES),
                         [](const testing::TestParamInfo<Law>& info) {
                             return std::string(DescriptorOf(info.param).name);
                         });

// One ensemble with the reasons expected for it. When several reasons apply they are joined by ";
// " in a fixed order, so the texts have to match as a whole.
struct ReasonCase {
    const char* name;
    std::vector<fixtures::Taon> taons;
    StepOptions options;
    const char* energy;   // the reason, "" when conserved
    const char* momentum; // the same for momentum and angular momentum
};

TEST(Diagnostics, SaysWhyAQuantityIsNotConserved)
{
    // The options are the law, Cool and Blockade, in that order. A differing B counts only on a
    // taon that acts and can move: A = 0 or being held removes it from the energy reason, while
    // freedom along a single axis is enough to bring it back.
    const std::vector<ReasonCase> cases{
        {"one B", {{.slot = 1, .b = 2, .x = 1}, {.slot = 2, .b = 2}}, {}, "", ""},
        {"distinct B",
         {{.slot = 1, .b = 2, .x = 1}, {.slot = 2, .b = 3}},
         {},
         "the acting taons have different B",
         "the acting taons have different B"},
        {"another B on a taon that acts on nobody", {{.slot = 1, .b = 2, .x = 1}, {.slot = 2, .a = 0, .b = 3}}, {}, "", ""},
        {"cool", {{.slot = 1, .x = 1}, {.slot = 2}}, {Law::SE, true}, "Cool is on", "Cool is on"},
        {"distinct B and cool",
         {{.slot = 1, .b = 2, .x = 1}, {.slot = 2, .b = 3}},
         {Law::PE, true},
         "the acting taons have different B; Cool is on",
         "the acting taons have different B; Cool is on"},
        {"another B on a held taon",
         {{.slot = 1, .b = 2, .x = 1}, {.slot = 2, .b = 2}, {.slot = 48, .b = 3}},
         {Law::E, false, true},
         "",
         "Blockade holds taons in place"},
        {"another B on a taon that moves along x",
         {{.slot = 1, .b = 2, .x = 1}, {.slot = 41, .b = 3}},
         {Law::E, false, true},
         "the acting taons have different B",
         "the acting taons have different B; Blockade holds taons in place"},
    };
    for (const ReasonCase& c : cases) {
        TaonState s = fixtures::StartedState();
        for (const fixtures::Taon& taon : c.taons)
            fixtures::Place(s, taon);
        const Diagnostics d = Diagnose(s, c.options);
        EXPECT_EQ(d.energyKept.reason, c.energy) << c.name;
        // An empty reason and the conserved flag have to agree, so the expected flag is derived
        // from the text.
        EXPECT_EQ(d.energyKept.conserved, *c.energy == 0) << c.name;
        EXPECT_EQ(d.momentumKept.reason, c.momentum) << c.name;
        EXPECT_EQ(d.angularMomentumKept.reason, c.momentum) << c.name;
    }
}

TEST(Diagnostics, AnAnnihilationIsNamedWithItsStep)
{
    TaonState s = fixtures::StartedState();
    fixtures::Place(s, {.slot = 1, .x = -0.5L, .v = 10});
    // The pair starts 1 apart and closes at a speed of 20, or 0.02 per step, so leaving forces
    // aside it meets within about 50 steps, inside the loop's limit of 100. The third taon is 30
    // away, so that it outlives the pair.
    fixtures::Place(s, {.slot = 2, .x = 0.5L, .v = -10});
    fixtures::Place(s, {.slot = 3, .x = 0, .y = 30});
    s.AnnOn = 1;
    s.Dt = 0.001L;
    PicturePoints points;
    ProbeValues probe;
    AnnihilationWatch watch;
    // Start has to see the ensemble before the first step, as later removals are judged against
    // it.
    watch.Start(s);
    int removedAt = 0;
    for (int step = 1; step <= 100 && !removedAt; ++step) {
        RunStep(s, points, probe, {}, ListedValues::Positions);
        watch.AfterStep(s, step);
        if (!s.Present[1])
            removedAt = step;
    }
    // A removal after step 1 shows that the watch reports the actual step and not merely the first
    // one it saw.
    ASSERT_GT(removedAt, 1);
    ASSERT_EQ(watch.FirstRemoval(), removedAt);
    const Diagnostics d = Diagnose(s, {}, watch.FirstRemoval());
    const std::string reason = "annihilation removed taons at step " + std::to_string(removedAt);
    EXPECT_EQ(d.energyKept.reason, reason);
    EXPECT_EQ(d.momentumKept.reason, reason);
    // Steps after it do not move the step named.
    RunStep(s, points, probe, {}, ListedValues::Positions);
    watch.AfterStep(s, removedAt + 1);
    EXPECT_EQ(watch.FirstRemoval(), removedAt);
}

TEST(Diagnostics, BlockadesHeldTaonsAreAFixedFieldWithoutKineticEnergy)
{
    TaonState s = fixtures::StartedState();
    // A light taon orbits a heavy held one of another B; held components' velocities do not count.
    fixtures::Place(s, {.slot = 1, .a = 0.5L, .b = 1, .x = 2, .u = 1.1L});
    fixtures::Place(s, {.slot = 41, .a = 0.5L, .b = 1, .x = -30, .y = 4, .v = 0.25L, .u = 7, .w = 7});
    fixtures::Place(s, {.slot = 48, .a = 4, .b = 2, .v = 3, .u = 3, .w = 3});
    s.Dt = 0.001L;
    const StepOptions options{Law::E, false, true};
    const Diagnostics start = Diagnose(s, options);
    // Slot 1 contributes 0.5 * 1.21 / 2 = 0.3025. Slot 41 counts only its x velocity, 0.5 * 0.0625
    // / 2 = 0.015625, and its two components of 7 are left out. Slot 48 is held entirely and adds
    // nothing.
    EXPECT_EQ(start.kinetic, 0.5L * 1.1L * 1.1L / 2 + 0.5L * 0.25L * 0.25L / 2);
    EXPECT_TRUE(start.energyKept.conserved);
    PicturePoints points;
    Extended worst = 0;
    for (int step = 1; step <= 20000; ++step) {
        IntegrateStep(s, points, options);
        if (step % 100 == 0)
            worst = std::max(worst, std::abs(Diagnose(s, options).energy - start.energy));
    }
    // The taon moved a long way round, its kinetic energy changed by far more than the error.
    EXPECT_GT(std::abs(Diagnose(s, options).kinetic - start.kinetic), 100 * worst);
    EXPECT_LT(worst, 1e-3L * std::abs(start.energy));
}

TEST(Diagnostics, APairThatFaultsGivesNoNumberAndLeavesTheFlagsAlone)
{
    TaonState s = fixtures::StartedState();
    fixtures::Place(s, {.slot = 1, .x = 1});
    fixtures::Place(s, {.slot = 2, .x = 1});
    // Starting with no flags raised, any flag found at the end must come from Diagnose.
    ClearFloatFaults();
    const Diagnostics d = Diagnose(s, {});
    // The E potential is finite even there; the acceleration is not.
    EXPECT_FALSE(std::isfinite(d.correctedEnergy));
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

} // namespace

} // namespace taon
