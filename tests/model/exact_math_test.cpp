// The model's own exponential, logarithm, sine and cosine: their accuracy against MPFR over random
// and hard arguments, and their floating-point flags and NaNs against the C library's functions.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/exponential.h"
#include "model/logarithm.h"
#include "model/power.h"
#include "model/sine_cosine.h"
#include "mpfr_reference.h"

namespace taon {

namespace {

using Limits = std::numeric_limits<Extended>;
// The inexact flag is left out, so two functions may differ in it without a failure.
constexpr int ComparedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

// Random arguments per function; TALTOMERIX_MATH_SAMPLES sets another count.
int SampleCount()
{
    // A text that atoi can't read gives 0: the random loops then run no pass and only the hard
    // arguments are checked.
    const char* text = std::getenv("TALTOMERIX_MATH_SAMPLES");
    return text ? std::atoi(text) : 250'000;
}

// One call's result together with the compared flags it raised.
struct Outcome {
    Extended value;
    int flags;
};

// Flags are sticky, so they are cleared just before the call and read just after it; what is left
// in the result is this call's alone.
template <typename F>
Outcome Evaluate(F function, Extended x)
{
    // Read from volatile storage, so the compiler can't work the call out at build time, when no
    // flag would be raised at run time.
    volatile Extended argument = x;
    std::feclearexcept(FE_ALL_EXCEPT);
    Extended value = function(argument);
    // An empty instruction that claims to read and write the value in memory. The computation has
    // to be finished here and can't slide behind the flag test.
    asm volatile("" : "+m"(value));
    return {value, std::fetestexcept(ComparedFlags)};
}

// Compares the ten bytes that hold the number, since the rest of its storage is padding. Unlike
// ==, it tells 0 from -0 and accepts a NaN that matches in sign and payload.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Sign and exponent field, then significand, then the decimal value: 1 is written
// 3fff:8000000000000000 (1).
std::string Hex(Extended x)
{
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    char text[80];
    std::snprintf(text, sizeof text, "%04x:%016llx (%.21Lg)", signAndExponent,
                  static_cast<unsigned long long>(significand), x);
    return text;
}

// Puts the two fields together without checking them, so unnormals and NaNs with a payload can be
// built too. The integer bit is explicit in this format: 1 needs significand 0x8000000000000000
// with field 0x3fff.
Extended FromBits(std::uint64_t significand, int signAndExponent)
{
    Extended x = 0;
    const auto field = static_cast<std::uint16_t>(signAndExponent);
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &field, 2);
    return x;
}

// One function in three forms: the model's own, the C library's, which decides flags, NaNs and
// infinities, and MPFR's, which decides accuracy.
struct MathFunction {
    const char* name;
    Extended (*ours)(Extended);
    long double (*library)(long double);
    MpfrReference::Function truth;
    // Beyond it (sine and cosine) only a value in [-1, 1] is asked for.
    Extended accurateBelow;
};

// With infinity as the limit each finite argument is measured. Only an infinite one fails the
// strict comparison: exp of -infinity gives 0 and gets just the [-1, 1] check.
const MathFunction ExpFunction{"exp", Exponential, expl, mpfr_exp, Limits::infinity()};
const MathFunction LogFunction{"log", Logarithm, logl, mpfr_log, Limits::infinity()};
// The limit itself is outside: 2^32 gets only the range check, while its neighbour just below is
// measured against MPFR.
const MathFunction SinFunction{"sin", Sine, sinl, mpfr_sin, 0x1p32L};
const MathFunction CosFunction{"cos", Cosine, cosl, mpfr_cos, 0x1p32L};

// Runs arguments through one function and keeps the largest error and every disagreement.
class Checker {
public:
    explicit Checker(const MathFunction& f) : f_(f) {}

    // The flags are compared for each argument, and then the first test that fits settles the
    // value: special results by their bits, arguments past the limit by range, the rest by their
    // distance from MPFR's value. The special results have to leave first, because an error in
    // ulps has a meaning only for a finite true value.
    void Check(Extended x)
    {
        const Outcome ours = Evaluate(f_.ours, x);
        const Outcome library = Evaluate(f_.library, x);
        if (ours.flags != library.flags)
            Fail(x, "flags " + std::to_string(ours.flags) + ", library's " + std::to_string(library.flags));
        // An infinity from our function alone doesn't enter here. It goes on to the later tests,
        // where UlpError gives it an infinite error.
        if (std::isnan(ours.value) || std::isnan(library.value) || std::isinf(library.value)) {
            if (!SameBits(ours.value, library.value))
                Fail(x, Hex(ours.value) + " where the library gives " + Hex(library.value));
            return;
        }
        if (!(std::fabs(x) < f_.accurateBelow)) {
            if (!(std::fabs(ours.value) <= 1))
                Fail(x, "outside [-1, 1]: " + Hex(ours.value));
            return;
        }
        // The true value can lie slightly past the largest finite number and still round down to
        // it in the library. Such an argument has no finite target to measure from, so it is left
        // out.
        if (reference_.Overflows(f_.truth, x))
            return;
        const double error = reference_.UlpError(f_.truth, x, ours.value);
        if (error > worst_) {
            worst_ = error;
            worstAt_ = x;
        }
        // Written as a negation so that an error that is NaN would fail as well.
        if (!(error <= 1))
            Fail(x, std::to_string(error) + " ulp: " + Hex(ours.value));
        // Counts only arguments measured against MPFR, so the reported number is smaller than the
        // number of calls.
        ++checked_;
    }

    // Call it once, after the last Check. Fail prints only the first disagreements, so the
    // expectation here is what gives their full number.
    void Report() const
    {
        std::cout << f_.name << ": " << checked_ << " arguments, largest error " << worst_ << " ulp at "
                  << Hex(worstAt_) << "\n";
        EXPECT_EQ(failures_, 0) << f_.name << ": " << failures_ << " disagreements";
    }

private:
    // Counts each failure but prints just ten, so a broken function doesn't flood the output. One
    // argument can count twice, once for its flags and once for its value.
    void Fail(Extended x, const std::string& what)
    {
        if (++failures_ <= 10)
            ADD_FAILURE() << f_.name << "(" << Hex(x) << "): " << what;
    }

    // Held by reference: the MathFunction has to outlive the checker, as the constants above do.
    const MathFunction& f_;
    MpfrReference reference_;
    double worst_ = 0;
    Extended worstAt_ = 0;
    long checked_ = 0;
    int failures_ = 0;
};

// Draws arguments from fixed seeds, so every run checks the same ones.
class Arguments {
public:
    explicit Arguments(std::uint64_t seed) : random_(seed) {}

    // Random significand, binary exponent in [lowest, highest], either sign unless positive.
    Extended WithExponent(int lowest, int highest, bool positive = false)
    {
        const int exponent = std::uniform_int_distribution<int>(lowest, highest)(random_);
        // The sign bit is drawn only when a negative result is allowed, so a positive draw takes
        // one number fewer from the generator.
        const int sign = positive || (random_() & 1) == 0 ? 0 : 0x8000;
        // Setting the top bit makes the significand lie in [1, 2), so the result is in
        // [2^exponent, 2^(exponent + 1)). Adding the bias 16383 must give a field from 1 to
        // 0x7ffe, hence exponents from -16382 to 16383.
        return FromBits(random_() | (std::uint64_t{1} << 63), sign | (exponent + 16383));
    }

    // Uniform in [low, high].
    Extended Between(Extended low, Extended high)
    {
        // The 64 random bits fit the significand exactly, so the factor is in [0, 1); a draw of
        // 2^63 gives 0.5, the middle. The end value high can be reached only through rounding.
        return low + (high - low) * (static_cast<Extended>(random_()) * 0x1p-64L);
    }

    // A random bit pattern of a positive number, subnormals included.
    Extended PositivePattern()
    {
        // The field stops at 0x7ffe because 0x7fff belongs to infinities and NaNs.
        const int field = std::uniform_int_distribution<int>(0, 0x7ffe)(random_);
        const std::uint64_t significand = random_();
        // Field 0 needs a clear integer bit to be a subnormal, the other fields need it set to be
        // a normal number. The shift and the OR see to that.
        return FromBits(field == 0 ? significand >> 1 : significand | (std::uint64_t{1} << 63), field);
    }

    std::uint64_t Bits() { return random_(); }

private:
    std::mt19937_64 random_;
};

// Arguments a few ulps from values the functions find hard.
std::vector<Extended> Around(Extended centre, int ulps = 2)
{
    std::vector<Extended> values{centre};
    Extended below = centre, above = centre;
    for (int n = 0; n < ulps; ++n) {
        below = std::nextafter(below, -Limits::infinity());
        above = std::nextafter(above, Limits::infinity());
        values.push_back(below);
        values.push_back(above);
    }
    return values;
}

// Arguments that suit each of the functions: both zeros, the ends of the normal and subnormal
// ranges, infinities, NaNs, and small values where a result is close to its limit at 0.
std::vector<Extended> CommonHardCases()
{
    const Extended denormMin = Limits::denorm_min();
    std::vector<Extended> cases{0.0L, -0.0L, 1.0L, -1.0L, 0.5L, -0.5L, 2.0L, -2.0L, 10.0L, -10.0L,
                                denormMin, -denormMin, Limits::min(), -Limits::min(), Limits::min() / 3,
                                -Limits::min() / 3, Limits::max(), -Limits::max(), Limits::infinity(),
                                -Limits::infinity(), Limits::quiet_NaN(), -Limits::quiet_NaN(), 1e-20L, -1e-20L,
                                1e-3000L, -1e-3000L, 0x1p-33L, -0x1p-33L, 0x1p-66L, -0x1p-66L, 0x1p-65L, -0x1p-65L};
    // A NaN with a payload comes back as itself.
    cases.push_back(FromBits(0xC000000000012345, 0x7fff));
    cases.push_back(FromBits(0xE000000000000001, 0xffff));
    return cases;
}

void CheckAll(Checker& checker, const std::vector<Extended>& cases)
{
    for (const Extended x : cases)
        for (const Extended y : Around(x))
            checker.Check(y);
}

TEST(ExactMath, ExponentialOfRandomAndHardArguments)
{
    // Odd passes draw evenly from a range that runs from results too small for a subnormal to
    // results past the largest finite number. Even passes draw by exponent, from 2^-70 up to just
    // under 2^14, so that tiny arguments come up as well.
    Checker checker(ExpFunction);
    std::vector<Extended> hard = CommonHardCases();
    // The first value is just under 16384 ln 2, about 11356.52, so its neighbour above already
    // overflows.
    for (const Extended x : {0xB17217F7D1CF79ABp-50L, -0xB21DFE7F09E2BAA9p-50L, 11356.0L, -11355.137L, -11354.0L,
                             11354.0L, -11399.0L, -11400.0L, 0.0027L, -0.0027L, 0.6931471805599453094L, 1e-10L})
        hard.push_back(x);
    CheckAll(checker, hard);
    Arguments arguments(1);
    const int samples = SampleCount();
    for (int n = 0; n < samples; ++n)
        checker.Check(n % 2 ? arguments.Between(-11400, 11357) : arguments.WithExponent(-70, 13));
    checker.Report();
}

TEST(ExactMath, LogarithmOfRandomAndHardArguments)
{
    Checker checker(LogFunction);
    std::vector<Extended> hard = CommonHardCases();
    for (const Extended x : {2.718281828459045235L, 1.00390625L, 0.99609375L, 1.001953125L, 0.998046875L,
                             1.4142135623730950488L, 0.70710678118654752440L, 1.9990234375L, 1e300L, 1e-300L})
        hard.push_back(x);
    // An unnormal: no integer bit, which the processor refuses as an invalid operation.
    hard.push_back(FromBits(0x4000000000000000, 0x3fff));
    CheckAll(checker, hard);
    Arguments arguments(2);
    const int samples = SampleCount();
    for (int n = 0; n < samples; ++n) {
        // Every third argument is 1 plus or minus something below 0.5, where the logarithm is
        // close to 0 and a small absolute error is many ulps. If the sum rounds to 1, the true
        // value is 0 and only an exact 0 passes.
        if (n % 3 == 0)
            checker.Check(1 + arguments.WithExponent(-64, -2));
        else
            checker.Check(arguments.PositivePattern());
    }
    checker.Report();
}

// x near k pi/2, where the reduction cancels most of x.
std::vector<Extended> NearHalfPiMultiples(Arguments& arguments, int count)
{
    mpfr_t value;
    // 256 bits hold k pi/2 far beyond the 64 bits it is rounded to, so x is the extended number
    // nearest to the multiple.
    mpfr_init2(value, 256);
    std::vector<Extended> cases;
    for (int n = 0; n < count; ++n) {
        // The first 64 passes take k = 0 to 63 in turn. Later ones draw k below 2^(n % 32), which
        // gives small and large multiples an equal share. As k stays below 2^31, x stays below
        // about 3.4e9, inside the 2^32 that is measured for accuracy.
        const unsigned long k = n < 64 ? static_cast<unsigned long>(n) : arguments.Bits() % (1ul << (n % 32));
        // Set again in each pass, because the multiplication and the halving overwrite it.
        mpfr_const_pi(value, MPFR_RNDN);
        mpfr_mul_ui(value, value, k, MPFR_RNDN);
        mpfr_div_2ui(value, value, 1, MPFR_RNDN);
        const Extended x = mpfr_get_ld(value, MPFR_RNDN);
        cases.push_back(n % 2 ? x : -x);
    }
    mpfr_clear(value);
    return cases;
}

// The shared body of the sine and cosine tests, each with its own seed. Three sets go through one
// checker: the hard cases, multiples of pi/2 with one neighbour on each side, and random draws.
void CheckSineOrCosine(const MathFunction& f, std::uint64_t seed)
{
    Checker checker(f);
    std::vector<Extended> hard = CommonHardCases();
    for (const Extended x : {0x1p32L, -0x1p32L, 1e10L, 1e100L, -1e1000L, 0x1p16383L, 0.785398163397448309616L,
                             3.14159265358979323851L, 1.57079632679489661926L, 0.1L, 5.0L, 100.0L})
        hard.push_back(x);
    CheckAll(checker, hard);
    Arguments arguments(seed);
    for (const Extended x : NearHalfPiMultiples(arguments, 20'000))
        for (const Extended y : Around(x, 1))
            checker.Check(y);
    const int samples = SampleCount();
    // One pass in eight draws from the whole exponent range, where most large arguments get only
    // the range check. The others stay below 2^32 and are measured.
    for (int n = 0; n < samples; ++n)
        checker.Check(n % 8 == 0 ? arguments.WithExponent(-16382, 16383) : arguments.WithExponent(-40, 31));
    checker.Report();
}

TEST(ExactMath, SineOfRandomAndHardArguments) { CheckSineOrCosine(SinFunction, 3); }

TEST(ExactMath, CosineOfRandomAndHardArguments) { CheckSineOrCosine(CosFunction, 4); }

// Needs no MPFR, since the separate functions are measured above: equal bits carry their accuracy
// over. The exponents go up to 40, so arguments past 2^32 are compared too.
TEST(ExactMath, SineCosineGivesTheBitsOfBothFunctions)
{
    Arguments arguments(5);
    std::vector<Extended> cases = CommonHardCases();
    for (int n = 0; n < 10'000; ++n)
        cases.push_back(arguments.WithExponent(-40, 40));
    for (const Extended x : cases) {
        const SineAndCosine both = SineCosine(x);
        EXPECT_TRUE(SameBits(both.sine, Sine(x))) << Hex(x);
        EXPECT_TRUE(SameBits(both.cosine, Cosine(x))) << Hex(x);
    }
}

// The powers whose faults the runs' tests expect: the same flags as the library's exp(e ln b),
// so a run faults at the same step as it did with the library's functions.
TEST(ExactMath, PowersFaultAsWithTheLibrarysFunctions)
{
    // The flags follow from the steps. For 0^0, ln 0 is -infinity and raises division by zero,
    // then 0 times -infinity is invalid, so both are expected. For base 0 and exponent -2 the
    // product is +infinity, whose exponential is exact and raises nothing more.
    const struct {
        Extended exponent, base;
        int flags;
    } cases[] = {
        {2, 0, FE_DIVBYZERO}, {-2, 0, FE_DIVBYZERO}, {0, 0, FE_DIVBYZERO | FE_INVALID}, {2, -1, FE_INVALID},
        {-2, -0.0L, FE_DIVBYZERO}, {20000, 2, FE_OVERFLOW}, {-2, 1e-4000L, FE_OVERFLOW}, {10, 1e3000L, FE_OVERFLOW},
        {-20000, 2, FE_UNDERFLOW}, {-2, Limits::infinity(), 0}, {2, Limits::infinity(), 0},
        {2, -Limits::infinity(), FE_INVALID}, {2, Limits::quiet_NaN(), 0}, {Limits::quiet_NaN(), 2, 0},
        {-2, Limits::denorm_min(), FE_OVERFLOW}, {0.5L, Limits::denorm_min(), 0},
    };
    for (const auto& c : cases) {
        const auto ours = Evaluate([&](Extended base) { return Power(c.exponent, base); }, c.base);
        const auto library = Evaluate([&](Extended base) { return expl(c.exponent * logl(base)); }, c.base);
        EXPECT_EQ(ours.flags, c.flags) << Hex(c.base) << " ^ " << Hex(c.exponent);
        EXPECT_EQ(ours.flags, library.flags) << Hex(c.base) << " ^ " << Hex(c.exponent);
        // The bit comparison lets equal NaNs pass, which == refuses; == lets zeros of different
        // sign pass.
        EXPECT_TRUE(SameBits(ours.value, library.value) || ours.value == library.value)
            << Hex(ours.value) << " where the library gives " << Hex(library.value);
    }
}

// A power is exp(e ln b), so it carries the rounding of the product e ln b: against the true b^e
// it is within 1 ulp plus 3 |e ln b| ulps.
TEST(ExactMath, PowerOfHugeAndTinyExponents)
{
    MpfrReference reference;
    Arguments arguments(6);
    struct Case {
        Extended exponent, base;
    };
    std::vector<Case> cases{{-2, 4}, {-2, 1e-2000L}, {-2, 1e2000L}, {10, 0.5L}, {1e-30L, 7}, {-1e-30L, 1e-4900L},
                            {1e4, 1.5L}, {-1e4, 1.5L}, {2000, 0.9999999L}, {1e-4940L, 3}, {0.5L, 1e-4940L},
                            {1e20L, 1.0000000000000000001L}};
    for (int n = 0; n < 100'000; ++n)
        cases.push_back({arguments.WithExponent(-80, 14), arguments.PositivePattern()});
    double worstBeyondBound = 0;
    for (const Case& c : cases) {
        // The power is taken in its separate steps because the size of this product sets the
        // allowed error.
        const Extended y = c.exponent * Logarithm(c.base);
        // Within this limit the result is a normal number, as the normal range ends near -11355.1
        // and 11356.5. The negated test also skips a product that is NaN.
        if (!(std::fabs(y) < 11350))
            continue;
        const Extended computed = Exponential(y);
        const double error = reference.PowerUlpError(c.exponent, c.base, computed);
        // For 4^-2 the product is about -2.77, so about 9.3 ulps are allowed.
        const double allowed = 1 + 3 * static_cast<double>(std::fabs(y));
        // Starts at 0 and only grows, so a printed 0 means that no case went past its bound.
        worstBeyondBound = std::max(worstBeyondBound, error - allowed);
        EXPECT_LE(error, allowed) << Hex(c.base) << " ^ " << Hex(c.exponent);
    }
    std::cout << "power: largest error beyond the bound " << worstBeyondBound << " ulp\n";
}

} // namespace

} // namespace taon
