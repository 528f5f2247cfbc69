#pragma once

#include <array>
#include <optional>

#include "model/picture_points.h"
#include "model/taon_state.h"
#include "picture/view_state.h"

namespace taon {

// Where the picture's camera looks: fitting the view to the taons and following a point. Both work
// in the current orientation (ViewMatrix as the taon image builds it) and change only Scale and
// the shift, as the zoom and shift commands do.

// The gap, in pixels, that Fit View leaves between the taons and the picture's edges.
int FitMargin(int width, int height);

// Sets Scale and the shift so that the point of every present taon with a finite turned position
// lies inside a picture of width x height pixels, at least the margin from each edge, centred.
// Coincident taons (or a single one) keep a finite non-zero Scale (120 otherwise) and are centred.
// False, changing only ViewMatrix (built for the taon image), when no present taon has a finite point.
// Rows above coveredTop lie under controls and count as outside.
bool FitView(const TaonState& state, const PicturePoints& points, ViewState& view, int width, int height, int margin,
             int coveredTop = 0);

// Sets the shift so that the point lands on the picture's centre (CenterX, CenterY).
// False, changing nothing, when the point's turned position or the shift is not finite.
bool FollowPoint(ViewState& view, const std::array<Extended, 3>& point);

// The centre of mass of the present taons' points, each weighted by its A; the plain mean of the
// points when the A add up to zero or to no finite number. None when no taon is present.
std::optional<std::array<Extended, 3>> EnsembleCentre(const TaonState& state, const PicturePoints& points);

// The point that following keeps at the centre: the slot's point while it holds a taon, or with no
// slot the ensemble's centre of mass. None when there is nothing to follow.
std::optional<std::array<Extended, 3>> FollowedPoint(const TaonState& state, const PicturePoints& points,
                                                     std::optional<int> slot);

} // namespace taon
