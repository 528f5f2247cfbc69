#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/taon_state.h"
#include "picture/view_state.h"

namespace taon {

// Sets ViewMatrix from the spin angles (the spiral image turns its points by it).
void BuildSpinMatrix(ViewState& view);
// Sets ViewMatrix from the view angles (the orientation of the taon image).
void BuildViewMatrix(ViewState& view);
// The matrix BuildViewMatrix sets, without setting it.
Matrix3 TaonImageMatrix(const ViewState& view);

// The nearest integer, halves to the even one (10.5 gives 10, 11.5 gives 12).
Extended RoundHalfEven(Extended value);

// The rounded value as a pixel coordinate; none when it lies outside the 32-bit range or is NaN.
std::optional<std::int32_t> PixelCoordinate(Extended value);

struct Pixel {
    std::int32_t X = 0, Y = 0;
};

// The point turned by the matrix: x' = m11 x + m12 y + m13 z, and so on.
std::array<Extended, 3> TurnPoint(const Matrix3& matrix, Extended x, Extended y, Extended z);

// The turned point back in the model's frame: the matrix is a rotation, so its inverse is its
// transpose.
std::array<Extended, 3> UnturnPoint(const Matrix3& matrix, const std::array<Extended, 3>& turned);

// Whether all three coordinates are finite.
bool IsFinitePoint(const std::array<Extended, 3>& point);

// Column and row of an already turned point: the x-z plane of the turned frame, y' is the depth.
// None when either coordinate has no 32-bit pixel; such a point is not drawn.
std::optional<Pixel> PixelOfTurned(const ViewState& view, const std::array<Extended, 3>& turned);

// Turns the point by ViewMatrix and maps it to its pixel.
std::optional<Pixel> ProjectToPixel(const ViewState& view, Extended x, Extended y, Extended z);

// Which slots got a pixel in the last projection; a slot without one keeps its old pixel and is
// not drawn.
using ProjectedSlots = SlotArray<bool>;

// The taon image: the pixel of every present slot's picture point. Points are not changed.
ProjectedSlots ProjectPresentSlots(const TaonState& state, const PicturePoints& points, ViewState& view);

// The spiral image: turns picture points 1 to n in place by ViewMatrix and stores their pixels.
// Nothing happens for n <= 0; n is capped at the number of slots.
ProjectedSlots SpinAndProject(PicturePoints& points, ViewState& view, int n);

// The pixel onto which the origin falls when the shift is zero: the middle of the window's outer
// width and of the picture area's height.
void SetPictureCentre(ViewState& view, int windowOuterWidth, int pictureAreaHeight);

} // namespace taon
