// Explore's run speed, Single Step and Run To Step: runs a person can watch, with the same steps
// at every speed.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "ui/explore_tools.h"
#include "ui/run_speed_menu.h"
#include "window_fixture.h"

namespace taon {

namespace {

// Four taons that pull at each other.
TaonState Cluster()
{
    TaonState state = EmptyEnsemble();
    state.Dt = 0.0001L;
    for (int slot = 1; slot <= 4; ++slot) {
        // Odd slots start at y 0.2 with velocity 3, even ones at y 0 with -3; slot 2, for one, is
        // at 0.6, 0, -0.2. No two share a place, where the force would divide by a distance of
        // zero.
        PlaceTaon(state, slot, 1, 0.3L * slot, 0.2L * (slot % 2), -0.1L * slot);
        state.V[slot] = slot % 2 ? 3 : -3;
    }
    return state;
}

TaonFileRecord RecordOf(const TaonState& state)
{
    // Comparing records compares what a file would store. The braces clear the record first, so
    // that a field StoreSnapshot may leave alone is equal too.
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

class RunSpeedTest : public WindowTest {
protected:
    void SetUp() override
    {
        file = SaveTaonFile("cluster.tao", Cluster());
        RememberFile(file);
        StartWindow();
    }

    RunSpeedMenu& Speed() { return Window().RunSpeed(); }
    // Both are needed: a fault ends the run but leaves Idle false, so the wait then fails instead
    // of passing for a finished run.
    bool WaitUntilIdle() { return WaitUntil([this] { return Session().Idle && !Window().Run().Running(); }); }

    // The ensemble after n steps of the file, apart from the window.
    TaonFileRecord Stepped(int steps) const
    {
        // Starts from the file again, as the window does, so both step from the same stored values
        // and a difference comes from how the window runs them.
        TaonFileRecord record{};
        ReadTaonFile(file, record);
        TaonState state = EmptyEnsemble(); // the slots start-up counts
        PicturePoints points;
        LoadSnapshot(record, state, points);
        ProbeValues probe;
        for (int k = 0; k < steps; ++k)
            RunStep(state, points, probe, StepOptions{}, ListedValues::Positions);
        return RecordOf(state);
    }

    std::string file;
};

TEST_F(RunSpeedTest, AsFastAsPossibleIsTheDefaultAndEveryChoiceIsInTheExploreMenu)
{
    EXPECT_EQ(Window().Run().StepsPerSecond(), 0);
    for (const int speed : RunSpeedMenu::Speeds) {
        ASSERT_NE(Speed().SpeedAction(speed), nullptr);
        // Speed 0 stands for no limit, and is the one checked choice at the start.
        EXPECT_EQ(Speed().SpeedAction(speed)->isChecked(), speed == 0);
    }
    EXPECT_EQ(Speed().SpeedAction(0)->text(), "As Fast As Possible");
    EXPECT_EQ(Speed().SpeedAction(1)->text(), "1 Step per Second");
    EXPECT_EQ(Speed().RunToStepAction()->text(), "Run To Step...");
    EXPECT_TRUE(Ui().explore->actions().contains(Speed().SingleStepAction()));
}

// The bytes of the ensemble after a run to a step are the same whatever the speed.
TEST_F(RunSpeedTest, TheTrajectoryIsTheSameAtEverySpeed)
{
    constexpr int Steps = 30;
    const TaonFileRecord expected = Stepped(Steps);
    for (const int speed : {0, 1000, 100}) {
        SCOPED_TRACE(speed);
        // Opening the file again starts each round from the same ensemble and a step count of 0;
        // otherwise step 30 would already be reached in the second round.
        Window().OpenFile(file);
        Speed().SpeedAction(speed)->trigger();
        EXPECT_EQ(Window().Run().StepsPerSecond(), speed);
        Speed().RunTo(Steps);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(Session().TimeCount, Steps);
        EXPECT_EQ(Panel().go->text(), "Go");
        EXPECT_EQ(RecordOf(Taons()), expected);
    }
}

// A paced run never runs ahead of its clock; load can only make it slower.
TEST_F(RunSpeedTest, APacedRunKeepsToItsSpeed)
{
    Speed().SpeedAction(10)->trigger();
    QElapsedTimer clock;
    clock.start();
    Panel().go->click();
    QTest::qWait(350);
    const qint64 elapsed = clock.elapsed();
    const int steps = Session().TimeCount;
    Panel().go->click();
    EXPECT_GE(steps, 1);
    // Whole-number division: at 350 ms this allows 350 * 10 / 1000 = 3 steps, and 1 more for a
    // step taken right at the start. The clock starts before the click, so it covers the whole
    // run.
    EXPECT_LE(steps, elapsed * 10 / 1000 + 1);
}

TEST_F(RunSpeedTest, SingleStepIsOneStepAndOneUndoStep)
{
    Speed().SingleStep();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Session().TimeCount, 1);
    Speed().SingleStep();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Session().TimeCount, 2);
    EXPECT_EQ(RecordOf(Taons()), Stepped(2));
    Window().Explore().Undo();
    EXPECT_EQ(Session().TimeCount, 1);
    EXPECT_EQ(RecordOf(Taons()), Stepped(1));
}

TEST_F(RunSpeedTest, RunToAStepAlreadyPassedIsToldAndStartsNothing)
{
    Speed().RunTo(20);
    ASSERT_TRUE(WaitUntilIdle());
    // The menu action blocks in the dialog's own event loop, so the answer is queued beforehand
    // and fires inside that loop. The step is captured by value, as the timer outlives this call.
    const auto answer = [](int step) {
        QTimer::singleShot(0, [step] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setIntValue(step);
            dialog->accept();
        });
    };
    answer(15);
    Speed().RunToStepAction()->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains("20")) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(Session().Idle);
    // Step 25 lies ahead of 20, so 5 more steps run, and the result must equal 25 steps in one go.
    answer(25);
    Speed().RunToStepAction()->trigger();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Session().TimeCount, 25);
    EXPECT_EQ(RecordOf(Taons()), Stepped(25));
}

} // namespace

} // namespace taon
