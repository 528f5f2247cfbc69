#include "ui/explore_tools.h"

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "ui/file_text.h"
#include "ui/taon_editor.h"
#include "ui/history_window.h"
#include "ui/main_window.h"
#include "ui/picture_widget.h"
#include "ui/probe_panel.h"

namespace taon {

ExploreTools::ExploreTools(MainWindow& window, QMenu* menu) : QObject(&window), window_(window)
{
    historyWindow_ = new HistoryWindow(*this, &window);
    BuildMenu(menu);
    FollowCommands();
    const SimulatorState& state = window_.State();
    undo_.Reset(state.taons, state.points, state.session);
    UpdateActions();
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
    actions_.undo = menu->addAction(QStringLiteral("Undo"));
    actions_.undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(actions_.undo, &QAction::triggered, this, &ExploreTools::Undo);
    actions_.redo = menu->addAction(QStringLiteral("Redo"));
    actions_.redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(actions_.redo, &QAction::triggered, this, &ExploreTools::Redo);
}

// Connected after the window's own handlers, so these run once each command is done.
void ExploreTools::FollowCommands()
{
    const MainWindowWidgets& ui = window_.Widgets();
    for (QAction* replacing : {ui.newFile, ui.open, ui.taons, ui.spiral})
        connect(replacing, &QAction::triggered, this, [this] { AfterCommand(true); });
    connect(ui.saveAs, &QAction::triggered, this, [this] { AfterCommand(false); });
    const BottomPanelWidgets& panel = ui.bottomPanel->Widgets();
    connect(panel.nullVelocities, &QToolButton::clicked, this, [this] { AfterCommand(false); });
    connect(panel.go, &QPushButton::clicked, this, &ExploreTools::AfterGo);
    // The editor's commands that keep it open (Submit, Save As) are steps of their own; OK and
    // Cancel close it, and New, which opened it, makes the step.
    if (auto* editor = window_.findChild<TaonEditor*>())
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            connect(button, &QPushButton::clicked, this, [this, editor] {
                if (editor->isVisible())
                    AfterCommand(false);
            });
}

bool ExploreTools::Running() const { return window_.Run().Running() || !window_.State().session.Idle; }

void ExploreTools::AfterCommand(bool mayReplaceTaons)
{
    if (mayReplaceTaons && trails_.FrameCount() > 0 && !TrailsEndAtTheTaons()) {
        ClearTrails();
        if (!window_.State().session.SpiralMode)
            window_.Errors().Guard([this] { window_.DrawTaons(); });
    }
    // Commands during a run belong to the run's step.
    if (!Running())
        Checkpoint();
    UpdateActions();
}

void ExploreTools::Checkpoint(UndoHistory::Merge merge)
{
    const SimulatorState& state = window_.State();
    undo_.Checkpoint(state.taons, state.points, state.session, merge);
}

void ExploreTools::AfterGo()
{
    // Started: what changed before is a step of its own. Stopped: the run is one step.
    Checkpoint();
    UpdateActions();
    historyWindow_->Refresh();
}

bool ExploreTools::TrailsEndAtTheTaons() const
{
    const TaonState& taons = window_.State().taons;
    const PicturePoints& points = window_.State().points;
    if (window_.State().session.SpiralMode)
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

void ExploreTools::SetTrailsShown(bool shown) { actions_.showTrails->setChecked(shown); }

void ExploreTools::OnTrailsToggled(bool shown)
{
    trails_.Clear();
    window_.Widgets().picture->SetUnderlay(shown ? &trailDrawing_ : nullptr);
    if (!window_.State().session.SpiralMode)
        window_.Errors().Guard([this] { window_.DrawTaons(); });
}

void ExploreTools::AskTrailLength()
{
    bool ok = false;
    const int length = QInputDialog::getInt(&window_, QStringLiteral("Trail Length"),
                                            QStringLiteral("Steps each trail keeps:"), trails_.Length(), 1,
                                            TrailStore::MaxLength, 100, &ok);
    if (!ok)
        return;
    trails_.SetLength(length);
    if (actions_.showTrails->isChecked() && !window_.State().session.SpiralMode)
        window_.Errors().Guard([this] { window_.DrawTaons(); });
}

void ExploreTools::ShowPastStep(std::int64_t step)
{
    if (Running() || history_.Empty())
        return;
    SimulatorState& state = window_.State();
    Checkpoint(); // a change made before is a step of its own
    window_.Errors().Guard([&] {
        const RunHistory::PastState past =
            history_.ShowStep(step, state.taons, state.points, state.session.TimeCount, state.probe);
        state.session.SpiralMode = false;
        SetStepSettings(past.settings);
        ClearTrails();
        ShowWholeState();
        window_.Widgets().probe->ShowFigures(state.probe, window_.DecimalSeparator());
    });
    Checkpoint(UndoHistory::Merge::WithLastBrowse);
    UpdateActions();
    historyWindow_->Refresh();
}

void ExploreTools::SetStepSettings(const StepSettings& settings)
{
    window_.Document().SetStepOptions(settings.options);
}

void ExploreTools::Undo()
{
    if (Running())
        return;
    Checkpoint(); // a change not yet seen (a typed dt) is undone first
    if (!undo_.CanUndo())
        return;
    SimulatorState& state = window_.State();
    undo_.Undo(state.taons, state.points, state.session);
    ClearTrails();
    ShowWholeState();
    UpdateActions();
}

void ExploreTools::Redo()
{
    if (Running() || !undo_.CanRedo())
        return;
    SimulatorState& state = window_.State();
    undo_.Redo(state.taons, state.points, state.session);
    ClearTrails();
    ShowWholeState();
    UpdateActions();
}

void ExploreTools::ShowWholeState()
{
    const SessionState& session = window_.State().session;
    window_.SetGoEnabled(!session.SpiralMode);
    window_.Widgets().bottomPanel->Widgets().nullVelocities->setEnabled(!session.SpiralMode);
    window_.ShowFileName(TextFromFile(session.FileName));
    window_.ShowDt();
    window_.ShowTimeCount();
    window_.ShowListing();
    window_.Errors().Guard([this] { window_.RedrawImage(); });
}

void ExploreTools::UpdateActions()
{
    const bool idle = !Running();
    actions_.undo->setEnabled(idle && undo_.CanUndo());
    actions_.redo->setEnabled(idle && undo_.CanRedo());
}

void ExploreTools::BeforeSteps(const TaonState& state, const PicturePoints& points, const ProbeValues& probe,
                               const StepSettings& settings, std::int32_t stepCounter)
{
    history_.BeforeSteps(state, points, probe, settings, stepCounter);
}

void ExploreTools::AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                             const ProbeValues& probe)
{
    history_.AfterStep(state, points, timeCount, probe);
    if (actions_.showTrails->isChecked())
        trails_.Record(state, points);
}

void ExploreTools::AfterSteps(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                              const ProbeValues& probe)
{
    history_.AfterSteps(state, points, timeCount, probe);
}

void ExploreTools::Interrupted() { history_.Interrupted(); }

} // namespace taon
