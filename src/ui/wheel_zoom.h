#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

namespace taon {

// The mouse wheel over the picture zooms as the zoom buttons do: one notch away from the user is a
// click on zoom in, one towards the user a click on zoom out. Finer wheels add up to notches.
class WheelZoom : public QObject {
    Q_OBJECT
public:
    WheelZoom(QWidget& picture, QAbstractButton& zoomIn, QAbstractButton& zoomOut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton& zoomIn_;
    QAbstractButton& zoomOut_;
    int pending_ = 0; // eighths of a degree not yet a whole notch
};

} // namespace taon
