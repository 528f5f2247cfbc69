#include "ui/run_controller.h"

#include <QApplication>

#include "dynamics/run_step.h"
#include "picture/taon_pixels.h"
#include "ui/simulator_state.h"

namespace {
// While a modal window holds the run, look again this often instead of spinning.
constexpr int HeldPollMilliseconds = 30;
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

void RunController::Stop() { timer_.stop(); }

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
    // The controls cannot change while the batch runs: no event is handled in between.
    const StepOptions options = host_.CurrentStepOptions();
    const bool listVelocities = host_.ListVelocities();
    const bool stopCm = host_.StopCmChecked();
    ProjectedSlots projected{};
    std::int64_t done = 0;
    try {
        do {
            ++stepCounter_;
            RunStep(state_.taons, state_.probe, options, listVelocities);
            state_.taons.TimeCount = stepCounter_;
            // What each step's drawing leaves in the view state: pixels, marker, faults.
            projected = ComputeTaonPixels(state_.taons, state_.view, stopCm);
            ++done;
        } while (done < stepLimit_ && Clock::now() < deadline);
    } catch (const TaonError& error) {
        timer_.stop();
        if (done > 0)
            host_.ShowRunProgress(projected);
        host_.ReportRunFault(error);
        return;
    }
    host_.ShowRunProgress(projected);
}
