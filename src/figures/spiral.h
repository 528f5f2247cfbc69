#pragma once

#include <array>
#include <cstdint>

#include "model/taon_state.h"

namespace taon {

using Point3 = std::array<Extended, 3>;

// The point dividing the segment from p to q in the ratio t : 1, that is (q t + p) / (1 + t).
Point3 DivideSegment(const Point3& p, const Point3& q, double t);

inline constexpr int SpiralPoints = 19;

// Both clear the picture points first. The spiral of 16 tetrahedra fills points 1 to 19 (when the
// figure kind is 1) and leaves the ensemble alone; the easy square puts four taons at rest in
// slots 1 to 4.
void BuildSpiral(PicturePoints& points, std::int32_t figureKind);
void BuildEasySquare(TaonState& state, PicturePoints& points);

} // namespace taon
