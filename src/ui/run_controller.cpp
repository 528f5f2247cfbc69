#include "ui/run_controller.h"

#include <QApplication>

#include "dynamics/run_step.h"
#include "picture/cm_marker.h"
#include "picture/projection.h"
#include "ui/simulator_state.h"

namespace {
// While a modal window holds the run, look again this often instead of spinning.
constexpr int HeldPollMilliseconds = 30;
// The screen needs no more than the display's rate.
constexpr std::chrono::milliseconds RefreshInterval(16);
} // namespace

RunController::RunController(SimulatorState& state, RunHost& host, QObject* parent)
    : QObject(parent), state_(state), host_(host)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &RunController::OnTimer);
}

void RunController::Start()
{
    stepCounter_ = state_.taons.TimeCount;
    timer_.setInterval(0);
    timer_.start();
}

void RunController::Stop()
{
    timer_.stop();
    if (unshownSteps_)
        Show(true);
}

void RunController::Show(bool refreshScreen)
{
    host_.ShowRunProgress(lastProjected_, refreshScreen);
    if (refreshScreen) {
        lastRefresh_ = std::chrono::steady_clock::now();
        unshownSteps_ = false;
    }
}

void RunController::OnTimer()
{
    if (QApplication::activeModalWidget()) {
        timer_.setInterval(HeldPollMilliseconds);
        return;
    }
    timer_.setInterval(0);
    RunBatch();
}

void RunController::RunBatch()
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + budget_;
    // The controls and the view cannot change while the batch runs: no event is handled in between.
    const StepOptions options = host_.CurrentStepOptions();
    const bool listVelocities = host_.ListVelocities();
    const bool stopCm = host_.StopCmChecked();
    TaonState& taons = state_.taons;
    ViewState& view = state_.view;
    BuildViewMatrix(view);
    std::int64_t done = 0;
    try {
        do {
            ++stepCounter_;
            RunStep(taons, state_.probe, options, listVelocities);
            taons.TimeCount = stepCounter_;
            // What each step's drawing leaves in the view state: pixels, marker, faults.
            lastProjected_ = ProjectPresentSlots(taons, view);
            PlaceCmMarker(taons, view, stopCm);
            ++done;
            unshownSteps_ = true;
        } while (done < stepLimit_ && Clock::now() < deadline);
    } catch (const TaonError& error) {
        timer_.stop();
        if (unshownSteps_)
            Show(true);
        host_.ReportRunFault(error);
        return;
    }
    Show(Clock::now() - lastRefresh_ >= RefreshInterval);
}
