/*
 * Computes the picture points of two figures. The spiral starts from five fixed points and grows
 * by reflecting an earlier point through the centroid of a face, one new point per table row. The
 * easy square writes its corners as picture points first and then sets the taons' positions from
 * them.
 */
#include "figures/spiral.h"

#include <cmath>
#include <numbers>

#include "model/sine_cosine.h"

namespace taon {

namespace {

Point3 PointAt(const PicturePoints& points, int n) { return {points.X[n], points.Y[n], points.Z[n]}; }

void StorePoint(PicturePoints& points, int n, const Point3& p)
{
    for (int axis = 0; axis < Axes; ++axis)
        (points.*PointComponents[axis])[n] = p[axis];
}

// Each row names only points with numbers below its own n, so the rows must be worked through in
// ascending order.
struct Reflection {
    int a, b, c, d;
};

// Point n (6 to 19) reflects point d through the centroid of the face a b c.
constexpr std::array<Reflection, 14> SpiralReflections{{
    {1, 2, 5, 3}, {1, 2, 6, 5}, {2, 6, 7, 1}, {2, 6, 8, 7}, {2, 8, 9, 6}, {2, 8, 10, 9}, {2, 10, 11, 8},
    {2, 10, 12, 11}, {10, 12, 13, 2}, {10, 12, 14, 13}, {10, 14, 15, 12}, {10, 14, 16, 15}, {10, 16, 17, 14},
    {10, 16, 18, 17},
}};

void PlaceSpiralPoints(PicturePoints& points)
{
    // R is the circumradius of an equilateral triangle of side 1, about 0.577, and h its height,
    // about 0.866; h - R is therefore the height of its centroid above the base.
    const Extended R = 0.5L / Sine(std::numbers::pi_v<Extended> / 3);
    const Extended h = std::sqrt(1 - 0.5L * 0.5L);
    const Extended height = std::sqrt(h * h - 0.5L * 0.5L);

    StorePoint(points, 1, {0, 0, 0});
    StorePoint(points, 2, {1, 0, 0});
    StorePoint(points, 3, {0.5L, 0, h});
    StorePoint(points, 4, {0.5L, height, h - R});
    StorePoint(points, 5, {0.5L, -height, h - R});

    // This ratio comes to 0.5, which puts the centroid a third of the way from the midpoint of a b
    // to c.
    const double w = static_cast<double>((h - R) / R);
    for (int n = 6; n <= SpiralPoints; ++n) {
        const Reflection& f = SpiralReflections[n - 6];
        const Point3 middle = DivideSegment(PointAt(points, f.a), PointAt(points, f.b), 1);
        const Point3 centroid = DivideSegment(middle, PointAt(points, f.c), w);
        const Point3 d = PointAt(points, f.d);
        // For n = 6 the centroid is about (0.5, -0.236, 0.096), and reflecting point 3 through it
        // gives (0.5, -0.471, -0.674).
        StorePoint(points, n, {centroid[0] * 2 - d[0], centroid[1] * 2 - d[1], centroid[2] * 2 - d[2]});
    }
}

void PlaceEasySquare(TaonState& s, PicturePoints& points)
{
    constexpr Extended c = 0.212L;
    // The corners go round a square of side 0.424 in the plane y = 0.212.
    constexpr std::array<Point3, 4> corners{{{c, c, -c}, {c, c, c}, {-c, c, c}, {-c, c, -c}}};
    for (int n = 1; n <= 4; ++n)
        StorePoint(points, n, corners[n - 1]);
    for (int n = 1; n <= 4; ++n) {
        s.Present[n] = 1;
        s.A[n] = 5;
        s.B[n] = 1.5L;
        for (int axis = 0; axis < Axes; ++axis) {
            SetVelocity(s, axis, n, 0);
            SetPosition(s, points, axis, n, (points.*PointComponents[axis])[n]);
        }
    }
}

void ClearPicturePoints(PicturePoints& points)
{
    for (const auto axis : PointComponents)
        (points.*axis).fill(0);
}

} // namespace

// A t of 0 gives p and 1 the midpoint; t must not be -1, where the divisor is zero.
Point3 DivideSegment(const Point3& p, const Point3& q, double t)
{
    Point3 result;
    for (int axis = 0; axis < 3; ++axis)
        result[axis] = (q[axis] * t + p[axis]) / (1 + t);
    return result;
}

void BuildSpiral(PicturePoints& points, std::int32_t figureKind)
{
    ClearPicturePoints(points);
    // For any other kind the points all stay zero.
    if (figureKind == 1)
        PlaceSpiralPoints(points);
}

void BuildEasySquare(TaonState& s, PicturePoints& points)
{
    ClearPicturePoints(points);
    PlaceEasySquare(s, points);
}

} // namespace taon
