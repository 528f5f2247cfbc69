#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dynamics/integrator.h"
#include "model/taon_state.h"

namespace taon {

// Whether a quantity is conserved for an ensemble under its settings, and why not.
struct Conservation {
    bool conserved = true;
    std::string reason; // "Cool is on; the acting taons have different B", empty when conserved
};

// The conserved quantities of a state under a law. Each law's factor is f = A_k F_b(r), so when
// every moving taon that acts (A != 0) has one B, the taons move as masses A_i in the pair
// potential -A_i A_k phi_b(r):
//   energy  E = sum A_i |v_i|^2 / 2 - sum over pairs A_i A_k phi_b(r_ik),
//   momentum P = sum A_i v_i, angular momentum L = sum A_i r_i x v_i.
// With Blockade the held slots are a fixed outside field and their held components carry no
// kinetic energy; pairs of two held taons, whose energy never changes, are left out.
struct Diagnostics {
    Extended kinetic = 0, potential = 0, energy = 0;
    // The step leaves x_n = x_(n-1) + dt v_n with v_n = v_(n-1) + dt a(x_(n-1)): it conserves
    // E + (dt/2) sum A_i v_i . a_i(x) to second order in dt, where E itself wanders by first order.
    Extended correctedEnergy = 0;
    std::array<Extended, Axes> momentum{}, angularMomentum{};
    Conservation energyKept, momentumKept, angularMomentumKept;
};

// The step of the run whose annihilation first removed taons, when one did.
using AnnihilationStep = std::optional<std::int64_t>;

// One pass over the pairs of present taons with the law's own functions. Faults do not throw: a
// pair that faults makes the sums infinite or NaN. The floating-point flags are left as they were.
Diagnostics Diagnose(const TaonState& state, const StepOptions& options, AnnihilationStep annihilated = {});

// |energy - firstEnergy| / |firstEnergy|; none when the first energy is 0, where an error has no
// relative size.
std::optional<Extended> RelativeEnergyError(Extended energy, Extended firstEnergy);

// Notes the first step whose annihilation removed taons; cheap enough for every step.
class AnnihilationWatch {
public:
    // From the state's taons on; firstRemoval carries on a watch that saw one already.
    void Start(const TaonState& state, AnnihilationStep firstRemoval = {});
    void AfterStep(const TaonState& state, std::int64_t step);
    AnnihilationStep FirstRemoval() const { return firstRemoval_; }

private:
    int present_ = 0;
    AnnihilationStep firstRemoval_;
};

} // namespace taon
