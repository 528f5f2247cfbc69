#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/taon_state.h"

namespace taon {

// The paths of the taons over their last steps: one frame per step with the picture point of
// every present slot, the newest N frames kept in a ring. Memory stays at N frames of 48 points.
class TrailStore {
public:
    struct Point {
        double x = 0, y = 0, z = 0;
    };
    struct Frame {
        std::array<Point, MaxTaons + 1> points{}; // by slot; entry 0 unused
        std::bitset<MaxTaons + 1> present;
    };

    static constexpr int DefaultLength = 2000;
    // What the frames may take: the ring grows as a vector does, to at most twice its length.
    static constexpr std::size_t MemoryBudget = std::size_t(96) << 20;
    static constexpr int MaxLength = int(MemoryBudget / (2 * sizeof(Frame)));

    explicit TrailStore(int length = DefaultLength);

    // Keeps the newest length frames (1 to MaxLength) and drops the others.
    void SetLength(int length);
    int Length() const { return length_; }

    // Adds the frame of the step just done.
    void Record(const TaonState& state, const PicturePoints& points);
    void Clear();

    int FrameCount() const { return count_; }
    // Age 0 is the newest frame, FrameCount() - 1 the oldest.
    const Frame& FrameAt(int age) const;
    // Frames are numbered 1, 2, ... as they are recorded, across Clear and SetLength, so that
    // whoever keeps something per frame can tell the new ones; the newest frame has this number.
    std::uint64_t NewestNumber() const { return recorded_; }

private:
    int length_;
    std::vector<Frame> ring_; // grows up to length_, then is reused
    int newest_ = -1;
    int count_ = 0;
    std::uint64_t recorded_ = 0;
};

} // namespace taon
