/*
 * Drives a real window with clicks, keys, drags and menu actions, then checks the view values and
 * pixels that result. ViewTest shows the easy square before each test body runs; PictureTest
 * leaves starting the window to its tests, because the picture depends on which files were written
 * before it. View() refers to the document's live state, so a check after an event sees what that
 * event changed.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "figures/spiral.h"
#include "picture/projection.h"
#include "picture/scene_drawing.h"
#include "ui/picture_widget.h"
#include "window_fixture.h"

namespace taon {

namespace {

// The easy square in a shown window.
class ViewTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Has to come before StartWindow. The named file is never created, and the window then
        // shows the easy square, not the spiral of a start without a start file.
        RememberFile(PathOf("missing.tao"));
        StartWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }

    ViewState& View() { return Window().Document().State().view; }

    // Sends no move event between press and release, so the whole drag has to be worked out from
    // the release position.
    void Drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(Ui().picture, button, {}, from);
        QTest::mouseRelease(Ui().picture, button, {}, to);
    }
};

// A click is worth 9: 120 - 9 = 111, then 111 + 9 + 9 = 129.
TEST_F(ViewTest, ZoomButtons)
{
    Panel().zoomOut->click();
    EXPECT_EQ(View().Scale, 111);
    Panel().zoomIn->click();
    Panel().zoomIn->click();
    EXPECT_EQ(View().Scale, 129);
}

TEST_F(ViewTest, ALeftDragTurnsTheTaonImage)
{
    // At 0.01 per pixel, 10 pixels right give ViewPhi -0.1 and 5 down give ViewTeta 0.05. With
    // showSpin off the Spin values stay 0.
    Drag(Qt::LeftButton, {200, 120}, {210, 125});
    EXPECT_NEAR(double(View().ViewPhi), -0.1, 1e-15);
    EXPECT_NEAR(double(View().ViewTeta), 0.05, 1e-15);
    EXPECT_EQ(View().SpinPhi, 0);
    EXPECT_EQ(View().SpinTeta, 0);
    EXPECT_EQ(View().SpinPsi, 0);
}

TEST_F(ViewTest, ARightDragTurnsAboutYAndZooms)
{
    // 10 pixels left turn by 0.1, and 2 pixels up add 3 each to Scale 120.
    Drag(Qt::RightButton, {200, 120}, {190, 118});
    EXPECT_NEAR(double(View().ViewPsi), 0.1, 1e-15);
    EXPECT_EQ(View().Scale, 126);
}

TEST_F(ViewTest, CtrlArrowsShiftThePictureExceptWhereTheyMoveATextCursorByWord)
{
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QLineEdit* dt = Panel().editDt;
    dt->setFocus();
    dt->setText("12 34");
    dt->end(false);
    // The cursor goes from 5 to 3, the start of "34". The edit uses up the key, so the picture
    // must not shift.
    QTest::keyClick(dt, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(dt->cursorPosition(), 3);
    EXPECT_EQ(View().ShiftX, 0);
    // Ctrl+Down is no word move, so it shifts the picture even while the edit has the focus.
    QTest::keyClick(dt, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(View().ShiftY, 5);

    Panel().go->setFocus();
    // A button has no text cursor, so here Ctrl+Left does shift: 5 per press, -10 after two.
    QTest::keyClick(Panel().go, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(Panel().go, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(View().ShiftX, -10);
    QTest::keyClick(&Window(), Qt::Key_F8);
    EXPECT_EQ(View().ShiftX, 0);
    EXPECT_EQ(View().ShiftY, 0);
    EXPECT_EQ(View().Scale, 120);
}

TEST_F(ViewTest, TrackBarSetsTheStepsWithoutDrawing)
{
    const QImage before = Ui().picture->Picture().copy();
    Panel().trackBar->setValue(10);
    EXPECT_EQ(View().TurnStep, 2);
    EXPECT_EQ(View().ZoomStep, 50);
    EXPECT_EQ(Ui().picture->Picture(), before);
}

TEST_F(ViewTest, ShowSpinAndShowNumbersCarryCheckMarks)
{
    EXPECT_FALSE(Ui().showSpin->isChecked());
    Ui().showSpin->trigger();
    EXPECT_TRUE(Window().Controls().SpinOn);
    EXPECT_TRUE(Ui().showSpin->isChecked());
    Ui().showNumbers->trigger();
    EXPECT_TRUE(Window().Controls().ShowNumbers);
    EXPECT_TRUE(Ui().showNumbers->isChecked());
}

TEST_F(ViewTest, TheSpiralCommandShowsTheSpiralAndDisablesGoAndNull)
{
    Ui().spiral->trigger();
    EXPECT_TRUE(Window().Document().State().session.SpiralMode);
    EXPECT_FALSE(Panel().go->isEnabled());
    EXPECT_FALSE(Panel().nullVelocities->isEnabled());
    EXPECT_EQ(Panel().fileName->text(), "The easy square");
}

TEST_F(ViewTest, ASpinningSpiralKeepsTurningWithTheTimerUntilStopped)
{
    Ui().spiral->trigger();
    Ui().showSpin->trigger();
    Drag(Qt::LeftButton, {100, 100}, {120, 100});
    EXPECT_NEAR(double(View().SpinPhi), -0.2, 1e-15);
    // Returns a copy of the X values, so turned and stopped stay fixed while the timer changes the
    // live points.
    const auto points = [this] { return Window().Document().State().points.X; };
    const ExtendedSlots turned = points();
    EXPECT_TRUE(WaitUntil([&] { return points() != turned; }, 2000)); // the timer turned it again
    Panel().stopSpin->click();
    const ExtendedSlots stopped = points();
    // Events are still handled during this wait, so a timer that went on turning the spiral would
    // show up as changed points.
    QTest::qWait(700);
    EXPECT_EQ(points(), stopped);
    EXPECT_EQ(View().SpinPhi, 0);
}

// Exact pixels of the window's picture.
class PictureTest : public WindowTest {
protected:
    QImage Picture() { return Ui().picture->Picture(); }
};

TEST_F(PictureTest, TheFirstStartShowsTheSpiralUnturned)
{
    StartWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    EXPECT_EQ(Window().Document().State().view.CenterX, 302);
    // The same figure drawn independently from a fresh spiral.
    PicturePoints fresh;
    BuildSpiral(fresh, 1);
    ViewState view = Window().Document().State().view;
    // The pixels start uninitialised, so equality needs DrawSpiral to paint them all. Size and
    // font are taken from the window because either would change the result.
    QImage expected(Picture().size(), QImage::Format_RGB32);
    DrawSpiral(expected, Ui().picture->font(), fresh, 1, view, false);
    EXPECT_EQ(Picture(), expected);
    EXPECT_EQ(fresh.X, Window().Document().State().points.X);
}

TEST_F(PictureTest, ATaonIsATwoByTwoSquareAndTheMarkerSitsAtTheWeightedMean)
{
    TaonState state = EmptyEnsemble();
    PlaceTaon(state, 1, 1, 0, 0, 0);  // on the centre
    PlaceTaon(state, 3, 3, 1, 0, 0);  // 60 pixels right of it
    RememberFile(SaveTaonFile("two.tao", state));
    StartWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    const ViewState& view = Window().Document().State().view;
    const int cx = view.CenterX, cy = view.CenterY;
    const QImage picture = Picture();
    for (const QPoint corner : {QPoint(cx, cy), QPoint(cx + 60, cy)}) {
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            EXPECT_EQ(picture.pixel(corner + d), LimeColour);
        // Black to the left and above shows that the square begins at the projected point and is
        // not centred on it.
        EXPECT_EQ(picture.pixel(corner + QPoint(-1, 0)), BlackColour);
        EXPECT_EQ(picture.pixel(corner + QPoint(0, -1)), BlackColour);
    }
    // (1 * cx + 3 * (cx + 60)) / 4 = cx + 45.
    EXPECT_EQ(view.CmPixelX, cx + 45);
    EXPECT_EQ(view.CmPixelY, cy);
    EXPECT_EQ(picture.pixel(cx + 45, cy), WhiteColour);
    EXPECT_EQ(picture.pixel(cx + 46, cy + 1), WhiteColour);
}

} // namespace

} // namespace taon
