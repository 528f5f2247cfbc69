#include "picture/velocity_arrows.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "picture/projection.h"

namespace taon {

namespace {

// Arrows far off the picture are not drawn: their coordinates would only strain the rasteriser.
bool NearPicture(const QImage& picture, QPointF point)
{
    constexpr double reach = 4096;
    return point.x() > -reach && point.y() > -reach && point.x() < picture.width() + reach &&
           point.y() < picture.height() + reach;
}

} // namespace

void DrawArrow(QImage& picture, QPointF from, QPointF to, QRgb colour)
{
    if (picture.isNull() || !NearPicture(picture, from) || !NearPicture(picture, to))
        return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(colour), 1, Qt::SolidLine));
    painter.drawLine(from, to);
    const QLineF shaft(to, from);
    if (shaft.length() < 4)
        return;
    constexpr double headLength = 5, headAngle = 25;
    for (const double side : {headAngle, -headAngle}) {
        QLineF head = QLineF::fromPolar(headLength, shaft.angle() + side);
        head.translate(to);
        painter.drawLine(head);
    }
}

void VelocityArrows::DrawUnder(QImage& picture, const ViewState& view)
{
    // The taon image has just built its matrix and projected the present taons.
    std::array<std::array<Extended, 3>, MaxTaons + 1> turned{};
    SlotArray<bool> drawn{}; // present, with a finite speed in the plane of the picture
    longestSpeed_ = 0;
    for (int i = 1; i <= MaxTaons; ++i) {
        if (!state_.Present[i])
            continue;
        turned[i] = TurnPoint(view.ViewMatrix, state_.V[i], state_.U[i], state_.W[i]);
        const Extended speed = std::hypot(turned[i][0], turned[i][2]);
        drawn[i] = std::isfinite(speed);
        if (drawn[i])
            longestSpeed_ = std::max(longestSpeed_, speed);
    }
    if (longestSpeed_ == 0 || picture.isNull())
        return;
    const Extended pixelsPerSpeed = LongestArrowPixels / longestSpeed_;
    for (int i = 1; i <= MaxTaons; ++i) {
        if (!drawn[i])
            continue;
        const QPointF from(view.PixelX[i], view.PixelY[i]);
        const QPointF to(from.x() + double(turned[i][0] * pixelsPerSpeed),
                         from.y() + double(turned[i][2] * pixelsPerSpeed));
        DrawArrow(picture, from, to, ArrowColour);
    }
    QPainter painter(&picture);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(ArrowColour));
    const QString scale = QStringLiteral("Arrows: %1 px = speed %2")
                              .arg(LongestArrowPixels)
                              .arg(QString::number(double(longestSpeed_), 'g', 3));
    // The lower right corner: the lower left one holds the selected taon's line.
    const QFontMetrics metrics(font_);
    const int width = metrics.horizontalAdvance(scale);
    painter.drawText(QPoint(picture.width() - width - 4, picture.height() - metrics.descent() - 4), scale);
}

} // namespace taon
