#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <vector>

#include "dynamics/integrator.h"
#include "dynamics/probe.h"
#include "model/errors.h"
#include "picture/projection.h"
#include "ui/simulator_state.h"

namespace taon {

class StepListener;
class TaonDocument;

// What a run needs from the window besides the document: whether the marker stays put, and the
// places it shows its progress in.
class RunHost {
public:
    virtual ~RunHost() = default;
    virtual bool StopCmChecked() const = 0;
    // After steps: the listing (of the ensemble given), the probe figures and the time as the last
    // completed step left them; with refreshScreen also the picture it drew, and the screen is
    // brought up to date.
    virtual void ShowRunProgress(const ProjectedSlots& projected, const TaonState& listed, bool refreshScreen) = 0;
    // A fault ended the run in the middle of a step.
    virtual void ReportRunFault(const TaonError& error) = 0;
};

// A run on the event loop: a zero-interval timer runs the steps in batches of a few milliseconds,
// so every handler of the window still runs between two fully committed steps. A batch leaves
// exactly what the same number of single steps leaves (state, counters, pixels and marker, listing
// and probe texts), also when a fault ends it in the middle of a step; only the painting waits:
// the screen is refreshed at most at the display's rate, and whenever the run stops. While a
// modal window is open the run holds.
class RunController : public QObject {
    Q_OBJECT
public:
    // Runs the document's ensemble with the document's step settings, read once per batch.
    RunController(TaonDocument& document, RunHost& host, QObject* parent = nullptr);

    // Starts the steps from TimeCount. Idle is the caller's.
    void Start();
    // No further steps; the screen shows the last one.
    void Stop();
    bool Running() const { return timer_.isActive(); }

    // One batch now, as the timer runs it.
    void RunBatch();

    // The most steps in one batch (tests use 1 to compare with single steps).
    void SetBatchStepLimit(std::int64_t steps) { stepLimit_ = steps; }
    // How long a batch may take before control goes back to the event loop.
    void SetBatchBudget(std::chrono::microseconds budget) { budget_ = budget; }
    // Told of every batch and step from now on, after those added before.
    void AddStepListener(StepListener* listener) { listeners_.push_back(listener); }

private:
    void OnTimer();
    void Show(const TaonState& listed, bool refreshScreen);
    void ShowLastCompletedStep(TaonState completed, PicturePoints points, ProbeValues probe, std::int64_t steps,
                               const StepOptions& options, ListedValues listed, bool stopCm);

    TaonDocument& document_;
    SimulatorState& state_;
    RunHost& host_;
    QTimer timer_;
    std::int32_t stepCounter_ = 0;
    std::int64_t stepLimit_ = INT64_MAX;
    std::chrono::microseconds budget_{5000};
    std::chrono::steady_clock::time_point lastRefresh_{};
    ProjectedSlots lastProjected_{};
    bool unshownSteps_ = false;
    std::vector<StepListener*> listeners_;
};

} // namespace taon
