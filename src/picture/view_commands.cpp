/*
 * Turns button presses, drags and slider positions into changes of the view's angles, scale, shift
 * and steps, and redraws through the painter where the picture is affected. Turning passes through
 * the spin angles: the spiral's drawing uses them itself, while for the taon image they are added
 * to the view angles before drawing. Their reset therefore has to follow the drawing. A drag takes
 * two calls: RememberPress stores its start, and TurnByDrag measures from there.
 */
#include "picture/view_commands.h"

#include <array>

namespace taon {

namespace {

void ClearSpin(ViewState& view)
{
    view.SpinPsi = 0;
    view.SpinPhi = 0;
    view.SpinTeta = 0;
}

// Pointers to members let TurnByStep serve all six buttons with one body; the table's rows must
// stay in step with the enumerators of TurnButton.
struct TurnAxis {
    Extended ViewState::*spin;
    Extended ViewState::*angle;
    int sign;
};

// By TurnButton, in its order.
constexpr std::array<TurnAxis, 6> TurnAxes{{
    {&ViewState::SpinTeta, &ViewState::ViewTeta, -1}, // TetaMinus
    {&ViewState::SpinTeta, &ViewState::ViewTeta, +1}, // TetaPlus
    {&ViewState::SpinPsi, &ViewState::ViewPsi, -1},   // PsiMinus
    {&ViewState::SpinPsi, &ViewState::ViewPsi, +1},   // PsiPlus
    {&ViewState::SpinPhi, &ViewState::ViewPhi, +1},   // PhiPlus
    {&ViewState::SpinPhi, &ViewState::ViewPhi, -1},   // PhiMinus
}};

} // namespace

void TurnByStep(TurnButton button, ViewState& view, bool spiralMode, ImagePainter& painter)
{
    // A value outside the enumeration makes at() throw before the view has changed.
    const TurnAxis& axis = TurnAxes.at(static_cast<std::size_t>(button));
    Extended& spin = view.*axis.spin;
    if (axis.sign > 0)
        spin += view.TurnStep;
    else
        spin -= view.TurnStep;
    // The step was added to whatever spin was already set, so a spiral still spinning from a drag
    // turns by both together in this drawing.
    if (spiralMode) {
        painter.DrawSpiral();
    } else {
        view.*axis.angle += spin;
        painter.DrawTaons();
    }
    // Cleared only now, because the spiral drawing above needs the angle; the other two spin
    // angles keep their values.
    spin = 0;
}

void StopSpin(ViewState& view, bool spiralMode, ImagePainter& painter)
{
    ClearSpin(view);
    RedrawImage(spiralMode, painter);
}

void ZoomOut(ViewState& view, bool spiralMode, ImagePainter& painter)
{
    // Dividing near the bottom keeps a positive Scale positive.
    if (view.Scale < 9 * view.ZoomStep)
        view.Scale = view.Scale / view.ZoomStep;
    else
        view.Scale = view.Scale - 3 * view.ZoomStep;
    RedrawImage(spiralMode, painter);
}

void ZoomIn(ViewState& view, bool spiralMode, ImagePainter& painter)
{
    view.Scale = view.Scale + 3 * view.ZoomStep;
    RedrawImage(spiralMode, painter);
}

void ZoomAboutPixel(ViewState& view, Extended factor, std::int32_t x, std::int32_t y, bool spiralMode,
                    ImagePainter& painter)
{
    const Extended scale = view.Scale * factor;
    // Written as a negated range test so that a NaN scale is refused too; a refusal also skips the
    // redraw.
    if (!(scale >= MinWheelScale && scale <= MaxWheelScale))
        return;
    // A pixel is CenterX + t * Scale / 2 + ShiftX: the shift that keeps t's pixel at x.
    view.ShiftX = x - view.CenterX - (x - view.CenterX - view.ShiftX) * factor;
    // With CenterY 200, ShiftY 0, y 300 and factor 2 the shift becomes 100 - 200 = -100; the point
    // once 100 pixels below the centre is now 200 below, and 200 + 200 - 100 is still 300.
    view.ShiftY = y - view.CenterY - (y - view.CenterY - view.ShiftY) * factor;
    view.Scale = scale;
    RedrawImage(spiralMode, painter);
}

void ShiftPicture(ShiftDirection direction, ViewState& view, bool spiralMode, ImagePainter& painter)
{
    switch (direction) {
    case ShiftDirection::Left: view.ShiftX -= view.ShiftStep; break;
    case ShiftDirection::Right: view.ShiftX += view.ShiftStep; break;
    case ShiftDirection::Up: view.ShiftY -= view.ShiftStep; break;
    case ShiftDirection::Down: view.ShiftY += view.ShiftStep; break;
    }
    RedrawImage(spiralMode, painter);
}

void MoveToCenter(ViewState& view, bool spiralMode, ImagePainter& painter)
{
    view.Scale = HomeScale;
    view.ShiftX = 0;
    view.ShiftY = 0;
    RedrawImage(spiralMode, painter);
}

void SetTurnAndZoomSteps(int position, ViewState& view)
{
    struct Steps {
        Extended turn, zoom;
    };
    static constexpr std::array<Steps, 11> StepsByPosition{{
        {0.0005L, 0.5L}, {0.001L, 1}, {0.002L, 2}, {0.003L, 3}, {0.005L, 5}, {0.01L, 7},
        {0.05L, 10}, {0.1L, 15}, {0.5L, 20}, {1, 30}, {2, 50},
    }};
    if (position < 0 || position >= static_cast<int>(StepsByPosition.size()))
        return;
    // Position 5, for example, gives a turn of 0.01 radians and a zoom step of 7, so one ZoomIn
    // then adds 21 to Scale.
    view.TurnStep = StepsByPosition[position].turn;
    view.ZoomStep = StepsByPosition[position].zoom;
}

void SwitchSpin(ViewControls& controls) { controls.SpinOn = !controls.SpinOn; }

void SwitchPointNumbers(ViewControls& controls, bool spiralMode, ImagePainter& painter)
{
    controls.ShowNumbers = !controls.ShowNumbers;
    RedrawImage(spiralMode, painter);
}

void RedrawWhileSpinning(const ViewControls& controls, bool spiralMode, ImagePainter& painter)
{
    if (controls.SpinOn)
        RedrawImage(spiralMode, painter);
}

// Left and middle share one stored position, so a press of either replaces the other's.
void RememberPress(ViewControls& controls, MouseButton button, std::int32_t x, std::int32_t y)
{
    if (button == MouseButton::Right) {
        controls.RightPressX = x;
        controls.RightPressY = y;
    } else {
        controls.LeftPressX = x;
        controls.LeftPressY = y;
    }
}

void TurnByDrag(ViewControls& controls, MouseButton button, std::int32_t x, std::int32_t y, ViewState& view,
                bool spiralMode, ImagePainter& painter)
{
    const bool right = button == MouseButton::Right;
    // 64-bit so that no pair of 32-bit positions can overflow.
    const std::int64_t dx = std::int64_t{x} - (right ? controls.RightPressX : controls.LeftPressX);
    const std::int64_t dy = std::int64_t{y} - (right ? controls.RightPressY : controls.LeftPressY);
    // The drag is added to the spin already there, so successive drags of a spinning spiral
    // accumulate. With TurnStep 0.01, a left drag of 20 pixels to the right lowers SpinPhi by 0.2.
    if (right) {
        if (dx != 0)
            view.SpinPsi = view.SpinPsi - dx * view.TurnStep;
        if (dy != 0)
            view.Scale = view.Scale - dy * view.ZoomStep;
    } else {
        if (dx != 0)
            view.SpinPhi = view.SpinPhi - dx * view.TurnStep;
        if (dy != 0)
            view.SpinTeta = view.SpinTeta + dy * view.TurnStep;
    }
    if (spiralMode) {
        painter.DrawSpiral();
    } else {
        if (right) {
            view.ViewPsi += view.SpinPsi;
        } else {
            view.ViewPhi += view.SpinPhi;
            view.ViewTeta += view.SpinTeta;
        }
        painter.DrawTaons();
        // The turn now lives in the view angles; left in the spin, it would be added again by the
        // next drag.
        ClearSpin(view);
    }
    if (!controls.SpinOn)
        ClearSpin(view);
}

} // namespace taon
