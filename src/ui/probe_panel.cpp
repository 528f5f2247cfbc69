/*
 * Lays out the strip of probe fields and buttons at fixed places and fills its two result fields.
 * These get their texts from the run through ShowFigures, from the listing's cells through
 * CalculateFromListing, or from Reset, and the latest writer wins. The "StopReset" box affects
 * only ShowFigures, which writes zeros while it is checked. The buttons are made here but not
 * connected to anything here.
 */
#include "ui/probe_panel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "model/number_text.h"
#include "ui/listing_model.h"
#include "ui/wrapping_button.h"

namespace taon {

namespace {

// The strip starts 16 pixels below the top of the picture; the places are those of the window.
constexpr int StripTop = 16;

// The starting texts, which Reset also puts back.
const std::array<const char*, 4> CalPartTexts{"1", "3", "5", "7"};

// Turns a place in the picture's coordinates into one in the strip: a top of 32 becomes 16.
QRect Place(int left, int top, int width, int height) { return QRect(left, top - StripTop, width, height); }

void FillWithButtonFace(QWidget* widget)
{
    // Without its own background, a check box would let what lies behind it show through.
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Button);
}

QString Text(Extended value, char separator) { return QString::fromStdString(FormatNumber(value, separator)); }

} // namespace

ProbePanel::ProbePanel(QWidget* parent) : QWidget(parent)
{
    // A check box whose box lies left of the window's edge, so that only its caption shows.
    auto* heading = new QCheckBox(QStringLiteral("    n1    n2    n3    n4   Long Vector Cm       Speed Cm          "),
                                  this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    heading->setFont(bold);
    heading->setGeometry(Place(-24, 16, 401, 17));
    heading->setFocusPolicy(Qt::NoFocus);
    FillWithButtonFace(heading);

    for (int k = 0; k < 4; ++k) {
        calParts_[k] = new QLineEdit(QString::fromLatin1(CalPartTexts[k]), this);
        // Each field is 33 wide but only 32 from the next, so neighbours overlap by one pixel and
        // their borders fall together: the second covers 32 to 64 and the third starts at 64.
        calParts_[k]->setGeometry(Place(32 * k, 32, 33, 21));
    }
    vectorCm_ = new QLineEdit(QStringLiteral("0"), this);
    vectorCm_->setGeometry(Place(128, 32, 121, 21));
    speedCm_ = new QLineEdit(QStringLiteral("0"), this);
    speedCm_->setGeometry(Place(248, 32, 129, 21));

    calculate_ = new WrappingButton(QStringLiteral("Calculation for Center mass"), this);
    calculate_->setGeometry(Place(376, 16, 137, 41));
    stopCm_ = new QCheckBox(QStringLiteral("StopReset"), this);
    stopCm_->setGeometry(Place(512, 16, 81, 17));
    FillWithButtonFace(stopCm_);
    reset_ = new QPushButton(QStringLiteral("OnlyReset"), this);
    reset_->setGeometry(Place(512, 32, 81, 25));
}

void ProbePanel::ShowFigures(const ProbeValues& probe, char decimalSeparator)
{
    const bool stopped = StopResetChecked();
    // Every run step writes both; an unchanged text need not be painted again.
    const auto show = [](QLineEdit* edit, const QString& text) {
        // Setting the text would also clear a selection and move the cursor, so skipping equal
        // texts leaves both alone.
        if (edit->text() != text)
            edit->setText(text);
    };
    show(vectorCm_, stopped ? QStringLiteral("0") : Text(probe.CmDistance, decimalSeparator));
    show(speedCm_, stopped ? QStringLiteral("0") : Text(probe.CmSpeed, decimalSeparator));
}

void ProbePanel::CalculateFromListing(const ListingModel& listing, ListedValues listed, char decimalSeparator)
{
    // The separator must be the one the listing's cells were written with, since the numbers are
    // read back from their text.
    const auto number = [&](int column, int row) {
        return ParseNumber(listing.CellText(column, row).toStdString(), decimalSeparator);
    };
    ProbeSample sample;
    for (int k = 0; k < 4; ++k) {
        const int row = ProbeSlots[k];
        // Columns 3, 4 and 5 of a row hold the three components, and column 1 holds the mass.
        for (int axis = 0; axis < 3; ++axis)
            sample.components[k][axis] = number(3 + axis, row);
        sample.masses[k] = number(1, row);
    }
    // The same weighted mean serves both listings; what was listed decides only which field
    // receives the length, and the other keeps its text.
    const QString length = Text(WeightedMeanLength(sample), decimalSeparator);
    (listed == ListedValues::Velocities ? speedCm_ : vectorCm_)->setText(length);
}

void ProbePanel::Reset()
{
    // The check box is left as it is; only the six text fields return to their starting values.
    for (int k = 0; k < 4; ++k)
        calParts_[k]->setText(QString::fromLatin1(CalPartTexts[k]));
    vectorCm_->setText(QStringLiteral("0"));
    speedCm_->setText(QStringLiteral("0"));
}

bool ProbePanel::StopResetChecked() const { return stopCm_->isChecked(); }

} // namespace taon
