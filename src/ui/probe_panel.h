#pragma once

#include <QWidget>

#include <array>

#include "dynamics/probe.h"
#include "model/listed_values.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace taon {

class ListingModel;

// The centre-of-mass probe's strip at the top of the picture: the heading, the numbers of the four
// taons, the two figures, "Calculation for Center mass", "StopReset" and "OnlyReset".
class ProbePanel : public QWidget {
    Q_OBJECT
public:
    explicit ProbePanel(QWidget* parent);

    // The figures of the last run step, or "0" in both while "StopReset" is checked.
    void ShowFigures(const ProbeValues& probe, char decimalSeparator);

    // "Calculation for Center mass": the figure of the listing's mode from the texts the listing
    // shows. Throws (ConversionError, FloatError) before any edit changes.
    void CalculateFromListing(const ListingModel& listing, ListedValues listed, char decimalSeparator);

    // "OnlyReset": the design texts of the six edits.
    void Reset();

    bool StopResetChecked() const;

    QLineEdit* VectorCmEdit() const { return vectorCm_; }
    QLineEdit* SpeedCmEdit() const { return speedCm_; }
    const std::array<QLineEdit*, 4>& CalPartEdits() const { return calParts_; }
    QPushButton* CalculateButton() const { return calculate_; }
    QPushButton* ResetButton() const { return reset_; }
    QCheckBox* StopResetBox() const { return stopCm_; }

private:
    std::array<QLineEdit*, 4> calParts_{};
    QLineEdit* vectorCm_;
    QLineEdit* speedCm_;
    QPushButton* calculate_;
    QCheckBox* stopCm_;
    QPushButton* reset_;
};

} // namespace taon
