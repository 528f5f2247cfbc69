#pragma once

#include <array>
#include <cstdint>

#include "model/taon_state.h"

namespace taon {

// Everything that a run step reads or writes, and the time count: the ensemble's per-slot values
// with their working copies, Present, dt and annihilation, and the picture points. Two snapshots
// are equal when every value has the same bits.
class EnsembleSnapshot {
public:
    EnsembleSnapshot() = default;
    EnsembleSnapshot(const TaonState& state, const PicturePoints& points, std::int32_t timeCount);

    // Writes the snapshot back.
    void RestoreInto(TaonState& state, PicturePoints& points, std::int32_t& timeCount) const;

    friend bool operator==(const EnsembleSnapshot& a, const EnsembleSnapshot& b);

private:
    std::array<ExtendedSlots, EnsembleSlotValues.size()> values_{};
    PicturePoints points_{};
    SlotArray<std::uint8_t> present_{};
    Extended annDistance_ = 0, dt_ = 0;
    std::uint8_t annOn_ = 0;
    std::int32_t count_ = 0;
    std::int32_t timeCount_ = 0;
};

} // namespace taon
