#pragma once

#include <QDialog>

namespace taon {

// The About box: what the program is, in a few lines.
class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent);
};

} // namespace taon
