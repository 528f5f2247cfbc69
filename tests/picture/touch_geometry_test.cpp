/*
 * Checks the geometry behind mouse and view actions on a turned picture: picking a taon, moving
 * it, aiming its velocity, fitting the view and following a point. Several of these undo the
 * projection, so the tests often send a result back through ProjectToPixel or TurnPoint and
 * compare it with the pixel or depth they started from. They share one fixture whose view matrix
 * is built once from three non-zero angles. The last test draws the same scene with and without
 * underlays and compares the images pixel by pixel.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>

#include <cmath>
#include <vector>

#include "picture/picture_underlays.h"
#include "picture/projection.h"
#include "picture/scene_drawing.h"
#include "picture/selection_marks.h"
#include "picture/taon_picking.h"
#include "picture/velocity_arrows.h"
#include "picture/view_framing.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::Place;
using fixtures::Taon;

// A picture the size of the window's start-up picture area, turned so that all three axes count.
class Touch : public testing::Test {
protected:
    // Height is odd, so the centre row is a rounded half: 231 / 2 = 115.5 goes to the even 116.
    // The centre column is 302.
    static constexpr int Width = 604, Height = 231;

    // The matrix does not follow the angles by itself: BuildViewMatrix has to run after they are
    // set, or the tests would work on an unturned view.
    void SetUp() override
    {
        state.Count = MaxTaons;
        view.Scale = 120;
        SetPictureCentre(view, Width, Height);
        view.ViewTeta = 0.4L;
        view.ViewPsi = -0.3L;
        view.ViewPhi = 1.2L;
        BuildViewMatrix(view);
    }

    std::optional<Pixel> PixelOf(int slot) const
    {
        return ProjectToPixel(view, points.X[slot], points.Y[slot], points.Z[slot]);
    }

    // A taon covers two pixels each way starting at its own, hence the + 1 on the right and bottom
    // edges. With margin 8 the columns 8 to 594 pass, since 594 + 1 < 604 - 8. Covered rows push
    // only the top limit down, and a taon without a pixel counts as outside.
    bool InsideWithMargin(int slot, int margin, int coveredTop) const
    {
        const auto pixel = PixelOf(slot);
        return pixel && pixel->X >= margin && pixel->Y >= coveredTop + margin && pixel->X + 1 < Width - margin &&
               pixel->Y + 1 < Height - margin;
    }

    TaonState state;
    PicturePoints points;
    ViewState view;
};

TEST_F(Touch, AClickPicksTheTaonUnderItAndTheFrontOneWhereTaonsOverlap)
{
    Place(state, points, Taon{.slot = 3, .x = 0.5L, .y = 0.2L, .z = -0.1L});
    // Slot 9 at the same place but nearer the viewer (larger depth y'), slot 12 behind.
    const auto turned = TurnPoint(view.ViewMatrix, 0.5L, 0.2L, -0.1L);
    // Moves the point along the line of sight: only the depth t[1] of the turned point changes,
    // and UnturnPoint takes the result back to unturned coordinates. All three taons therefore
    // fall on one pixel and differ in depth alone.
    const auto unturn = [&](Extended depthChange) {
        std::array<Extended, 3> t = turned;
        t[1] += depthChange;
        return UnturnPoint(view.ViewMatrix, t);
    };
    const auto front = unturn(2), back = unturn(-2);
    Place(state, points, Taon{.slot = 9, .x = front[0], .y = front[1], .z = front[2]});
    Place(state, points, Taon{.slot = 12, .x = back[0], .y = back[1], .z = back[2]});
    Place(state, points, Taon{.slot = 20, .x = -1, .y = 0, .z = 0.5L});
    const Pixel at = *PixelOf(3);
    // Turning back and forth rounds, so the overlap is confirmed before the picks below rely on
    // it.
    ASSERT_EQ(PixelOf(9)->X, at.X);
    ASSERT_EQ(PixelOf(12)->Y, at.Y);

    EXPECT_EQ(TaonAtPixel(state, points, view, at), 9);
    EXPECT_EQ(TaonAtPixel(state, points, view, Pixel{at.X + 1, at.Y + 1}), 9); // the square's other corner
    EXPECT_EQ(TaonAtPixel(state, points, view, *PixelOf(20)), 20);
    // Within the radius of one taon only, then of none.
    EXPECT_EQ(TaonAtPixel(state, points, view, Pixel{PixelOf(20)->X + 4, PixelOf(20)->Y}), 20);
    EXPECT_EQ(TaonAtPixel(state, points, view, Pixel{PixelOf(20)->X + 12, PixelOf(20)->Y}), std::nullopt);
    // Absent taons are not there to pick.
    state.Present[9] = 0;
    // With slot 9 gone the choice is between 3 and 12, and 3 is nearer than 12.
    EXPECT_EQ(TaonAtPixel(state, points, view, at), 3);
}

TEST_F(Touch, AMovedTaonIsDrawnExactlyUnderTheMouseAtItsOldDepth)
{
    const std::array<Extended, 3> point{0.3L, -0.7L, 0.25L};
    // The last target lies outside the picture, as when the mouse is dragged beyond the edge; it
    // must still give a position.
    for (const Pixel target : {Pixel{10, 11}, Pixel{302, 115}, Pixel{603, 230}, Pixel{-50, 400}}) {
        const auto moved = PositionAtPixel(view, point, target);
        ASSERT_TRUE(moved);
        const auto pixel = ProjectToPixel(view, (*moved)[0], (*moved)[1], (*moved)[2]);
        ASSERT_TRUE(pixel);
        EXPECT_EQ(pixel->X, target.X);
        EXPECT_EQ(pixel->Y, target.Y);
        // Component 1 of a turned point is its depth. A pixel says nothing about it, so it has to
        // be taken over from the old point.
        EXPECT_NEAR(double(TurnPoint(view.ViewMatrix, (*moved)[0], (*moved)[1], (*moved)[2])[1]),
                    double(TurnPoint(view.ViewMatrix, point[0], point[1], point[2])[1]), 1e-15);
    }
    view.Scale = 0; // every point on the centre: no position is under any other pixel
    EXPECT_FALSE(PositionAtPixel(view, point, Pixel{10, 11}));
}

TEST_F(Touch, AnAimSetsThePlaneOfThePictureAndKeepsTheDepthOfTheVelocity)
{
    const std::array<Extended, 3> velocity{2, -1, 0.5L};
    const auto aimed = VelocityOfAim(view, velocity, Pixel{100, 100}, Pixel{160, 70});
    ASSERT_TRUE(aimed);
    const auto turned = TurnPoint(view.ViewMatrix, (*aimed)[0], (*aimed)[1], (*aimed)[2]);
    // 60 pixels right and 30 up at Scale 120: one length unit right and half a unit up per time unit.
    EXPECT_NEAR(double(turned[0]), 1.0, 1e-17);
    // Rows grow downwards, so going from row 100 to row 70 is negative: -30 * 2 / 120 = -0.5.
    EXPECT_NEAR(double(turned[2]), -0.5, 1e-17);
    // The aim fixes two of the three turned components; the third must be that of the velocity
    // passed in.
    EXPECT_NEAR(double(turned[1]), double(TurnPoint(view.ViewMatrix, 2, -1, 0.5L)[1]), 1e-17);
}

struct FitCase {
    // Becomes part of the test name, so it has to be unique among the cases and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<Taon> taons;
};

class FitView_ : public Touch, public testing::WithParamInterface<FitCase> {};

TEST_P(FitView_, PutsEveryPresentTaonInsideTheMargin)
{
    for (const Taon& taon : GetParam().taons)
        Place(state, points, taon);
    view.ShiftX = 1e6L; // far away before the fit
    // Free, and with its top rows under controls, as the window's picture has them.
    for (const int coveredTop : {0, 57}) {
        // The second pass starts from the view the first one fitted, so the result must not depend
        // on the scale and shift found on entry.
        ASSERT_TRUE(FitView(state, points, view, Width, Height, FitMargin(Width, Height), coveredTop));
        // A single taon or coincident ones have no extent, and a scale found by dividing the free
        // room by the extent would be infinite.
        EXPECT_TRUE(std::isfinite(view.Scale) && view.Scale > 0);
        for (const Taon& taon : GetParam().taons)
            EXPECT_TRUE(InsideWithMargin(taon.slot, FitMargin(Width, Height), coveredTop))
                << "slot " << taon.slot << " below row " << coveredTop;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ensembles, FitView_,
    testing::Values(FitCase{"OneTaonFarOut", {Taon{.slot = 5, .x = 3e7L, .y = -2e7L, .z = 1e7L}}},
                    FitCase{"CoincidentTaons", {Taon{.slot = 1, .x = 4, .y = 4}, Taon{.slot = 2, .x = 4, .y = 4}}},
                    FitCase{"SpreadOverTenToTheTen",
                            {Taon{.slot = 1, .x = -1e10L}, Taon{.slot = 2, .x = 1e10L, .z = 3e9L},
                             Taon{.slot = 48, .y = 5e9L, .z = -1e10L}, Taon{.slot = 7, .x = 1e-3L}}},
                    FitCase{"ACluster",
                            {Taon{.slot = 1, .x = 0.1L}, Taon{.slot = 2, .y = 0.2L}, Taon{.slot = 3, .z = -0.3L},
                             Taon{.slot = 4, .x = -0.2L, .z = 0.1L}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The one present taon has no finite position, so there is nothing to fit. FitView must report
// this and leave scale and shift alone, since a NaN in them would spoil later projections.
TEST_F(Touch, FitViewLeavesTheViewWhenNothingCanBeFitted)
{
    Place(state, points, Taon{.slot = 2, .x = NAN});
    const ViewState before = view;
    EXPECT_FALSE(FitView(state, points, view, Width, Height, 8));
    EXPECT_EQ(view.Scale, before.Scale);
    EXPECT_EQ(view.ShiftX, before.ShiftX);
}

TEST_F(Touch, FollowingKeepsTheFollowedPointOnThePicturesCentre)
{
    Place(state, points, Taon{.slot = 4, .a = 1, .x = 2, .y = 1, .z = -3});
    Place(state, points, Taon{.slot = 6, .a = 3, .x = -2, .y = 1, .z = 1});
    // Slot 4 is followed first; the empty optional then stands for the centre of mass. FollowPoint
    // changes the view in place, so the second round starts from the view moved by the first.
    for (const std::optional<int> slot : {std::optional<int>(4), std::optional<int>()}) {
        const auto point = FollowedPoint(state, points, slot);
        ASSERT_TRUE(point);
        ASSERT_TRUE(FollowPoint(view, *point));
        const auto pixel = ProjectToPixel(view, (*point)[0], (*point)[1], (*point)[2]);
        EXPECT_EQ(pixel->X, view.CenterX);
        EXPECT_EQ(pixel->Y, view.CenterY);
    }
    // The centre of mass weights by A: (2 * 1 + -2 * 3) / 4 = -1.
    EXPECT_EQ((*FollowedPoint(state, points, std::nullopt))[0], -1);
    // With masses that cancel, the plain mean; an absent slot is nothing to follow.
    state.A[6] = -1;
    // The masses are now 1 and -1 with sum 0, so weighting would divide by zero. The plain mean is
    // (2 + -2) / 2 = 0.
    EXPECT_EQ((*FollowedPoint(state, points, std::nullopt))[0], 0);
    EXPECT_FALSE(FollowedPoint(state, points, 9));
}

// The Parts' pixels of points, marker and numbers stay as they are under arrows and marks.
TEST_F(Touch, ArrowsAndTheSelectionRingLieUnderThePointsAndTheMarker)
{
    Place(state, points, Taon{.slot = 1, .x = 0.2L, .v = 3});
    Place(state, points, Taon{.slot = 2, .x = -0.5L, .z = 0.3L, .w = -1});
    Place(state, points, Taon{.slot = 3, .x = 0.5L, .z = -0.3L});
    const QFont font;
    // The new image has undefined content and the copy shares it; both are drawn over completely
    // before a pixel is read.
    QImage plain(Width, Height, QImage::Format_RGB32), marked = plain;
    // DrawTaons stores pixels and the marker in the view it is given, so each drawing gets a copy
    // and neither can influence the other.
    ViewState plainView = view, markedView = view;
    DrawTaons(plain, font, state, points, plainView, true, false);

    VelocityArrows arrows(state, font);
    SelectionMarks marks(state, font);
    marks.Select(2);
    marks.SetAim(Pixel{20, 20}, QStringLiteral("velocity 1, 0, 0"));
    PictureUnderlays underlays;
    underlays.Add(arrows);
    underlays.Add(marks);
    underlays.SetShown(arrows, true);
    underlays.SetShown(marks, true);
    DrawTaons(marked, font, state, points, markedView, true, false, &underlays);

    const auto turned = TurnPoint(view.ViewMatrix, 3, 0, 0);
    // The speed is measured in the picture plane, without the depth turned[1]. Slot 1 leads with
    // about 1.73 of its 3 units, as slot 2 has a total speed of only 1.
    EXPECT_EQ(arrows.LongestSpeed(), std::hypot(turned[0], turned[2]));
    int arrowPixels = 0, markPixels = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const QRgb before = plain.pixel(x, y), after = marked.pixel(x, y);
            // Only pixels that are black in the plain image may differ, which is what lying under
            // points, numbers and marker means.
            if (before != 0xff000000) { // every drawn pixel of the plain image is kept
                EXPECT_EQ(after, before) << x << "," << y;
            }
            // The comparison adds 1 for a match and 0 otherwise. The counts prove that the
            // underlays were drawn at all; without them the loop would also pass for two equal
            // images.
            arrowPixels += after == ArrowColour;
            markPixels += after == MarkColour;
        }
    EXPECT_GT(arrowPixels, LongestArrowPixels); // the longest shaft, a shorter one and the scale
    EXPECT_GT(markPixels, 20);
}

} // namespace

} // namespace taon
