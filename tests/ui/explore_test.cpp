// Trails, the history window and undo, through the real window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoView>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "explore/ensemble_snapshot.h"
#include "model/number_text.h"
#include "picture/scene_drawing.h"
#include "picture/trail_drawing.h"
#include "ui/document_controls.h"
#include "ui/explore_tools.h"
#include "ui/taon_editor.h"
#include "ui/history_window.h"
#include "ui/listing_model.h"
#include "ui/picture_widget.h"
#include "ui/probe_panel.h"
#include "taon_fixtures.h"
#include "window_fixture.h"

namespace taon {

namespace {

// Six taons swirling in the picture's plane, fast enough for trails to show after a few hundred
// steps of start-up's dt, with slot 1 for the probe.
TaonState Swirling()
{
    // The taons stand 60 degrees apart on a circle of radius 0.6 in X and Z, at different Y, with
    // velocities of size 16 along the tangent. Slot 3, at half a turn, gets X -0.6, Z about 0, V
    // about 0 and W -16.
    TaonState state = EmptyEnsemble();
    for (int slot = 1; slot <= 6; ++slot) {
        const Extended angle = slot * 1.0471975511965976L;
        PlaceTaon(state, slot, 1, 0.6L * std::cos(angle), 0.1L * slot, 0.6L * std::sin(angle));
        state.V[slot] = -16 * std::sin(angle);
        state.W[slot] = 16 * std::cos(angle);
    }
    // At speed 16 one step moves a taon by about 0.0016, so 300 steps cover roughly 0.48, forces
    // aside.
    state.Dt = 0.0001L;
    return state;
}

TaonFileRecord RecordOf(const TaonState& state)
{
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

// Pure green that is neither black nor full brightness; a pixel of full green is not counted as
// trail.
bool IsTrailShade(QRgb pixel) { return qRed(pixel) == 0 && qBlue(pixel) == 0 && qGreen(pixel) > 0 && qGreen(pixel) < 255; }

// Opens the real window on the swirling taons and keeps the same start apart from it, so that a
// test can compute on its own what the window should show after a number of steps.
class ExploreTest : public WindowTest {
protected:
    void SetUp() override
    {
        start = Swirling();
        const std::string path = SaveTaonFile("swirling.tao", start);
        // The start file has to name the document before the window starts, because that is where
        // start-up gets its taons from.
        RememberFile(path);
        StartWindow();
        // What start-up leaves: the copies synchronised, the file's dt and distance in force.
        LoadSnapshot(RecordOf(start), start, startPoints);
    }

    ExploreTools& Tools() { return Window().Explore(); }

    // The state n single steps leave, computed apart from the window, and its picture points.
    TaonState Fresh(int steps, StepOptions options = {}, PicturePoints* points = nullptr) const
    {
        // Works on copies with plain RunStep calls, without batches, worker or history. Comparing
        // records with this result therefore catches a step the window lost, doubled or computed
        // with other settings.
        TaonState state = start;
        PicturePoints stepped = startPoints;
        ProbeValues probe;
        for (int k = 0; k < steps; ++k)
            RunStep(state, stepped, probe, options, ListedValues::Positions);
        // The picture points are wanted by some callers only; null leaves them out.
        if (points)
            *points = stepped;
        return state;
    }
    // All of it, with the time count those steps leave.
    EnsembleSnapshot FreshSnapshot(int steps) const
    {
        // Steps are counted from the file's start, so the number of steps is also the time count
        // the window must show.
        PicturePoints points;
        const TaonState state = Fresh(steps, {}, &points);
        return EnsembleSnapshot(state, points, steps);
    }
    EnsembleSnapshot WindowSnapshot() { return EnsembleSnapshot(Taons(), Points(), Session().TimeCount); }

    // The picture as the window drew it before trails existed: the same state and view, no trails.
    QImage PictureWithoutTrails()
    {
        QImage picture(Ui().picture->Picture().size(), QImage::Format_RGB32);
        // Drawing works on copies, so nothing it writes into taons or view reaches the document.
        TaonState taons = Taons();
        ViewState view = Window().Document().State().view;
        DrawTaons(picture, Ui().picture->font(), taons, Points(), view, false, false);
        return picture;
    }

    void Answer(int trailLength)
    {
        // Call this before triggering the action: the modal dialog blocks the caller, and the
        // timer fires inside the dialog's own event loop, when it is the active modal widget.
        QTimer::singleShot(0, [trailLength] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setIntValue(trailLength);
            dialog->accept();
        });
    }

    // Both are passed through a snapshot in SetUp, as loading a file does, so that working copies
    // and picture points match those of the window.
    TaonState start;
    PicturePoints startPoints;
};

TEST_F(ExploreTest, TrailsAreOffAtStartAndThePointsAreDrawnAsBeforeOverThem)
{
    const QAction* showTrails = Tools().MenuActions().showTrails;
    EXPECT_TRUE(showTrails->isCheckable());
    EXPECT_FALSE(showTrails->isChecked());
    // The second number is the batch size. With trails off the run stores no frames, and the
    // picture must equal one drawn without them.
    RunSteps(300, 7);
    EXPECT_EQ(Tools().Trails().FrameCount(), 0);
    EXPECT_EQ(Ui().picture->Picture(), PictureWithoutTrails());

    Tools().SetTrailsShown(true);
    RunSteps(300, 7);
    // A copy, so that a later redraw of the widget cannot change what is compared.
    const QImage withTrails = Ui().picture->Picture().copy();
    const QImage without = PictureWithoutTrails();
    int trailPixels = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x) {
            const QRgb plain = without.pixel(x, y);
            // Whatever the plain picture draws must lie unchanged on top. Trails may show where
            // the plain picture is black, and nowhere else.
            if (plain != BlackColour)
                EXPECT_EQ(withTrails.pixel(x, y), plain) << x << ", " << y;
            else if (withTrails.pixel(x, y) != BlackColour) {
                EXPECT_TRUE(IsTrailShade(withTrails.pixel(x, y))) << x << ", " << y;
                ++trailPixels;
            }
        }
    EXPECT_GT(trailPixels, 100);

    Tools().SetTrailsShown(false);
    // Hiding the trails redraws at once and also drops the stored frames.
    EXPECT_EQ(Ui().picture->Picture(), PictureWithoutTrails());
    EXPECT_EQ(Tools().Trails().FrameCount(), 0);
}

TEST_F(ExploreTest, ATrailKeepsOnePointPerStepWhateverTheBatches)
{
    Answer(50);
    Tools().MenuActions().trailLength->trigger();
    EXPECT_EQ(Tools().Trails().Length(), 50);
    Tools().SetTrailsShown(true);
    // 18 batches of 7 steps. With a length of 50 the frames of steps 77 to 126 remain, one for
    // each step and not one for each batch.
    RunSteps(126, 7);
    ASSERT_EQ(Tools().Trails().FrameCount(), 50);
    // Age counts back from the newest frame: age 0 is step 126, age 17 is step 109 and age 49, the
    // oldest kept, is step 77.
    for (const int age : {0, 1, 17, 49}) {
        const TaonState then = Fresh(126 - age);
        for (int slot = 1; slot <= 6; ++slot) {
            const TrailStore::Point& p = Tools().Trails().FrameAt(age).points[slot];
            // Trails store double while the state holds Extended, so the expected value is
            // narrowed before the exact comparison.
            EXPECT_EQ(p.x, double(then.X[slot]));
            EXPECT_EQ(p.z, double(then.Z[slot]));
        }
    }
    // Newest frames decide the shade: the newest is brightest.
    EXPECT_GT(qGreen(TrailColour(0, 50)), qGreen(TrailColour(49, 50)));
}

// Shown during a run on the window's worker: the batches already computed kept no step for them,
// so the trail begins a batch or so later and holds every step from there on, with no gap.
TEST_F(ExploreTest, TrailsShownDuringARunHoldEveryStepFromWhereTheyBegin)
{
    Panel().go->click();
    // Lets the run get well under way without trails, so that there are steps the trail cannot
    // contain.
    ASSERT_TRUE(WaitUntil([&] { return Session().TimeCount >= 300; }));
    Tools().SetTrailsShown(true);
    ASSERT_TRUE(WaitUntil([&] { return Tools().Trails().FrameCount() >= 300; }));
    Panel().go->click();
    ASSERT_TRUE(Session().Idle);

    const int frames = Tools().Trails().FrameCount();
    const int last = Session().TimeCount;
    // The first frame is the step after last - frames. The strict comparison demands that steps
    // beyond the 300 already shown were left out as well.
    ASSERT_GT(last - frames, 300);
    // The oldest frame belongs to step last - frames + 1. With last at 700 and 350 frames, that is
    // step 351 at age 349.
    TaonState then = Fresh(last - frames + 1);
    PicturePoints points;
    ProbeValues probe;
    for (int age = frames - 1; age >= 0; --age) {
        const TrailStore::Frame& frame = Tools().Trails().FrameAt(age);
        for (int slot = 1; slot <= 6; ++slot) {
            ASSERT_EQ(frame.points[slot].x, double(then.X[slot])) << "age " << age << ", slot " << slot;
            ASSERT_EQ(frame.points[slot].y, double(then.Y[slot])) << "age " << age << ", slot " << slot;
        }
        // Moves the reference on by one step for the next younger frame, so a gap or a repeated
        // frame would make the rest of the comparison fail.
        RunStep(then, points, probe, {}, ListedValues::Positions);
    }
}

// The limit comes from the trails' memory budget, which the dialog states; a count beyond it is
// told, never cut to fewer digits.
TEST_F(ExploreTest, ATrailLengthBeyondTheLimitIsToldAndTensOfThousandsAreTaken)
{
    QString asked;
    QTimer::singleShot(0, [&asked] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = dialog->labelText();
        // A QInputDialog holds its number within its range, so this value arrives whole only if
        // the range reaches beyond MaxLength. The command can then refuse it by name.
        dialog->setIntValue(TrailStore::MaxLength + 1);
        dialog->accept();
    });
    Tools().MenuActions().trailLength->trigger();
    EXPECT_TRUE(asked.contains(QString::number(TrailStore::MaxLength))) << asked.toStdString();
    // Shifting by 20 bits turns bytes into MiB.
    EXPECT_TRUE(asked.contains(QString::number(TrailStore::MemoryBudget >> 20) + " MiB")) << asked.toStdString();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains(QString::number(TrailStore::MaxLength + 1)));
    // The refused number is not replaced by the nearest allowed one; the length in force stays.
    EXPECT_EQ(Tools().Trails().Length(), TrailStore::DefaultLength);
    EXPECT_GE(TrailStore::MaxLength, 40000);

    Answer(40000);
    Tools().MenuActions().trailLength->trigger();
    EXPECT_EQ(Tools().Trails().Length(), 40000);
    // Still the one error from before: 40000 was accepted without a word.
    EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(ExploreTest, TurningThePictureRedrawsTheTrailsFromTheNewView)
{
    Tools().SetTrailsShown(true);
    RunSteps(300, 10);
    // Collects where the trail pixels lie, so that two views can be compared by position and not
    // by shade.
    const auto trailPixels = [&] {
        std::set<std::pair<int, int>> pixels;
        const QImage& picture = Ui().picture->Picture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (IsTrailShade(picture.pixel(x, y)))
                    pixels.insert({x, y});
        return pixels;
    };
    const auto before = trailPixels();
    Panel().turns[std::size_t(TurnButton::TetaMinus)]->click();
    Panel().turns[std::size_t(TurnButton::TetaMinus)]->click();
    const auto after = trailPixels();
    EXPECT_FALSE(after.empty());
    EXPECT_NE(before, after);
    // The frames hold positions in space, so a new view redraws the same 300 frames and neither
    // drops nor adds any.
    EXPECT_EQ(Tools().Trails().FrameCount(), 300);
}

TEST_F(ExploreTest, TaonsSpiralAndUndoClearTheTrails)
{
    Tools().SetTrailsShown(true);
    // Runs first, so that there are frames to lose. The ASSERT leaves just this lambda; the calls
    // after it go on.
    const auto runThenCheck = [&](const std::function<void()>& command, const char* what) {
        RunSteps(20, 10);
        ASSERT_GT(Tools().Trails().FrameCount(), 0) << what;
        command();
        EXPECT_EQ(Tools().Trails().FrameCount(), 0) << what;
    };
    runThenCheck([&] { Ui().taons->trigger(); }, "Taons");
    // Undo takes back the 20 steps run just before it, so the taons move and the old trail no
    // longer leads to them.
    runThenCheck([&] { Tools().MenuActions().undo->trigger(); }, "Undo");
    // Last of the three, because it leaves the spiral on show; Taons must bring the ensemble back
    // before anything can run again.
    runThenCheck([&] { Ui().spiral->trigger(); }, "Spiral");
    // A command that leaves the taons where they are keeps the trails: an Open cancelled.
    Ui().taons->trigger();
    RunSteps(20, 10);
    // No answer is queued, so the dialog counts as cancelled and the 20 frames stay.
    Ui().open->trigger();
    EXPECT_EQ(Tools().Trails().FrameCount(), 20);
}

// Whatever brings another document (Open, an example, New, Taons), the trails of the one before
// are gone, and redrawing the picture (F8) brings none back.
TEST_F(ExploreTest, AnotherDocumentLeavesNoTrailsAndF8BringsNoneBack)
{
    const std::string otherPath = SaveTaonFile("other.tao", Swirling());
    auto* editor = Window().findChild<TaonEditor*>();
    ASSERT_NE(editor, nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"Open", [&] {
             dialogs.openAnswers.push_back(QString::fromStdString(otherPath));
             Ui().open->trigger();
         }},
        {"an example", [&] { Window().OpenFile(otherPath); }},
        {"New", [&] {
             dialogs.saveAnswers.push_back(QString::fromStdString(PathOf("new.tao")));
             // New waits in its modal editor, so the click on OK is queued before the action is
             // triggered and arrives while the editor is open.
             QTimer::singleShot(0, editor, [editor] { editor->findChild<QPushButton*>("OKBtn")->click(); });
             Ui().newFile->trigger();
         }},
        {"Taons", [&] { Ui().taons->trigger(); }},
    };
    Tools().SetTrailsShown(true);
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        // Runs on whatever document the round before left, so that each command finds trails to
        // clear.
        RunSteps(200, 10);
        ASSERT_GT(Tools().Trails().FrameCount(), 0);
        command();
        EXPECT_EQ(Tools().Trails().FrameCount(), 0);
        // Forces a fresh drawing: frames still kept somewhere would show up again here even if the
        // first redraw had hidden them.
        Ui().moveToCenter->trigger();
        EXPECT_EQ(Ui().picture->Picture(), PictureWithoutTrails());
    }
}

// A history holds the steps of one document, numbered as its time count runs: another file's steps
// are never shown under this file's name, so Save never writes them into it.
TEST_F(ExploreTest, TheHistoryBelongsToOneDocumentAndIsNumberedAsTimeCounts)
{
    RunSteps(50, 10);
    TaonState other = Swirling();
    // A position that the first file does not have, to tell by X[1] which document is in place.
    other.X[1] = 0.25L;
    const std::string otherPath = SaveTaonFile("other.tao", other);
    const std::string otherBytes = fixtures::ReadBytes(otherPath);
    dialogs.openAnswers.push_back(QString::fromStdString(otherPath));
    Ui().open->trigger();
    EXPECT_TRUE(Tools().History().Empty());
    // Step 50 belonged to the first document. The history is empty now, so the request does
    // nothing and Save writes back exactly the bytes that were opened.
    Tools().ShowPastStep(50);
    EXPECT_EQ(Taons().X[1], 0.25L);
    Ui().save->trigger();
    EXPECT_EQ(fixtures::ReadBytes(otherPath), otherBytes);

    RunSteps(20, 10);
    // The opened file starts at time count 0, so its 20 steps are numbered 0 to 20 and do not
    // continue from 50.
    EXPECT_EQ(Tools().History().FirstStep(), 0);
    EXPECT_EQ(Tools().History().LastStep(), 20);
    Tools().Undo(); // the run
    Tools().Undo(); // the Open: the first file after its run, without the other's history
    EXPECT_EQ(Session().FileName, PathOf("swirling.tao"));
    // Undoing the Open restores the taons as they were after 50 steps but not their history, so
    // the request for step 10 below changes nothing.
    EXPECT_EQ(RecordOf(Taons()), RecordOf(Fresh(50)));
    EXPECT_TRUE(Tools().History().Empty());
    Tools().ShowPastStep(10);
    EXPECT_EQ(RecordOf(Taons()), RecordOf(Fresh(50)));

    // The run goes on from time count 50, and so the new history starts there: steps 50 to 60, not
    // 0 to 10.
    RunSteps(10, 10);
    EXPECT_EQ(Tools().History().FirstStep(), 50);
    EXPECT_EQ(Tools().History().LastStep(), 60);
    Tools().ShowPastStep(55);
    EXPECT_TRUE(WindowSnapshot() == FreshSnapshot(55));
    Tools().MenuActions().history->trigger();
    EXPECT_EQ(Tools().HistoryView().StepLabel()->text(), "Step 55 of 50 to 60");

    // The time count brought back by an undo: the run goes on from that step of the history.
    RunSteps(5, 5);
    Tools().Undo();
    EXPECT_EQ(Session().TimeCount, 55);
    RunSteps(10, 10);
    EXPECT_EQ(Tools().History().LastStep(), 65);
    // Steps before the point where the run was resumed are still there and exact, as are those
    // computed after it.
    Tools().ShowPastStep(52);
    EXPECT_TRUE(WindowSnapshot() == FreshSnapshot(52));
    Tools().ShowPastStep(65);
    EXPECT_TRUE(WindowSnapshot() == FreshSnapshot(65));
}

TEST_F(ExploreTest, TheHistoryWindowShowsAnyPastStepExactlyAndGoGoesOnFromIt)
{
    Window().SwitchRunningTime(); // the time label follows the run
    RunSteps(301, 7);
    Tools().MenuActions().history->trigger();
    HistoryWindow& history = Tools().HistoryView();
    ASSERT_TRUE(history.isVisible());
    EXPECT_EQ(history.Slider()->maximum(), 301);

    history.StepField()->setText("123");
    // Setting the text alone shows nothing; Return makes the field take the step.
    QTest::keyClick(history.StepField(), Qt::Key_Return);
    EXPECT_EQ(RecordOf(Taons()), RecordOf(Fresh(123)));
    EXPECT_TRUE(WindowSnapshot() == FreshSnapshot(123));
    EXPECT_EQ(Panel().timeLabel->text(), "123");
    // The taons are not enough: the listing and the probe panel have to show the past step too, in
    // the window's own number format.
    EXPECT_EQ(Window().Listing().CellText(3, 1).toStdString(),
              FormatNumber(Fresh(123).X[1], Window().DecimalSeparator()));
    EXPECT_EQ(Ui().probe->VectorCmEdit()->text().toStdString(),
              FormatNumber(Window().Document().State().probe.CmDistance, Window().DecimalSeparator()));
    EXPECT_EQ(history.Slider()->value(), 123);

    history.BackButton()->click();
    EXPECT_EQ(RecordOf(Taons()), RecordOf(Fresh(122)));
    // From 122, two steps forward lead to 124, past the step typed at first.
    history.ForwardButton()->click();
    history.ForwardButton()->click();
    EXPECT_EQ(RecordOf(Taons()), RecordOf(Fresh(124)));
    history.FirstButton()->click();
    EXPECT_EQ(RecordOf(Taons()), RecordOf(start));
    EXPECT_EQ(Panel().timeLabel->text(), "0");
    history.Slider()->setValue(200);
    EXPECT_EQ(RecordOf(Taons()), RecordOf(Fresh(200)));

    // Go goes on from step 200; the steps after it are gone.
    RunSteps(14, 7);
    EXPECT_EQ(Tools().History().LastStep(), 214);
    EXPECT_EQ(RecordOf(Taons()), RecordOf(Fresh(214)));
    EXPECT_EQ(history.Slider()->maximum(), 214);
}

// The follow timer refreshes the window while the user drags: the handle stays where the pointer
// holds it. Page steps are a twentieth of the history; Shift and Ctrl lengthen the step buttons'.
TEST_F(ExploreTest, TheHistorySliderKeepsAHeldHandleAndStepsInUsefulStrides)
{
    RunSteps(2000, 100);
    Tools().MenuActions().history->trigger();
    HistoryWindow& history = Tools().HistoryView();
    QSlider* slider = history.Slider();
    // A twentieth of 2000 steps.
    EXPECT_EQ(slider->pageStep(), 100);
    // Marks the handle as held by the pointer, which is the condition under which Refresh must not
    // pull it back to the step on show.
    slider->setSliderDown(true);
    slider->setSliderPosition(1500);
    history.Refresh();
    EXPECT_EQ(slider->sliderPosition(), 1500);
    EXPECT_EQ(history.StepField()->text(), "1500");
    slider->setSliderDown(false);
    // Once the handle is let go, the step under it is the one shown.
    EXPECT_EQ(Session().TimeCount, 1500);

    // Starting from 1500 in a history of 0 to 2000, even the stride of 1000 stays inside, so no
    // end of the range cuts a step short.
    const std::vector<std::pair<Qt::KeyboardModifiers, int>> strides = {
        {Qt::NoModifier, 1}, {Qt::ShiftModifier, 10}, {Qt::ControlModifier, 100},
        {Qt::ShiftModifier | Qt::ControlModifier, 1000}};
    for (const auto& [modifiers, stride] : strides) {
        SCOPED_TRACE(stride);
        QTest::mouseClick(history.BackButton(), Qt::LeftButton, modifiers);
        EXPECT_EQ(Session().TimeCount, 1500 - stride);
        QTest::mouseClick(history.ForwardButton(), Qt::LeftButton, modifiers);
        EXPECT_EQ(Session().TimeCount, 1500);
    }
    EXPECT_TRUE(WindowSnapshot() == FreshSnapshot(1500));
}

// Play replays the history step by step at the run speed, from the first step when the last is
// shown, and stops at the last.
TEST_F(ExploreTest, PlayReplaysTheHistoryToItsLastStep)
{
    RunSteps(40, 10);
    // Fast enough to replay the 40 steps in a fraction of a second.
    Window().Run().SetStepsPerSecond(1000);
    Tools().MenuActions().history->trigger();
    HistoryWindow& history = Tools().HistoryView();
    // A set, because one step may send more than one signal; what counts is which time counts were
    // seen.
    std::set<int> shown;
    const QMetaObject::Connection follow =
        QObject::connect(&Window().Document(), &TaonDocument::Changed, [&] { shown.insert(Session().TimeCount); });
    history.PlayButton()->click();
    // The button pops up by itself at the last step, which is how the end of the replay is
    // recognised.
    ASSERT_TRUE(WaitUntil([&] { return !history.PlayButton()->isChecked(); }));
    // The connected lambda refers to the local set, which is gone before the fixture closes the
    // window.
    QObject::disconnect(follow);
    EXPECT_EQ(Session().TimeCount, 40);
    EXPECT_TRUE(WindowSnapshot() == FreshSnapshot(40));
    EXPECT_EQ(shown.size(), 41u); // every step from 0 to 40
}

TEST_F(ExploreTest, EnterInTheStepFieldShowsTheStepAndLeavesGoAlone)
{
    Window().show();
    // Key presses need an active window, and focus inside the history window needs that one active
    // in turn.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    RunSteps(30, 10);
    Tools().MenuActions().history->trigger();
    HistoryWindow& history = Tools().HistoryView();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&history));
    history.StepField()->setFocus();
    history.StepField()->setText("12");
    QTest::keyClick(history.StepField(), Qt::Key_Return);
    // Return must end in the step field. Were it to reach the Go button, a run would be under way
    // and Idle false.
    EXPECT_TRUE(Session().Idle);
    EXPECT_EQ(Session().TimeCount, 12);
}

TEST_F(ExploreTest, TheHistoryBringsBackTheSettingsOfItsSteps)
{
    RunSteps(50, 10);
    Panel().laws[1]->setChecked(true); // PE from step 50 on
    Panel().cool->setChecked(true);
    RunSteps(50, 10);
    // Step 20 was computed before the change and step 70 after it, so the law buttons and the
    // cooling box have to switch back and forth with the step shown.
    Tools().ShowPastStep(20);
    EXPECT_TRUE(Panel().laws[0]->isChecked());
    EXPECT_FALSE(Panel().cool->isChecked());
    Tools().ShowPastStep(70);
    EXPECT_TRUE(Panel().laws[1]->isChecked());
    EXPECT_TRUE(Panel().cool->isChecked());
    PicturePoints expectedPoints;
    // Rebuilds step 70 in two parts, 50 steps with the default options and 20 with the changed
    // ones. State and picture points are both carried over from the first part.
    TaonState expected = Fresh(50, {}, &expectedPoints);
    ProbeValues probe;
    for (int k = 0; k < 20; ++k)
        RunStep(expected, expectedPoints, probe, {Law::PE, true, false}, ListedValues::Positions);
    EXPECT_EQ(RecordOf(Taons()), RecordOf(expected));
}

TEST_F(ExploreTest, UndoAndRedoBringBackWholeStatesAndNeverTouchFiles)
{
    Window().show(); // for the shortcuts
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    const QAction* undo = Tools().MenuActions().undo;
    const QAction* redo = Tools().MenuActions().redo;
    EXPECT_FALSE(undo->isEnabled());
    const TaonFileRecord started = RecordOf(Taons());

    // A run from Go to Stop is one step.
    RunSteps(40, 10);
    const TaonFileRecord afterRun = RecordOf(Taons());
    EXPECT_TRUE(undo->isEnabled());

    // The "0" button, saved under a new name.
    dialogs.saveAnswers.push_back(QString::fromStdString(PathOf("nulled.tao")));
    Panel().nullVelocities->click();
    // The file's bytes are kept for the comparison at the end: undo and redo move the document
    // back and forth but must not rewrite what was saved.
    const std::string nulledFile = fixtures::ReadBytes(PathOf("nulled.tao"));
    EXPECT_EQ(Session().FileName, PathOf("nulled.tao"));

    // The nulling and the save under a new name form one step, so a single undo restores both
    // velocities and file name.
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RecordOf(Taons()), afterRun);
    EXPECT_EQ(Session().FileName, PathOf("swirling.tao"));
    EXPECT_EQ(Panel().fileName->text().toStdString(), PathOf("swirling.tao"));
    EXPECT_EQ(Session().TimeCount, 40);
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RecordOf(Taons()), started);
    EXPECT_EQ(Session().TimeCount, 0);
    // Both steps are taken back, so nothing is left to undo and the action is disabled.
    EXPECT_FALSE(undo->isEnabled());

    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(RecordOf(Taons()), afterRun);
    EXPECT_TRUE(redo->isEnabled());
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Session().FileName, PathOf("nulled.tao"));
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(fixtures::ReadBytes(PathOf("nulled.tao")), nulledFile);
}

TEST_F(ExploreTest, OpenIsOneUndoStepAndUndoWaitsForTheRunToStop)
{
    TaonState other = Swirling();
    other.X[1] = 0.25L;
    const std::string otherPath = SaveTaonFile("other.tao", other);
    const TaonFileRecord before = RecordOf(Taons());
    dialogs.openAnswers.push_back(QString::fromStdString(otherPath));
    Ui().open->trigger();
    EXPECT_EQ(Taons().X[1], 0.25L);

    Panel().go->click();
    // Undo is locked while a run changes the state; calling it directly, past the disabled action,
    // must do nothing either.
    EXPECT_FALSE(Tools().MenuActions().undo->isEnabled());
    Tools().Undo(); // nothing while the run goes
    EXPECT_EQ(Session().FileName, otherPath);
    Panel().go->click();

    // The short run from Go to Stop is a step of its own and lies on top of the Open.
    Tools().Undo(); // the run
    Tools().Undo(); // the Open
    EXPECT_EQ(RecordOf(Taons()), before);
    EXPECT_EQ(Session().FileName, PathOf("swirling.tao"));
}

TEST_F(ExploreTest, UndoStepsAreNamedAndListedInTheUndoHistory)
{
    TaonState other = Swirling();
    other.X[1] = 0.25L;
    const std::string otherPath = SaveTaonFile("other.tao", other);
    const TaonFileRecord before = RecordOf(Taons());
    const QAction* undo = Tools().MenuActions().undo;
    const QAction* redo = Tools().MenuActions().redo;
    // With nothing to undo the action shows its bare name; afterwards it names the step it would
    // take back, a file without its folder.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    dialogs.openAnswers.push_back(QString::fromStdString(otherPath));
    Ui().open->trigger();
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Open other.tao"));
    RunSteps(30, 10);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Run of 30 steps"));

    // A dt the field takes is a step of its own; its undo shows the old dt in the field.
    const QString shownDt = Panel().editDt->text();
    // Kept as a number and as the field's text, since undo has to restore both.
    const Extended openedDt = Taons().Dt;
    Panel().editDt->setText(QStringLiteral("0.002"));
    Window().PanelControls().TakeDtFromField();
    EXPECT_EQ(undo->text(), QStringLiteral("Undo dt = 0.002"));
    Window().PanelControls().TakeDtFromField(); // the same dt again: no step
    Tools().Undo();
    EXPECT_EQ(Taons().Dt, openedDt);
    EXPECT_EQ(Panel().editDt->text(), shownDt);
    EXPECT_EQ(redo->text(), QStringLiteral("Redo dt = 0.002"));

    Tools().MenuActions().undoHistory->trigger();
    QUndoView& view = Tools().UndoView();
    EXPECT_TRUE(view.isVisible());
    const QAbstractItemModel& steps = *view.model();
    // The view's own entry for the starting state comes first, then Open, the run and the dt. The
    // dt is listed although it was undone, because it can still be redone.
    ASSERT_EQ(steps.rowCount(), 4);
    EXPECT_EQ(steps.index(1, 0).data().toString(), QStringLiteral("Open other.tao"));
    EXPECT_EQ(steps.index(3, 0).data().toString(), QStringLiteral("dt = 0.002"));
    // Choosing the first entry goes back to the start.
    view.setCurrentIndex(steps.index(0, 0));
    EXPECT_EQ(RecordOf(Taons()), before);
    EXPECT_EQ(Session().FileName, PathOf("swirling.tao"));
    EXPECT_EQ(Panel().fileName->text().toStdString(), PathOf("swirling.tao"));

    // A run holds the list as it holds Undo.
    Panel().go->click();
    // Picking an entry in the list would change the state just as Undo does, so the list is locked
    // for the length of a run.
    EXPECT_FALSE(view.isEnabled());
    Panel().go->click();
    EXPECT_TRUE(view.isEnabled());
}

TEST_F(ExploreTest, TheEditorsSubmitIsAStepAndNewWithOkAnother)
{
    auto* editor = Window().findChild<TaonEditor*>();
    ASSERT_NE(editor, nullptr);
    const auto field = [&](const char* name) { return editor->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    const auto button = [&](const char* name) { return editor->findChild<QPushButton*>(QString::fromLatin1(name)); };
    const TaonFileRecord before = RecordOf(Taons());
    RunSteps(10, 10);
    dialogs.saveAnswers.push_back(QString::fromStdString(PathOf("edited.tao"))); // OK saves
    // Queued before New is triggered, as the modal editor blocks until OK. The lambda's references
    // to local variables hold because it runs within that trigger call.
    QTimer::singleShot(0, editor, [&] {
        field("EditA")->setText("7");
        // Submit puts the value into the document at once and so makes a step. The dt typed
        // afterwards is taken by OK and belongs to the next step.
        button("Submit")->click();
        field("EditDT")->setText("1");
        button("OKBtn")->click();
    });
    Ui().newFile->trigger();
    ASSERT_EQ(Taons().A[1], 7);
    ASSERT_EQ(Taons().Dt, 1);
    EXPECT_EQ(Session().TimeCount, 0);

    Tools().Undo(); // OK and New
    // The submitted 7 stays while dt and time count return, so OK took back its own changes and
    // nothing of Submit's.
    EXPECT_EQ(Taons().A[1], 7);
    EXPECT_EQ(Taons().Dt, 0.0001L);
    EXPECT_EQ(Session().TimeCount, 10);
    Tools().Undo(); // Submit
    EXPECT_EQ(Taons().A[1], 1);
    Tools().Undo(); // the run
    EXPECT_EQ(RecordOf(Taons()), before);
}

TEST_F(ExploreTest, TheNewShortcutsCollideWithNoOther)
{
    // Counts how many actions and shortcuts of the window use each key; two on one key would make
    // it ambiguous for Qt, which then triggers neither.
    std::map<QKeySequence, int> uses;
    for (const QAction* action : Window().findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            ++uses[key];
    for (const QShortcut* shortcut : Window().findChildren<QShortcut*>())
        ++uses[shortcut->key()];
    // The loop below sees just the keys in use and would not miss an absent one, so the two new
    // shortcuts are asked for by name.
    EXPECT_EQ(uses[QKeySequence(Qt::CTRL | Qt::Key_Z)], 1);
    EXPECT_EQ(uses[QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)], 1);
    for (const auto& [key, count] : uses)
        EXPECT_EQ(count, 1) << key.toString().toStdString();
}

} // namespace

} // namespace taon
