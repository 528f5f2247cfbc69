/*
 * Times the base class's whole paint and keeps just the latest duration, in seconds.
 */
#include "ui/timed_chart_view.h"

#include <QElapsedTimer>

namespace taon {

void TimedChartView::paintEvent(QPaintEvent* event)
{
    QElapsedTimer timer;
    timer.start();
    QChartView::paintEvent(event);
    lastPaintSeconds_ = timer.nsecsElapsed() * 1e-9;
}

} // namespace taon
