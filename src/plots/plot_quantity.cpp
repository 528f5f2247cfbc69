/*
 * Gives a plotted quantity its display name and its number. Values come by two paths:
 * SampleQuantity reads the state or the probe directly, while DiagnosticValue picks a figure from
 * Diagnostics the caller has already computed. IsDiagnostic tells the caller which path a kind
 * belongs to, and each path answers NaN for the kinds of the other. ConservationOf goes with the
 * second path and tells whether the chosen figure should stay constant.
 */
#include "plots/plot_quantity.h"

#include <cmath>
#include <limits>

namespace taon {

namespace {

// Adds the squares in the same order as the kinetic sum below. For 1, 2, 2 it gives sqrt((1 + 4) +
// 4) = 3.
Extended Length(Extended a, Extended b, Extended c) { return std::sqrt((a * a + b * b) + c * c); }

std::string SlotText(int slot) { return std::to_string(slot); }

} // namespace

std::string QuantityName(const PlotQuantity& quantity)
{
    switch (quantity.kind) {
    case QuantityKind::CmDistance: return "Long Vector Cm";
    case QuantityKind::CmSpeed: return "Speed Cm";
    case QuantityKind::SlotX: return "X of taon " + SlotText(quantity.slot);
    case QuantityKind::SlotY: return "Y of taon " + SlotText(quantity.slot);
    case QuantityKind::SlotZ: return "Z of taon " + SlotText(quantity.slot);
    case QuantityKind::SlotSpeed: return "Speed of taon " + SlotText(quantity.slot);
    case QuantityKind::SlotDistance:
        return "Distance of taons " + SlotText(quantity.slot) + " and " + SlotText(quantity.otherSlot);
    case QuantityKind::PresentCount: return "Present taons";
    case QuantityKind::KineticSum: return "Kinetic sum";
    case QuantityKind::TotalEnergy: return "Total energy";
    case QuantityKind::CorrectedEnergy: return "Corrected energy";
    case QuantityKind::RelativeEnergyError: return "Relative energy error";
    case QuantityKind::Momentum: return "Momentum";
    case QuantityKind::AngularMomentum: return "Angular momentum";
    }
    // Reached only if the kind holds a number that is none of the enumerators; the name is then
    // empty.
    return {};
}

bool IsDiagnostic(QuantityKind kind)
{
    switch (kind) {
    case QuantityKind::TotalEnergy:
    case QuantityKind::CorrectedEnergy:
    case QuantityKind::RelativeEnergyError:
    case QuantityKind::Momentum:
    case QuantityKind::AngularMomentum: return true;
    default: return false;
    }
}

Extended DiagnosticValue(QuantityKind kind, const Diagnostics& d, Extended firstEnergy)
{
    switch (kind) {
    case QuantityKind::TotalEnergy: return d.energy;
    case QuantityKind::CorrectedEnergy: return d.correctedEnergy;
    // Without a ratio to give, the point becomes NaN instead of a number that could pass for a
    // real error. With a first energy of -10 and an energy of -9.9 the ratio is 0.1 / 10 = 0.01.
    case QuantityKind::RelativeEnergyError: return RelativeEnergyError(d.energy, firstEnergy).value_or(std::numeric_limits<Extended>::quiet_NaN());
    case QuantityKind::Momentum: return Length(d.momentum[0], d.momentum[1], d.momentum[2]);
    case QuantityKind::AngularMomentum:
        return Length(d.angularMomentum[0], d.angularMomentum[1], d.angularMomentum[2]);
    default: return std::numeric_limits<Extended>::quiet_NaN();
    }
}

// The reference points into d, so d must outlive its use.
const Conservation& ConservationOf(QuantityKind kind, const Diagnostics& d)
{
    if (kind == QuantityKind::Momentum)
        return d.momentumKept;
    // The three energy kinds share one verdict, and a kind that is no diagnostic would get it too.
    return kind == QuantityKind::AngularMomentum ? d.angularMomentumKept : d.energyKept;
}

// Slots count from 1 and index the state's arrays as they are, so the caller must keep them within
// 1 to MaxTaons, also for an empty slot.
Extended SampleQuantity(const PlotQuantity& quantity, const TaonState& state, const ProbeValues& probe)
{
    const int i = quantity.slot;
    const int j = quantity.otherSlot;
    constexpr Extended Absent = std::numeric_limits<Extended>::quiet_NaN();
    switch (quantity.kind) {
    case QuantityKind::CmDistance: return probe.CmDistance;
    case QuantityKind::CmSpeed: return probe.CmSpeed;
    case QuantityKind::SlotX: return state.Present[i] ? state.X[i] : Absent;
    case QuantityKind::SlotY: return state.Present[i] ? state.Y[i] : Absent;
    case QuantityKind::SlotZ: return state.Present[i] ? state.Z[i] : Absent;
    case QuantityKind::SlotSpeed: return state.Present[i] ? Length(state.V[i], state.U[i], state.W[i]) : Absent;
    case QuantityKind::SlotDistance:
        // One missing end is enough to leave the distance undefined. For taons at (1, 2, 3) and
        // (2, 4, 5) the differences are -1, -2, -2 and the distance is 3.
        if (!state.Present[i] || !state.Present[j])
            return Absent;
        return Length(state.X[i] - state.X[j], state.Y[i] - state.Y[j], state.Z[i] - state.Z[j]);
    case QuantityKind::PresentCount: return CountPresent(state);
    case QuantityKind::KineticSum: {
        // An empty ensemble sums to 0, not NaN. A taon with A = 2 and velocity (1, 2, 2) adds 2 x
        // 9 / 2 = 9.
        Extended sum = 0;
        for (int slot = 1; slot <= MaxTaons; ++slot)
            if (state.Present[slot])
                sum += state.A[slot] * ((state.V[slot] * state.V[slot] + state.U[slot] * state.U[slot]) +
                                        state.W[slot] * state.W[slot]) / 2;
        return sum;
    }
    case QuantityKind::TotalEnergy:
    case QuantityKind::CorrectedEnergy:
    case QuantityKind::RelativeEnergyError:
    case QuantityKind::Momentum:
    case QuantityKind::AngularMomentum: return Absent; // DiagnosticValue gives them
    }
    return Absent;
}

} // namespace taon
