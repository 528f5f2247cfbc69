#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>

#include "model/taon_state.h"
#include "picture/projection.h"
#include "picture/view_state.h"

namespace taon {

// The picture's four colours.
inline constexpr QRgb BlackColour = 0xff000000; // the background
inline constexpr QRgb LimeColour = 0xff00ff00;  // taon points and all numbers
inline constexpr QRgb WhiteColour = 0xffffffff; // the "Cm" marker and its text, the spiral's spine
inline constexpr QRgb RedColour = 0xffff0000;   // the other spiral edges

// The drawings go into a retained image the size of the picture area (the window's outer width by
// the top of the bottom panel), which the window presents. Texts use the font passed in; anything
// that falls outside the image is simply not drawn. With a null image (no picture area) the
// drawings still change the state as they would, and draw nothing.

// Paints the whole picture black.
void ClearPicture(QImage& picture);

class PictureUnderlay;

// The taon image: every present taon as a lime 2 x 2 square at its pixel, the white "Cm" marker,
// and the slot numbers when showNumbers is set, over the underlay when one is given. Picture
// points are not changed.
// Throws FloatError when slot 1 holds a taon and the masses of slots 1, 3, 5, 7 sum to 0; the
// picture then keeps what it showed.
void DrawTaons(QImage& picture, const QFont& font, const TaonState& state, const PicturePoints& points, ViewState& view,
               bool showNumbers, bool stopCm, PictureUnderlay* underlay = nullptr);

// The painting half of DrawTaons: the taon image from the pixels and marker already in the view
// state, for the slots that the last ComputeTaonPixels projected.
void PaintTaons(QImage& picture, const QFont& font, const ViewState& view, const ProjectedSlots& projected,
                bool showNumbers, PictureUnderlay* underlay = nullptr);

// The spiral image: turns the figure's points 1 to 19 once by the spin angles and draws the wire
// frame of its 16 tetrahedra, the spine white and the other edges red, with the point numbers when
// showNumbers is set. Only figure kind 1 is drawn; any other leaves the picture black.
void DrawSpiral(QImage& picture, const QFont& font, PicturePoints& points, std::int32_t figureKind, ViewState& view,
                bool showNumbers);

} // namespace taon
