/*
 * Turns model points by a rotation matrix and maps the turned x and z to a pixel column and row.
 * The two Build functions write the same ViewMatrix, so the later call decides which orientation
 * ProjectToPixel and SpinAndProject use; one of them has to run first. Conversion to a pixel goes
 * through PixelCoordinate, whose empty result travels up as an empty Pixel and ends as a false
 * entry in ProjectedSlots.
 */
#include "picture/projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/sine_cosine.h"

namespace taon {

namespace {

// Rx(t) * Ry(p) * Rz(f), element by element.
Matrix3 RotationMatrix(Extended t, Extended p, Extended f)
{
    // The product acts on column vectors, so a point turns about z by f first, then about y by p,
    // then about x by t. Swapping the factors gives another orientation.
    const auto [st, ct] = SineCosine(t);
    const auto [sp, cp] = SineCosine(p);
    const auto [sf, cf] = SineCosine(f);
    Matrix3 m;
    m[0][0] = cp * cf;
    m[0][1] = -cp * sf;
    m[0][2] = sp;
    m[1][0] = st * sp * cf + ct * sf;
    m[1][1] = -st * sp * sf + ct * cf;
    m[1][2] = -st * cp;
    m[2][0] = -ct * sp * cf + st * sf;
    m[2][1] = ct * sp * sf + st * cf;
    m[2][2] = ct * cp;
    return m;
}

} // namespace

void BuildSpinMatrix(ViewState& view)
{
    view.ViewMatrix = RotationMatrix(view.SpinTeta, view.SpinPsi, view.SpinPhi);
}

void BuildViewMatrix(ViewState& view) { view.ViewMatrix = TaonImageMatrix(view); }

Matrix3 TaonImageMatrix(const ViewState& view) { return RotationMatrix(view.ViewTeta, view.ViewPsi, view.ViewPhi); }

Extended RoundHalfEven(Extended value)
{
    // The program never leaves the default rounding mode, which is to nearest, halves to even.
    // rint rather than nearbyint: nearbyint saves and restores the floating-point environment,
    // which costs more than the rest of a projection; the inexact flag rint may raise is no fault.
    return std::rint(value);
}

std::optional<std::int32_t> PixelCoordinate(Extended value)
{
    // Rounding comes before the range test, so 2147483647.4 still gives a pixel while 2147483647.5
    // rounds up to 2147483648 and gives none.
    const Extended rounded = RoundHalfEven(value);
    // Written so that NaN fails the test as well.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    // The test above is what makes this cast defined; converting an out-of-range value or NaN
    // would not be.
    return static_cast<std::int32_t>(rounded);
}

std::array<Extended, 3> TurnPoint(const Matrix3& m, Extended x, Extended y, Extended z)
{
    return {m[0][0] * x + m[0][1] * y + m[0][2] * z,
            m[1][0] * x + m[1][1] * y + m[1][2] * z,
            m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

std::array<Extended, 3> UnturnPoint(const Matrix3& m, const std::array<Extended, 3>& turned)
{
    return {m[0][0] * turned[0] + m[1][0] * turned[1] + m[2][0] * turned[2],
            m[0][1] * turned[0] + m[1][1] * turned[1] + m[2][1] * turned[2],
            m[0][2] * turned[0] + m[1][2] * turned[1] + m[2][2] * turned[2]};
}

bool IsFinitePoint(const std::array<Extended, 3>& point)
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

std::optional<Pixel> PixelOfTurned(const ViewState& view, const std::array<Extended, 3>& turned)
{
    // Scale is the pixels per two model units: with CenterX 400, x' 3, Scale 50 and ShiftX 10 the
    // column is 400 + 75 + 10 = 485. The sum is rounded once, at the end. Rows grow with z'.
    const auto column = PixelCoordinate(view.CenterX + (turned[0] * view.Scale) / 2 + view.ShiftX);
    const auto row = PixelCoordinate(view.CenterY + (turned[2] * view.Scale) / 2 + view.ShiftY);
    if (!column || !row)
        return std::nullopt;
    return Pixel{*column, *row};
}

std::optional<Pixel> ProjectToPixel(const ViewState& view, Extended x, Extended y, Extended z)
{
    return PixelOfTurned(view, TurnPoint(view.ViewMatrix, x, y, z));
}

namespace {

bool StorePixel(ViewState& view, int slot, const std::optional<Pixel>& pixel)
{
    // Column and row are stored together or not at all, so a slot never mixes coordinates of two
    // projections.
    if (!pixel)
        return false;
    view.PixelX[slot] = pixel->X;
    view.PixelY[slot] = pixel->Y;
    return true;
}

} // namespace

ProjectedSlots ProjectPresentSlots(const TaonState& s, const PicturePoints& points, ViewState& view)
{
    ProjectedSlots projected{};
    // Slots count from 1, so entry 0 stays false, as does any slot above Count even if it is
    // marked present.
    for (int i = 1; i <= std::min<int>(s.Count, MaxTaons); ++i)
        if (s.Present[i])
            projected[i] = StorePixel(view, i, ProjectToPixel(view, points.X[i], points.Y[i], points.Z[i]));
    return projected;
}

ProjectedSlots SpinAndProject(PicturePoints& points, ViewState& view, int n)
{
    ProjectedSlots projected{};
    for (int i = 1; i <= std::min(n, MaxTaons); ++i) {
        // Each turned coordinate needs all three old ones, so the whole point is computed before
        // any is written back. Since the result replaces the point, every further call turns the
        // figure on from where it stood.
        const auto turned = TurnPoint(view.ViewMatrix, points.X[i], points.Y[i], points.Z[i]);
        for (int axis = 0; axis < Axes; ++axis)
            (points.*PointComponents[axis])[i] = turned[axis];
        projected[i] = StorePixel(view, i, PixelOfTurned(view, turned));
    }
    return projected;
}

void SetPictureCentre(ViewState& view, int windowOuterWidth, int pictureAreaHeight)
{
    // Dividing in Extended keeps the half for the rounding: 801 gives 400.5 and then 400, 803
    // gives 401.5 and then 402.
    view.CenterX = static_cast<std::int32_t>(RoundHalfEven(Extended(windowOuterWidth) / 2));
    view.CenterY = static_cast<std::int32_t>(RoundHalfEven(Extended(pictureAreaHeight) / 2));
}

} // namespace taon
