#pragma once

#include "documents/taon_file.h"
#include "dynamics/probe.h"
#include "model/picture_points.h"
#include "model/session_state.h"
#include "model/taon_state.h"
#include "picture/view_state.h"

namespace taon {

// Everything the window works on, owned by the main window and handed by reference to the plain
// functions of the core. Tests build a fresh one per case.
struct SimulatorState {
    TaonState taons;       // the ensemble and its settings
    PicturePoints points;  // what the picture draws
    SessionState session;  // idle or running, which image, the step count, the document's names
    ViewState view;
    ProbeValues probe;
    // The document's file record: the file commands, the editor and start-up stage through it.
    TaonFileRecord record{};
};

} // namespace taon
