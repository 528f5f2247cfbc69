/*
 * Runs step batches back to back on one long-lived thread and queues the finished ones for another
 * thread to take. One mutex guards the hand-over fields and the queue. One condition variable
 * serves both sides: the worker waits on it for a run or for room in the queue, and Stop waits on
 * it until the worker is idle.
 */
#include "explore/step_worker.h"

#include <algorithm>
#include <utility>

namespace taon {

// thread_ is declared last, so the members Work uses are already constructed when the thread
// starts.
StepWorker::StepWorker(std::function<void()> finished) : finished_(std::move(finished)), thread_([this] { Work(); })
{
}

StepWorker::~StepWorker()
{
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
        stopRequested_.store(true);
    }
    // The lock is released by now, since the worker needs it to end its run and see quitting_;
    // join would otherwise never return.
    wake_.notify_all();
    thread_.join();
}

void StepWorker::Start(StepBatch first, std::int64_t batchSteps, std::int64_t totalSteps)
{
    {
        const std::lock_guard lock(mutex_);
        kept_ = first.Kept();
        next_.emplace(std::move(first));
        batchSteps_ = batchSteps;
        totalSteps_ = totalSteps;
        // Each thread has its own control word, so the caller's must be read here, not in Work.
        _FPU_GETCW(control_);
        stopRequested_.store(false);
        busy_ = true;
    }
    wake_.notify_all();
}

void StepWorker::Keep(StepsWanted kept)
{
    const std::lock_guard lock(mutex_);
    kept_ = kept;
}

std::vector<StepBatch> StepWorker::Stop()
{
    std::unique_lock lock(mutex_);
    stopRequested_.store(true);
    wake_.notify_all();
    wake_.wait(lock, [this] { return !busy_; });
    // Cleared only once the worker is idle; any sooner, the run could miss the request and go on.
    stopRequested_.store(false);
    std::vector<StepBatch> finished(std::make_move_iterator(done_.begin()), std::make_move_iterator(done_.end()));
    done_.clear();
    return finished;
}

std::vector<StepBatch> StepWorker::TakeFinished()
{
    std::vector<StepBatch> finished;
    {
        const std::lock_guard lock(mutex_);
        finished.assign(std::make_move_iterator(done_.begin()), std::make_move_iterator(done_.end()));
        done_.clear();
    }
    wake_.notify_all();
    return finished;
}

bool StepWorker::Busy() const
{
    const std::lock_guard lock(mutex_);
    return busy_;
}

void StepWorker::Work()
{
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return quitting_ || next_; });
        if (quitting_)
            return;
        StepBatch first = std::move(*next_);
        next_.reset();
        const std::int64_t batchSteps = batchSteps_, totalSteps = totalSteps_;
        // The steps must round as the thread that started the run would.
        _FPU_SETCW(control_);
        lock.unlock();
        RunBatches(std::move(first), batchSteps, totalSteps);
    }
}

void StepWorker::RunBatches(StepBatch batch, std::int64_t batchSteps, std::int64_t totalSteps)
{
    for (std::int64_t left = totalSteps;;) {
        batch.Run(&stopRequested_);
        // A batch may end short of its limit, so the steps really taken are subtracted: of 250
        // steps, full batches of 100 leave 150, then 50, which limits the third.
        left -= batch.Done();
        const bool last = batch.Fault() || left <= 0 || stopRequested_.load();
        std::unique_lock lock(mutex_);
        // The next batch is begun once there is room for this one, so that it keeps what was
        // wanted while the worker waited.
        if (!last)
            wake_.wait(lock, [this] { return done_.size() < MostWaiting || stopRequested_.load(); });
        const bool stopping = last || stopRequested_.load();
        const StepsWanted kept = kept_;
        lock.unlock();
        std::optional<StepBatch> following;
        // Built before batch is moved into the queue, and without the lock, so that Keep and
        // TakeFinished need not wait for it.
        if (!stopping)
            following.emplace(batch.Next(std::min(batchSteps, left), kept));
        lock.lock();
        // A batch cut short before its first step adds nothing.
        const bool added = batch.Done() > 0 || batch.Fault();
        if (added)
            done_.push_back(std::move(batch));
        // Changed under the same lock as the push, so when Stop sees the worker idle, the last
        // batch is already in done_.
        if (stopping)
            busy_ = false;
        lock.unlock();
        if (stopping)
            wake_.notify_all();
        if (added)
            finished_();
        if (stopping)
            return;
        batch = std::move(*following);
    }
}

} // namespace taon
