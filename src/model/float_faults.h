#pragma once

#include <cfenv>

#include "model/taon_state.h"

namespace taon {

// Floating-point faults are detected from the status flags rather than with traps: clear them
// before a computation, test them after it. Underflow, denormals and inexact results are not faults.
inline constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline void ClearFloatFaults() { std::feclearexcept(FE_ALL_EXCEPT); }

[[noreturn]] void ThrowFloatFault(int raisedFlags);

// Forces the value into memory first: without that g++ may move the computation past the test.
inline void CheckFloatFaults(Extended& value)
{
    asm volatile("" : "+m"(value));
    if (const int raised = std::fetestexcept(FaultFlags))
        ThrowFloatFault(raised);
}

} // namespace taon
