#include "model/float_faults.h"

#include "model/errors.h"

namespace taon {

void ThrowFloatFault(int raisedFlags)
{
    // Several flags can be up after one computation; the one listed first is the one that
    // happened first (a zero distance divides before its NaN turns into an invalid operation).
    if (raisedFlags & FE_DIVBYZERO)
        throw FloatError("Floating point division by zero");
    if (raisedFlags & FE_OVERFLOW)
        throw FloatError("Floating point overflow");
    throw FloatError("Invalid floating point operation");
}

} // namespace taon
