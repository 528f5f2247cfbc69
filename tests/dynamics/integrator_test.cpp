/*
 * Checks one integration step, the annihilation pass and the combined run step on small
 * hand-placed ensembles. A test starts from StartedState, puts taons into chosen slots with Place,
 * runs the call and reads back the state and the picture points. Expected values are mostly
 * recomputed with the same Extended operations in the same order, so they can be compared exactly.
 * A step writes the working copies first and commits them afterwards. The fault tests therefore
 * compare against a snapshot taken before the call, to pin down which of the two had been written
 * when FloatError was thrown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dynamics/annihilation.h"
#include "dynamics/integrator.h"
#include "dynamics/run_step.h"
#include "model/errors.h"
#include "model/float_faults.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::CopiesMatchCommitted;
using fixtures::Place;
using fixtures::StartedState;
using fixtures::Taon;

// Every field of one slot, to compare slots before and after.
struct SlotFields {
    std::uint8_t present;
    // Holds the state's listed values first, then one picture coordinate per axis. FieldsOf fills
    // it in that order, and the size must cover both lists.
    Extended values[EnsembleSlotValues.size() + Axes];
    // Compares the values with floating-point ==, so a slot holding a NaN would differ from
    // itself, while 0 and -0 count as equal.
    bool operator==(const SlotFields&) const = default;
};

SlotFields FieldsOf(const TaonState& s, const PicturePoints& points, int i)
{
    SlotFields fields{s.Present[i], {}};
    // One pointer runs through both loops, so the second continues where the first stopped.
    // Nothing checks the bound: PointComponents must not have more entries than Axes.
    Extended* value = fields.values;
    for (const NamedSlotValues& slotValues : EnsembleSlotValues)
        *value++ = (s.*slotValues.values)[i];
    for (const auto point : PointComponents)
        *value++ = (points.*point)[i];
    return fields;
}

TEST(IntegrateStep, ALoneTaonMovesByItsVelocityTimesDt)
{
    TaonState s = StartedState();
    PicturePoints points;
    // The three velocities differ in size and sign, so a mix-up of axes would show. With no other
    // taon present there is no pull, and they must come out unchanged.
    Place(s, points, {.slot = 17, .x = 0.5L, .y = -2, .z = 3, .v = 1.25L, .u = -3, .w = 0.1L});
    IntegrateStep(s, points, {});
    EXPECT_EQ(s.X[17], 0.5L + 1.25L * s.Dt);
    EXPECT_EQ(s.Y[17], -2 + -3 * s.Dt);
    EXPECT_EQ(s.Z[17], 3 + 0.1L * s.Dt);
    EXPECT_EQ(s.V[17], 1.25L);
    EXPECT_EQ(s.U[17], -3);
    EXPECT_EQ(s.W[17], 0.1L);
    EXPECT_TRUE(CopiesMatchCommitted(s, points, 17));
}

TEST(IntegrateStep, CoolMultipliesEveryVelocityBy099)
{
    EXPECT_EQ(CoolFactor(true), 0.99L);
    EXPECT_EQ(CoolFactor(false), 1);
    TaonState s = StartedState();
    PicturePoints points;
    Place(s, points, {.slot = 3, .v = 2, .u = -1, .w = 0.5L});
    // The expected values are built up step by step, not from a power of 0.99, because each
    // multiplication rounds. Cooling comes before the move: v goes 2, 1.98, 1.9602, 1.940598, and
    // x ends near 5.880798 Dt.
    Extended v = 2, u = -1, w = 0.5L, x = 0;
    for (int step = 0; step < 3; ++step) {
        IntegrateStep(s, points, {.cool = true});
        v *= 0.99L, u *= 0.99L, w *= 0.99L;
        x += v * s.Dt;
    }
    EXPECT_EQ(s.V[3], v);
    EXPECT_EQ(s.U[3], u);
    EXPECT_EQ(s.W[3], w);
    EXPECT_EQ(s.X[3], x);
}

TEST(IntegrateStep, SemiImplicitEulerFromTheStartOfStepPositions)
{
    TaonState s = StartedState();
    PicturePoints points;
    s.Dt = 0.01L;
    Place(s, points, {.slot = 1, .a = 1, .b = 1, .x = 0, .v = 0.5L});
    Place(s, points, {.slot = 2, .a = 2, .b = 0.5L, .x = 1.5L, .y = 0.5L, .u = -0.25L});
    // The forces have to be recomputed from the positions at the start of the step, which the step
    // overwrites in s.
    TaonState before = s;
    IntegrateStep(s, points, {.law = Law::SE});
    for (int i : {1, 2}) {
        // Picks the other of the two taons: 3 - 1 is 2 and 3 - 2 is 1.
        const int k = 3 - i;
        // Both taons feel the other where it stood when the step began.
        const Extended fx = Force(before, Law::SE, i, Axis::X);
        const Extended fy = Force(before, Law::SE, i, Axis::Y);
        // The new velocity, not the old one, then moves the position. That is what makes the Euler
        // step semi-implicit.
        const Extended vx = before.V[i] + fx * s.Dt;
        const Extended vy = before.U[i] + fy * s.Dt;
        EXPECT_EQ(s.V[i], vx) << i;
        EXPECT_EQ(s.X[i], before.X[i] + vx * s.Dt) << i;
        EXPECT_EQ(s.U[i], vy) << i;
        EXPECT_EQ(s.Y[i], before.Y[i] + vy * s.Dt) << i;
        // The other taon must have moved in this step too. Otherwise old and new positions would
        // give the same force and the checks above could not tell them apart.
        EXPECT_NE(s.X[k], before.X[k]);
        EXPECT_TRUE(CopiesMatchCommitted(s, points, i));
    }
}

TEST(IntegrateStep, AbsentSlotsAreNeitherIntegratedNorCommitted)
{
    TaonState s = StartedState();
    PicturePoints points;
    Place(s, points, {.slot = 1, .a = 1, .b = 1, .v = 1});
    // Stands 1 away from slot 1 with a speed of its own, so integrating it or counting its pull
    // would show in one of the two slots. WorkX then gets 9 while X is 1: committing the slot
    // would carry the 9 into X.
    Place(s, points, {.slot = 2, .a = 1, .b = 1, .x = 1, .v = 5, .present = 0});
    s.WorkX[2] = 9; // a stale copy stays stale
    const SlotFields absent = FieldsOf(s, points, 2);
    IntegrateStep(s, points, {});
    EXPECT_EQ(FieldsOf(s, points, 2), absent);
    EXPECT_EQ(s.V[1], 1); // and the absent one pulled nobody
}

// Slots 1, 40, 41, 44, 45 and 48 in motion; the law pulls them together.
TaonState BlockadeEnsemble(PicturePoints& points)
{
    TaonState s = StartedState();
    s.Dt = 0.01L;
    int n = 0;
    for (int slot : {1, 40, 41, 44, 45, 48}) {
        ++n;
        // The taons stand evenly spaced on a slanted line, from (0.3, -0.2, 0.1) for slot 1 to
        // (1.8, -1.2, 0.6) for slot 48. No two coincide, so no force divides by zero, and the pull
        // has a part on each axis.
        Place(s, points,
              {.slot = slot, .a = 1, .b = 1, .x = n * 0.3L, .y = n * -0.2L, .z = n * 0.1L, .v = 1, .u = 2, .w = 3});
    }
    return s;
}

TEST(IntegrateStep, BlockadeHoldsTheLastEightSlots)
{
    PicturePoints points;
    TaonState s = BlockadeEnsemble(points);
    const TaonState before = s;
    const PicturePoints pointsBefore = points;
    IntegrateStep(s, points, {.law = Law::E, .blockade = true});

    // The slots tested are the ends of three ranges: 1 to 40 move freely, 41 to 44 move along x
    // only, and 45 to 48 are held altogether.
    for (int slot : {1, 40}) {
        EXPECT_NE(s.X[slot], before.X[slot]);
        EXPECT_NE(s.Y[slot], before.Y[slot]);
        EXPECT_NE(s.Z[slot], before.Z[slot]);
        EXPECT_TRUE(CopiesMatchCommitted(s, points, slot));
    }
    for (int slot : {41, 44}) {
        EXPECT_NE(s.X[slot], before.X[slot]);
        EXPECT_NE(s.V[slot], before.V[slot]);
        EXPECT_EQ(points.X[slot], s.X[slot]);
        EXPECT_EQ(s.WorkX[slot], s.X[slot]);
        EXPECT_EQ(s.WorkV[slot], s.V[slot]);
        // Neither the committed values nor the working copies of y and z may change, although
        // these slots have speeds 2 and 3 there and are pulled along both axes.
        for (const ExtendedSlots TaonState::*field : {&TaonState::Y, &TaonState::Z, &TaonState::U, &TaonState::W,
                                                      &TaonState::WorkY, &TaonState::WorkZ, &TaonState::WorkU,
                                                      &TaonState::WorkW})
            EXPECT_EQ((s.*field)[slot], (before.*field)[slot]) << slot;
        EXPECT_EQ(points.Y[slot], pointsBefore.Y[slot]) << slot;
        EXPECT_EQ(points.Z[slot], pointsBefore.Z[slot]) << slot;
    }
    for (int slot : {45, 48})
        EXPECT_EQ(FieldsOf(s, points, slot), FieldsOf(before, pointsBefore, slot));
}

TEST(IntegrateStep, BlockadedXAxisFeelsTheNewPositionsOfTheFreeSlots)
{
    PicturePoints points;
    TaonState s = BlockadeEnsemble(points);
    IntegrateStep(s, points, {.law = Law::E, .blockade = true});
    // After the step slots 1 to 40 stand where they were committed, 41 to 48 where the pass found them
    // (41 to 44 only moved along x after their forces were taken, so put their old x back).
    TaonState seen = s;
    // The step has overwritten the starting values in s. BlockadeEnsemble builds the same ensemble
    // on each call, so a second one supplies them again.
    PicturePoints startPoints;
    TaonState start = BlockadeEnsemble(startPoints);
    for (int slot : {41, 44})
        seen.X[slot] = start.X[slot];
    // The free slots count at their new positions and the blockaded ones at their old x. A pass
    // that used the start of the step for all of them would give a different fx.
    for (int slot : {41, 44}) {
        const Extended fx = Force(seen, Law::E, slot, Axis::X);
        const Extended v = start.V[slot] + fx * s.Dt;
        EXPECT_EQ(s.V[slot], v) << slot;
        EXPECT_EQ(s.X[slot], start.X[slot] + v * s.Dt) << slot;
    }
}

// Passes only if the step throws FloatError with exactly this text; an exception of another type
// escapes and fails the test. The state comes in by reference, so the caller can look at what the
// step left behind.
void ExpectFault(TaonState& s, PicturePoints& points, const StepOptions& options, const char* text)
{
    try {
        IntegrateStep(s, points, options);
        ADD_FAILURE() << "no fault";
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), text);
    }
}

TEST(IntegrateStep, AFaultLeavesWhatTheStepHadWrittenSoFar)
{
    // Slot 1 is integrated, slot 2 faults on its first force (slot 3 sits on it); nothing is committed.
    volatile Extended spot = 0.75L;
    TaonState s = StartedState();
    PicturePoints points;
    Place(s, points, {.slot = 1, .a = 1, .b = 1, .x = -1, .v = 1, .u = 1, .w = 1});
    Place(s, points, {.slot = 2, .a = 1, .b = 1, .x = spot, .v = 2});
    Place(s, points, {.slot = 3, .a = 1, .b = 1, .x = spot, .v = 3});
    const TaonState before = s;
    const PicturePoints pointsBefore = points;
    ExpectFault(s, points, {}, "Floating point division by zero");

    // Slot 1 was finished before the fault, so its results are in the working copies. The loop
    // below shows that they did not reach the committed values or the picture.
    EXPECT_NE(s.WorkX[1], before.WorkX[1]);
    EXPECT_NE(s.WorkY[1], before.WorkY[1]);
    EXPECT_NE(s.WorkZ[1], before.WorkZ[1]);
    EXPECT_NE(s.WorkV[1], before.WorkV[1]);
    for (int slot : {1, 2, 3}) {
        EXPECT_EQ(s.X[slot], before.X[slot]);
        EXPECT_EQ(s.V[slot], before.V[slot]);
        EXPECT_EQ(points.X[slot], pointsBefore.X[slot]);
    }
    // Slot 2 faulted before anything of it was stored, and slot 3 was not reached, so both match
    // the snapshot in full.
    EXPECT_EQ(FieldsOf(s, points, 2), FieldsOf(before, pointsBefore, 2));
    EXPECT_EQ(FieldsOf(s, points, 3), FieldsOf(before, pointsBefore, 3));
}

TEST(IntegrateStep, AnOverflowingPositionKeepsTheNewVelocityButNotThePosition)
{
    // The y velocity is stored, then y + u dt overflows: x is done, y half done, z untouched.
    volatile Extended nearMax = std::numeric_limits<Extended>::max() / 2;
    TaonState s = StartedState();
    PicturePoints points;
    s.Dt = 4;
    // Cooling gives u = 0.99 * max / 2, which still fits, but u * 4 is about 1.98 * max and
    // overflows. On x, 1 + 0.495 * 4 = 2.98 goes through. The axes run in the order x, y, z, so w
    // is not even cooled.
    Place(s, points, {.slot = 6, .x = 1, .y = nearMax, .v = 0.5L, .u = nearMax, .w = 7});
    ExpectFault(s, points, {.cool = true}, "Floating point overflow");
    EXPECT_EQ(s.WorkV[6], 0.99L * 0.5L);
    EXPECT_EQ(s.WorkX[6], 1 + 0.99L * 0.5L * 4);
    EXPECT_EQ(s.WorkU[6], 0.99L * nearMax);
    EXPECT_EQ(s.WorkY[6], nearMax);
    EXPECT_EQ(s.WorkW[6], 7);
    EXPECT_EQ(s.WorkZ[6], 0);
    EXPECT_EQ(s.X[6], 1);
    EXPECT_EQ(s.V[6], 0.5L);
}

TEST(IntegrateStep, AFaultInTheBlockadedPassFollowsTheCommitOfTheFreeSlots)
{
    volatile Extended spot = -0.5L;
    TaonState s = StartedState();
    PicturePoints points;
    Place(s, points, {.slot = 1, .a = 1, .b = 1, .x = 1, .v = 1});
    Place(s, points, {.slot = 42, .a = 1, .b = 1, .x = spot, .v = 1});
    // Slot 46 is held by the blockade but still exerts its force. It shares its place with 42, so
    // the force on 42 divides by zero, while slot 1, at a distance of 1.5, is computed without a
    // fault.
    Place(s, points, {.slot = 46, .a = 1, .b = 1, .x = spot});
    const TaonState before = s;
    const PicturePoints pointsBefore = points;
    ExpectFault(s, points, {.blockade = true}, "Floating point division by zero");
    // The free slots are committed before the pass over the blockaded ones begins, so the later
    // fault does not undo slot 1's move.
    EXPECT_NE(s.X[1], before.X[1]);
    EXPECT_TRUE(CopiesMatchCommitted(s, points, 1));
    EXPECT_EQ(FieldsOf(s, points, 42), FieldsOf(before, pointsBefore, 42));
}

TEST(AnnihilationPass, RemovesAlikeOddEvenPairsCloserThanTheDistanceOnEveryAxis)
{
    // The loop below does not set AnnDistance, so these cases rely on StartedState giving exactly
    // 0.01L. With another value the cases at the limit would test nothing.
    const Extended d = 0.01L;
    // Numbers near 0.01 lie epsilon / 128 apart, so this is two steps below the distance. Together
    // with the cases at exactly d it shows that the comparison is a strict "less than".
    const Extended justInside = d - std::numeric_limits<Extended>::epsilon() / 64;
    const struct {
        const char* name;
        int first, second;
        Extended dx, dy, dz;
        Extended otherA;
        bool annihilated;
    } cases[] = {
        {"odd and even, close", 2, 3, 0.005L, -0.009L, 0, 1, true},
        {"both even", 2, 4, 0.005L, 0, 0, 1, false},
        {"both odd", 1, 47, 0, 0, 0, 1, false},
        {"just inside on x", 6, 9, justInside, 0, 0, 1, true},
        {"exactly the distance on z", 10, 11, 0, 0, d, 1, false},
        {"exactly the distance on y", 10, 11, 0, -d, 0, 1, false},
        {"A differs in the last bit", 2, 3, 0, 0, 0, std::nextafter(1.0L, 2.0L), false},
        {"far on one axis", 2, 3, 0, 0, 0.5L, 1, false},
    };
    for (const auto& c : cases) {
        TaonState s = StartedState();
        PicturePoints points;
        s.AnnOn = 1;
        // The two velocities differ on purpose: being alike concerns A and B, not motion.
        Place(s, points, {.slot = c.first, .a = 1, .b = 2, .v = 3});
        Place(s, points, {.slot = c.second, .a = c.otherA, .b = 2, .x = c.dx, .y = c.dy, .z = c.dz, .u = 4});
        const SlotFields first = FieldsOf(s, points, c.first);
        AnnihilationPass(s);
        EXPECT_EQ(!s.Present[c.first], c.annihilated) << c.name;
        EXPECT_EQ(!s.Present[c.second], c.annihilated) << c.name;
        // Only Present changes.
        SlotFields after = FieldsOf(s, points, c.first);
        // Present is put back to its old value, so that the comparison covers the remaining
        // fields.
        after.present = first.present;
        EXPECT_EQ(after, first) << c.name;
    }
}

// Distances and coordinates that doubles do not hold, or hold only roughly: the pass tells pairs
// that are too far apart on x without the extended difference, and must not drop a close one.
TEST(AnnihilationPass, DecidesOnTheExtendedDifferenceAtAnyScale)
{
    // Near 2^990 doubles are 2^938 apart. In the "large and close" case the coordinates lie 2^930
    // to either side of the midpoint between two doubles, so they round 2^938 apart. Their true
    // difference is 2^931, just under the distance of 1.125 * 2^931, and the pair must go.
    const Extended large = 0x1p990L;
    const struct {
        const char* name;
        Extended distance, firstX, secondX;
        bool annihilated;
    } cases[] = {
        {"distance below the doubles' range", 1e-4000L, 0, 1e-4001L, true},
        {"apart by more than a tiny distance", 1e-4000L, 0, 2e-4000L, false},
        {"coordinates beyond the doubles' range", 0.01L, 0x1p1200L, 0x1p1200L, true},
        {"just inside, in bits doubles lack", 1 + 0x1p-60L, 0, 1 + 0x1p-61L, true},
        {"just outside, in bits doubles lack", 1 + 0x1p-61L, 0, 1 + 0x1p-60L, false},
        // The doubles of these lie a double's step apart, far more than the distance.
        {"large and close, doubles far apart", 0x1.2p931L, large + 0x1p937L - 0x1p930L, large + 0x1p937L + 0x1p930L, true},
        {"large and far apart", 0x1p931L, large, large + 0x1p940L, false},
    };
    for (const auto& c : cases) {
        TaonState s = StartedState();
        PicturePoints points;
        s.AnnOn = 1;
        s.AnnDistance = c.distance;
        Place(s, points, {.slot = 5, .a = 1, .b = 1, .x = c.firstX});
        Place(s, points, {.slot = 8, .a = 1, .b = 1, .x = c.secondX});
        // Floating-point flags stay set until cleared. Without this, one raised while the case was
        // built could be taken for a fault of the pass.
        ClearFloatFaults();
        AnnihilationPass(s);
        EXPECT_EQ(!s.Present[5] && !s.Present[8], c.annihilated) << c.name;
        // Needed for the cases that expect no annihilation: the check above would also pass if
        // just one of the two had been removed.
        EXPECT_EQ(s.Present[5], s.Present[8]) << c.name;
    }
}

TEST(AnnihilationPass, OffDoesNothingAndBParametersMustMatchToo)
{
    TaonState s = StartedState();
    PicturePoints points;
    // All four taons share one place, so only the parameters and presence decide. Slots 1 and 2
    // match. Slot 3 is close to slot 2 but differs in B, and its only match, slot 4, is absent.
    Place(s, points, {.slot = 1, .a = 1, .b = 2});
    Place(s, points, {.slot = 2, .a = 1, .b = 2});
    Place(s, points, {.slot = 3, .a = 1, .b = 2.5L});
    Place(s, points, {.slot = 4, .a = 1, .b = 2.5L, .present = 0});
    AnnihilationPass(s);
    EXPECT_EQ(CountPresent(s), 3);
    s.AnnOn = 7; // any non-zero byte is on
    AnnihilationPass(s);
    EXPECT_FALSE(s.Present[1]);
    EXPECT_FALSE(s.Present[2]);
    EXPECT_TRUE(s.Present[3]);
}

TEST(AnnihilationPass, EachTaonGoesWithTheFirstPartnerInScanOrder)
{
    // Slots 3, 4 and 5 together: k = 3 meets i = 4 first; 5 is left without a partner.
    // Slots 7, 8 and 10 together elsewhere: k = 7 meets 8 first, 10 stays.
    TaonState s = StartedState();
    PicturePoints points;
    s.AnnOn = 1;
    for (int slot : {3, 4, 5})
        Place(s, points, {.slot = slot, .a = 1, .b = 1});
    // Being 5 away on x keeps this group apart from the first; otherwise the leftover slots 5 and
    // 10, one odd and one even, would pair up.
    for (int slot : {7, 8, 10})
        Place(s, points, {.slot = slot, .a = 1, .b = 1, .x = 5});
    AnnihilationPass(s);
    for (int slot : {3, 4, 7, 8})
        EXPECT_FALSE(s.Present[slot]) << slot;
    for (int slot : {5, 10})
        EXPECT_TRUE(s.Present[slot]) << slot;
}

// A taon far out (or a denormal or negative zero parameter) changes nothing of what the pass
// removes, whether or not it can prove beforehand that no comparison will fault.
TEST(AnnihilationPass, RemovesTheSameWithOperandsThatMightFault)
{
    // Half the maximum is far out, yet its difference from a small coordinate does not overflow,
    // so the pass must finish without a fault.
    const Extended far = std::numeric_limits<Extended>::max() / 2;
    const Extended denormal = std::numeric_limits<Extended>::denorm_min();
    const std::vector<Taon> extras[] = {
        {},
        {{.slot = 40, .x = far}},
        {{.slot = 40, .a = denormal, .b = -0.0L}, {.slot = 41, .a = denormal, .b = 0.0L}},
    };
    // Set by the first round, the one without extra taons, so the empty entry has to stay first in
    // the list.
    std::string plainGone;
    for (const auto& extra : extras) {
        TaonState s = StartedState();
        PicturePoints points;
        s.AnnOn = 1;
        // Slots k and k + 3 share B, differ in parity and are 0.009 apart on y. On x they are
        // 0.008 apart when k % 5 is 2, 3 or 4, and otherwise 0.012, too far. So 2 goes with 5,
        // while slot 1 finds 4 too far away and stays.
        for (int slot = 1; slot <= 12; ++slot)
            Place(s, points, {.slot = slot, .a = 1, .b = Extended(1 + slot % 3), .x = 0.004L * (slot % 5), .y = 0.003L * slot});
        for (const Taon& taon : extra)
            Place(s, points, taon);
        AnnihilationPass(s);
        std::string gone; // x: not present after the pass
        // The character at index i stands for slot i + 1, so substr(39, 2) below reads slots 40
        // and 41. A slot that was not filled shows as x too.
        for (int slot = 1; slot <= 48; ++slot)
            gone += s.Present[slot] ? '.' : 'x';
        if (extra.empty())
            plainGone = gone.substr(0, 12);
        EXPECT_EQ(gone.substr(0, 12), plainGone) << extra.size();
        // The far taon stays; the pair with equal denormal A and B of either zero goes.
        EXPECT_EQ(gone.substr(39, 2), extra.size() == 1 ? ".x" : "xx") << extra.size();
    }
    // Guards the test itself: if the pass removed all twelve or none, equal strings would say
    // little.
    EXPECT_NE(plainGone.find('x'), std::string::npos);
    EXPECT_NE(plainGone.find('.'), std::string::npos);
}

TEST(AnnihilationPass, FaultsLikeTheHardwareComparison)
{
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // Each coordinate is finite, but big - (-big) is 1.5 times the maximum and overflows.
    const Extended big = std::numeric_limits<Extended>::max() * 0.75L;
    const struct {
        const char* name;
        Taon first, second;
        Extended distance;
        const char* text;
    } cases[] = {
        {"NaN parameter", {.slot = 45, .a = nan}, {.slot = 46}, 0.01L, "Invalid floating point operation"},
        {"NaN distance", {.slot = 45}, {.slot = 46}, nan, "Invalid floating point operation"},
        {"difference overflows", {.slot = 45, .x = big}, {.slot = 46, .x = -big}, 0.01L, "Floating point overflow"},
    };
    for (const auto& c : cases) {
        TaonState s = StartedState();
        PicturePoints points;
        s.AnnOn = 1;
        s.AnnDistance = c.distance;
        Place(s, points, c.first);
        Place(s, points, c.second);
        try {
            ClearFloatFaults();
            AnnihilationPass(s);
            ADD_FAILURE() << c.name << ": no fault";
        } catch (const FloatError& error) {
            EXPECT_STREQ(error.what(), c.text) << c.name;
        }
        // The fault comes from the comparison, before the pair is removed, so both taons must
        // still be there.
        EXPECT_TRUE(s.Present[45] && s.Present[46]) << c.name;
    }
}

TEST(RunStep, AnnihilatesOnThePositionsAfterTheStepsIntegration)
{
    TaonState s = StartedState();
    PicturePoints points;
    s.AnnOn = 1;
    s.Dt = 0.01L;
    // 0.02 apart at the start, 0.008 after one step of closing speed 1.2: annihilated in step 1.
    Place(s, points, {.slot = 2, .a = 0, .b = 1, .x = 0, .v = 0.6L});
    Place(s, points, {.slot = 3, .a = 0, .b = 1, .x = 0.02L, .v = -0.6L});
    ProbeValues probe;
    RunStep(s, points, probe, {}, ListedValues::Positions);
    EXPECT_FALSE(s.Present[2]);
    EXPECT_FALSE(s.Present[3]);
    // The new position was committed before the taon was removed, and removal leaves it in place.
    // With A = 0 nothing changes the speed, so the value is exact.
    EXPECT_EQ(s.X[2], 0.6L * 0.01L);
}

TEST(RunStep, TheProbeSeesTheStepBeforeAnnihilation)
{
    // Slot 1 annihilates with slot 2 in this step, yet the probe still measures it.
    TaonState s = StartedState();
    PicturePoints points;
    s.AnnOn = 1;
    Place(s, points, {.slot = 1, .a = 0, .b = 1, .x = 3, .y = 4});
    Place(s, points, {.slot = 2, .a = 0, .b = 1, .x = 3, .y = 4.005L});
    s.A[1] = s.A[2] = 2; // alike, and slot 1 weighs the probe
    // So short a step hardly moves the pair despite its strong pull, and slot 1 stays at distance
    // 5 from the origin. Slot 2 is at about 5.004, well outside the tolerance, so the probe cannot
    // have measured that one instead.
    s.Dt = 1e-9L;
    ProbeValues probe;
    RunStep(s, points, probe, {}, ListedValues::Positions);
    EXPECT_FALSE(s.Present[1]);
    EXPECT_NEAR(probe.CmDistance, 5, 1e-6L);
}

TEST(RunStep, AProbeFaultComesAfterTheCommitAndBeforeAnnihilation)
{
    TaonState s = StartedState();
    PicturePoints points;
    s.AnnOn = 1;
    Place(s, points, {.slot = 1, .a = 1, .b = 1, .v = 1});
    // Although absent, this slot still counts in the probe's mass sum: 1 + -1 is 0, and the
    // division by it faults.
    Place(s, points, {.slot = 3, .a = -1, .b = 1, .present = 0}); // the probe's masses cancel
    // Slots 10 and 11 are alike and 0.001 apart, so they would go if the annihilation pass were
    // reached.
    Place(s, points, {.slot = 10, .a = 0, .b = 1, .x = 5});
    Place(s, points, {.slot = 11, .a = 0, .b = 1, .x = 5.001L});
    ProbeValues probe{6, 7};
    EXPECT_THROW(RunStep(s, points, probe, {}, ListedValues::Positions), FloatError);
    EXPECT_EQ(s.X[1], s.Dt);           // committed
    EXPECT_TRUE(s.Present[10] && s.Present[11]); // not annihilated
    // The probe still holds the 6 it started with, so the fault came before a new distance was
    // stored.
    EXPECT_EQ(probe.CmDistance, 6);
}

} // namespace

} // namespace taon
