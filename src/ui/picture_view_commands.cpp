/*
 * Connects the buttons, menu commands, spin timer and mouse signals of the window to the functions
 * that change the view and draw it. The constructor makes the connections once; after that the
 * handlers work on the shared view state and controls by reference, so both must outlive this
 * object. Button and shift handlers are wrapped by OnCurrentImage, which adds the error guard and
 * picks the image. Mouse events are offered to PictureTouch first and fall back to the classic
 * drag when it declines them.
 */
#include "ui/picture_view_commands.h"

#include <QAction>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "ui/bottom_panel.h"
#include "ui/error_report.h"
#include "ui/main_window_widgets.h"
#include "ui/picture_touch.h"
#include "ui/picture_widget.h"

namespace taon {

PictureViewCommands::PictureViewCommands(SimulatorState& state, ViewControls& controls,
                                         const MainWindowWidgets& widgets, PictureTouch& touch, ErrorReport& errors,
                                         QObject* parent)
    : QObject(parent), state_(state), controls_(controls), widgets_(widgets), touch_(touch), errors_(errors)
{
    ConnectButtons();
    ConnectMenus();
    ConnectSpin();
    ConnectMouse();
}

// Wraps a command into a slot without arguments. SpiralMode is read when the slot runs, not when
// it is connected, so one connection serves both images. The command is copied into the slot; what
// it captures by reference, such as the view, must still exist then.
template <typename Command>
auto PictureViewCommands::OnCurrentImage(Command command)
{
    return [this, command] {
        errors_.Guard([this, &command] { command(state_.session.SpiralMode, *widgets_.picture); });
    };
}

void PictureViewCommands::ConnectButtons()
{
    ViewState& view = state_.view;
    const BottomPanelWidgets& panel = widgets_.bottomPanel->Widgets();
    for (std::size_t k = 0; k < panel.turns.size(); ++k) {
        // The index is the enum value, so the panel must hold its turn buttons in the order of
        // TurnButton.
        const auto which = static_cast<TurnButton>(k);
        connect(panel.turns[k], &QToolButton::clicked, this,
                OnCurrentImage([&view, which](bool spiral, ImagePainter& p) { TurnByStep(which, view, spiral, p); }));
    }
    connect(panel.stopSpin, &QToolButton::clicked, this,
            OnCurrentImage([&view](bool spiral, ImagePainter& p) { StopSpin(view, spiral, p); }));
    connect(panel.zoomOut, &QToolButton::clicked, this,
            OnCurrentImage([&view](bool spiral, ImagePainter& p) { ZoomOut(view, spiral, p); }));
    connect(panel.zoomIn, &QToolButton::clicked, this,
            OnCurrentImage([&view](bool spiral, ImagePainter& p) { ZoomIn(view, spiral, p); }));
}

void PictureViewCommands::ConnectMenus()
{
    ViewState& view = state_.view;
    // A shift of the user's own ends following.
    const auto shift = [&](QAction* action, ShiftDirection direction) {
        // Qt runs the slots of a signal in the order of connection, so following is off before the
        // shift is drawn. SetFollow with Nothing draws nothing itself, which leaves one drawing,
        // the shift's.
        connect(action, &QAction::triggered, this, [this] { touch_.SetFollow(PictureTouch::Follow::Nothing); });
        connect(action, &QAction::triggered, this,
                OnCurrentImage([&view, direction](bool spiral, ImagePainter& p) {
                    ShiftPicture(direction, view, spiral, p);
                }));
    };
    shift(widgets_.left, ShiftDirection::Left);
    shift(widgets_.right, ShiftDirection::Right);
    shift(widgets_.up, ShiftDirection::Up);
    shift(widgets_.down, ShiftDirection::Down);
    connect(widgets_.moveToCenter, &QAction::triggered, this,
            [this] { touch_.SetFollow(PictureTouch::Follow::Nothing); });
    connect(widgets_.moveToCenter, &QAction::triggered, this,
            OnCurrentImage([&view](bool spiral, ImagePainter& p) { MoveToCenter(view, spiral, p); }));

    // This changes the step sizes for later turns and zooms; no painter is passed, so the picture
    // stays as it is.
    connect(widgets_.bottomPanel->Widgets().trackBar, &QSlider::valueChanged, this,
            [&view](int position) { SetTurnAndZoomSteps(position, view); });
    connect(widgets_.showSpin, &QAction::triggered, this, [this] {
        SwitchSpin(controls_);
        // The mark is taken from SpinOn rather than from the action's own toggling, so the menu
        // and the controls cannot drift apart.
        widgets_.showSpin->setChecked(controls_.SpinOn);
    });
    connect(widgets_.showNumbers, &QAction::triggered, this, [this] {
        // The trailing parentheses run the wrapped command at once, so that the check mark below
        // is set from the ShowNumbers it leaves.
        OnCurrentImage([this](bool spiral, ImagePainter& p) { SwitchPointNumbers(controls_, spiral, p); })();
        widgets_.showNumbers->setChecked(controls_.ShowNumbers);
    });
}

// A spin whose drawing fails stops at its one report instead of failing again every tick.
void PictureViewCommands::ConnectSpin()
{
    connect(widgets_.spinTimer, &QTimer::timeout, this, [this] {
        if (errors_.GuardAndKeep(
                [this] { RedrawWhileSpinning(controls_, state_.session.SpiralMode, *widgets_.picture); }))
            return;
        // The spin is switched off before the kept error is reported, so a tick that arrives
        // during the report already finds SpinOn false.
        controls_.SpinOn = false;
        widgets_.showSpin->setChecked(false);
        errors_.ReportKept();
    });
}

// Ctrl and Shift drags from a taon are the touch's; every other press is the classic one, and a
// left press released where it went down is also a click that selects.
void PictureViewCommands::ConnectMouse()
{
    PictureWidget* picture = widgets_.picture;
    connect(picture, &PictureWidget::mousePressed, this,
            [this](MouseButton button, std::int32_t x, std::int32_t y, Qt::KeyboardModifiers modifiers) {
                // A press taken by the touch is not remembered, so LeftPressX and LeftPressY still
                // hold an older press; the early return on release keeps them from being used.
                if (!touch_.TakePress(button, modifiers, Pixel{x, y}))
                    RememberPress(controls_, button, x, y);
            });
    connect(picture, &PictureWidget::mouseDragged, this,
            [this](std::int32_t x, std::int32_t y) { touch_.Drag(Pixel{x, y}); });
    connect(picture, &PictureWidget::mouseReleased, this, [this](MouseButton button, std::int32_t x, std::int32_t y) {
        if (touch_.TakeRelease(Pixel{x, y}))
            return;
        errors_.Guard([&] {
            TurnByDrag(controls_, button, x, y, state_.view, state_.session.SpiralMode, *widgets_.picture);
        });
        // The match is exact, with no tolerance: a press at (120, 80) released there selects,
        // while a release at (121, 80) is left to TurnByDrag alone.
        if (button == MouseButton::Left && x == controls_.LeftPressX && y == controls_.LeftPressY)
            touch_.Click(Pixel{x, y});
    });
}

} // namespace taon
