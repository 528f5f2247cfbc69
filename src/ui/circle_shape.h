#pragma once

#include <QColor>
#include <QWidget>

namespace taon {

// A filled circle with a black outline, one of the two lamps of the run state.
class CircleShape : public QWidget {
public:
    CircleShape(QColor brush, QWidget* parent);

    void SetBrush(QColor brush);
    QColor Brush() const { return brush_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_;
};

} // namespace taon
