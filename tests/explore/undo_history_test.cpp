/*
 * Checks that UndoHistory restores the ensemble, the picture points and the session as one. Reset
 * sets the base, Checkpoint is called after a change to store the new state, and Undo and Redo
 * write a stored state back into the objects passed in. Ensembles are compared through the
 * snapshot a file would hold, and session values one by one.
 */
#include <gtest/gtest.h>

#include "documents/taon_file.h"
#include "explore/undo_history.h"
#include "figures/spiral.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// The record starts zeroed, so a part that StoreSnapshot does not fill cannot make two records
// differ. It takes nothing from the session.
TaonFileRecord RecordOf(const TaonState& state)
{
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

TEST(UndoHistoryTest, UndoAndRedoBringBackWholeStates)
{
    TaonState state = fixtures::StartedState();
    PicturePoints points;
    SessionState session;
    BuildEasySquare(state, points);
    session.FileName = "square.tao";
    UndoHistory undo;
    undo.Reset(state, points, session);
    EXPECT_FALSE(undo.Checkpoint(state, points, session)); // nothing changed, nothing to undo
    EXPECT_FALSE(undo.CanUndo());

    const TaonFileRecord before = RecordOf(state);
    state.V[2] = state.WorkV[2] = 1;
    state.Dt = 0.002L;
    state.AnnOn = 1;
    session.TimeCount = 40;
    // This checkpoint and the next make two steps: the first Undo takes back only the name and the
    // spiral mode, the second the edit to the taons and the count.
    EXPECT_TRUE(undo.Checkpoint(state, points, session));
    session.FileName = "other.tao";
    session.SpiralMode = true;
    EXPECT_TRUE(undo.Checkpoint(state, points, session));
    const TaonFileRecord after = RecordOf(state);

    undo.Undo(state, points, session);
    EXPECT_EQ(session.FileName, "square.tao");
    EXPECT_FALSE(session.SpiralMode);
    undo.Undo(state, points, session);
    EXPECT_EQ(RecordOf(state), before);
    EXPECT_EQ(session.TimeCount, 0);
    EXPECT_FALSE(undo.CanUndo());
    undo.Undo(state, points, session); // nothing left: nothing happens
    EXPECT_EQ(RecordOf(state), before);

    undo.Redo(state, points, session);
    undo.Redo(state, points, session);
    EXPECT_EQ(RecordOf(state), after);
    EXPECT_EQ(session.TimeCount, 40);
    EXPECT_EQ(session.FileName, "other.tao");
    EXPECT_TRUE(session.SpiralMode);
    EXPECT_FALSE(undo.CanRedo());
}

TEST(UndoHistoryTest, ANewCommandClearsRedoAndOldStepsGo)
{
    TaonState state = fixtures::StartedState();
    PicturePoints points;
    SessionState session;
    UndoHistory undo;
    undo.Reset(state, points, session);
    state.A[1] = 1;
    undo.Checkpoint(state, points, session);
    undo.Undo(state, points, session);
    EXPECT_TRUE(undo.CanRedo());
    // A value other than the undone 1, so this is a new branch and the undone state can no longer
    // be reached.
    state.A[1] = 2;
    EXPECT_TRUE(undo.Checkpoint(state, points, session));
    EXPECT_FALSE(undo.CanRedo());

    for (std::size_t k = 0; k < UndoHistory::MaxSteps + 10; ++k) {
        // The count differs each time round, since a checkpoint with nothing changed stores no
        // step.
        session.TimeCount = static_cast<std::int32_t>(k + 1);
        undo.Checkpoint(state, points, session);
    }
    // Ten more steps were stored than fit, so the oldest must have gone and undoing stops at
    // MaxSteps.
    std::size_t undone = 0;
    while (undo.CanUndo()) {
        undo.Undo(state, points, session);
        ++undone;
    }
    EXPECT_EQ(undone, UndoHistory::MaxSteps);
}

TEST(UndoHistoryTest, ABrowseThroughTheHistoryIsOneStep)
{
    TaonState state = fixtures::StartedState();
    PicturePoints points;
    SessionState session;
    UndoHistory undo;
    undo.Reset(state, points, session);
    state.A[1] = 1; // an edit, then three past steps shown one after the other
    undo.Checkpoint(state, points, session);
    for (int step = 1; step <= 3; ++step) {
        session.TimeCount = step;
        // The three merge into one step on top of the edit: one Undo goes from count 3 straight to
        // 0 with the edit still in place, and a second removes the edit.
        undo.Checkpoint(state, points, session, UndoHistory::Merge::WithLastBrowse);
    }
    undo.Undo(state, points, session);
    EXPECT_EQ(session.TimeCount, 0);
    EXPECT_EQ(state.A[1], 1);
    undo.Undo(state, points, session);
    EXPECT_EQ(state.A[1], 0);
}

} // namespace

} // namespace taon
