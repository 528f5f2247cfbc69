/*
 * Checks that a PartPool calls a task once for each part, with part 0 on the calling thread, and
 * that Run returns only after the last part, also after a pause between runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dynamics/part_pool.h"

namespace {

TEST(PartPool, RunsEveryPartOnceAndReturnsWhenAllAreDone)
{
    PartPool pool(3);
    ASSERT_EQ(pool.Parts(), 3);
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> runs(pool.Parts(), 0);
        bool firstOnCaller = false;
        auto task = [&](int part) {
            // A plain int is enough here, as each part writes an element of its own.
            ++runs[part];
            if (part == 0)
                firstOnCaller = std::this_thread::get_id() == caller;
        };
        pool.Run(task);
        ASSERT_EQ(runs, std::vector<int>(3, 1)) << "round " << round;
        ASSERT_TRUE(firstOnCaller);
    }
}

TEST(PartPool, WakesSleepingWorkers)
{
    PartPool pool(2);
    std::atomic<int> done{0};
    auto task = [&](int) { ++done; };
    pool.Run(task);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pool.Run(task);
    // Two runs of two parts each.
    EXPECT_EQ(done.load(), 4);
}

} // namespace
