/*
 * Runs matrix, slot projection and marker in that order, so a throwing marker still leaves the new
 * pixels stored.
 */
#include "picture/taon_pixels.h"

#include "picture/cm_marker.h"

namespace taon {

ProjectedSlots ComputeTaonPixels(const TaonState& state, const PicturePoints& points, ViewState& view, bool stopCm)
{
    BuildViewMatrix(view);
    const ProjectedSlots projected = ProjectPresentSlots(state, points, view);
    PlaceCmMarker(state, view, stopCm);
    return projected;
}

} // namespace taon
