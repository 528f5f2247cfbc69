#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>

#include "model/taon_state.h"
#include "picture/picture_underlay.h"
#include "picture/view_state.h"

namespace taon {

inline constexpr QRgb ArrowColour = 0xff30a0ff; // velocity arrows, dimmer than the points
inline constexpr QRgb MarkColour = 0xffffff00;  // the selection ring and the aim arrow

// How long the longest velocity arrow is drawn, in pixels.
inline constexpr int LongestArrowPixels = 40;

// A line from `from` to `to` with a small head at `to`, unsmoothed like the rest of the picture.
void DrawArrow(QImage& picture, QPointF from, QPointF to, QRgb colour);

// The velocity of every present taon as an arrow from its point, in the plane of the picture,
// scaled so that the longest is LongestArrowPixels long; the scale is written in the picture's
// lower right corner. Drawn under the points, so the points, marker and numbers stay as they are.
class VelocityArrows : public PictureUnderlay {
public:
    VelocityArrows(const TaonState& state, const QFont& font) : state_(state), font_(font) {}

    void DrawUnder(QImage& picture, const ViewState& view) override;

    // The speed in the plane of the picture that the longest arrow of the last drawing stands for;
    // 0 when nothing moved in that plane.
    Extended LongestSpeed() const { return longestSpeed_; }

private:
    const TaonState& state_;
    QFont font_;
    Extended longestSpeed_ = 0;
};

} // namespace taon
