#include "dynamics/fast_step.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fpu_control.h>
#include <memory>
#include <thread>

#include "dynamics/law_parts.h"
#include "dynamics/part_pool.h"
#include "model/float_faults.h"

namespace {

constexpr int MaxPairs = MaxTaons * (MaxTaons - 1) / 2;
constexpr int MaxParts = 16;

// Below this many pairs a step is over before a second thread could earn back the hand-over.
constexpr int ThreadedFromPairs = 28;

using Triple = std::array<Extended, 3>;

// The 10 bytes of the x87 format; the padding after them is not part of the value.
bool SameBits(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }

// Infinities and NaNs have the all-ones exponent.
bool FiniteEncoding(const Extended& value)
{
    std::uint16_t signAndExponent;
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    return (signAndExponent & 0x7fff) != 0x7fff;
}

// An unordered pair of taons and which of the two the pass moves. When both move and have the
// same B, the partner-dependent transcendental part is computed once for both.
struct Pair {
    std::uint8_t first, second;
    bool onFirst, onSecond, shareOfB;
};

// One force pass: the present taons in slot order with the positions the pass sees, which of them
// it moves, the pairs to compute, per ordered pair the terms f(r) c / r of the axes, and per moving
// taon the sums of its terms in slot order. Taons are numbered 0 to count - 1 here.
struct ForcePass {
    int count = 0;
    std::array<int, MaxTaons> slot{};
    std::array<Extended, MaxTaons> x{}, y{}, z{}, a{}, b{};
    std::array<bool, MaxTaons> moving{};

    int moverCount = 0;
    std::array<std::uint8_t, MaxTaons> movers{};
    int pairCount = 0;
    std::array<Pair, MaxPairs> pairs{};
    std::array<int, MaxParts + 1> pairBounds{}, moverBounds{};

    Triple terms[MaxTaons][MaxTaons];
    std::array<Triple, MaxTaons> sums{};

    // Each worker thread has its own floating-point state: it takes the caller's control word and
    // reports its faults here.
    fpu_control_t control = 0;
    std::array<bool, MaxParts> faulted{};
};

struct FastStepWork {
    ForcePass pass;
    std::array<Triple, MaxTaons> freeForces{}, freeVelocities{}, freePositions{};
    std::array<Extended, MaxTaons> heldForce{}, heldVelocity{}, heldPosition{};
};

template <int axes>
void StoreTerms(Triple& terms, Extended f, Extended cx, Extended cy, Extended cz, Extended r)
{
    terms[0] = f * cx / r;
    if constexpr (axes == 3) {
        terms[1] = f * cy / r;
        terms[2] = f * cz / r;
    }
}

template <Law law, int axes>
void ComputePairs(ForcePass& p, int begin, int end)
{
    using Parts = LawParts<law>;
    for (int n = begin; n < end; ++n) {
        const Pair pair = p.pairs[n];
        const int i = pair.first;
        const int k = pair.second;
        const Extended dx = p.x[i] - p.x[k];
        const Extended dy = p.y[i] - p.y[k];
        const Extended dz = p.z[i] - p.z[k];
        const Extended r = std::sqrt(dx * dx + dy * dy + dz * dz);
        const typename Parts::OfDistance d = Parts::Distance(r);
        Extended ofB = 0;
        if (pair.onFirst) {
            ofB = Parts::OfB(d, p.b[k]);
            StoreTerms<axes>(p.terms[i][k], Parts::Factor(d, p.a[k], p.b[k], ofB), dx, dy, dz, r);
        }
        if (pair.onSecond) {
            if (!pair.shareOfB)
                ofB = Parts::OfB(d, p.b[i]);
            StoreTerms<axes>(p.terms[k][i], Parts::Factor(d, p.a[i], p.b[i], ofB), p.x[k] - p.x[i],
                             p.y[k] - p.y[i], p.z[k] - p.z[i], r);
        }
    }
}

// Each moving taon's sums run over its partners in slot order, as the literal step adds them.
template <int axes>
void SumTerms(ForcePass& p, int begin, int end)
{
    for (int m = begin; m < end; ++m) {
        const int i = p.movers[m];
        Triple sum{};
        for (int k = 0; k < p.count; ++k) {
            if (k == i)
                continue;
            for (int c = 0; c < axes; ++c)
                sum[c] += p.terms[i][k][c];
        }
        p.sums[i] = sum;
    }
}

using PassPart = void (*)(ForcePass&, int, int);

template <int axes>
PassPart PairsOf(Law law)
{
    switch (law) {
    case Law::E:
        return ComputePairs<Law::E, axes>;
    case Law::PE:
        return ComputePairs<Law::PE, axes>;
    case Law::SE:
        return ComputePairs<Law::SE, axes>;
    case Law::SPE:
        return ComputePairs<Law::SPE, axes>;
    case Law::PES:
        return ComputePairs<Law::PES, axes>;
    }
    return nullptr;
}

void PlanPairs(ForcePass& p)
{
    p.moverCount = 0;
    p.pairCount = 0;
    for (int i = 0; i < p.count; ++i) {
        if (p.moving[i])
            p.movers[p.moverCount++] = static_cast<std::uint8_t>(i);
        for (int k = i + 1; k < p.count; ++k) {
            if (!p.moving[i] && !p.moving[k])
                continue;
            const bool share = p.moving[i] && p.moving[k] && SameBits(p.b[i], p.b[k]);
            p.pairs[p.pairCount++] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k), p.moving[i],
                                      p.moving[k], share};
        }
    }
}

// Splits the pairs into runs of about equal cost (the distance part costs about two calls of the
// partner part) and the moving taons into runs of equal length.
void SplitWork(ForcePass& p, int parts)
{
    const auto cost = [](const Pair& pair) { return 2 + pair.onFirst + (pair.onSecond && !pair.shareOfB); };
    long total = 0;
    for (int n = 0; n < p.pairCount; ++n)
        total += cost(p.pairs[n]);
    long done = 0;
    int n = 0;
    p.pairBounds[0] = 0;
    for (int part = 1; part < parts; ++part) {
        while (n < p.pairCount && done * parts < total * part)
            done += cost(p.pairs[n++]);
        p.pairBounds[part] = n;
    }
    p.pairBounds[parts] = p.pairCount;
    for (int part = 0; part <= parts; ++part)
        p.moverBounds[part] = p.moverCount * part / parts;
}

PartPool& Pool()
{
    static PartPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MaxParts));
    return pool;
}

// A worker's part of a pass: it computes with the caller's control word and notes its own faults,
// which its thread's flags would otherwise keep to themselves.
template <typename Work>
void RunParts(PartPool& pool, ForcePass& p, Work work)
{
    auto task = [&](int part) {
        if (part != 0) {
            fpu_control_t mine;
            _FPU_GETCW(mine);
            if (mine != p.control)
                _FPU_SETCW(p.control);
        }
        work(part);
        if (part != 0 && std::fetestexcept(FaultFlags)) {
            p.faulted[part] = true;
            std::feclearexcept(FaultFlags);
        }
    };
    pool.Run(task);
}

void ComputeForces(ForcePass& p, Law law, int axes, StepThreading threading)
{
    PlanPairs(p);
    const PassPart pairs = axes == 3 ? PairsOf<3>(law) : PairsOf<1>(law);
    const PassPart sums = axes == 3 ? SumTerms<3> : SumTerms<1>;
    const bool threaded = threading == StepThreading::AllCores ||
                          (threading == StepThreading::Auto && p.pairCount >= ThreadedFromPairs);
    if (!threaded || Pool().Parts() == 1) {
        pairs(p, 0, p.pairCount);
        sums(p, 0, p.moverCount);
        return;
    }
    PartPool& pool = Pool();
    SplitWork(p, pool.Parts());
    _FPU_GETCW(p.control);
    RunParts(pool, p, [&](int part) { pairs(p, p.pairBounds[part], p.pairBounds[part + 1]); });
    RunParts(pool, p, [&](int part) { sums(p, p.moverBounds[part], p.moverBounds[part + 1]); });
}

// Packs the present taons; slots from movingFirst to movingLast move. Fails when a present taon
// holds an infinity or a NaN: which NaN an operation returns can depend on its operands' order, so
// such steps are left to the literal step.
bool Gather(const TaonState& s, int movingFirst, int movingLast, ForcePass& p)
{
    p.count = 0;
    for (int slot = 1; slot <= s.Count; ++slot) {
        if (!s.Present[slot])
            continue;
        for (const Extended* value : {&s.X[slot], &s.Y[slot], &s.Z[slot], &s.A[slot], &s.B[slot]})
            if (!FiniteEncoding(*value))
                return false;
        const int j = p.count++;
        p.slot[j] = slot;
        p.x[j] = s.X[slot];
        p.y[j] = s.Y[slot];
        p.z[j] = s.Z[slot];
        p.a[j] = s.A[slot];
        p.b[j] = s.B[slot];
        p.moving[j] = slot >= movingFirst && slot <= movingLast;
    }
    return true;
}

// Computes the whole step into work without touching the state. False when it cannot vouch for
// the result: a floating-point fault in any thread, or a value the literal step must see.
bool ComputeStep(const TaonState& s, const StepOptions& options, StepThreading threading, FastStepWork& work)
{
    ForcePass& p = work.pass;
    p.faulted.fill(false);
    const Extended k = CoolFactor(options.cool);
    const int freeLast = options.blockade ? s.Count - 8 : s.Count;

    if (!Gather(s, 1, freeLast, p))
        return false;
    ComputeForces(p, options.law, 3, threading);
    const ExtendedSlots* velocities[3] = {&s.WorkV, &s.WorkU, &s.WorkW};
    const ExtendedSlots* positions[3] = {&s.WorkX, &s.WorkY, &s.WorkZ};
    for (int j = 0; j < p.count; ++j) {
        if (!p.moving[j])
            continue;
        const int slot = p.slot[j];
        work.freeForces[j] = p.sums[j];
        for (int c = 0; c < 3; ++c) {
            work.freeVelocities[j][c] = k * (*velocities[c])[slot] + p.sums[j][c] * s.Dt;
            work.freePositions[j][c] = (*positions[c])[slot] + work.freeVelocities[j][c] * s.Dt;
        }
    }

    if (options.blockade) {
        // Slots 41-44 move along x only and see the new positions of slots 1-40.
        for (int j = 0; j < p.count; ++j) {
            if (p.moving[j]) {
                p.x[j] = work.freePositions[j][0];
                p.y[j] = work.freePositions[j][1];
                p.z[j] = work.freePositions[j][2];
                if (!FiniteEncoding(p.x[j]) || !FiniteEncoding(p.y[j]) || !FiniteEncoding(p.z[j]))
                    return false;
            }
            p.moving[j] = p.slot[j] >= s.Count - 7 && p.slot[j] <= s.Count - 4;
        }
        ComputeForces(p, options.law, 1, threading);
        for (int j = 0; j < p.count; ++j) {
            if (!p.moving[j])
                continue;
            const int slot = p.slot[j];
            work.heldForce[j] = p.sums[j][0];
            work.heldVelocity[j] = k * s.WorkV[slot] + p.sums[j][0] * s.Dt;
            work.heldPosition[j] = s.WorkX[slot] + work.heldVelocity[j] * s.Dt;
        }
    }
    return !std::fetestexcept(FaultFlags) && std::none_of(p.faulted.begin(), p.faulted.end(), [](bool f) { return f; });
}

void Commit(TaonState& s, const StepOptions& options, const FastStepWork& work, StepAccelerations* accelerations)
{
    const ForcePass& p = work.pass;
    const int freeLast = options.blockade ? s.Count - 8 : s.Count;
    for (int j = 0; j < p.count; ++j) {
        const int slot = p.slot[j];
        if (slot <= freeLast) {
            s.X[slot] = s.PointX[slot] = s.WorkX[slot] = work.freePositions[j][0];
            s.Y[slot] = s.PointY[slot] = s.WorkY[slot] = work.freePositions[j][1];
            s.Z[slot] = s.PointZ[slot] = s.WorkZ[slot] = work.freePositions[j][2];
            s.V[slot] = s.WorkV[slot] = work.freeVelocities[j][0];
            s.U[slot] = s.WorkU[slot] = work.freeVelocities[j][1];
            s.W[slot] = s.WorkW[slot] = work.freeVelocities[j][2];
            if (accelerations)
                for (int c = 0; c < 3; ++c)
                    accelerations->byAxis[c][slot] = work.freeForces[j][c];
        } else if (options.blockade && p.moving[j]) {
            s.X[slot] = s.PointX[slot] = s.WorkX[slot] = work.heldPosition[j];
            s.V[slot] = s.WorkV[slot] = work.heldVelocity[j];
            if (accelerations)
                (*accelerations)[Axis::X][slot] = work.heldForce[j];
        }
    }
}

FastStepWork& ThisThreadsWork()
{
    thread_local const std::unique_ptr<FastStepWork> work = std::make_unique<FastStepWork>();
    return *work;
}

} // namespace

void IntegrateStepFast(TaonState& state, const StepOptions& options, StepAccelerations* accelerations,
                       StepThreading threading)
{
    // A fault flag left up before the step stops the literal step at its first test; so it must here.
    const bool flagsClear = !std::fetestexcept(FaultFlags);
    if (flagsClear && ComputeStep(state, options, threading, ThisThreadsWork())) {
        Commit(state, options, ThisThreadsWork(), accelerations);
        return;
    }
    // The state is untouched: the literal step leaves exactly its own partial state and error.
    if (flagsClear)
        ClearFloatFaults();
    IntegrateStepLiteral(state, options, accelerations);
}
