#include "dynamics/threading_choice.h"

#include <algorithm>

namespace taon {

ThreadingChoice::ThreadingChoice(int mostThreads)
{
    mostThreads = std::max(1, mostThreads);
    for (int threads = 1; threads < mostThreads && rungCount_ < MostRungs - 1; threads *= 2)
        rungs_[rungCount_++] = threads;
    rungs_[rungCount_++] = mostThreads;
}

int ThreadingChoice::SizeClass(int pairs) { return std::clamp(pairs / 24, 0, 47); }

// The rung with the shortest recent time, or -1 before any was tried. Tried rungs are 0 and up
// without a gap.
int ThreadingChoice::Fastest(const Record& record)
{
    int fastest = -1;
    for (int rung = 0; rung < MostRungs && record.seconds[rung] != 0; ++rung)
        if (fastest < 0 || record.seconds[rung] < record.seconds[fastest])
            fastest = rung;
    return fastest;
}

int ThreadingChoice::RungOf(int threads) const
{
    return static_cast<int>(std::find(rungs_.begin(), rungs_.begin() + rungCount_, threads) - rungs_.begin());
}

int ThreadingChoice::Threads(int pairs)
{
    Record& record = bySize_[SizeClass(pairs)];
    ++record.passes;
    const int fastest = Fastest(record);
    if (fastest < 0)
        return rungs_[0];
    const bool higherUntried = fastest + 1 < rungCount_ && record.seconds[fastest + 1] == 0;
    if (higherUntried)
        return rungs_[fastest + 1];
    if (record.passes % RetryEvery != 0 || rungCount_ == 1)
        return rungs_[fastest];
    const bool tryMore = (record.passes / RetryEvery) % 2 == 1;
    const int neighbour = (tryMore && fastest + 1 < rungCount_) || fastest == 0 ? fastest + 1 : fastest - 1;
    return rungs_[neighbour];
}

void ThreadingChoice::Timed(int pairs, int threads, double seconds)
{
    const int rung = RungOf(threads);
    if (rung == rungCount_)
        return;
    double& average = bySize_[SizeClass(pairs)].seconds[rung];
    average = average == 0 ? seconds : 0.75 * average + 0.25 * seconds;
}

} // namespace taon
