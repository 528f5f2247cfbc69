#pragma once

#include <QString>

namespace taon {

class ErrorReport;
struct SimulatorState;

// What start-up needs of the window it starts.
class StartingWindow {
public:
    virtual ~StartingWindow() = default;

    // Lays the window's parts out for its present size, which sets the picture's centre.
    virtual void PlaceControls() = 0;
    virtual void SetGoEnabled(bool enabled) = 0;
    virtual void ShowFileName(const QString& text) = 0;
    // Shows a loaded commentary; that is no change of the user's text.
    virtual void ShowCommentary(const QString& text) = 0;
    virtual void ShowListing() = 0;
    // The dt field shows Dt.
    virtual void ShowDt() = 0;
};

// The start-up of the main window, before its first paint: view and model defaults, the restore of
// the last configuration through the start file, the first listing, the dt field and the idle
// state. A failing restore is kept in errors, to be reported once the window shows, and start-up
// goes on with the spiral.
void StartUp(SimulatorState& state, StartingWindow& window, ErrorReport& errors, const QString& startFilePath);

} // namespace taon
