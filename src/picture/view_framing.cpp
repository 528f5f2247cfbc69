/*
 * Chooses the shift, and for a fit also the scale, that bring the taons or one followed point to
 * the wanted place. Points are turned by a freshly built view matrix, after which components 0 and
 * 2 run along the picture's columns and rows. Results are held in locals and stored only once they
 * prove finite, so a failure leaves scale and shift untouched. FollowedPoint supplies the point
 * for FollowPoint to centre.
 */
#include "picture/view_framing.h"

#include <algorithm>
#include <cmath>

#include "picture/projection.h"
#include "picture/view_commands.h"

namespace taon {

// A twentieth of the shorter side: 24 for 640 x 480, and 8 for shorter sides below 180.
int FitMargin(int width, int height) { return std::max(8, std::min(width, height) / 20); }

bool FitView(const TaonState& s, const PicturePoints& points, ViewState& view, int width, int height, int margin,
             int coveredTop)
{
    BuildViewMatrix(view);
    bool any = false;
    Extended minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int i = 1; i <= MaxTaons; ++i) {
        if (!s.Present[i])
            continue;
        const auto turned = TurnPoint(view.ViewMatrix, points.X[i], points.Y[i], points.Z[i]);
        if (!IsFinitePoint(turned))
            continue;
        // The first usable point sets all four bounds; starting from the zeros would pull the
        // origin into the box.
        minX = any ? std::min(minX, turned[0]) : turned[0];
        maxX = any ? std::max(maxX, turned[0]) : turned[0];
        minZ = any ? std::min(minZ, turned[2]) : turned[2];
        maxZ = any ? std::max(maxZ, turned[2]) : turned[2];
        any = true;
    }
    if (!any)
        return false;
    // Halves first, so that taons near the largest values do not overflow the extent.
    const Extended centreX = minX / 2 + maxX / 2, centreZ = minZ / 2 + maxZ / 2;
    const Extended extentX = maxX / 2 - minX / 2, extentZ = maxZ / 2 - minZ / 2;
    // A taon's square reaches one pixel right of and below its pixel.
    // The room on each side of the centre of the free part, which the taons' middle is shifted to.
    const Extended freeMiddleRow = (Extended(coveredTop) + height) / 2;
    // The tightest of the four sides decides, and the floor of 1 keeps the scale positive when
    // margins or controls use up the space.
    const Extended room = std::max<Extended>(
        1, std::min({Extended(view.CenterX - margin), Extended(width - 2 - margin - view.CenterX),
                     freeMiddleRow - coveredTop - margin, height - 2 - margin - freeMiddleRow}));
    Extended scale = view.Scale;
    // The extents are half widths: with room 188 and a larger extent of 2 the scale is 188, which
    // puts the outermost taon 2 * 188 / 2 = 188 pixels from the middle.
    if (extentX > 0 || extentZ > 0)
        scale = 2 * room / std::max(extentX, extentZ);
    else if (!(std::isfinite(scale) && scale != 0))
        scale = HomeScale;
    if (!std::isfinite(scale) || scale == 0)
        return false;
    // Rows need an extra term because covered rows move the free middle away from CenterY: height
    // 400 with 100 covered gives row 250, 50 below a CenterY of 200.
    const Extended shiftX = -(centreX * scale) / 2, shiftY = freeMiddleRow - view.CenterY - (centreZ * scale) / 2;
    if (!std::isfinite(shiftX) || !std::isfinite(shiftY))
        return false;
    view.Scale = scale;
    view.ShiftX = shiftX;
    view.ShiftY = shiftY;
    return true;
}

bool FollowPoint(ViewState& view, const std::array<Extended, 3>& point)
{
    BuildViewMatrix(view);
    const auto turned = TurnPoint(view.ViewMatrix, point[0], point[1], point[2]);
    // A turned x of 3 at Scale 100 lies 150 pixels right of the centre, so the shift is -150.
    const Extended shiftX = -(turned[0] * view.Scale) / 2, shiftY = -(turned[2] * view.Scale) / 2;
    if (!std::isfinite(shiftX) || !std::isfinite(shiftY))
        return false;
    view.ShiftX = shiftX;
    view.ShiftY = shiftY;
    return true;
}

std::optional<std::array<Extended, 3>> EnsembleCentre(const TaonState& s, const PicturePoints& points)
{
    std::array<Extended, 3> weighted{}, plain{};
    Extended mass = 0;
    int count = 0;
    for (int i = 1; i <= MaxTaons; ++i) {
        if (!s.Present[i])
            continue;
        ++count;
        mass += s.A[i];
        for (int axis = 0; axis < Axes; ++axis) {
            const Extended value = (points.*PointComponents[axis])[i];
            weighted[axis] += s.A[i] * value;
            plain[axis] += value;
        }
    }
    if (count == 0)
        return std::nullopt;
    // A values of opposite sign can cancel to zero, and the weighted sums can overflow although
    // the mass is finite, hence the second test after dividing. With A 1 and 3 at x 0 and 4 the
    // result is 3, where the plain mean is 2.
    if (mass != 0 && std::isfinite(mass)) {
        for (Extended& value : weighted)
            value /= mass;
        if (IsFinitePoint(weighted))
            return weighted;
    }
    for (Extended& value : plain)
        value /= count;
    return plain;
}

std::optional<std::array<Extended, 3>> FollowedPoint(const TaonState& s, const PicturePoints& points,
                                                     std::optional<int> slot)
{
    if (!slot)
        return EnsembleCentre(s, points);
    // The range is tested before Present is read; slots count from 1, so 0 is refused.
    if (*slot < 1 || *slot > MaxTaons || !s.Present[*slot])
        return std::nullopt;
    return std::array<Extended, 3>{points.X[*slot], points.Y[*slot], points.Z[*slot]};
}

} // namespace taon
