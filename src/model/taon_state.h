#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace taon {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the model needs the 80-bit x87 extended type as long double");

inline constexpr int MaxTaons = 48;

// Per-slot arrays are indexed by slot number, 1 to MaxTaons; entry 0 is never used.
template <typename T>
using SlotArray = std::array<T, MaxTaons + 1>;
using Extended = long double;
using ExtendedSlots = SlotArray<Extended>;

// The one working state of the ensemble.
struct TaonState {
    std::int32_t Count = 0;
    Extended AnnDistance = 0;
    Extended Dt = 0;
    // Kept as the raw byte: a file may hold any non-zero value, which counts as set and is saved back.
    std::uint8_t AnnOn = 0;

    ExtendedSlots A{}, B{};
    ExtendedSlots X{}, WorkX{};
    ExtendedSlots Y{}, WorkY{};
    ExtendedSlots Z{}, WorkZ{};
    ExtendedSlots V{}, WorkV{};
    ExtendedSlots U{}, WorkU{};
    ExtendedSlots W{}, WorkW{};
    SlotArray<std::uint8_t> Present{};

    // What the picture draws: the taons' positions, or the spiral's vertices.
    ExtendedSlots PointX{}, PointY{}, PointZ{};

    bool Idle = false;
    bool SpiralMode = false;
    std::int32_t TimeCount = 0;
    std::string FileName;
    std::string StartName;
    std::int32_t FigureKind = 0;
};

enum class SyncScope { AllSlots, PresentSlots };

// Sets the working copies and picture points from the committed positions and velocities.
void SyncCopies(TaonState& state, SyncScope scope);

int CountPresent(const TaonState& state);

} // namespace taon
