#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "dynamics/law_descriptor.h"
#include "model/float_faults.h"
#include "model/logarithm.h"

namespace taon {

namespace {

// phi'(r) by the central difference of eighth order, in extended precision, with steps of h.
Extended Slope(const LawDescriptor& law, Extended r, Extended b, Extended h)
{
    const auto phi = [&](int n) { return law.potential(r + n * h, b); };
    return ((phi(1) - phi(-1)) * 4 / 5 - (phi(2) - phi(-2)) / 5 + (phi(3) - phi(-3)) * 4 / 105 -
            (phi(4) - phi(-4)) / 280) /
           h;
}

TEST(LawPotentials, EachSlopeIsTheLawsFactorPerUnitA)
{
    ClearFloatFaults();
    for (const LawDescriptor& law : Laws())
        for (Extended b : {0.5L, 1.5L})
            for (Extended r : {0.4L, 0.7L, 1.0L, 1.3L, 2.0L, 2.75L, 3.5L, 5.0L, 8.0L, 12.0L, 20.0L, 35.0L}) {
                const Extended factor = law.radialFactor(r, 1, b);
                const Extended slope = Slope(law, r, b, r / 1024);
                EXPECT_NEAR(double(slope), double(factor), 1e-11 * (std::abs(double(factor)) + 1))
                    << law.name << " b=" << double(b) << " r=" << double(r);
            }
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

TEST(LawPotentials, ClosedFormsVanishFarAwayAndTheQuadratureAtOne)
{
    for (Law law : {Law::E, Law::PE, Law::SE, Law::PES})
        EXPECT_NEAR(double(DescriptorOf(law).potential(1e6L, 1.5L)), 0, 1e-4) << DescriptorOf(law).name;
    const LawDescriptor& spe = DescriptorOf(Law::SPE);
    EXPECT_EQ(spe.potential(1, 1.5L), 0);
    // The SPE quadrature over a long way against Simpson's rule with many small steps.
    for (Extended end : {0.25L, 9.0L, 60.0L}) {
        constexpr int Steps = 20000;
        const Extended h = (end - 1) / Steps;
        Extended simpson = spe.radialFactor(1, 1, 1.5L) + spe.radialFactor(end, 1, 1.5L);
        for (int n = 1; n < Steps; ++n)
            simpson += (n % 2 ? 4 : 2) * spe.radialFactor(1 + n * h, 1, 1.5L);
        simpson *= h / 3;
        EXPECT_NEAR(double(spe.potential(end, 1.5L)), double(simpson), 1e-10 * (std::abs(double(simpson)) + 1))
            << double(end);
    }
}

// The integral of the law's factor from one distance to another by Simpson's rule.
Extended Simpson(const LawDescriptor& law, Extended from, Extended to, Extended b, int steps)
{
    const Extended h = (to - from) / steps;
    Extended sum = law.radialFactor(from, 1, b) + law.radialFactor(to, 1, b);
    for (int n = 1; n < steps; ++n)
        sum += (n % 2 ? 4 : 2) * law.radialFactor(from + n * h, 1, b);
    return sum * h / 3;
}

TEST(LawPotentials, TheSpeFarFieldContinuesTheQuadrature)
{
    ClearFloatFaults();
    const LawDescriptor& spe = DescriptorOf(Law::SPE);
    for (Extended b : {1.5L, -0.5L, 20.0L}) {
        // Across the change from the quadrature to the far-field form, over many periods of the sine.
        for (Extended end : {1000.25L, 1400.0L, 2600.0L}) {
            const Extended expected = Simpson(spe, 999, end, b, 80000);
            const Extended got = spe.potential(end, b) - spe.potential(999, b);
            EXPECT_NEAR(double(got), double(expected), 1e-14 * (std::abs(double(expected)) + 1))
                << "b=" << double(b) << " r=" << double(end);
        }
        // Far out, over a period: the phase of the sine term is still followed at 1e8; past 1e12
        // its share is below the potential's last bit.
        for (Extended start : {1e4L, 1e8L, 1e14L}) {
            const Extended expected = Simpson(spe, start, start + 63, b, 4000);
            const Extended got = spe.potential(start + 63, b) - spe.potential(start, b);
            EXPECT_NEAR(double(got), double(expected),
                        1e-9 * std::abs(double(expected)) + 4e-19 * std::abs(double(spe.potential(start, b))))
                << "b=" << double(b) << " r=" << double(start);
        }
        for (Extended r : {1500.0L, 1e5L, 1e6L}) {
            const Extended factor = spe.radialFactor(r, 1, b);
            EXPECT_NEAR(double(Slope(spe, r, b, 1)), double(factor), 1e-10 * std::abs(double(factor)))
                << "b=" << double(b) << " r=" << double(r);
        }
    }
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

TEST(LawPotentials, TheSpeQuadratureEndsAtEveryDistance)
{
    const LawDescriptor& spe = DescriptorOf(Law::SPE);
    constexpr Extended Nan = std::numeric_limits<Extended>::quiet_NaN();
    constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
    // Where the law has no value the potential is NaN with the fault the step raises there.
    const struct {
        Extended r;
        int flags;
    } faults[] = {{0, FE_DIVBYZERO}, {-1, FE_INVALID}, {-Inf, FE_INVALID}, {Inf, FE_INVALID}, {Nan, 0}};
    for (const auto& c : faults)
        for (Extended b : {1.5L, -0.5L}) {
            ClearFloatFaults();
            const Extended potential = spe.potential(c.r, b);
            EXPECT_TRUE(std::isnan(potential)) << double(c.r) << " b=" << double(b);
            const int raised = std::fetestexcept(FaultFlags);
            EXPECT_EQ(raised & c.flags, c.flags) << double(c.r) << " b=" << double(b);
            ClearFloatFaults();
            spe.radialFactor(c.r, 1, b);
            EXPECT_EQ(raised, std::fetestexcept(FaultFlags)) << "as the law at " << double(c.r);
        }
    // Far away it keeps falling as b (ln r - ln^2 r / 2); near 0 it settles for b > 0.
    ClearFloatFaults();
    for (Extended r : {1e8L, 1e30L, 1e4000L, std::numeric_limits<Extended>::max()}) {
        const Extended logR = Logarithm(r), leading = 1.5L * (logR - logR * logR / 2);
        EXPECT_NEAR(double(spe.potential(r, 1.5L) / leading), 1, 0.01) << double(logR);
    }
    const Extended nearZero = spe.potential(std::numeric_limits<Extended>::denorm_min(), 1.5L);
    EXPECT_NEAR(double(nearZero), double(spe.potential(0.01L, 1.5L)), 1e-30);
    EXPECT_TRUE(std::isfinite(spe.potential(std::numeric_limits<Extended>::denorm_min(), 0)));
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

} // namespace

} // namespace taon
