/*
 * Checks the force laws in three layers: the descriptor table with its names, the radial factor as
 * a function of distance and a partner's a and b, and the force on a taon as a sum over its
 * partners. The factor is held against precomputed digits; Force is then held against sums built
 * from RadialFactor, with exact equality. The floating-point fault flags are state shared by the
 * whole thread, so the tests that look for faults, or for their absence, clear them just before
 * the call they examine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dynamics/law_descriptor.h"
#include "dynamics/laws.h"
#include "model/errors.h"
#include "model/exponential.h"
#include "model/float_faults.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// Every law, as its descriptors list them.
std::vector<Law> AllLaws()
{
    std::vector<Law> laws;
    for (const LawDescriptor& law : Laws())
        laws.push_back(law.law);
    return laws;
}

// Ties the table to the enum: a law's numeric value has to be its index. The lookup is compared by
// address, so DescriptorOf must return the table's own entry and not an equal copy. A law added in
// the enum and the table at different positions fails here.
TEST(LawDescriptors, OnePerLawInTheOrderOfTheEnumWithDistinctNames)
{
    std::set<std::string_view> names, captions;
    for (std::size_t n = 0; n < Laws().size(); ++n) {
        const LawDescriptor& law = Laws()[n];
        EXPECT_EQ(static_cast<std::size_t>(law.law), n);
        EXPECT_EQ(&DescriptorOf(law.law), &law);
        EXPECT_EQ(law.caption, std::string(law.name) + "-Gravons");
        names.insert(law.name);
        captions.insert(law.caption);
        // RadialFactor is the descriptor's, bit for bit.
        EXPECT_EQ(RadialFactor(law.law, 1.75L, 0.5L, 1.25L), law.radialFactor(1.75L, 0.5L, 1.25L));
    }
    // The sets drop duplicates, so a repeated name or caption would leave them smaller than the
    // table.
    EXPECT_EQ(names.size(), Laws().size());
    EXPECT_EQ(captions.size(), Laws().size());
    // The first argument separates the names and the second stands before the last one only.
    EXPECT_EQ(LawNames(", ", " or "), "E, PE, SE, SPE or PES");
    EXPECT_EQ(LawNames("|", "|"), "E|PE|SE|SPE|PES");
}

// The L suffixes matter in these comparisons: 0.1 and 0.05 have no exact binary form, so the
// double literals would be different numbers from the extended ones.
TEST(Laws, Constants)
{
    EXPECT_EQ(LawC, 5);
    EXPECT_EQ(LawD, 0.1L);
    EXPECT_EQ(LawC2, 5);
    EXPECT_EQ(LawD2, 0.05L);
}

// One point of a law with its expected factor. Some rows can be checked by hand: at r = 1 every
// power of r is 1 and ln r is 0, so PE gives a b = 1.5 * 0.5 = 0.75, and E gives -0.75 exp(-0.5) =
// -0.4549.
struct RadialCase {
    Law law;
    Extended r, a, b;
    Extended expected; // worked out to 25 digits apart from this code
};

// The radial factor of every law at distances from the soft core to far away, where the PES law's
// extra terms switch on and off.
constexpr RadialCase RadialCases[] = {
    {Law::E, 0.3L, 1.5L, 0.5L, -1.573963356979681987171302L},
    {Law::E, 0.3L, 2L, 1.25L, -0.4306625999724810800606758L},
    {Law::E, 1L, 1.5L, 0.5L, -0.4548979947844750677028497L},
    {Law::E, 1L, 2L, 1.25L, -0.7162619921504752508122136L},
    {Law::E, 2.5L, 1.5L, 0.5L, -0.09824769036935782304039226L},
    {Law::E, 2.5L, 2L, 1.25L, -0.2426122638850533694415198L},
    {Law::E, 7L, 1.5L, 0.5L, -0.01425096091383708315326533L},
    {Law::E, 7L, 2L, 1.25L, -0.04267675037209098219808723L},
    {Law::E, 12L, 1.5L, 0.5L, -0.004995778422443428063341304L},
    {Law::E, 12L, 2L, 1.25L, -0.0156436650298835168607908L},
    {Law::E, 40L, 1.5L, 0.5L, -0.0004629270939815069194065333L},
    {Law::E, 40L, 2L, 1.25L, -0.001514426928869287627887671L},
    {Law::PE, 0.3L, 1.5L, 0.5L, 2.469223546647288688460357L},
    {Law::PE, 0.3L, 2L, 1.25L, 0.4057348308064889399630786L},
    {Law::PE, 1L, 1.5L, 0.5L, 0.75L},
    {Law::PE, 1L, 2L, 1.25L, 2.5L},
    {Law::PE, 2.5L, 1.5L, 0.5L, 0.01206542967559864322734793L},
    {Law::PE, 2.5L, 2L, 1.25L, 0.05294238970868088332868683L},
    {Law::PE, 7L, 1.5L, 0.5L, -0.01663716080602355266459464L},
    {Law::PE, 7L, 2L, 1.25L, -0.06831312900385175815283245L},
    {Law::PE, 12L, 1.5L, 0.5L, -0.008577560870114700514680275L},
    {Law::PE, 12L, 2L, 1.25L, -0.03339576388503405895949926L},
    {Law::PE, 40L, 1.5L, 0.5L, -0.001319891898935081112726407L},
    {Law::PE, 40L, 2L, 1.25L, -0.00471471812924074517849398L},
    {Law::SE, 0.3L, 1.5L, 0.5L, -1.828656893018815897648537L},
    {Law::SE, 0.3L, 2L, 1.25L, -1.151199639059778157488013L},
    {Law::SE, 1L, 1.5L, 0.5L, -0.3580002796039546475237523L},
    {Law::SE, 1L, 2L, 1.25L, -0.7235927821603527481288251L},
    {Law::SE, 2.5L, 1.5L, 0.5L, -0.0697382099400157802643451L},
    {Law::SE, 2.5L, 2L, 1.25L, -0.1901905559322528866710232L},
    {Law::SE, 7L, 1.5L, 0.5L, -0.009450663546090002345039533L},
    {Law::SE, 7L, 2L, 1.25L, -0.02927342348355374510676578L},
    {Law::SE, 12L, 1.5L, 0.5L, -0.003097297037454149777940129L},
    {Law::SE, 12L, 2L, 1.25L, -0.009869854709707813729134037L},
    {Law::SE, 40L, 1.5L, 0.5L, -0.0003796599112446406750901823L},
    {Law::SE, 40L, 2L, 1.25L, -0.001239594513547850626095717L},
    {Law::SPE, 0.3L, 1.5L, 0.5L, 0.9639345315330680261203911L},
    {Law::SPE, 0.3L, 2L, 1.25L, 0.4319347396342219699673193L},
    {Law::SPE, 1L, 1.5L, 0.5L, 0.5002777931743479832845114L},
    {Law::SPE, 1L, 2L, 1.25L, 1.667592643914493277615038L},
    {Law::SPE, 2.5L, 1.5L, 0.5L, 0.02043078815456250259328929L},
    {Law::SPE, 2.5L, 2L, 1.25L, 0.08185181414597051881471266L},
    {Law::SPE, 7L, 1.5L, 0.5L, -0.06797979693065894105926229L},
    {Law::SPE, 7L, 2L, 1.25L, -0.261378560534118858357082L},
    {Law::SPE, 12L, 1.5L, 0.5L, -0.05403759037028419786891641L},
    {Law::SPE, 12L, 2L, 1.25L, -0.2014451145503631185486704L},
    {Law::SPE, 40L, 1.5L, 0.5L, -0.03797614759684999059467581L},
    {Law::SPE, 40L, 2L, 1.25L, -0.136636538125728983690688L},
    {Law::PES, 0.3L, 1.5L, 0.5L, 7.40767063994186606538107L},
    {Law::PES, 0.3L, 2L, 1.25L, 1.217204492419466819889236L},
    {Law::PES, 1L, 1.5L, 0.5L, 2.25L},
    {Law::PES, 1L, 2L, 1.25L, 7.5L},
    {Law::PES, 2.5L, 1.5L, 0.5L, 0.03619628910492800935716137L},
    {Law::PES, 2.5L, 2L, 1.25L, 0.1588271692302187562195506L},
    {Law::PES, 7L, 1.5L, 0.5L, 0.4492593110578242166757638L},
    {Law::PES, 7L, 2L, 1.25L, 0.460621670956304558434233L},
    {Law::PES, 12L, 1.5L, 0.5L, -3.223319658451285486424615L},
    {Law::PES, 12L, 2L, 1.25L, -4.363636592776357356719263L},
    {Law::PES, 40L, 1.5L, 0.5L, -0.003959675696805243338179221L},
    {Law::PES, 40L, 2L, 1.25L, -0.01414415438772223553548194L},
};

// EXPECT_NEAR works in double, so both values are rounded to double before they are compared. The
// bound, 1e-17 of the value, is finer than the spacing of doubles there, which means the two have
// to round to the same double.
TEST(Laws, RadialFactorOfEveryLaw)
{
    for (const RadialCase& c : RadialCases) {
        // Flags are sticky, so without this a fault from an earlier row would be blamed on the
        // current one.
        ClearFloatFaults();
        Extended f = RadialFactor(c.law, c.r, c.a, c.b);
        EXPECT_NO_THROW(CheckFloatFaults(f));
        EXPECT_NEAR(f, c.expected, std::fabs(c.expected) * 1e-17L)
            << "law " << static_cast<int>(c.law) << " r " << static_cast<double>(c.r) << " a "
            << static_cast<double>(c.a);
    }
}

// PE carries the factor 1 - ln r, which is positive below e and negative above it. With a = b = 1
// the other factors are positive, so the sign turns from repulsion to attraction there.
TEST(Laws, PeChangesSignAtE)
{
    const Extended e = std::exp(1.0L);
    EXPECT_GT(RadialFactor(Law::PE, e * 0.999L, 1, 1), 0);
    EXPECT_LT(RadialFactor(Law::PE, e * 1.001L, 1, 1), 0);
}

// Puts slot 1 at the given distance along x from slot 2. The parameters passed in go to slot 2,
// the partner, because the tests mostly look at the force on slot 1; slot 1 itself has a = b = 1.
TaonState PairAlongX(Extended distance, Extended a, Extended b)
{
    TaonState s = fixtures::StartedState();
    fixtures::Place(s, {.slot = 1, .a = 1, .b = 1, .x = distance});
    fixtures::Place(s, {.slot = 2, .a = a, .b = b});
    return s;
}

TEST(Force, ELawUnitPairAtUnitDistanceAttractsWithOneOverE)
{
    const TaonState s = PairAlongX(1, 1, 1);
    // Taken from the model's own Exponential, so that the comparison can be exact. With r = a = b
    // = 1 the factor is -exp(-1), and the direction x / r is 1 for slot 1 and -1 for slot 2.
    const Extended oneOverE = Exponential(-1);
    EXPECT_EQ(Force(s, Law::E, 1, Axis::X), -oneOverE);
    EXPECT_EQ(Force(s, Law::E, 1, Axis::Y), 0);
    EXPECT_EQ(Force(s, Law::E, 1, Axis::Z), 0);
    // The partner on the other side is pulled the other way.
    EXPECT_EQ(Force(s, Law::E, 2, Axis::X), oneOverE);
}

// Slot 6 shares slot 5's position, so its distance is 0 and it would cause a division by zero if
// it were visited. Presence therefore has to be tested before the distance is used.
TEST(Force, ALoneTaonFeelsNothingUnderEveryLaw)
{
    TaonState s = fixtures::StartedState();
    fixtures::Place(s, {.slot = 5, .a = 3, .b = 2, .x = 1, .y = 2, .z = 3});
    // Absent partners, even one sitting on the taon, neither act nor fault.
    fixtures::Place(s, {.slot = 6, .a = 3, .b = 2, .x = 1, .y = 2, .z = 3, .present = 0});
    fixtures::Place(s, {.slot = 7, .a = 3, .b = 2, .x = 1.5L, .present = 0});
    for (Law law : AllLaws())
        for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
            ClearFloatFaults();
            EXPECT_EQ(Force(s, law, 5, axis), 0);
        }
}

// Slot 4 has one partner below it and one above it, and the slots are filled out of order, so
// neither the order of placing nor a start at the taon's own slot can pass for slot order. For
// partner 1 the differences are (-1, -1, 2) and r is the square root of 6.
TEST(Force, SumsThePartnersInSlotOrderWithEachComponentsOwnDifference)
{
    TaonState s = fixtures::StartedState();
    fixtures::Place(s, {.slot = 4, .a = 1, .b = 1, .x = 0.5L, .y = -0.25L, .z = 1});
    fixtures::Place(s, {.slot = 1, .a = 2, .b = 0.5L, .x = 1.5L, .y = 0.75L, .z = -1});
    fixtures::Place(s, {.slot = 9, .a = 0.5L, .b = 2, .x = -2, .y = 1, .z = 0.25L});
    for (Law law : AllLaws()) {
        for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
            const ExtendedSlots& along = axis == Axis::X ? s.X : axis == Axis::Y ? s.Y : s.Z;
            Extended expected = 0;
            for (int k : {1, 9}) {
                const Extended dx = s.X[4] - s.X[k], dy = s.Y[4] - s.Y[k], dz = s.Z[4] - s.Z[k];
                const Extended r = std::sqrt(dx * dx + dy * dy + dz * dz);
                // Exact equality depends on this order of operations: factor times difference,
                // then divided by r, and added partner by partner. Regrouping may change the last
                // bit.
                expected += RadialFactor(law, r, s.A[k], s.B[k]) * (along[4] - along[k]) / r;
            }
            ClearFloatFaults();
            EXPECT_EQ(Force(s, law, 4, axis), expected) << static_cast<int>(law);
        }
    }
}

// Changing a and b of slot 1 must leave the force on slot 1 as it was and alter the force on slot
// 2, for which slot 1 is the partner.
TEST(Force, DependsOnThePartnersParametersOnly)
{
    TaonState s = PairAlongX(1.7L, 1.5L, 0.75L);
    for (Law law : AllLaws()) {
        const Extended mine = Force(s, law, 1, Axis::X);
        const Extended theirs = Force(s, law, 2, Axis::X);
        s.A[1] = 9;
        s.B[1] = 4;
        EXPECT_EQ(Force(s, law, 1, Axis::X), mine);
        EXPECT_NE(Force(s, law, 2, Axis::X), theirs);
        // Back to the values PairAlongX gave, so that each law starts from the same pair.
        s.A[1] = 1;
        s.B[1] = 1;
    }
}

// Passes only if Force throws a FloatError with exactly this text. The failure line is reached
// when nothing is thrown; an exception of another type leaves the function and fails the calling
// test.
void ExpectForceFault(const TaonState& s, Law law, const char* text)
{
    try {
        ClearFloatFaults();
        Force(s, law, 1, Axis::X);
        ADD_FAILURE() << "no fault under law " << static_cast<int>(law);
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), text) << static_cast<int>(law);
    }
}

TEST(Force, APartnerOnTheTaonDividesByZeroUnderEveryLaw)
{
    volatile Extended here = 0.25L; // read at run time, so nothing is folded
    TaonState s = PairAlongX(here, 1, 1);
    // Moves slot 2 onto slot 1, so all three differences and r are 0.
    s.X[2] = here;
    for (Law law : AllLaws())
        ExpectForceFault(s, law, "Floating point division by zero");
}

TEST(Force, HugeParametersOverflow)
{
    // Each parameter is representable alone; the product 1e4933 is not, since the largest extended
    // is about 1.19e4932.
    volatile Extended huge = 1e4931L; // a b exceeds the largest extended
    for (Law law : AllLaws())
        ExpectForceFault(PairAlongX(0.25L, huge, 100), law, "Floating point overflow");
}

} // namespace

} // namespace taon
