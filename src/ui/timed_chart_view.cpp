#include "ui/timed_chart_view.h"

#include <QElapsedTimer>
#include <QMouseEvent>

namespace taon {

void TimedChartView::paintEvent(QPaintEvent* event)
{
    QElapsedTimer timer;
    timer.start();
    QChartView::paintEvent(event);
    lastPaintSeconds_ = timer.nsecsElapsed() * 1e-9;
}

void TimedChartView::mousePressEvent(QMouseEvent* event)
{
    if (!itemAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    QChartView::mousePressEvent(event);
}

} // namespace taon
