/*
 * Keeps the process-wide number of step threads, which starts as the usable cores and stays from 1
 * to MostStepThreads.
 */
#include "dynamics/step_threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>

namespace taon {

namespace {

std::atomic<int>& ChosenThreads()
{
    // The affinity is read on the first call only; a later change of it does not alter the number.
    static std::atomic<int> threads{UsableCores()};
    return threads;
}

} // namespace

int AffinityCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return std::max(CPU_COUNT(&cores), 1);
}

int UsableCores() { return std::min(AffinityCores(), MostStepThreads); }

int StepThreads() { return ChosenThreads().load(std::memory_order_relaxed); }

void SetStepThreads(int threads) { ChosenThreads().store(std::clamp(threads, 1, MostStepThreads)); }

} // namespace taon
