#pragma once

#include <array>
#include <cstdint>

#include "model/taon_state.h"

namespace taon {

// Everything of the ensemble that a run step reads or writes, and the time count: the per-slot
// values with their working copies and picture points, Present, dt and annihilation. Two
// snapshots are equal when every value has the same bits.
class EnsembleSnapshot {
public:
    EnsembleSnapshot() = default;
    explicit EnsembleSnapshot(const TaonState& state);

    // Writes the snapshot back; the window's own fields (Idle, SpiralMode, names) stay as they are.
    void RestoreInto(TaonState& state) const;

    std::int32_t TimeCount() const { return timeCount_; }
    void SetTimeCount(std::int32_t count) { timeCount_ = count; }

    friend bool operator==(const EnsembleSnapshot& a, const EnsembleSnapshot& b);

private:
    static constexpr std::size_t SlotArrayCount = 17;
    std::array<ExtendedSlots, SlotArrayCount> values_{};
    SlotArray<std::uint8_t> present_{};
    Extended annDistance_ = 0, dt_ = 0;
    std::uint8_t annOn_ = 0;
    std::int32_t count_ = 0;
    std::int32_t timeCount_ = 0;
};

} // namespace taon
