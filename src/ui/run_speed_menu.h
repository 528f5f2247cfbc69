#pragma once

#include <QObject>

#include <cstdint>

class QAction;
class QActionGroup;
class QMenu;
class QPushButton;
class QWidget;

namespace taon {

class ErrorReport;
class RunController;
struct SessionState;

// Explore's commands for runs a person can watch: "Run Speed" (as fast as possible, the default,
// or a few steps per second), "Single Step" and "Run To Step...", which stop the run at a time
// count. They start and stop the run as Go does, so every view follows as for Go; the steps are
// the same at every speed.
class RunSpeedMenu : public QObject {
    Q_OBJECT
public:
    // Go starts and stops the run; the dialog that asks for a step shows over the parent.
    RunSpeedMenu(RunController& run, const SessionState& session, QPushButton& go, ErrorReport& errors, QMenu* explore,
                 QWidget* parent);

    // The speed choices, fastest first: 0 steps per second stands for as fast as possible.
    static constexpr int Speeds[] = {0, 1000, 100, 10, 1};
    QAction* SpeedAction(int stepsPerSecond) const;
    QAction* SingleStepAction() const { return singleStep_; }
    QAction* RunToStepAction() const { return runToStep_; }

    // While idle: Go, to stop at the time count given.
    void RunTo(std::int32_t timeCount);
    void SingleStep();
    // Asks for the time count to stop at, then runs to it.
    void AskRunToStep();

private:
    void StopAtTheStep();
    void UpdateActions();

    RunController& run_;
    const SessionState& session_;
    QPushButton& go_;
    ErrorReport& errors_;
    QWidget* parent_;
    QActionGroup* speeds_;
    QAction* singleStep_;
    QAction* runToStep_;
};

} // namespace taon
