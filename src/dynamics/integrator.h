#pragma once

#include <array>

#include "dynamics/laws.h"
#include "model/taon_state.h"

namespace taon {

struct StepOptions {
    Law law = Law::E;
    bool cool = false;     // damp every velocity by 0.99 per step
    bool blockade = false; // slots 41-44 move along x only, slots 45-48 stay put

    friend bool operator==(const StepOptions&, const StepOptions&) = default;
};

Extended CoolFactor(bool cool);

// The slots a step treats alike, first to last. Blockade holds the last eight: the first four of
// them move along x only, after the free slots have moved; the last four stay where they are.
struct SlotRange {
    int first, last;
};
constexpr SlotRange FreeSlots(int count, bool blockade) { return {1, blockade ? count - 8 : count}; }
constexpr SlotRange AlongXSlots(int count) { return {count - 7, count - 4}; }

// The accelerations a step integrated, by axis and slot: all three components of every slot it
// moved freely, the x component of the slots Blockade lets move along x. Other entries keep what
// they held.
struct StepAccelerations {
    std::array<ExtendedSlots, 3> byAxis{};
    ExtendedSlots& operator[](Axis axis) { return byAxis[static_cast<int>(axis)]; }
    const ExtendedSlots& operator[](Axis axis) const { return byAxis[static_cast<int>(axis)]; }
};

// One semi-implicit Euler step of all present taons, committed at its end (positions and picture
// points alike). This is the plain
// reference form, component by component. On a FloatError the state keeps what the step had
// written so far. When accelerations is given, each force is also written there as it is computed.
void IntegrateStepLiteral(TaonState& state, PicturePoints& points, const StepOptions& options,
                          StepAccelerations* accelerations = nullptr);

} // namespace taon
