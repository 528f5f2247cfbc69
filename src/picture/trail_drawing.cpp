#include "picture/trail_drawing.h"

#include "picture/segment_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace taon {

namespace {

// The newest trail point is this bright, the oldest this dim (the points themselves are 255).
constexpr int NewestGreen = 160;
constexpr int OldestGreen = 24;

struct PixelPoint {
    int x = 0, y = 0;
    bool valid = false;
};

// The nearest integer, halves to even, of a value well within the int range: adding and taking
// away 1.5 * 2^52 leaves it rounded by the hardware, far faster than a call to rint. (The build
// keeps strict floating-point semantics, so the two operations are not folded away.)
int Nearest(double value)
{
    constexpr double Shift = 6755399441055744.0;
    return int((value + Shift) - Shift);
}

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
        return {Nearest(column), Nearest(row), true};
    }

private:
    double m_[3][3]{};
    double centreX_, centreY_, halfScale_;
};

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool ClipToRectangle(PixelPoint& from, PixelPoint& to, int width, int height)
{
    const double x0 = from.x, y0 = from.y, dx = double(to.x) - x0, dy = double(to.y) - y0;
    const auto part = ClipSegmentToRectangle(x0, y0, dx, dy, 0, 0, width - 1, height - 1);
    if (!part)
        return false;
    const double enter = part->enter, leave = part->leave;
    const PixelPoint start{int(std::lround(x0 + enter * dx)), int(std::lround(y0 + enter * dy)), true};
    to = {int(std::lround(x0 + leave * dx)), int(std::lround(y0 + leave * dy)), true};
    from = start;
    return true;
}

// The picture's pixels, written directly.
struct Canvas {
    explicit Canvas(QImage& picture)
        : bits(reinterpret_cast<QRgb*>(picture.bits())),
          stride(picture.bytesPerLine() / qsizetype(sizeof(QRgb))),
          width(picture.width()),
          height(picture.height())
    {
    }
    bool Inside(PixelPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }

    QRgb* bits;
    qsizetype stride;
    int width, height;
};

// A line of single pixels from one point to the other, cut to the picture.
void DrawLine(const Canvas& canvas, PixelPoint from, PixelPoint to, QRgb colour)
{
    const int width = canvas.width, height = canvas.height;
    QRgb* const bits = canvas.bits;
    const qsizetype stride = canvas.stride;
    if (from.x == to.x && from.y == to.y) {
        if (canvas.Inside(from))
            bits[from.y * stride + from.x] = colour;
        return;
    }
    if ((!canvas.Inside(from) || !canvas.Inside(to)) && !ClipToRectangle(from, to, width, height))
        return;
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

QRgb TrailColour(std::uint64_t age, int length)
{
    const std::uint64_t span = std::uint64_t(std::max(length - 1, 1));
    const int green = NewestGreen - int((NewestGreen - OldestGreen) * std::min(age, span) / span);
    return qRgb(0, green, 0);
}

void TrailDrawing::Follow(const ViewState& view)
{
    const ViewKey key{view.ViewMatrix, view.Scale, view.ShiftX, view.ShiftY, view.CenterX, view.CenterY};
    const std::uint64_t newest = trails_.NewestNumber();
    const std::uint64_t oldest = newest + 1 - std::uint64_t(trails_.FrameCount());
    if (!(key == key_) || followed_ + 1 < oldest || followed_ > newest) {
        // Another view, or frames that went before they were seen: start again from the oldest.
        for (auto& path : paths_)
            path.clear();
        broken_.fill(true);
        key_ = key;
        followed_ = oldest - 1;
    }
    const TrailProjection project(view);
    for (std::uint64_t number = followed_ + 1; number <= newest; ++number) {
        const TrailStore::Frame& frame = trails_.FrameAt(int(newest - number));
        for (int slot = 1; slot <= MaxTaons; ++slot) {
            const PixelPoint here = frame.present[std::size_t(slot)] ? project(frame.points[slot]) : PixelPoint{};
            if (!here.valid) {
                broken_[slot] = true;
                continue;
            }
            std::deque<Vertex>& path = paths_[slot];
            const bool joined = !broken_[slot] && !path.empty();
            // Steps that stay on a pixel make one vertex, of the newest of them.
            if (joined && path.back().x == here.x && path.back().y == here.y)
                path.back().frame = number;
            else
                path.push_back({here.x, here.y, number, joined});
            broken_[slot] = false;
        }
    }
    followed_ = newest;
    for (auto& path : paths_) {
        if (!path.empty() && path.front().frame < oldest) {
            while (!path.empty() && path.front().frame < oldest)
                path.pop_front();
            if (!path.empty())
                path.front().joined = false;
        }
    }
}

void TrailDrawing::DrawUnder(QImage& picture, const ViewState& view)
{
    Follow(view);
    if (picture.isNull())
        return;
    const Canvas canvas(picture);
    const std::uint64_t newest = trails_.NewestNumber();
    for (const std::deque<Vertex>& path : paths_) {
        const Vertex* before = nullptr;
        for (const Vertex& vertex : path) {
            const PixelPoint to{vertex.x, vertex.y, true};
            const PixelPoint from = vertex.joined && before ? PixelPoint{before->x, before->y, true} : to;
            DrawLine(canvas, from, to, TrailColour(newest - vertex.frame, trails_.Length()));
            before = &vertex;
        }
    }
}

} // namespace taon
