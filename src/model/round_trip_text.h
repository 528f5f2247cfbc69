#pragma once

#include <string>

#include "model/taon_state.h"

namespace taon {

// The number text of data exports: reading it back with the C library's strtold (or any correct
// reader of extended values) gives the same value. 21 significant digits, which every 80-bit value
// needs, trailing zeros dropped, a full stop, no grouping, exponent form outside 1E-4 to 1E21
// ("1.5e-05"). Zero keeps its sign ("-0"); infinities are "INF" and "-INF"; a NaN is "NAN" or
// "-NAN" (its payload is not kept), and so is a pattern that is no valid 80-bit number (an
// "unnormal"), since all arithmetic on it is invalid.
std::string RoundTripText(Extended value);

} // namespace taon
