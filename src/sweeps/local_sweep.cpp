/*
 * Performs the runs a sweep folder lacks on worker threads while the calling thread watches over
 * them. The workers draw runs from a shared counter and enter results in progress under a lock;
 * the calling thread alone calls stopRequested and onProgress, and passes a stop on through a
 * flag. Once the workers are joined it reports a last time.
 */
#include "sweeps/local_sweep.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "sweeps/sweep_run.h"

namespace taon {

LocalSweepProgress RunLocalSweep(const SweepGrid& grid, const SweepFolder& folder, int jobs,
                                 const std::function<bool()>& stopRequested,
                                 const std::function<void(const LocalSweepProgress&)>& onProgress)
{
    LocalSweepProgress progress;
    progress.total = grid.RunCount();
    // Filled before the threads start and not changed after, so the workers read it without the
    // lock.
    std::vector<std::int64_t> pending;
    for (std::int64_t run = 1; run <= grid.RunCount(); ++run) {
        if (folder.HasRow(run))
            ++progress.doneBefore;
        else
            pending.push_back(run);
    }

    std::mutex guard; // over progress
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::atomic<int> working{0};
    const auto work = [&] {
        const std::function<bool()> stopping = [&] { return stop.load(std::memory_order_relaxed); };
        // fetch_add gives each worker a different index. With three runs pending, indices 0 to 2
        // are performed and a draw of 3 or more ends the worker.
        for (std::size_t k; !stopping() && (k = next.fetch_add(1)) < pending.size();) {
            // An exception that left the thread's function would end the whole process, so it
            // becomes an entry in errors and the worker goes on to the next run.
            try {
                const std::optional<SweepRunOutcome> outcome = PerformSweepRun(grid, pending[k], folder, stopping);
                const std::lock_guard lock(guard);
                if (outcome) {
                    ++progress.done;
                    progress.faulted += outcome->exitStatus != 0;
                }
            } catch (const std::exception& error) {
                const std::lock_guard lock(guard);
                progress.errors.push_back("run " + std::to_string(pending[k]) + ": " + error.what());
            }
        }
        working.fetch_sub(1);
    };
    // Eight jobs with three runs pending give three threads, and zero jobs count as one. With
    // nothing pending there are no threads, and the loop below is skipped.
    const int threads = static_cast<int>(std::min<std::size_t>(std::max(jobs, 1), pending.size()));
    // Set before the first thread starts: a worker that finished earlier would have its countdown
    // overwritten, and the loop below would never end.
    working.store(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    while (working.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (stopRequested())
            stop.store(true);
        const std::lock_guard lock(guard);
        // Called with the lock held, so workers wait to enter a result until onProgress returns.
        onProgress(progress);
    }
    for (std::thread& worker : workers)
        worker.join();
    // A stop asked for after the last run was done does not count: 4 done before plus 6 done now
    // out of 10 is a whole sweep.
    progress.stopped = stop.load() && progress.doneBefore + progress.done < progress.total;
    onProgress(progress);
    return progress;
}

} // namespace taon
