#pragma once

#include <QPushButton>

namespace taon {

// A push button whose caption wraps onto further lines when it is wider than the button.
class WrappingButton : public QPushButton {
public:
    WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace taon
