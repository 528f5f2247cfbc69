#pragma once

#include "model/taon_state.h"

namespace taon {

// e^x within one unit in the last place over the whole extended range, from exactly rounded
// operations only, so that every x86-64 machine gives the same bits. Raises overflow above the
// largest finite result and underflow for results below the normal range, as the C library's
// expl does; NaNs pass through.
Extended Exponential(Extended x);

} // namespace taon
