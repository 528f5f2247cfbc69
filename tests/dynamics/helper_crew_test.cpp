#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <thread>

#include "dynamics/helper_crew.h"

namespace taon {

namespace {

// Records which part computed each chunk. The caller can be made to wait until a helper has
// started or finished a chunk, and a helper can be held inside its chunk, to force an interleaving.
struct RecordingJob {
    static constexpr int Chunks = 8;
    std::array<std::array<int, Chunks>, 2> computedBy{};
    std::atomic<int> helperStarted{0}, helperFinished{0};
    std::atomic<bool> helperMayFinish{true};
    std::atomic<int>* callerAwaits = nullptr;
    bool helperFaults = false;

    void ComputeChunk(int chunk, int part)
    {
        if (part == 0 && callerAwaits) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (callerAwaits->load() == 0 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
        }
        if (part != 0) {
            ++helperStarted;
            while (!helperMayFinish.load())
                std::this_thread::yield();
            if (helperFaults) {
                volatile long double zero = 0;
                volatile long double quotient = 1 / zero;
                (void)quotient;
            }
        }
        computedBy[part][chunk] = 1;
        if (part != 0)
            ++helperFinished;
    }
};

TEST(HelperCrew, TheCallerTakesOverAChunkOfAStalledHelper)
{
    HelperCrew<RecordingJob> crew(1);
    RecordingJob& job = crew.FreeJob();
    job.helperMayFinish = false;
    job.callerAwaits = &job.helperStarted;
    std::array<std::uint8_t, HelperCrew<RecordingJob>::MaxChunks> owners{};

    EXPECT_TRUE(crew.Run(RecordingJob::Chunks, owners));
    for (int c = 0; c < RecordingJob::Chunks; ++c) {
        EXPECT_EQ(owners[c], 0) << "chunk " << c;
        EXPECT_EQ(job.computedBy[0][c], 1) << "chunk " << c;
    }

    // The stalled helper still holds that job, so the next one is another. (Once let go, the helper
    // may leave the job at any moment.)
    RecordingJob& next = crew.FreeJob();
    EXPECT_NE(&next, &job);
    job.helperMayFinish = true;
    EXPECT_TRUE(crew.Run(RecordingJob::Chunks, owners));
}

TEST(HelperCrew, ReportsAFaultOfAHelpersChunk)
{
    HelperCrew<RecordingJob> crew(1);
    RecordingJob& job = crew.FreeJob();
    job.callerAwaits = &job.helperFinished;
    job.helperFaults = true;
    std::array<std::uint8_t, HelperCrew<RecordingJob>::MaxChunks> owners{};

    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_FALSE(crew.Run(RecordingJob::Chunks, owners));
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "the helper's flags are its own";
    int byHelper = 0;
    for (int c = 0; c < RecordingJob::Chunks; ++c)
        byHelper += owners[c] == 1 ? job.computedBy[1][c] : 0;
    EXPECT_GE(byHelper, 1);
}

// First stage: chunk c writes c + 1 into its part's storage. Second stage: each chunk adds up
// what the first wrote, read from the owners FirstStageDone was given.
struct StagedJob {
    static constexpr int FirstChunks = 40, SecondChunks = 12, Parts = 8;
    std::array<std::array<int, FirstChunks>, Parts> written{};
    HelperCrew<StagedJob>::Owners firstOwners{};
    std::atomic<bool> stageDone{false};
    std::atomic<int> earlySecondChunks{0};
    std::array<std::array<int, FirstChunks + SecondChunks>, Parts> totals{};

    void ComputeChunk(int chunk, int part)
    {
        if (chunk < FirstChunks) {
            written[part][chunk] = chunk + 1;
            return;
        }
        if (!stageDone.load())
            ++earlySecondChunks;
        int total = 0;
        for (int c = 0; c < FirstChunks; ++c)
            total += written[firstOwners[c]][c];
        totals[part][chunk] = total;
    }

    void FirstStageDone(const HelperCrew<StagedJob>::Owners& owners)
    {
        firstOwners = owners;
        stageDone.store(true);
    }
};

TEST(HelperCrew, TheSecondStageSeesEveryChunkOfTheFirstAndOnlyTheHelpersAskedForTakePart)
{
    HelperCrew<StagedJob> crew(StagedJob::Parts - 1);
    for (int job = 0; job < 50; ++job) {
        StagedJob& staged = crew.FreeJob();
        staged.stageDone = false;
        staged.earlySecondChunks = 0;
        HelperCrew<StagedJob>::Owners owners{};
        // Every other job is for three parts only: the other helpers stay out of it.
        const int parts = job % 2 ? 3 : StagedJob::Parts;
        ASSERT_TRUE(crew.Run(StagedJob::FirstChunks + StagedJob::SecondChunks, StagedJob::FirstChunks, parts, owners));
        EXPECT_EQ(staged.earlySecondChunks.load(), 0);
        for (int c = 0; c < StagedJob::FirstChunks + StagedJob::SecondChunks; ++c)
            ASSERT_LT(owners[c], parts) << "job " << job << ", chunk " << c;
        constexpr int expected = StagedJob::FirstChunks * (StagedJob::FirstChunks + 1) / 2;
        for (int c = StagedJob::FirstChunks; c < StagedJob::FirstChunks + StagedJob::SecondChunks; ++c)
            ASSERT_EQ(staged.totals[owners[c]][c], expected) << "job " << job << ", chunk " << c;
    }
}

} // namespace

} // namespace taon
