#pragma once

#include <QChartView>

namespace taon {

// A chart view that notes how long its last paint took, so that its owner may draw it no more
// often than the run can afford.
class TimedChartView : public QChartView {
public:
    TimedChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {}

    double LastPaintSeconds() const { return lastPaintSeconds_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double lastPaintSeconds_ = 0;
};

} // namespace taon
