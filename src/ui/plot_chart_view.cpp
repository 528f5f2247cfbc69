/*
 * Hands a mouse press to the chart only when an item lies under the pointer; other presses are
 * ignored.
 */
#include "ui/plot_chart_view.h"

#include <QMouseEvent>

namespace taon {

PlotChartView::PlotChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {}

void PlotChartView::mousePressEvent(QMouseEvent* event)
{
    if (!itemAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    QChartView::mousePressEvent(event);
}

} // namespace taon
