#pragma once

#include <QFrame>

#include <array>

#include "dynamics/laws.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace taon {

class CircleShape;
class ListingModel;
class ListingTable;

// Every control of the bottom panel, for the window's commands and for tests.
struct BottomPanelWidgets {
    QLineEdit* fileName = nullptr;
    QTabWidget* pages = nullptr; // the listing page, then the commentary page (CommentaryPage)
    ListingTable* listing = nullptr;
    QPlainTextEdit* comment = nullptr;

    QFrame* controlPanel = nullptr; // the right part with the run and view controls
    std::array<QRadioButton*, LawCount> laws{}; // in the order of Laws()
    QLabel* timeLabel = nullptr;
    QCheckBox* showList = nullptr;
    QCheckBox* cool = nullptr;
    QLineEdit* editDt = nullptr;
    QToolButton* nullVelocities = nullptr;
    QSlider* trackBar = nullptr;
    CircleShape* shapeLime = nullptr;
    CircleShape* shapeRed = nullptr;
    QPushButton* go = nullptr;
    std::array<QToolButton*, 6> turns{}; // by TurnButton
    QToolButton *zoomOut = nullptr, *zoomIn = nullptr, *stopSpin = nullptr;
};

inline constexpr int CommentaryPage = 1;

// The panel under the picture: the file name, the listing and commentary pages, and at its right
// edge the run controls (laws, time, Cool, dt, the "0" button, amplitude, Go) and the view buttons.
// It shows the run's two looks; the window connects its controls to the commands.
class BottomPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Height = 182;

    BottomPanel(ListingModel* listingModel, QWidget* parent);

    const BottomPanelWidgets& Widgets() const { return ui_; }

    // Takes the window's width at the given top; the left part stretches over what the controls
    // leave.
    void Place(int top, int width);

    // Go's caption and icon, the two lights and the "0" button, idle or running.
    void ShowRunLook(bool running);
    // The "0" button after it nulled the velocities; the next Go sets its caption back.
    void ShowVelocitiesNulled();

    Law SelectedLaw() const;
    void SelectLaw(Law law);

private:
    void BuildRunControls();
    void BuildViewButtons();

    BottomPanelWidgets ui_;
};

} // namespace taon
