/*
 * Gives the bottom panel's less obvious controls their hover texts. It works through the widget
 * pointers in the struct and uses them directly, so it must run after the panel has created these
 * controls. Nothing is kept between calls: a second call just sets the same texts again.
 */
#include "ui/control_tips.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "ui/circle_shape.h"
#include "picture/view_commands.h"
#include "ui/bottom_panel.h"

namespace taon {

void ExplainControls(const BottomPanelWidgets& ui)
{
    // The enum's value is the index into turns, so TurnButton must keep its values within that
    // array's six slots.
    const auto turn = [&ui](TurnButton button) { return ui.turns[std::size_t(button)]; };
    // The picture's x axis runs across the screen, z down it, y into it.
    turn(TurnButton::TetaMinus)->setToolTip(QStringLiteral("Turn about the horizontal axis, as a drag upwards does"));
    turn(TurnButton::TetaPlus)->setToolTip(QStringLiteral("Turn about the horizontal axis, as a drag downwards does"));
    turn(TurnButton::PhiPlus)->setToolTip(QStringLiteral("Turn about the vertical axis, as a drag to the left does"));
    turn(TurnButton::PhiMinus)->setToolTip(QStringLiteral("Turn about the vertical axis, as a drag to the right does"));
    turn(TurnButton::PsiMinus)->setToolTip(QStringLiteral("Turn in the picture's plane, one way"));
    turn(TurnButton::PsiPlus)->setToolTip(QStringLiteral("Turn in the picture's plane, the other way"));
    ui.stopSpin->setToolTip(QStringLiteral("Stop the spiral's turning"));
    ui.zoomOut->setToolTip(QStringLiteral("Zoom out (the mouse wheel does it too)"));
    ui.zoomIn->setToolTip(QStringLiteral("Zoom in (the mouse wheel does it too)"));
    // The limits 0 and 10 are plain text here, so a change of the slider's range has to be
    // repeated in this string.
    ui.trackBar->setToolTip(
        QStringLiteral("Amplitude: how far one click of the turn and zoom buttons, or a drag, turns and zooms "
                       "(0 least, 10 most)"));
    ui.nullVelocities->setToolTip(
        QStringLiteral("Make null of velocity: set every velocity to 0, then save the result under a new name"));
    ui.shapeLime->setToolTip(QStringLiteral("Bright green: no run, Go starts one"));
    ui.shapeRed->setToolTip(QStringLiteral("Bright red: a run goes, Stop ends it"));
    ui.timeLabel->setToolTip(QStringLiteral("Steps run since the file was opened or made. It follows a run once "
                                            "you double-click it; another double click stops that"));
}

} // namespace taon
