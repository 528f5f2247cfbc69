#pragma once

#include "dynamics/integrator.h"

namespace taon {

// The literal step with the C library's expl, logl, sinl and cosl in place of the model's own
// exponential, logarithm, sine and cosine: the step as it was before the model had its own, kept
// as the reference of speed.
void IntegrateStepLiteralWithLibraryMath(TaonState& state, PicturePoints& points, const StepOptions& options,
                                         StepAccelerations* accelerations = nullptr);

} // namespace taon
