#pragma once

#include <array>
#include <cstdint>

#include "model/picture_points.h"
#include "model/slot_arrays.h"

namespace taon {

// The ensemble and its settings: what a taon file holds and a step reads and writes, with the
// working copies a step runs ahead in. Runs and the document's commands change it.
struct TaonState {
    std::int32_t Count = 0;   // the slots in use: always MaxTaons once set up
    Extended AnnDistance = 0; // annihilation removes like pairs closer than this on every axis
    Extended Dt = 0;          // the time step
    // Whether annihilation is on. Kept as the raw byte: a file may hold any non-zero value, which
    // counts as set and is saved back.
    std::uint8_t AnnOn = 0;

    ExtendedSlots A{}, B{}; // the parameters of each taon's law
    // Committed positions and velocities (V, U, W along x, y, z), each with the working copy that
    // a step advances before it commits.
    ExtendedSlots X{}, WorkX{};
    ExtendedSlots Y{}, WorkY{};
    ExtendedSlots Z{}, WorkZ{};
    ExtendedSlots V{}, WorkV{};
    ExtendedSlots U{}, WorkU{};
    ExtendedSlots W{}, WorkW{};
    SlotArray<std::uint8_t> Present{}; // non-zero where the slot holds a taon
};

// The time step and annihilation distance a new window starts with.
inline constexpr Extended StartDt = 0.0001L;
inline constexpr Extended StartAnnDistance = 0.01L;

// Every per-slot value of the ensemble with its name, for code that copies or compares them all.
struct NamedSlotValues {
    const char* name;
    ExtendedSlots TaonState::*values;
};
inline constexpr std::array<NamedSlotValues, 14> EnsembleSlotValues{{
    {"A", &TaonState::A},         {"B", &TaonState::B},         {"X", &TaonState::X},         {"Y", &TaonState::Y},
    {"Z", &TaonState::Z},         {"V", &TaonState::V},         {"U", &TaonState::U},         {"W", &TaonState::W},
    {"WorkX", &TaonState::WorkX}, {"WorkY", &TaonState::WorkY}, {"WorkZ", &TaonState::WorkZ}, {"WorkV", &TaonState::WorkV},
    {"WorkU", &TaonState::WorkU}, {"WorkW", &TaonState::WorkW},
}};

// A component held per slot, committed and in its working copy.
struct ComponentPair {
    ExtendedSlots TaonState::*committed;
    ExtendedSlots TaonState::*working;
};

// The per-slot components by axis.
inline constexpr std::array<ComponentPair, Axes> PositionComponents{
    {{&TaonState::X, &TaonState::WorkX}, {&TaonState::Y, &TaonState::WorkY}, {&TaonState::Z, &TaonState::WorkZ}}};
inline constexpr std::array<ComponentPair, Axes> VelocityComponents{
    {{&TaonState::V, &TaonState::WorkV}, {&TaonState::U, &TaonState::WorkU}, {&TaonState::W, &TaonState::WorkW}}};

// The slot's position along the axis becomes value: committed, working copy and picture point.
inline void SetPosition(TaonState& state, PicturePoints& points, int axis, int slot, const Extended& value)
{
    const ComponentPair position = PositionComponents[axis];
    CopyExtended((state.*position.committed)[slot], value);
    CopyExtended((points.*PointComponents[axis])[slot], value);
    CopyExtended((state.*position.working)[slot], value);
}

// The slot's velocity along the axis becomes value: committed and working copy.
inline void SetVelocity(TaonState& state, int axis, int slot, const Extended& value)
{
    const ComponentPair velocity = VelocityComponents[axis];
    CopyExtended((state.*velocity.committed)[slot], value);
    CopyExtended((state.*velocity.working)[slot], value);
}

enum class SyncScope { AllSlots, PresentSlots };

// Sets the working copies and picture points from the committed positions and velocities.
void SyncCopies(TaonState& state, PicturePoints& points, SyncScope scope);

int CountPresent(const TaonState& state);

} // namespace taon
