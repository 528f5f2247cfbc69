#pragma once

#include <cstdint>

#include "picture/image_painter.h"
#include "picture/view_state.h"

namespace taon {

// The window's view flags and the last mouse presses in the picture.
struct ViewControls {
    bool SpinOn = false;      // the timer redraws the current image ("ShowSpin")
    bool ShowNumbers = false; // the images show point numbers
    // Where the left or middle button, and the right button, last went down (client pixels).
    std::int32_t LeftPressX = 0, LeftPressY = 0;
    std::int32_t RightPressX = 0, RightPressY = 0;
};

inline constexpr Extended HomeScale = 120;

// In the spiral image a turn button turns the figure once by its step; in the taon image it turns
// the view. Either way its spin angle is 0 afterwards.
// The commands below draw through the painter in the middle of their work; a drawing that throws
// ends the command there, with the view state as far as it had got (a spin angle may stay set).
enum class TurnButton { TetaMinus, TetaPlus, PsiMinus, PsiPlus, PhiPlus, PhiMinus };
void TurnByStep(TurnButton button, ViewState& view, bool spiralMode, ImagePainter& painter);

// Clears all spin angles, which stops a turning spiral, and redraws.
void StopSpin(ViewState& view, bool spiralMode, ImagePainter& painter);

// Zoom out: by 3 zoom steps, or by dividing by the step once Scale is below 9 steps. Redraws.
void ZoomOut(ViewState& view, bool spiralMode, ImagePainter& painter);
// Zoom in by 3 zoom steps. Redraws.
void ZoomIn(ViewState& view, bool spiralMode, ImagePainter& painter);
// Zooms by the factor about the pixel (x, y): what lies under it stays there. A zoom that would take
// the scale out of [MinWheelScale, MaxWheelScale] leaves the view as it is.
inline constexpr Extended MinWheelScale = 1e-3L, MaxWheelScale = 1e12L;
void ZoomAboutPixel(ViewState& view, Extended factor, std::int32_t x, std::int32_t y, bool spiralMode,
                    ImagePainter& painter);

// Moves the picture by ShiftStep pixels. Redraws.
enum class ShiftDirection { Left, Right, Up, Down };
void ShiftPicture(ShiftDirection direction, ViewState& view, bool spiralMode, ImagePainter& painter);

// Scale 120 and no shift; the angles stay. Redraws.
void MoveToCenter(ViewState& view, bool spiralMode, ImagePainter& painter);

// Sets TurnStep and ZoomStep from the track bar's position 0 to 10; any other position changes
// nothing. Draws nothing.
void SetTurnAndZoomSteps(int position, ViewState& view);

// Toggles SpinOn; draws nothing.
void SwitchSpin(ViewControls& controls);
// Toggles ShowNumbers and redraws.
void SwitchPointNumbers(ViewControls& controls, bool spiralMode, ImagePainter& painter);

// The 300 ms tick: redraws while SpinOn is set, which keeps a spinning spiral turning.
void RedrawWhileSpinning(const ViewControls& controls, bool spiralMode, ImagePainter& painter);

// Only these three buttons take part; the window ignores any other.
enum class MouseButton { Left, Middle, Right };
// Remembers where the button went down, for the drag that its release ends.
void RememberPress(ViewControls& controls, MouseButton button, std::int32_t x, std::int32_t y);
// A left or middle drag turns about z (right is negative) and x (down is positive); a right drag
// turns about y and zooms (up enlarges). The spiral keeps the spin after the release while SpinOn
// is set; the taon image adds the turn to its view angles.
void TurnByDrag(ViewControls& controls, MouseButton button, std::int32_t x, std::int32_t y, ViewState& view,
                bool spiralMode, ImagePainter& painter);

} // namespace taon
