/*
 * Draws the marks of one selected slot and words its description from the live state. The ring and
 * the arrow's start come from the pixels in the view, so those must be projected before DrawUnder
 * runs. The aim is kept apart from the selection and shows only while a slot is selected.
 */
#include "picture/selection_marks.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

#include "picture/velocity_arrows.h"

namespace taon {

// For example, 1234567 becomes 1.23457e+06.
QString ShortNumber(Extended value) { return QString::number(double(value), 'g', 6); }

void SelectionMarks::SetAim(std::optional<Pixel> to, const QString& value)
{
    aimTo_ = to;
    aimValue_ = value;
}

QString SelectionMarks::Description() const
{
    if (!selected_)
        return {};
    const int i = *selected_;
    const Extended speed = std::sqrt(state_.V[i] * state_.V[i] + state_.U[i] * state_.U[i] + state_.W[i] * state_.W[i]);
    // The second arg call fills %2 to %10 in one pass, so its nine values must stay in the order
    // of the places.
    return QStringLiteral("Taon %1   A %2   B %3   at %4, %5, %6   velocity %7, %8, %9   speed %10")
        .arg(i)
        .arg(ShortNumber(state_.A[i]), ShortNumber(state_.B[i]), ShortNumber(state_.X[i]), ShortNumber(state_.Y[i]),
             ShortNumber(state_.Z[i]), ShortNumber(state_.V[i]), ShortNumber(state_.U[i]), ShortNumber(state_.W[i]),
             ShortNumber(speed));
}

void SelectionMarks::DrawUnder(QImage& picture, const ViewState& view)
{
    if (!selected_ || picture.isNull())
        return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(MarkColour), 1, Qt::SolidLine));
    painter.setFont(font_);
    // The half moves the centre from the pixel's corner to its middle: pixel 10 gives 10.5.
    const QPointF centre(view.PixelX[*selected_] + 0.5, view.PixelY[*selected_] + 0.5);
    constexpr double ringRadius = 6;
    if (centre.x() > -ringRadius && centre.y() > -ringRadius && centre.x() < picture.width() + ringRadius &&
        centre.y() < picture.height() + ringRadius)
        painter.drawEllipse(centre, ringRadius, ringRadius);
    const QFontMetrics metrics(font_);
    // drawText places the baseline, so the descent is taken off to keep the letters' tails above
    // the margin of 4.
    painter.drawText(QPoint(4, picture.height() - metrics.descent() - 4), Description());
    if (aimTo_) {
        // An image takes one active painter at a time, so this one ends before DrawArrow gets the
        // image and before the text painter opens.
        painter.end();
        DrawArrow(picture, QPointF(view.PixelX[*selected_], view.PixelY[*selected_]), QPointF(aimTo_->X, aimTo_->Y),
                  MarkColour);
        QPainter text(&picture);
        text.setFont(font_);
        text.setPen(QColor::fromRgb(MarkColour));
        text.drawText(QPoint(aimTo_->X + 6, aimTo_->Y - 6), aimValue_);
    }
}

} // namespace taon
