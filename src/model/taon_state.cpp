#include "model/taon_state.h"

namespace taon {

void SyncCopies(TaonState& state, SyncScope scope)
{
    for (int i = 1; i <= MaxTaons; ++i) {
        if (scope == SyncScope::PresentSlots && !state.Present[i])
            continue;
        state.WorkX[i] = state.X[i];
        state.WorkY[i] = state.Y[i];
        state.WorkZ[i] = state.Z[i];
        state.WorkV[i] = state.V[i];
        state.WorkU[i] = state.U[i];
        state.WorkW[i] = state.W[i];
        state.PointX[i] = state.X[i];
        state.PointY[i] = state.Y[i];
        state.PointZ[i] = state.Z[i];
    }
}

int CountPresent(const TaonState& state)
{
    int present = 0;
    for (int i = 1; i <= state.Count; ++i)
        present += state.Present[i] ? 1 : 0;
    return present;
}

} // namespace taon
