/*
 * Watches one widget's wheel events and turns them into zoom calls, carrying part-notches over to
 * the next event.
 */
#include "ui/wheel_zoom.h"

#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace taon {

namespace {

constexpr int Notch = 120; // eighths of a degree

} // namespace

WheelZoom::WheelZoom(QWidget& picture, std::function<void(double factor, QPoint at)> zoom)
    : QObject(&picture), zoom_(std::move(zoom))
{
    picture.installEventFilter(this);
}

bool WheelZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    pending_ += wheel->angleDelta().y();
    // Division truncates towards zero, so the rest keeps its sign: 200 gives one notch and leaves
    // 80, -200 gives -1 and leaves -80.
    const int notches = pending_ / Notch;
    pending_ -= notches * Notch;
    if (notches != 0)
        zoom_(std::pow(FactorPerNotch, notches), wheel->position().toPoint());
    return true;
}

} // namespace taon
