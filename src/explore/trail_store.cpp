/*
 * Keeps the newest frames in a ring that grows one frame at a time up to length_ and then
 * overwrites its oldest entry. Record advances newest_, and FrameAt counts back from it.
 */
#include "explore/trail_store.h"

#include <algorithm>

namespace taon {

TrailStore::TrailStore(int length) : length_(std::clamp(length, 1, MaxLength)) {}

void TrailStore::SetLength(int length)
{
    length = std::clamp(length, 1, MaxLength);
    if (length == length_)
        return;
    // The kept frames, oldest first, become the start of the new ring.
    std::vector<Frame> kept;
    const int keep = std::min(count_, length);
    kept.reserve(static_cast<std::size_t>(keep));
    for (int age = keep - 1; age >= 0; --age)
        kept.push_back(FrameAt(age));
    ring_ = std::move(kept);
    ring_.shrink_to_fit();
    length_ = length;
    count_ = keep;
    // With 5 frames cut to 3, ages 2, 1, 0 land at indices 0, 1, 2; the next Record wraps to index
    // 0, the oldest.
    newest_ = keep - 1;
}

void TrailStore::Record(const TaonState& state, const PicturePoints& points)
{
    newest_ = (newest_ + 1) % length_;
    if (static_cast<int>(ring_.size()) <= newest_)
        ring_.emplace_back();
    Frame& frame = ring_[static_cast<std::size_t>(newest_)];
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        const bool present = state.Present[slot] != 0;
        frame.present[static_cast<std::size_t>(slot)] = present;
        // A reused frame keeps old coordinates in absent slots, so readers must check present
        // first.
        if (present)
            frame.points[slot] = {static_cast<double>(points.X[slot]), static_cast<double>(points.Y[slot]),
                                  static_cast<double>(points.Z[slot])};
    }
    count_ = std::min(count_ + 1, length_);
    ++recorded_;
}

void TrailStore::Clear()
{
    ring_.clear();
    ring_.shrink_to_fit();
    newest_ = -1;
    count_ = 0;
}

const TrailStore::Frame& TrailStore::FrameAt(int age) const
{
    // The remainder can be negative: newest_ 1, age 3 and length 5 give -2, then index 3.
    const int index = ((newest_ - age) % length_ + length_) % length_;
    return ring_[static_cast<std::size_t>(index)];
}

} // namespace taon
