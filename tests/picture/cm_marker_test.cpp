/*
 * Checks PlaceCmMarker, which puts the marker at the mean of the probe slots' stored pixels,
 * weighted by their masses A. The fixture fills slots 1 and 3; the tests then alter masses, pixels
 * or presence, call the function and read the marker back from the ViewState. The pixels are set
 * by hand, so no projection has to run first.
 */
#include <gtest/gtest.h>

#include "model/errors.h"
#include "picture/cm_marker.h"

namespace taon {

namespace {

class CmMarker : public testing::Test {
protected:
    void SetUp() override
    {
        state.Count = MaxTaons;
        state.Present[1] = state.Present[3] = 1;
        state.A[1] = 1;
        state.A[3] = 3;
        view.PixelX[1] = 100;
        view.PixelY[1] = 40;
        view.PixelX[3] = 140;
        view.PixelY[3] = 80;
    }
    TaonState state;
    ViewState view;
};

// The x mean is (1 * 100 + 3 * 140) / 4 = 130, and the y mean is (1 * 40 + 3 * 80) / 4 = 70.
TEST_F(CmMarker, LiesAtTheMassWeightedMeanOfTheProbePixels)
{
    PlaceCmMarker(state, view, false);
    EXPECT_EQ(view.CmPixelX, 130);
    EXPECT_EQ(view.CmPixelY, 70);
}

TEST_F(CmMarker, CountsAbsentProbeSlotsWithWhateverTheyHold)
{
    state.A[5] = 4; // absent, yet weighted with its stale pixel
    view.PixelX[5] = 0;
    view.PixelY[5] = 0;
    view.PixelX[2] = 1000; // not a probe slot
    state.A[2] = 1000;
    PlaceCmMarker(state, view, false);
    EXPECT_EQ(view.CmPixelX, 65);  // (100 + 420) / 8
    EXPECT_EQ(view.CmPixelY, 35);  // (40 + 240) / 8
}

TEST_F(CmMarker, RoundsHalvesToEven)
{
    state.A[3] = 1;
    view.PixelX[3] = 101; // mean 100.5
    view.PixelY[3] = 43;  // mean 41.5
    PlaceCmMarker(state, view, false);
    EXPECT_EQ(view.CmPixelX, 100);
    EXPECT_EQ(view.CmPixelY, 42);
}

TEST_F(CmMarker, StaysWithoutSlotOneAndGoesToTheCornerWhenStopped)
{
    view.CmPixelX = 17;
    view.CmPixelY = 19;
    state.Present[1] = 0;
    PlaceCmMarker(state, view, false);
    EXPECT_EQ(view.CmPixelX, 17);
    EXPECT_EQ(view.CmPixelY, 19);

    state.Present[1] = 1;
    PlaceCmMarker(state, view, true);
    EXPECT_EQ(view.CmPixelX, 0);
    EXPECT_EQ(view.CmPixelY, 0);
}

struct ZeroMassCase {
    std::int32_t pixelOfSlotOne;
    const char* message;
};

TEST_F(CmMarker, AZeroMassSumFailsAndKeepsTheMarker)
{
    for (const ZeroMassCase c : {ZeroMassCase{100, "Floating point division by zero"},
                                 ZeroMassCase{140, "Invalid floating point operation"}}) {
        // Masses read at run time, so the compiler cannot fold the division away.
        volatile Extended minusOne = -1;
        state.A[3] = minusOne;
        // The masses 1 and -1 sum to 0. With slot 1 at 100 the x sum is 100 - 140 = -40, and -40 /
        // 0 is a division by zero; at 140 it is 0, and 0 / 0 is invalid.
        view.PixelX[1] = c.pixelOfSlotOne; // slot 3 sits at 140
        view.CmPixelX = 5;
        view.CmPixelY = 6;
        try {
            PlaceCmMarker(state, view, false);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const FloatError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(view.CmPixelX, 5);
        EXPECT_EQ(view.CmPixelY, 6);
    }
}

TEST_F(CmMarker, AMeanBeyondThePixelRangeLeavesTheMarker)
{
    // The masses sum to about 1e-12 and the x sum is about -40, so the mean is near -4e13, which
    // no 32-bit pixel can hold.
    state.A[3] = -1 + 1e-12L; // nearly cancelling masses push the mean far out
    view.CmPixelX = 5;
    view.CmPixelY = 6;
    PlaceCmMarker(state, view, false);
    EXPECT_EQ(view.CmPixelX, 5);
    EXPECT_EQ(view.CmPixelY, 6);
}

} // namespace

} // namespace taon
