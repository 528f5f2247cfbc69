/*
 * Evaluates the force laws and sums them over the partners of a taon. Force turns each distance
 * into a factor through RadialFactor, which picks the law's function from the Descriptors table;
 * the name lookups read the same table. LawParts repeats each factor's operations in the same
 * order, so regrouping a product here would break their bit-for-bit agreement.
 */
#include "dynamics/laws.h"

#include <cmath>

#include "dynamics/law_descriptor.h"
#include "dynamics/law_potentials.h"
#include "model/exponential.h"
#include "model/float_faults.h"
#include "model/logarithm.h"
#include "model/power.h"

namespace taon {

namespace {

// [c (1 - ln v) - v^10 (9 ln v + 1)] * v^((LawC - v^10) / divisor), the shape of both PES terms.
Extended PesTerm(Extended c, Extended v, Extended divisor)
{
    // Power takes the exponent first: this is v^10. At v = 1 the whole term comes to c - 1.
    const Extended tenth = Power(10, v);
    return (c * (1 - Logarithm(v)) - tenth * (9 * Logarithm(v) + 1)) * Power((LawC - tenth) / divisor, v);
}

Extended RadialFactorE(Extended r, Extended a, Extended b) { return -a * b * Exponential(-b / r) * Power(-2, r); }

Extended RadialFactorPE(Extended r, Extended a, Extended b)
{
    // For positive a and b the factor is positive below r = e, about 2.718, and negative beyond.
    return a * b * Power(b / r, r) * (1 - Logarithm(r)) * Power(-2, r);
}

Extended RadialFactorSE(Extended r, Extended a, Extended b)
{
    const Extended s = Warped(r);
    // The E factor taken at s, times ds/dr by the chain rule; a negative slope flips its sign.
    return -a * b * WarpedSlope(r) * Exponential(-b / s) * Power(-2, s);
}

Extended RadialFactorSPE(Extended r, Extended a, Extended b)
{
    // The result is r times the slope of r^(b/s), so that power is not its antiderivative.
    const Extended s = Warped(r);
    return a * b * Power(b / s, r) * (s - WarpedSlope(r) * r * Logarithm(r)) * Power(-2, s);
}

Extended RadialFactorPES(Extended r, Extended a, Extended b)
{
    const Extended u = LawD * r;
    const Extended w = LawD2 * r;
    const Extended tu = PesTerm(LawC, u, u);
    const Extended tw = PesTerm(LawC2, w, LawP * r);
    // Only the first term carries b, so a partner with b = 0 still acts through tu and tw.
    return a * Power(-2, r) * (3 * b * Power(b / r, r) * (1 - Logarithm(r)) + PesWeightU * tu + PesWeightW * tw);
}

// DescriptorOf indexes this table by enum value, so the rows must keep the order of Law.
const std::array<LawDescriptor, LawCount> Descriptors{{
    {Law::E, "E-Gravons", "E", "Ve=A*(1-exp(-B/x))", RadialFactorE, PotentialE},
    {Law::PE, "PE-Gravons", "PE", "Vp=A*(1-x^(B/x))", RadialFactorPE, PotentialPE},
    {Law::SE, "SE-Gravons", "SE", "Vse=A*(1-exp(-B/(x+C*sin(D*x))))", RadialFactorSE, PotentialSE},
    {Law::SPE, "SPE-Gravons", "SPE", "Vsp=A*(1-x^(B/(x+C*sin(D*x))))", RadialFactorSPE, PotentialSPE},
    {Law::PES, "PES-Gravons", "PES", "", RadialFactorPES, PotentialPES},
}};

} // namespace

const std::array<LawDescriptor, LawCount>& Laws() { return Descriptors; }

const LawDescriptor& DescriptorOf(Law law) { return Descriptors[static_cast<std::size_t>(law)]; }

const LawDescriptor* LawNamed(std::string_view name)
{
    for (const LawDescriptor& law : Descriptors)
        if (law.name == name)
            return &law;
    return nullptr;
}

std::string LawNames(std::string_view separator, std::string_view beforeLast)
{
    std::string names;
    for (std::size_t n = 0; n < Descriptors.size(); ++n) {
        // With five laws, separator precedes entries 1 to 3 and beforeLast precedes entry 4.
        if (n > 0)
            names += n + 1 == Descriptors.size() ? beforeLast : separator;
        names += Descriptors[n].name;
    }
    return names;
}

Extended RadialFactor(Law law, Extended r, Extended a, Extended b) { return DescriptorOf(law).radialFactor(r, a, b); }

Extended Force(const TaonState& state, Law law, int i, Axis axis)
{
    const ExtendedSlots& along = axis == Axis::X ? state.X : axis == Axis::Y ? state.Y : state.Z;
    Extended sum = 0;
    for (int k = 1; k <= state.Count; ++k) {
        if (!state.Present[k] || k == i)
            continue;
        const Extended dx = state.X[i] - state.X[k];
        const Extended dy = state.Y[i] - state.Y[k];
        const Extended dz = state.Z[i] - state.Z[k];
        const Extended r = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Only the partner's A and B enter; a negative factor pulls slot i towards k.
        sum += RadialFactor(law, r, state.A[k], state.B[k]) * (along[i] - along[k]) / r;
        CheckFloatFaults(sum);
    }
    return sum;
}

} // namespace taon
