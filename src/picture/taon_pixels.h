#pragma once

#include "model/taon_state.h"
#include "picture/projection.h"
#include "picture/view_state.h"

namespace taon {

// What drawing the taon image changes in the view state, without drawing: the view matrix, the
// pixels of the present slots and the "Cm" marker. A caller that shows only the last of several
// steps can run this per step and leave the same pixels, marker and errors as drawing each step.
// Throws FloatError as PlaceCmMarker does; the pixels of the present slots are then already stored.
ProjectedSlots ComputeTaonPixels(const TaonState& state, const PicturePoints& points, ViewState& view, bool stopCm);

} // namespace taon
