#pragma once

#include <algorithm>
#include <optional>

namespace taon {

// The part of a segment that lies in a rectangle, as the parameters of its two ends (Liang-Barsky):
// the segment runs from (x0, y0) by (dx, dy), the rectangle spans left..right and top..bottom.
// None when nothing of the segment lies inside. Callers round the ends to pixels their own way.
struct SegmentPart {
    double enter, leave;
};

inline std::optional<SegmentPart> ClipSegmentToRectangle(double x0, double y0, double dx, double dy, double left,
                                                         double top, double right, double bottom)
{
    double enter = 0, leave = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
        return enter <= leave;
    };
    if (!clip(-dx, x0 - left) || !clip(dx, right - x0) || !clip(-dy, y0 - top) || !clip(dy, bottom - y0))
        return std::nullopt;
    return SegmentPart{enter, leave};
}

} // namespace taon
