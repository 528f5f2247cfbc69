#pragma once

#include <array>

namespace taon {

// How many threads pay for a pass depends on its size and on how busy the machine is at the
// moment, so passes with different numbers of threads are timed now and then and the fastest goes
// on. Every number gives the same bits, so the choice changes nothing but the time.
//
// The numbers tried are 1, 2, 4, 8, ... up to the most the step may use, that one included. A size
// starts alone and climbs to the next number as long as each is faster than the one before; every
// RetryEvery passes it tries a neighbour of the number in use, alternately one more and one fewer,
// and keeps the faster of the two (more threads by a margin). Only times taken just now are
// compared, as the machine's load changes. On a busy machine single passes vary several times
// over, so a number is judged by blocks of BlockPasses passes. The first pass after a change of
// number is not timed, nor any pass that had to wake helpers: they take a while to wake, which
// says nothing of their speed; a try lasts until it has timed its block, by up to MostPassesMadeUp
// passes more, and a try that could not is made again only at a retry. A try of more threads
// times a block more before the one it is judged by: helpers that have just woken run slower for
// several passes (a tenth to a quarter in the window, 48 taons).
class ThreadingChoice {
public:
    explicit ThreadingChoice(int mostThreads);

    // The threads the next pass of this many pairs should take.
    int Threads(int pairs);
    // How long a pass of this many pairs took with that many threads.
    void Timed(int pairs, int threads, double seconds);
    // A pass whose time tells of waking helpers that had gone to sleep, not of its threads: it is
    // the pass a change of number leaves out, or is left out itself (and a try made longer).
    void Untimed(int pairs);

    int MostThreads() const { return rungs_[rungCount_ - 1]; }

    // Every try costs: passes with fewer threads are slower, and helpers left out long enough go to
    // sleep and must be woken again. Trying every 128 passes made runs at 48 taons 10 to 40 %
    // slower than trying every 1024 (E and PES, the least of 6 repetitions each, three rounds in
    // turns on a shared machine, when helpers slept after 100 us); 1024 passes of 48 taons still
    // take less than a tenth of a second.
    static constexpr int RetryEvery = 1024;
    static constexpr int BlockPasses = 8;
    static constexpr int TrialPasses = BlockPasses + 1;
    static constexpr int MoreThreadsTrialPasses = TrialPasses + BlockPasses;
    static constexpr int MostPassesMadeUp = 192;
    // A try of more threads is kept when it takes at most this part of the time of the number in use.
    static constexpr double MoreThreadsMargin = 0.9;

private:
    static constexpr int MostRungs = 8;
    struct Record {
        std::array<double, MostRungs> seconds{}; // recent average per rung, 0 until a block was timed
        std::array<bool, MostRungs> tried{};     // rungs a try was made of, timed or not
        int current = 0;                         // the rung in use
        double blockSeconds = 0;                 // the passes of the block under way, of lastRung
        int blockPasses = 0;
        int passes = 0;
        int trialRung = 0, trialPassesLeft = 0; // a number being tried and its passes still to go
        int trialPassesMadeUp = 0;               // passes the try added for passes left untimed
        bool trialWarming = false;               // the try's first block, which only warms helpers, is to come
        int lastRung = 0;
        bool untimedPass = false; // the next pass's time is left out
    };
    static int SizeClass(int pairs);
    static void StartBlock(Record& record);
    int NextRung(Record& record) const;
    int RungOf(int threads) const;

    std::array<int, MostRungs> rungs_{};
    int rungCount_ = 0;
    std::array<Record, 48> bySize_{};
};

} // namespace taon
