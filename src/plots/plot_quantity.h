#pragma once

#include <string>

#include "dynamics/diagnostics.h"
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
    // The diagnostics of the ensemble under the run's settings (dynamics/diagnostics.h):
    TotalEnergy,         // E
    CorrectedEnergy,     // the energy the step keeps to second order in dt
    RelativeEnergyError, // |E - E0| / |E0|, E0 at the plot's first sample
    Momentum,            // the length of the momentum
    AngularMomentum,     // the length of the angular momentum
};

struct PlotQuantity {
    QuantityKind kind = QuantityKind::KineticSum;
    int slot = 1;      // for the quantities of one slot, and the first of two
    int otherSlot = 2; // the second slot of SlotDistance
};

// "Long Vector Cm", "X of taon 5", "Distance of taons 1 and 2", ...
std::string QuantityName(const PlotQuantity& quantity);

// Whether the quantity is one of the diagnostics, which cost a pass over the pairs.
bool IsDiagnostic(QuantityKind kind);
// Whether its plot reads best on a logarithmic axis: the relative energy error, which spans decades.
inline bool OnLogarithmicAxis(QuantityKind kind) { return kind == QuantityKind::RelativeEnergyError; }

// A diagnostic quantity's value; E0 is the plot's first energy. Whether it is conserved.
Extended DiagnosticValue(QuantityKind kind, const Diagnostics& diagnostics, Extended firstEnergy);
const Conservation& ConservationOf(QuantityKind kind, const Diagnostics& diagnostics);

// The quantity's value in the state a step left (not for the diagnostics). A slot that holds no taon has no position or
// speed: NaN. Arithmetic faults are not reported here; they show as INF or NaN.
Extended SampleQuantity(const PlotQuantity& quantity, const TaonState& state, const ProbeValues& probe);

} // namespace taon
