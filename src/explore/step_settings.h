#pragma once

#include "dynamics/integrator.h"

namespace taon {

// What a run step depends on besides the ensemble: the controls read before each batch.
struct StepSettings {
    StepOptions options;
    bool listVelocities = false; // the probe measures the speed instead of the distance

    friend bool operator==(const StepSettings& a, const StepSettings& b)
    {
        return a.options.law == b.options.law && a.options.cool == b.options.cool &&
               a.options.blockade == b.options.blockade && a.listVelocities == b.listVelocities;
    }
};

} // namespace taon
