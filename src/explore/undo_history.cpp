/*
 * Keeps the state after the last command in current_, with older states on one stack and undone
 * ones on another. Checkpoint pushes the former current_ for undo; Undo and Redo pass states
 * between the stacks through current_, so their total never grows beyond MaxSteps.
 */
#include "explore/undo_history.h"

namespace taon {

UndoHistory::WholeState::WholeState(const TaonState& state, const PicturePoints& points, const SessionState& session)
    : ensemble(state, points, session.TimeCount), fileName(session.FileName), spiralMode(session.SpiralMode)
{
}

void UndoHistory::WholeState::RestoreInto(TaonState& state, PicturePoints& points, SessionState& session) const
{
    ensemble.RestoreInto(state, points, session.TimeCount);
    session.FileName = fileName;
    session.SpiralMode = spiralMode;
}

void UndoHistory::Reset(const TaonState& state, const PicturePoints& points, const SessionState& session)
{
    undo_.clear();
    redo_.clear();
    current_ = WholeState(state, points, session);
    lastWasBrowse_ = false;
}

bool UndoHistory::Checkpoint(const TaonState& state, const PicturePoints& points, const SessionState& session,
                             Merge merge)
{
    WholeState now(state, points, session);
    if (now == current_)
        return false;
    // A joining change replaces current_ without a push: browsing from A to B and then C leaves
    // only A to undo to.
    const bool joins = merge == Merge::WithLastBrowse && lastWasBrowse_;
    if (!joins) {
        if (undo_.size() == MaxSteps)
            undo_.erase(undo_.begin());
        undo_.push_back(std::move(current_));
    }
    current_ = std::move(now);
    redo_.clear();
    lastWasBrowse_ = merge == Merge::WithLastBrowse;
    return true;
}

void UndoHistory::Step(std::vector<WholeState>& from, std::vector<WholeState>& to, TaonState& state,
                       PicturePoints& points, SessionState& session)
{
    if (from.empty())
        return;
    // A browse after an undo or redo must start a step of its own, or the state just brought back
    // could not be undone to.
    lastWasBrowse_ = false;
    to.push_back(std::move(current_));
    current_ = std::move(from.back());
    from.pop_back();
    current_.RestoreInto(state, points, session);
}

void UndoHistory::Undo(TaonState& state, PicturePoints& points, SessionState& session)
{
    Step(undo_, redo_, state, points, session);
}

void UndoHistory::Redo(TaonState& state, PicturePoints& points, SessionState& session)
{
    Step(redo_, undo_, state, points, session);
}

} // namespace taon
