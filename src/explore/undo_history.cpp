#include "explore/undo_history.h"

namespace taon {

UndoHistory::WholeState::WholeState(const TaonState& state)
    : ensemble(state), fileName(state.FileName), spiralMode(state.SpiralMode)
{
}

void UndoHistory::WholeState::RestoreInto(TaonState& state) const
{
    ensemble.RestoreInto(state);
    state.FileName = fileName;
    state.SpiralMode = spiralMode;
}

void UndoHistory::Reset(const TaonState& state)
{
    undo_.clear();
    redo_.clear();
    current_ = WholeState(state);
    lastWasBrowse_ = false;
}

bool UndoHistory::Checkpoint(const TaonState& state, Merge merge)
{
    WholeState now(state);
    if (now == current_)
        return false;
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

void UndoHistory::Step(std::vector<WholeState>& from, std::vector<WholeState>& to, TaonState& state)
{
    if (from.empty())
        return;
    lastWasBrowse_ = false;
    to.push_back(std::move(current_));
    current_ = std::move(from.back());
    from.pop_back();
    current_.RestoreInto(state);
}

void UndoHistory::Undo(TaonState& state) { Step(undo_, redo_, state); }

void UndoHistory::Redo(TaonState& state) { Step(redo_, undo_, state); }

} // namespace taon
