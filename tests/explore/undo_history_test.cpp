#include <gtest/gtest.h>

#include "documents/taon_file.h"
#include "explore/undo_history.h"
#include "figures/spiral.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

TaonFileRecord RecordOf(const TaonState& state)
{
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

TEST(UndoHistoryTest, UndoAndRedoBringBackWholeStates)
{
    TaonState state = fixtures::StartedState();
    BuildEasySquare(state);
    state.FileName = "square.tao";
    UndoHistory undo;
    undo.Reset(state);
    EXPECT_FALSE(undo.Checkpoint(state)); // nothing changed, nothing to undo
    EXPECT_FALSE(undo.CanUndo());

    const TaonFileRecord before = RecordOf(state);
    state.V[2] = state.WorkV[2] = 1;
    state.Dt = 0.002L;
    state.AnnOn = 1;
    state.TimeCount = 40;
    EXPECT_TRUE(undo.Checkpoint(state));
    state.FileName = "other.tao";
    state.SpiralMode = true;
    EXPECT_TRUE(undo.Checkpoint(state));
    const TaonFileRecord after = RecordOf(state);

    undo.Undo(state);
    EXPECT_EQ(state.FileName, "square.tao");
    EXPECT_FALSE(state.SpiralMode);
    undo.Undo(state);
    EXPECT_EQ(RecordOf(state), before);
    EXPECT_EQ(state.TimeCount, 0);
    EXPECT_FALSE(undo.CanUndo());
    undo.Undo(state); // nothing left: nothing happens
    EXPECT_EQ(RecordOf(state), before);

    undo.Redo(state);
    undo.Redo(state);
    EXPECT_EQ(RecordOf(state), after);
    EXPECT_EQ(state.TimeCount, 40);
    EXPECT_EQ(state.FileName, "other.tao");
    EXPECT_TRUE(state.SpiralMode);
    EXPECT_FALSE(undo.CanRedo());
}

TEST(UndoHistoryTest, ANewCommandClearsRedoAndOldStepsGo)
{
    TaonState state = fixtures::StartedState();
    UndoHistory undo;
    undo.Reset(state);
    state.A[1] = 1;
    undo.Checkpoint(state);
    undo.Undo(state);
    EXPECT_TRUE(undo.CanRedo());
    state.A[1] = 2;
    EXPECT_TRUE(undo.Checkpoint(state));
    EXPECT_FALSE(undo.CanRedo());

    for (std::size_t k = 0; k < UndoHistory::MaxSteps + 10; ++k) {
        state.TimeCount = static_cast<std::int32_t>(k + 1);
        undo.Checkpoint(state);
    }
    std::size_t undone = 0;
    while (undo.CanUndo()) {
        undo.Undo(state);
        ++undone;
    }
    EXPECT_EQ(undone, UndoHistory::MaxSteps);
}

TEST(UndoHistoryTest, ABrowseThroughTheHistoryIsOneStep)
{
    TaonState state = fixtures::StartedState();
    UndoHistory undo;
    undo.Reset(state);
    state.A[1] = 1; // an edit, then three past steps shown one after the other
    undo.Checkpoint(state);
    for (int step = 1; step <= 3; ++step) {
        state.TimeCount = step;
        undo.Checkpoint(state, UndoHistory::Merge::WithLastBrowse);
    }
    undo.Undo(state);
    EXPECT_EQ(state.TimeCount, 0);
    EXPECT_EQ(state.A[1], 1);
    undo.Undo(state);
    EXPECT_EQ(state.A[1], 0);
}

} // namespace

} // namespace taon
