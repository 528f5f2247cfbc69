/*
 * Checks the centre-of-mass figures worked out from slots 1, 3, 5 and 7. ProbeStep weights
 * positions or velocities with the slots' a values, divides by the sum of these masses and stores
 * the length of the mean, in CmDistance or CmSpeed according to the mode. Presence matters for
 * slot 1 alone, which decides whether anything is computed. Several tests give the probe odd
 * starting values, so that a figure left alone can be told from one written.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dynamics/probe.h"
#include "model/errors.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::Place;

// Fills the points passed in along with the returned state, so both describe the same four taons
// until a test changes one of them.
TaonState ProbeState(PicturePoints& points, const std::array<fixtures::Taon, 4>& taons)
{
    TaonState s = fixtures::StartedState();
    for (const fixtures::Taon& t : taons)
        Place(s, points, t);
    return s;
}

TEST(ProbeStep, CentreOfFourBalancedTaonsIsTheOrigin)
{
    PicturePoints points;
    const TaonState s = ProbeState(
        points, {{{.slot = 1, .x = 1}, {.slot = 3, .x = -1}, {.slot = 5, .y = 2}, {.slot = 7, .y = -2}}});
    ProbeValues probe{7, 8};
    ProbeStep(s, points, ListedValues::Positions, probe);
    EXPECT_EQ(probe.CmDistance, 0);
    EXPECT_EQ(probe.CmSpeed, 8); // the other mode's figure stays
}

// With slot 1 alone having mass, the centre is its own position (3, 4), at distance 5; the x of
// 100 in slot 3 is multiplied by 0.
TEST(ProbeStep, MassesAreTheAParametersAndAbsentSlotsTakePart)
{
    // Slots 3, 5, 7 hold no taon but their stored A (0) and points still count.
    PicturePoints points;
    TaonState s = ProbeState(points, {{{.slot = 1, .a = 2, .x = 3, .y = 4},
                                       {.slot = 3, .a = 0, .x = 100, .present = 0},
                                       {.slot = 5, .a = 0, .present = 0},
                                       {.slot = 7, .a = 0, .present = 0}}});
    ProbeValues probe;
    ProbeStep(s, points, ListedValues::Positions, probe);
    EXPECT_EQ(probe.CmDistance, 5);

    // The total mass becomes 4, so x = (2 * 3 + 2 * 100) / 4 = 51.5 and y = 2 * 4 / 4 = 2.
    s.A[3] = 2; // an absent slot's mass pulls the centre to (51.5, 2, 0)
    ProbeStep(s, points, ListedValues::Positions, probe);
    EXPECT_EQ(probe.CmDistance, std::sqrt(51.5L * 51.5L + 2 * 2));
}

TEST(ProbeStep, PositionsComeFromThePicturePoints)
{
    PicturePoints points;
    TaonState s = ProbeState(
        points, {{{.slot = 1, .a = 1, .x = 3}, {.slot = 3, .a = 0}, {.slot = 5, .a = 0}, {.slot = 7, .a = 0}}});
    // Now the point says 6 while the state was built with 3, so the result shows which of the two
    // is read.
    points.X[1] = 6;
    ProbeValues probe;
    ProbeStep(s, points, ListedValues::Positions, probe);
    EXPECT_EQ(probe.CmDistance, 6);
}

// Two unit masses move at speed 1 along different axes, so the mean has two components of 0.5 and
// its length is the square root of 0.25 + 0.25. The w of 50 has no mass behind it, and CmDistance
// keeps its 3 although slot 1 is away from the origin.
TEST(ProbeStep, SpeedInVelocityMode)
{
    PicturePoints points;
    const TaonState s = ProbeState(points, {{{.slot = 1, .a = 1, .x = 9, .v = 1},
                                             {.slot = 3, .a = 1, .u = 1},
                                             {.slot = 5, .a = 0, .w = 50},
                                             {.slot = 7, .a = 0}}});
    ProbeValues probe{3, 4};
    ProbeStep(s, points, ListedValues::Velocities, probe);
    EXPECT_EQ(probe.CmSpeed, std::sqrt(0.5L));
    EXPECT_EQ(probe.CmDistance, 3);
}

TEST(ProbeStep, NothingWhenSlotOneIsAbsent)
{
    PicturePoints points;
    const TaonState s = ProbeState(
        points, {{{.slot = 1, .a = 0, .x = 1, .present = 0}, {.slot = 3, .a = 0}, {.slot = 5}, {.slot = 7}}});
    ProbeValues probe{1.5L, 2.5L};
    ProbeStep(s, points, ListedValues::Positions, probe); // masses sum to 0, but nothing is computed
    ProbeStep(s, points, ListedValues::Velocities, probe);
    EXPECT_EQ(probe.CmDistance, 1.5L);
    EXPECT_EQ(probe.CmSpeed, 2.5L);
}

TEST(ProbeStep, SumsInTheOrderOfTheSlots)
{
    // With these masses the sum ((m1 + m3) + m5) + m7 is 1; summed the other way round it would
    // lose the small masses and be 0.
    const Extended big = 1e20L;
    // Extended numbers near 1e20 are 8 apart, so adding 1 to 1e20 changes nothing. In slot order
    // the big masses cancel before the last 1 is added, which survives.
    PicturePoints points;
    const TaonState s = ProbeState(points, {{{.slot = 1, .a = big, .x = 1},
                                             {.slot = 3, .a = 1, .x = 1},
                                             {.slot = 5, .a = -big, .x = 1},
                                             {.slot = 7, .a = 1, .x = 1}}});
    ProbeValues probe;
    ProbeStep(s, points, ListedValues::Positions, probe);
    EXPECT_EQ(probe.CmDistance, 1);
}

// The masses 1 and -1 cancel. With x1 = 2 the x component is 2 / 0, a division by zero; with x1 =
// 0 it is 0 / 0, an invalid operation. In the first case y and z are 0 / 0 too, yet division by
// zero has to be the fault reported.
TEST(ProbeStep, ZeroMassSumFaults)
{
    const struct {
        Extended x1;
        const char* text;
    } cases[] = {{2, "Floating point division by zero"}, {0, "Invalid floating point operation"}};
    for (const auto& c : cases) {
        volatile Extended x1 = c.x1;
        PicturePoints points;
        const TaonState s = ProbeState(
            points, {{{.slot = 1, .a = 1, .x = x1}, {.slot = 3, .a = -1}, {.slot = 5, .a = 0}, {.slot = 7, .a = 0}}});
        ProbeValues probe{4, 5};
        try {
            ProbeStep(s, points, ListedValues::Positions, probe);
            ADD_FAILURE() << "no fault";
        } catch (const FloatError& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
        // The fault must come before the result is stored, so the old figure remains.
        EXPECT_EQ(probe.CmDistance, 4);
    }
}

TEST(WeightedMeanLength, TheCommandsArithmeticOnTheListingsNumbers)
{
    // Built by hand, without a state or points: the components add up to (0, 4, 4) over a mass of
    // 4.
    ProbeSample sample;
    sample.masses = {1, 1, 1, 1};
    sample.components = {{{1, 0, 0}, {-1, 0, 0}, {0, 2, 0}, {0, 2, 4}}};
    // mean (0, 1, 1)
    EXPECT_EQ(WeightedMeanLength(sample), std::sqrt(2.0L));
}

} // namespace

} // namespace taon
