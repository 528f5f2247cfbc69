// Explore > "Plots...": samples of every step, whatever the batching, cleared by a new
// configuration, kept through a fault, and exported whole or not at all.
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>
#include <QWindow>

#include <cmath>

#include "dynamics/run_step.h"
#include "file_size_limit.h"
#include "plots/plot_recorder.h"
#include "taon_fixtures.h"
#include "ui/explore_tools.h"
#include "ui/history_window.h"
#include "ui/plot_view.h"
#include "ui/plots_window.h"
#include "ui/screen_placement.h"
#include "window_fixture.h"

namespace taon {

namespace {

// Three taons in the probe's slots 1, 3 and 5, moving.
TaonState ThreeTaons()
{
    // The values of A are 1, 2 and 1.5, and each taon moves along a different axis. The kinetic
    // sum therefore starts at 0.125 + 0.0625 + 0.75 = 0.9375, with a share from every taon.
    TaonState state = EmptyEnsemble();
    PlaceTaon(state, 1, 1, 1, 0, 0);
    PlaceTaon(state, 3, 2, -1, 0.5L, 0);
    PlaceTaon(state, 5, 1.5L, 0, -1, 0.25L);
    state.V[1] = 0.5L;
    state.U[3] = -0.25L;
    state.W[5] = 1;
    state.Dt = 0.0001L;
    return state;
}

// Each test starts with the plots window open and one plot in it. Being open matters, since steps
// computed while the window is closed leave no samples.
class PlotsTest : public WindowTest {
protected:
    void SetUp() override
    {
        file = SaveTaonFile("three.tao", ThreeTaons());
        // Has to come before StartWindow, which brings the window up with the remembered file. The
        // path is also kept in a member, because one test opens the file again.
        RememberFile(file);
        StartWindow();
        Plots().MenuAction()->trigger();
        ASSERT_TRUE(Plots().isVisible());
        ASSERT_EQ(Plots().PlotCount(), 1u); // the kinetic sum
    }

    PlotsWindow& Plots() { return Window().Plots(); }
    // Gives a reference into the recorder that changes with later steps, so a test that compares
    // before and after must take a copy. An index without a plot throws.
    const std::vector<PlotSample>& Samples(std::size_t plot) { return Plots().Recorder().Plots().at(plot).series.Samples(); }
    QString Target(const QString& name) const { return folder.path() + "/" + name; }

    std::string file;
};

// Qt hands a second button pressed while the first drags from a chart to the chart's view, with
// the pointer wherever it is now; the view must take such a press with nothing under it.
TEST_F(PlotsTest, ASecondButtonPressedOffTheChartDuringADragIsHarmless)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Plots()));
    // The events go to the native window rather than to a widget, so that Qt itself chooses the
    // receiver of the second press, as it does for a real mouse.
    QWindow* window = Plots().windowHandle();
    const QWidget* chart = Plots().View(0).findChild<QChartView*>()->viewport();
    const QPoint onChart = chart->mapTo(&Plots(), chart->rect().center());
    // Lies 60 pixels below the lower edge of the chart's viewport.
    const QPoint offChart = chart->mapTo(&Plots(), QPoint(chart->width() / 2, chart->height() + 60));
    for (const Qt::MouseButton second : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(window, Qt::LeftButton, {}, onChart);
        QTest::mouseMove(window, offChart);
        QTest::mousePress(window, second, {}, offChart);
        QTest::mouseRelease(window, second, {}, offChart);
        QTest::mouseRelease(window, Qt::LeftButton, {}, offChart);
    }
    // Getting here is the main result: a press handled badly would have ended the test program.
    EXPECT_TRUE(Plots().isVisible());
}

TEST_F(PlotsTest, AddingStopsAtTheMemoryBudgetWhichTheWindowStates)
{
    const std::size_t most = Plots().Recorder().MaxPlots();
    EXPECT_TRUE(Plots().BudgetLabel()->text().contains(QString::number(most) + " plots"));
    // The budget is in bytes; shifting right by 20 turns it into MiB.
    EXPECT_TRUE(Plots().BudgetLabel()->text().contains(QString::number(PlotRecorder::MemoryBudget >> 20) + " MiB"));
    // The button has to disable itself at the budget, or this loop would not end.
    while (Plots().AddButton()->isEnabled())
        Plots().AddButton()->click();
    EXPECT_EQ(Plots().PlotCount(), most);
    // Goes past the disabled button: AddPlot has to hold the limit by itself.
    Plots().AddPlot({QuantityKind::CmSpeed});
    EXPECT_EQ(Plots().PlotCount(), most);
    Plots().View(0).RemoveButton()->click();
    EXPECT_TRUE(Plots().AddButton()->isEnabled());
}

// Repeats the run on a copy, one RunStep at a time, and compares every sample with it. The
// window's run uses batches of 1, 4 and 6, so a value taken once per batch would show up as a
// difference.
TEST_F(PlotsTest, SamplesAreTheStateAfterEachStepHoweverTheRunIsBatched)
{
    Plots().AddPlot({QuantityKind::CmDistance});
    Plots().AddPlot({QuantityKind::SlotDistance, 1, 5});
    Plots().AddPlot({QuantityKind::SlotX, 2});
    // Copied before the first step, so that both runs start from the same state.
    TaonState reference = Taons();
    PicturePoints referencePoints = Points();
    ProbeValues probe;

    RunSteps(5, 1);
    RunSteps(12, 4);
    RunSteps(6, 6);
    // The three runs together: 5 + 12 + 6.
    constexpr int Steps = 23;
    ASSERT_EQ(Session().TimeCount, Steps);
    for (int step = 1; step <= Steps; ++step) {
        RunStep(reference, referencePoints, probe, StepOptions{}, ListedValues::Positions);
        // Summed in slot order and with these brackets on purpose. The comparison below is by
        // bytes, and another order of additions may round differently.
        Extended kinetic = 0;
        for (int slot : {1, 3, 5})
            kinetic += reference.A[slot] *
                       ((reference.V[slot] * reference.V[slot] + reference.U[slot] * reference.U[slot]) +
                        reference.W[slot] * reference.W[slot]) /
                       2;
        const Extended dx = reference.X[1] - reference.X[5], dy = reference.Y[1] - reference.Y[5],
                       dz = reference.Z[1] - reference.Z[5];
        // In the order of the plots: the kinetic sum the window opened with, then the first two
        // added above. The fourth plot, of the empty slot 2, is checked on its own.
        const Extended expected[] = {kinetic, probe.CmDistance, std::sqrt((dx * dx + dy * dy) + dz * dz)};
        for (std::size_t plot = 0; plot < std::size(expected); ++plot) {
            // The first sample belongs to step 1, as the state before any step is not sampled;
            // hence step - 1.
            const PlotSample& sample = Samples(plot).at(step - 1);
            EXPECT_EQ(sample.step, step);
            EXPECT_EQ(sample.time, step * reference.Dt);
            // Comparing bytes lets no rounding difference pass, and it also tells 0 from -0.
            EXPECT_EQ(fixtures::ExtendedBytes(sample.value), fixtures::ExtendedBytes(expected[plot]))
                << "plot " << plot << " step " << step;
        }
        // NaN equals nothing, not even itself, so it needs isnan.
        EXPECT_TRUE(std::isnan(Samples(3).at(step - 1).value)) << "slot 2 holds no taon";
    }
    // If the distance were zero, the second plot would have compared nothing but zeros.
    EXPECT_NE(probe.CmDistance, 0);
}

TEST_F(PlotsTest, ClosedWindowTakesNoSamples)
{
    RunSteps(2, 1);
    Plots().close();
    RunSteps(3, 3);
    EXPECT_EQ(Samples(0).size(), 2u);
    Plots().MenuAction()->trigger();
    EXPECT_EQ(Plots().PlotCount(), 1u) << "opened again, the window keeps its plots";
    RunSteps(2, 2);
    ASSERT_EQ(Samples(0).size(), 4u);
    // Steps 3 to 5 are missing from the series, but step numbers go on counting: 2 + 3 + 2 = 7
    // with four samples.
    EXPECT_EQ(Samples(0).back().step, 7);
}

// Opened during a run on the window's worker: the batches computed while it was closed kept only
// a step in 500, which a plot of every step must not take for its first samples.
TEST_F(PlotsTest, OpenedDuringARunThePlotsTakeEveryStepFromWhereTheyBegin)
{
    Plots().close();
    Panel().go->click();
    // Long enough for several of the one in 500 steps to be kept while the window is closed.
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= 2000; }));
    Plots().MenuAction()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Samples(0).size() >= 300; }));
    // The same button stops the run. Samples are read only after that, so no batch can add to them
    // during the checks.
    Panel().go->click();
    ASSERT_TRUE(Session().Idle);

    const std::vector<PlotSample>& samples = Samples(0);
    // The spacing is asked of the series and not assumed. Samples left from the closed time would
    // lie 500 steps apart and make the first gaps uneven.
    const std::int64_t stride = Plots().Recorder().Plots().at(0).series.Stride();
    EXPECT_GT(samples.front().step, 2000);
    for (std::size_t k = 1; k < samples.size(); ++k)
        ASSERT_EQ(samples[k].step - samples[k - 1].step, stride) << "sample " << k;
}

TEST_F(PlotsTest, NewConfigurationsClearThePlotsAndAFaultKeepsWhatCameBefore)
{
    RunSteps(3, 1);
    ASSERT_EQ(Samples(0).size(), 3u);
    Ui().taons->trigger();
    EXPECT_TRUE(Samples(0).empty());

    RunSteps(3, 3);
    // Holds a single answer. The first opening uses it up, so the second finds none and counts as
    // cancelled.
    dialogs.openAnswers = {QString::fromStdString(file)};
    Ui().open->trigger();
    EXPECT_TRUE(Samples(0).empty());

    RunSteps(3, 3);
    Ui().open->trigger(); // cancelled: the configuration stays, and so do its plots
    EXPECT_EQ(Samples(0).size(), 3u);

    RunSteps(4, 2);
    // A copy, since Samples gives a reference and would otherwise be compared with itself.
    const std::vector<PlotSample> before = Samples(0);
    // The sum is 1 + 2 - 3 = 0, so the step cannot give a centre of mass and reports a fault.
    Taons().A[5] = -3; // the probe's masses now add up to zero
    Panel().go->click();
    Window().Run().RunBatch();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // The failing step must add no sample and must not alter the last good one.
    ASSERT_EQ(Samples(0).size(), before.size());
    EXPECT_EQ(Samples(0).back().step, before.back().step);
    EXPECT_EQ(Samples(0).back().value, before.back().value);
    Panel().go->click();
}

TEST_F(PlotsTest, LineIsDrawnOverStepNumberOrTime)
{
    RunSteps(4, 2);
    // Brings the line up to date with the samples before its points are read.
    Plots().Redraw();
    const QList<QPointF> overSteps = Plots().View(0).Line()->points();
    ASSERT_EQ(overSteps.size(), 4);
    EXPECT_EQ(overSteps[3], QPointF(4, double(Samples(0)[3].value)));
    // Changing the axis has to redraw the line by itself; no Redraw follows here.
    Plots().AxisChoice()->setCurrentIndex(1);
    const QList<QPointF> overTime = Plots().View(0).Line()->points();
    ASSERT_EQ(overTime.size(), 4);
    // Multiplied in extended precision and rounded to double once, which allows an exact
    // comparison.
    EXPECT_EQ(overTime[3].x(), double(4 * Taons().Dt));
}

// Ticks 1, 2 or 5 times a power of ten apart, on multiples of that spacing, each label different.
void ExpectRoundTicks(const QValueAxis& axis)
{
    // With a single tick the next line would divide by zero.
    ASSERT_GT(axis.tickCount(), 1);
    const double spacing = (axis.max() - axis.min()) / (axis.tickCount() - 1);
    // Brings the spacing into the range from 1 to 10. For 0.05 the logarithm is about -1.3, its
    // floor -2, and 0.05 / 0.01 gives 5.
    const double mantissa = spacing / std::pow(10, std::floor(std::log10(spacing)));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
        << "spacing " << spacing;
    // Must be a whole number: a lowest tick of -0.4 with a spacing of 0.2 gives -2. The tolerance
    // grows with the number, as its rounding error does.
    const double ticksBelow = axis.min() / spacing;
    EXPECT_NEAR(ticksBelow, std::round(ticksBelow), 1e-9 * std::max(1.0, std::abs(ticksBelow)))
        << "lowest tick " << axis.min();
    QStringList labels;
    // Writes each tick with the axis's own format. With too few decimals, ticks such as 0.12 and
    // 0.14 would both read 0.1, and removeDuplicates would return more than 0.
    for (int tick = 0; tick < axis.tickCount(); ++tick)
        labels.append(QString::asprintf(axis.labelFormat().toLatin1().constData(), axis.min() + tick * spacing));
    EXPECT_EQ(labels.removeDuplicates(), 0) << "ticks that read alike: " << labels.join(' ').toStdString();
}

TEST_F(PlotsTest, ValueAxesHaveRoundTicksAndGoBelowZeroOnlyForValuesThatDo)
{
    Panel().nullVelocities->click(); // from rest the kinetic sum starts at nearly zero
    Plots().AddPlot({QuantityKind::SlotY, 5}); // at -1
    RunSteps(30, 5);
    Plots().Redraw();
    for (std::size_t plot = 0; plot < 2; ++plot) {
        SCOPED_TRACE(plot == 0 ? "kinetic sum" : "Y of taon 5");
        const QValueAxis& axis = *Plots().View(plot).ValueAxis();
        ExpectRoundTicks(axis);
        // Start at the infinities, so the first sample replaces both.
        double low = INFINITY, high = -INFINITY;
        for (const PlotSample& sample : Samples(plot)) {
            low = std::min(low, double(sample.value));
            high = std::max(high, double(sample.value));
        }
        EXPECT_LE(axis.min(), low);
        EXPECT_GE(axis.max(), high);
        // Holds in both directions: the kinetic axis may not start below zero just to get a round
        // tick, while the axis for Y near -1 has to.
        EXPECT_EQ(axis.min() < 0, low < 0) << "lowest tick " << axis.min() << ", lowest value " << low;
    }
    // Checks the fixture itself. Only values close to zero tempt an axis to begin below it.
    EXPECT_LT(Samples(0).front().value, Samples(0).back().value / 10) << "the fixture's kinetic sum starts near zero";
}

TEST_F(PlotsTest, EachPlotExportsItsDataAndItsPicture)
{
    RunSteps(3, 1);
    // Used up in order, so the CSV button must be clicked before the picture button.
    dialogs.exportAnswers = {{Target("kinetic.csv"), 0}, {Target("kinetic.png"), 0}};
    Plots().View(0).ExportCsvButton()->click();
    Plots().View(0).ExportPictureButton()->click();
    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(fixtures::ReadBytes(PathOf("kinetic.csv")), PlotCsv(Plots().Recorder().Plots()[0]));
    const QImage picture(Target("kinetic.png"));
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), Plots().View(0).Picture().size());

    for (QPushButton* button : {Plots().View(0).ExportCsvButton(), Plots().View(0).ExportPictureButton()}) {
        dialogs.errors.clear();
        // Written before the folder is listed, so that the file belongs to the expected list.
        fixtures::WriteBytes(PathOf("old.dat"), "old");
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        dialogs.exportAnswers = {{Target("old.dat"), 0}};
        // The limit makes the write fail part way. The old file must then keep its content, and
        // nothing new may remain in the folder.
        WithFileSizeLimit([&] { button->click(); });
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_TRUE(dialogs.errors[0].contains("File too large")) << dialogs.errors[0].toStdString();
        EXPECT_EQ(fixtures::ReadBytes(PathOf("old.dat")), "old");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before) << "a temporary file stayed behind";
    }
}

TEST_F(PlotsTest, PlotsAreAnItemOfTheExploreMenuAndTheirWindowIsNotModal)
{
    EXPECT_TRUE(Ui().explore->actions().contains(Plots().MenuAction()));
    EXPECT_EQ(Plots().MenuAction()->text(), "Plots...");
    EXPECT_FALSE(Plots().isModal());
    EXPECT_TRUE(Plots().isWindow());
}

// Plots and History are tool windows of the main window: above it, beside it on its screen when
// they first open, and back where the user left them when they open again.
TEST_F(PlotsTest, ToolWindowsStandBesideTheMainWindowAndComeBackWhereTheyWereLeft)
{
    Window().move(40, 30);
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    Window().Explore().HistoryView().Open();
    const QRect screen = Window().screen()->availableGeometry();
    for (QWidget* tool : std::initializer_list<QWidget*>{&Plots(), &Window().Explore().HistoryView()}) {
        SCOPED_TRACE(tool->windowTitle().toStdString());
        // Window types share bits with each other and with the hints, so the type is masked out
        // before comparing.
        EXPECT_EQ(tool->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_EQ(tool->parentWidget(), &Window());
        // The frame counts too: a title bar outside the screen could not be grabbed.
        EXPECT_TRUE(screen.contains(tool->frameGeometry()));
        // Moves the window off the place it was given at first; if Open placed it afresh, the
        // position below would differ.
        tool->move(tool->pos() + QPoint(5, 7));
        const QPoint left = tool->pos();
        tool->hide();
        if (tool == &Plots())
            Plots().Open();
        else
            Window().Explore().HistoryView().Open();
        EXPECT_EQ(tool->pos(), left);
    }
}

TEST_F(PlotsTest, EnergyPlotsSayWhyTheyAreNotConservedAndTheRelativeErrorIsLogarithmic)
{
    // Looked up by text, so kinds listed before the energies do not matter. The relative error is
    // expected two entries further on, which the next check confirms.
    const int firstEnergyKind = Plots().QuantityChoice()->findText(QStringLiteral("Total energy"));
    ASSERT_GE(firstEnergyKind, 0);
    EXPECT_EQ(Plots().QuantityChoice()->itemText(firstEnergyKind + 2), QStringLiteral("Relative energy error"));
    Plots().QuantityChoice()->setCurrentIndex(firstEnergyKind + 2);
    // Becomes view 1, and the momentum plot view 2; view 0 is the kinetic sum from the start.
    Plots().AddChosenPlot();
    Plots().AddPlot({QuantityKind::Momentum});
    RunSteps(6, 3);
    Plots().Redraw();
    EXPECT_TRUE(Plots().View(1).Note()->isHidden());
    EXPECT_NE(Plots().View(1).LogarithmicAxis(), nullptr);
    EXPECT_EQ(Plots().View(2).LogarithmicAxis(), nullptr);
    ASSERT_FALSE(Samples(1).empty());
    EXPECT_EQ(Samples(1)[0].value, 0); // measured from the first sample; not drawn on the log axis

    Panel().cool->click();
    // The notes are checked after steps taken with Cool on. Momentum gets the same note as energy.
    RunSteps(3, 3);
    Plots().Redraw();
    EXPECT_FALSE(Plots().View(1).Note()->isHidden());
    EXPECT_EQ(Plots().View(1).Note()->text(), QStringLiteral("not conserved: Cool is on"));
    EXPECT_EQ(Plots().View(2).Note()->text(), QStringLiteral("not conserved: Cool is on"));
}

TEST(PlotsWindowPlace, BesideTheMainWindowWithinTheScreen)
{
    struct Case {
        const char* name;
        QRect screen, mainWindow, expected;
    };
    const QSize plots(574, 650);
    // Right is tried first: 658 + 606 = 1264, and 1264 + 574 = 1838 fits into 1920. In the second
    // case the right would end at 2480, so the window goes left, to 1300 - 574 = 726. With no room
    // on either side it starts at the screen's left edge. A window reaching too low is lifted, to
    // 1024 - 650 = 374, and one larger than the screen is cut to its size.
    const Case cases[] = {
        {"room at the right", {0, 0, 1920, 1080}, {658, 300, 606, 460}, {1264, 300, 574, 650}},
        {"room at the left only", {0, 0, 1920, 1080}, {1300, 100, 606, 460}, {726, 100, 574, 650}},
        {"no room beside it", {0, 0, 1280, 1024}, {337, 282, 606, 460}, {0, 282, 574, 650}},
        {"lifted to fit", {0, 0, 1280, 1024}, {337, 500, 606, 460}, {0, 374, 574, 650}},
        {"shortened to fit", {0, 30, 800, 570}, {97, 100, 606, 460}, {0, 30, 574, 570}},
        {"narrowed and shortened to fit", {100, 30, 500, 560}, {150, 100, 300, 300}, {100, 30, 500, 560}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceBeside(plots, c.mainWindow, c.screen), c.expected) << c.name;
}

} // namespace

} // namespace taon
