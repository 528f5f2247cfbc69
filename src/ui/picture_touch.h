#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

#include "picture/projection.h"
#include "picture/selection_marks.h"
#include "picture/velocity_arrows.h"
#include "picture/view_commands.h"
#include "ui/taon_document.h"

class QAction;
class QMenu;

namespace taon {

class DocumentControls;
class ErrorReport;
class PictureWidget;

// What the picture does beyond the classic turns and zooms: a click without motion selects the
// taon under it, Ctrl+drag from a taon moves it and Shift+drag from a taon aims its velocity (idle
// only, each one undo step), the selection's ring and line, the velocity arrows, following a taon
// or the centre of mass, and fitting the view to the taons. Plain drags stay the classic turns:
// the window hands a press here first and keeps only those this does not take.
class PictureTouch : public QObject {
    Q_OBJECT
public:
    enum class Follow { Nothing, SelectedTaon, CentreOfMass };

    // A changed ensemble shows in the listing (through the controls) and the picture.
    PictureTouch(TaonDocument& document, PictureWidget& picture, DocumentControls& controls, ErrorReport& errors,
                 QObject* parent);

    // Adds "Show Velocities", "Follow" and "Fit View" to the menu.
    void AddCommands(QMenu& menu);

    // A press this takes for a move or an aim: the left button with Ctrl or Shift on a taon of the
    // taon image while idle. The classic press and release then never see it.
    bool TakePress(MouseButton button, Qt::KeyboardModifiers modifiers, Pixel at);
    // The pointer moved while a taken press lasts.
    void Drag(Pixel at);
    // Ends a taken press: the move or aim becomes one undo step. False when no press was taken.
    bool TakeRelease(Pixel at);
    // A left press and release at one pixel: selects the taon drawn there, or clears the selection.
    void Click(Pixel at);

    void SetVelocitiesShown(bool shown);
    void SetFollow(Follow follow);
    Follow Following() const { return follow_; }
    // Zoom and shift so that every present taon lies inside the picture; one view change.
    void FitView();

    const SelectionMarks& Marks() const { return marks_; }
    const VelocityArrows& Arrows() const { return arrows_; }

private:
    enum class Gesture { None, Move, Aim };

    void MoveSelectedTo(Pixel at);
    // The ensemble a gesture changed, in the listing and the picture.
    void ShowEnsemble();
    void ShowAim(Pixel at);
    void AimSelectedAt(Pixel at);
    void ShowChanges(DocumentChanges what);
    // Shifts the view onto the followed point; whether it did.
    bool ApplyFollow();
    void Redraw();
    SimulatorState& State() { return document_.State(); }

    TaonDocument& document_;
    PictureWidget& picture_;
    DocumentControls& controls_;
    ErrorReport& errors_;
    SelectionMarks marks_;
    VelocityArrows arrows_;
    Follow follow_ = Follow::Nothing;
    QAction* showVelocities_ = nullptr;
    std::array<QAction*, 3> followActions_{};

    Gesture gesture_ = Gesture::None;
    Pixel pressedAt_{};
    std::array<Extended, 3> pressedPoint_{}, pressedVelocity_{};
};

} // namespace taon
