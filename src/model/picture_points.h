#pragma once

#include <array>

#include "model/slot_arrays.h"

namespace taon {

// What the picture draws, one point per slot: in the taon image the taons' positions (each step's
// commit and every sync write them), in the spiral image the figure's vertices. They are state of
// their own, not a copy of the positions: after the spiral, New or the editor's Submit the two
// differ, and the picture and the probe read these.
struct PicturePoints {
    ExtendedSlots X{}, Y{}, Z{};
};

// The points by axis.
inline constexpr std::array<ExtendedSlots PicturePoints::*, Axes> PointComponents{&PicturePoints::X, &PicturePoints::Y,
                                                                                 &PicturePoints::Z};

} // namespace taon
