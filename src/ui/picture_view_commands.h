#pragma once

#include <QObject>

#include "picture/view_commands.h"
#include "ui/simulator_state.h"

namespace taon {

class ErrorReport;
class PictureTouch;
struct MainWindowWidgets;

// Connects the window's view controls to the view commands: the turn, zoom and stop buttons, the
// amplitude bar, View's "ShowSpin", "Show Numbers of Points" and "Move to center", the hidden
// Manager menu's shifts, the spin timer and the picture's mouse, whose Ctrl and Shift drags from a
// taon are the touch's. Each command acts on the image current when it runs; a fault is reported.
class PictureViewCommands : public QObject {
    Q_OBJECT
public:
    PictureViewCommands(SimulatorState& state, ViewControls& controls, const MainWindowWidgets& widgets,
                        PictureTouch& touch, ErrorReport& errors, QObject* parent);

private:
    void ConnectButtons();
    void ConnectMenus();
    void ConnectSpin();
    void ConnectMouse();
    // A handler that runs the view command on the current image through the error report.
    template <typename Command>
    auto OnCurrentImage(Command command);

    SimulatorState& state_;
    ViewControls& controls_;
    const MainWindowWidgets& widgets_;
    PictureTouch& touch_;
    ErrorReport& errors_;
};

} // namespace taon
