#include "picture/selection_marks.h"

#include <QPainter>

#include "picture/velocity_arrows.h"

namespace taon {

void SelectionMarks::DrawUnder(QImage& picture, const ViewState& view)
{
    if (!selected_ || picture.isNull())
        return;
    const QPointF centre(view.PixelX[*selected_] + 0.5, view.PixelY[*selected_] + 0.5);
    constexpr double ringRadius = 6;
    if (centre.x() > -ringRadius && centre.y() > -ringRadius && centre.x() < picture.width() + ringRadius &&
        centre.y() < picture.height() + ringRadius) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor::fromRgb(MarkColour), 1, Qt::SolidLine));
        painter.drawEllipse(centre, ringRadius, ringRadius);
    }
    if (aimTo_)
        DrawArrow(picture, QPointF(view.PixelX[*selected_], view.PixelY[*selected_]), QPointF(aimTo_->X, aimTo_->Y),
                  MarkColour);
}

} // namespace taon
