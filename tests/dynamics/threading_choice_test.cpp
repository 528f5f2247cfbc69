#include <gtest/gtest.h>

#include "dynamics/threading_choice.h"

namespace taon {

namespace {

// Runs passes of one size whose time depends on the kind chosen; returns how many took helpers.
int PassesWithHelpers(ThreadingChoice& choice, int pairs, int passes, double alone, double withHelpers)
{
    int helped = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const bool helpers = choice.WithHelpers(pairs);
        helped += helpers;
        choice.Timed(pairs, helpers, helpers ? withHelpers : alone);
    }
    return helped;
}

TEST(ThreadingChoice, TriesBothKindsThenKeepsToTheFasterWithAnOccasionalRetry)
{
    ThreadingChoice choice;
    const int passes = 10 * ThreadingChoice::RetryEvery;
    EXPECT_EQ(PassesWithHelpers(choice, 1000, passes, 2e-4, 1e-4), passes - 1 - 10);
    ThreadingChoice other;
    EXPECT_EQ(PassesWithHelpers(other, 1000, passes, 1e-4, 2e-4), 1 + 10);
}

TEST(ThreadingChoice, FollowsAChangeOfLoad)
{
    ThreadingChoice choice;
    PassesWithHelpers(choice, 500, 100, 2e-4, 1e-4);
    // The helpers now lose their core: after a few retries the pass goes alone.
    PassesWithHelpers(choice, 500, 10 * ThreadingChoice::RetryEvery, 2e-4, 6e-4);
    EXPECT_FALSE(choice.WithHelpers(500));
}

TEST(ThreadingChoice, KeepsSizesApart)
{
    ThreadingChoice choice;
    PassesWithHelpers(choice, 1000, 100, 2e-4, 1e-4);
    PassesWithHelpers(choice, 50, 100, 1e-5, 3e-5);
    EXPECT_TRUE(choice.WithHelpers(1000));
    EXPECT_FALSE(choice.WithHelpers(50));
}

} // namespace

} // namespace taon
