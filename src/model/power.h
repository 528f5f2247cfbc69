#pragma once

#include <cmath>

#include "model/taon_state.h"

// base raised to exponent as exp(exponent * ln base). A zero base divides by zero in the logarithm
// and a negative one is an invalid operation; the caller's fault check reports them.
inline Extended Power(Extended exponent, Extended base) { return std::exp(exponent * std::log(base)); }
