#pragma once

#include "dynamics/integrator.h"
#include "model/listed_values.h"

namespace taon {

// What a run step depends on besides the ensemble: the controls read before each batch.
struct StepSettings {
    StepOptions options;
    ListedValues listed = ListedValues::Positions; // what the probe measures

    friend bool operator==(const StepSettings&, const StepSettings&) = default;
};

} // namespace taon
