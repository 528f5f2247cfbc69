#include "dynamics/run_step.h"

#include "dynamics/fast_step.h"
#include "model/float_faults.h"

namespace taon {

void IntegrateStep(TaonState& state, const StepOptions& options)
{
    ClearFloatFaults();
    IntegrateStepFast(state, options);
}

void RunStep(TaonState& state, ProbeValues& probe, const StepOptions& options, bool listVelocities)
{
    IntegrateStep(state, options);
    ProbeStep(state, listVelocities, probe);
    AnnihilationPass(state);
}

} // namespace taon
