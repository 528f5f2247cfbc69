#pragma once

#include <QChartView>

namespace taon {

// A chart view that notes how long its last paint took, so that its owner may draw it no more
// often than the run can afford.
// Qt Charts 6.4's view looks at the item under a pressed button without checking that there is
// one, and Qt hands a second button pressed during a drag to the view that took the first,
// wherever the pointer is: such a press, with nothing of the chart under it, goes no further.
class TimedChartView : public QChartView {
public:
    TimedChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {}

    double LastPaintSeconds() const { return lastPaintSeconds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double lastPaintSeconds_ = 0;
};

} // namespace taon
