/*
 * Paints a disc centred in its widget and repaints when the brush changes.
 */
#include "ui/circle_shape.h"

#include <QPainter>

#include <algorithm>

namespace taon {

CircleShape::CircleShape(QColor brush, QWidget* parent) : QWidget(parent), brush_(brush) {}

void CircleShape::SetBrush(QColor brush)
{
    if (brush == brush_)
        return;
    brush_ = brush;
    update();
}

void CircleShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(brush_);
    // The outline reaches one pixel past the rectangle, hence the minus 1: a 20 by 30 widget gets
    // side 19 at x 0, y 5.
    const int side = std::min(width(), height()) - 1;
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

} // namespace taon
