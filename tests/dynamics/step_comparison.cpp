/*
 * Builds random ensembles for running two forms of a step side by side and tells whether they end
 * in the same bits. RandomState makes the start from a seed; StepOutcome runs LiteralStep or
 * FastStep on it through one function type and turns a FloatError into text; SameState and
 * SameAccelerations then compare what the runs wrote. A step changes its state in place, so each
 * run needs its own copy of the start.
 */
#include "step_comparison.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "model/errors.h"
#include "model/float_faults.h"

namespace taon {

namespace {

// Uniform in [low, high) with all 64 significand bits random.
Extended RandomExtended(std::mt19937_64& rng, Extended low, Extended high)
{
    // The divisor is 2^64. A 64-bit draw fits the significand exactly and dividing by a power of
    // two loses nothing, so unit runs from 0 to 1 - 2^-64; a draw of 2^63 gives 0.5.
    const Extended unit = static_cast<Extended>(rng()) / 18446744073709551616.0L;
    return low + (high - low) * unit;
}

// Compares the 10 bytes that hold the value and leaves out the padding after them, whose content
// is unspecified. Unlike ==, this tells -0 from +0 and finds a NaN equal to the same NaN, which
// the absent slots of RandomState need.
bool SameBits(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }

testing::AssertionResult SameSlots(const char* name, const ExtendedSlots& expected, const ExtendedSlots& actual)
{
    for (int i = 0; i <= MaxTaons; ++i)
        if (!SameBits(expected[i], actual[i]))
            return testing::AssertionFailure()
                   << name << "[" << i << "] is " << static_cast<double>(actual[i]) << ", expected "
                   << static_cast<double>(expected[i]) << " (differs in its bits)";
    return testing::AssertionSuccess();
}

} // namespace

SteppedState RandomState(int present, Parameters parameters, std::uint64_t seed, Extended spread)
{
    std::mt19937_64 rng(seed);
    SteppedState s;
    s.Count = MaxTaons;
    s.Dt = 0.001L;
    s.AnnDistance = 0.01L;

    // The fixed slots come first so that resize cuts the shuffled ones before them: present = 10
    // keeps these four and six others. Below 4 some of these go too, and above MaxTaons resize
    // would append slot 0.
    std::vector<int> slots{3, 10, 42, 46};
    std::vector<int> others;
    for (int slot = 1; slot <= MaxTaons; ++slot)
        if (std::find(slots.begin(), slots.end(), slot) == slots.end())
            others.push_back(slot);
    std::shuffle(others.begin(), others.end(), rng);
    slots.insert(slots.end(), others.begin(), others.end());
    slots.resize(present);

    const Extended sharedA = RandomExtended(rng, 0.5L, 1.5L);
    const Extended sharedB[2] = {RandomExtended(rng, 0.5L, 1.5L), RandomExtended(rng, 0.5L, 1.5L)};
    for (int slot : slots) {
        s.Present[slot] = 1;
        s.X[slot] = RandomExtended(rng, -spread, spread);
        s.Y[slot] = RandomExtended(rng, -spread, spread);
        s.Z[slot] = RandomExtended(rng, -spread, spread);
        s.V[slot] = RandomExtended(rng, -1, 1);
        s.U[slot] = RandomExtended(rng, -1, 1);
        s.W[slot] = RandomExtended(rng, -1, 1);
        switch (parameters) {
        case Parameters::Equal:
            s.A[slot] = sharedA;
            s.B[slot] = sharedB[0];
            break;
        case Parameters::Distinct:
            s.A[slot] = RandomExtended(rng, 0.5L, 1.5L);
            s.B[slot] = RandomExtended(rng, 0.5L, 1.5L);
            break;
        case Parameters::SharedB:
            s.A[slot] = RandomExtended(rng, 0.5L, 1.5L);
            s.B[slot] = sharedB[rng() % 2];
            break;
        }
    }
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        if (s.Present[slot] || slots.empty())
            continue;
        // Spreads the absent slots over the present ones: with four present, slot 5 takes index 5
        // % 4 = 1, which is slot 10. The empty check above keeps the modulo from dividing by zero.
        const int onTopOf = slots[slot % slots.size()];
        s.X[slot] = s.X[onTopOf];
        s.Y[slot] = s.Y[onTopOf];
        s.Z[slot] = s.Z[onTopOf];
        s.A[slot] = s.B[slot] = nan;
    }
    SyncCopies(s, s.points, SyncScope::AllSlots);
    return s;
}

testing::AssertionResult SameState(const SteppedState& expected, const SteppedState& actual)
{
    if (expected.Count != actual.Count || expected.AnnOn != actual.AnnOn || expected.Present != actual.Present ||
        !SameBits(expected.Dt, actual.Dt) || !SameBits(expected.AnnDistance, actual.AnnDistance))
        return testing::AssertionFailure() << "Count, AnnOn, Present, Dt or AnnDistance differ";
    // The first field that differs ends the comparison, so the message names one slot of one field
    // even when more differ.
    for (const NamedSlotValues& field : EnsembleSlotValues)
        if (auto same = SameSlots(field.name, expected.*field.values, actual.*field.values); !same)
            return same;
    const char* pointNames[] = {"picture point X", "picture point Y", "picture point Z"};
    for (int axis = 0; axis < Axes; ++axis)
        if (auto same = SameSlots(pointNames[axis], expected.points.*PointComponents[axis],
                                  actual.points.*PointComponents[axis]);
            !same)
            return same;
    return testing::AssertionSuccess();
}

testing::AssertionResult SameAccelerations(const StepAccelerations& expected, const StepAccelerations& actual)
{
    const char* names[] = {"acceleration x", "acceleration y", "acceleration z"};
    for (int axis = 0; axis < 3; ++axis)
        if (auto same = SameSlots(names[axis], expected.byAxis[axis], actual.byAxis[axis]); !same)
            return same;
    return testing::AssertionSuccess();
}

// Catches FloatError alone; other exceptions reach the caller. The state and accelerations keep
// whatever the step wrote before it threw, so they can still be compared after a fault.
std::string StepOutcome(void (*step)(SteppedState&, const StepOptions&, StepAccelerations*, StepThreading),
                        SteppedState& state, const StepOptions& options, StepAccelerations& accelerations,
                        StepThreading threading)
{
    try {
        step(state, options, &accelerations, threading);
        return "";
    } catch (const FloatError& error) {
        return error.what();
    }
}

void LiteralStep(SteppedState& state, const StepOptions& options, StepAccelerations* accelerations, StepThreading)
{
    IntegrateStepLiteral(state, state.points, options, accelerations);
}

void FastStep(SteppedState& state, const StepOptions& options, StepAccelerations* accelerations,
              StepThreading threading)
{
    IntegrateStepFast(state, state.points, options, accelerations, threading);
}

} // namespace taon
