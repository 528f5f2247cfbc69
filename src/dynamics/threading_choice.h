#pragma once

#include <array>

namespace taon {

// Whether helper threads pay for a pass depends on its size and on how busy the machine is at the
// moment, so passes of both kinds are timed now and then and the faster kind goes on. Both kinds
// give the same bits, so the choice changes nothing but the time.
class ThreadingChoice {
public:
    // Whether the next pass of this many pairs should take the helpers.
    bool WithHelpers(int pairs);
    // How long a pass of this many pairs took, with or without the helpers.
    void Timed(int pairs, bool withHelpers, double seconds);

    // Every this many passes of a size, the slower kind gets another try.
    static constexpr int RetryEvery = 32;

private:
    struct Record {
        std::array<double, 2> seconds{}; // recent average, 0 until tried: alone, with helpers
        int passes = 0;
    };
    static int SizeClass(int pairs);

    std::array<Record, 48> bySize_{};
};

} // namespace taon
