#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace taon {

// The mouse wheel over the picture zooms by a constant factor per notch about the point under
// the mouse: a notch away from the user enlarges, one towards the user shrinks. Finer wheels add
// up to notches. The zoom buttons keep their own steps.
class WheelZoom : public QObject {
    Q_OBJECT
public:
    static constexpr double FactorPerNotch = 1.25;

    // zoom gets the factor and the picture's pixel under the mouse.
    WheelZoom(QWidget& picture, std::function<void(double factor, QPoint at)> zoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(double, QPoint)> zoom_;
    int pending_ = 0; // eighths of a degree not yet a whole notch
};

} // namespace taon
