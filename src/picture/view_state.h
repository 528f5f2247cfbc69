#pragma once

#include <array>
#include <cstdint>

#include "model/taon_state.h"

namespace taon {

using Matrix3 = std::array<std::array<Extended, 3>, 3>;

inline constexpr Matrix3 IdentityMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// How the picture looks at the ensemble: orientation, zoom, shift and the last projected pixels.
// Angles are radians; Teta turns about x, Psi about y, Phi about z.
struct ViewState {
    // The spiral image turns its points by these at every drawing; in the taon image they hold the
    // pending turn of a view command.
    Extended SpinTeta = 0, SpinPsi = 0, SpinPhi = 0;
    // The orientation of the taon image.
    Extended ViewTeta = 0, ViewPsi = 0, ViewPhi = 0;
    Matrix3 ViewMatrix = IdentityMatrix;

    Extended Scale = 0; // a length d parallel to the picture spans d * Scale / 2 pixels
    std::int32_t CenterX = 0, CenterY = 0;
    Extended ShiftX = 0, ShiftY = 0;

    // Last projected pixel of each picture point, by slot.
    SlotArray<std::int32_t> PixelX{}, PixelY{};
    // Pixel of the centre-of-mass marker, kept between drawings.
    std::int32_t CmPixelX = 0, CmPixelY = 0;

    Extended ShiftStep = 0, ZoomStep = 0, TurnStep = 0;
};

} // namespace taon
