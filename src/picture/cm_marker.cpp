/*
 * Averages the stored pixels of the probe slots, weighted by A, one axis at a time. It reads
 * PixelX and PixelY as they stand, so the projection has to store them first.
 */
#include "picture/cm_marker.h"

#include "dynamics/probe.h"
#include "model/float_faults.h"
#include "picture/projection.h"

namespace taon {

namespace {

// The products are formed in extended from the integer pixels.
void PlaceCoordinate(const TaonState& s, const SlotArray<std::int32_t>& pixels, std::int32_t& marker)
{
    Extended weighted = 0, total = 0;
    for (const int slot : ProbeSlots) {
        weighted += pixels[slot] * s.A[slot];
        total += s.A[slot];
    }
    // Pixels 10 and 20 with A of 1 and 3, the rest 0, give 70 / 4 = 17.5, which rounds to 18.
    Extended mean = weighted / total;
    CheckFloatFaults(mean);
    if (const auto pixel = PixelCoordinate(mean))
        marker = *pixel;
}

} // namespace

void PlaceCmMarker(const TaonState& s, ViewState& view, bool stopCm)
{
    if (s.Present[1]) {
        ClearFloatFaults();
        PlaceCoordinate(s, view.PixelX, view.CmPixelX);
        PlaceCoordinate(s, view.PixelY, view.CmPixelY);
    }
    if (stopCm) {
        view.CmPixelX = 0;
        view.CmPixelY = 0;
    }
}

} // namespace taon
