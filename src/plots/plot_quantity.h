#pragma once

#include <string>

#include "dynamics/probe.h"
#include "model/taon_state.h"

namespace taon {

// What a plot can follow over a run.
enum class QuantityKind {
    CmDistance,   // the probe's "Long Vector Cm"
    CmSpeed,      // the probe's "Speed Cm"
    SlotX,        // X of one slot
    SlotY,        // Y of one slot
    SlotZ,        // Z of one slot
    SlotSpeed,    // sqrt(V^2 + U^2 + W^2) of one slot
    SlotDistance, // the distance between two slots
    PresentCount, // how many slots hold a taon
    KineticSum,   // the sum over present taons of A (V^2 + U^2 + W^2) / 2
};

struct PlotQuantity {
    QuantityKind kind = QuantityKind::KineticSum;
    int slot = 1;      // for the quantities of one slot, and the first of two
    int otherSlot = 2; // the second slot of SlotDistance
};

// "Long Vector Cm", "X of taon 5", "Distance of taons 1 and 2", ...
std::string QuantityName(const PlotQuantity& quantity);

// The quantity's value in the state a step left. A slot that holds no taon has no position or
// speed: NaN. Arithmetic faults are not reported here; they show as INF or NaN.
Extended SampleQuantity(const PlotQuantity& quantity, const TaonState& state, const ProbeValues& probe);

} // namespace taon
