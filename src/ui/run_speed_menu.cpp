/*
 * Adds the speed choices and the two bounded runs to a menu and drives them through the Go button.
 * A speed goes straight to the run controller. A single step and a run to a step both end in
 * RunTo, which sets the stop count and clicks Go; when the controller signals that count, a second
 * click ends the run.
 */
#include "ui/run_speed_menu.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>

#include <limits>
#include <string>

#include "model/errors.h"
#include "model/session_state.h"
#include "ui/error_report.h"
#include "ui/run_controller.h"

namespace taon {

namespace {

QString SpeedCaption(int stepsPerSecond)
{
    if (stepsPerSecond == 0)
        return QStringLiteral("As Fast As Possible");
    return stepsPerSecond == 1 ? QStringLiteral("1 Step per Second")
                               : QStringLiteral("%1 Steps per Second").arg(stepsPerSecond);
}

} // namespace

RunSpeedMenu::RunSpeedMenu(RunController& run, const SessionState& session, QPushButton& go, ErrorReport& errors,
                           QMenu* explore, QWidget* parent)
    : QObject(parent), run_(run), session_(session), go_(go), errors_(errors), parent_(parent),
      speeds_(new QActionGroup(this))
{
    explore->addSeparator();
    QMenu* speedMenu = explore->addMenu(QStringLiteral("Run Speed"));
    // The group is exclusive, so checking one speed unchecks the rest; the data stored with each
    // action is what SpeedAction searches by.
    for (const int speed : Speeds) {
        QAction* action = speedMenu->addAction(SpeedCaption(speed));
        action->setCheckable(true);
        action->setChecked(speed == run_.StepsPerSecond());
        action->setData(speed);
        speeds_->addAction(action);
        connect(action, &QAction::triggered, this, [this, speed] { run_.SetStepsPerSecond(speed); });
    }
    singleStep_ = explore->addAction(QStringLiteral("Single Step"));
    connect(singleStep_, &QAction::triggered, this, &RunSpeedMenu::SingleStep);
    runToStep_ = explore->addAction(QStringLiteral("Run To Step..."));
    connect(runToStep_, &QAction::triggered, this, &RunSpeedMenu::AskRunToStep);
    connect(&run_, &RunController::stopStepReached, this, &RunSpeedMenu::StopAtTheStep);
    // Both start a run: only while Go could.
    connect(explore, &QMenu::aboutToShow, this, &RunSpeedMenu::UpdateActions);
}

QAction* RunSpeedMenu::SpeedAction(int stepsPerSecond) const
{
    for (QAction* action : speeds_->actions())
        if (action->data().toInt() == stepsPerSecond)
            return action;
    return nullptr;
}

void RunSpeedMenu::UpdateActions()
{
    const bool canStart =
        session_.Idle && go_.isEnabled();
    singleStep_->setEnabled(canStart);
    runToStep_->setEnabled(canStart);
}

void RunSpeedMenu::RunTo(std::int32_t timeCount)
{
    // The menu refreshes its actions only as it opens, so the condition is tested again here:
    // during a run the click would stop it instead.
    if (!session_.Idle || !go_.isEnabled())
        return;
    // Set before the click, so that the run has its limit from the first batch; the controller
    // forgets it on Stop.
    run_.StopAtStep(timeCount);
    go_.click();
}

void RunSpeedMenu::SingleStep()
{
    const std::int32_t now = session_.TimeCount;
    // At the largest count, now + 1 would overflow, so nothing runs.
    if (now < std::numeric_limits<std::int32_t>::max())
        RunTo(now + 1);
}

void RunSpeedMenu::AskRunToStep()
{
    // The dialog proposes 1000 steps ahead, 1500 at time 500, or now itself where the sum would
    // overflow.
    const std::int32_t now = session_.TimeCount;
    bool ok = false;
    // Any count can be typed, so that one already passed is told, not silently raised.
    const int target = QInputDialog::getInt(parent_, QStringLiteral("Run To Step"),
                                            QStringLiteral("Run until Time reaches (now %1):").arg(now),
                                            now < std::numeric_limits<int>::max() - 1000 ? now + 1000 : now,
                                            std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1, &ok);
    if (!ok)
        return;
    // An equal count is refused too, as it leaves no step to run.
    if (target <= now) {
        errors_.Report(TaonError("Time is " + std::to_string(now) + " already: choose a later step than " +
                                          std::to_string(target) + "."));
        return;
    }
    RunTo(target);
}

// Stopped as Go stops it, so that the run is one undo step and the views follow.
void RunSpeedMenu::StopAtTheStep()
{
    // Go toggles, so a click while idle would start a new run.
    if (!session_.Idle)
        go_.click();
}

} // namespace taon
