#pragma once

#include <QObject>

#include <cstdint>
#include <string>

#include "explore/run_history.h"
#include "explore/step_listener.h"
#include "explore/trail_store.h"
#include "picture/trail_drawing.h"
#include "ui/taon_document.h"

class QAction;
class QMenu;
class QUndoView;

namespace taon {

class ErrorReport;
class HistoryWindow;
class PictureWidget;
class ProbePanel;
class RunController;

// The commands of the Explore menu: trails under the taon image, the history of the runs with
// its window, and the document's undo and redo with the list of its steps. It follows the
// window's run (the trails every step while they show, the history its keyframes), and the
// document's changes.
class ExploreTools : public QObject, public StepListener {
    Q_OBJECT
public:
    struct Actions {
        QAction* showTrails = nullptr;
        QAction* trailLength = nullptr;
        QAction* history = nullptr;
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        QAction* undoHistory = nullptr;
    };

    // Adds the commands to the menu. The picture draws the trails; the probe strip shows the
    // figures of a past step; window is the parent of the tools' windows.
    ExploreTools(TaonDocument& document, RunController& run, ErrorReport& errors, PictureWidget& picture,
                 ProbePanel& probe, char decimalSeparator, QMenu* menu, QWidget* window);

    const Actions& MenuActions() const { return actions_; }
    TrailStore& Trails() { return trails_; }
    RunHistory& History() { return history_; }
    HistoryWindow& HistoryView() { return *historyWindow_; }
    QUndoView& UndoView() { return *undoView_; }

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

    // StepListener, for the trails: every step while they show.
    StepsWanted Wanted() const override;
    void AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                   const ProbeValues& probe) override;

private:
    void BuildMenu(QMenu* menu);
    void OnTrailsToggled(bool shown);
    void ShowChanges(DocumentChanges what);
    // The trails go when the taons are no longer where they end, and the picture shows that.
    void ClearTrailsUnlessTheyEndAtTheTaons();
    bool TrailsEndAtTheTaons() const;
    void ClearTrails();
    // Undo and redo wait for the run to stop.
    void UpdateUndo();
    void ShowUndoHistory();

    // Draws the taon image, when it shows.
    void RedrawTaons();

    TaonDocument& document_;
    RunController& run_;
    ErrorReport& errors_;
    PictureWidget& picture_;
    ProbePanel& probe_;
    const char separator_;
    QWidget* window_;
    Actions actions_;
    TrailStore trails_;
    TrailDrawing trailDrawing_{trails_};
    RunHistory history_;
    std::string historyFileName_; // the file whose steps the history holds
    HistoryWindow* historyWindow_ = nullptr;
    QUndoView* undoView_ = nullptr;
};

} // namespace taon
