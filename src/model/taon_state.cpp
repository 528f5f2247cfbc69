#include "model/taon_state.h"

namespace taon {

void SyncCopies(TaonState& state, PicturePoints& points, SyncScope scope)
{
    for (int i = 1; i <= MaxTaons; ++i) {
        // An absent slot's copies and picture point then keep their old values.
        if (scope == SyncScope::PresentSlots && !state.Present[i])
            continue;
        for (int axis = 0; axis < Axes; ++axis) {
            // The source is also the first destination, which CopyExtended allows.
            SetPosition(state, points, axis, i, (state.*PositionComponents[axis].committed)[i]);
            SetVelocity(state, axis, i, (state.*VelocityComponents[axis].committed)[i]);
        }
    }
}

int CountPresent(const TaonState& state)
{
    int present = 0;
    // Any non-zero byte counts as one taon; a Count of 0 gives 0.
    for (int i = 1; i <= state.Count; ++i)
        present += state.Present[i] ? 1 : 0;
    return present;
}

} // namespace taon
