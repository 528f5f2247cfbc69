/*
 * Advances the taons by one time step in two passes: new velocities and positions are first
 * computed into the Work arrays, then committed to the state and picture points. Force reads X, Y
 * and Z, not the Work arrays, so the first pass must finish before any commit, or later slots
 * would feel the new places of earlier ones. With blockade, a second such round follows for the
 * x-only slots.
 */
#include "dynamics/integrator.h"

#include <cmath>

#include "model/float_faults.h"

namespace taon {

namespace {

// v := k v + f dt; x := x + v dt, each value tested before it is stored.
void Advance(Extended force, Extended k, Extended dt, Extended& velocity, Extended& position)
{
    // With k 0.99, velocity 2, force 3 and dt 0.1 this gives 2.28; the position then grows by
    // 0.228, using the new velocity.
    Extended newVelocity = k * velocity + force * dt;
    CheckFloatFaults(newVelocity);
    velocity = newVelocity;
    Extended newPosition = position + velocity * dt;
    CheckFloatFaults(newPosition);
    position = newPosition;
}

Extended NotedForce(const TaonState& s, Law law, int i, Axis axis, StepAccelerations* accelerations)
{
    const Extended force = Force(s, law, i, axis);
    if (accelerations)
        (*accelerations)[axis][i] = force;
    return force;
}

void IntegrateAllAxes(TaonState& s, const StepOptions& options, Extended k, int i, StepAccelerations* noted)
{
    // The velocity letters do not follow the axes: V goes with X, U with Y, W with Z.
    Advance(NotedForce(s, options.law, i, Axis::X, noted), k, s.Dt, s.WorkV[i], s.WorkX[i]);
    Advance(NotedForce(s, options.law, i, Axis::Y, noted), k, s.Dt, s.WorkU[i], s.WorkY[i]);
    Advance(NotedForce(s, options.law, i, Axis::Z, noted), k, s.Dt, s.WorkW[i], s.WorkZ[i]);
}

void CommitAllAxes(TaonState& s, PicturePoints& points, int i)
{
    for (int axis = 0; axis < Axes; ++axis) {
        SetPosition(s, points, axis, i, (s.*PositionComponents[axis].working)[i]);
        SetVelocity(s, axis, i, (s.*VelocityComponents[axis].working)[i]);
    }
}

} // namespace

Extended CoolFactor(bool cool) { return cool ? 0.99L : 1; }

void IntegrateStepLiteral(TaonState& s, PicturePoints& points, const StepOptions& options,
                          StepAccelerations* accelerations)
{
    const Extended k = CoolFactor(options.cool);
    // With 48 slots, blockade leaves 1 to 40 here; the last eight still act as partners in Force.
    const SlotRange free = FreeSlots(s.Count, options.blockade);

    for (int i = free.first; i <= free.last; ++i)
        if (s.Present[i])
            IntegrateAllAxes(s, options, k, i, accelerations);
    for (int i = free.first; i <= free.last; ++i)
        if (s.Present[i])
            CommitAllAxes(s, points, i);

    if (!options.blockade)
        return;
    // The slots that move along x only already feel the committed new positions of the free ones.
    const SlotRange alongX = AlongXSlots(s.Count);
    for (int i = alongX.first; i <= alongX.last; ++i)
        if (s.Present[i])
            Advance(NotedForce(s, options.law, i, Axis::X, accelerations), k, s.Dt, s.WorkV[i], s.WorkX[i]);
    // Committed in a loop of its own so that these slots feel one another's old x.
    for (int i = alongX.first; i <= alongX.last; ++i) {
        if (!s.Present[i])
            continue;
        SetPosition(s, points, 0, i, s.WorkX[i]);
        SetVelocity(s, 0, i, s.WorkV[i]);
    }
}

} // namespace taon
