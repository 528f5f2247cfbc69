#include <gtest/gtest.h>

#include <map>

#include "dynamics/threading_choice.h"

namespace taon {

namespace {

// Runs passes of one size whose time depends on the threads chosen; returns how many took more
// than one, and counts how many took each number in taken when given.
template <typename SecondsOf>
int PassesWithHelpers(ThreadingChoice& choice, int pairs, int passes, SecondsOf secondsOf,
                      std::map<int, int>* taken = nullptr)
{
    int helped = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int threads = choice.Threads(pairs);
        helped += threads > 1;
        if (taken)
            ++(*taken)[threads];
        choice.Timed(pairs, threads, secondsOf(threads));
    }
    return helped;
}

// Alone or with one helper.
int PassesWithHelpers(ThreadingChoice& choice, int pairs, int passes, double alone, double withHelpers)
{
    return PassesWithHelpers(choice, pairs, passes, [&](int threads) { return threads > 1 ? withHelpers : alone; });
}

TEST(ThreadingChoice, TriesBothKindsThenKeepsToTheFasterWithAnOccasionalRetry)
{
    ThreadingChoice choice(2);
    const int passes = 10 * ThreadingChoice::RetryEvery;
    // A first block alone, then the helpers' try; each retry lasts its passes, and the last starts
    // on the last pass. With helpers, the retries are of fewer threads; alone, of more.
    constexpr int retriesOfFewer = 9 * ThreadingChoice::TrialPasses + 1;
    EXPECT_EQ(PassesWithHelpers(choice, 1000, passes, 2e-4, 1e-4),
              passes - ThreadingChoice::BlockPasses - retriesOfFewer);
    ThreadingChoice other(2);
    constexpr int retriesOfMore = 9 * ThreadingChoice::MoreThreadsTrialPasses + 1;
    EXPECT_EQ(PassesWithHelpers(other, 1000, passes, 1e-4, 2e-4),
              ThreadingChoice::MoreThreadsTrialPasses + retriesOfMore);
}

TEST(ThreadingChoice, FollowsAChangeOfLoad)
{
    ThreadingChoice choice(2);
    PassesWithHelpers(choice, 500, 100, 2e-4, 1e-4);
    // The helpers now lose their core: after a few retries the pass goes alone.
    PassesWithHelpers(choice, 500, 10 * ThreadingChoice::RetryEvery, 2e-4, 6e-4);
    EXPECT_EQ(choice.Threads(500), 1);
}

// The first pass after a change of number wakes helpers that were asleep: its time must not count.
TEST(ThreadingChoice, LeavesOutTheFirstPassOfATry)
{
    ThreadingChoice choice(2);
    int last = 1;
    const int passes = 10 * ThreadingChoice::RetryEvery;
    const int helped = PassesWithHelpers(choice, 1000, passes, [&](int threads) {
        const bool waking = threads > 1 && last == 1;
        last = threads;
        return threads > 1 ? (waking ? 1e-3 : 1e-4) : 2e-4;
    });
    EXPECT_GT(helped, passes * 3 / 4);
}

TEST(ThreadingChoice, KeepsSizesApart)
{
    ThreadingChoice choice(2);
    PassesWithHelpers(choice, 1000, 100, 2e-4, 1e-4);
    PassesWithHelpers(choice, 50, 100, 1e-5, 3e-5);
    EXPECT_EQ(choice.Threads(1000), 2);
    EXPECT_EQ(choice.Threads(50), 1);
}

// On a busy machine a few helpers may pay where every core does not: the pass climbs 1, 2, 4, 8,
// settles on the fastest and never tries a number beyond the first that was slower.
TEST(ThreadingChoice, ClimbsToTheFastestNumberOfThreadsAndNoFurther)
{
    ThreadingChoice choice(15);
    EXPECT_EQ(choice.MostThreads(), 15);
    const std::map<int, double> seconds{{1, 100e-6}, {2, 60e-6}, {4, 40e-6}, {8, 50e-6}, {15, 200e-6}};
    std::map<int, int> taken;
    const int passes = 10 * ThreadingChoice::RetryEvery;
    // Eight threads have a lucky pass now and then, as on a busy machine: still slower on the whole.
    int eights = 0;
    const auto secondsOf = [&](int threads) {
        return threads == 8 && ++eights % 4 == 0 ? 5e-6 : seconds.at(threads) + (threads == 8 ? 10e-6 : 0);
    };
    PassesWithHelpers(choice, 1000, passes, secondsOf, &taken);
    EXPECT_EQ(taken[15], 0);
    EXPECT_EQ(taken[1], ThreadingChoice::BlockPasses);
    // The climb's tries of 2 and 8, then five retries of each.
    EXPECT_LE(taken[2] + taken[8],
              (2 + 5) * ThreadingChoice::MoreThreadsTrialPasses + 5 * ThreadingChoice::TrialPasses);
    EXPECT_EQ(taken[4], passes - taken[1] - taken[2] - taken[8]);
}

// More threads that are only a little faster do not pay for the cores they take from others.
TEST(ThreadingChoice, KeepsFewerThreadsUnlessMoreAreClearlyFaster)
{
    ThreadingChoice choice(4);
    std::map<int, int> taken;
    const int passes = 10 * ThreadingChoice::RetryEvery;
    const std::map<int, double> seconds{{1, 100e-6}, {2, 60e-6}, {4, 57e-6}};
    PassesWithHelpers(choice, 1000, passes, [&](int threads) { return seconds.at(threads); }, &taken);
    EXPECT_GT(taken[2], passes * 3 / 4);
}

// A try of more threads wakes the helpers the number in use leaves asleep, which can take several
// passes to come, in a virtual machine well over a hundred; the step reports those passes untimed,
// and the try is still judged.
TEST(ThreadingChoice, JudgesATryOfMoreThreadsWhoseHelpersTakePassesToWake)
{
    for (const int passesToWake : {3, 150}) {
        SCOPED_TRACE(passesToWake);
        ThreadingChoice choice(15);
        std::map<int, double> seconds{{1, 100e-6}, {2, 60e-6}, {4, 40e-6}, {8, 30e-6}, {15, 29e-6}};
        std::map<int, int> taken;
        int awake = 1, waking = 0;
        const auto run = [&](int passes) {
            taken.clear();
            for (int pass = 0; pass < passes; ++pass) {
                const int threads = choice.Threads(1000);
                ++taken[threads];
                if (threads > awake)
                    waking = passesToWake;
                awake = threads; // helpers left out go to sleep
                if (waking > 0) {
                    --waking;
                    choice.Untimed(1000);
                } else {
                    choice.Timed(1000, threads, seconds.at(threads));
                }
            }
        };
        // Every core is hardly faster than eight: after the climb, eight it is.
        run(2 * ThreadingChoice::RetryEvery);
        run(ThreadingChoice::RetryEvery);
        EXPECT_GT(taken[8], ThreadingChoice::RetryEvery * 3 / 4);
        // Then every core becomes clearly faster: the next tries of more threads find it.
        seconds[15] = 20e-6;
        run(4 * ThreadingChoice::RetryEvery);
        run(ThreadingChoice::RetryEvery);
        EXPECT_GT(taken[15], ThreadingChoice::RetryEvery * 3 / 4);
    }
}

// Helpers that have just woken run slower for a while (their caches are cold, their cores just
// granted): a try of more threads is judged after that, not by its first passes.
TEST(ThreadingChoice, JudgesATryOfMoreThreadsOnceItsHelpersHaveWarmedUp)
{
    ThreadingChoice choice(15);
    const std::map<int, double> seconds{{1, 100e-6}, {2, 60e-6}, {4, 40e-6}, {8, 30e-6}, {15, 20e-6}};
    std::map<int, int> taken;
    int last = 1, coldPasses = 0;
    const int passes = 4 * ThreadingChoice::RetryEvery;
    PassesWithHelpers(choice, 1000, passes, [&](int threads) {
        if (threads > last)
            coldPasses = ThreadingChoice::BlockPasses;
        last = threads;
        return coldPasses-- > 0 ? 2 * seconds.at(threads) : seconds.at(threads);
    }, &taken);
    EXPECT_GT(taken[15], passes * 3 / 4);
}

// Passes further apart than helpers spin (a paced run in the window), or whose helpers never get a
// core in time: every pass with helpers has to wake one, so a try of more threads is never timed.
// Such a try must end in the number in use, not start over at once and keep the run on it.
TEST(ThreadingChoice, GoesBackToTheNumberInUseWhenATryIsNeverTimed)
{
    ThreadingChoice choice(15);
    std::map<int, int> taken;
    const int passes = 4 * ThreadingChoice::RetryEvery;
    for (int pass = 0; pass < passes; ++pass) {
        const int threads = choice.Threads(1000);
        ++taken[threads];
        if (threads > 1)
            choice.Untimed(1000);
        else
            choice.Timed(1000, threads, 100e-6);
    }
    EXPECT_GT(taken[1], passes * 3 / 4);
}

// A machine whose cores are not all powers of two: every number up to the most is reachable.
TEST(ThreadingChoice, TakesEveryCoreWhenEachMoreIsFaster)
{
    ThreadingChoice choice(6);
    std::map<int, int> taken;
    PassesWithHelpers(choice, 1000, 100, [](int threads) { return 1e-3 / threads; }, &taken);
    EXPECT_EQ(taken.size(), 4u) << "1, 2, 4 and 6";
    EXPECT_EQ(choice.Threads(1000), 6);
}

} // namespace

} // namespace taon
