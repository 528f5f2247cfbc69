#pragma once

#include "model/taon_state.h"

namespace taon {

// The natural logarithm within one unit in the last place over the whole extended range, from
// exactly rounded operations only, so that every x86-64 machine gives the same bits. As the C
// library's logl: division by zero for a zero, invalid operation (and a positive NaN) for a
// negative number, NaNs pass through.
Extended Logarithm(Extended x);

} // namespace taon
