/*
 * Keeps the taon or spiral drawing in an off-screen image: each draw call renders into that image
 * from the shared simulator state and then schedules a repaint, and the paint event only copies
 * the exposed part to the screen. SetPictureSize must have given the image a size before a drawing
 * can show. Mouse events go the other way and leave as signals in the widget's own coordinates.
 */
#include "ui/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "picture/scene_drawing.h"
#include "ui/simulator_state.h"

namespace taon {

namespace {

std::optional<MouseButton> ViewButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::MiddleButton: return MouseButton::Middle;
    case Qt::RightButton: return MouseButton::Right;
    default: return std::nullopt;
    }
}

} // namespace

PictureWidget::PictureWidget(SimulatorState& state, const ViewControls& controls,
                             std::function<bool()> stopCmChecked, QWidget* parent)
    : QWidget(parent), state_(state), controls_(controls), stopCmChecked_(std::move(stopCmChecked))
{
    // Qt need not erase the background first, because paintEvent fills every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureWidget::SetPictureSize(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0) {
        // An area without width or height leaves a null image; the next real size differs from it
        // and so makes a new one.
        picture_ = QImage();
        return;
    }
    // An unchanged size keeps the present drawing.
    if (picture_.size() == size)
        return;
    picture_ = QImage(size, QImage::Format_RGB32);
    // The pixels of a new QImage are uninitialized.
    ClearPicture(picture_);
}

void PictureWidget::DrawTaons()
{
    taon::DrawTaons(picture_, font(), state_.taons, state_.points, state_.view, controls_.ShowNumbers, stopCmChecked_(),
                    &underlays_);
    Present();
}

void PictureWidget::DrawSpiral()
{
    taon::DrawSpiral(picture_, font(), state_.points, state_.session.FigureKind, state_.view, controls_.ShowNumbers);
    Present();
}

void PictureWidget::PaintTaons(const ProjectedSlots& projected)
{
    taon::PaintTaons(picture_, font(), state_.view, projected, controls_.ShowNumbers, &underlays_);
    Present();
}

void PictureWidget::Present()
{
    // The controls over the picture hide what lies under them, so they need not be painted again
    // with every drawing.
    QRegion uncovered(rect());
    // Only visible widgets without child widgets are cut out: a container may have gaps through
    // which the picture shows.
    for (const QWidget* control : findChildren<QWidget*>())
        if (control->isVisible() && control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            uncovered -= QRect(control->mapTo(this, QPoint(0, 0)), control->size());
    update(uncovered);
}

void PictureWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Black remains wherever the image is null or smaller than the widget.
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    if (const auto button = ViewButton(event->button()))
        emit mousePressed(*button, event->position().toPoint().x(), event->position().toPoint().y(), event->modifiers());
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseDragged(event->position().toPoint().x(), event->position().toPoint().y());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto button = ViewButton(event->button()))
        emit mouseReleased(*button, event->position().toPoint().x(), event->position().toPoint().y());
}

} // namespace taon
