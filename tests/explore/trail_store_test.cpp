/*
 * Checks that a TrailStore holds the newest recorded frames up to its length, with index 0 the
 * latest. The tests record points whose x value encodes both step and slot, then read frames back
 * to see which steps survived. They also change the length between records and ask for lengths out
 * of range.
 */
#include <gtest/gtest.h>

#include "explore/trail_store.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// Points that sit at x = step, slot by slot.
void MoveTo(PicturePoints& points, double step)
{
    // The fraction marks the slot: slot 48 at step 3 lies at 3.48.
    for (int slot = 1; slot <= MaxTaons; ++slot)
        points.X[slot] = step + slot / 100.0L;
}

TEST(TrailStoreTest, KeepsTheNewestFramesOfEveryPresentSlot)
{
    TaonState state = fixtures::StartedState();
    PicturePoints points;
    fixtures::Place(state, {1});
    fixtures::Place(state, {48});
    TrailStore trails(3);
    // Five records into room for three leave steps 5, 4 and 3 at indices 0, 1 and 2; slot 48 is
    // present only in the last.
    for (int step = 1; step <= 5; ++step) {
        MoveTo(points, step);
        if (step == 4)
            state.Present[48] = 0; // annihilated: its older frames stay until they age out
        trails.Record(state, points);
    }
    ASSERT_EQ(trails.FrameCount(), 3);
    EXPECT_DOUBLE_EQ(trails.FrameAt(0).points[1].x, 5.01);
    EXPECT_DOUBLE_EQ(trails.FrameAt(2).points[1].x, 3.01);
    EXPECT_FALSE(trails.FrameAt(0).present[48]);
    EXPECT_TRUE(trails.FrameAt(2).present[48]);
    EXPECT_DOUBLE_EQ(trails.FrameAt(2).points[48].x, 3.48);
    EXPECT_FALSE(trails.FrameAt(0).present[2]);
}

TEST(TrailStoreTest, ANewLengthKeepsTheNewestFrames)
{
    TaonState state = fixtures::StartedState();
    PicturePoints points;
    fixtures::Place(state, {5});
    TrailStore trails(10);
    for (int step = 1; step <= 7; ++step) {
        MoveTo(points, step);
        trails.Record(state, points);
    }
    trails.SetLength(4);
    ASSERT_EQ(trails.FrameCount(), 4);
    EXPECT_DOUBLE_EQ(trails.FrameAt(0).points[5].x, 7.05);
    EXPECT_DOUBLE_EQ(trails.FrameAt(3).points[5].x, 4.05);
    // Growing brings back no dropped frame; after step 20 the six held are 20 down to 15.
    trails.SetLength(6);
    for (int step = 8; step <= 20; ++step) {
        MoveTo(points, step);
        trails.Record(state, points);
    }
    EXPECT_EQ(trails.FrameCount(), 6);
    EXPECT_DOUBLE_EQ(trails.FrameAt(5).points[5].x, 15.05);
    trails.Clear();
    EXPECT_EQ(trails.FrameCount(), 0);
    EXPECT_EQ(trails.Length(), 6);
}

TEST(TrailStoreTest, LengthIsBounded)
{
    // Zero is raised to 1, so at least one frame fits.
    EXPECT_EQ(TrailStore(0).Length(), 1);
    EXPECT_EQ(TrailStore(1 << 30).Length(), TrailStore::MaxLength);
    EXPECT_EQ(TrailStore().Length(), 2000);
}

} // namespace

} // namespace taon
