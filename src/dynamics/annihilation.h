#pragma once

#include "model/taon_state.h"

namespace taon {

// Removes every pair of like taons (one odd and one even slot, equal A and B) that sit closer than
// AnnDistance on every axis, when annihilation is on. An unordered comparison (a NaN or an
// unnormal pattern) is an invalid operation, as in the hardware comparison.
void AnnihilationPass(TaonState& state);

} // namespace taon
