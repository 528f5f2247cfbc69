#include "dynamics/fast_step.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fpu_control.h>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "dynamics/law_parts.h"
#include "dynamics/helper_crew.h"
#include "dynamics/step_threads.h"
#include "dynamics/threading_choice.h"
#include "model/float_faults.h"

namespace taon {

namespace {

constexpr int MaxPairs = MaxTaons * (MaxTaons - 1) / 2;

// Below this many pairs (16 taons) a pass is over before a helper could earn back the hand-over;
// above it the helpers are timed against the calling thread alone.
constexpr int ThreadedFromPairs = 120;
// The smallest chunk of pairs handed to a thread; chunks shrink towards the end of a pass so that
// the threads finish together. Every chunk costs each thread a look at the shared chunk counter,
// whose cache line goes round all of them: with 15 threads, chunks of 4 pairs spent a third of the
// pair stage handing that line on (48 taons, 18.3 against 14.5 us with 16).
constexpr int MinChunkPairs = 16;

using Triple = std::array<Extended, 3>;
using TermMatrix = std::array<std::array<Triple, MaxTaons>, MaxTaons>;

void CopyTriple(Triple& to, const Triple& from) { std::memcpy(&to, &from, sizeof to); }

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
// same B, the partner-dependent transcendental part is computed once for both; when they also have
// the same A, the factor is the same and the second taon's terms are the first's negated, so its
// sums subtract the first's terms (the coordinate differences are exact negations, and rounding
// is symmetric; a zero term may change its sign, which no sum starting from +0 can see).
struct Pair {
    std::uint8_t first, second;
    bool onFirst, onSecond, shareOfB, mirror;
};

// What one thread writes in a pass: the terms f(r) c / r of ordered pairs and the sums of the
// movers it summed. A thread works on one pass at a time and writes only what it computes, so one
// of these per thread serves every pass.
struct PartWork {
    TermMatrix terms;
    std::array<Triple, MaxTaons> sums;
};

struct ForcePass;
using PairKernel = void (*)(const ForcePass&, TermMatrix&, int, int);
using SumKernel = void (*)(const ForcePass&, int, int, std::array<Triple, MaxTaons>&);

// One force pass: the present taons in slot order with the positions the pass sees, which of them
// it moves, the pairs to compute in chunks, then the sums of the movers' terms in slot order, in
// chunks of movers. Taons are numbered 0 to count - 1 here.
struct ForcePass {
    int count = 0;
    std::array<int, MaxTaons> slot{};
    std::array<Extended, MaxTaons> x{}, y{}, z{}, a{}, b{};
    std::array<bool, MaxTaons> moving{};

    // The plan of the pairs holds while the taons, which of them move, and their A and B do.
    int plannedCount = -1;
    std::array<Extended, MaxTaons> plannedA{}, plannedB{};
    std::array<bool, MaxTaons> plannedMoving{};
    int moverCount = 0;
    std::array<std::uint8_t, MaxTaons> movers{};
    int pairCount = 0;
    std::array<Pair, MaxPairs> pairs{};
    // By taon and partner: their pair, and whether the taon's sums subtract the partner's terms
    // (it is the second taon of a mirrored pair), so that a taon's sums read one row of these.
    struct Partner {
        std::uint16_t pair;
        bool subtracts;
    };
    std::array<std::array<Partner, MaxTaons>, MaxTaons> partners{};

    // Chunks 0 to pairChunkCount - 1 hold pairs from chunkBegin, the rest movers from moverBegin.
    using Owners = HelperCrew<ForcePass>::Owners;
    static constexpr int MaxPairChunks = HelperCrew<ForcePass>::MaxChunks - MaxTaons;
    int pairChunkCount = 0, sumChunkCount = 0;
    int chunkedFor = 0; // the threads the chunks were planned for, 0 when the pairs have changed since
    std::array<int, MaxPairChunks + 1> chunkBegin{};
    std::array<int, MaxTaons + 1> moverBegin{};

    PairKernel kernel = nullptr;
    SumKernel sumKernel = nullptr;
    PartWork* parts = nullptr; // by part: 0 the calling thread, 1 and up the helpers
    std::array<std::uint8_t, MaxPairs> pairOwner{};

    // A helper computes with the caller's control word.
    fpu_control_t control = 0;

    void ComputeChunk(int chunk, int part)
    {
        if (part != 0) {
            fpu_control_t own;
            _FPU_GETCW(own);
            if (own != control)
                _FPU_SETCW(control);
        }
        if (chunk < pairChunkCount)
            kernel(*this, parts[part].terms, chunkBegin[chunk], chunkBegin[chunk + 1]);
        else
            sumKernel(*this, moverBegin[chunk - pairChunkCount], moverBegin[chunk - pairChunkCount + 1],
                      parts[part].sums);
    }

    // The sums read each pair's terms from the storage of the part that computed it.
    void FirstStageDone(const Owners& owners)
    {
        for (int c = 0; c < pairChunkCount; ++c)
            std::fill(pairOwner.begin() + chunkBegin[c], pairOwner.begin() + chunkBegin[c + 1], owners[c]);
    }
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
void ComputePairs(const ForcePass& p, TermMatrix& terms, int begin, int end)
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
            StoreTerms<axes>(terms[i][k], Parts::Factor(d, p.a[k], p.b[k], ofB), dx, dy, dz, r);
        }
        if (pair.onSecond && !pair.mirror) {
            if (!pair.shareOfB)
                ofB = Parts::OfB(d, p.b[i]);
            StoreTerms<axes>(terms[k][i], Parts::Factor(d, p.a[i], p.b[i], ofB), p.x[k] - p.x[i],
                             p.y[k] - p.y[i], p.z[k] - p.z[i], r);
        }
    }
}

// Each moving taon's sums run over its partners in slot order, as the literal step adds them.
template <int axes>
void SumTerms(const ForcePass& p, int moverBegin, int moverEnd, std::array<Triple, MaxTaons>& sums)
{
    for (int m = moverBegin; m < moverEnd; ++m) {
        const int i = p.movers[m];
        Extended sx = 0, sy = 0, sz = 0;
        for (int k = 0; k < p.count; ++k) {
            if (k == i)
                continue;
            const ForcePass::Partner partner = p.partners[i][k];
            const TermMatrix& terms = p.parts[p.pairOwner[partner.pair]].terms;
            // s - t is s + (-t) to the last bit, in every rounding and for zeros of either sign.
            if (partner.subtracts) {
                const Triple& t = terms[k][i];
                sx -= t[0];
                if constexpr (axes == 3) {
                    sy -= t[1];
                    sz -= t[2];
                }
            } else {
                const Triple& t = terms[i][k];
                sx += t[0];
                if constexpr (axes == 3) {
                    sy += t[1];
                    sz += t[2];
                }
            }
        }
        sums[i] = {sx, sy, sz};
    }
}

// Each law's kernel, in the order of enum Law: a new law needs only its LawParts.
template <int axes, std::size_t... law>
constexpr std::array<PairKernel, LawCount> KernelsOf(std::index_sequence<law...>)
{
    return {ComputePairs<static_cast<Law>(law), axes>...};
}

template <int axes>
PairKernel KernelOf(Law law)
{
    static constexpr std::array<PairKernel, LawCount> kernels = KernelsOf<axes>(std::make_index_sequence<LawCount>());
    return kernels[static_cast<std::size_t>(law)];
}

bool PlanHolds(const ForcePass& p)
{
    if (p.plannedCount != p.count)
        return false;
    for (int i = 0; i < p.count; ++i)
        if (p.plannedMoving[i] != p.moving[i] || !SameBits(p.plannedA[i], p.a[i]) || !SameBits(p.plannedB[i], p.b[i]))
            return false;
    return true;
}

void PlanPairs(ForcePass& p)
{
    if (PlanHolds(p))
        return;
    p.plannedCount = p.count;
    p.chunkedFor = 0;
    p.plannedA = p.a;
    p.plannedB = p.b;
    p.plannedMoving = p.moving;
    p.moverCount = 0;
    p.pairCount = 0;
    for (int i = 0; i < p.count; ++i) {
        if (p.moving[i])
            p.movers[p.moverCount++] = static_cast<std::uint8_t>(i);
        for (int k = i + 1; k < p.count; ++k) {
            if (!p.moving[i] && !p.moving[k])
                continue;
            const bool both = p.moving[i] && p.moving[k];
            const bool sameB = both && SameBits(p.b[i], p.b[k]);
            const bool mirror = sameB && SameBits(p.a[i], p.a[k]);
            const auto pair = static_cast<std::uint16_t>(p.pairCount);
            p.partners[i][k] = {pair, false};
            p.partners[k][i] = {pair, mirror};
            p.pairs[p.pairCount++] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k), p.moving[i],
                                      p.moving[k], sameB, mirror};
        }
    }
}

// Pairs in chunks that shrink towards the end of the pass; the movers' sums in chunks of
// consecutive taons, about two per thread, or one where most pairs are mirrored: a taon then reads
// half its terms down a column of the first taons' rows, a cache line per partner that the next
// taons' columns share, so the first taon of a chunk costs twice the next (48 taons, 15 threads:
// 2.1 to 2.5 us against 1.1, then 0.75). Planned again only when the pairs or the threads have
// changed.
void PlanChunks(ForcePass& p, int parts)
{
    if (p.chunkedFor == parts)
        return;
    p.chunkedFor = parts;
    p.pairChunkCount = 0;
    for (int begin = 0; begin < p.pairCount;) {
        p.chunkBegin[p.pairChunkCount++] = begin;
        const int size = p.pairChunkCount == ForcePass::MaxPairChunks
                             ? p.pairCount
                             : std::max(MinChunkPairs, (p.pairCount - begin) / (2 * parts));
        begin = std::min(p.pairCount, begin + size);
    }
    p.chunkBegin[p.pairChunkCount] = p.pairCount;
    const auto mirrorCount =
        std::count_if(p.pairs.begin(), p.pairs.begin() + p.pairCount, [](const Pair& pair) { return pair.mirror; });
    const bool mirrored = 2 * mirrorCount > p.pairCount;
    p.sumChunkCount = mirrored ? std::min(p.moverCount, parts)
                               : std::min(p.moverCount, std::max(1, std::min(2 * parts, p.moverCount / 2)));
    for (int c = 0; c <= p.sumChunkCount; ++c)
        p.moverBegin[c] = p.sumChunkCount == 0 ? 0 : p.moverCount * c / p.sumChunkCount;
}

// The helpers and what each of them writes; the crew goes first, so no helper outlives its storage.
struct Crew {
    explicit Crew(int threads) : parts(threads), helpers(threads - 1) {}
    std::vector<PartWork> parts;
    HelperCrew<ForcePass> helpers;
};

// The crew serves one calling thread at a time; another computes alone meanwhile.
std::mutex& CrewInUse()
{
    static std::mutex inUse;
    return inUse;
}

// The crew for this many threads, made anew when the number has changed. With CrewInUse held.
Crew& CrewOf(int threads)
{
    static std::unique_ptr<Crew> crew;
    if (!crew || static_cast<int>(crew->parts.size()) != threads) {
        crew.reset();
        crew = std::make_unique<Crew>(threads);
    }
    return *crew;
}

// The pass of a thread that computes alone, and its storage.
struct SoloPass {
    ForcePass pass;
    PartWork work;
};

ForcePass& ThisThreadsSoloPass()
{
    thread_local const std::unique_ptr<SoloPass> solo = [] {
        auto made = std::make_unique<SoloPass>();
        made->pass.parts = &made->work;
        return made;
    }();
    return solo->pass;
}

// Taons numbered in slot order, new positions by slot.
using SlotTriples = std::array<Triple, MaxTaons + 1>;

// Packs the present taons; slots from movingFirst to movingLast move, and slots up to movedLast
// are seen at their moved positions. Fails when a present taon holds an infinity or a NaN: which
// NaN an operation returns can depend on its operands' order, so such steps are left to the
// literal step.
bool Gather(const TaonState& s, int movingFirst, int movingLast, int movedLast, const SlotTriples& moved,
            ForcePass& p)
{
    p.count = 0;
    for (int slot = 1; slot <= s.Count; ++slot) {
        if (!s.Present[slot])
            continue;
        const int j = p.count++;
        p.slot[j] = slot;
        CopyExtended(p.x[j], slot <= movedLast ? moved[slot][0] : s.X[slot]);
        CopyExtended(p.y[j], slot <= movedLast ? moved[slot][1] : s.Y[slot]);
        CopyExtended(p.z[j], slot <= movedLast ? moved[slot][2] : s.Z[slot]);
        CopyExtended(p.a[j], s.A[slot]);
        CopyExtended(p.b[j], s.B[slot]);
        p.moving[j] = slot >= movingFirst && slot <= movingLast;
        for (const Extended* value : {&p.x[j], &p.y[j], &p.z[j], &p.a[j], &p.b[j]})
            if (!FiniteEncoding(*value))
                return false;
    }
    return true;
}

int PairsOfPass(const TaonState& s, int movingFirst, int movingLast)
{
    int present = 0, moving = 0;
    for (int slot = 1; slot <= s.Count; ++slot)
        if (s.Present[slot]) {
            ++present;
            moving += slot >= movingFirst && slot <= movingLast;
        }
    return moving * (moving - 1) / 2 + moving * (present - moving);
}

// Timed for each law apart: the dearer a pair, the sooner the helpers pay. Made anew when the
// threads a step may use have changed.
ThreadingChoice& ThisThreadsChoice(Law law, int mostThreads)
{
    thread_local std::vector<ThreadingChoice> byLaw(LawCount, ThreadingChoice(1));
    ThreadingChoice& choice = byLaw[static_cast<int>(law)];
    if (choice.MostThreads() != mostThreads)
        choice = ThreadingChoice(mostThreads);
    return choice;
}

// The accelerations of the slots from movingFirst to movingLast, by slot. False when the pass
// cannot vouch for them: a helper's fault, or a value the literal step must see.
template <int axes>
bool ComputeForces(const TaonState& s, Law law, int movingFirst, int movingLast, int movedLast,
                   const SlotTriples& moved, StepThreading threading, SlotTriples& forces)
{
    const int pairs = PairsOfPass(s, movingFirst, movingLast);
    const int mostThreads = StepThreads();
    ThreadingChoice* const choice = threading == StepThreading::Auto && pairs >= ThreadedFromPairs && mostThreads > 1
                                        ? &ThisThreadsChoice(law, mostThreads)
                                        : nullptr;
    const int wanted = choice                                  ? choice->Threads(pairs)
                       : threading == StepThreading::AllCores ? mostThreads
                                                              : 1;
    std::unique_lock crewLock(CrewInUse(), std::defer_lock);
    const int threads = wanted > 1 && crewLock.try_lock() ? wanted : 1;
    const auto started = std::chrono::steady_clock::now();
    Crew* crew = threads > 1 ? &CrewOf(mostThreads) : nullptr;
    ForcePass& p = crew ? crew->helpers.FreeJob() : ThisThreadsSoloPass();
    if (!Gather(s, movingFirst, movingLast, movedLast, moved, p))
        return false;
    PlanPairs(p);
    p.kernel = KernelOf<axes>(law);
    p.sumKernel = SumTerms<axes>;
    bool helpersFaultFree = true;
    if (crew) {
        p.parts = crew->parts.data();
        PlanChunks(p, threads);
        _FPU_GETCW(p.control);
        ForcePass::Owners owners;
        helpersFaultFree = crew->helpers.Run(p.pairChunkCount + p.sumChunkCount, p.pairChunkCount, threads, owners);
        for (int c = 0; c < p.sumChunkCount; ++c)
            for (int m = p.moverBegin[c]; m < p.moverBegin[c + 1]; ++m)
                CopyTriple(forces[p.slot[p.movers[m]]], p.parts[owners[p.pairChunkCount + c]].sums[p.movers[m]]);
    } else {
        p.kernel(p, p.parts[0].terms, 0, p.pairCount);
        std::fill(p.pairOwner.begin(), p.pairOwner.begin() + p.pairCount, 0);
        p.sumKernel(p, 0, p.moverCount, p.parts[0].sums);
        for (int m = 0; m < p.moverCount; ++m)
            CopyTriple(forces[p.slot[p.movers[m]]], p.parts[0].sums[p.movers[m]]);
    }
    // A pass that woke sleeping helpers (those of a try of more threads until they come, or after a
    // pause of the run, as the window's drawing makes) is left untimed.
    if (choice) {
        if (crew && crew->helpers.WokeSleepers())
            choice->Untimed(pairs);
        else
            choice->Timed(pairs, threads,
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    return helpersFaultFree;
}

struct FastStepWork {
    SlotTriples freeForces{}, freeVelocities{}, freePositions{};
    SlotTriples heldForces{}, heldVelocities{}, heldPositions{};
};

// Computes the whole step into work without touching the state. False when it cannot vouch for
// the result: a floating-point fault in any thread, or a value the literal step must see.
bool ComputeStep(const TaonState& s, const StepOptions& options, StepThreading threading, FastStepWork& work)
{
    const Extended k = CoolFactor(options.cool);
    const SlotRange free = FreeSlots(s.Count, options.blockade);

    if (!ComputeForces<3>(s, options.law, free.first, free.last, 0, work.freePositions, threading, work.freeForces))
        return false;
    const ExtendedSlots* velocities[3] = {&s.WorkV, &s.WorkU, &s.WorkW};
    const ExtendedSlots* positions[3] = {&s.WorkX, &s.WorkY, &s.WorkZ};
    for (int slot = free.first; slot <= free.last; ++slot) {
        if (!s.Present[slot])
            continue;
        for (int c = 0; c < 3; ++c) {
            work.freeVelocities[slot][c] = k * (*velocities[c])[slot] + work.freeForces[slot][c] * s.Dt;
            work.freePositions[slot][c] = (*positions[c])[slot] + work.freeVelocities[slot][c] * s.Dt;
        }
    }

    if (options.blockade) {
        // The slots that move along x only see the new positions of the free ones.
        const SlotRange alongX = AlongXSlots(s.Count);
        if (!ComputeForces<1>(s, options.law, alongX.first, alongX.last, free.last, work.freePositions, threading,
                              work.heldForces))
            return false;
        for (int slot = alongX.first; slot <= alongX.last; ++slot) {
            if (!s.Present[slot])
                continue;
            work.heldVelocities[slot][0] = k * s.WorkV[slot] + work.heldForces[slot][0] * s.Dt;
            work.heldPositions[slot][0] = s.WorkX[slot] + work.heldVelocities[slot][0] * s.Dt;
        }
    }
    return !std::fetestexcept(FaultFlags);
}

void Commit(TaonState& s, PicturePoints& points, const StepOptions& options, const FastStepWork& work,
            StepAccelerations* accelerations)
{
    const SlotRange free = FreeSlots(s.Count, options.blockade);
    for (int slot = free.first; slot <= free.last; ++slot) {
        if (!s.Present[slot])
            continue;
        for (int axis = 0; axis < Axes; ++axis) {
            SetPosition(s, points, axis, slot, work.freePositions[slot][axis]);
            SetVelocity(s, axis, slot, work.freeVelocities[slot][axis]);
        }
        if (accelerations)
            for (int c = 0; c < 3; ++c)
                CopyExtended(accelerations->byAxis[c][slot], work.freeForces[slot][c]);
    }
    if (!options.blockade)
        return;
    const SlotRange alongX = AlongXSlots(s.Count);
    for (int slot = alongX.first; slot <= alongX.last; ++slot) {
        if (!s.Present[slot])
            continue;
        SetPosition(s, points, 0, slot, work.heldPositions[slot][0]);
        SetVelocity(s, 0, slot, work.heldVelocities[slot][0]);
        if (accelerations)
            CopyExtended((*accelerations)[Axis::X][slot], work.heldForces[slot][0]);
    }
}

FastStepWork& ThisThreadsWork()
{
    thread_local const std::unique_ptr<FastStepWork> work = std::make_unique<FastStepWork>();
    return *work;
}

} // namespace

void IntegrateStepFast(TaonState& state, PicturePoints& points, const StepOptions& options,
                       StepAccelerations* accelerations, StepThreading threading)
{
    // A fault flag left up before the step stops the literal step at its first test; so it must here.
    const bool flagsClear = !std::fetestexcept(FaultFlags);
    if (flagsClear && ComputeStep(state, options, threading, ThisThreadsWork())) {
        Commit(state, points, options, ThisThreadsWork(), accelerations);
        return;
    }
    // The state is untouched: the literal step leaves exactly its own partial state and error.
    if (flagsClear)
        ClearFloatFaults();
    IntegrateStepLiteral(state, points, options, accelerations);
}

} // namespace taon
