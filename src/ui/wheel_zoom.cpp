#include "ui/wheel_zoom.h"

#include <QAbstractButton>
#include <QWheelEvent>

namespace taon {

namespace {

constexpr int Notch = 120; // eighths of a degree

} // namespace

WheelZoom::WheelZoom(QWidget& picture, QAbstractButton& zoomIn, QAbstractButton& zoomOut)
    : QObject(&picture), zoomIn_(zoomIn), zoomOut_(zoomOut)
{
    picture.installEventFilter(this);
}

bool WheelZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    pending_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
    for (; pending_ >= Notch; pending_ -= Notch)
        zoomIn_.click();
    for (; pending_ <= -Notch; pending_ += Notch)
        zoomOut_.click();
    return true;
}

} // namespace taon
