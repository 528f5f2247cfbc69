#include "picture/taon_picking.h"

#include <cmath>
#include <tuple>

namespace taon {

namespace {

// The view matrix of the taon image, whatever image was drawn last.
ViewState TaonImageView(const ViewState& view)
{
    ViewState taonView = view;
    BuildViewMatrix(taonView);
    return taonView;
}

// The turned point back in the model's frame: the matrix is a rotation, so its inverse is its
// transpose.
std::array<Extended, 3> UnturnPoint(const Matrix3& m, const std::array<Extended, 3>& turned)
{
    return {m[0][0] * turned[0] + m[1][0] * turned[1] + m[2][0] * turned[2],
            m[0][1] * turned[0] + m[1][1] * turned[1] + m[2][1] * turned[2],
            m[0][2] * turned[0] + m[1][2] * turned[1] + m[2][2] * turned[2]};
}

bool Finite(const std::array<Extended, 3>& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

std::optional<int> TaonAtPixel(const TaonState& s, const PicturePoints& points, const ViewState& view, Pixel at,
                               int radius)
{
    const ViewState taonView = TaonImageView(view);
    // Candidates are ranked by (does not cover, distance when not covering, -depth): smallest wins.
    using Rank = std::tuple<bool, Extended, Extended>;
    std::optional<int> best;
    Rank bestRank{};
    for (int i = 1; i <= MaxTaons; ++i) {
        if (!s.Present[i])
            continue;
        const auto turned = TurnPoint(taonView.ViewMatrix, points.X[i], points.Y[i], points.Z[i]);
        const auto pixel = PixelOfTurned(taonView, turned);
        if (!pixel)
            continue;
        const Extended dx = Extended(at.X) - (Extended(pixel->X) + 0.5L);
        const Extended dy = Extended(at.Y) - (Extended(pixel->Y) + 0.5L);
        const bool covers = std::fabs(dx) <= 0.5L && std::fabs(dy) <= 0.5L;
        const Extended distance = std::hypot(dx, dy);
        if (!covers && distance > radius + 0.5L)
            continue;
        const Extended depth = std::isfinite(turned[1]) ? turned[1] : 0;
        const Rank rank{!covers, covers ? 0 : distance, -depth};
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
    const ViewState taonView = TaonImageView(view);
    const auto turned = TurnPoint(taonView.ViewMatrix, point[0], point[1], point[2]);
    // The inverse of column = CenterX + (x' Scale) / 2 + ShiftX, and of the row with z'.
    const Extended x = ((Extended(at.X) - taonView.CenterX - taonView.ShiftX) * 2) / taonView.Scale;
    const Extended z = ((Extended(at.Y) - taonView.CenterY - taonView.ShiftY) * 2) / taonView.Scale;
    const auto position = UnturnPoint(taonView.ViewMatrix, {x, turned[1], z});
    if (!Finite(position))
        return std::nullopt;
    return position;
}

std::optional<std::array<Extended, 3>> VelocityOfAim(const ViewState& view, const std::array<Extended, 3>& velocity,
                                                     Pixel from, Pixel to)
{
    const ViewState taonView = TaonImageView(view);
    const auto turned = TurnPoint(taonView.ViewMatrix, velocity[0], velocity[1], velocity[2]);
    const Extended x = ((Extended(to.X) - from.X) * 2) / taonView.Scale;
    const Extended z = ((Extended(to.Y) - from.Y) * 2) / taonView.Scale;
    const auto aimed = UnturnPoint(taonView.ViewMatrix, {x, turned[1], z});
    if (!Finite(aimed))
        return std::nullopt;
    return aimed;
}

} // namespace taon
