#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dynamics/integrator.h"
#include "dynamics/probe.h"
#include "explore/step_batch.h"
#include "explore/step_worker.h"
#include "picture/projection.h"
#include "ui/simulator_state.h"

namespace taon {

class ErrorReport;
class StepListener;
class TaonDocument;

// A run beside the event loop: a worker thread runs the steps in batches of a few milliseconds
// from a copy of the ensemble, each batch from where the last ended, and the window takes each
// finished batch in turn, so that it stays responsive and the steps never wait for the screen.
// Every handler of the window still runs between two fully committed steps: batches are taken
// only from the event loop, never while a modal window is open (its loop runs inside the handler
// that opened it), and before the user's input is handled the finished ones are taken; a change
// of the ensemble or the step settings drops the batches computed from before it (a batch is
// taken only if it starts from what the document holds), so the change holds from the step after
// the last one taken. Taking a batch leaves exactly what the same number of single steps leaves
// (state, counters, pixels and marker, listing and probe texts), also when a fault ends it in the
// middle of a step; only the painting waits: the screen is refreshed at most at the display's
// rate, and whenever the run stops. While a modal window is open the run holds: nothing is taken,
// and the worker stops once a few batches wait. A run at a set pace runs its few steps on the
// event loop itself.
class RunController : public QObject {
    Q_OBJECT
public:
    // Runs the document's ensemble with the document's step settings, read once per batch; a
    // fault goes to the error report. markerStaysPut tells whether the probe's marker is held.
    RunController(TaonDocument& document, ErrorReport& errors, std::function<bool()> markerStaysPut,
                  QObject* parent = nullptr);
    ~RunController() override;

    // Starts the steps from TimeCount. Idle is the caller's.
    void Start();
    // No further steps; the screen shows the last one.
    void Stop();
    bool Running() const { return timer_.isActive(); }

    // One batch now, on this thread.
    void RunBatch();

    // The pace of the timer's batches: 0, the default, as fast as possible; else about this many
    // steps each second, each shown. The steps are the same at every pace.
    void SetStepsPerSecond(int stepsPerSecond);
    int StepsPerSecond() const { return stepsPerSecond_; }
    // No batch goes beyond this time count; reaching it emits stopStepReached. Until Stop.
    void StopAtStep(std::int32_t timeCount) { stopAt_ = timeCount; }

signals:
    // The run reached the step StopAtStep named; whoever started it stops it.
    void stopStepReached();
    // After steps, within their Steps change: the listing shows listed (the last completed
    // step's ensemble), the probe figures and the time show what it left; with refreshScreen the
    // picture shows the projected slots and the screen is brought up to date.
    void progressed(const taon::ProjectedSlots& projected, const taon::TaonState& listed, bool refreshScreen);

public:
    // The most steps in one batch (tests use 1 to compare with single steps).
    void SetBatchStepLimit(std::int64_t steps) { stepLimit_ = steps; }
    // How long a batch may take before the window takes it.
    void SetBatchBudget(std::chrono::microseconds budget) { budget_ = budget; }
    // Told of every batch and step from now on, after those added before.
    void AddStepListener(StepListener* listener) { listeners_.push_back(listener); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimer();
    // How many steps the pace allows now; INT64_MAX when there is none.
    std::int64_t PacedSteps() const;
    std::int64_t StepsToStop() const;
    void BeginPace();
    StepBatch BatchFromDocument(std::int64_t steps) const;
    void StartWorker();
    // Takes the batches the worker has finished, unless a modal window is open.
    void TakeFinished();
    // Ends the worker's batch after its current step and takes every batch it did.
    void Settle();
    // The ensemble or the settings changed under the worker: what it computed no longer follows.
    void DropWorkerBatches();
    bool FollowsFromDocument(const StepBatch& batch) const;
    void Take(std::vector<StepBatch> batches);
    void Show(const TaonState& listed, bool refreshScreen);
    void ShowLastCompletedStep(const TaonState& completed, const PicturePoints& points, bool stopCm);

    TaonDocument& document_;
    SimulatorState& state_;
    ErrorReport& errors_;
    std::function<bool()> markerStaysPut_;
    QTimer timer_;
    std::int32_t stepCounter_ = 0;
    std::int64_t stepLimit_ = INT64_MAX;
    std::chrono::microseconds budget_{5000};
    std::chrono::steady_clock::time_point lastRefresh_{};
    ProjectedSlots lastProjected_{};
    bool unshownSteps_ = false;
    std::vector<StepListener*> listeners_;
    int stepsPerSecond_ = 0;
    std::chrono::steady_clock::time_point paceStart_{};
    std::int64_t pacedSteps_ = 0; // steps done since paceStart_
    std::optional<std::int32_t> stopAt_;
    bool taking_ = false;        // batches are being taken: what that changes is the run's own
    bool workerStarted_ = false; // until its batches are taken or dropped
    std::atomic<bool> takePosted_{false};
    std::unique_ptr<StepWorker> worker_;
};

} // namespace taon
