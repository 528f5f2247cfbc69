#include "picture/scene_drawing.h"

#include "picture/segment_clip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "figures/spiral.h"
#include "picture/projection.h"
#include "picture/taon_pixels.h"
#include "picture/picture_underlay.h"

namespace taon {

namespace {

// Pixel positions may lie anywhere in the 32-bit range; 64-bit sums keep x + 1 and x + 2 defined.
void SetPixelIfInside(QImage& picture, std::int64_t x, std::int64_t y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height())
        picture.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
}

void DrawSquare(QImage& picture, std::int64_t x, std::int64_t y, QRgb colour)
{
    SetPixelIfInside(picture, x, y, colour);
    SetPixelIfInside(picture, x + 1, y, colour);
    SetPixelIfInside(picture, x, y + 1, colour);
    SetPixelIfInside(picture, x + 1, y + 1, colour);
}

// Text with its top-left corner at the pixel, opaque on the black background.
class TextWriter {
public:
    TextWriter(QImage& picture, const QFont& font)
        : font_(Aliased(font)), painter_(&picture), metrics_(font_, &picture), size_(picture.size())
    {
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        painter_.setFont(font_);
        painter_.setBackgroundMode(Qt::OpaqueMode);
        painter_.setBackground(QColor::fromRgb(BlackColour));
    }

    void Write(std::int64_t x, std::int64_t y, const QString& text, QRgb colour)
    {
        // Text wholly off the picture is skipped, which also keeps the coordinates within int.
        if (x >= size_.width() || y >= size_.height() || x + metrics_.horizontalAdvance(text) < 0 ||
            y + metrics_.height() < 0)
            return;
        painter_.setPen(QColor::fromRgb(colour));
        painter_.drawText(QPoint(static_cast<int>(x), static_cast<int>(y) + metrics_.ascent()), text);
    }

private:
    // The picture has four colours only, so glyphs are drawn without blended edges.
    static QFont Aliased(QFont font)
    {
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
        return font;
    }

    QFont font_;
    QPainter painter_;
    QFontMetrics metrics_; // of the font as drawn on this image
    QSize size_;
};

// One edge of the wire frame, in drawing order.
struct SpiralEdge {
    int from, to;
    QRgb colour;
};

// Point n (4 to 19) closes a tetrahedron on the face a b c.
struct SpiralFace {
    int n, a, b, c;
};

constexpr std::array<SpiralFace, 16> SpiralFaces{{
    {4, 1, 2, 3}, {5, 1, 2, 3}, {6, 1, 2, 5}, {7, 1, 2, 6}, {8, 2, 6, 7}, {9, 2, 6, 8},
    {10, 2, 8, 9}, {11, 2, 8, 10}, {12, 2, 10, 11}, {13, 2, 10, 12}, {14, 10, 12, 13}, {15, 10, 12, 14},
    {16, 10, 14, 15}, {17, 10, 14, 16}, {18, 10, 16, 17}, {19, 10, 16, 18},
}};

constexpr std::array<SpiralEdge, 51> SpiralEdges = [] {
    std::array<SpiralEdge, 51> edges{};
    std::size_t k = 0;
    edges[k++] = {1, 2, WhiteColour};
    edges[k++] = {2, 3, RedColour};
    edges[k++] = {3, 1, RedColour};
    for (const SpiralFace& f : SpiralFaces) {
        // The spine links the hubs of the chain: P1-P2, P2-P10, P10-P16.
        const bool spine = f.n == 10 || f.n == 16;
        edges[k++] = {f.a, f.n, spine ? WhiteColour : RedColour};
        edges[k++] = {f.b, f.n, RedColour};
        edges[k++] = {f.c, f.n, RedColour};
    }
    return edges;
}();

// Segments are drawn as they are while both ends lie within this reach of the picture; beyond it
// they are first cut to the reach, so that far points neither stall the rasteriser nor overflow it.
constexpr int LineReach = 4096;

// Liang-Barsky clipping of the segment to the rectangle; none when nothing of it lies inside.
std::optional<QLine> ClipSegment(QPoint from, QPoint to, const QRect& bounds)
{
    if (bounds.contains(from) && bounds.contains(to))
        return QLine(from, to);
    const double x0 = from.x(), y0 = from.y();
    const double dx = double(to.x()) - x0, dy = double(to.y()) - y0;
    const auto part = ClipSegmentToRectangle(x0, y0, dx, dy, bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
    if (!part)
        return std::nullopt;
    const auto at = [&](double t) { return QPoint(qRound(x0 + t * dx), qRound(y0 + t * dy)); };
    return QLine(at(part->enter), at(part->leave));
}

} // namespace

void ClearPicture(QImage& picture) { picture.fill(BlackColour); }

void DrawTaons(QImage& picture, const QFont& font, const TaonState& s, const PicturePoints& points, ViewState& view,
               bool showNumbers, bool stopCm, PictureUnderlay* underlay)
{
    const ProjectedSlots projected = ComputeTaonPixels(s, points, view, stopCm);
    PaintTaons(picture, font, view, projected, showNumbers, underlay);
}

void PaintTaons(QImage& picture, const QFont& font, const ViewState& view, const ProjectedSlots& projected,
                bool showNumbers, PictureUnderlay* underlay)
{
    if (picture.isNull()) // a window with no picture area still keeps its pixels and marker
        return;
    ClearPicture(picture);
    if (underlay)
        underlay->DrawUnder(picture, view);
    for (int i = 1; i <= MaxTaons; ++i)
        if (projected[i])
            DrawSquare(picture, view.PixelX[i], view.PixelY[i], LimeColour);
    DrawSquare(picture, view.CmPixelX, view.CmPixelY, WhiteColour);

    TextWriter writer(picture, font);
    if (showNumbers)
        for (int i = 1; i <= MaxTaons; ++i)
            if (projected[i])
                writer.Write(std::int64_t{view.PixelX[i]} + 2, std::int64_t{view.PixelY[i]} + 2, QString::number(i),
                             LimeColour);
    writer.Write(std::int64_t{view.CmPixelX} + 2, std::int64_t{view.CmPixelY} + 2, QStringLiteral("Cm"), WhiteColour);
}

void DrawSpiral(QImage& picture, const QFont& font, PicturePoints& points, std::int32_t figureKind, ViewState& view,
                bool showNumbers)
{
    BuildSpinMatrix(view);
    ClearPicture(picture);
    if (figureKind != 1)
        return;
    const ProjectedSlots projected = SpinAndProject(points, view, SpiralPoints);
    if (picture.isNull()) // the figure turns even while there is no picture area
        return;
    const auto pixelOf = [&](int n) { return QPoint(view.PixelX[n], view.PixelY[n]); };
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect reach = picture.rect().adjusted(-LineReach, -LineReach, LineReach, LineReach);
        for (const SpiralEdge& edge : SpiralEdges) {
            if (!projected[edge.from] || !projected[edge.to])
                continue;
            if (const auto segment = ClipSegment(pixelOf(edge.from), pixelOf(edge.to), reach)) {
                painter.setPen(QPen(QColor::fromRgb(edge.colour), 1, Qt::SolidLine));
                painter.drawLine(*segment);
            }
        }
    }
    if (showNumbers) {
        TextWriter writer(picture, font);
        for (int n = 1; n <= SpiralPoints; ++n)
            if (projected[n])
                writer.Write(view.PixelX[n], view.PixelY[n], QString::number(n), LimeColour);
    }
}

} // namespace taon
