#include "picture/taon_pixels.h"

#include "picture/cm_marker.h"

namespace taon {

ProjectedSlots ComputeTaonPixels(const TaonState& state, ViewState& view, bool stopCm)
{
    BuildViewMatrix(view);
    const ProjectedSlots projected = ProjectPresentSlots(state, view);
    PlaceCmMarker(state, view, stopCm);
    return projected;
}

} // namespace taon
