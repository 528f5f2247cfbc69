#pragma once

#include <cmath>

#include "dynamics/laws.h"
#include "model/exponential.h"
#include "model/logarithm.h"
#include "model/power.h"
#include "model/sine_cosine.h"

namespace taon {

// Each law's radial factor split for the work of a pair of taons:
//  - Distance(r): everything that depends on the distance alone, which both taons of a pair share;
//  - OfB(d, b): the one transcendental call that depends on the partner's B, which both taons of a
//    pair share when their B values are bit-identical;
//  - Factor(d, a, b, ofB): the cheap rest.
// Factor evaluates exactly the operations of RadialFactor, in the same order, so the result has
// the same bits and raises the same flags; every power of r (or of s) is taken from one logarithm,
// which is the same logarithm Power would compute each time.
template <Law law>
struct LawParts;

template <>
struct LawParts<Law::E> {
    struct OfDistance {
        Extended r, inverseSquare;
    };
    static OfDistance Distance(Extended r) { return {r, Power(-2, r)}; }
    static Extended OfB(const OfDistance& d, Extended b) { return Exponential(-b / d.r); }
    static Extended Factor(const OfDistance& d, Extended a, Extended b, Extended ofB)
    {
        return -a * b * ofB * d.inverseSquare;
    }
};

template <>
struct LawParts<Law::PE> {
    struct OfDistance {
        Extended r, logR, oneMinusLog, inverseSquare;
    };
    static OfDistance Distance(Extended r)
    {
        const Extended logR = Logarithm(r);
        return {r, logR, 1 - logR, PowerFromLog(-2, logR)};
    }
    static Extended OfB(const OfDistance& d, Extended b) { return PowerFromLog(b / d.r, d.logR); }
    static Extended Factor(const OfDistance& d, Extended a, Extended b, Extended ofB)
    {
        return a * b * ofB * d.oneMinusLog * d.inverseSquare;
    }
};

template <>
struct LawParts<Law::SE> {
    struct OfDistance {
        Extended s, slope, inverseSquare;
    };
    static OfDistance Distance(Extended r)
    {
        const SineAndCosine both = SineCosine(LawD * r);
        const Extended s = WarpedFromSine(r, both.sine);
        return {s, WarpedSlopeFromCosine(both.cosine), Power(-2, s)};
    }
    static Extended OfB(const OfDistance& d, Extended b) { return Exponential(-b / d.s); }
    static Extended Factor(const OfDistance& d, Extended a, Extended b, Extended ofB)
    {
        return -a * b * d.slope * ofB * d.inverseSquare;
    }
};

template <>
struct LawParts<Law::SPE> {
    struct OfDistance {
        Extended s, logR, bracket, inverseSquare;
    };
    static OfDistance Distance(Extended r)
    {
        const SineAndCosine both = SineCosine(LawD * r);
        const Extended s = WarpedFromSine(r, both.sine);
        const Extended logR = Logarithm(r);
        return {s, logR, s - WarpedSlopeFromCosine(both.cosine) * r * logR, Power(-2, s)};
    }
    static Extended OfB(const OfDistance& d, Extended b) { return PowerFromLog(b / d.s, d.logR); }
    static Extended Factor(const OfDistance& d, Extended a, Extended b, Extended ofB)
    {
        return a * b * ofB * d.bracket * d.inverseSquare;
    }
};

template <>
struct LawParts<Law::PES> {
    struct OfDistance {
        Extended r, logR, oneMinusLog, inverseSquare, weightedU, weightedW;
    };
    // [c (1 - ln v) - v^10 (9 ln v + 1)] * v^((LawC - v^10) / divisor) from ln v.
    static Extended Term(Extended c, Extended logV, Extended divisor)
    {
        const Extended tenth = PowerFromLog(10, logV);
        return (c * (1 - logV) - tenth * (9 * logV + 1)) * PowerFromLog((LawC - tenth) / divisor, logV);
    }
    static OfDistance Distance(Extended r)
    {
        const Extended logR = Logarithm(r);
        const Extended tu = Term(LawC, Logarithm(LawD * r), LawD * r);
        const Extended tw = Term(LawC2, Logarithm(LawD2 * r), LawP * r);
        return {r, logR, 1 - logR, PowerFromLog(-2, logR), PesWeightU * tu, PesWeightW * tw};
    }
    static Extended OfB(const OfDistance& d, Extended b) { return PowerFromLog(b / d.r, d.logR); }
    static Extended Factor(const OfDistance& d, Extended a, Extended b, Extended ofB)
    {
        return a * d.inverseSquare * (3 * b * ofB * d.oneMinusLog + d.weightedU + d.weightedW);
    }
};

} // namespace taon
