#include <gtest/gtest.h>

#include <sched.h>

#include "dynamics/step_threads.h"

namespace taon {

namespace {

// The cores come from the affinity, which may be narrower than the machine.
TEST(StepThreads, UsableCoresFollowTheAffinity)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(UsableCores(), std::min(CPU_COUNT(&before), MostStepThreads));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int narrowed = UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(narrowed, 1);
}

} // namespace

} // namespace taon
