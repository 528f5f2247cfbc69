/*
 * Builds the Explore menu and keeps trails, step history and undo in line with the document and
 * the run. Steps arrive through AfterStep and go into the trail store; document changes arrive
 * through ShowChanges, which decides whether the history, the trails or both are dropped. Browsing
 * to a past step writes that step into the document's live state and records it as an undoable
 * change. Undo, redo and browsing are refused while Running is true.
 */
#include "ui/explore_tools.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QUndoStack>
#include <QUndoView>

#include <limits>
#include <string>

#include "model/errors.h"
#include "ui/error_report.h"
#include "ui/file_text.h"
#include "ui/history_window.h"
#include "ui/run_controller.h"
#include "ui/picture_widget.h"
#include "ui/probe_panel.h"

namespace taon {

ExploreTools::ExploreTools(TaonDocument& document, RunController& run, ErrorReport& errors, PictureWidget& picture,
                           ProbePanel& probe, char decimalSeparator, QMenu* menu, QWidget* window)
    : QObject(window), document_(document), run_(run), errors_(errors), picture_(picture), probe_(probe),
      separator_(decimalSeparator), window_(window)
{
    picture_.AddUnderlay(trailDrawing_);
    historyWindow_ = new HistoryWindow(*this, window);
    undoView_ = new QUndoView(&document_.UndoStack(), window);
    undoView_->setWindowFlag(Qt::Dialog);
    undoView_->setWindowTitle(QStringLiteral("Undo History"));
    undoView_->setEmptyLabel(QStringLiteral("<start>"));
    // BuildMenu connects an action to the history window, so the window must exist by now.
    BuildMenu(menu);
    // Set before the first change arrives, so the file already open is not taken for another
    // document.
    historyFileName_ = document_.State().session.FileName;
    connect(&document_, &TaonDocument::Changed, this, &ExploreTools::ShowChanges);
    // Needs both the undo view and the actions that BuildMenu made.
    UpdateUndo();
    run_.AddStepListener(&history_);
    run_.AddStepListener(this);
}

void ExploreTools::BuildMenu(QMenu* menu)
{
    actions_.showTrails = menu->addAction(QStringLiteral("Show Trails"));
    actions_.showTrails->setCheckable(true);
    connect(actions_.showTrails, &QAction::toggled, this, &ExploreTools::OnTrailsToggled);
    actions_.trailLength = menu->addAction(QStringLiteral("Trail Length..."));
    connect(actions_.trailLength, &QAction::triggered, this, &ExploreTools::AskTrailLength);
    menu->addSeparator();
    actions_.history = menu->addAction(QStringLiteral("History..."));
    connect(actions_.history, &QAction::triggered, historyWindow_, &HistoryWindow::Open);
    menu->addSeparator();
    QUndoStack& stack = document_.UndoStack();
    actions_.undo = stack.createUndoAction(menu, QStringLiteral("Undo"));
    actions_.undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    menu->addAction(actions_.undo);
    actions_.redo = stack.createRedoAction(menu, QStringLiteral("Redo"));
    actions_.redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu->addAction(actions_.redo);
    actions_.undoHistory = menu->addAction(QStringLiteral("Undo History..."));
    connect(actions_.undoHistory, &QAction::triggered, this, &ExploreTools::ShowUndoHistory);
    // The stack enables its actions as it fills and empties; a run holds them.
    connect(&stack, &QUndoStack::indexChanged, this, &ExploreTools::UpdateUndo);
}

void ExploreTools::ShowUndoHistory()
{
    undoView_->show();
    undoView_->raise();
    undoView_->activateWindow();
}

bool ExploreTools::Running() const { return run_.Running() || !document_.State().session.Idle; }

int ExploreTools::RunSpeed() const { return run_.StepsPerSecond(); }

void ExploreTools::ShowChanges(DocumentChanges what)
{
    const std::string& fileName = document_.State().session.FileName;
    // Another document's steps and trails are not this one's past: Open, New, Taons, or an undo or
    // redo that brings another file back.
    const bool anotherDocument = (what & DocumentChange::Configuration) ||
                                 ((what & DocumentChange::WholeState) && fileName != historyFileName_);
    // Stored on every change, so a new name that comes without Configuration or WholeState keeps
    // the history and is the one compared next time.
    historyFileName_ = fileName;
    if (anotherDocument) {
        history_.Clear();
        historyWindow_->Refresh();
    }
    if (anotherDocument || (what & DocumentChange::WholeState)) {
        // An undo, a redo or a browse through the history put another state in place.
        ClearTrails();
        RedrawTaons();
    } else if (what & DocumentChange::ImageKind) {
        ClearTrailsUnlessTheyEndAtTheTaons();
    }
    if (what & DocumentChange::Run) {
        UpdateUndo();
        historyWindow_->Refresh();
    }
}

void ExploreTools::ClearTrailsUnlessTheyEndAtTheTaons()
{
    // The count is tested first because TrailsEndAtTheTaons reads the newest frame, which an empty
    // store does not have.
    if (trails_.FrameCount() == 0 || TrailsEndAtTheTaons())
        return;
    ClearTrails();
    RedrawTaons();
}

void ExploreTools::RedrawTaons()
{
    // Drawing the taons in spiral mode would replace the spiral image.
    if (!document_.State().session.SpiralMode)
        errors_.Guard([this] { picture_.DrawTaons(); });
}

// Compares the newest trail frame with the present picture points, slot by slot from 1 to
// MaxTaons. A slot must be filled in both or empty in both, and a filled one must match exactly in
// x, y and z: a point at x 10 against a trail end at x 11 gives false. Coordinates of empty slots
// are not compared. The caller makes sure that there is a frame.
bool ExploreTools::TrailsEndAtTheTaons() const
{
    const TaonState& taons = document_.State().taons;
    const PicturePoints& points = document_.State().points;
    if (document_.State().session.SpiralMode)
        return false;
    const TrailStore::Frame& newest = trails_.FrameAt(0);
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        const bool present = taons.Present[slot] != 0;
        if (present != newest.present[std::size_t(slot)])
            return false;
        const TrailStore::Point& p = newest.points[slot];
        if (present &&
            (p.x != double(points.X[slot]) || p.y != double(points.Y[slot]) || p.z != double(points.Z[slot])))
            return false;
    }
    return true;
}

void ExploreTools::ClearTrails() { trails_.Clear(); }

// The check box does the work: toggled fires on a real change and runs OnTrailsToggled, while
// setting the state it already has leaves the trails alone.
void ExploreTools::SetTrailsShown(bool shown) { actions_.showTrails->setChecked(shown); }

void ExploreTools::OnTrailsToggled(bool shown)
{
    // Cleared when switched on as well as off: every step is asked for only while trails show, so
    // older frames could be joined to new ones across a gap.
    trails_.Clear();
    picture_.ShowUnderlay(trailDrawing_, shown);
    RedrawTaons();
}

// The dialog's lower bound is 1, and the shift by 20 bits turns the memory budget from bytes into
// MiB. A length above MaxLength is reported and the old one stays.
void ExploreTools::AskTrailLength()
{
    bool ok = false;
    // Any count can be typed, so that one too large is told, not cut to fewer digits.
    const int length = QInputDialog::getInt(
        window_, QStringLiteral("Trail Length"),
        QStringLiteral("Steps each trail keeps (1 to %1; the trails then take at most %2 MiB):")
            .arg(TrailStore::MaxLength)
            .arg(TrailStore::MemoryBudget >> 20),
        trails_.Length(), 1, std::numeric_limits<int>::max(), 100, &ok);
    if (!ok)
        return;
    if (length > TrailStore::MaxLength) {
        errors_.Report(TaonError("A trail keeps at most " + std::to_string(TrailStore::MaxLength) +
                                          " steps, not " + std::to_string(length) + "."));
        return;
    }
    trails_.SetLength(length);
    if (actions_.showTrails->isChecked())
        RedrawTaons();
}

// Does nothing during a run or with an empty history. Otherwise the step is put into the live
// state under Guard, so a failure is shown to the user, and the result is recorded on the undo
// stack.
void ExploreTools::ShowPastStep(std::int64_t step)
{
    if (Running() || history_.Empty())
        return;
    TaonDocument& document = document_;
    SimulatorState& state = document_.State();
    errors_.Guard([&] {
        // Local to the handler, so the group has ended before Record is called below.
        const TaonDocument::ChangeGroup group(document);
        // The probe figures and the time count used further down are read from the state handed
        // over here; only the step options come from the returned value.
        const RunHistory::PastState past =
            history_.ShowStep(step, state.taons, state.points, state.session.TimeCount, state.probe);
        state.session.SpiralMode = false;
        document.SetStepOptions(past.settings.options);
        // The file name has not changed, so ShowChanges answers WholeState by clearing the trails
        // but keeps the history being browsed.
        document.Note(DocumentChange::WholeState | DocumentChange::Dt | DocumentChange::Time);
        document.SetFileCaption(TextFromFile(state.session.FileName));
        probe_.ShowFigures(state.probe, separator_);
    });
    document.Record(QStringLiteral("Browse to step %1").arg(state.session.TimeCount),
                    StateChangeCommand::Kind::Browse);
    historyWindow_->Refresh();
}

void ExploreTools::Undo()
{
    // The menu action is disabled during a run, but a direct call reaches this method all the
    // same.
    if (!Running())
        document_.UndoStack().undo();
}

void ExploreTools::Redo()
{
    if (!Running())
        document_.UndoStack().redo();
}

// The stack's actions follow the stack alone, so their enabled state is worked out again here,
// after each index change and each Run change. The view is disabled too, because clicking a row in
// it moves the stack just as undo does.
void ExploreTools::UpdateUndo()
{
    const bool idle = !Running();
    const QUndoStack& stack = document_.UndoStack();
    actions_.undo->setEnabled(idle && stack.canUndo());
    actions_.redo->setEnabled(idle && stack.canRedo());
    undoView_->setEnabled(idle);
}

StepsWanted ExploreTools::Wanted() const { return {.everyStep = actions_.showTrails->isChecked()}; }

void ExploreTools::AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t, const ProbeValues&)
{
    trails_.Record(state, points);
}

} // namespace taon
