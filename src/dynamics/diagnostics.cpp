/*
 * Sums the energy, momentum and angular momentum of the present taons and judges which of them the
 * settings conserve. Diagnose first fixes how many axes each slot moves along, gathers sums and
 * accelerations in one pass over the pairs, derives the energy correction from those
 * accelerations, and last has JudgeConservation collect the reasons against conservation.
 * AnnihilationWatch runs beside the steps; the step it notes can be handed to Diagnose as one such
 * reason.
 */
#include "dynamics/diagnostics.h"

#include <cfenv>
#include <cmath>
#include <cstring>

#include "dynamics/law_descriptor.h"

namespace taon {

namespace {

// How many of the slot's components a step moves: all three, x alone or none.
int MovingAxes(int slot, const TaonState& state, bool blockade)
{
    if (slot <= FreeSlots(state.Count, blockade).last)
        return Axes;
    // The result serves as a loop bound over the axes, so 1 must mean x, the axis at index 0.
    return slot <= AlongXSlots(state.Count).last ? 1 : 0;
}

// Compares the 10 value bytes and leaves out the unused rest of the type. Unlike ==, a NaN equals
// its own pattern, and 0 differs from -0.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Whether the moving taons that act on others all have one B; held taons are a fixed field
// whatever their B.
bool OneActingB(const TaonState& state, bool blockade)
{
    std::optional<Extended> b;
    for (int slot = 1; slot <= state.Count; ++slot) {
        if (!state.Present[slot] || state.A[slot] == 0 || MovingAxes(slot, state, blockade) == 0)
            continue;
        if (b && !SameBits(*b, state.B[slot]))
            return false;
        b = state.B[slot];
    }
    return true;
}

void AddReason(Conservation& kept, const std::string& reason)
{
    // Reads conserved before clearing it: the first reason stands alone, later ones follow after
    // "; ".
    kept.reason += kept.conserved ? reason : "; " + reason;
    kept.conserved = false;
}

void JudgeConservation(const TaonState& state, const StepOptions& options, AnnihilationStep annihilated,
                       Diagnostics& d)
{
    if (!OneActingB(state, options.blockade))
        for (Conservation* kept : {&d.energyKept, &d.momentumKept, &d.angularMomentumKept})
            AddReason(*kept, "the acting taons have different B");
    if (options.cool)
        for (Conservation* kept : {&d.energyKept, &d.momentumKept, &d.angularMomentumKept})
            AddReason(*kept, "Cool is on");
    // Energy is spared here: a fixed outside field keeps it, but takes up momentum and angular
    // momentum.
    if (options.blockade)
        for (Conservation* kept : {&d.momentumKept, &d.angularMomentumKept})
            AddReason(*kept, "Blockade holds taons in place");
    if (annihilated)
        for (Conservation* kept : {&d.energyKept, &d.momentumKept, &d.angularMomentumKept})
            AddReason(*kept, "annihilation removed taons at step " + std::to_string(*annihilated));
}

} // namespace

std::optional<Extended> RelativeEnergyError(Extended energy, Extended firstEnergy)
{
    if (firstEnergy == 0)
        return std::nullopt;
    return std::abs(energy - firstEnergy) / std::abs(firstEnergy);
}

Diagnostics Diagnose(const TaonState& s, const StepOptions& options, AnnihilationStep annihilated)
{
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    const LawDescriptor& law = DescriptorOf(options.law);
    const ExtendedSlots* position[Axes] = {&s.X, &s.Y, &s.Z};
    const ExtendedSlots* velocity[Axes] = {&s.V, &s.U, &s.W};
    Diagnostics d;
    SlotArray<std::array<Extended, Axes>> acceleration{};
    SlotArray<int> moving{};
    for (int slot = 1; slot <= s.Count; ++slot)
        moving[slot] = s.Present[slot] ? MovingAxes(slot, s, options.blockade) : 0;

    for (int i = 1; i <= s.Count; ++i) {
        if (!s.Present[i])
            continue;
        for (int c = 0; c < moving[i]; ++c)
            d.kinetic += s.A[i] * (*velocity[c])[i] * (*velocity[c])[i] / 2;
        for (int c = 0; c < Axes; ++c) {
            // The cyclic next axes give the cross product: for c = 0 they are 1 and 2, so the x
            // component is A (Y W - Z U).
            const int c1 = (c + 1) % Axes, c2 = (c + 2) % Axes;
            d.momentum[c] += s.A[i] * (*velocity[c])[i];
            d.angularMomentum[c] +=
                s.A[i] * ((*position[c1])[i] * (*velocity[c2])[i] - (*position[c2])[i] * (*velocity[c1])[i]);
        }
        // Starting at i + 1 meets each pair once, so its potential counts once and both
        // accelerations are updated together.
        for (int k = i + 1; k <= s.Count; ++k) {
            if (!s.Present[k] || (moving[i] == 0 && moving[k] == 0))
                continue;
            std::array<Extended, Axes> difference;
            for (int c = 0; c < Axes; ++c)
                difference[c] = (*position[c])[i] - (*position[c])[k];
            const Extended r = std::sqrt(difference[0] * difference[0] + difference[1] * difference[1] +
                                         difference[2] * difference[2]);
            // The field of a held taon is its own B's; two moving taons share one when energy exists.
            const Extended b = moving[k] == 0 ? s.B[k] : s.B[i];
            d.potential -= s.A[i] * s.A[k] * law.potential(r, b);
            // Dividing by r here lets the multiplication by difference below yield the direction.
            // The A and B passed are those of the other taon, the source of the pull.
            const Extended onI = law.radialFactor(r, s.A[k], s.B[k]) / r;
            const Extended onK = law.radialFactor(r, s.A[i], s.B[i]) / r;
            for (int c = 0; c < Axes; ++c) {
                acceleration[i][c] += onI * difference[c];
                // difference points from k to i, so k takes the opposite sign.
                acceleration[k][c] -= onK * difference[c];
            }
        }
    }
    d.energy = d.kinetic + d.potential;
    Extended power = 0;
    for (int slot = 1; slot <= s.Count; ++slot)
        for (int c = 0; c < moving[slot]; ++c)
            power += s.A[slot] * (*velocity[c])[slot] * acceleration[slot][c];
    // With Dt = 0.02 and power = 3 this adds 0.01 * 3 = 0.03 to the energy.
    d.correctedEnergy = d.energy + s.Dt / 2 * power;
    JudgeConservation(s, options, annihilated, d);
    // Must follow the last arithmetic above, whose flags it discards; it sets the saved flags
    // without raising them as exceptions.
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    return d;
}

void AnnihilationWatch::Start(const TaonState& state, AnnihilationStep firstRemoval)
{
    present_ = CountPresent(state);
    firstRemoval_ = firstRemoval;
}

void AnnihilationWatch::AfterStep(const TaonState& state, std::int64_t step)
{
    const int present = CountPresent(state);
    // Compares with the previous call, so skipping steps would date a removal too late. Counts 10,
    // 10, 8 after steps 1 to 3 note step 3, and a later drop leaves it.
    if (present < present_ && !firstRemoval_)
        firstRemoval_ = step;
    present_ = present;
}

} // namespace taon
