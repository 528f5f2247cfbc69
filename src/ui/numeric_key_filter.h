#pragma once

#include <QObject>

class QLineEdit;

namespace taon {

// Keeps typed characters that cannot belong to a number out of an edit (the rule of
// NumericKeyFilter). Control keys, shortcuts and pasted text pass.
class NumericKeyFilterObject : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Attaches the filter to the edit; it lives as long as the edit.
void InstallNumericKeyFilter(QLineEdit* edit);

} // namespace taon
