/*
 * Checks the start values of the state types, the copying of committed values to the work and
 * picture arrays, and the power function with its float faults. The fault tests depend on one
 * order: clear the flags, compute from volatile operands, then check the result, which throws a
 * FloatError if a fault was raised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/errors.h"
#include "model/exponential.h"
#include "model/float_faults.h"
#include "model/logarithm.h"
#include "model/power.h"
#include "model/session_state.h"
#include "model/taon_state.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

TEST(TaonState, StartsAllZeroFalseAndEmpty)
{
    const TaonState s;
    const PicturePoints points;
    const SessionState session;
    EXPECT_EQ(s.Count, 0);
    EXPECT_EQ(s.AnnDistance, 0);
    EXPECT_EQ(s.Dt, 0);
    EXPECT_EQ(s.AnnOn, 0);
    // The arrays are read from slot 1 to MaxTaons, as the slots are numbered from 1.
    for (const ExtendedSlots* array : {&s.A, &s.B, &s.X, &s.Y, &s.Z, &s.V, &s.U, &s.W, &s.WorkX, &s.WorkY, &s.WorkZ,
                                       &s.WorkV, &s.WorkU, &s.WorkW, &points.X, &points.Y, &points.Z})
        for (int slot = 1; slot <= MaxTaons; ++slot)
            EXPECT_EQ((*array)[slot], 0);
    for (int slot = 1; slot <= MaxTaons; ++slot)
        EXPECT_FALSE(s.Present[slot]);
    EXPECT_FALSE(session.Idle);
    EXPECT_FALSE(session.SpiralMode);
    EXPECT_EQ(session.TimeCount, 0);
    EXPECT_TRUE(session.FileName.empty());
    EXPECT_TRUE(session.StartName.empty());
    EXPECT_EQ(session.FigureKind, 0);
    EXPECT_EQ(CountPresent(s), 0);
}

// Committed values that differ from every copy, so each assignment of SyncCopies shows.
struct StaleCopies {
    TaonState s = fixtures::StartedState();
    PicturePoints points;

    StaleCopies()
    {
        for (int slot = 1; slot <= MaxTaons; ++slot) {
            // Every third slot is present, so both kinds occur in one state.
            s.Present[slot] = slot % 3 == 0;
            // Each slot gets its own ten: slot 3 holds 31 to 36. A value copied from a wrong slot
            // or a wrong array therefore shows, and none of them equals the -1 in the copies.
            const Extended base = slot * 10;
            s.X[slot] = base + 1, s.Y[slot] = base + 2, s.Z[slot] = base + 3;
            s.V[slot] = base + 4, s.U[slot] = base + 5, s.W[slot] = base + 6;
            for (ExtendedSlots* copy : Copies())
                (*copy)[slot] = -1;
        }
    }

    // The pointers are taken anew at each call, so they refer to the members of the object it is
    // called on and are valid only as long as that object.
    std::array<ExtendedSlots*, 9> Copies()
    {
        return {&s.WorkX, &s.WorkY, &s.WorkZ, &s.WorkV, &s.WorkU, &s.WorkW, &points.X, &points.Y, &points.Z};
    }
};

TEST(SyncCopies, AllSlotsAlsoOverwritesTheCopiesOfAbsentSlots)
{
    StaleCopies stale;
    SyncCopies(stale.s, stale.points, SyncScope::AllSlots);
    for (int slot = 1; slot <= MaxTaons; ++slot)
        EXPECT_TRUE(fixtures::CopiesMatchCommitted(stale.s, stale.points, slot));
}

TEST(SyncCopies, PresentSlotsLeavesTheCopiesOfAbsentSlots)
{
    StaleCopies stale;
    SyncCopies(stale.s, stale.points, SyncScope::PresentSlots);
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        if (stale.s.Present[slot]) {
            EXPECT_TRUE(fixtures::CopiesMatchCommitted(stale.s, stale.points, slot));
            continue;
        }
        // The -1 from the constructor has to be still there, which shows that an absent slot was
        // not touched at all.
        for (const ExtendedSlots* copy : stale.Copies())
            EXPECT_EQ((*copy)[slot], -1) << slot;
    }
}

TEST(SyncCopies, CountsAnyNonZeroPresentByteAsATaon)
{
    TaonState s = fixtures::StartedState();
    PicturePoints points;
    // The flag is a byte, and a comparison with 1 would miss this one.
    s.Present[7] = 2;
    s.X[7] = 4;
    SyncCopies(s, points, SyncScope::PresentSlots);
    EXPECT_EQ(s.WorkX[7], 4);
    EXPECT_EQ(points.X[7], 4);
    EXPECT_EQ(CountPresent(s), 1);
}

// Faulting inputs come from volatile storage: g++ folds constant operands without raising flags.
Extended PowerChecked(Extended exponent, Extended base)
{
    volatile Extended e = exponent, b = base;
    ClearFloatFaults();
    Extended result = Power(e, b);
    CheckFloatFaults(result);
    return result;
}

TEST(Power, IsExpOfExponentTimesLogBase)
{
    // exp(-2 ln 4) carries the rounding of ln 4: within two units of the last place of 1/16.
    const Extended quarterSquared = PowerChecked(-2, 4);
    EXPECT_NEAR(quarterSquared, 0.0625L, 2 * std::numeric_limits<Extended>::epsilon() / 16);
    EXPECT_EQ(quarterSquared, Exponential(-2 * Logarithm(4)));
    EXPECT_EQ(PowerChecked(0, 3), 1);
    EXPECT_EQ(PowerChecked(1, 1), 1);
    // Near the square root of 2 one ulp equals epsilon, so this allows 4 ulps.
    EXPECT_NEAR(PowerChecked(0.5L, 2), std::sqrt(2.0L), 4 * std::numeric_limits<Extended>::epsilon());
    // Results too small to hold become 0 without a fault.
    EXPECT_EQ(PowerChecked(-100000, 10), 0);
}

TEST(Power, FaultsWithThePlatformTexts)
{
    // 0^0 raises both division by zero and an invalid operation, and the expected text shows that
    // division by zero is reported first. For 2^20000 the product is about 13863, past the limit
    // of about 11356.5 for the exponential.
    const struct {
        Extended exponent, base;
        const char* text;
    } cases[] = {
        {2, 0, "Floating point division by zero"},
        {-2, 0, "Floating point division by zero"},
        {0, 0, "Floating point division by zero"},
        {2, -1, "Invalid floating point operation"},
        {20000, 2, "Floating point overflow"},
    };
    for (const auto& c : cases) {
        try {
            PowerChecked(c.exponent, c.base);
            ADD_FAILURE() << "no fault for " << static_cast<double>(c.exponent) << ", " << static_cast<double>(c.base);
        } catch (const FloatError& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
}

TEST(FloatFaults, UnderflowDenormalsAndPrecisionLossAreNoFaults)
{
    volatile Extended tiny = std::numeric_limits<Extended>::min(), three = 3;
    ClearFloatFaults();
    // A third of the smallest normal number is subnormal and inexact, so the division raises the
    // underflow flag, which the check has to let pass.
    Extended denormal = tiny / three;
    EXPECT_NO_THROW(CheckFloatFaults(denormal));
    Extended third = 1 / three;
    EXPECT_NO_THROW(CheckFloatFaults(third));
}

TEST(FloatFaults, AnUnnormalPatternIsAnInvalidOperation)
{
    // Exponent 1 with the explicit integer bit clear: a pattern the x87 unit refuses.
    const std::uint8_t bytes[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0x01, 0x00};
    volatile Extended unnormal = fixtures::ExtendedFromBytes(bytes);
    ClearFloatFaults();
    // Loading and adding the pattern is what raises the flag, so the sum has to be computed at run
    // time, after the clearing.
    Extended sum = unnormal + 1;
    try {
        CheckFloatFaults(sum);
        ADD_FAILURE() << "no fault";
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}

} // namespace

} // namespace taon
