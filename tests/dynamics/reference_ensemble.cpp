/*
 * Steps an ensemble through integration, a centre-of-mass calculation and annihilation, in plain
 * loops that the tests can compare with the core. Forces are summed from the committed positions,
 * new motions are collected aside and written back together, and only then are close pairs
 * removed. The processor's fault flags link the stages: Run clears them at the start of each step,
 * Check turns a raised flag into a thrown Faulted, and Run catches that and returns the step
 * number with the text.
 */
#include "reference_ensemble.h"

#include <cfenv>
#include <cmath>

#include "model/exponential.h"
#include "model/logarithm.h"
#include "model/sine_cosine.h"

namespace taon {

namespace reference {

namespace {

// Carries a fault's text out of the nested loops; Run catches it, so it does not reach the caller.
struct Faulted {
    std::string text;
};

// Tests the fault flags raised since the step began; the value goes through memory first.
void Check(long double value)
{
    volatile long double settled = value;
    (void)settled;
    // Flags stay raised until Run clears them, so a fault in unchecked arithmetic surfaces at the
    // next Check. The order of the tests below is a ranking: a step that raised both division by
    // zero and invalid, as two particles at one point can, reports the division.
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if (raised & FE_DIVBYZERO)
        throw Faulted{"Floating point division by zero"};
    if (raised & FE_OVERFLOW)
        throw Faulted{"Floating point overflow"};
    if (raised & FE_INVALID)
        throw Faulted{"Invalid floating point operation"};
}

// The exponent comes first: Pow(-2, r) is r to the power -2. It goes through the logarithm, so the
// base must be positive.
long double Pow(long double exponent, long double base) { return Exponential(exponent * Logarithm(base)); }

// The radial factor f of a partner (a, b) at distance r.
long double Radial(Formula formula, long double r, long double a, long double b)
{
    const long double C = 5, D = 0.1L, C2 = 5, D2 = 0.05L;
    if (formula == Formula::E)
        return -a * b * Exponential(-b / r) * Pow(-2, r);
    if (formula == Formula::PE)
        return a * b * Pow(b / r, r) * (1 - Logarithm(r)) * Pow(-2, r);
    if (formula == Formula::SE || formula == Formula::SPE) {
        // SE and SPE use a wavy distance s = r + 5 sin(0.1 r). Its derivative sPrime = 1 + 0.5
        // cos(0.1 r) stays between 0.5 and 1.5, so s grows with r and is positive for r > 0, as
        // Pow needs. At r = 1, s is 1.49917 and SPE reduces to a b / s: 0.75 / 1.49917 = 0.50028.
        long double s = r + C * Sine(D * r);
        long double sPrime = 1 + C * D * Cosine(D * r);
        if (formula == Formula::SE)
            return -a * b * sPrime * Exponential(-b / s) * Pow(-2, s);
        return a * b * Pow(b / s, r) * (s - sPrime * r * Logarithm(r)) * Pow(-2, s);
    }
    // PES is three times PE plus two terms that matter only over a middle range. The first
    // contains u to the power (5 - u^10) / u with u = 0.1 r: at r = 1 that is about 0.1^50, and at
    // r = 40 about 4^-262143, which underflows to 0. Check does not test for underflow, so this is
    // no fault.
    long double P = 0.1L * D2;
    long double u = D * r;
    long double w = D2 * r;
    long double u10 = Pow(10, u);
    long double w10 = Pow(10, w);
    long double Tu = (C * (1 - Logarithm(u)) - u10 * (9 * Logarithm(u) + 1)) * Pow((C - u10) / u, u);
    long double Tw = (C2 * (1 - Logarithm(w)) - w10 * (9 * Logarithm(w) + 1)) * Pow((C - w10) / (P * r), w);
    return a * Pow(-2, r) * (3 * b * Pow(b / r, r) * (1 - Logarithm(r)) + (3 / D) * Tu + (0.4L / P) * Tw);
}

// Acceleration of particle i along one axis from the committed positions of all others.
long double Acceleration(const Ensemble& e, Formula formula, int i, int axis)
{
    long double total = 0;
    for (int k = 1; k <= 48; ++k) {
        if (k == i || !e.particle[k].present)
            continue;
        const Particle& me = e.particle[i];
        const Particle& other = e.particle[k];
        long double d[3];
        for (int c = 0; c < 3; ++c)
            d[c] = me.pos[c] - other.pos[c];
        long double r = sqrtl(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Only the partner's a and b enter. A positive factor pushes particle i away from the
        // partner, a negative one pulls it closer.
        total += Radial(formula, r, other.a, other.b) * d[axis] / r;
        Check(total);
    }
    return total;
}

// New velocity and position of one particle along the given axes, from the committed state.
struct Motion {
    long double pos[3], vel[3];
};

// Moves along the first `axes` axes and copies the others unchanged. The position uses the
// velocity just computed: with velocity 1, force 2 and dt 0.1, the velocity becomes 1.2 and the
// position gains 0.12. Cooling scales the old velocity only, not the force's share.
Motion Move(const Ensemble& e, const Settings& settings, int i, int axes)
{
    const long double k = settings.cool ? 0.99L : 1;
    Motion m;
    for (int c = 0; c < 3; ++c) {
        m.pos[c] = e.particle[i].pos[c];
        m.vel[c] = e.particle[i].vel[c];
    }
    for (int c = 0; c < axes; ++c) {
        long double f = Acceleration(e, settings.formula, i, c);
        m.vel[c] = k * m.vel[c] + f * e.dt;
        Check(m.vel[c]);
        m.pos[c] = m.pos[c] + m.vel[c] * e.dt;
        Check(m.pos[c]);
    }
    return m;
}

// Every Move in a group is done before any result is written, so no particle sees another of its
// group half a step ahead. Under the blockade slots 41 to 44 follow as a second group, moving
// along x against the new positions of slots 1 to 40; slots 45 to 48 stay put but still act as
// partners.
void Integrate(Ensemble& e, const Settings& settings)
{
    const int freeUpTo = settings.blockade ? 40 : 48;
    Motion next[49];
    for (int i = 1; i <= freeUpTo; ++i)
        if (e.particle[i].present)
            next[i] = Move(e, settings, i, 3);
    for (int i = 1; i <= freeUpTo; ++i) {
        if (!e.particle[i].present)
            continue;
        for (int c = 0; c < 3; ++c) {
            e.particle[i].pos[c] = next[i].pos[c];
            e.particle[i].vel[c] = next[i].vel[c];
        }
    }
    if (!settings.blockade)
        return;
    for (int i = 41; i <= 44; ++i)
        if (e.particle[i].present)
            next[i] = Move(e, settings, i, 1);
    for (int i = 41; i <= 44; ++i) {
        if (!e.particle[i].present)
            continue;
        e.particle[i].pos[0] = next[i].pos[0];
        e.particle[i].vel[0] = next[i].vel[0];
    }
}

// The centre-of-mass distance of slots 1, 3, 5, 7: computed only for its faults.
void CentreOfMass(const Ensemble& e)
{
    // Only slot 1's presence counts; slots 3, 5 and 7 enter with their stored values even when
    // absent. A mass sum of 0 ends in a fault.
    if (!e.particle[1].present)
        return;
    const Particle& p1 = e.particle[1];
    const Particle& p3 = e.particle[3];
    const Particle& p5 = e.particle[5];
    const Particle& p7 = e.particle[7];
    long double mass = ((p1.a + p3.a) + p5.a) + p7.a;
    long double mean[3];
    for (int c = 0; c < 3; ++c) {
        mean[c] = (((p1.pos[c] * p1.a + p3.pos[c] * p3.a) + p5.pos[c] * p5.a) + p7.pos[c] * p7.a) / mass;
        Check(mean[c]);
    }
    Check(sqrtl((mean[0] * mean[0] + mean[1] * mean[1]) + mean[2] * mean[2]));
}

// A NaN compares false, which would pass for "not close"; it is made a fault instead.
bool Less(long double a, long double b)
{
    if (std::isunordered(a, b))
        throw Faulted{"Invalid floating point operation"};
    return a < b;
}

bool Same(long double a, long double b)
{
    if (std::isunordered(a, b))
        throw Faulted{"Invalid floating point operation"};
    return a == b;
}

// Removes pairs of one odd and one even slot with equal a and b whose gap is below annDistance on
// each axis: a box, not a sphere, and a gap equal to the limit does not count. Both vanish at
// once, so slot order decides who pairs: if 1 and 3 are both close to 2, then 1 and 2 go and 3
// stays.
void Annihilate(Ensemble& e)
{
    if (!e.annOn)
        return;
    for (int k = 1; k <= 48; ++k) {
        for (int i = 1; i <= 48; ++i) {
            Particle& p = e.particle[i];
            Particle& q = e.particle[k];
            if (i == k || !p.present || !q.present || i % 2 == k % 2)
                continue;
            if (!Same(p.a, q.a) || !Same(p.b, q.b))
                continue;
            bool close = true;
            for (int c = 0; c < 3 && close; ++c) {
                long double gap = fabsl(p.pos[c] - q.pos[c]);
                Check(gap);
                close = Less(gap, e.annDistance);
            }
            if (close)
                p.present = q.present = 0;
        }
    }
}

} // namespace

// Steps count from 1, which leaves 0 to mean no fault. After a fault the ensemble keeps whatever
// the step had already committed: a fault in CentreOfMass comes after the new positions are
// written.
Fault Run(Ensemble& ensemble, const Settings& settings, int steps)
{
    for (int step = 1; step <= steps; ++step) {
        try {
            std::feclearexcept(FE_ALL_EXCEPT);
            Integrate(ensemble, settings);
            CentreOfMass(ensemble);
            Annihilate(ensemble);
        } catch (const Faulted& fault) {
            return {step, fault.text};
        }
    }
    return {};
}

} // namespace reference

} // namespace taon
