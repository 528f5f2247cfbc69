/*
 * Copies the undoable values out of the live objects and writes them back; the time count travels
 * inside the ensemble snapshot, and other session fields stay untouched.
 */
#include "explore/whole_state.h"

namespace taon {

WholeState::WholeState(const TaonState& state, const PicturePoints& points, const SessionState& session)
    : ensemble_(state, points, session.TimeCount), fileName_(session.FileName), spiralMode_(session.SpiralMode)
{
}

void WholeState::RestoreInto(TaonState& state, PicturePoints& points, SessionState& session) const
{
    ensemble_.RestoreInto(state, points, session.TimeCount);
    session.FileName = fileName_;
    session.SpiralMode = spiralMode_;
}

} // namespace taon
