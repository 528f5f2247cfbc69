/*
 * Drives the view commands against a painter that draws nothing and instead notes which image was
 * asked for and the angles at that moment. A typical test prepares the view, calls a command and
 * compares both the view afterwards and the recorded drawings, so a spin that is set for one
 * drawing and then cleared can be told from one that stays. The bool that many of the commands
 * take asks for the spiral when true and for the taons when false. Angles and scales are compared
 * exactly, without a tolerance.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "picture/view_commands.h"

namespace taon {

namespace {

// Records each drawing together with the spin angles it saw, which shows the order of state changes.
class RecordingPainter : public ImagePainter {
public:
    // Holds a reference, not a copy, so a drawing sees the view as the command has changed it so
    // far. The view has to outlive the painter.
    explicit RecordingPainter(const ViewState& view) : view_(view) {}

    struct Drawing {
        std::string image;
        Extended spinTeta, spinPsi, spinPhi;
        Extended viewTeta, viewPsi, viewPhi;
    };

    void DrawTaons() override { Record("taons"); }
    void DrawSpiral() override { Record("spiral"); }

    std::vector<Drawing> drawings;

private:
    // Copies the angles at the time of the call, so later changes to the view do not reach a
    // drawing already recorded.
    void Record(const char* image)
    {
        drawings.push_back({image, view_.SpinTeta, view_.SpinPsi, view_.SpinPhi, view_.ViewTeta, view_.ViewPsi,
                            view_.ViewPhi});
    }
    const ViewState& view_;
};

class ViewCommands : public testing::Test {
protected:
    void SetUp() override
    {
        view.Scale = 120;
        view.ShiftStep = 5;
        view.ZoomStep = 3;
        view.TurnStep = 0.01L;
    }
    ViewState view;
    ViewControls controls;
    // Declared after view, so that the view is built before the painter refers to it and destroyed
    // after it.
    RecordingPainter painter{view};
};

struct TurnCase {
    TurnButton button;
    // A pointer to member lets one loop body check whichever angle the button is meant to turn.
    Extended ViewState::*angle;
    Extended change;
};

TEST_F(ViewCommands, TurnButtonsTurnTheTaonViewAndClearTheirSpin)
{
    for (const TurnCase c : {TurnCase{TurnButton::TetaPlus, &ViewState::ViewTeta, 0.01L},
                             TurnCase{TurnButton::TetaMinus, &ViewState::ViewTeta, -0.01L},
                             TurnCase{TurnButton::PsiPlus, &ViewState::ViewPsi, 0.01L},
                             TurnCase{TurnButton::PsiMinus, &ViewState::ViewPsi, -0.01L},
                             TurnCase{TurnButton::PhiPlus, &ViewState::ViewPhi, 0.01L},
                             TurnCase{TurnButton::PhiMinus, &ViewState::ViewPhi, -0.01L}}) {
        // Assigning into the same object keeps the painter's reference valid while dropping the
        // angles of the case before. It also overwrites the steps from SetUp, which is why
        // TurnStep is set again.
        view = ViewState{};
        view.TurnStep = 0.01L;
        view.SpinPsi = 0.25L; // another axis's spin is left alone
        // The two psi cases begin and end with no psi spin; the other four must still have the
        // 0.25 they started with.
        if (c.angle == &ViewState::ViewPsi)
            view.SpinPsi = 0;
        painter.drawings.clear();

        TurnByStep(c.button, view, false, painter);

        ASSERT_EQ(painter.drawings.size(), 1u);
        EXPECT_EQ(painter.drawings[0].image, "taons");
        EXPECT_EQ(view.*c.angle, c.change);
        EXPECT_EQ(view.SpinTeta, 0);
        EXPECT_EQ(view.SpinPhi, 0);
        EXPECT_EQ(view.SpinPsi, c.angle == &ViewState::ViewPsi ? 0 : 0.25L);
    }
}

TEST_F(ViewCommands, TurnButtonSpinsTheSpiralOnceWhileDrawing)
{
    view.SpinTeta = 0.3L;
    TurnByStep(TurnButton::PhiMinus, view, true, painter);
    ASSERT_EQ(painter.drawings.size(), 1u);
    EXPECT_EQ(painter.drawings[0].image, "spiral");
    EXPECT_EQ(painter.drawings[0].spinPhi, -0.01L);
    EXPECT_EQ(painter.drawings[0].viewPhi, 0);
    EXPECT_EQ(view.SpinPhi, 0);
    EXPECT_EQ(view.SpinTeta, 0.3L);
}

TEST_F(ViewCommands, StopClearsAllSpinsBeforeRedrawing)
{
    view.SpinTeta = view.SpinPsi = view.SpinPhi = 0.2L;
    StopSpin(view, true, painter);
    ASSERT_EQ(painter.drawings.size(), 1u);
    // The zeros are read from the recorded drawing, not from the view, so a stop that cleared the
    // spins after redrawing would fail here.
    EXPECT_EQ(painter.drawings[0].spinTeta, 0);
    EXPECT_EQ(painter.drawings[0].spinPsi, 0);
    EXPECT_EQ(painter.drawings[0].spinPhi, 0);
}

struct ZoomCase {
    Extended zoomStep, scale, expected;
};

TEST_F(ViewCommands, ZoomBackSubtractsOrDividesNearTheBottom)
{
    // With step 3, scales 120 and 27 lose 9, giving 111 and 18, but 20 is divided by the step.
    // Division by a step below one enlarges the picture, so 4 / 0.5 gives 8, and a step of 1
    // leaves 5 as it is.
    for (const ZoomCase c : {ZoomCase{3, 120, 111}, ZoomCase{3, 27, 18}, ZoomCase{3, 20, 20.0L / 3},
                             ZoomCase{0.5L, 4, 8}, ZoomCase{1, 5, 5}}) {
        view.ZoomStep = c.zoomStep;
        view.Scale = c.scale;
        ZoomOut(view, false, painter);
        EXPECT_EQ(view.Scale, c.expected) << "step " << double(c.zoomStep) << " scale " << double(c.scale);
    }
    EXPECT_EQ(painter.drawings.size(), 5u);
}

TEST_F(ViewCommands, ZoomForwardAtStartGives129)
{
    ZoomIn(view, true, painter);
    EXPECT_EQ(view.Scale, 129);
    ASSERT_EQ(painter.drawings.size(), 1u);
    EXPECT_EQ(painter.drawings[0].image, "spiral");
}

// Two steps left give -10 and one right brings x back to -5; down raises ShiftY, so two down and
// one up leave 5. Going home sets the scale back to 120 and both shifts to zero but keeps the
// turned view and the spin.
TEST_F(ViewCommands, ShiftsMoveByTheStepAndHomeRestoresScaleAndShiftOnly)
{
    ShiftPicture(ShiftDirection::Left, view, false, painter);
    ShiftPicture(ShiftDirection::Left, view, false, painter);
    EXPECT_EQ(view.ShiftX, -10);
    ShiftPicture(ShiftDirection::Right, view, false, painter);
    ShiftPicture(ShiftDirection::Down, view, false, painter);
    ShiftPicture(ShiftDirection::Down, view, false, painter);
    ShiftPicture(ShiftDirection::Up, view, false, painter);
    EXPECT_EQ(view.ShiftX, -5);
    EXPECT_EQ(view.ShiftY, 5);
    EXPECT_EQ(painter.drawings.size(), 6u);

    view.Scale = 33;
    view.ViewTeta = 0.5L;
    view.SpinPhi = 0.1L;
    MoveToCenter(view, false, painter);
    EXPECT_EQ(view.Scale, 120);
    EXPECT_EQ(view.ShiftX, 0);
    EXPECT_EQ(view.ShiftY, 0);
    EXPECT_EQ(view.ViewTeta, 0.5L);
    EXPECT_EQ(view.SpinPhi, 0.1L);
    EXPECT_EQ(painter.drawings.size(), 7u);
}

TEST_F(ViewCommands, TrackBarSetsBothStepsFromItsTable)
{
    SetTurnAndZoomSteps(10, view);
    EXPECT_EQ(view.TurnStep, 2);
    EXPECT_EQ(view.ZoomStep, 50);
    SetTurnAndZoomSteps(0, view);
    EXPECT_EQ(view.TurnStep, 0.0005L);
    EXPECT_EQ(view.ZoomStep, 0.5L);
    SetTurnAndZoomSteps(5, view);
    EXPECT_EQ(view.TurnStep, 0.01L);
    EXPECT_EQ(view.ZoomStep, 7);
    // Positions outside 0 to 10 leave the steps of position 5 in place. Clamping would show up
    // here, since positions 0 and 10 have other values.
    for (const int outside : {-1, 11, 1000}) {
        SetTurnAndZoomSteps(outside, view);
        EXPECT_EQ(view.TurnStep, 0.01L);
        EXPECT_EQ(view.ZoomStep, 7);
    }
    EXPECT_TRUE(painter.drawings.empty());
}

TEST_F(ViewCommands, ToggledFlagsAndTheTimer)
{
    // The timer call draws nothing until the spin is switched on. Switching the spin does not
    // redraw by itself, whereas switching the point numbers does.
    RedrawWhileSpinning(controls, true, painter);
    EXPECT_TRUE(painter.drawings.empty());
    SwitchSpin(controls);
    EXPECT_TRUE(controls.SpinOn);
    EXPECT_TRUE(painter.drawings.empty());
    RedrawWhileSpinning(controls, true, painter);
    ASSERT_EQ(painter.drawings.size(), 1u);
    EXPECT_EQ(painter.drawings[0].image, "spiral");
    SwitchSpin(controls);
    EXPECT_FALSE(controls.SpinOn);

    SwitchPointNumbers(controls, false, painter);
    EXPECT_TRUE(controls.ShowNumbers);
    ASSERT_EQ(painter.drawings.size(), 2u);
    EXPECT_EQ(painter.drawings[1].image, "taons");
}

TEST_F(ViewCommands, LeftDragTurnsTheTaonViewAndLeavesNoSpin)
{
    RememberPress(controls, MouseButton::Left, 100, 50);
    TurnByDrag(controls, MouseButton::Left, 110, 55, view, false, painter);
    // Dragging 10 to the right turns phi by minus ten steps and 5 down turns teta by plus five.
    // The products are written out because the comparison is exact and a literal -0.1L could
    // differ in its last bit.
    EXPECT_EQ(view.ViewPhi, -10 * 0.01L);
    EXPECT_EQ(view.ViewTeta, 5 * 0.01L);
    EXPECT_EQ(view.SpinPhi, 0);
    EXPECT_EQ(view.SpinTeta, 0);
    EXPECT_EQ(view.SpinPsi, 0);
    ASSERT_EQ(painter.drawings.size(), 1u);
    EXPECT_EQ(painter.drawings[0].image, "taons");
    EXPECT_EQ(painter.drawings[0].viewPhi, -10 * 0.01L); // the view is turned before the drawing
}

TEST_F(ViewCommands, MiddleButtonSharesTheLeftPressAndRightHasItsOwn)
{
    RememberPress(controls, MouseButton::Middle, 7, 8);
    EXPECT_EQ(controls.LeftPressX, 7);
    EXPECT_EQ(controls.LeftPressY, 8);
    RememberPress(controls, MouseButton::Right, 30, 40);
    EXPECT_EQ(controls.RightPressX, 30);
    EXPECT_EQ(controls.RightPressY, 40);
    EXPECT_EQ(controls.LeftPressX, 7);

    // Right drag: 20 right turns about y, 2 up zooms in by 2 steps.
    TurnByDrag(controls, MouseButton::Right, 50, 38, view, false, painter);
    EXPECT_EQ(view.ViewPsi, -20 * 0.01L);
    // A drag of 2 up adds 2 times the zoom step of 3 to 120, less than the 9 that one press of the
    // zoom button adds.
    EXPECT_EQ(view.Scale, 126);
    EXPECT_EQ(view.SpinPsi, 0);
}

TEST_F(ViewCommands, SpiralDragKeepsSpinningOnlyWithShowSpin)
{
    controls.SpinOn = true;
    RememberPress(controls, MouseButton::Left, 10, 10);
    TurnByDrag(controls, MouseButton::Left, 30, 10, view, true, painter);
    EXPECT_EQ(view.SpinPhi, -20 * 0.01L);
    EXPECT_EQ(view.SpinTeta, 0);
    EXPECT_EQ(view.ViewPhi, 0);
    // With SpinOn the drag leaves its -0.2 in the view, so the timer's drawing finds the same spin
    // still there.
    RedrawWhileSpinning(controls, true, painter);
    ASSERT_EQ(painter.drawings.size(), 2u);
    EXPECT_EQ(painter.drawings[1].spinPhi, -20 * 0.01L); // the timer turns it again

    StopSpin(view, true, painter);
    EXPECT_EQ(view.SpinPhi, 0);

    controls.SpinOn = false;
    painter.drawings.clear();
    // No new press is remembered, so this drag is again measured from x = 10 and gives the same
    // -20 steps.
    TurnByDrag(controls, MouseButton::Left, 30, 10, view, true, painter);
    ASSERT_EQ(painter.drawings.size(), 1u);
    EXPECT_EQ(painter.drawings[0].spinPhi, -20 * 0.01L); // turned once at the release
    EXPECT_EQ(view.SpinPhi, 0);
}

TEST_F(ViewCommands, ExtremePressPositionsDoNotOverflow)
{
    RememberPress(controls, MouseButton::Left, std::numeric_limits<std::int32_t>::min(), 0);
    TurnByDrag(controls, MouseButton::Left, std::numeric_limits<std::int32_t>::max(), 0, view, false, painter);
    // The distance from the smallest to the largest 32-bit value is 4294967295, which does not fit
    // in 32 bits, so it has to be formed in a wider type.
    EXPECT_EQ(view.ViewPhi, -4294967295.0L * 0.01L);
}

} // namespace

} // namespace taon
