#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "explore/ensemble_snapshot.h"
#include "model/picture_points.h"
#include "model/session_state.h"
#include "model/taon_state.h"

namespace taon {

// Undo and redo of the commands that change the ensemble or its settings outside a run. The
// history keeps the state after the last command; a checkpoint after each command compares the
// state with it, and when they differ the kept state becomes one undo step. A whole state is the
// ensemble with dt and annihilation, the picture points, and of the session the time count, the
// file name and whether the spiral shows.
// At most MaxSteps steps are kept; the oldest go first.
class UndoHistory {
public:
    static constexpr std::size_t MaxSteps = 100;

    // Starts over from this state, with nothing to undo or redo.
    void Reset(const TaonState& state, const PicturePoints& points, const SessionState& session);
    // Whether a change joins the undo step before it: the steps of one browse through the run
    // history are undone at once.
    enum class Merge { No, WithLastBrowse };

    // After a command: whether it changed the state (then it can be undone and redo is cleared).
    bool Checkpoint(const TaonState& state, const PicturePoints& points, const SessionState& session,
                    Merge merge = Merge::No);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Bring back the state before the last command, or the one an undo left. The state must
    // have been checkpointed first.
    void Undo(TaonState& state, PicturePoints& points, SessionState& session);
    void Redo(TaonState& state, PicturePoints& points, SessionState& session);

private:
    struct WholeState {
        EnsembleSnapshot ensemble;
        std::string fileName;
        bool spiralMode = false;

        WholeState(const TaonState& state, const PicturePoints& points, const SessionState& session);
        void RestoreInto(TaonState& state, PicturePoints& points, SessionState& session) const;
        friend bool operator==(const WholeState&, const WholeState&) = default;
    };

    void Step(std::vector<WholeState>& from, std::vector<WholeState>& to, TaonState& state, PicturePoints& points,
              SessionState& session);

    std::vector<WholeState> undo_, redo_;
    WholeState current_{TaonState{}, PicturePoints{}, SessionState{}};
    bool lastWasBrowse_ = false;
};

} // namespace taon
