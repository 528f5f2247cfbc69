// The document's undo stack: whole states back and forth, its limit, a browse as one step.
#include <gtest/gtest.h>

#include "documents/taon_file.h"
#include "figures/spiral.h"
#include "ui/taon_document.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// Turns a state into the record a file would hold, so that one comparison covers all that a file
// stores.
TaonFileRecord RecordOf(const TaonState& state)
{
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

class DocumentUndoTest : public testing::Test {
protected:
    DocumentUndoTest() { state = fixtures::StartedState(); }

    TaonDocument document;
    // These references point into document and so must be declared after it. The constructor's
    // body runs once they are bound and can assign through state.
    TaonState& state = document.State().taons;
    PicturePoints& points = document.State().points;
    SessionState& session = document.State().session;
    QUndoStack& undo = document.UndoStack();
};

TEST_F(DocumentUndoTest, UndoAndRedoBringBackWholeStates)
{
    BuildEasySquare(state, points);
    session.FileName = "square.tao";
    // Makes the present state the starting point. Record compares with the last state it knows, so
    // a call right after this finds no difference and adds no step.
    document.ResetUndo();
    EXPECT_FALSE(document.Record(QStringLiteral("Nothing"))); // nothing changed, nothing to undo
    EXPECT_FALSE(undo.canUndo());

    const TaonFileRecord before = RecordOf(state);
    // The change is made first and recorded afterwards: Record takes in whatever differs since the
    // last step.
    state.V[2] = state.WorkV[2] = 1;
    state.Dt = 0.002L;
    state.AnnOn = 1;
    session.TimeCount = 40;
    EXPECT_TRUE(document.Record(QStringLiteral("Run of 40 steps")));
    session.FileName = "other.tao";
    session.SpiralMode = true;
    EXPECT_TRUE(document.Record(QStringLiteral("Spiral")));
    const TaonFileRecord after = RecordOf(state);
    EXPECT_EQ(undo.undoText(), QStringLiteral("Spiral"));

    // Takes back the spiral step alone, file name and mode; the run of 40 steps goes with the
    // second undo.
    undo.undo();
    EXPECT_EQ(session.FileName, "square.tao");
    EXPECT_FALSE(session.SpiralMode);
    EXPECT_EQ(document.FileCaption(), QStringLiteral("square.tao"));
    undo.undo();
    EXPECT_EQ(RecordOf(state), before);
    EXPECT_EQ(session.TimeCount, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.undo(); // nothing left: nothing happens
    EXPECT_EQ(RecordOf(state), before);

    undo.redo();
    undo.redo();
    EXPECT_EQ(RecordOf(state), after);
    EXPECT_EQ(session.TimeCount, 40);
    EXPECT_EQ(session.FileName, "other.tao");
    EXPECT_TRUE(session.SpiralMode);
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(DocumentUndoTest, ANewCommandClearsRedoAndOldStepsGo)
{
    document.ResetUndo();
    state.A[1] = 1;
    document.Record(QStringLiteral("Edit of taon 1"));
    undo.undo();
    EXPECT_TRUE(undo.canRedo());
    state.A[1] = 2;
    EXPECT_TRUE(document.Record(QStringLiteral("Edit of taon 1")));
    EXPECT_FALSE(undo.canRedo());

    for (int k = 0; k < undo.undoLimit() + 10; ++k) {
        // Counts from 1, since 0 would equal the state before and add no step. With the edit
        // above, 111 steps are recorded and the limit keeps the last 100.
        session.TimeCount = k + 1;
        document.Record(QStringLiteral("Run of 1 steps"));
    }
    int undone = 0;
    while (undo.canUndo()) {
        undo.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
}

TEST_F(DocumentUndoTest, ABrowseThroughTheHistoryIsOneStep)
{
    document.ResetUndo();
    state.A[1] = 1; // an edit, then three past steps shown one after the other
    document.Record(QStringLiteral("Edit of taon 1"));
    for (int step = 1; step <= 3; ++step) {
        session.TimeCount = step;
        // A browse merges with a browse directly before it but not with the edit. Four records
        // thus leave two steps, and the merged one carries the latest text.
        document.Record(QStringLiteral("Browse to step %1").arg(step), StateChangeCommand::Kind::Browse);
    }
    EXPECT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.undoText(), QStringLiteral("Browse to step 3"));
    // Goes back past all three browsed steps at once, to the time count before the browse began.
    undo.undo();
    EXPECT_EQ(session.TimeCount, 0);
    EXPECT_EQ(state.A[1], 1);
    undo.undo();
    EXPECT_EQ(state.A[1], 0);
}

// One signal per group of changes, with all they touched; none while nothing changes.
TEST_F(DocumentUndoTest, AGroupOfChangesIsOneSignal)
{
    std::vector<DocumentChanges> told;
    QObject::connect(&document, &TaonDocument::Changed, [&](DocumentChanges what) { told.push_back(what); });
    {
        // The signal waits for the end of the outermost group. The inner group's end sends
        // nothing, which is why told is still empty after it.
        const TaonDocument::ChangeGroup group(document);
        document.SetStepOptions({Law::PE, true, false});
        {
            const TaonDocument::ChangeGroup inner(document);
            document.SetFileCaption(QStringLiteral("ring.tao"));
        }
        document.Note(DocumentChange::Time);
        EXPECT_TRUE(told.empty());
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], DocumentChange::StepOptions | DocumentChange::FileCaption | DocumentChange::Time);
    // Setting equal values is no change and sends nothing; the next signal carries Listed alone,
    // so the flags of the group were cleared with it.
    document.SetStepOptions({Law::PE, true, false}); // the same settings again
    EXPECT_EQ(told.size(), 1u);
    document.SetListed(ListedValues::Velocities);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], DocumentChange::Listed);
}

} // namespace

} // namespace taon
