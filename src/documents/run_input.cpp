/*
 * Reads the file into the record, loads the state from it, and applies a given dt last so that it
 * wins.
 */
#include "documents/run_input.h"

namespace taon {

TaonState LoadRunInput(const std::string& input, std::optional<Extended> dt, TaonFileRecord& record,
                       PicturePoints& points)
{
    TaonState state;
    state.Count = MaxTaons;
    ReadTaonFile(input, record);
    LoadSnapshot(record, state, points);
    if (dt)
        state.Dt = *dt;
    return state;
}

} // namespace taon
