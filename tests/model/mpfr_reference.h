#pragma once

#include <mpfr.h>

#include "model/taon_state.h"

namespace taon {

// The true value of a function at an extended argument, from MPFR with far more bits than the
// extended format has, and the distance of a computed value from it in units in the last place.
class MpfrReference {
public:
    MpfrReference();
    ~MpfrReference();
    MpfrReference(const MpfrReference&) = delete;
    MpfrReference& operator=(const MpfrReference&) = delete;

    using Function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

    // |computed - f(x)| in units of the last place of f(x) in the extended format (subnormal
    // results count in the smallest subnormal's unit). Only for finite true values.
    double UlpError(Function f, Extended x, Extended computed);
    // Same for base^exponent.
    double PowerUlpError(Extended exponent, Extended base, Extended computed);

    // Whether f(x) lies beyond the largest finite extended value.
    bool Overflows(Function f, Extended x);

private:
    double ErrorAgainstTruth(Extended computed);
    mpfr_t argument_, truth_, difference_, other_;
};

} // namespace taon
