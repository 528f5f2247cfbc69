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

// A component held per slot, committed and in its working copy.
struct ComponentPair {
    ExtendedSlots TaonState::*committed;
    ExtendedSlots TaonState::*working;
};

// The per-slot components by axis (0, 1, 2: x, y, z), so that code treating the axes alike is one loop.
inline constexpr int Axes = 3;
inline constexpr std::array<ComponentPair, Axes> PositionComponents{
    {{&TaonState::X, &TaonState::WorkX}, {&TaonState::Y, &TaonState::WorkY}, {&TaonState::Z, &TaonState::WorkZ}}};
inline constexpr std::array<ComponentPair, Axes> VelocityComponents{
    {{&TaonState::V, &TaonState::WorkV}, {&TaonState::U, &TaonState::WorkU}, {&TaonState::W, &TaonState::WorkW}}};
inline constexpr std::array<ExtendedSlots TaonState::*, Axes> PointComponents{&TaonState::PointX, &TaonState::PointY,
                                                                             &TaonState::PointZ};

// The slot's position along the axis becomes value: committed, working copy and picture point.
inline void SetPosition(TaonState& state, int axis, int slot, Extended value)
{
    const ComponentPair position = PositionComponents[axis];
    (state.*position.committed)[slot] = (state.*PointComponents[axis])[slot] = (state.*position.working)[slot] = value;
}

// The slot's velocity along the axis becomes value: committed and working copy.
inline void SetVelocity(TaonState& state, int axis, int slot, Extended value)
{
    const ComponentPair velocity = VelocityComponents[axis];
    (state.*velocity.committed)[slot] = (state.*velocity.working)[slot] = value;
}

enum class SyncScope { AllSlots, PresentSlots };

// Sets the working copies and picture points from the committed positions and velocities.
void SyncCopies(TaonState& state, SyncScope scope);

int CountPresent(const TaonState& state);

} // namespace taon
