#pragma once

#include <array>
#include <optional>

#include "model/picture_points.h"
#include "model/taon_state.h"
#include "picture/projection.h"
#include "picture/view_state.h"

namespace taon {

// The picture as something to point at: which taon lies under a pixel, and where a taon or its
// velocity must go to be drawn at a pixel. Questions asked of the model and the view, so that the
// window only translates mouse events into them.

// How far, in pixels, a click may lie from a taon's square and still pick it.
inline constexpr int PickRadius = 5;

// The present taon drawn at the pixel in the taon image: among those whose 2 x 2 square covers the
// pixel, the front one (the largest depth y' of the turned frame, which points at the viewer);
// else the one whose square's middle lies nearest, within the radius (ties again to the front).
std::optional<int> TaonAtPixel(const TaonState& state, const PicturePoints& points, const ViewState& view, Pixel at,
                               int radius = PickRadius);

// The position that the taon image draws at the pixel and that keeps the point's depth along the
// view direction. None when the view has no finite inverse (Scale 0, say).
std::optional<std::array<Extended, 3>> PositionAtPixel(const ViewState& view, const std::array<Extended, 3>& point,
                                                       Pixel at);

// The velocity that an aim from the pixel `from` to the pixel `to` gives: its part in the plane of
// the picture carries the taon over the aimed distance in one unit of time; its part along the
// view direction stays that of the old velocity.
std::optional<std::array<Extended, 3>> VelocityOfAim(const ViewState& view, const std::array<Extended, 3>& velocity,
                                                     Pixel from, Pixel to);

} // namespace taon
