#include "dynamics/run_step.h"

#include "dynamics/annihilation.h"
#include "dynamics/fast_step.h"
#include "model/float_faults.h"

namespace taon {

void IntegrateStep(TaonState& state, const StepOptions& options)
{
    ClearFloatFaults();
    IntegrateStepFast(state, options);
}

void RunStep(TaonState& state, ProbeValues& probe, const StepOptions& options, ListedValues listed)
{
    IntegrateStep(state, options);
    ProbeStep(state, listed, probe);
    AnnihilationPass(state);
}

} // namespace taon
