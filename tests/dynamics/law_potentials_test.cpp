#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "dynamics/law_descriptor.h"
#include "model/float_faults.h"

namespace taon {

namespace {

// phi'(r) by the central difference of eighth order, in extended precision.
Extended Slope(const LawDescriptor& law, Extended r, Extended b)
{
    const Extended h = r / 1024;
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
                const Extended slope = Slope(law, r, b);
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

} // namespace

} // namespace taon
