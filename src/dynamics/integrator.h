#pragma once

#include "dynamics/laws.h"
#include "model/taon_state.h"

struct StepOptions {
    Law law = Law::E;
    bool cool = false;     // damp every velocity by 0.99 per step
    bool blockade = false; // slots 41-44 move along x only, slots 45-48 stay put
};

Extended CoolFactor(bool cool);

// One semi-implicit Euler step of all present taons, committed at its end. This is the plain
// reference form, component by component. On a FloatError the state keeps what the step had
// written so far.
void IntegrateStepLiteral(TaonState& state, const StepOptions& options);

// Removes every pair of like taons (one odd and one even slot, equal A and B) that sit closer than
// AnnDistance on every axis, when annihilation is on.
void AnnihilationPass(TaonState& state);
