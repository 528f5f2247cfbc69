#include "dynamics/law_potentials.h"

#include <array>
#include <cmath>

#include "dynamics/laws.h"
#include "model/exponential.h"
#include "model/logarithm.h"
#include "model/power.h"
#include "model/sine_cosine.h"

namespace taon {

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// The nodes and weights of Gauss-Legendre quadrature on [-1, 1], from Newton's method on the
// Legendre polynomial in extended precision.
struct GaussLegendre {
    static constexpr int Points = 10;
    std::array<Extended, Points> node{}, weight{};

    GaussLegendre()
    {
        for (int i = 0; i < Points; ++i) {
            Extended x = Cosine(Pi * (i + 0.75L) / (Points + 0.5L));
            Extended slope = 1;
            for (int iteration = 0; iteration < 100; ++iteration) {
                Extended previous = 1, current = x;
                for (int n = 2; n <= Points; ++n) {
                    const Extended next = ((2 * n - 1) * x * current - (n - 1) * previous) / n;
                    previous = current;
                    current = next;
                }
                slope = Points * (x * current - previous) / (x * x - 1);
                const Extended step = current / slope;
                x -= step;
                if (std::abs(step) <= 1e-21L)
                    break;
            }
            node[i] = x;
            weight[i] = 2 / ((1 - x * x) * slope * slope);
        }
    }

    template <typename F>
    Extended Integral(F f, Extended from, Extended to) const
    {
        const Extended middle = (from + to) / 2, half = (to - from) / 2;
        Extended sum = 0;
        for (int i = 0; i < Points; ++i)
            sum += weight[i] * f(middle + half * node[i]);
        return sum * half;
    }
};

const GaussLegendre& Quadrature()
{
    static const GaussLegendre rule;
    return rule;
}

// Panels no longer than a fifth of their distance from r = 0, where the integrand varies fastest,
// nor than 2, a small part of the period of the sine term.
Extended PanelEnd(Extended t, Extended towards)
{
    if (towards > t)
        return std::min(towards, t + std::min(t / 4, Extended(2)));
    return std::max(towards, t - std::min(t / 5, Extended(2)));
}

// The SPE quadrature steps out only this far: beyond, its work would grow with the distance, and
// the far-field form below takes over.
constexpr Extended FarField = 1000;

struct Complex {
    Extended re = 0, im = 0;
};

Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex operator*(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Complex operator*(Extended a, Complex b) { return {a * b.re, a * b.im}; }

// Smith's division: no square of a large part overflows.
Complex operator/(Complex a, Complex b)
{
    if (std::abs(b.re) >= std::abs(b.im)) {
        const Extended q = b.im / b.re, d = b.re + b.im * q;
        return {(a.re + a.im * q) / d, (a.im - a.re * q) / d};
    }
    const Extended q = b.re / b.im, d = b.re * q + b.im;
    return {(a.re * q + a.im) / d, (a.im * q - a.re) / d};
}

// arctan q for |q| < 1: one halving of the angle, then the series.
Extended ArcTangent(Extended q)
{
    const Extended half = q / (1 + std::sqrt(1 + q * q));
    Extended power = half, sum = 0;
    for (int n = 0; n < 32; ++n, power *= -half * half)
        sum += power / (2 * n + 1);
    return 2 * sum;
}

// ln z for z in the right half plane, at most 1 from the real axis in slope.
Complex LogarithmOf(Complex z)
{
    const Extended q = z.im / z.re;
    return {Logarithm(z.re) + Logarithm(1 + q * q) / 2, ArcTangent(q)};
}

// e^z - 1, without losing a small z to the 1.
Complex ExponentialMinusOne(Complex z)
{
    if (std::abs(z.re) + std::abs(z.im) >= 0.5L) {
        const SineAndCosine both = SineCosine(z.im);
        const Extended scale = Exponential(z.re);
        return {scale * both.cosine - 1, scale * both.sine};
    }
    Complex term = z, sum = z;
    for (int n = 2; n <= 24; ++n) {
        term = (Extended(1) / n) * (term * z);
        sum = sum + term;
    }
    return sum;
}

// The far-field integrand g - 1 = t^(b/s) - 1 with s = t + C sine, the sine term's phase apart.
Complex GMinusOne(Complex t, Extended sine, Extended b)
{
    return ExponentialMinusOne(b * (LogarithmOf(t) / Complex{t.re + LawC * sine, t.im}));
}

// Samples of the phase of the sine term, for its Fourier series: the far-field integrand's
// harmonics fall off as (C / 2t)^k, so a few of them carry it to the last bit.
struct PhaseSamples {
    static constexpr int Count = 16, Harmonics = 7;
    std::array<Extended, Count> sine{};
    std::array<std::array<Complex, Harmonics + 1>, Count> harmonic{}; // e^(-i k theta) / Count

    PhaseSamples()
    {
        for (int j = 0; j < Count; ++j) {
            sine[j] = Sine(2 * Pi * j / Count);
            for (int k = 0; k <= Harmonics; ++k) {
                const SineAndCosine both = SineCosine(2 * Pi * j * k / Count);
                harmonic[j][k] = {both.cosine / Count, -both.sine / Count};
            }
        }
    }
};

// The nodes and weights of Gauss-Laguerre quadrature (weight e^-x on [0, inf)), from Newton's
// method on the Laguerre polynomial in extended precision.
struct GaussLaguerre {
    static constexpr int Points = 16;
    std::array<Extended, Points> node{}, weight{};

    GaussLaguerre()
    {
        Extended x = 0;
        for (int i = 0; i < Points; ++i) {
            if (i == 0)
                x = 3 / (1 + 2.4L * Points);
            else if (i == 1)
                x += 15 / (1 + 2.5L * Points);
            else
                x += (1 + 2.55L * (i - 1)) / (1.9L * (i - 1)) * (x - node[i - 2]);
            Extended slope = 1, previous = 0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                Extended current = 1;
                previous = 0;
                for (int n = 1; n <= Points; ++n) {
                    const Extended next = ((2 * n - 1 - x) * current - (n - 1) * previous) / n;
                    previous = current;
                    current = next;
                }
                slope = Points * (current - previous) / x;
                const Extended step = current / slope;
                x -= step;
                if (std::abs(step) <= 1e-21L * x)
                    break;
            }
            node[i] = x;
            weight[i] = -1 / (slope * Points * previous);
        }
    }
};

const PhaseSamples& Phases()
{
    static const PhaseSamples samples;
    return samples;
}

const GaussLaguerre& Laguerre()
{
    static const GaussLaguerre rule;
    return rule;
}

// The integral of g - 1 from t to infinity carried by the harmonics e^(i k D t) of the sine term,
// which oscillate too often to integrate along the axis. Each, times its decaying envelope, is
// analytic above the axis and falls as e^(-k D y) there, so its path turns straight up from t.
Extended OscillatingPartBeyond(Extended t, Extended b)
{
    const PhaseSamples& phases = Phases();
    const GaussLaguerre& rule = Laguerre();
    std::array<Complex, PhaseSamples::Harmonics + 1> along{};
    for (int n = 0; n < GaussLaguerre::Points; ++n) {
        const Complex at{t, rule.node[n] / LawD};
        std::array<Complex, PhaseSamples::Harmonics + 1> harmonic{};
        for (int j = 0; j < PhaseSamples::Count; ++j) {
            const Complex value = GMinusOne(at, phases.sine[j], b);
            for (int k = 1; k <= PhaseSamples::Harmonics; ++k)
                harmonic[k] = harmonic[k] + value * phases.harmonic[j][k];
        }
        for (int k = 1; k <= PhaseSamples::Harmonics; ++k)
            along[k] = along[k] + (rule.weight[n] * Exponential(-(k - 1) * rule.node[n])) * harmonic[k];
    }
    Extended sum = 0;
    for (int k = 1; k <= PhaseSamples::Harmonics; ++k) {
        const SineAndCosine both = SineCosine(k * LawD * t);
        // i e^(i k D t) / D times the path's integral, and its conjugate harmonic's share: twice the real part.
        sum += 2 * (Complex{-both.sine, both.cosine} * along[k]).re / LawD;
    }
    return sum;
}

// The integral of the phase-averaged g - 1 from one distance to another, on panels in ln t: there
// it is smooth and nearly b ln t, so the panels may widen with ln t.
Extended MeanPartBetween(Extended from, Extended to, Extended b)
{
    const PhaseSamples& phases = Phases();
    const auto mean = [&](Extended u) {
        const Extended t = Exponential(u);
        Extended sum = 0;
        for (int j = 0; j < PhaseSamples::Count; ++j)
            sum += GMinusOne({t, 0}, phases.sine[j], b).re;
        return t * sum / PhaseSamples::Count;
    };
    const Extended last = Logarithm(to);
    Extended integral = 0;
    for (Extended u = Logarithm(from); u < last;) {
        const Extended end = std::min(last, u + std::max(Extended(1), u / 4));
        integral += Quadrature().Integral(mean, u, end);
        u = end;
    }
    return integral;
}

// Beyond this distance the oscillating part left is below the last bit of the potential.
constexpr Extended OscillationNegligible = 1e12L;

// The integral of the SPE factor from FarField to r > FarField. The factor is t g' with
// g = t^(b/s), so by parts it is [t (g - 1)] less the integral of g - 1, whose sine term enters only
// through C sin(D t) / t: its phase average integrates along the axis, its harmonics above it.
Extended FarFieldPart(Extended r, Extended b)
{
    const auto outer = [b](Extended t) {
        return t * ExponentialMinusOne({b * Logarithm(t) / Warped(t), 0}).re;
    };
    const Extended beyondR = r > OscillationNegligible ? 0 : OscillatingPartBeyond(r, b);
    return outer(r) - outer(FarField) - MeanPartBetween(FarField, r, b) - OscillatingPartBeyond(FarField, b) +
           beyondR;
}

Extended NearFieldPart(Extended r, Extended b)
{
    const auto slope = [b](Extended t) { return RadialFactor(Law::SPE, t, 1, b); };
    Extended sum = 0;
    for (Extended t = 1; t != r;) {
        const Extended end = PanelEnd(t, r);
        const Extended piece = Quadrature().Integral(slope, t, end);
        sum += piece;
        t = end;
        // Towards r = 0 the factor underflows for b > 0 (and is 0 for b = 0) and only falls further;
        // for b < 0 it overflows. Either way the rest changes nothing.
        if (piece == 0 || !std::isfinite(sum))
            break;
    }
    return sum;
}

} // namespace

Extended PotentialE(Extended r, Extended b) { return 1 - Exponential(-b / r); }

Extended PotentialPE(Extended r, Extended b) { return Power(b / r, r) - 1; }

Extended PotentialSE(Extended r, Extended b) { return 1 - Exponential(-b / Warped(r)); }

Extended PotentialSPE(Extended r, Extended b)
{
    // Where the law itself has no value (r = 0 divides by zero, r < 0 takes the logarithm of a
    // negative number, r = inf the sine of infinity, NaN) its factor is NaN with the law's own flags
    // up, which the caller's fault check reports as the step would.
    if (std::isnan(r) || r <= 0 || std::isinf(r))
        return RadialFactor(Law::SPE, r, 1, b);
    if (r <= FarField)
        return NearFieldPart(r, b);
    return NearFieldPart(FarField, b) + FarFieldPart(r, b);
}

Extended PotentialPES(Extended r, Extended b)
{
    // The slope of v^((C - v^10) / (k v)) is [C (1 - ln v) - v^10 (9 ln v + 1)] v^(...) / (k v^2), the
    // law's bracket with C2 = C, so the Tu and Tw terms of the factor integrate to these powers.
    const Extended u = LawD * r;
    const Extended w = LawD2 * r;
    const Extended ofU = Power((LawC - Power(10, u)) / u, u);
    const Extended ofW = Power((LawC - Power(10, w)) / (LawP * r), w);
    return 3 * (Power(b / r, r) - 1) + PesWeightU * LawD * ofU + PesWeightW * LawP * ofW;
}

} // namespace taon
