#pragma once

#include <array>

namespace taon {

// How many threads pay for a pass depends on its size and on how busy the machine is at the
// moment, so passes with different numbers of threads are timed now and then and the fastest goes
// on. Every number gives the same bits, so the choice changes nothing but the time.
//
// The numbers tried are 1, 2, 4, 8, ... up to the most the step may use, that one included. A size
// starts alone and climbs to the next number as long as the highest tried is the fastest; every
// RetryEvery passes it tries a neighbour of the fastest, alternately one more and one fewer.
class ThreadingChoice {
public:
    explicit ThreadingChoice(int mostThreads);

    // The threads the next pass of this many pairs should take.
    int Threads(int pairs);
    // How long a pass of this many pairs took with that many threads.
    void Timed(int pairs, int threads, double seconds);

    int MostThreads() const { return rungs_[rungCount_ - 1]; }

    static constexpr int RetryEvery = 32;

private:
    static constexpr int MostRungs = 8;
    struct Record {
        std::array<double, MostRungs> seconds{}; // recent average per rung, 0 until tried
        int passes = 0;
    };
    static int SizeClass(int pairs);
    static int Fastest(const Record& record);
    int RungOf(int threads) const;

    std::array<int, MostRungs> rungs_{};
    int rungCount_ = 0;
    std::array<Record, 48> bySize_{};
};

} // namespace taon
