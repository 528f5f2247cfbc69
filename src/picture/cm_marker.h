#pragma once

#include "model/taon_state.h"
#include "picture/view_state.h"

namespace taon {

// Places the "Cm" marker of the taon image at the A-weighted mean of the pixels of the probe's
// slots (1, 3, 5, 7), whatever those entries hold; only when slot 1 holds a taon, else it stays.
// stopCm puts it at 0, 0. Throws FloatError when the masses sum to 0 (before anything changes).
// A mean with no 32-bit pixel leaves that coordinate of the marker where it was.
void PlaceCmMarker(const TaonState& state, ViewState& view, bool stopCm);

} // namespace taon
