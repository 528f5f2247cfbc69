#pragma once

#include <cstdint>
#include <string>

namespace taon {

// The window's working state around the ensemble: whether a run goes, which image the picture
// shows, the step count and the document's names. The window's commands change it; the run
// changes only TimeCount.
struct SessionState {
    bool Idle = false;          // no run is going; false until start-up is done
    bool SpiralMode = false;    // the picture shows the built-in figure instead of the taons
    std::int32_t TimeCount = 0; // steps integrated since the last New or Open, counted over runs
    std::string FileName;       // the document: Save writes to it, its commentary is named after it
    std::string StartName;      // what the start file holds: the last file opened or saved under a new name
    std::int32_t FigureKind = 0; // the built-in figure; 1, the spiral, is the only one drawn
};

} // namespace taon
