#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fpu_control.h>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "explore/step_batch.h"

namespace taon {

// A thread of its own that runs a run's batches one after the other, each from where the last
// ended, so that the steps go on while the window shows them. The finished batches wait, in
// order, for the thread that started the run to take them; a few at most, then the steps wait too.
class StepWorker {
public:
    // finished is called on the worker's thread after each batch it adds to those waiting.
    explicit StepWorker(std::function<void()> finished);
    ~StepWorker();

    StepWorker(const StepWorker&) = delete;
    StepWorker& operator=(const StepWorker&) = delete;

    // Runs first, then batches of at most batchSteps steps each, until totalSteps steps are done,
    // a step faults or Stop is called. The steps run with this thread's floating-point control
    // word; the batches keep the steps first keeps, until Keep says otherwise. Only while not Busy.
    void Start(StepBatch first, std::int64_t batchSteps, std::int64_t totalSteps);
    // The steps that the batches begun from now on keep, as the listeners want them now: from
    // the batch after the one under way.
    void Keep(StepsWanted kept);
    // Ends the batch under way after its current step and returns every batch not taken yet, in
    // order. The worker is idle afterwards.
    std::vector<StepBatch> Stop();
    // The batches finished since the last take, in order; the worker goes on.
    std::vector<StepBatch> TakeFinished();
    // Whether batches are being run (false once the total is done or a fault ended them).
    bool Busy() const;

    // How many finished batches may wait before the steps wait for them to be taken.
    static constexpr std::size_t MostWaiting = 8;

private:
    void Work();
    void RunBatches(StepBatch batch, std::int64_t batchSteps, std::int64_t totalSteps);

    std::function<void()> finished_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<StepBatch> next_;
    std::int64_t batchSteps_ = 0, totalSteps_ = 0;
    StepsWanted kept_;
    fpu_control_t control_ = 0;
    bool busy_ = false;
    bool quitting_ = false;
    std::deque<StepBatch> done_;
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
};

} // namespace taon
