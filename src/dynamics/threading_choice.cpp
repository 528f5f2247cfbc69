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

int ThreadingChoice::RungOf(int threads) const
{
    return static_cast<int>(std::find(rungs_.begin(), rungs_.begin() + rungCount_, threads) - rungs_.begin());
}

int ThreadingChoice::Threads(int pairs)
{
    Record& record = bySize_[SizeClass(pairs)];
    ++record.passes;
    const int rung = NextRung(record);
    record.untimedPass = rung != record.lastRung;
    if (record.untimedPass)
        StartBlock(record);
    record.lastRung = rung;
    return rungs_[rung];
}

int ThreadingChoice::NextRung(Record& record) const
{
    if (record.trialPassesLeft > 0) {
        --record.trialPassesLeft;
        return record.trialRung;
    }
    const int current = record.current;
    if (record.seconds[current] == 0)
        return current;
    int tried = current;
    // A climb tries each number once: a try that could not time its block (every pass woke
    // helpers) waits for the retry, or it would start over at once, again and again.
    if (current + 1 < rungCount_ && !record.tried[current + 1])
        tried = current + 1;
    else if (record.passes % RetryEvery == 0 && rungCount_ > 1) {
        const bool tryMore = (record.passes / RetryEvery) % 2 == 1;
        tried = (tryMore && current + 1 < rungCount_) || current == 0 ? current + 1 : current - 1;
    }
    if (tried != current) {
        record.trialRung = tried;
        record.trialWarming = tried > current;
        record.trialPassesLeft = (record.trialWarming ? MoreThreadsTrialPasses : TrialPasses) - 1;
        record.trialPassesMadeUp = 0;
        record.tried[tried] = true;
    }
    return tried;
}

void ThreadingChoice::StartBlock(Record& record)
{
    record.blockSeconds = 0;
    record.blockPasses = 0;
}

void ThreadingChoice::Untimed(int pairs)
{
    Record& record = bySize_[SizeClass(pairs)];
    if (record.untimedPass) {
        record.untimedPass = false;
        return;
    }
    // Woken helpers can take many passes to come (up to 9 ms in a virtual machine, 226 passes):
    // a try makes up for the passes it leaves out, up to a bound, so that it still ends with a
    // timed block.
    if (record.lastRung != record.current && record.trialPassesMadeUp < MostPassesMadeUp) {
        ++record.trialPassesLeft;
        ++record.trialPassesMadeUp;
    }
}

void ThreadingChoice::Timed(int pairs, int threads, double seconds)
{
    Record& record = bySize_[SizeClass(pairs)];
    const int rung = RungOf(threads);
    if (rung == rungCount_)
        return;
    if (record.untimedPass || rung != record.lastRung) {
        record.untimedPass = false;
        return;
    }
    record.blockSeconds += seconds;
    if (++record.blockPasses < BlockPasses)
        return;
    const double mean = record.blockSeconds / BlockPasses;
    StartBlock(record);
    double& average = record.seconds[rung];
    if (rung == record.current) {
        average = average == 0 ? mean : 0.5 * average + 0.5 * mean;
        return;
    }
    if (record.trialWarming) {
        record.trialWarming = false;
        return;
    }
    // A try is compared with the number in use, both measured just now. More threads must win
    // clearly: on a busy machine the cost of too many grows faster than the gain of enough.
    average = mean;
    const double bar = rung > record.current ? MoreThreadsMargin : 1.0;
    if (mean < bar * record.seconds[record.current])
        record.current = rung;
}

} // namespace taon
