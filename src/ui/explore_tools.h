#pragma once

#include <QObject>

#include <cstdint>
#include <string>

#include "explore/run_history.h"
#include "explore/step_listener.h"
#include "explore/trail_store.h"
#include "explore/undo_history.h"
#include "picture/trail_drawing.h"

class QAction;
class QMenu;

namespace taon {

class HistoryWindow;
class MainWindow;

// The commands of the Explore menu: trails under the taon image, the history of the runs with
// its window, and undo and redo of the commands that change the ensemble outside a run. It
// follows the window's run step by step and looks at the state after each command that may
// change it; the window's own commands stay as they are.
class ExploreTools : public QObject, public StepListener {
    Q_OBJECT
public:
    struct Actions {
        QAction* showTrails = nullptr;
        QAction* trailLength = nullptr;
        QAction* history = nullptr;
        QAction* undo = nullptr;
        QAction* redo = nullptr;
    };

    // Adds the commands to the menu; the window's state as it is now is the first undo state.
    ExploreTools(MainWindow& window, QMenu* menu);

    const Actions& MenuActions() const { return actions_; }
    TrailStore& Trails() { return trails_; }
    RunHistory& History() { return history_; }
    HistoryWindow& HistoryView() { return *historyWindow_; }

    void SetTrailsShown(bool shown);
    // The small dialog that asks how many steps a trail keeps.
    void AskTrailLength();
    // Makes a past step of the history the present, as a browse through the history does.
    void ShowPastStep(std::int64_t step);
    void Undo();
    void Redo();
    // A run goes, or a fault left one that Go has not yet stopped.
    bool Running() const;
    // The run's steps per second (0: as fast as possible), which History's Play follows.
    int RunSpeed() const;

    // StepListener
    void BeforeSteps(const TaonState& state, const PicturePoints& points, const ProbeValues& probe,
                     const StepSettings& settings, std::int32_t stepCounter) override;
    void AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                   const ProbeValues& probe) override;
    void AfterSteps(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                    const ProbeValues& probe) override;
    void Interrupted() override;

private:
    void BuildMenu(QMenu* menu);
    void OnTrailsToggled(bool shown);
    void FollowCommands();
    // After a command: one undo step when it changed the state outside a run; the trails go
    // when the taons are no longer where they end.
    void AfterCommand(bool mayReplaceTaons);
    void AfterGo();
    // The undo history's checkpoint of the window's ensemble, points and session.
    void Checkpoint(UndoHistory::Merge merge = UndoHistory::Merge::No);
    bool TrailsEndAtTheTaons() const;
    void ClearTrails();
    // Open, New, Taons or an undo or redo to another file made another document current.
    void StartNewDocument();
    void AfterUndoOrRedo(const std::string& documentBefore);
    void ShowWholeState();
    void SetStepSettings(const StepSettings& settings);
    void UpdateActions();

    MainWindow& window_;
    Actions actions_;
    TrailStore trails_;
    TrailDrawing trailDrawing_{trails_};
    RunHistory history_;
    UndoHistory undo_;
    HistoryWindow* historyWindow_ = nullptr;
};

} // namespace taon
