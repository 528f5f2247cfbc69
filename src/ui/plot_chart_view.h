#pragma once

#include <QChartView>

namespace taon {

// The chart of a plot. Qt Charts 6.4's view looks at the item under a pressed button without
// checking that there is one, and Qt hands a second button pressed during a drag to the view that
// took the first, wherever the pointer is: such a press, with nothing of the chart under it,
// goes no further than here.
class PlotChartView : public QChartView {
    Q_OBJECT
public:
    PlotChartView(QChart* chart, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace taon
