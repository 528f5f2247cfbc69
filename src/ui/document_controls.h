#pragma once

#include <QObject>

#include <vector>

#include "ui/taon_document.h"

class QAbstractButton;
class QCheckBox;

namespace taon {

class BottomPanel;
class ErrorReport;
class ImagePainter;
class ListingModel;

// The window's controls as views and controllers of the document: the law buttons, Cool and
// Blockade show the step settings and set them; the file name field, the dt field and the time
// label show what the document's signal names; the listing shows the ensemble and the selected
// taon's row, a row selected there selects its taon, and a double click switches what it lists;
// Go and "0" are enabled for taons; a whole state brought back is listed and drawn.
class DocumentControls : public QObject {
    Q_OBJECT
public:
    DocumentControls(TaonDocument& document, BottomPanel& panel, QCheckBox& blockade, ListingModel& listing,
                     ImagePainter& picture, ErrorReport& errors, char decimalSeparator, QObject* parent);

    // Rewrites the listing from the ensemble.
    void ShowListing();
    // Positions or velocities, whichever the listing does not show.
    void SwitchListedValues();
    // Turns the dt field's text into the document's dt; a text that is no number throws.
    void TakeDtFromField();

private:
    void Show(DocumentChanges what);
    void ShowStepOptions();
    // The selected taon's row in the listing, scrolled into view; no row when none is selected.
    void ShowSelectedRow();
    // The law buttons, Cool and Blockade.
    std::vector<QAbstractButton*> StepOptionButtons() const;

    TaonDocument& document_;
    BottomPanel& panel_;
    QCheckBox& blockade_;
    ListingModel& listing_;
    ImagePainter& picture_;
    ErrorReport& errors_;
    const char separator_;
};

} // namespace taon
