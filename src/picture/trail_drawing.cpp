#include "picture/trail_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The newest trail point is this bright, the oldest this dim (the points themselves are 255).
constexpr int NewestGreen = 160;
constexpr int OldestGreen = 24;

struct PixelPoint {
    int x = 0, y = 0;
    bool valid = false;
};

// The projection of the picture, in double: a trail need not be exact to the last bit, only fast.
class TrailProjection {
public:
    explicit TrailProjection(const ViewState& view)
        : centreX_(double(view.CenterX) + double(view.ShiftX)),
          centreY_(double(view.CenterY) + double(view.ShiftY)),
          halfScale_(double(view.Scale) / 2)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_[r][c] = double(view.ViewMatrix[r][c]);
    }

    PixelPoint operator()(const TrailStore::Point& p) const
    {
        const double column = centreX_ + (m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z) * halfScale_;
        const double row = centreY_ + (m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z) * halfScale_;
        // Far outside the picture (or not a number) counts as no point; lines to it are not drawn.
        constexpr double Reach = 1 << 20;
        if (!(std::fabs(column) < Reach && std::fabs(row) < Reach))
            return {};
        return {int(std::rint(column)), int(std::rint(row)), true};
    }

private:
    double m_[3][3]{};
    double centreX_, centreY_, halfScale_;
};

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool ClipToRectangle(PixelPoint& from, PixelPoint& to, int width, int height)
{
    const double x0 = from.x, y0 = from.y, dx = double(to.x) - x0, dy = double(to.y) - y0;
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
    if (!clip(-dx, x0) || !clip(dx, width - 1 - x0) || !clip(-dy, y0) || !clip(dy, height - 1 - y0))
        return false;
    const PixelPoint start{int(std::lround(x0 + enter * dx)), int(std::lround(y0 + enter * dy)), true};
    to = {int(std::lround(x0 + leave * dx)), int(std::lround(y0 + leave * dy)), true};
    from = start;
    return true;
}

bool Inside(PixelPoint p, int width, int height) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }

// A line of single pixels from one point to the other, cut to the picture.
void DrawLine(QImage& picture, PixelPoint from, PixelPoint to, QRgb colour)
{
    const int width = picture.width(), height = picture.height();
    if ((!Inside(from, width, height) || !Inside(to, width, height)) && !ClipToRectangle(from, to, width, height))
        return;
    auto* bits = reinterpret_cast<QRgb*>(picture.bits());
    const qsizetype stride = picture.bytesPerLine() / qsizetype(sizeof(QRgb));
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x, y = from.y;
    for (;;) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            bits[y * stride + x] = colour;
        if (x == to.x && y == to.y)
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

} // namespace

QRgb TrailColour(int age, int length)
{
    const int span = std::max(length - 1, 1);
    const int green = NewestGreen - (NewestGreen - OldestGreen) * std::clamp(age, 0, span) / span;
    return qRgb(0, green, 0);
}

void DrawTrails(QImage& picture, const ViewState& view, const TrailStore& trails)
{
    if (picture.isNull() || trails.FrameCount() == 0)
        return;
    const TrailProjection project(view);
    // The last pixel each slot's path reached; a path is broken where the slot was absent.
    std::array<PixelPoint, MaxTaons + 1> last{};
    for (int age = trails.FrameCount() - 1; age >= 0; --age) {
        const TrailStore::Frame& frame = trails.FrameAt(age);
        const QRgb colour = TrailColour(age, trails.Length());
        for (int slot = 1; slot <= MaxTaons; ++slot) {
            if (!frame.present[std::size_t(slot)]) {
                last[slot].valid = false;
                continue;
            }
            const PixelPoint here = project(frame.points[slot]);
            if (!here.valid) {
                last[slot].valid = false;
                continue;
            }
            // Steps that stay on a pixel are drawn once.
            if (!last[slot].valid || here.x != last[slot].x || here.y != last[slot].y)
                DrawLine(picture, last[slot].valid ? last[slot] : here, here, colour);
            last[slot] = here;
        }
    }
}
