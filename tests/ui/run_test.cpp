#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "dynamics/run_step.h"
#include "figures/spiral.h"
#include "model/listing_text.h"
#include "model/number_text.h"
#include "ui/circle_shape.h"
#include "ui/listing_model.h"
#include "ui/picture_widget.h"
#include "ui/probe_panel.h"
#include "window_fixture.h"

namespace taon {

namespace {

// The easy square, ready to run.
class RunTest : public WindowTest {
protected:
    void SetUp() override
    {
        RememberFile(PathOf("missing.tao"));
        StartWindow();
        ASSERT_TRUE(Panel().go->isEnabled());
    }

    bool RunningLook()
    {
        const bool running = Panel().go->text() == "Stop";
        EXPECT_EQ(Panel().shapeLime->Brush(), running ? QColor(0, 128, 0) : QColor(0, 255, 0));
        EXPECT_EQ(Panel().shapeRed->Brush(), running ? QColor(255, 0, 0) : QColor(128, 0, 0));
        EXPECT_EQ(Ui().images->isEnabled(), !running);
        EXPECT_EQ(Panel().nullVelocities->isEnabled(), !running);
        return running;
    }

    // Whether the taons are those that as many single steps from start as the time count says
    // leave, law E unless beforeStep changes the ensemble or the options for a step.
    using ChangeBeforeStep = std::function<void(std::int32_t step, TaonState& taons, StepOptions& options)>;
    bool SingleStepsLeaveTheTaons(const TaonState& start, const ChangeBeforeStep& beforeStep = {})
    {
        TaonState plain = start;
        PicturePoints points;
        SyncCopies(plain, points, SyncScope::AllSlots);
        ProbeValues probe;
        StepOptions options;
        for (std::int32_t step = 0; step < Session().TimeCount; ++step) {
            if (beforeStep)
                beforeStep(step, plain, options);
            RunStep(plain, points, probe, options, ListedValues::Positions);
        }
        return plain.X == Taons().X && plain.Y == Taons().Y && plain.V == Taons().V && plain.U == Taons().U;
    }

    std::vector<QString> ListingTexts()
    {
        std::vector<QString> texts;
        for (int row = 0; row < ListingRows; ++row)
            for (int column = 0; column < ListingColumns; ++column)
                texts.push_back(Window().Listing().CellText(column, row));
        return texts;
    }
};

TEST_F(RunTest, GoAndStopSwitchTheLooks)
{
    EXPECT_FALSE(RunningLook());
    Panel().go->click();
    EXPECT_TRUE(RunningLook());
    EXPECT_FALSE(Session().Idle);
    EXPECT_TRUE(Window().Run().Running());
    Panel().go->click();
    EXPECT_FALSE(RunningLook());
    EXPECT_TRUE(Session().Idle);
    EXPECT_FALSE(Window().Run().Running());
}

TEST_F(RunTest, ARunOnTheEventLoopMovesTheTaonsAndKeepsTheListingInStep)
{
    Window().SwitchRunningTime(); // the time label follows the run
    const Extended startX = Taons().X[1];
    Panel().go->click();
    EXPECT_TRUE(WaitUntil([&] { return Session().TimeCount >= 200; }, 10000));
    Panel().go->click();
    const int steps = Session().TimeCount;
    EXPECT_NE(Taons().X[1], startX);
    EXPECT_EQ(Panel().timeLabel->text(), QString::number(steps));
    for (int row = 0; row < ListingRows; ++row)
        for (int column = 0; column < ListingColumns; ++column)
            EXPECT_EQ(Window().Listing().CellText(column, row).toStdString(),
                      ListingCell(Taons(), ListedValues::Positions, column, row, Window().DecimalSeparator()));

    // Time carries over into the next run.
    Panel().go->click();
    EXPECT_TRUE(WaitUntil([&] { return Session().TimeCount > steps; }, 10000));
    Panel().go->click();
}

TEST_F(RunTest, ABatchLeavesWhatTheSameNumberOfSingleStepsLeaves)
{
    Window().SwitchRunningTime();
    RunSteps(60, 1);
    const TaonState single = Taons();
    const std::int32_t singleTimeCount = Session().TimeCount;
    const ViewState singleView = Window().Document().State().view;
    const std::vector<QString> singleListing = ListingTexts();
    const QString singleDistance = Ui().probe->VectorCmEdit()->text();
    const QImage singlePicture = Ui().picture->Picture().copy();

    window.reset();
    StartWindow();
    Window().SwitchRunningTime();
    RunSteps(60, 60);
    EXPECT_EQ(Session().TimeCount, 60);
    EXPECT_EQ(singleTimeCount, 60);
    EXPECT_EQ(Panel().timeLabel->text(), "60");
    EXPECT_TRUE(Taons().X == single.X && Taons().V == single.V && Taons().Z == single.Z);
    EXPECT_EQ(Window().Document().State().view.CmPixelX, singleView.CmPixelX);
    EXPECT_EQ(Window().Document().State().view.CmPixelY, singleView.CmPixelY);
    EXPECT_TRUE(Window().Document().State().view.PixelX == singleView.PixelX);
    EXPECT_EQ(ListingTexts(), singleListing);
    EXPECT_EQ(Ui().probe->VectorCmEdit()->text(), singleDistance);
    EXPECT_NE(singleDistance, "0");
    EXPECT_EQ(Ui().picture->Picture(), singlePicture);
}

TEST_F(RunTest, TextsFollowEveryBatchWhileThePaintingWaitsForTheScreen)
{
    Window().SwitchRunningTime();
    Panel().go->click();
    RunController& run = Window().Run();
    run.Stop();
    run.SetBatchStepLimit(1);
    run.SetBatchBudget(std::chrono::hours(1));
    for (int batch = 1; batch <= 3; ++batch) {
        run.RunBatch();
        EXPECT_EQ(Panel().timeLabel->text(), QString::number(batch));
        EXPECT_EQ(Ui().probe->VectorCmEdit()->text().toStdString(),
                  FormatNumber(Window().Document().State().probe.CmDistance, Window().DecimalSeparator()));
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(Window().Listing().CellText(3, row).toStdString(),
                      ListingCell(Taons(), ListedValues::Positions, 3, row, Window().DecimalSeparator()));
    }
    Panel().go->click();
}

// The steps run beside the window; a handler must still meet a committed step, and what it
// changes holds from the next step on. The law changes at some step of a run, by a click (the
// batch under way ends at a step first) and by a call that is no input (the steps computed from
// before it are dropped); the run must be the one whose steps change law at that count.
class ChangeDuringARun : public RunTest, public testing::WithParamInterface<bool> {};

TEST_P(ChangeDuringARun, TakesEffectFromTheNextStepOn)
{
    const bool byClick = GetParam();
    const TaonState start = Taons();
    std::int32_t changedAt = -1;
    QObject::connect(&Window().Document(), &TaonDocument::Changed, &Window(), [&](DocumentChanges what) {
        if (what & DocumentChange::StepOptions)
            changedAt = Session().TimeCount;
    });
    Panel().go->click();
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= 300; }, 10000));
    if (byClick)
        QTest::mouseClick(Panel().laws[1], Qt::LeftButton);
    else
        Window().Document().SetStepOptions({Law::PE, false, false});
    ASSERT_EQ(Window().Document().Settings().options.law, Law::PE);
    ASSERT_GE(changedAt, 300);
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= changedAt + 300; }, 10000));
    Panel().go->click();
    EXPECT_TRUE(SingleStepsLeaveTheTaons(start, [&](std::int32_t step, TaonState&, StepOptions& options) {
        options.law = step < changedAt ? Law::E : Law::PE;
    }));
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeDuringARun, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ByAClick" : "ByACall"; });

// A handler that opens a modal window is suspended inside the window's own event loop: nothing
// may be taken under it, however long the window stays open, and the run goes on afterwards with
// no step lost or done twice.
TEST_F(RunTest, NothingIsTakenWhileAHandlersModalWindowIsOpen)
{
    const TaonState start = Taons();
    QPushButton* reset = Window().Widgets().probe->ResetButton();
    std::int32_t atOpen = -1;
    std::vector<std::int32_t> whileOpen;
    QObject::connect(reset, &QPushButton::clicked, &Window(), [&] {
        atOpen = Session().TimeCount;
        QDialog dialog(&Window());
        QTimer sampler;
        sampler.setInterval(10);
        QObject::connect(&sampler, &QTimer::timeout, &dialog, [&] {
            whileOpen.push_back(Session().TimeCount);
            if (whileOpen.size() == 10) {
                sampler.stop();
                dialog.accept();
            }
        });
        sampler.start();
        dialog.exec();
    });
    Panel().go->click();
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= 300; }, 10000));
    QTest::mouseClick(reset, Qt::LeftButton);
    ASSERT_EQ(whileOpen.size(), 10u);
    for (const std::int32_t count : whileOpen)
        EXPECT_EQ(count, atOpen);
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= atOpen + 300; }, 10000));
    Panel().go->click();
    EXPECT_TRUE(SingleStepsLeaveTheTaons(start));
}

// The dt field puts a typed dt in force when it loses the focus, writing it into the ensemble
// without a change of its own to tell: during a run the steps must still go on with it.
TEST_F(RunTest, ADtTypedDuringARunHoldsFromTheNextStep)
{
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    const TaonState start = Taons();
    Panel().go->click();
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= 300; }, 10000));
    QLineEdit* dt = Panel().editDt;
    dt->setFocus();
    dt->setText("0" + QString(QChar(Window().DecimalSeparator())) + "0002");
    Panel().laws[0]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Taons().Dt, 0.0002L);
    const std::int32_t changedAt = Session().TimeCount;
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= changedAt + 300; }, 10000));
    Panel().go->click();
    EXPECT_EQ(Taons().Dt, 0.0002L);
    EXPECT_TRUE(SingleStepsLeaveTheTaons(start, [&](std::int32_t step, TaonState& taons, StepOptions&) {
        if (step == changedAt)
            taons.Dt = 0.0002L;
    }));
}

TEST_F(RunTest, TheWindowRunsTheSameComputationAsTheCommandLine)
{
    RunSteps(100, 100);
    TaonState plain;
    plain.Count = MaxTaons;
    PicturePoints plainPoints;
    BuildEasySquare(plain, plainPoints);
    plain.Dt = 0.0001L;
    plain.AnnDistance = 0.01L;
    ProbeValues probe;
    for (int step = 0; step < 100; ++step)
        RunStep(plain, plainPoints, probe, StepOptions{}, ListedValues::Positions);
    EXPECT_TRUE(plain.X == Taons().X && plain.Y == Taons().Y && plain.Z == Taons().Z);
    EXPECT_TRUE(plain.V == Taons().V && plain.U == Taons().U && plain.W == Taons().W);
    EXPECT_EQ(probe.CmDistance, Window().Document().State().probe.CmDistance);
}

// A probe taon that annihilation removes in the middle of a batch leaves the marker where single
// steps leave it: its pixel stays that of the step before it vanished.
TEST_F(WindowTest, AProbeTaonVanishingInABatchLeavesTheMarkerOfSingleSteps)
{
    TaonState state = EmptyEnsemble();
    state.AnnOn = 1;
    PlaceTaon(state, 1, 5, 0.5L, 0, 0.3L);
    PlaceTaon(state, 3, 5, 0.05L, 0, 0);
    PlaceTaon(state, 4, 5, -0.05L, 0, 0);
    state.V[3] = -1;
    state.V[4] = 1;
    RememberFile(SaveTaonFile("pair.tao", state));

    StartWindow();
    int vanishedAt = 0;
    Panel().go->click();
    Window().Run().Stop();
    Window().Run().SetBatchStepLimit(1);
    for (int step = 1; step <= 1000 && !vanishedAt; ++step) {
        Window().Run().RunBatch();
        if (!Taons().Present[3])
            vanishedAt = step;
    }
    ASSERT_GT(vanishedAt, 1);
    const int steps = vanishedAt + 5;
    for (int step = vanishedAt + 1; step <= steps; ++step)
        Window().Run().RunBatch();
    Panel().go->click();
    const ViewState single = Window().Document().State().view;

    window.reset();
    StartWindow();
    RunSteps(steps, steps);
    EXPECT_FALSE(Taons().Present[3]);
    EXPECT_EQ(Window().Document().State().view.PixelX[3], single.PixelX[3]);
    EXPECT_EQ(Window().Document().State().view.CmPixelX, single.CmPixelX);
    EXPECT_EQ(Window().Document().State().view.CmPixelY, single.CmPixelY);
}

TEST_F(RunTest, WithoutShowListingTheListingKeepsTheStartValues)
{
    const QString before = Window().Listing().CellText(3, 1);
    Panel().showList->setChecked(false);
    RunSteps(30, 10);
    EXPECT_NE(QString::fromStdString(ListingCell(Taons(), ListedValues::Positions, 3, 1, Window().DecimalSeparator())), before);
    EXPECT_EQ(Window().Listing().CellText(3, 1), before);
}

TEST_F(RunTest, TheTimeLabelShowsTheCountOnlyWhileSwitchedOn)
{
    RunSteps(5, 5);
    EXPECT_EQ(Panel().timeLabel->text(), "0");
    Window().SwitchRunningTime();
    RunSteps(5, 5);
    EXPECT_EQ(Panel().timeLabel->text(), "10");
}

TEST_F(RunTest, TheStepCountWrapsAfterItsLargestValue)
{
    Session().TimeCount = std::numeric_limits<std::int32_t>::max() - 1;
    RunSteps(3, 3);
    EXPECT_EQ(Session().TimeCount, std::numeric_limits<std::int32_t>::min() + 1);
}

TEST_F(RunTest, RunHoldsWhileAModalWindowIsOpen)
{
    QDialog modal(&Window());
    modal.setModal(true);
    modal.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    Panel().go->click();
    QTest::qWait(100);
    EXPECT_EQ(Session().TimeCount, 0);
    modal.close();
    EXPECT_TRUE(WaitUntil([&] { return Session().TimeCount > 0; }, 10000));
    Panel().go->click();
}

TEST_F(RunTest, ClosingTheWindowEndsTheRun)
{
    Panel().go->click();
    Window().close();
    EXPECT_FALSE(Window().Run().Running());
    EXPECT_TRUE(Session().Idle);
}

using RunFaultTest = WindowTest;

TEST_F(RunFaultTest, AFaultEndsTheRunWithTheReportAndKeepsTheRunningLookUntilTheNextGo)
{
    // The probe's masses add up to zero while slot 1 holds a taon.
    TaonState faulty = EmptyEnsemble();
    PlaceTaon(faulty, 1, 1, 1, 0, 0);
    PlaceTaon(faulty, 3, -1, 0, 0, 0);
    RememberFile(SaveTaonFile("faulty.tao", faulty));
    StartWindow();
    Panel().go->click();
    Window().Run().RunBatch();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "Floating point division by zero");
    EXPECT_FALSE(Window().Run().Running());
    EXPECT_FALSE(Session().Idle);
    EXPECT_EQ(Panel().go->text(), "Stop");
    EXPECT_EQ(Session().TimeCount, 0);

    Panel().go->click(); // restores the idle look
    EXPECT_TRUE(Session().Idle);
    EXPECT_EQ(Panel().go->text(), "Go");
    EXPECT_FALSE(Window().Run().Running());
    Panel().go->click(); // and the next starts a run again
    EXPECT_TRUE(Window().Run().Running());
    Panel().go->click();
}

// What the window shows when a fault has ended a run.
struct ShownAfterFault {
    std::vector<QString> errors;
    QImage picture;
    SlotArray<std::int32_t> pixelX{}, pixelY{};
    std::int32_t cmX = 0, cmY = 0;
    std::vector<QString> listing;
    std::vector<QString> listingBeforeTheFault; // after the last batch that ended without one
    QString distance, speed, time;
};

// A fault that comes after the step has committed part of its work ends a run in the middle of a
// batch: the window must show exactly what single steps would have left, the drawing, the listing
// and the probe figures of the last step that completed.
class BatchFaultTest : public WindowTest {
protected:
    std::vector<QString> ListingTexts()
    {
        std::vector<QString> texts;
        for (int row = 0; row < ListingRows; ++row)
            for (int column = 0; column < ListingColumns; ++column)
                texts.push_back(Window().Listing().CellText(column, row));
        return texts;
    }

    enum class Runner { Here, Worker };

    // Starts the window on the ensemble and runs batches of the given size until a fault, one by
    // one on this thread, or as Go runs them.
    ShownAfterFault RunUntilFault(const TaonState& ensemble, int batchSize, const std::function<void()>& arrange = {},
                                  Runner runner = Runner::Here)
    {
        dialogs.errors.clear();
        RememberFile(SaveTaonFile("fault.tao", ensemble));
        StartWindow();
        if (arrange)
            arrange();
        Window().SwitchRunningTime();
        RunController& run = Window().Run();
        Panel().go->click();
        run.Stop();
        run.SetBatchStepLimit(batchSize);
        run.SetBatchBudget(std::chrono::hours(1));
        ShownAfterFault shown;
        if (runner == Runner::Worker) {
            run.Start();
            EXPECT_TRUE(WaitUntil([&] { return !dialogs.errors.empty(); }, 10000));
            EXPECT_FALSE(run.Running());
        }
        for (int batch = 0; batch < 1000 && dialogs.errors.empty(); ++batch) {
            shown.listingBeforeTheFault = ListingTexts();
            run.RunBatch();
        }
        shown.errors = dialogs.errors;
        shown.picture = Ui().picture->Picture().copy();
        shown.pixelX = Window().Document().State().view.PixelX;
        shown.pixelY = Window().Document().State().view.PixelY;
        shown.cmX = Window().Document().State().view.CmPixelX;
        shown.cmY = Window().Document().State().view.CmPixelY;
        shown.listing = ListingTexts();
        shown.distance = Ui().probe->VectorCmEdit()->text();
        shown.speed = Ui().probe->SpeedCmEdit()->text();
        shown.time = Panel().timeLabel->text();
        return shown;
    }

    void ExpectTheSame(const ShownAfterFault& batched, const ShownAfterFault& single, int completedSteps)
    {
        ASSERT_EQ(single.errors.size(), 1u);
        EXPECT_EQ(batched.errors, single.errors);
        EXPECT_EQ(single.time, QString::number(completedSteps));
        EXPECT_EQ(batched.time, single.time);
        EXPECT_EQ(single.listing, single.listingBeforeTheFault);
        EXPECT_EQ(batched.listing, single.listing);
        EXPECT_EQ(batched.distance, single.distance);
        EXPECT_EQ(batched.speed, single.speed);
        EXPECT_TRUE(batched.pixelX == single.pixelX && batched.pixelY == single.pixelY);
        EXPECT_EQ(batched.cmX, single.cmX);
        EXPECT_EQ(batched.cmY, single.cmY);
        EXPECT_EQ(batched.picture, single.picture);
    }
};

// With Blockade slots 1 to 40 are committed before slot 41 feels them: slot 2 comes to lie exactly
// on slot 41 in step 4, whose second phase then divides by a distance of zero.
TEST_F(BatchFaultTest, BlockadeSecondPhase)
{
    const Extended dt = 0.0001L; // the file's, in force after start-up
    const Extended stride = 0.125L;
    Extended velocity = stride / dt;
    while (velocity * dt != stride)
        velocity = std::nextafter(velocity, velocity * dt < stride ? INFINITY : 0.0L);
    TaonState ensemble = EmptyEnsemble();
    ensemble.Dt = dt;
    PlaceTaon(ensemble, 2, 0, -4 * stride, 0, 0); // no mass: the two feel no force until they meet
    PlaceTaon(ensemble, 41, 0, 0, 0, 0);
    ensemble.V[2] = velocity;
    const auto blockade = [&] { Ui().blockade->setChecked(true); };

    const ShownAfterFault single = RunUntilFault(ensemble, 1, blockade);
    EXPECT_EQ(Taons().X[2], 0); // the faulting step had committed slot 2
    const ShownAfterFault batched = RunUntilFault(ensemble, 1000, blockade);
    ExpectTheSame(batched, single, 3);
    ExpectTheSame(RunUntilFault(ensemble, 2, blockade, Runner::Worker), single, 3);
}

// The probe comes after the commit: here its weighted sum overflows in step 6, when slot 1 has
// moved far enough along the depth axis, while its picture moves across the screen.
TEST_F(BatchFaultTest, Probe)
{
    TaonState ensemble = EmptyEnsemble();
    ensemble.Dt = 0.0001L;
    PlaceTaon(ensemble, 1, 1e4929L, -1, 0, 0);
    ensemble.V[1] = 500;     // 0.05 a step across the picture
    ensemble.U[1] = 2000000; // 200 a step in depth: 1200 in step 6 overflows the weighted sum

    const ShownAfterFault single = RunUntilFault(ensemble, 1);
    EXPECT_EQ(single.errors, std::vector<QString>{"Floating point overflow"});
    const ShownAfterFault batched = RunUntilFault(ensemble, 1000);
    ExpectTheSame(batched, single, 5);
    ExpectTheSame(RunUntilFault(ensemble, 2, {}, Runner::Worker), single, 5);
    EXPECT_NE(single.pixelX[1], Window().Document().State().view.CenterX); // the taon moved on the screen
}

// Annihilation comes after the probe, whose figures the failing step has already shown: an
// annihilation distance that is no number fails the first comparison of two like taons.
TEST_F(BatchFaultTest, AnnihilationAfterTheProbe)
{
    TaonState ensemble = EmptyEnsemble();
    ensemble.AnnOn = 1;
    PlaceTaon(ensemble, 1, 1, 3, 4, 0);
    PlaceTaon(ensemble, 2, 1, -3, -4, 0);
    RememberFile(SaveTaonFile("fault.tao", ensemble));
    StartWindow();
    const QImage before = Ui().picture->Picture().copy();
    const std::vector<QString> listing = ListingTexts();

    const ShownAfterFault shown = RunUntilFault(ensemble, 1000, [&] { Taons().AnnDistance = NAN; });

    EXPECT_EQ(shown.errors, std::vector<QString>{"Invalid floating point operation"});
    EXPECT_EQ(shown.time, "0");
    EXPECT_EQ(shown.listing, listing);
    EXPECT_EQ(shown.picture, before);
    EXPECT_NE(Window().Document().State().probe.CmDistance, 0);
    EXPECT_EQ(shown.distance.toStdString(), FormatNumber(Window().Document().State().probe.CmDistance, Window().DecimalSeparator()));
}

} // namespace

} // namespace taon
