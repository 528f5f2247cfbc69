/*
 * Checks the builders of the spiral and the square, and the division of a segment they sit beside.
 * The spiral is compared with a table of coordinates and, apart from that, by its geometry: edge
 * lengths, equal volumes along the chain and a few exact fractions. Other tests start from slots
 * already filled by Populated, to show which values a builder replaces, which it clears and which
 * it leaves alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "figures/spiral.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// P1 to P19 of the construction, worked out to 24 digits apart from this code.
constexpr Point3 SpiralTable[19] = {
    {0.0L, 0.0L, 0.0L},
    {1.0L, 0.0L, 0.0L},
    {0.5L, 0.0L, 0.866025403784438646763723L},
    {0.5L, 0.707106781186547524400844L, 0.288675134594812882254574L},
    {0.5L, -0.707106781186547524400844L, 0.288675134594812882254574L},
    {0.5L, -0.471404520791031682933896L, -0.67357531405456339192734L},
    {0.5L, 0.39283710065919306911158L, -0.737725343964521810206135L},
    {1.33333333333333333333333L, -0.0523782800878924092148774L, -0.940867105346056801422317L},
    {1.38888888888888888888889L, -0.742025634578475797210763L, -0.338569602302558318693637L},
    {1.98148148148148148148148L, -0.0581980889865471213498637L, -0.179382491044513354816629L},
    {1.48765432098765432098765L, 0.668308055195516110167602L, -0.40826346195782178546566L},
    {1.64609053497942386831276L, 0.459118257560538401760036L, 0.549103136677833374567457L},
    {1.59739368998628257887517L, -0.40102794281285525656082L, 0.654743892380035131966213L},
    {2.48331047096479195244627L, -0.0000718494925759841004319305L, 0.682976358675570101144694L},
    {2.4765279682975156226185L, 0.668260155533798787433981L, 0.0470541104925582819641362L},
    {2.98145607884976883605141L, -0.0524581128574212804375795L, -0.182004484595423355705989L},
    {2.48763738589984589070094L, -0.742078856424828378025897L, 0.167338811531197311783915L},
    {2.48373949318927218637629L, -0.568418189353288535775128L, -0.81234180141472970030383L},
    {2.47681398311383577857185L, 0.289362595626657086317516L, -0.949824662900974919001547L},
};

// Slots count from 1, so point n is row n - 1 of the table.
Point3 PointAt(const PicturePoints& points, int n) { return {points.X[n], points.Y[n], points.Z[n]}; }

Extended Distance(const Point3& p, const Point3& q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// A sixth of the triple product of the three edges from a. Its sign depends on the order of the
// corners, so the absolute value is taken.
Extended Volume(const Point3& a, const Point3& b, const Point3& c, const Point3& d)
{
    const Extended u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Extended v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Extended w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    const Extended det = u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                         u[2] * (v[0] * w[1] - v[1] * w[0]);
    return std::fabs(det) / 6;
}

// A state whose every slot holds a taon with distinct values, to see what the builder touches.
TaonState Populated(PicturePoints& points)
{
    TaonState s = fixtures::StartedState();
    // The values are set so that leftovers can be seen: x differs from slot to slot, and the
    // velocities and the other coordinates are not zero.
    for (int slot = 1; slot <= MaxTaons; ++slot)
        fixtures::Place(s, points, {.slot = slot, .a = slot + 0.5L, .b = -static_cast<Extended>(slot), .x = slot * 2.0L,
                            .y = 3, .z = -4, .v = 1, .u = 2, .w = slot / 8.0L});
    return s;
}

TEST(BuildSpiral, PlacesTheNineteenPointsOfTheTable)
{
    PicturePoints s;
    BuildSpiral(s, 1);
    for (int n = 1; n <= SpiralPoints; ++n)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(PointAt(s, n)[axis], SpiralTable[n - 1][axis], 1e-17L) << "P" << n << " axis " << axis;
    // The points beyond the last of the spiral must be zero.
    for (int n = SpiralPoints + 1; n <= MaxTaons; ++n)
        EXPECT_EQ(PointAt(s, n), (Point3{0, 0, 0})) << n;
}

TEST(BuildSpiral, ShapeOfTheChain)
{
    PicturePoints s;
    BuildSpiral(s, 1);
    const auto P = [&](int n) { return PointAt(s, n); };
    const Extended tolerance = 1e-17L;
    EXPECT_NEAR(Distance(P(1), P(2)), 1, tolerance);
    EXPECT_NEAR(Distance(P(1), P(3)), 1, tolerance);
    EXPECT_NEAR(Distance(P(2), P(3)), 1, tolerance);
    // The base has sides of 1, so its centre is sqrt(1/3) from a corner; with a height of
    // sqrt(1/2) the edge to the apex is sqrt(1/3 + 1/2) = sqrt(5/6).
    for (int apex : {1, 2, 3})
        EXPECT_NEAR(Distance(P(apex), P(4)), std::sqrt(5.0L / 6), tolerance);

    // The last number of a row is the point it adds, from 4 to 19. The other three are a face of
    // the row before, so the rows form one chain joined face to face.
    const int tetrahedra[16][4] = {{1, 2, 3, 4},     {1, 2, 3, 5},     {1, 2, 5, 6},     {1, 2, 6, 7},
                                   {2, 6, 7, 8},     {2, 6, 8, 9},     {2, 8, 9, 10},    {2, 8, 10, 11},
                                   {2, 10, 11, 12},  {2, 10, 12, 13},  {10, 12, 13, 14}, {10, 12, 14, 15},
                                   {10, 14, 15, 16}, {10, 14, 16, 17}, {10, 16, 17, 18}, {10, 16, 18, 19}};
    // A base area of sqrt(3)/4 times a height of sqrt(1/2), divided by 3, is sqrt(6)/24. The
    // number printed on failure is the point the tetrahedron adds.
    for (const auto& t : tetrahedra)
        EXPECT_NEAR(Volume(P(t[0]), P(t[1]), P(t[2]), P(t[3])), std::sqrt(6.0L) / 24, tolerance) << t[3];

    const Extended ulp = std::numeric_limits<Extended>::epsilon();
    // These x values are exact fractions, which gives a check that does not rest on the decimals
    // of the table.
    EXPECT_NEAR(s.X[8], 4.0L / 3, 2 * ulp);
    EXPECT_NEAR(s.X[9], 25.0L / 18, 2 * ulp);
    EXPECT_NEAR(s.X[10], 107.0L / 54, 2 * ulp);
    for (int n = 1; n <= SpiralPoints; ++n) {
        EXPECT_GE(s.X[n], 0) << n;
        EXPECT_LE(s.X[n], 3) << n;
    }
    // Point 14 lies very near the plane y = 0 but not in it, at about -0.00007; a builder that
    // rounded it to zero would fail here.
    EXPECT_NE(s.Y[14], 0);
    EXPECT_LT(std::fabs(s.Y[14]), 1e-4L);
}

// The builder reaches only the picture points (the ensemble is not among its arguments).
TEST(BuildSpiral, TwoCallsOverTakenPointsEqualOne)
{
    PicturePoints points;
    // Only the points are wanted, so the returned ensemble is dropped.
    Populated(points);
    BuildSpiral(points, 1);
    // The second build starts from the first one's result, so anything it read from old points, or
    // added to them, would show.
    PicturePoints again = points;
    BuildSpiral(again, 1);
    for (int slot = 1; slot <= MaxTaons; ++slot)
        EXPECT_EQ(PointAt(again, slot), PointAt(points, slot));
}

TEST(BuildSpiral, AnotherFigureKindLeavesThePictureEmpty)
{
    PicturePoints points;
    Populated(points);
    // For kind 2 the old points must still be cleared, not left standing from before.
    BuildSpiral(points, 2);
    for (int slot = 1; slot <= MaxTaons; ++slot)
        EXPECT_EQ(PointAt(points, slot), (Point3{0, 0, 0}));
}

TEST(BuildEasySquare, OverAFullEnsemble)
{
    PicturePoints points;
    TaonState s = Populated(points);
    // Copied before the call, because the builder changes the ensemble in place.
    const TaonState before = s;
    BuildEasySquare(s, points);
    const Extended c = 0.212L;
    const Point3 corners[4] = {{c, c, -c}, {c, c, c}, {-c, c, c}, {-c, c, -c}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(s.Present[n]);
        EXPECT_EQ(s.A[n], 5);
        EXPECT_EQ(s.B[n], 1.5L);
        EXPECT_EQ((Point3{s.X[n], s.Y[n], s.Z[n]}), corners[n - 1]);
        // The working copies have to follow the committed values, or the two would disagree right
        // after building.
        EXPECT_EQ((Point3{s.WorkX[n], s.WorkY[n], s.WorkZ[n]}), corners[n - 1]);
        EXPECT_EQ(PointAt(points, n), corners[n - 1]);
        // Populated gave these slots velocities other than zero, so zeros here mean the builder
        // reset them.
        EXPECT_EQ((Point3{s.V[n], s.U[n], s.W[n]}), (Point3{0, 0, 0}));
        EXPECT_EQ((Point3{s.WorkV[n], s.WorkU[n], s.WorkW[n]}), (Point3{0, 0, 0}));
    }
    // The other taons stay in the ensemble with their values, but their picture points are
    // cleared: only the four corners are left in the picture.
    for (int slot = 5; slot <= MaxTaons; ++slot) {
        EXPECT_TRUE(s.Present[slot]);
        EXPECT_EQ(s.A[slot], before.A[slot]);
        EXPECT_EQ(s.X[slot], before.X[slot]);
        EXPECT_EQ(s.W[slot], before.W[slot]);
        EXPECT_EQ(s.WorkX[slot], before.WorkX[slot]);
        EXPECT_EQ(PointAt(points, slot), (Point3{0, 0, 0})) << slot;
    }
}

TEST(DivideSegment, DividesInTheRatioTToOne)
{
    const Point3 p{1, -2, 0.5L}, q{4, 6, -1};
    // A ratio of 1 gives the midpoint: (1 + 4) / 2 = 2.5, (-2 + 6) / 2 = 2 and (0.5 - 1) / 2 =
    // -0.25, which are exact in binary, so plain equality will do.
    EXPECT_EQ(DivideSegment(p, q, 1), (Point3{2.5L, 2, -0.25L}));
    // (q t + p) / (1 + t) with t = 0.5: two thirds of the way from q back to p.
    const Point3 third = DivideSegment(p, q, 0.5);
    // For x this is (4 * 0.5 + 1) / 1.5 = 2, one third of the way from 1 to 4.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(third[axis], (q[axis] * 0.5L + p[axis]) / 1.5L);
    // A ratio of 0 leaves p itself, with no trace of q.
    EXPECT_EQ(DivideSegment(p, q, 0), p);
}

} // namespace

} // namespace taon
