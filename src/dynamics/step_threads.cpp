#include "dynamics/step_threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>

namespace taon {

namespace {

std::atomic<int>& ChosenThreads()
{
    static std::atomic<int> threads{UsableCores()};
    return threads;
}

} // namespace

int UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return std::clamp(CPU_COUNT(&cores), 1, MostStepThreads);
}

int StepThreads() { return ChosenThreads().load(std::memory_order_relaxed); }

void SetStepThreads(int threads) { ChosenThreads().store(std::clamp(threads, 1, MostStepThreads)); }

} // namespace taon
