/*
 * Goes from pixels back to the model: finds the taon under a pixel, and turns a pixel into a
 * position or an aim into a velocity. All three functions build the taon image's matrix
 * themselves, because ViewMatrix may hold the spiral's. A pixel fixes only x' and z', so the two
 * inverse functions keep the old y' and turn the result back with the transpose.
 */
#include "picture/taon_picking.h"

#include <cmath>
#include <tuple>

namespace taon {

std::optional<int> TaonAtPixel(const TaonState& s, const PicturePoints& points, const ViewState& view, Pixel at,
                               int radius)
{
    const Matrix3 matrix = TaonImageMatrix(view); // whatever image was drawn last
    // Candidates are ranked by (does not cover, distance when not covering, -depth): smallest wins.
    using Rank = std::tuple<bool, Extended, Extended>;
    std::optional<int> best;
    Rank bestRank{};
    for (int i = 1; i <= MaxTaons; ++i) {
        if (!s.Present[i])
            continue;
        const auto turned = TurnPoint(matrix, points.X[i], points.Y[i], points.Z[i]);
        const auto pixel = PixelOfTurned(view, turned);
        if (!pixel)
            continue;
        // A taon is drawn as a 2 x 2 square from its pixel, so its middle lies half a pixel
        // further on. For pixel 10, columns 10 and 11 give -0.5 and 0.5 and are covered; column 12
        // gives 1.5 and is not.
        const Extended dx = Extended(at.X) - (Extended(pixel->X) + 0.5L);
        const Extended dy = Extended(at.Y) - (Extended(pixel->Y) + 0.5L);
        const bool covers = std::fabs(dx) <= 0.5L && std::fabs(dy) <= 0.5L;
        const Extended distance = std::hypot(dx, dy);
        // The extra half makes the radius count from the square's outer pixels: with radius 5 and
        // pixel 10, column 16 is still reached at distance 5.5.
        if (!covers && distance > radius + 0.5L)
            continue;
        // A NaN in the rank would break its ordering, so a depth that is not finite counts as 0.
        const Extended depth = std::isfinite(turned[1]) ? turned[1] : 0;
        const Rank rank{!covers, covers ? 0 : distance, -depth};
        // Among covering taons the larger y' wins: depths 3 and 5 rank as -3 and -5, and -5 is
        // smaller. On a full tie the lower slot stays, as the comparison is strict.
        if (!best || rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

std::optional<std::array<Extended, 3>> PositionAtPixel(const ViewState& view, const std::array<Extended, 3>& point,
                                                       Pixel at)
{
    const Matrix3 matrix = TaonImageMatrix(view); // whatever image was drawn last
    const auto turned = TurnPoint(matrix, point[0], point[1], point[2]);
    // The inverse of column = CenterX + (x' Scale) / 2 + ShiftX, and of the row with z'.
    const Extended x = ((Extended(at.X) - view.CenterX - view.ShiftX) * 2) / view.Scale;
    // With CenterY 300, ShiftY 0 and Scale 50, row 375 gives 75 * 2 / 50 = 3.
    const Extended z = ((Extended(at.Y) - view.CenterY - view.ShiftY) * 2) / view.Scale;
    const auto position = UnturnPoint(matrix, {x, turned[1], z});
    // A Scale of 0 makes x and z infinite or NaN, which ends here as no position.
    if (!IsFinitePoint(position))
        return std::nullopt;
    return position;
}

std::optional<std::array<Extended, 3>> VelocityOfAim(const ViewState& view, const std::array<Extended, 3>& velocity,
                                                     Pixel from, Pixel to)
{
    const Matrix3 matrix = TaonImageMatrix(view); // whatever image was drawn last
    const auto turned = TurnPoint(matrix, velocity[0], velocity[1], velocity[2]);
    // Centre and shift cancel in a difference of pixels, so only Scale matters: 50 columns at
    // Scale 50 are a velocity of 2 along x'.
    const Extended x = ((Extended(to.X) - from.X) * 2) / view.Scale;
    const Extended z = ((Extended(to.Y) - from.Y) * 2) / view.Scale;
    const auto aimed = UnturnPoint(matrix, {x, turned[1], z});
    if (!IsFinitePoint(aimed))
        return std::nullopt;
    return aimed;
}

} // namespace taon
