/*
 * Checks the path from a point in space to a pixel: angles become a matrix, the matrix turns the
 * point, and scale, centre and shift place its x and z on the picture. BuildViewMatrix and
 * BuildSpinMatrix write the same ViewMatrix field from different angles, so the one called last
 * decides how points turn. ProjectPresentSlots leaves the points alone, while SpinAndProject turns
 * them in place, so its effect adds up from call to call. A point without a 32-bit pixel leaves
 * the stored pixel of its slot untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "figures/spiral.h"
#include "picture/projection.h"

namespace taon {

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

// A pixel is centre + coordinate * Scale / 2, so at Scale 120 one length unit spans 60 pixels. The
// matrix keeps its initial value, which leaves points unturned until a test builds another.
ViewState CentredView()
{
    ViewState view;
    view.Scale = 120;
    view.CenterX = 302;
    view.CenterY = 125;
    return view;
}

TEST(ViewMatrix, IsTheIdentityForZeroAngles)
{
    ViewState view;
    // The matrix is zeroed before each builder runs, so the identity has to come from the builder
    // and not from the initial value.
    view.ViewMatrix = {};
    BuildViewMatrix(view);
    EXPECT_EQ(view.ViewMatrix, IdentityMatrix);
    view.ViewMatrix = {};
    BuildSpinMatrix(view);
    EXPECT_EQ(view.ViewMatrix, IdentityMatrix);
}

TEST(ViewMatrix, IsRxRyRzOfItsOwnTriple)
{
    ViewState view;
    view.ViewTeta = 0.3L;
    view.ViewPsi = -0.7L;
    view.ViewPhi = 1.1L;
    view.SpinTeta = 2; // must not leak into the view matrix
    BuildViewMatrix(view);
    const Extended t = 0.3L, p = -0.7L, f = 1.1L;
    const Matrix3 rx{{{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}}};
    const Matrix3 ry{{{std::cos(p), 0, std::sin(p)}, {0, 1, 0}, {-std::sin(p), 0, std::cos(p)}}};
    const Matrix3 rz{{{std::cos(f), -std::sin(f), 0}, {std::sin(f), std::cos(f), 0}, {0, 0, 1}}};
    // Plain matrix product, written out here so that the expected value does not depend on the
    // code under test. The sum is built up with +=, so c has to start at zero.
    const auto product = [](const Matrix3& a, const Matrix3& b) {
        Matrix3 c{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    c[i][j] += a[i][k] * b[k][j];
        return c;
    };
    // The order matters because rotations do not commute: a point is turned by rz first, then ry,
    // then rx.
    const Matrix3 expected = product(product(rx, ry), rz);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(double(view.ViewMatrix[i][j]), double(expected[i][j]), 1e-15) << i << j;
}

TEST(ViewMatrix, TetaOfHalfPiTurnsTheYAxisDownwards)
{
    ViewState view = CentredView();
    view.ViewTeta = Pi / 2;
    BuildViewMatrix(view);
    // With t = Pi / 2 the y axis (0, 1, 0) becomes (0, cos t, sin t) = (0, 0, 1). Pi is rounded,
    // so the cosine is not exactly 0 and the comparison needs a tolerance.
    const auto turned = TurnPoint(view.ViewMatrix, 0, 1, 0);
    EXPECT_NEAR(double(turned[0]), 0, 1e-18);
    EXPECT_NEAR(double(turned[1]), 0, 1e-18);
    EXPECT_NEAR(double(turned[2]), 1, 1e-18);
    const auto pixel = ProjectToPixel(view, 0, 1, 0);
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->X, 302);
    EXPECT_EQ(pixel->Y, 125 + 60);
}

TEST(RoundHalfEven, SendsHalvesToTheEvenInteger)
{
    EXPECT_EQ(RoundHalfEven(10.5L), 10);
    EXPECT_EQ(RoundHalfEven(11.5L), 12);
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(-2.5L), -2);
    EXPECT_EQ(RoundHalfEven(10.500001L), 11);
}

// The range applies to the rounded value. 2147483647.5 lies halfway between an odd and an even
// integer and rounds to 2147483648, one too many, while -2147483648.5 rounds back to the smallest
// value that fits.
TEST(PixelCoordinate, HasNoneOutsideTheThirtyTwoBitRange)
{
    EXPECT_EQ(PixelCoordinate(2147483647.4L), 2147483647);
    EXPECT_EQ(PixelCoordinate(-2147483648.5L), -2147483648LL); // the half goes to the even end
    EXPECT_FALSE(PixelCoordinate(2147483647.5L));
    EXPECT_FALSE(PixelCoordinate(-2147483649.0L));
    EXPECT_FALSE(PixelCoordinate(std::numeric_limits<Extended>::infinity()));
    EXPECT_FALSE(PixelCoordinate(std::numeric_limits<Extended>::quiet_NaN()));
}

TEST(ProjectToPixel, MapsTheTurnedXZPlaneWithScaleAndShift)
{
    ViewState view = CentredView();
    const auto right = ProjectToPixel(view, 1, 0, 0);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->X, 302 + 60);
    EXPECT_EQ(right->Y, 125);
    const auto below = ProjectToPixel(view, 0, 5, 1); // y is the depth
    ASSERT_TRUE(below);
    EXPECT_EQ(below->X, 302);
    EXPECT_EQ(below->Y, 125 + 60);

    view.ShiftX = -10;
    view.ShiftY = 0.5L;
    view.Scale = 1;
    // 302 + 1/2 - 10 = 292.5 goes to 292; 125 + 0 + 0.5 = 125.5 goes to 126
    const auto shifted = ProjectToPixel(view, 1, 0, 0);
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->X, 292);
    EXPECT_EQ(shifted->Y, 126);
}

TEST(ProjectToPixel, HasNoPixelForFarOrUndefinedPoints)
{
    const ViewState view = CentredView();
    // 1e9 * 120 / 2 = 6e10 pixels, well past the largest 32-bit value of about 2.1e9.
    EXPECT_FALSE(ProjectToPixel(view, 1e9L, 0, 0));
    EXPECT_FALSE(ProjectToPixel(view, 0, 0, -1e30L));
    EXPECT_FALSE(ProjectToPixel(view, std::numeric_limits<Extended>::quiet_NaN(), 0, 0));
    // Depth has no share in an unturned pixel, yet the zero matrix entry times infinity gives NaN,
    // which spreads into the sums for x and z.
    EXPECT_FALSE(ProjectToPixel(view, 0, std::numeric_limits<Extended>::infinity(), 0)); // 0 * inf
}

struct CentreCase {
    int width, height;
    std::int32_t centerX, centerY;
};

// Half of 603 is 301.5 and goes up to 302, while half of 605 is 302.5 and goes down to 302. Half
// of 249 is 124.5 and goes to 124, half of 251 is 125.5 and goes to 126.
TEST(SetPictureCentre, RoundsHalvesToEven)
{
    for (const CentreCase c : {CentreCase{603, 249, 302, 124}, CentreCase{604, 250, 302, 125},
                               CentreCase{605, 251, 302, 126}, CentreCase{0, 1, 0, 0}}) {
        ViewState view;
        SetPictureCentre(view, c.width, c.height);
        EXPECT_EQ(view.CenterX, c.centerX) << c.width;
        EXPECT_EQ(view.CenterY, c.centerY) << c.height;
    }
}

class TaonPicture : public testing::Test {
protected:
    void SetUp() override
    {
        state.Count = MaxTaons;
        view = CentredView();
    }
    TaonState state;
    PicturePoints points;
    ViewState view;
};

// Slot 3 has a point but is not present, so its pixel 7, 8 must survive. The view is turned by
// ViewPhi so that writing turned coordinates back into the points would show up in the comparison
// with the copy.
TEST_F(TaonPicture, ProjectingPresentSlotsKeepsPointsAndAbsentPixels)
{
    state.Present[2] = 1;
    points.X[2] = 0.5L;
    points.Z[2] = -0.25L;
    points.X[3] = 1; // absent
    view.PixelX[3] = 7;
    view.PixelY[3] = 8;
    view.ViewPhi = 0.4L;
    BuildViewMatrix(view);
    const PicturePoints before = points;

    const ProjectedSlots projected = ProjectPresentSlots(state, points, view);

    EXPECT_TRUE(projected[2]);
    EXPECT_FALSE(projected[3]);
    EXPECT_EQ(view.PixelX[3], 7);
    EXPECT_EQ(view.PixelY[3], 8);
    const auto expected = ProjectToPixel(view, 0.5L, 0, -0.25L);
    EXPECT_EQ(view.PixelX[2], expected->X);
    EXPECT_EQ(view.PixelY[2], expected->Y);
    EXPECT_EQ(points.X, before.X);
    EXPECT_EQ(points.Y, before.Y);
    EXPECT_EQ(points.Z, before.Z);
}

// The caller has to look at the returned flag: the stored pixel 11, 12 is still readable but does
// not belong to the point at 1e12.
TEST_F(TaonPicture, AFarPointKeepsItsOldPixelAndIsNotProjected)
{
    state.Present[4] = 1;
    points.X[4] = 1e12L;
    view.PixelX[4] = 11;
    view.PixelY[4] = 12;
    const ProjectedSlots projected = ProjectPresentSlots(state, points, view);
    EXPECT_FALSE(projected[4]);
    EXPECT_EQ(view.PixelX[4], 11);
    EXPECT_EQ(view.PixelY[4], 12);
}

class SpiralPicture : public TaonPicture {
protected:
    void SetUp() override
    {
        TaonPicture::SetUp();
        BuildSpiral(points, 1);
        // Copied after BuildSpiral, because the tests need the unturned figure once SpinAndProject
        // has overwritten points.
        built = points;
    }
    PicturePoints built;
};

// Turning by the identity multiplies by 1 and adds zeros, so the points can be compared exactly.
// Slot 20 lies past the count passed in and is neither flagged nor given a pixel.
TEST_F(SpiralPicture, ZeroSpinsLeaveTheFigureAndStoreItsPixels)
{
    BuildSpinMatrix(view);
    const ProjectedSlots projected = SpinAndProject(points, view, SpiralPoints);
    EXPECT_EQ(points.X, built.X);
    EXPECT_EQ(points.Y, built.Y);
    EXPECT_EQ(points.Z, built.Z);
    for (int n = 1; n <= SpiralPoints; ++n) {
        EXPECT_TRUE(projected[n]);
        EXPECT_EQ(view.PixelX[n], RoundHalfEven(302 + (built.X[n] * 120) / 2)) << n;
        EXPECT_EQ(view.PixelY[n], RoundHalfEven(125 + (built.Z[n] * 120) / 2)) << n;
    }
    EXPECT_FALSE(projected[20]);
    EXPECT_EQ(view.PixelX[20], 0);
}

// The second call starts from the points the first one left, so two turns of 0.01 equal one of
// 0.02. A turn by phi is about the z axis, which is why Z must stay exactly equal.
TEST_F(SpiralPicture, TwoSpinsOfPhiTurnTheFigureByTheirSum)
{
    view.SpinPhi = 0.01L;
    for (int drawing = 0; drawing < 2; ++drawing) {
        BuildSpinMatrix(view);
        SpinAndProject(points, view, SpiralPoints);
    }
    const Extended c = std::cos(0.02L), s = std::sin(0.02L);
    for (int n = 1; n <= SpiralPoints; ++n) {
        const Extended x = built.X[n], y = built.Y[n];
        EXPECT_NEAR(double(points.X[n]), double(c * x - s * y), 1e-15) << n;
        EXPECT_NEAR(double(points.Y[n]), double(s * x + c * y), 1e-15) << n;
        EXPECT_EQ(points.Z[n], built.Z[n]) << n;
    }
}

// Slots run from 1 to MaxTaons inclusive. A count of 0 or less touches no slot, and 1000 must end
// at MaxTaons instead of running past the arrays.
TEST_F(SpiralPicture, CountsOutsideTheSlotsAreHarmless)
{
    SpinAndProject(points, view, 0);
    SpinAndProject(points, view, -5);
    EXPECT_EQ(view.PixelX[2], 0);
    const ProjectedSlots all = SpinAndProject(points, view, 1000);
    EXPECT_TRUE(all[MaxTaons]);
}

} // namespace

} // namespace taon
