#pragma once

#include "model/exponential.h"
#include "model/logarithm.h"
#include "model/taon_state.h"

namespace taon {

// base raised to exponent from ln base. Every Power of one base computes the same logarithm, so a
// caller that needs several powers of it may take the logarithm once and get the same bits.
inline Extended PowerFromLog(Extended exponent, Extended logBase) { return Exponential(exponent * logBase); }

// base raised to exponent as exp(exponent * ln base). A zero base divides by zero in the logarithm
// and a negative one is an invalid operation; the caller's fault check reports them.
inline Extended Power(Extended exponent, Extended base) { return PowerFromLog(exponent, Logarithm(base)); }

} // namespace taon
