/*
 * Computes a function or a power with 256 bits and measures how far an extended result is from it.
 * Each public call first fills truth_, which ErrorAgainstTruth then reads, so the variables are
 * scratch space and one object can't serve two threads at once.
 */
#include "mpfr_reference.h"

#include <cmath>
#include <limits>

namespace taon {

namespace {

constexpr mpfr_prec_t Precision = 256;
// The extended format's smallest exponent in MPFR's convention (values in [2^(e-1), 2^e)).
constexpr mpfr_exp_t SmallestNormalExponent = -16381;

} // namespace

MpfrReference::MpfrReference()
{
    mpfr_inits2(Precision, argument_, truth_, other_, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(difference_, 2 * Precision);
}

MpfrReference::~MpfrReference()
{
    mpfr_clears(argument_, truth_, difference_, other_, static_cast<mpfr_ptr>(nullptr));
}

double MpfrReference::ErrorAgainstTruth(Extended computed)
{
    // Zero has no exponent to take a unit from, so only an exact 0 counts as right.
    if (mpfr_zero_p(truth_))
        return computed == 0 ? 0 : std::numeric_limits<double>::infinity();
    if (!std::isfinite(computed))
        return std::numeric_limits<double>::infinity();
    mpfr_set_ld(difference_, computed, MPFR_RNDN);
    mpfr_sub(difference_, difference_, truth_, MPFR_RNDN);
    // Scales the difference so that one ulp becomes 1. A true value in [1, 2) has exponent 1 here
    // and an ulp of 2^-63, hence the factor 2^(64 - 1). The lower limit fixes the unit for
    // subnormals at 2^-16445.
    const mpfr_exp_t exponent = std::max(mpfr_get_exp(truth_), SmallestNormalExponent);
    mpfr_mul_2si(difference_, difference_, 64 - exponent, MPFR_RNDN);
    return std::fabs(mpfr_get_d(difference_, MPFR_RNDN));
}

double MpfrReference::UlpError(Function f, Extended x, Extended computed)
{
    mpfr_set_ld(argument_, x, MPFR_RNDN);
    f(truth_, argument_, MPFR_RNDN);
    return ErrorAgainstTruth(computed);
}

double MpfrReference::PowerUlpError(Extended exponent, Extended base, Extended computed)
{
    mpfr_set_ld(argument_, base, MPFR_RNDN);
    mpfr_set_ld(other_, exponent, MPFR_RNDN);
    mpfr_pow(truth_, argument_, other_, MPFR_RNDN);
    return ErrorAgainstTruth(computed);
}

bool MpfrReference::Overflows(Function f, Extended x)
{
    mpfr_set_ld(argument_, x, MPFR_RNDN);
    f(truth_, argument_, MPFR_RNDN);
    mpfr_set_ld(other_, std::numeric_limits<Extended>::max(), MPFR_RNDN);
    return mpfr_cmpabs(truth_, other_) > 0;
}

} // namespace taon
