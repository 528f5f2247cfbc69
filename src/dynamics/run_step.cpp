/*
 * Runs one step in a fixed order, with stale fault flags cleared before the integration.
 */
#include "dynamics/run_step.h"

#include "dynamics/annihilation.h"
#include "dynamics/fast_step.h"
#include "model/float_faults.h"

namespace taon {

void IntegrateStep(TaonState& state, PicturePoints& points, const StepOptions& options, StepThreading threading)
{
    ClearFloatFaults();
    IntegrateStepFast(state, points, options, nullptr, threading);
}

void RunStep(TaonState& state, PicturePoints& points, ProbeValues& probe, const StepOptions& options,
             ListedValues listed, StepThreading threading)
{
    IntegrateStep(state, points, options, threading);
    // Before annihilation, so that taons vanishing in this step still count in the figure.
    ProbeStep(state, points, listed, probe);
    AnnihilationPass(state);
}

} // namespace taon
