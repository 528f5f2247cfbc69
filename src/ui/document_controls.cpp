/*
 * Keeps the panel's controls and the document in step in both directions. What the user does calls
 * the document's setters; its Changed signal comes back with a set of flags, and Show refreshes
 * the controls those flags stand for. While the code itself sets the option buttons or the
 * selected row, their signals are blocked, or showing a value would count as the user's choice.
 */
#include "ui/document_controls.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <memory>

#include "model/number_text.h"
#include "picture/image_painter.h"
#include "ui/bottom_panel.h"
#include "ui/error_report.h"
#include "ui/listing_model.h"
#include "ui/listing_table.h"

namespace taon {

DocumentControls::DocumentControls(TaonDocument& document, BottomPanel& panel, QCheckBox& blockade,
                                   ListingModel& listing, ImagePainter& picture, ErrorReport& errors,
                                   char decimalSeparator, QObject* parent)
    : QObject(parent), document_(document), panel_(panel), blockade_(blockade), listing_(listing), picture_(picture),
      errors_(errors), separator_(decimalSeparator)
{
    const BottomPanelWidgets& widgets = panel_.Widgets();
    // Qt does not allow an exception to leave a slot, so the switch runs inside Guard.
    connect(widgets.listing, &ListingTable::tableDoubleClicked, this,
            [this] { errors_.Guard([this] { SwitchListedValues(); }); });
    // Selecting a row selects its taon; selecting a taon elsewhere selects its row.
    QItemSelectionModel* rows = widgets.listing->selectionModel();
    connect(rows, &QItemSelectionModel::selectionChanged, this, [this, rows] {
        const QModelIndexList selected = rows->selectedIndexes();
        // An empty selection is ignored, so clearing the rows does not deselect the taon in the
        // document.
        if (!selected.isEmpty())
            document_.Select(selected.front().row() + 1);
    });
    for (QAbstractButton* button : StepOptionButtons())
        connect(button, &QAbstractButton::toggled, this, [this] {
            // Picking another law toggles two radio buttons, the old one off and the new one on,
            // so this can run twice. It therefore reads the whole set of options from the controls
            // and not the toggled value.
            document_.SetStepOptions(
                {panel_.SelectedLaw(), panel_.Widgets().cool->isChecked(), blockade_.isChecked()});
        });
    connect(&document_, &TaonDocument::Changed, this, &DocumentControls::Show);
}

// The same list serves for connecting the buttons and for blocking them, so an option button added
// here gets both.
std::vector<QAbstractButton*> DocumentControls::StepOptionButtons() const
{
    const BottomPanelWidgets& widgets = panel_.Widgets();
    std::vector<QAbstractButton*> buttons(widgets.laws.begin(), widgets.laws.end());
    buttons.push_back(widgets.cool);
    buttons.push_back(&blockade_);
    return buttons;
}

void DocumentControls::ShowStepOptions()
{
    // Showing the settings is no choice of the user's.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // Selecting one law also unchecks another, so all the buttons are blocked, not just the one
    // being set. The vector keeps the blockers alive until the function returns, past the last
    // setChecked.
    for (QAbstractButton* button : StepOptionButtons())
        blockers.push_back(std::make_unique<QSignalBlocker>(button));
    const StepOptions& options = document_.Settings().options;
    panel_.SelectLaw(options.law);
    panel_.Widgets().cool->setChecked(options.cool);
    blockade_.setChecked(options.blockade);
}

void DocumentControls::Show(DocumentChanges what)
{
    const BottomPanelWidgets& widgets = panel_.Widgets();
    const SimulatorState& state = document_.State();
    if (what & DocumentChange::StepOptions)
        ShowStepOptions();
    if (what & DocumentChange::Listed)
        ShowListing();
    if (what & DocumentChange::FileCaption)
        widgets.fileName->setText(document_.FileCaption());
    if (what & DocumentChange::Dt)
        widgets.editDt->setText(QString::fromStdString(FormatNumber(state.taons.Dt, separator_)));
    if (what & DocumentChange::Time)
        widgets.timeLabel->setText(QString::number(state.session.TimeCount));
    if (what & DocumentChange::Configuration) {
        // Open, Taons and New made their configuration current.
        widgets.go->setEnabled(true);
        widgets.nullVelocities->setEnabled(true);
    }
    if (what & DocumentChange::Selection)
        ShowSelectedRow();
    if (what & DocumentChange::WholeState) {
        // This block comes after the one for Configuration, so when both flags are set, SpiralMode
        // has the last word on the two buttons.
        widgets.go->setEnabled(!state.session.SpiralMode);
        widgets.nullVelocities->setEnabled(!state.session.SpiralMode);
        ShowListing();
        // Drawing can fail, so it comes last and inside Guard, when the controls are already up to
        // date.
        errors_.Guard([this] { RedrawImage(document_.State().session.SpiralMode, picture_); });
    }
}

void DocumentControls::ShowSelectedRow()
{
    ListingTable& listing = *panel_.Widgets().listing;
    // Without this block, setting the row would run the selectionChanged handler and select the
    // taon in the document a second time.
    const QSignalBlocker quiet(listing.selectionModel());
    if (const auto slot = document_.Selected()) {
        // Slots count from 1 and rows from 0: slot 5 is row 4.
        const QModelIndex row = listing_.index(*slot - 1, 0);
        listing.selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        listing.scrollTo(row);
    } else {
        listing.selectionModel()->clearSelection();
    }
    // The blocked signals are also the ones that make the view repaint its selection, so the
    // repaint is asked for here.
    listing.viewport()->update();
}

void DocumentControls::ShowListing() { listing_.Show(document_.State().taons, document_.Settings().listed, separator_); }

void DocumentControls::SwitchListedValues()
{
    // The table is not filled here; Show does that when the document reports the Listed change.
    document_.SetListed(ListedValuesFor(document_.Settings().listed == ListedValues::Positions));
}

void DocumentControls::TakeDtFromField()
{
    // The separator is the one Show formats dt with, so a value the field displays can be read
    // back. The typed text goes along with the parsed result.
    const QString typed = panel_.Widgets().editDt->text();
    document_.TakeTypedDt(ParseNumber(typed.toStdString(), separator_), typed);
}

} // namespace taon
